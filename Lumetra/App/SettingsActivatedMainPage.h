#pragma once

// The settings window's root page, without its view: the order in which the
// settings activation starts the window's view model, the print-profile
// preload that every setting-frame navigation waits for, the navigation of the
// setting frame by page name, and the measuring of the title on a size change.
// The view (QML, or a test's recording double) draws the frames. QtCore.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Completion.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"

namespace Lumetra::App {

// What the root page's view does for it.
class ISettingsRootView
{
  public:
    virtual ~ISettingsRootView() = default;
    // Shows the page class in the setting frame with the page name as its
    // parameter; slides in from the left when going back, from the right when
    // opening, with the frame's own transition without a direction.
    virtual void NavigateSettingFrame(const std::string& pageClass, const std::string& pageName,
                                      std::optional<bool> isBackPage) = 0;
    // Shows the information area over the window's option view models.
    virtual void ShowInformationArea(const std::vector<Base::ViewModel::IViewModel*>& controls) = 0;
    // The desired widths of the title's print-queue text and of its icon.
    virtual double MeasurePrintQueueName() = 0;
    virtual double MeasureCenterIcon() = 0;
};

class SettingsActivatedMainPage
{
  public:
    SettingsActivatedMainPage(ISettingsRootView& view, ViewModels::SettingsWindowServices services,
                              std::unique_ptr<ViewModels::SettingActivatedMainPageViewModel> viewModel);
    ~SettingsActivatedMainPage();

    ViewModels::SettingActivatedMainPageViewModel& ViewModel() { return *m_viewModel; }

    // The settings activation's start, once the session is with the printer
    // information and the session ticket: the title, the preload, the display
    // half of the start-up, the first tab, the information area, the background
    // half (not awaited); then the start-up clean-up. Without a settings
    // activation only the clean-up runs.
    Base::Task<> OnNavigatedToAsync(bool isSettingsActivation);
    // The frame shows the page only after the print-profile store exists.
    Base::Task<> FrameNavigationChanged(std::string pageName, std::optional<bool> isBackPage);
    void WindowSizeChanged();
    void MeasureControls();
    // True once the print-profile preload has ended.
    bool PreloadDone() const { return m_preload.IsSet(); }

  private:
    Base::Task<> Preload();

    ISettingsRootView& m_view;
    ViewModels::SettingsWindowServices m_services;
    std::unique_ptr<ViewModels::SettingActivatedMainPageViewModel> m_viewModel;
    Base::Completion<> m_preload;
    std::uint64_t m_sizeToken = 0;
    bool m_sizeSubscribed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Lumetra::App
