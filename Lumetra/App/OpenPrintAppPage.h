#pragma once

// The launch page and the companion-app promotion page, without their views:
// which state the launch page takes for the queue it was opened for (start the
// installed companion app for a networked printer, offer it, or only explain),
// the small "starting" window, the start and watch of the companion app after
// which the app ends, and the promotion page's variant, back and close
// requests. The views (QML, or a test's doubles) call the handlers. QtCore.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>
#include <string>

#include "Lumetra/App/Activation.h"
#include "Lumetra/App/FullTrustProcessLauncher.h"
#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Services.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/ViewModels/OpenPrintAppViewModel.h"
#include "Lumetra/ViewModels/PLRAdvertisementViewModel.h"

namespace Lumetra::App {

// The frame that shows the launch page: it shows another page by class name
// with a text parameter, and goes back to the page before.
class IPageFrame
{
  public:
    virtual ~IPageFrame() = default;
    virtual void NavigateFrame(const std::string& pageClass, const std::string& parameter) = 0;
    virtual void GoBack() = 0;
};

struct CompanionPageServices
{
    Base::IWindowService* Window = nullptr;
    Base::IScheduler* Scheduler = nullptr;
    IFullTrustProcessLauncher* Launcher = nullptr;
    Base::IUriLauncher* Uris = nullptr;
    Base::IDialogService* Dialogs = nullptr;
    IPageFrame* Frame = nullptr;
};

class OpenPrintAppPage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* ViewModel READ ViewModelObject CONSTANT)
    Q_PROPERTY(QString UsageText READ UsageText CONSTANT)

  public:
    static constexpr int LoadingDialogWidth = 448;
    static constexpr int LoadingDialogHeight = 112;

    explicit OpenPrintAppPage(CompanionPageServices services);
    ~OpenPrintAppPage() override;

    ViewModels::OpenPrintAppViewModel& ViewModel() { return _viewModel; }
    QObject* ViewModelObject() { return &_viewModel; }
    // The how-to-use sentence with its link, as styled text.
    QString UsageText() const { return _usageText; }
    const std::string& PrintQueueName() const { return _printQueueName; }
    std::optional<int> AdjustWindowSizeTimes() const { return _adjustWindowSizeTimes; }

    // Picks the page's state for the activation (a launch's queue name, or a
    // print job without preview).
    void OnNavigatedTo(const ActivationArgs& parameter);

    // OpenPrintAppPageWindow_SizeChanged: the first sizes after the starting
    // state began are pulled back to the small window.
    Q_INVOKABLE void sizeChanged();
    // StartingPLR_LoadedAsync: in the starting state, starts and watches the
    // companion app, then ends the app.
    Q_INVOKABLE void startingTextLoaded();
    Base::Task<> StartingPLR_LoadedAsync();
    // The usage link was followed.
    Q_INVOKABLE void usageLinkActivated();

    void FrameNavigationChanged(const std::string& pageName);

    // Ends the application (the promotion page's close ends it too).
    static void CloseDialog();

  private:
    CompanionPageServices _services;
    ViewModels::OpenPrintAppViewModel _viewModel;
    std::string _printQueueName;
    std::optional<int> _adjustWindowSizeTimes;
    QString _usageText;
    Platform::Event<std::string>::Token _frameToken = 0;
};

class PLRAdvertisementPage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* ViewModel READ ViewModelObject CONSTANT)
    Q_PROPERTY(bool InDialog READ InDialog CONSTANT)

  public:
    PLRAdvertisementPage(ViewModels::PLRAdvertisementViewModel& viewModel, CompanionPageServices services,
                         bool inDialog = false);
    ~PLRAdvertisementPage() override;

    QObject* ViewModelObject() { return &_viewModel; }
    bool InDialog() const { return _inDialog; }

    // The queue's variant; the back button stays unless the page was opened
    // for a print job (which this platform does not do).
    Base::Task<> OnNavigatedTo(std::string printQueueName);

    void ViewModel_BackPageRequested();
    void ViewModel_CloseDialogRequested();

  private:
    ViewModels::PLRAdvertisementViewModel& _viewModel;
    CompanionPageServices _services;
    bool _inDialog;
    Platform::Event<>::Token _backToken = 0;
    Platform::Event<>::Token _closeToken = 0;
};

} // namespace Lumetra::App
