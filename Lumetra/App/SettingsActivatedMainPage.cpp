/*
 * Starts the settings window's root page and keeps its frame and title in step with the view
 * model. OnNavigatedToAsync subscribes to the window and the view model first, then starts
 * Preload, and only then asks for the first tab. That request comes back as a page-change event to
 * FrameNavigationChanged, which waits on m_preload before it lets the view navigate. Size and
 * print-queue-name changes lead to MeasureControls, which feeds measured widths to the view model.
 * Work that can outlive the page either avoids its members or checks m_alive first.
 */
#include "Lumetra/App/SettingsActivatedMainPage.h"

#include <QtCore/QObject>

#include <exception>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Services.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"

namespace Lumetra::App {

namespace {

constexpr const char* kNavigated = "SettingsActivatedMainPage.OnNavigatedTo";

} // namespace

SettingsActivatedMainPage::SettingsActivatedMainPage(
    ISettingsRootView& view, ViewModels::SettingsWindowServices services,
    std::unique_ptr<ViewModels::SettingActivatedMainPageViewModel> viewModel)
    : m_view(view), m_services(services), m_viewModel(std::move(viewModel))
{}

SettingsActivatedMainPage::~SettingsActivatedMainPage()
{
    *m_alive = false;
    // The size handler captures this, so it must leave the window's event before the page is gone.
    if (m_sizeSubscribed && m_services.Window != nullptr) {
        m_services.Window->SizeChanged.Remove(m_sizeToken);
    }
}

Base::Task<> SettingsActivatedMainPage::Preload()
{
    // The print-profile store reads its files on the pool while the window's
    // thread starts the first tab's view models; the container creates it once.
    // The print-profile page's view model is created when its page is shown.
    const auto create = [] { Models::ServiceLocator::Instance().GetService<Models::PrintProfiles>(); };
    Base::Completion<> done = m_preload; // the page may be gone when the pool is through
    try {
        // Without a scheduler the store is created right here on the calling thread, and a failure
        // ends in the same catch.
        if (m_services.Scheduler != nullptr) {
            auto pool = Base::RunOnPoolAsync(*m_services.Scheduler, create);
            co_await std::move(pool);
        } else {
            create();
        }
    } catch (const std::exception& error) {
        Base::LogUi("SettingsActivatedMainPage.PrintProfileInit", error.what());
    }
    // Set after a logged failure as well; otherwise a navigation waiting in FrameNavigationChanged
    // would never go on.
    done.SetResult();
}

Base::Task<> SettingsActivatedMainPage::OnNavigatedToAsync(bool isSettingsActivation)
{
    Base::LogUi(kNavigated, "start");
    auto& viewModel = *m_viewModel;
    if (isSettingsActivation) {
        // The flag keeps a second activation from adding another handler and overwriting the token
        // the destructor needs to remove the first.
        if (m_services.Window != nullptr && !m_sizeSubscribed) {
            m_sizeToken = m_services.Window->SizeChanged.Add([this](Base::ViewSize) { WindowSizeChanged(); });
            m_sizeSubscribed = true;
        }
        viewModel.PrinterName = Models::PrinterInfo::GetInstance().PrintQueueName();
        QObject::connect(&viewModel,
                         &ViewModels::SettingActivatedMainPageViewModel::PrintQueueNameTextChanged,
                         &viewModel, [this] { MeasureControls(); });
        // m_alive is the last member and so is destroyed first: an event raised while the view
        // model is being destroyed already finds the pointer expired and leaves this alone.
        viewModel.FrameNavigatePageChanged.Add([this, alive = std::weak_ptr<bool>(m_alive)](
                                                   const std::string& page, std::optional<bool> isBack) {
            if (!alive.expired()) {
                Base::Forget(FrameNavigationChanged(page, isBack),
                             "SettingsActivatedMainPage.FrameNavigation");
            }
        });
        viewModel.ChangeShowPrintQueueUI();
        Base::Forget(Preload(), "SettingsActivatedMainPage.PrintProfileInit");
        // The task is kept and awaited only after the first tab and the information area have been
        // asked for, so neither waits for its end.
        auto display = viewModel.NoticeOnNavigatedToInitializeForDisplay();
        viewModel.NavigateChange("FirstShowTab", std::nullopt);
        m_view.ShowInformationArea(viewModel.ControlInterfaces);
        Base::Forget(viewModel.NoticeOnNavigatedToBackgroundInit(),
                     "SettingActivatedMainPageViewModel.NoticeOnNavigatedToBackgroundInit");
        co_await std::move(display);
    }
    viewModel.DeleteFolderAndSetPrintSettings(viewModel.ControlInterfaces);
    Base::LogUi(kNavigated, "end");
}

// The name is taken by value because the coroutine may suspend, and the event's string need not
// live that long.
Base::Task<> SettingsActivatedMainPage::FrameNavigationChanged(std::string pageName,
                                                               std::optional<bool> isBackPage)
{
    // Copied into the coroutine's own frame, since m_alive itself cannot be read after the wait if
    // the page has gone.
    const std::weak_ptr<bool> alive = m_alive;
    if (!m_preload.IsSet()) {
        auto preload = m_preload.Get();
        co_await std::move(preload);
        if (alive.expired()) {
            co_return;
        }
    }
    // A name without a page class of its own opens the tab container; the view still gets the
    // original name as the parameter.
    const auto page = ViewModels::SettingActivatedMainPageState::PageClassOf(pageName);
    m_view.NavigateSettingFrame(
        page.value_or(std::string(ViewModels::SettingActivatedMainPageState::TabContainerPage)), pageName,
        isBackPage);
}

void SettingsActivatedMainPage::WindowSizeChanged()
{
    MeasureControls();
    m_viewModel->ChangeShowPrintQueueUI();
}

void SettingsActivatedMainPage::MeasureControls()
{
    auto& viewModel = *m_viewModel;
    // The three widths are stored before FrameSizeChange, which comes last so that it runs with
    // the new values. Without a window the width counts as 0.
    viewModel.WindowWidth = m_services.Window != nullptr ? m_services.Window->VisibleBounds().Width : 0;
    viewModel.PrintQueueTextBoxWidth = m_view.MeasurePrintQueueName();
    viewModel.IconWidth = m_view.MeasureCenterIcon();
    viewModel.FrameSizeChange();
}

} // namespace Lumetra::App
