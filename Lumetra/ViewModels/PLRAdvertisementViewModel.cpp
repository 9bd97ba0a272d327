/*
 * Drives the page that promotes the companion app: it holds the texts, works out which variant
 * suits the printer and region, and starts the app or its installer. The constructor loads the
 * sections with their general and US texts. SetType then judges the queue's model and sets
 * IsSubjectVisible and IsUS, and the Title and Body getters choose between the two sets of texts
 * by IsUS. The page does not close itself; it raises CloseDialogRequested or BackPageRequested and
 * leaves the rest to the subscriber.
 */
#include "Lumetra/ViewModels/PLRAdvertisementViewModel.h"

#include <exception>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/PLRInvoker.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/WebServices/NuvapassJudgeService.h"
#include "Lumetra/Models/WindowUtil.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

constexpr std::string_view kMap = "pLRInstallPopUp";
constexpr std::string_view kMakerName = "Quorvel";
// Only the start of the path: "1.svg" or "2.svg" is appended, depending on whether the subject is
// visible.
constexpr const char* kIllustration = "ms-appx:///Assets/Common/illust_promote_";

std::string Load(std::string_view key)
{
    return Base::LoadString(kMap, key);
}

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not replaced again. The pattern must not be empty, since an empty one is found at every
// position and the loop would not end.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// The first "%s" replaced.
QString Fill(std::string_view key, const std::string& value)
{
    return QString::fromStdString(Load(key)).replace("%s", QString::fromStdString(value));
}

} // namespace

Sections::Sections(std::string iconSource, std::string title, std::string text, std::string titleUS,
                   std::string textUS)
    : IconSource(std::move(iconSource)), Title(std::move(title)), Title_US(std::move(titleUS)),
      Text(std::move(text)), Text_US(std::move(textUS))
{
    // An omitted or empty US text falls back to the general one, so the getters need no check of
    // their own. The copy is taken from the member because the title parameter has already been
    // moved from.
    if (Title_US.empty()) {
        Title_US = Title;
    }
    if (Text_US.empty()) {
        Text_US = Text;
    }
}

PLRAdvertisementViewModel::PLRAdvertisementViewModel(SettingsWindowServices services) : _services(services)
{
    SetBackButtonIsVisible(true);
    // The starting picture is the one SetIsSubjectVisible(false) would choose, so the page is
    // consistent before SetType has run.
    SetAdPageIllustPromptSource(QString::fromLatin1(kIllustration) + "2.svg");
    SetAppName(QString::fromStdString(AppInfo.AppName()));
    const std::string shortName = GetPLRAppName(false);
    // Captures shortName by reference, which is enough because the lambda is used only inside this
    // constructor.
    const auto withShortName = [&](std::string_view key) { return ReplaceAll(Load(key), "%s", shortName); };
    _sections.emplace(SectionType::EnhancedPrintScan,
                      Sections("ms-appx:///Assets/Common/icon_promote_print.svg",
                               Load("EnhancedPrintScanTitle"), withShortName("EnhancePrintScanDescription")));
    // The loaded text spells its line breaks as a backslash followed by the letter n; the two
    // characters are turned into one real line break here.
    _sections.emplace(SectionType::EasyInkTonerMonitoring,
                      Sections("ms-appx:///Assets/Common/icon_promote_ink.svg",
                               Load("EasyInkTonerMonitoringTitle"),
                               ReplaceAll(Load("EasyInkTonerMonitoringDescription"), "\\n", "\n")));
    _sections.emplace(SectionType::PrintManagement,
                      Sections("ms-appx:///Assets/Common/icon_promote_management.svg",
                               Load("PrinterManagementTitle"),
                               withShortName("PrinterManagementDescription")));
    // This section and the next pass five arguments: the last two are the title and text for the
    // US, where the wording differs.
    _sections.emplace(SectionType::ExtendedWarranty,
                      Sections("ms-appx:///Assets/Common/icon_promote_warranty.svg",
                               Load("ManageYourPlanTitle"), Load("ManageYourPlanDescription"),
                               Load("ExtendedWarrantyTitle"), Load("ExtendedWarrantyDescription")));
    _sections.emplace(SectionType::ExclusiveOffers,
                      Sections("ms-appx:///Assets/Common/Frame.svg", Load("UnlockBenefitsTitle"),
                               Load("UnlockBenefitsDescription"), Load("ExclusiveOffersTitle"),
                               Load("ExclusiveOffersDescription")));
}

// The illustration follows the flag, so callers set only this one: true gives
// illust_promote_1.svg, false gives illust_promote_2.svg.
void PLRAdvertisementViewModel::SetIsSubjectVisible(const bool& value)
{
    SetProperty(m_isSubjectVisible, value, "IsSubjectVisible");
    SetAdPageIllustPromptSource(QString::fromLatin1(kIllustration) + (value ? "1.svg" : "2.svg"));
}

Base::DelegateCommand* PLRAdvertisementViewModel::InstallCommand()
{
    // Built on first use with this as its owner and returned again afterwards, so repeated reads
    // do not create further commands.
    if (_installCommand == nullptr) {
        _installCommand = Base::DelegateCommand::FromAsyncHandler([this] { return InstallPLR(); }, this);
    }
    return _installCommand;
}

Base::DelegateCommand* PLRAdvertisementViewModel::InvokePLRCommand()
{
    if (_invokePLRCommand == nullptr) {
        _invokePLRCommand = Base::DelegateCommand::FromAsyncHandler([this] { return InvokePLR(); }, this);
    }
    return _invokePLRCommand;
}

Base::DelegateCommand* PLRAdvertisementViewModel::CancelCommand()
{
    return Base::DelegateCommand::Kept(_cancelCommand, this, [this] { CancelPLR(); }, "PLRAdvertisementViewModel");
}

Base::DelegateCommand* PLRAdvertisementViewModel::BackCommand()
{
    return Base::DelegateCommand::Kept(_backCommand, this, [this] { BackPage(); }, "PLRAdvertisementViewModel");
}

QString PLRAdvertisementViewModel::Icon(SectionType type) const
{
    return QString::fromStdString(Section(type).IconSource);
}

// IsUS is read at each call, so the same section gives a different title once SetType has set the
// flag.
QString PLRAdvertisementViewModel::Title(SectionType type) const
{
    return QString::fromStdString(IsUS() ? Section(type).Title_US : Section(type).Title);
}

QString PLRAdvertisementViewModel::Body(SectionType type) const
{
    return QString::fromStdString(IsUS() ? Section(type).Text_US : Section(type).Text);
}

QString PLRAdvertisementViewModel::ExtendedWarrantyNote() const
{
    return QString::fromStdString(Load("ExtendedWarrantyNote"));
}

// The title uses the full app name with the maker's name, while the main text below uses the short
// one.
QString PLRAdvertisementViewModel::AdPageTitleText() const
{
    return Fill("Title", GetPLRAppName(true));
}

QString PLRAdvertisementViewModel::AdPageMainText() const
{
    return Fill("Message", GetPLRAppName(false));
}

QString PLRAdvertisementViewModel::InstallButtonText() const
{
    return QString::fromStdString(Load("Install"));
}

QString PLRAdvertisementViewModel::CancelButtonText() const
{
    return QString::fromStdString(Base::LoadString("Settings", "Cancel"));
}

QString PLRAdvertisementViewModel::BackButtonText() const
{
    return QString::fromStdString(Load("Back"));
}

// The short form drops the maker's name together with the space after it, so no leading blank
// remains. A name that does not contain this pair comes back unchanged.
std::string PLRAdvertisementViewModel::GetPLRAppName(bool keepMakerName) const
{
    const std::string name = Load("PLRAppName");
    return keepMakerName ? name : ReplaceAll(name, std::string(kMakerName) + " ", "");
}

// The queue name is taken by value because this is a coroutine: the copy lives in its frame and
// stays valid across each co_await, where a reference could outlive the caller's string.
Base::Task<> PLRAdvertisementViewModel::SetType(std::string printQueueName, bool hideBackButton)
{
    constexpr std::string_view logPoint = "PLRAdvertisementViewModel SetType";
    // The button is only ever hidden here; the constructor has made it visible, and false leaves
    // it as it is.
    if (hideBackButton) {
        SetBackButtonIsVisible(false);
    }
    bool offered = false;
    bool unitedStates = false;
    bool europeanArea = false;
    SetIsBusy(true);
    try {
        const std::string modelName =
            Models::ModelNameUtil::GetInstance().GetModelNameWithVendorNameFromQueueName(
                printQueueName, std::string(kMakerName));
        // Without a model name or a scheduler nothing is judged, offered stays false and the page
        // shows its general variant.
        if (!modelName.empty() && _services.Scheduler != nullptr) {
            auto& localization = Tasks::Shared::Localization::GetInstance();
            const std::string country = localization.GetCountryRegion();
            const std::string language = localization.GetLanguage();
            // One model can give several candidate names. They are judged in turn and the first
            // supported one ends the loop, so later names cost no further request.
            for (const std::string& name : Models::ModelNameUtil::GetModelNamesSuffixSeries(modelName)) {
                NuvapassJudgeService judge(Config::Prod, name, country, language, *_services.Scheduler);
                Base::LogUi(logPoint,
                            "modelName=" + name + ", Country=" + country + ", Language=" + language);
                // Both flags are overwritten in each round and describe the last name judged. They
                // count only together with offered, which is why they can be read before the
                // answer is known.
                unitedStates = judge.IsUnitedStates();
                europeanArea = judge.IsEuropeanArea();
                auto supported = judge.IsSupported();
                if (co_await std::move(supported)) {
                    offered = true;
                    break;
                }
            }
        }
    } catch (const std::exception& error) {
        // The judge reports nothing to its caller; whatever else fails leaves
        // the variant without the subscription benefits.
        Base::LogUi(logPoint, error.what());
        // A region flag may already be true when the failure comes. Since both setters below also
        // require offered, false here is enough to give the general variant.
        offered = false;
    }
    // Placed after the try block so that the busy state ends both after a normal run and after a
    // caught exception.
    SetIsBusy(false);
    // A supported printer in the United States sets both flags. In the European area the subject
    // is visible but IsUS stays false, so the general texts are used. Anywhere else, or with an
    // unsupported printer, both are false.
    SetIsSubjectVisible(offered && (unitedStates || europeanArea));
    SetIsUS(offered && unitedStates);
    // The page's own window takes the page's size. Shown in a dialog over the
    // settings window (the back button hidden), the dialog has that size and
    // the settings window keeps its own: shrinking it would cut off its pages.
    if (!hideBackButton && _services.Window != nullptr && _services.Scheduler != nullptr) {
        auto resize = Models::WindowUtil::ChangeWindowSize(*_services.Window, *_services.Scheduler, PageWidth,
                                                           PageHeight);
        co_await std::move(resize);
    }
}

Base::Task<> PLRAdvertisementViewModel::OnNavigatedTo(std::string printQueueName, bool hideBackButton)
{
    // SetType gets false even when the button is to be hidden, because true would also make it
    // skip the window resize. The button is hidden separately once SetType has finished.
    auto type = SetType(std::move(printQueueName), false);
    co_await std::move(type);
    if (hideBackButton) {
        SetBackButtonIsVisible(false);
    }
}

Base::Task<> PLRAdvertisementViewModel::InvokePLR()
{
    // Does nothing when the app is not installed; this command does not fall back to the
    // installer.
    if (!Models::PLRInvoker::IsPLRInstalled()) {
        co_return;
    }
    auto run =
        Models::PLRInvoker::RunIfInstalledAsync(std::nullopt, {_services.Launcher, _services.Scheduler});
    co_await std::move(run);
}

Base::Task<> PLRAdvertisementViewModel::InstallPLR()
{
    try {
        // Without a launcher the start is skipped, and the dialog is still asked to close below.
        if (_services.Launcher != nullptr) {
            // Only the launch is awaited; on Linux the installer cannot exist,
            // and the Launcher logs the start that failed.
            _services.Launcher->LaunchWithArguments(Models::PLRInvoker::InstallerCommand());
        }
    } catch (const std::exception& error) {
        Base::LogUi("PLRAdvertisementViewModel.InstallPLR", error.what());
    }
    // Outside the try block, so the dialog is asked to close whether or not the installer could be
    // started.
    CloseDialogRequested.Raise();
    // Nothing is awaited in this method, so this statement is what makes it a coroutine that can
    // return a Task.
    co_return;
}

void PLRAdvertisementViewModel::CancelPLR()
{
    // The same event as after an install, raised without an argument, so a subscriber cannot tell
    // the two apart by it.
    CloseDialogRequested.Raise();
}

void PLRAdvertisementViewModel::BackPage()
{
    BackPageRequested.Raise();
}

} // namespace Lumetra::ViewModels
