#pragma once

// The view model of the launch page: what the app is, the usage link, where the
// print settings are, the next button that leads to the companion-app
// promotion, and the waiting text with its progress ring while the companion
// app starts. The page decides which of them are shown; the flags are written
// without notification, before the page's elements read them. QtCore.
//
// Also the record of the five pictures of the contrast slider.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Services.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Base/ViewModel/Property.h"
#include "Lumetra/Models/AppInfo.h"
#include "Lumetra/Models/PLRInvoker.h"

namespace Lumetra::ViewModels {

// Five picture addresses; missing ones are empty.
struct ImageSources
{
    explicit ImageSources(const std::vector<std::string>& images);
    std::string Image1, Image2, Image3, Image4, Image5;
};

class OpenPrintAppViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    LUMETRA_PROPERTY(QString, AppName)
    LUMETRA_PROPERTY(QString, Version)
    LUMETRA_PROPERTY(QString, UsageNavigateUri)
    LUMETRA_NOTIFY_PROPERTY(bool, NextButtonIsVisible)
    LUMETRA_NOTIFY_PROPERTY(bool, IsStartingPLRTextVisible)
    LUMETRA_NOTIFY_PROPERTY(bool, IsDescriptionVisible)
    LUMETRA_NOTIFY_PROPERTY(bool, IsAppTiTleBarVisible)
    LUMETRA_NOTIFY_PROPERTY(bool, IsProgressRingVisible)
    LUMETRA_NOTIFY_PROPERTY(bool, IsProgressRingActive)
    Q_PROPERTY(QObject* NextButtonClickCommand READ NextButtonClickCommand CONSTANT)
    Q_PROPERTY(QString WhatAppText READ WhatAppText CONSTANT)
    Q_PROPERTY(QString UsageInstructionTitle READ UsageInstructionTitle CONSTANT)
    Q_PROPERTY(QString AboutSettingTitle READ AboutSettingTitle CONSTANT)
    Q_PROPERTY(QString AboutSettingMessage READ AboutSettingMessage CONSTANT)
    Q_PROPERTY(QString NextButtonText READ NextButtonText CONSTANT)
    Q_PROPERTY(QString StartingPLRText READ StartingPLRText CONSTANT)
    Q_PROPERTY(QString NewWindowIconSource READ NewWindowIconSource CONSTANT)

  public:
    using LinkPart = std::pair<std::string, bool>; // text, is the link

    // The window the sizes go to and the scheduler of their waits.
    OpenPrintAppViewModel(Base::IWindowService* window, Base::IScheduler* scheduler);

    bool NextButtonIsVisible() const { return _nextButtonIsVisible; }
    void SetNextButtonIsVisible(const bool& value)
    {
        SetProperty(_nextButtonIsVisible, value, "NextButtonIsVisible");
    }
    bool IsStartingPLRTextVisible() const { return _isStartingPLRTextVisible; }
    void SetIsStartingPLRTextVisible(const bool& value)
    {
        SetProperty(_isStartingPLRTextVisible, value, "IsStartingPLRTextVisible");
    }
    bool IsDescriptionVisible() const { return _isDescriptionVisible; }
    void SetIsDescriptionVisible(const bool& value)
    {
        SetProperty(_isDescriptionVisible, value, "IsDescriptionVisible");
    }
    bool IsAppTiTleBarVisible() const { return _isAppTiTleBarVisible; }
    void SetIsAppTiTleBarVisible(const bool& value)
    {
        SetProperty(_isAppTiTleBarVisible, value, "IsAppTiTleBarVisible");
    }
    bool IsProgressRingVisible() const { return _isProgressRingVisible; }
    void SetIsProgressRingVisible(const bool& value)
    {
        SetProperty(_isProgressRingVisible, value, "IsProgressRingVisible");
    }
    bool IsProgressRingActive() const { return _isProgressRingActive; }
    void SetIsProgressRingActive(const bool& value)
    {
        SetProperty(_isProgressRingActive, value, "IsProgressRingActive");
    }

    Base::DelegateCommand* NextButtonClickCommand();

    QString WhatAppText() const;
    QString UsageInstructionTitle() const;
    QString AboutSettingTitle() const;
    QString AboutSettingMessage() const;
    QString NextButtonText() const;
    QString StartingPLRText() const;
    QString NewWindowIconSource() const { return QStringLiteral("ms-appx:///Assets/Common/new_window.svg"); }

    // The usage sentence in parts, the link part in its place.
    std::vector<LinkPart> GetLinkText() const;
    static std::vector<LinkPart> SplitLinkText(const std::string& sentence, const std::string& link);
    // The parts for the page: a list of {text, isLink}.
    Q_INVOKABLE QVariantList linkTextParts() const;

    void NextButtonClicked();
    // Next button, progress ring, description, waiting text, title bar; written
    // without notification. The window follows the next button: 500 x 380 with
    // it, the small standard size without it.
    void ChangeComponentVisiblity(bool nextButton, bool progressRing, bool description, bool startingText,
                                  bool titleBar);
    void ChangeNextButtonVisible(bool visible);

    // The page asks for the page of that name in its frame.
    Base::Event<std::string> FrameNavigatePageChanged;

    Models::AppInfo AppInfo;
    // Filled by the page before the companion app is started, cleared after.
    std::optional<Models::PLRInvoker::DeviceInfo> DeviceInfo;

  private:
    Base::IWindowService* _window;
    Base::IScheduler* _scheduler;
    bool _nextButtonIsVisible = false;
    bool _isStartingPLRTextVisible = false;
    bool _isDescriptionVisible = false;
    bool _isAppTiTleBarVisible = false;
    bool _isProgressRingVisible = false;
    bool _isProgressRingActive = false;
    Base::DelegateCommand* _nextButtonClickCommand = nullptr;
};

} // namespace Lumetra::ViewModels
