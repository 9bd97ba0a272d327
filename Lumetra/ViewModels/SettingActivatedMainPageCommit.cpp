// The settings window's commit paths: Apply, OK, Cancel and Back, the conflict
// check they share, and the Launcher's deletion of the printer forms of changed
// user-defined sizes.

#include <exception>
#include <string>
#include <vector>

#include "Lumetra/App/FullTrustProcessLauncher.h"
#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/Services.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Process/CommandLine.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Lumetra::ViewModels {

namespace {

constexpr const char* kApply = "SettingActivatedMainPageViewModel.ApplyButtonClick";
constexpr const char* kOK = "SettingActivatedMainPageViewModel.OKButtonClick";
constexpr const char* kCancel = "SettingActivatedMainPageViewModel.CancelButtonClick";
constexpr const char* kBack = "SettingActivatedMainPageViewModel.BackButtonClick";
constexpr const char* kDeleteForms = "SettingActivatedMainPageViewModel.DeletePaperSizeForms";

void SaveWindowOnlySettings()
{
    Models::YamlFileUiUtil::SaveDataToYaml("JobDuplexBooklet");
    Models::YamlFileUiUtil::SaveDataToYaml("OnlyUISettings");
}

} // namespace

// Settles what is left of invalid combinations before a commit. It asks the Exclusive service for
// the ways out, lets the user choose one and applies it; with no service, no request or no ways
// out it finishes without a dialog.
Base::Task<> SettingActivatedMainPageViewModel::ResolveConflicts()
{
    auto* exclusive = Models::ServiceLocator::Instance().GetService<Models::Exclusive>();
    if (exclusive == nullptr) {
        co_return;
    }
    auto request = exclusive->NotExistInvalidCombinationsAsync();
    if (!request || request->Methods.empty()) {
        co_return;
    }
    // However the dialog is closed, a way out is applied: the chosen one, else
    // the one it starts with checked.
    int chosen = 0;
    if (_services.Dialogs != nullptr) {
        auto answer = _services.Dialogs->ShowConflictDialogAsync(*request);
        chosen = co_await std::move(answer);
    }
    const auto& methods = request->Methods;
    // An answer outside the list falls back to the first checked method. With three methods, an
    // answer of -1 and only the second checked, chosen becomes 1; if none is checked it stays 0,
    // which is valid because the list is known not to be empty.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= methods.size()) {
        Base::LogUi("SettingActivatedMainPageViewModel.ResolveConflicts",
                    "no method " + std::to_string(chosen) + ", the checked one is applied");
        chosen = 0;
        for (std::size_t i = 0; i < methods.size(); ++i) {
            if (methods[i].IsChecked) {
                chosen = static_cast<int>(i);
                break;
            }
        }
    }
    exclusive->Resolve(&methods[static_cast<std::size_t>(chosen)]);
}

// The order matters: the import switch is turned back in the ticket before ApplyOptionToSession
// hands the ticket's options over, so the session does not receive it as "On".
void SettingActivatedMainPageViewModel::CommitToSession()
{
    SaveWindowOnlySettings();
    ResetImportSettings();
    Models::PrintTicket::GetInstance().ApplyOptionToSession();
}

void SettingActivatedMainPageViewModel::ExitApplication()
{
    if (_services.Lifetime != nullptr) {
        _services.Lifetime->Exit();
    }
}

void SettingActivatedMainPageViewModel::ApplyButtonClick()
{
    Base::Forget(ApplyButtonClickAsync(), kApply);
}

Base::Task<> SettingActivatedMainPageViewModel::ApplyButtonClickAsync()
{
    Base::LogUi(kApply, "start");
    if (!NotValidValueFeatureList.empty()) {
        // The loop walks a copy, so it stays valid if ChangeRegistedValue alters the list. This
        // runs ahead of the conflict check, which then sees the resulting values.
        const auto invalid = NotValidValueFeatureList;
        for (const auto& record : invalid) {
            record.ChangeRegistedValue();
        }
    }
    auto conflicts = ResolveConflicts();
    co_await std::move(conflicts);
    CommitToSession();
    Base::LogUi(kApply, "end");
}

void SettingActivatedMainPageViewModel::OKButtonClick()
{
    Base::Forget(OKButtonClickAsync(), kOK);
}

Base::Task<> SettingActivatedMainPageViewModel::OKButtonClickAsync()
{
    // OK commits and closes only from the tab container; on a detail page the call does nothing
    // here.
    if (_currentFramePage != TabContainerPage) {
        co_return;
    }
    Base::LogUi(kOK, "start");
    auto conflicts = ResolveConflicts();
    co_await std::move(conflicts);
    // The forms are dealt with after the conflicts are settled and before the commit.
    // DeletePaperSizeForms swallows standard exceptions, so a failed launch does not keep the
    // settings from being committed or the window from closing.
    auto forms = DeletePaperSizeForms(_services.Launcher);
    co_await std::move(forms);
    CommitToSession();
    Base::LogUi(kOK, "end");
    ExitApplication();
}

void SettingActivatedMainPageViewModel::CancelButtonClick()
{
    Base::Forget(CancelButtonClickAsync(), kCancel);
}

Base::Task<> SettingActivatedMainPageViewModel::CancelButtonClickAsync()
{
    Base::LogUi(kCancel, "start");
    // Cancel commits nothing to the session, yet it still requests the deletion of the forms. The
    // application closes only if the tab container is the current page once that is done.
    auto forms = DeletePaperSizeForms(_services.Launcher);
    co_await std::move(forms);
    Base::LogUi(kCancel, "end");
    if (_currentFramePage == TabContainerPage) {
        ExitApplication();
    }
}

void SettingActivatedMainPageViewModel::BackButtonClick()
{
    Base::LogUi(kBack, "start");
    // The window does not navigate by itself here. It announces the page it shows, and the page
    // view models registered for this message act on it.
    Models::Messenger::GetInstance().Send(Models::BackButtonClickItem(_currentFramePage));
    Base::LogUi(kBack, "end");
}

std::optional<std::string> SettingActivatedMainPageViewModel::ComposeDeleteFormsCommand()
{
    const auto& recorded = Models::SelectedUserDefinedSize::RecordUserDefinedPaper();
    const auto& saved = Models::SelectedUserDefinedSize::SaveUserDefinedPaper();
    std::string forms;
    for (auto option : recorded) {
        // A recorded size is skipped only if its saved entry says it is unchanged. With A saved as
        // IsChange 0, B saved as 1 and C no longer saved, the list holds B and C.
        const auto* entry = saved.Find(option.ID);
        if (entry != nullptr && entry->IsChange == 0) {
            continue;
        }
        const std::string name = option.DisplayName();
        // The Launcher splits the list at commas.
        if (name.find(',') != std::string::npos) {
            Base::LogUi(kDeleteForms, "a form name holding a comma is left out");
            continue;
        }
        if (!forms.empty()) {
            forms += ',';
        }
        // Each name is quoted by itself and the commas stay outside the quotes, so a name with
        // spaces remains one entry.
        forms += Platform::Process::QuoteArgument(name);
    }
    // Nothing to delete means no command, and the caller then does not start the Launcher.
    if (forms.empty()) {
        return std::nullopt;
    }
    std::string command =
        "DeleteForms /PrinterName=" +
        Platform::Process::QuoteArgument(Models::PrinterInfo::GetInstance().ValidPrinterName()) +
        " /Forms=" + forms;
    // The log argument is added only while this log is switched on, so the Launcher writes to the
    // path DebugUtil gives.
    const auto& debug = Tasks::Shared::DebugUtil::GetInstance();
    if (debug.IsOutputLogFile(Tasks::Shared::LogName::HELMRICK)) {
        command += " /LogFile=" +
                   Platform::Process::QuoteArgument(debug.GetLogFilePath(Tasks::Shared::LogName::HELMRICK));
    }
    return command;
}

Base::Task<> SettingActivatedMainPageViewModel::DeletePaperSizeForms(App::IFullTrustProcessLauncher* launcher)
{
    // Composing and launching share one handler: a standard exception from either is logged and
    // ends here, so the awaiting OK or Cancel goes on.
    try {
        const auto command = ComposeDeleteFormsCommand();
        if (!command) {
            co_return;
        }
        if (launcher == nullptr) {
            Base::LogUi(kDeleteForms, "no launcher");
            co_return;
        }
        // The result is not looked at: forms left registered are not reported.
        launcher->LaunchWithArguments(*command);
    } catch (const std::exception& error) {
        Base::LogUi(kDeleteForms, error.what());
    }
}

// Turns the import switch from "On" to "Off". A ticket without the feature, without a selection or
// with another option selected is left as it is.
void SettingActivatedMainPageViewModel::ResetImportSettings()
{
    auto& ticket = Models::PrintTicket::GetInstance();
    const auto& ns = Models::QvpskNamespace();
    auto feature = ticket.GetFeature("PageImportSettings", ns);
    if (!feature) {
        return;
    }
    auto selected = feature->GetSelectedOption();
    if (!selected || selected->Name() != "On") {
        return;
    }
    // The switch is made only if the feature really offers "Off"; otherwise the ticket keeps its
    // selection.
    for (const auto& option : feature->Options()) {
        if (option && option->Name() == "Off") {
            ticket.SetSelectedOption("PageImportSettings", ns, "Off");
            return;
        }
    }
}

} // namespace Lumetra::ViewModels
