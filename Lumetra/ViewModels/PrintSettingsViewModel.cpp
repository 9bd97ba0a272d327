/*
 * Drives the tab container of the settings window. NoticeOnNavigatedTo stores the frame callback,
 * rebuilds the tab list and picks the first selection, and TabPageChanged then shows the chosen
 * page, recomputes the widths and merges the print ticket for tabs that ask for it. The selected
 * item is shared state: the width calculation reads it, so it has to be set first. Whether the
 * optional tab and the companion-app banner appear depends on two process-wide callbacks that
 * other code installs through static setters. The banner's button and the web links run as
 * coroutines behind commands created on first use.
 */
#include "Lumetra/ViewModels/PrintSettingsViewModel.h"

#include <QtCore/QByteArray>
#include <QtCore/QUrl>

#include <exception>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Services.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/ViewModel/ObservableListModel.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PLRInvoker.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

constexpr std::string_view kAppInformation = "AppInformationPage";

std::function<bool()>& OtherSettingsSupport()
{
    // A function-local static is built on first use, so the setter may run before any view model
    // exists, and all instances share the one callback.
    static std::function<bool()> support;
    return support;
}

std::function<bool()>& CompanionAppInstalled()
{
    static std::function<bool()> installed;
    return installed;
}

bool IsCompanionAppInstalled()
{
    // Calling an empty std::function throws, so the callback is tested before it is called; with
    // none installed the answer is false.
    return CompanionAppInstalled() && CompanionAppInstalled()();
}

std::string Title(const char* key)
{
    return Base::LoadString("Title", key);
}

// The options of a bin feature of the standard keywords; 0 without the feature.
int CountBins(const std::string& feature, bool skipAutoSelect)
{
    // Counts non-null options. With skipAutoSelect, a feature offering AutoSelect and one tray
    // gives 1, which fails the caller's "> 1" test because there is nothing to choose between.
    auto found =
        Models::PrintTicket::GetInstance().GetFeature(feature, Tasks::PrintSchema::PRINT_TICKET_SCHEMA);
    if (!found) {
        return 0;
    }
    int count = 0;
    for (const auto& option : found->Options()) {
        if (option && !(skipAutoSelect && option->Name() == "AutoSelect")) {
            ++count;
        }
    }
    return count;
}

// A query value as an address carries it: every byte but the unreserved ones
// percent-encoded, so a model name cannot add or change a key.
std::string QueryValue(const std::string& value)
{
    return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
}

} // namespace

PrintSettingsViewModel::PrintSettingsViewModel(SettingsWindowServices services) : _services(services)
{
    QHash<int, QByteArray> roles;
    roles.insert(Qt::UserRole + 1, "item");
    // The model works over _tabItems itself, so a Reset of the list needs no new model. _tabItems
    // is declared before the model in the class and therefore outlives it on destruction.
    _tabItemsModel = Base::ViewModel::ObservableListModel::Over<std::shared_ptr<TabListItem>>(
        _tabItems, roles, [](const std::shared_ptr<TabListItem>& item, int) {
            // Hands out a bare pointer; the shared_ptr in the list keeps the item alive.
            return QVariant::fromValue<QObject*>(item.get());
        });
}

// Defined here because the header only forward-declares ObservableListModel, and destroying the
// unique_ptr needs the complete type.
PrintSettingsViewModel::~PrintSettingsViewModel() = default;

QObject* PrintSettingsViewModel::TabItemsModel() const
{
    return _tabItemsModel.get();
}

void PrintSettingsViewModel::SetCanExecutePLRButton(const bool& value)
{
    // The command's can-execute check reads this field, so the command must be told when it
    // changes. It may not exist yet, and then it reads the current value once it is created.
    if (SetProperty(_canExecutePLRButton, value, "CanExecutePLRButton") && _openPLRAdCommand != nullptr) {
        _openPLRAdCommand->RaiseCanExecuteChanged();
    }
}

Base::DelegateCommandBase* PrintSettingsViewModel::WebsiteLinkTappedCommand()
{
    // Created on the first read and kept, so the CONSTANT property keeps returning the same
    // object.
    if (_websiteLinkTappedCommand == nullptr) {
        _websiteLinkTappedCommand = Base::DelegateCommandT<QString>::FromAsyncHandler(
            [this](QString link) { return WebSiteOpen(link.toStdString()); }, this);
    }
    return _websiteLinkTappedCommand;
}

Base::DelegateCommand* PrintSettingsViewModel::ClosePLRAdCommand()
{
    return Base::DelegateCommand::Kept(_closePLRAdCommand, this, [this] { ClosePLRAd(); });
}

Base::DelegateCommand* PrintSettingsViewModel::OpenPLRAdCommand()
{
    if (_openPLRAdCommand == nullptr) {
        _openPLRAdCommand = Base::DelegateCommand::FromAsyncHandler(
            [this] { return OpenPLRAd(); }, [this] { return _canExecutePLRButton; }, this);
    }
    return _openPLRAdCommand;
}

QString PrintSettingsViewModel::SupportWebsite() const
{
    return QString::fromStdString(Base::LoadString("Title", "TvWeb"));
}

QString PrintSettingsViewModel::IdealoomWebsite() const
{
    return QString::fromStdString(Base::LoadString("Support", "Idealoom"));
}

bool PrintSettingsViewModel::IsIdealoomVisible() const
{
    return Tasks::Shared::Localization::GetInstance().GetCountryRegion() != "JP";
}

QString PrintSettingsViewModel::PLRInstallButtonText() const
{
    return QString::fromStdString(Base::LoadString("pLRInstallPopUp", "LearnMore"));
}

QString PrintSettingsViewModel::PLRInstallAdText() const
{
    QString text = QString::fromStdString(Base::LoadString("pLRInstallPopUp", "PreferenceAdvertisement"));
    // The app name has its own string and is put in place of each "%s"; a text without the
    // placeholder stays as it is.
    return text.replace("%s", QString::fromStdString(Base::LoadString("pLRInstallPopUp", "PLRAppName")));
}

void PrintSettingsViewModel::SetOtherSettingsSupport(std::function<bool()> supportAnyFeatures)
{
    OtherSettingsSupport() = std::move(supportAnyFeatures);
}

void PrintSettingsViewModel::SetCompanionAppInstalled(std::function<bool()> isInstalled)
{
    CompanionAppInstalled() = std::move(isInstalled);
}

double PrintSettingsViewModel::WindowBoundsWidth() const
{
    // Without a window the width is 0, and the widths derived from it become 0 too.
    return _services.Window != nullptr ? _services.Window->VisibleBounds().Width : 0;
}

std::vector<std::shared_ptr<TabListItem>> PrintSettingsViewModel::BuildTabList()
{
    std::vector<std::shared_ptr<TabListItem>> tabs;
    const auto add = [&](const char* tab, const std::string& title, const char* page, bool merge) {
        tabs.push_back(std::make_shared<TabListItem>(tab, title, page, merge));
    };
    add("BasicSettingPage", Title("BasicSettingPage"), "BasicSettingPage", false);
    add("LayoutSettingPage", Title("LayoutSettingPage"), "LayoutSettingPage", true);
    // A bin tab needs at least two choices. AutoSelect is left out of the input count but would be
    // counted among the outputs.
    const bool inputs = CountBins("JobInputBin", true) > 1;
    const bool outputs = CountBins("JobOutputBin", false) > 1;
    if (inputs || outputs) {
        // Only the title depends on which bins exist. The tab key and page stay the same, so a
        // lookup by tab name works in all three cases.
        const char* key = inputs && outputs ? "InputOutputBinSettingPage"
                          : inputs          ? "InputBinSettingPage"
                                            : "OutputBinSettingPage";
        add("InputOutputBinSettingPage", Title(key), "InputOutputBinSettingPage", false);
    }
    add("AdvancedSettingPage", Title("AdvancedSettingPage"), "AdvancedSettingPage", false);
    // The first test asks whether a callback is installed, the second calls it.
    if (OtherSettingsSupport() && OtherSettingsSupport()()) {
        add("OtherSettingPage", Title("OtherSettingPage"), "OtherSettingPage", true);
    }
    add("PrintProfilesSettingPage", Title("PrintProfilesPage"), "PrintProfilesSettingPage", false);
    add("AppInformationPage", Title("AppInformationPage"), "AppInformationPage", false);
    return tabs;
}

void PrintSettingsViewModel::SelectOnly(const std::string& tab)
{
    // An empty name clears the selection, as no tab built here has an empty key.
    for (const auto& item : _tabItems) {
        item->IsSelected = item->Tab == tab;
    }
}

void PrintSettingsViewModel::NoticeOnNavigatedTo(FrameNavigator frame, const std::string& pageName)
{
    try {
        auto& printer = Models::PrinterInfo::GetInstance();
        // The banner is offered when the companion app is not installed and the printer is not
        // connected by USB.
        SetPLRAdVisible(!IsCompanionAppInstalled() &&
                        !Models::ModelNameUtil::IsUsbConnection(printer.PrintDevice().get()));
        const double width = WindowBoundsWidth();
        SetListBoxWidth(width * 4 / 16);
        SetSettingPageWidth(width * 7 / 16);
        _frame = std::move(frame);
        _tabItems.Reset(BuildTabList());

        std::string wanted;
        // "FirstShowTab" is a request for the default rather than a tab key. InitOption runs
        // before the flag is read, and an unset flag counts as false.
        if (pageName == "FirstShowTab") {
            auto* profiles = Models::ServiceLocator::Instance().GetService<Models::PrintProfiles>();
            if (profiles != nullptr) {
                profiles->InitOption();
                if (profiles->AlwaysShowPrintProfileTabFirst.value_or(false)) {
                    wanted = "PrintProfilesSettingPage";
                }
            }
        } else {
            wanted = pageName;
        }
        // Starts from the first tab, so an empty name, or one whose tab was left out for this
        // printer, still selects something.
        std::shared_ptr<TabListItem> selected = _tabItems.empty() ? nullptr : _tabItems[0];
        for (const auto& item : _tabItems) {
            if (!wanted.empty() && item->Tab == wanted) {
                selected = item;
                break;
            }
        }
        _navViewSelectedItem = selected;
        Q_EMIT NavViewSelectedItemChanged();
        SelectOnly(selected ? selected->Tab : std::string());
    } catch (const std::exception& error) {
        Base::LogUi("PrintSettingsViewModel.NoticeOnNavigatedTo", error.what());
    }
}

// The item is taken by value, so the coroutine holds its own reference across the await even if
// the list is rebuilt meanwhile.
Base::Task<> PrintSettingsViewModel::TabPageChanged(std::shared_ptr<TabListItem> item)
{
    if (!item) {
        co_return;
    }
    _navViewSelectedItem = item;
    Q_EMIT NavViewSelectedItemChanged();
    Models::Messenger::GetInstance().Send(
        Models::InformationAreaVisibleChangeItem{item->Tab != kAppInformation});
    // Must follow the assignment of _navViewSelectedItem, because the page width depends on the
    // selected tab.
    ChangeWindowWidth();
    // Empty until NoticeOnNavigatedTo has supplied the callback.
    if (_frame) {
        _frame(item->Page);
    }
    SelectOnly(item->Tab);
    if (item->IsExecuteMergePrintTicket && _services.Scheduler != nullptr) {
        auto merge = Models::PrintTicket::GetInstance().MergePrintTicketAsync(*_services.Scheduler);
        co_await std::move(merge);
    }
}

void PrintSettingsViewModel::ChangeWindowWidth()
{
    const double width = WindowBoundsWidth();
    // The list takes 4/16 of the window up to 320, and the page gets what the list gives up. At
    // 1200 the list is 300 and the page 525; at 1600 the list stops at 320 and the page is 1100 -
    // 320 = 780, or 1280 on the information tab. Both formulas agree at 1280, where the cap
    // begins, so the layout does not jump while resizing.
    double list = width * 4 / 16;
    double page = 0;
    if (_navViewSelectedItem && _navViewSelectedItem->Tab == kAppInformation) {
        page = width * 12 / 16;
        if (list >= 320) {
            list = 320;
            page = width - 320;
        }
    } else {
        page = width * 7 / 16;
        if (list >= 320) {
            list = 320;
            page = width * 11 / 16 - 320;
        }
    }
    SetListBoxWidth(list);
    SetSettingPageWidth(page);
}

std::optional<std::string> PrintSettingsViewModel::WebSiteAddress(const std::string& linkName)
{
    auto& printer = Models::PrinterInfo::GetInstance();
    const std::string model = QueryValue(printer.GetModelNameForParameter());
    if (linkName == "SupportWebsite") {
        // The parts are joined on with "&", so the stored address must already contain the start
        // of its query.
        return Base::LoadString("WebLink", "SupportWebSite") + "&device=" + model + "&alias=cs3p2";
    }
    if (linkName == "Idealoom") {
        return Base::LoadString("WebLink", "Idealoom") +
               "&serial=" + QueryValue(printer.GetSerialNumberForParameter()) + "&prod=" + model +
               "&bid=" + QueryValue(printer.GetUUIDForParameter()) + "&app=lumetra";
    }
    return std::nullopt;
}

Base::Task<> PrintSettingsViewModel::WebSiteOpen(std::string linkName)
{
    Base::LogUi("PrintSettingsViewModel.WebSiteOpen", linkName);
    const auto address = WebSiteAddress(linkName);
    // An unknown link name or a missing launcher service ends here, with just the log entry above.
    if (!address || _services.Uris == nullptr) {
        co_return;
    }
    auto launch = _services.Uris->LaunchUriAsync(*address);
    co_await std::move(launch);
}

void PrintSettingsViewModel::ClosePLRAd()
{
    SetPLRAdVisible(false);
}

Base::Task<> PrintSettingsViewModel::OpenPLRAd()
{
    // Keeps the button off while the launch or dialog is awaited, so a second click cannot start
    // another.
    SetCanExecutePLRButton(false);
    // Asked again on each click, so an app installed while the banner was showing is launched
    // instead of offered.
    if (IsCompanionAppInstalled()) {
        // The installed companion app opens without a printer of its own.
        auto run =
            Models::PLRInvoker::RunIfInstalledAsync(std::nullopt, {_services.Launcher, _services.Scheduler});
        co_await std::move(run);
    } else {
        // A dialog that cannot be shown must not leave the button off for good.
        try {
            auto install = DisplayPLRInstallPage(Models::PrinterInfo::GetInstance().PrintQueueName());
            co_await std::move(install);
        } catch (const std::exception& error) {
            Base::LogUi("PrintSettingsViewModel.OpenPLRAd", error.what());
        }
    }
    SetCanExecutePLRButton(true);
}

Base::Task<> PrintSettingsViewModel::DisplayPLRInstallPage(std::string printQueueName)
{
    Base::LogUi("PrintSettingsViewModel.DisplayPLRInstallPage", printQueueName);
    // Without a dialog service nothing is shown, and the caller turns its button back on straight
    // away.
    if (_services.Dialogs != nullptr) {
        auto dialog = _services.Dialogs->ShowCompanionInstallDialogAsync(std::move(printQueueName));
        co_await std::move(dialog);
    }
}

} // namespace Lumetra::ViewModels
