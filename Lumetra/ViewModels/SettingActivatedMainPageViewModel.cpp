/*
 * Runs the settings window from start-up through navigation. The members are started in priority
 * bands: the early ones and the tabs at once, the rest one step at a time on the UI thread, and
 * each band is first navigated to and later told that the feature models are set. Messages then
 * drive the window: a page move goes through NavigateChange, which sets buttons, widths and title
 * before it raises the frame change. The background counters are shared, so a move to a detail
 * page can finish the remaining steps early.
 */
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"

#include <algorithm>
#include <climits>
#include <coroutine>
#include <exception>
#include <filesystem>
#include <system_error>

#include "Lumetra/App/FullTrustProcessLauncher.h"
#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/PrintPreviewViewModel.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Lumetra::ViewModels {

namespace fs = std::filesystem;
using Base::ViewModel::IViewModel;

namespace {

constexpr const char* kClass = "SettingActivatedMainPageViewModel";

std::string Point(const char* operation)
{
    return std::string(kClass) + "." + operation;
}

QString Text(const char* map, const char* key)
{
    return QString::fromStdString(Base::LoadString(map, key));
}

// Goes on in a later step of the UI thread, so that the window stays responsive
// between two members of the background half. Without a scheduler it goes on at
// once.
struct NextUiStep
{
    Base::IScheduler* scheduler;
    bool await_ready() const noexcept { return scheduler == nullptr; }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        scheduler->Post([waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

// One applier for the whole process, empty until SetImportedSettingsApplier fills it, so callers
// test it before the call.
SettingActivatedMainPageViewModel::ImportedSettingsApplier& Applier()
{
    static SettingActivatedMainPageViewModel::ImportedSettingsApplier applier;
    return applier;
}

std::optional<std::string> SelectedOptionName(const std::string& feature, const std::string& ns)
{
    auto found = Models::PrintTicket::GetInstance().GetFeature(feature, ns);
    if (!found) {
        return std::nullopt;
    }
    auto selected = found->GetSelectedOption();
    if (!selected) {
        return std::nullopt;
    }
    return selected->Name();
}

// A missing feature or selection gives an empty optional, which never equals "On", so both count
// as off.
bool ImportSettingsIsOn()
{
    return SelectedOptionName("PageImportSettings", Models::QvpskNamespace()) ==
           std::optional<std::string>("On");
}

} // namespace

// Returned by reference, so the services can be filled in for the whole process. A view model
// copies the services it is given, so a later change here does not reach an existing window.
SettingsWindowServices& SettingsWindowServices::Process()
{
    static SettingsWindowServices services;
    return services;
}

SettingActivatedMainPageViewModel::SettingActivatedMainPageViewModel(PrioritizedViewModels viewModels,
                                                                     SettingsWindowServices services)
    : _services(services)
{
    SetApplyButtonIsEnabled(true);
    for (const auto& [viewModel, priority] : viewModels) {
        if (viewModel == nullptr) {
            continue;
        }
        // A view model listed twice is kept once, with the priority of its first entry. Given
        // priorities 0 and then 30, it starts with the first band and is not started again with
        // the editors.
        const bool listed = std::any_of(_viewModels.begin(), _viewModels.end(),
                                        [&](const Member& member) { return member.ViewModel == viewModel; });
        if (listed) {
            continue;
        }
        _viewModels.push_back({viewModel, priority});
        ControlInterfaces.push_back(viewModel);
        // The first preview view model found is the one the window uses; without one the pointer
        // stays null.
        if (_printPreviewViewModel == nullptr) {
            _printPreviewViewModel = dynamic_cast<ViewModels::PrintPreviewViewModel*>(viewModel);
        }
    }
    // The frame takes 11 of 16 parts of the width: 1100 of 1600. FrameSizeChange works out the
    // final split, with its limit on the information area.
    SetSettingFrameWidth(Bounds().Width * 11 / 16);
    SetInformationAreaIsVisible(true);
    SetOKCancelApplyButtonIsVisible(true);
}

SettingActivatedMainPageViewModel::~SettingActivatedMainPageViewModel() = default;

Base::ViewSize SettingActivatedMainPageViewModel::Bounds() const
{
    return _services.Window != nullptr ? _services.Window->VisibleBounds() : Base::ViewSize{};
}

void SettingActivatedMainPageViewModel::SetPrintQueueNameText(const QString& value)
{
    // An unchanged text raises no notification. The shortening loop in ChangeShowPrintQueueUI
    // depends on the notification, since the text is measured again in response to it.
    if (value == _printQueueNameText) {
        return;
    }
    _printQueueNameText = value;
    OnPropertyChanged("PrintQueueNameText");
}

Base::DelegateCommand* SettingActivatedMainPageViewModel::ApplyButtonClickCommand()
{
    return Base::DelegateCommand::Kept(_applyButtonClickCommand, this, [this] { ApplyButtonClick(); });
}

Base::DelegateCommand* SettingActivatedMainPageViewModel::BackButtonClickCommand()
{
    return Base::DelegateCommand::Kept(_backButtonClickCommand, this, [this] { BackButtonClick(); });
}

QObject* SettingActivatedMainPageViewModel::PrintPreviewViewModelObject() const
{
    return _printPreviewViewModel;
}

QString SettingActivatedMainPageViewModel::ApplyButtonText() const
{
    return Text("Settings", "Apply");
}

QString SettingActivatedMainPageViewModel::PrintPreview() const
{
    return Text("Settings", "PrintPreview");
}

QString SettingActivatedMainPageViewModel::GenuineSuppliesWebsite() const
{
    return Text("Support", "GenuWeb");
}

QString SettingActivatedMainPageViewModel::QuorvelIdealoom() const
{
    return Text("Support", "Idealoom");
}

QString SettingActivatedMainPageViewModel::CheckSetting() const
{
    return Text("Support", "CheckSetting");
}

QString SettingActivatedMainPageViewModel::About() const
{
    return Text("Support", "About");
}

// ---- start-up ----

std::vector<SettingActivatedMainPageViewModel::Member>
SettingActivatedMainPageViewModel::Band(int low, int high, bool byPriority) const
{
    // Both limits are inclusive. The stable sort keeps members of equal priority in list order:
    // from priorities 5, 30, 5 and 1, the band 1 to 29 gives 1 and then the two 5s in their
    // original order.
    std::vector<Member> band;
    std::copy_if(_viewModels.begin(), _viewModels.end(), std::back_inserter(band),
                 [&](const Member& member) { return member.Priority >= low && member.Priority <= high; });
    if (byPriority) {
        std::stable_sort(band.begin(), band.end(),
                         [](const Member& a, const Member& b) { return a.Priority < b.Priority; });
    }
    return band;
}

// Starts what the window needs for its first display. The members are navigated to before the
// Exclusive service is initialised, and only then are they told that the feature models are set,
// so code in the second notice can rely on the first having run for these bands.
Base::Task<> SettingActivatedMainPageViewModel::NoticeOnNavigatedToInitializeForDisplay()
{
    Base::LogUi(Point("NoticeOnNavigatedToInitializeForDisplay"), "start");
    const auto first = Band(INT_MIN, 0, false);
    const auto tabs = Band(1, 29, true);
    for (const auto& member : first) {
        member.ViewModel->NoticeOnNavigatedTo();
    }
    // The tab pages' options: pool work in the platform's start-up, run here on
    // the UI thread in priority order inside a pool context.
    {
        Base::PoolContextScope pool;
        for (const auto& member : tabs) {
            member.ViewModel->NoticeOnNavigatedTo();
        }
    }
    // The editors, priorities 30 to 39, are started here only if the settings were launched
    // directly; otherwise the background half takes them.
    std::vector<Member> editors;
    if (Models::PrintTicket::GetInstance().IsSettingsLaunched) {
        editors = Band(30, 39, true);
    }
    for (const auto& member : editors) {
        member.ViewModel->NoticeOnNavigatedTo();
    }
    if (auto* exclusive = Models::ServiceLocator::Instance().GetService<Models::Exclusive>()) {
        exclusive->SetDialogService(_services.Dialogs);
        exclusive->InitExclusive();
    }
    {
        Base::PoolContextScope pool;
        for (const auto* band : {&first, &tabs}) {
            for (const auto& member : *band) {
                member.ViewModel->NoticeAllFeatureModelSet();
            }
        }
    }
    for (const auto& member : editors) {
        member.ViewModel->NoticeAllFeatureModelSet();
    }
    // On a first start the handlers come last, so messages the members send while starting do not
    // move the page or change the buttons.
    RegisterHandlers();
    Base::LogUi(Point("NoticeOnNavigatedToInitializeForDisplay"), "end");
    co_return;
}

Base::Task<> SettingActivatedMainPageViewModel::NoticeOnNavigatedToBackgroundInit()
{
    // The background half begins just above the last band started for display. A member with
    // priority 35 is therefore started here only when IsSettingsLaunched is false, and in neither
    // case twice.
    const int threshold = Models::PrintTicket::GetInstance().IsSettingsLaunched ? 39 : 29;
    _backgroundMembers = Band(threshold + 1, INT_MAX, false);
    _backgroundStarted = 0;
    _backgroundBound = 0;
    // These values are taken before the first suspension, because the view model may be gone when
    // the coroutine resumes. The checks and the scheduler then work on locals and do not touch its
    // fields.
    const auto alive = LivenessToken();
    const std::string printerName = PrinterName;
    Base::IScheduler* scheduler = _services.Scheduler;
    const auto container = Models::ServiceLocator::Generation();
    // The members are the container's and outlive this view model; the steps
    // stop when the window's view model is gone or the container was dropped.
    // A navigation meanwhile may have run the steps left (FinishBackgroundInit).
    const auto stopped = [&] { return alive.expired() || Models::ServiceLocator::Generation() != container; };
    while (true) {
        NextUiStep step{scheduler};
        co_await step;
        // This check has to follow each suspension and come before BackgroundInitStep, which uses
        // the fields of this object.
        if (stopped()) {
            co_return;
        }
        if (!BackgroundInitStep()) {
            break;
        }
    }
    auto removal = DeleteWatermarkImageFiles(printerName);
    co_await std::move(removal);
}

// Does one unit of work and tells whether another call is needed. With two members, calls one and
// two navigate, calls three and four announce the feature models, and the fifth sets the done flag
// and returns false. So no member gets its second notice before the last one has had its first.
bool SettingActivatedMainPageViewModel::BackgroundInitStep()
{
    Base::PoolContextScope pool;
    if (_backgroundStarted < _backgroundMembers.size()) {
        // The counter moves on before the member is called, so a nested call to this method goes
        // on with the next member instead of repeating this one.
        _backgroundMembers[_backgroundStarted++].ViewModel->NoticeOnNavigatedTo();
        return true;
    }
    if (_backgroundBound < _backgroundMembers.size()) {
        _backgroundMembers[_backgroundBound++].ViewModel->NoticeAllFeatureModelSet();
        return true;
    }
    _backgroundInitDone = true;
    return false;
}

void SettingActivatedMainPageViewModel::FinishBackgroundInit()
{
    // Before the background half has begun, or with no members in it, there is nothing to finish.
    if (_backgroundMembers.empty()) {
        return;
    }
    // The steps run without a pause here. The waiting background coroutine uses the same counters,
    // so on its next turn it finds no work left and goes on to the watermark files.
    while (BackgroundInitStep()) {
    }
}

void SettingActivatedMainPageViewModel::RegisterHandlers()
{
    // The flag makes a repeated call harmless: each handler is registered once, and a message is
    // not handled twice.
    if (_handlersRegistered) {
        return;
    }
    auto& bus = Models::Messenger::GetInstance();
    bus.Register<Models::MovePageItem>(
        this, [this](const Models::MovePageItem& item) { MovePageMessageHandler(item); });
    bus.Register<Models::DisableOKApplyButton>(
        this, [this](const Models::DisableOKApplyButton& item) { DisabledOKApplyButtonHandler(item); });
    bus.Register<Models::InformationAreaVisibleChangeItem>(
        this, [this](const Models::InformationAreaVisibleChangeItem& item) {
            NoticeInformationAreaVisibleChange(item);
        });
    _handlersRegistered = true;
}

Base::Task<> SettingActivatedMainPageViewModel::DeleteWatermarkImageFiles(std::string printerName)
{
    // Files are matched by the end of their name. For a printer P1, "x-P1-OriginFirst.png" is
    // removed, while "x-P2-OriginFirst.png" and "x-P1-Other.png" stay.
    const std::string first = "-" + printerName + "-" + "OriginFirst.png";
    const std::string other = "-" + printerName + "-" + "OriginOther.png";
    std::error_code error;
    // Opening the folder reports through an error code, so a missing or unreadable folder ends the
    // work quietly.
    fs::directory_iterator files(Platform::Storage::AppData::LocalFolder(), error);
    if (error) {
        co_return;
    }
    for (const auto& entry : files) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(first) && !name.ends_with(other)) {
            continue;
        }
        std::error_code ignored;
        if (!entry.is_regular_file(ignored)) {
            continue;
        }
        // A file that cannot be removed, for example because it is in use, is logged and the loop
        // goes on with the next.
        std::error_code removeError;
        fs::remove(entry.path(), removeError);
        if (removeError) {
            Base::LogUi(Point("DeleteWatermarkImageFiles"), removeError.message());
        }
    }
}

void SettingActivatedMainPageViewModel::SetImportedSettingsApplier(ImportedSettingsApplier applier)
{
    Applier() = std::move(applier);
}

// Clears leftover import and export folders, then applies imported settings if the ticket's import
// switch is on. Each folder has its own handler, so one failed removal does not stop the others or
// the import.
void SettingActivatedMainPageViewModel::DeleteFolderAndSetPrintSettings(
    const std::vector<IViewModel*>& viewModels)
{
    const auto point = Point("DeleteFolderAndSetPrintSettings");
    const fs::path local = Platform::Storage::AppData::LocalFolder();
    const std::string printer = Models::PrinterInfo::GetInstance().ValidPrinterName();
    try {
        const fs::path import = local / "Import";
        if (fs::is_directory(import)) {
            // Only folders without files are cleared. A tree of empty subfolders is removed as a
            // whole, while a single file at any depth keeps everything in it.
            bool holdsFiles = false;
            for (const auto& entry : fs::recursive_directory_iterator(import)) {
                if (!entry.is_directory()) {
                    holdsFiles = true;
                    break;
                }
            }
            if (!holdsFiles) {
                fs::remove_all(import);
            }
        }
    } catch (const std::exception&) {
        Base::LogUi(point, "ImportFolder Delete Failed");
    }
    try {
        // The valid printer name has no separator, so the folder stays in the
        // local folder.
        const fs::path exportFolder = local / ("Export_" + printer);
        if (fs::exists(exportFolder)) {
            fs::remove_all(exportFolder);
        }
    } catch (const std::exception&) {
        Base::LogUi(point, "ExportFolder Delete Failed");
    }
    try {
        const fs::path importTemp = local / "ImportTemp";
        if (fs::exists(importTemp)) {
            fs::remove_all(importTemp);
        }
    } catch (const std::exception&) {
        Base::LogUi(point, "ImportTempFolder Delete Failed");
    }

    // The switch is read once, before anything is applied, and this value decides both branches
    // below.
    const bool importOn = ImportSettingsIsOn();
    std::optional<Tasks::Shared::PrintSettingYamlFile> record;
    std::string path;
    try {
        path = Tasks::Shared::YamlFileUtil::GetYamlPath(printer + "PrintSettingYamlFile.yml");
        record = Models::YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::PrintSettingYamlFile>(path);
    } catch (const std::exception& error) {
        Base::LogUi(point, error.what());
    }
    // Both are needed: a record that could be read and the switch on. The record is saved with
    // IsFirstSetting false before its settings are applied. A record without settings passes an
    // empty map.
    if (record && importOn) {
        record->IsFirstSetting = false;
        Models::YamlFileUiUtil::SaveYamlContentFromPath(path, *record);
        if (Applier()) {
            Applier()(viewModels, record->PrintSetting.value_or(Tasks::Shared::YamlStringMap{}));
        } else {
            Base::LogUi(point, "no applier of imported settings");
        }
        auto& ticket = Models::PrintTicket::GetInstance();
        // The flag is set before the merge is started, so that merge already sees it.
        ticket.IsProfileMerge = true;
        try {
            if (_services.Scheduler != nullptr) {
                Base::Forget(ticket.MergePrintTicketAsync(*_services.Scheduler), point);
            }
        } catch (const std::exception& error) {
            Base::LogUi(Point("DeleteFolderAndSetPrintSettingsAsync"),
                        std::string("MergePrintTicketAsync Exception:") + error.what());
        }
        // The switch stays "On" on this path; CommitToSession turns it off when the settings are
        // committed.
        return;
    }
    // The switch is on but no record could be read, so there is nothing to import and the switch
    // is taken back at once.
    if (importOn) {
        ResetImportSettings();
    }
}

// ---- title, layout and navigation ----

void SettingActivatedMainPageViewModel::ChangeShowPrintQueueUI()
{
    SetSavePrinterName(PrinterName);
    const QString title = Text("Settings", "Title");
    const QString name = QString::fromStdString(PrinterName);
    // The full text is set first, so the width compared below belongs to the whole name and not to
    // a shortened one.
    SetPrintQueueNameText(name + " " + title);
    // The visible Back button takes room from the title, so the button's visibility must be set
    // before this method runs.
    const double margin = BackButtonIsVisible() ? 174 : 142;
    const double available = WindowWidth - margin;
    // Each pass keeps one character of the name fewer; the root page
    // re-measures the text on each change. The loop ends when no character is
    // left, fitting or not.
    for (qsizetype k = 1; available <= PrintQueueTextBoxWidth && name.size() - k - 1 >= 0; ++k) {
        const QString text = name.left(name.size() - k - 1) + "..." + " " + title;
        SetPrintQueueNameText(text);
    }
}

void SettingActivatedMainPageViewModel::NavigateChange(const std::string& pageName,
                                                       std::optional<bool> isBackPage)
{
    const auto page = PageClassOf(pageName);
    // A name missing from the table is treated like a tab, so the window shows its main buttons
    // and no Back button.
    const bool tabLayout = !page || *page == TabContainerPage;
    SetApplyButtonIsVisible(tabLayout);
    SetBackButtonIsVisible(!tabLayout);
    SetOKCancelApplyButtonIsVisible(tabLayout);
    const auto& collapsed = CollaspeInformationAreaPageNames();
    const double width = Bounds().Width;
    if (std::find(collapsed.begin(), collapsed.end(), pageName) != collapsed.end()) {
        SetInformationAreaIsVisible(false);
        SetSettingFrameWidth(width);
    } else {
        SetInformationAreaIsVisible(true);
        SetSettingFrameWidth(width * 11 / 16);
    }
    // The information area's visibility is settled above, because FrameSizeChange derives both
    // widths from it. The title follows, since its room depends on the Back button.
    FrameSizeChange();
    ChangeShowPrintQueueUI();
    // Set before the event is raised, so OK, Cancel and Back already judge by the new page if a
    // handler leads to them.
    _currentFramePage = tabLayout ? std::string(TabContainerPage) : *page;
    // A detail page works on view models the background half of the start-up
    // may not have reached yet (the watermark pages' among them): they start
    // now, before the page pushes its choices into them.
    if (!tabLayout) {
        FinishBackgroundInit();
    }
    // Raised last, with the original page name and not the page class, so a handler can still tell
    // which tab was asked for.
    FrameNavigatePageChanged.Raise(pageName, isBackPage);
}

void SettingActivatedMainPageViewModel::FrameSizeChange()
{
    const double width = Bounds().Width;
    if (!InformationAreaIsVisible()) {
        SetSettingFrameWidth(width);
        SetInformationAreaWidth(0);
        return;
    }
    double frame = width * 11 / 16;
    double area = width * 5 / 16;
    // The information area grows to 400 and no further. A width of 1024 gives 704 and 320; a width
    // of 1600 would give 1100 and 500, so the area is cut to 400 and the frame gets 1200. At 1280
    // both rules give 880 and 400, so the layout does not jump.
    if (area >= 400) {
        area = 400;
        frame = width - 400;
    }
    SetSettingFrameWidth(frame);
    SetInformationAreaWidth(area);
}

void SettingActivatedMainPageViewModel::MovePageMessageHandler(const Models::MovePageItem& item)
{
    NavigateChange(item.PageName, item.IsBackPage);
    // The flag is read after the navigation, so a merge that the navigation itself asks for is
    // also served by this move. It is cleared before the merge starts, so a later move does not
    // repeat it.
    if (IsExecuteMergePrintTicket()) {
        SetIsExecuteMergePrintTicket(false);
        if (_services.Scheduler != nullptr) {
            Base::Forget(Models::PrintTicket::GetInstance().MergePrintTicketAsync(*_services.Scheduler),
                         Point("MovePageMessageHandler"));
        }
    }
}

void SettingActivatedMainPageViewModel::DisabledOKApplyButtonHandler(const Models::DisableOKApplyButton& item)
{
    ChangeOKButtonEnabled(item);
    // Apply is blocked by an entry that is both invalid and visible as enabled. An invalid entry
    // with IsEnableVisible false does not count, and a single blocking entry is enough even if the
    // latest report was valid.
    const bool blocked = std::any_of(
        NotValidValueFeatureList.begin(), NotValidValueFeatureList.end(),
        [](const Models::DisableOKApplyButton& entry) { return !entry.IsValid && entry.IsEnableVisible; });
    SetApplyButtonIsEnabled(!blocked);
}

void SettingActivatedMainPageViewModel::NoticeInformationAreaVisibleChange(
    const Models::InformationAreaVisibleChangeItem& item)
{
    // The visibility must be set first, because FrameSizeChange reads it: hidden gives the frame
    // the full width, shown brings the split back.
    SetInformationAreaIsVisible(item.IsVisible);
    FrameSizeChange();
}

} // namespace Lumetra::ViewModels
