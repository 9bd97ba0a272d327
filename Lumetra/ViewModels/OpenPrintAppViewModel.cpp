/*
 * Loads the launch page's texts, reports the next button's click and keeps the window's size in
 * step with that button. Texts are looked up by map and key at each read, except the app name,
 * version and usage address, which are set at construction. A click goes from the command to
 * NextButtonClicked, which raises FrameNavigatePageChanged for the page to act on.
 */
#include "Lumetra/ViewModels/OpenPrintAppViewModel.h"

#include <QtCore/QVariantMap>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/WindowUtil.h"

namespace Lumetra::ViewModels {

namespace {

QString Text(std::string_view map, std::string_view key)
{
    return QString::fromStdString(Base::LoadString(map, key));
}

constexpr double NextButtonWidth = 500.0;
constexpr double NextButtonHeight = 380.0;

} // namespace

ImageSources::ImageSources(const std::vector<std::string>& images)
{
    // The loop stops at the shorter of the two lists: three pictures fill Image1 to Image3 and
    // leave the rest empty, and a sixth is ignored.
    std::string* fields[] = {&Image1, &Image2, &Image3, &Image4, &Image5};
    for (std::size_t index = 0; index < std::size(fields) && index < images.size(); ++index) {
        *fields[index] = images[index];
    }
}

OpenPrintAppViewModel::OpenPrintAppViewModel(Base::IWindowService* window, Base::IScheduler* scheduler)
    : _window(window), _scheduler(scheduler)
{
    SetAppName(QString::fromStdString(AppInfo.AppName()));
    SetVersion(QString::fromStdString(AppInfo.Version()));
    SetUsageNavigateUri(Text("PrinterApp", "HowToUseLinkUrl"));
}

Base::DelegateCommand* OpenPrintAppViewModel::NextButtonClickCommand()
{
    return Base::DelegateCommand::Kept(_nextButtonClickCommand, this,
        [this] { NextButtonClicked(); }, "OpenPrintAppViewModel");
}

QString OpenPrintAppViewModel::WhatAppText() const
{
    return Text("PrinterApp", "WhatAppMessage");
}

QString OpenPrintAppViewModel::UsageInstructionTitle() const
{
    return Text("PrinterApp", "HowToUseTitle");
}

QString OpenPrintAppViewModel::AboutSettingTitle() const
{
    return Text("PrinterApp", "AboutPrintSettingTitle");
}

QString OpenPrintAppViewModel::AboutSettingMessage() const
{
    return Text("PrinterApp", "AboutPrintSettingMessage1");
}

QString OpenPrintAppViewModel::NextButtonText() const
{
    return Text("pLRInstallPopUp", "Next");
}

QString OpenPrintAppViewModel::StartingPLRText() const
{
    // The companion app's name is a text of its own and takes the place of each "%s" in the
    // waiting text.
    return Text("pLRInstallPopUp", "Waiting").replace("%s", Text("pLRInstallPopUp", "PLRAppName"));
}

std::vector<OpenPrintAppViewModel::LinkPart> OpenPrintAppViewModel::SplitLinkText(const std::string& sentence,
                                                                                  const std::string& link)
{
    // With either text empty there is nothing to link, so the sentence comes back as one plain
    // part, even when it is empty itself.
    if (sentence.empty() || link.empty()) {
        return {{sentence, false}};
    }
    // The placeholder is preferred; failing that, the first occurrence of the link's own text
    // marks the place. "See %s now" with link "Help" gives at = 4 and length = 2, hence "See ",
    // "Help" as the link and " now"; "See Help now" gives the same parts with length = 4.
    std::size_t at = sentence.find("%s");
    std::size_t length = 2;
    if (at == std::string::npos) {
        at = sentence.find(link);
        length = link.size();
        if (at == std::string::npos) {
            return {{sentence, false}};
        }
    }
    std::vector<LinkPart> parts;
    if (at > 0) {
        parts.emplace_back(sentence.substr(0, at), false);
    }
    parts.emplace_back(link, true);
    // No empty part is added when the sentence ends with the link: "See %s" has size 6, which is
    // not above 4 + 2.
    if (sentence.size() > at + length) {
        parts.emplace_back(sentence.substr(at + length), false);
    }
    return parts;
}

std::vector<OpenPrintAppViewModel::LinkPart> OpenPrintAppViewModel::GetLinkText() const
{
    return SplitLinkText(Base::LoadString("PrinterApp", "HowToUseMessage"),
                         Base::LoadString("PrinterApp", "HowToUseLinkMessage"));
}

QVariantList OpenPrintAppViewModel::linkTextParts() const
{
    QVariantList parts;
    for (const auto& [text, isLink] : GetLinkText()) {
        parts.append(QVariantMap{{"text", QString::fromStdString(text)}, {"isLink", isLink}});
    }
    return parts;
}

void OpenPrintAppViewModel::NextButtonClicked()
{
    FrameNavigatePageChanged.Raise("PLRAdvertisementPage");
}

void OpenPrintAppViewModel::ChangeNextButtonVisible(bool visible)
{
    // Written before the check, so the flag is up to date even without a window or scheduler to
    // resize with.
    _nextButtonIsVisible = visible;
    if (_window == nullptr || _scheduler == nullptr) {
        return;
    }
    Base::Forget(visible ? Models::WindowUtil::ChangeWindowSize(*_window, *_scheduler, NextButtonWidth,
                                                                NextButtonHeight)
                         : Models::WindowUtil::ChangeWindowMinimumSize(*_window, *_scheduler, false),
                 "OpenPrintAppViewModel.ChangeNextButtonVisible");
}

void OpenPrintAppViewModel::ChangeComponentVisiblity(bool nextButton, bool progressRing, bool description,
                                                     bool startingText, bool titleBar)
{
    ChangeNextButtonVisible(nextButton);
    _isStartingPLRTextVisible = startingText;
    _isDescriptionVisible = description;
    _isAppTiTleBarVisible = titleBar;
    // One argument drives both flags, so this call leaves the ring active exactly when it is
    // shown.
    _isProgressRingVisible = progressRing;
    _isProgressRingActive = progressRing;
}

} // namespace Lumetra::ViewModels
