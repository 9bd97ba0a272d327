#pragma once

// The window of the user interface: the QML engine with the module Lumetra.Views,
// the root window and its frame, and the window services over them. QtQuick.

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QVariant>

#include <memory>
#include <string>

#include "Lumetra/App/App.h"
#include "Lumetra/App/OpenPrintAppPage.h"
#include "Lumetra/App/SettingsActivatedMainPage.h"
#include "Lumetra/Base/Services.h"

class QQmlApplicationEngine;
class QQuickWindow;

namespace Lumetra::ViewModels {
class PrintPreviewViewModel;
}

namespace Lumetra::App {

class PrintPreviewPage;
class QtScheduler;

class ShellHost final : public QObject,
                        public INavigationHost,
                        public Base::IWindowService,
                        public Base::IAppLifetime,
                        public Base::IUriLauncher,
                        public ISettingsRootView,
                        public IPageFrame
{
    Q_OBJECT

  public:
    ShellHost();
    ~ShellHost() override;

    // Chooses the scene graph and the style; call before the Qt application exists.
    static void PrepareQuick();

    // Loads the root window (hidden until activated); false when it cannot load.
    bool Load(std::string& error);

    QQmlApplicationEngine& Engine() { return *m_engine; }
    QQuickWindow* Window() const { return m_window; }
    // The page the frame shows, or nullptr.
    QObject* CurrentPage() const;

    // Shows the page of that class in the window's frame with its view model,
    // which lives exactly as long as the page: the page is made when the frame
    // shows it and the view model goes with it when the frame leaves it. QML only
    // borrows the view model (C++ ownership).
    bool ShowPageWithViewModel(const std::string& page, std::unique_ptr<QObject> viewModel,
                               const QVariant& navigationParameter = {});

    // INavigationHost
    bool FrameShowsPage() const override;
    void NavigateCurrentFrame(const std::string& page, const ActivationArgs& parameter,
                              bool rightToLeft) override;
    void ShowInNewFrame(const std::string& page, const ActivationArgs& parameter, bool rightToLeft) override;
    void ActivateWindow() override;

    // IWindowService
    Base::ViewSize VisibleBounds() const override;
    bool TryResizeView(Base::ViewSize size) override;
    void SetPreferredMinSize(Base::ViewSize size) override;
    void Activate() override { ActivateWindow(); }
    void SetTitle(std::string title) override;

    // IAppLifetime
    void Exit() override;

    // IUriLauncher: the desktop's handler of the address (the web browser).
    Base::Task<bool> LaunchUriAsync(std::string uri) override;

    // ISettingsRootView: the settings window's frames and title.
    void NavigateSettingFrame(const std::string& pageClass, const std::string& pageName,
                              std::optional<bool> isBackPage) override;
    void ShowInformationArea(const std::vector<Base::ViewModel::IViewModel*>& controls) override;
    double MeasurePrintQueueName() override;
    double MeasureCenterIcon() override;

    // IPageFrame: the launch page's frame (the promotion page and back).
    void NavigateFrame(const std::string& pageClass, const std::string& parameter) override;
    void GoBack() override;

    // The settings window's root page logic, while the settings window is shown.
    SettingsActivatedMainPage* SettingsRoot() const { return m_settingsRoot.get(); }
    // The job preview's page logic, once a job activation showed the preview.
    PrintPreviewPage* JobPreview() const { return m_jobPreview.get(); }

  Q_SIGNALS:
    // The window showed its first frame.
    void FirstFrameShown();

  private:
    void Show(const std::string& page, const ActivationArgs& parameter, bool rightToLeft, bool newFrame);
    bool ShowPage(const std::string& page, const QVariantMap& properties, bool rightToLeft, bool newFrame);
    // Starts the settings window over the session: its view model on the root
    // page, then the root page's start-up.
    void StartSettingsWindow();
    double MeasureTitleItem(const char* objectName) const;
    // The launch page with its logic and view model, which live as long as it.
    void ShowOpenPrintAppPage(const ActivationArgs& parameter, bool rightToLeft, bool newFrame);
    CompanionPageServices CompanionServices();
    void ShowCompanionPage(const std::string& pageClass, const std::string& parameter);

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    bool m_firstFrameSeen = false;
    std::unique_ptr<ViewModels::PrintPreviewViewModel> m_printPreview;
    std::unique_ptr<SettingsActivatedMainPage> m_settingsRoot;
    // The launch page's activation, for the way back from the promotion page.
    std::optional<ActivationArgs> m_openPrintAppArgs;
    // The promotion's view model when the container has none.
    std::unique_ptr<ViewModels::PLRAdvertisementViewModel> m_advertisementViewModel;
    // The job preview's work runs on this window's thread.
    std::unique_ptr<QtScheduler> m_previewScheduler;
    std::unique_ptr<PrintPreviewPage> m_jobPreview;
};

} // namespace Lumetra::App
