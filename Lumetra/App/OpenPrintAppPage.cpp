/*
 * Chooses what a launch shows for its queue and carries that choice through. OnNavigatedTo sets
 * the visible parts and, in the starting state, leaves a DeviceInfo in the view model; the view's
 * later startingTextLoaded call uses it to run the companion app and then ends this one. While
 * that state shows, sizeChanged pulls the window back a limited number of times. The promotion
 * page passes its view model's back and close events on to the frame, the dialog service or the
 * end of the app.
 */
#include "Lumetra/App/OpenPrintAppPage.h"

#include <exception>

#include "Lumetra/App/JobActivatedMainPage.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/PLRInvoker.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/WindowUtil.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageState.h"
#include "Lumetra/Views/Logic/LinkText.h"
#include "Platform/Ipp/IppPrintDevice.h"

namespace Lumetra::App {

namespace {

// A limit is needed because a resize can itself raise another size change, which would ask for the
// next resize without end.
constexpr int kAdjustWindowSizeTimes = 3;

// The host of an address "scheme://[user@]host[:port][/path]".
std::string HostOf(const std::string& uri)
{
    const auto scheme = uri.find("://");
    std::string authority = uri.substr(scheme == std::string::npos ? 0 : scheme + 3);
    // The path goes first, so that an "@" or ":" inside it is not taken for the user part or the
    // port.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string::npos) {
        authority = authority.substr(at + 1);
    }
    // An IPv6 literal has colons of its own, so it is cut at its closing bracket, brackets kept;
    // the colon search below would cut inside it.
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        return close == std::string::npos ? authority : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

} // namespace

// _usageText is composed from _viewModel, so the header must go on declaring _viewModel before it:
// members are initialised in the order of declaration.
OpenPrintAppPage::OpenPrintAppPage(CompanionPageServices services)
    : _services(services), _viewModel(services.Window, services.Scheduler),
      _usageText(QString::fromStdString(Views::ComposeLinkText(_viewModel.GetLinkText())))
{
    _frameToken = _viewModel.FrameNavigatePageChanged.Add(
        [this](const std::string& pageName) { FrameNavigationChanged(pageName); });
}

OpenPrintAppPage::~OpenPrintAppPage()
{
    _viewModel.FrameNavigatePageChanged.Remove(_frameToken);
}

void OpenPrintAppPage::OnNavigatedTo(const ActivationArgs& parameter)
{
    constexpr std::string_view logPoint = "OpenPrintAppPage.OnNavigatedTo";
    Base::LogUi(logPoint, "start");
    // Drops the device of an earlier navigation; without one, StartingPLR_LoadedAsync returns at
    // once.
    _viewModel.DeviceInfo.reset();
    if (parameter.Kind == ActivationKind::PrintSupportJobUI) {
        // The print host starts a job window only for a preview, so a job
        // window here has no session events to follow; the page keeps its
        // first state.
        Base::LogUi(logPoint, "end");
        return;
    }
    const std::string queueName = parameter.Arguments;
    const bool installed = !Models::PLRInvoker::GetPelloraExePath().empty();
    std::shared_ptr<Platform::Ipp::IppPrintDevice> device;
    bool usb = false;
    if (!queueName.empty()) {
        device = Models::ModelNameUtil::GetInstance().GetIppPrintDeviceFromPrinterName(queueName);
        // With no device found this stays false, so the branches below test the device as well. A
        // USB queue, an unknown queue and an empty name all end in the last branch, whether or not
        // the app is installed.
        usb = device && Models::ModelNameUtil::IsUsbConnection(device.get());
    }
    if (!queueName.empty() && device && !usb && installed) {
        _viewModel.ChangeComponentVisiblity(false, true, false, true, false);
        if (_services.Window != nullptr) {
            _services.Window->SetPreferredMinSize({LoadingDialogWidth, LoadingDialogHeight});
        }
        try {
            auto& info = Models::PrinterInfo::GetInstance();
            info.SetInstance(device);
            const auto& record = info.Informations();
            Models::PLRInvoker::DeviceInfo deviceInfo;
            deviceInfo.ModelNameWithoutVendorName = record ? record->ModelName : std::nullopt;
            deviceInfo.ConnectionType = Models::PLRInvoker::ConnectionTypes::Network;
            deviceInfo.IpAddress = HostOf(device->PrinterUri());
            // Assigned only once complete, so a throw above never leaves a half-filled record in
            // the view model.
            _viewModel.DeviceInfo = deviceInfo;
        } catch (const std::exception& error) {
            Base::LogUi(logPoint, error.what());
            // An empty record still counts as present, so the companion app is started even when
            // the printer's details could not be read.
            _viewModel.DeviceInfo = Models::PLRInvoker::DeviceInfo{};
        }
        if (_services.Window != nullptr && _services.Scheduler != nullptr) {
            Base::Forget(Models::WindowUtil::ChangeWindowSize(*_services.Window, *_services.Scheduler,
                                                              LoadingDialogWidth, LoadingDialogHeight),
                         logPoint);
        }
        // The resize requested above is not counted: this navigation asks for one here and up to
        // three more from sizeChanged.
        _adjustWindowSizeTimes = kAdjustWindowSizeTimes;
    } else if (!queueName.empty() && device && !usb) {
        _viewModel.ChangeComponentVisiblity(true, false, true, false, true);
        // FrameNavigationChanged passes this name to the page it opens.
        _printQueueName = queueName;
    } else {
        _viewModel.ChangeComponentVisiblity(false, false, true, false, true);
    }
    Base::LogUi(logPoint, "end");
}

void OpenPrintAppPage::sizeChanged()
{
    // No value means the starting state was never entered, and zero that the tries are used up:
    // the count goes 3, 2, 1, 0 and the fourth call returns here.
    if (!_adjustWindowSizeTimes || *_adjustWindowSizeTimes <= 0 || !_viewModel.IsProgressRingVisible()) {
        return;
    }
    // Counted before the request, so a size change raised during it already sees the lower number.
    --*_adjustWindowSizeTimes;
    if (_services.Window != nullptr && _services.Scheduler != nullptr) {
        Base::Forget(Models::WindowUtil::ChangeWindowSize(*_services.Window, *_services.Scheduler,
                                                          LoadingDialogWidth, LoadingDialogHeight),
                     "OpenPrintAppPage.OpenPrintAppPageWindow_SizeChanged");
    }
}

void OpenPrintAppPage::startingTextLoaded()
{
    Base::Forget(StartingPLR_LoadedAsync(), "OpenPrintAppPage.StartingPLR_LoadedAsync");
}

Base::Task<> OpenPrintAppPage::StartingPLR_LoadedAsync()
{
    // The view may report the text as loaded in any state, so the state is checked here and not by
    // the caller.
    if (!_viewModel.IsStartingPLRTextVisible() || !_viewModel.DeviceInfo || _services.Scheduler == nullptr) {
        co_return;
    }
    // The code after the await uses members, so the page must still exist when the setup
    // completes. If the setup throws, the device stays set and the app is not ended.
    auto setup =
        Models::PLRInvoker::SetupPLR(*_viewModel.DeviceInfo, {_services.Launcher, _services.Scheduler});
    co_await std::move(setup);
    _viewModel.DeviceInfo.reset();
    CloseDialog();
}

namespace {

// The address is taken by value so that the coroutine keeps its own copy; the caller's string is a
// temporary that is gone after the call.
Base::Task<> OpenAddress(Base::IUriLauncher& uris, std::string address)
{
    auto launch = uris.LaunchUriAsync(std::move(address));
    co_await std::move(launch);
}

} // namespace

void OpenPrintAppPage::usageLinkActivated()
{
    if (_services.Uris != nullptr) {
        Base::Forget(OpenAddress(*_services.Uris, _viewModel.UsageNavigateUri().toStdString()),
                     "OpenPrintAppPage.UsageNavigateHyperLink");
    }
}

void OpenPrintAppPage::FrameNavigationChanged(const std::string& pageName)
{
    // A name without a page class is ignored, and the current page stays.
    const auto pageClass = ViewModels::SettingActivatedMainPageState::PageClassOf(pageName);
    if (!pageClass || _services.Frame == nullptr) {
        return;
    }
    _services.Frame->NavigateFrame(*pageClass, _printQueueName);
}

void OpenPrintAppPage::CloseDialog()
{
    // No print job's data are held here (see OnNavigatedTo): ending the app is all.
    JobActivatedMainPage::CloseDialog();
}

PLRAdvertisementPage::PLRAdvertisementPage(ViewModels::PLRAdvertisementViewModel& viewModel,
                                           CompanionPageServices services, bool inDialog)
    : _viewModel(viewModel), _services(services), _inDialog(inDialog)
{
    // The view model is only borrowed and the handlers capture this page, so both tokens are kept
    // for the destructor to remove.
    _backToken = _viewModel.BackPageRequested.Add([this] { ViewModel_BackPageRequested(); });
    _closeToken = _viewModel.CloseDialogRequested.Add([this] { ViewModel_CloseDialogRequested(); });
}

PLRAdvertisementPage::~PLRAdvertisementPage()
{
    // The view model outlives its pages.
    _viewModel.BackPageRequested.Remove(_backToken);
    _viewModel.CloseDialogRequested.Remove(_closeToken);
}

Base::Task<> PLRAdvertisementPage::OnNavigatedTo(std::string printQueueName)
{
    auto type = _viewModel.SetType(std::move(printQueueName), false);
    co_await std::move(type);
}

void PLRAdvertisementPage::ViewModel_BackPageRequested()
{
    if (_services.Frame != nullptr) {
        _services.Frame->GoBack();
    }
}

void PLRAdvertisementPage::ViewModel_CloseDialogRequested()
{
    // Inside a dialog only the dialog closes and the app runs on; as a page of its own, closing
    // ends the whole app.
    if (_inDialog) {
        if (_services.Dialogs != nullptr) {
            _services.Dialogs->HideOpenDialog();
        }
        return;
    }
    OpenPrintAppPage::CloseDialog();
}

} // namespace Lumetra::App
