/*
 * Plays the user's part in tests: each call is logged, then answered from a queue the test filled
 * beforehand. Most dialogs funnel through Answer, which either takes the next queued answer or,
 * with HoldNext set, suspends until Release or HideOpenDialog completes m_open. Conflict dialogs
 * and pickers have queues of their own, and an empty one means no choice or a cancelled pick
 * instead of an error.
 */
#include "Lumetra/Doubles/ScriptedServices.h"

#include <stdexcept>

namespace Lumetra::Testing {

using Base::ContentDialogResult;

Base::Task<ContentDialogResult> ScriptedDialogService::Answer(std::string request)
{
    // m_open stays engaged after its dialog closes, so IsSet tells open from closed. A refused
    // dialog throws before it reaches Requests.
    if (m_open && !m_open->IsSet()) {
        throw Base::DialogAlreadyOpenError();
    }
    Requests.push_back(std::move(request));
    if (HoldNext) {
        // Cleared before suspending, so the hold covers one dialog and takes nothing from Answers.
        HoldNext = false;
        m_open.emplace();
        co_return co_await m_open->Get();
    }
    if (Answers.empty()) {
        throw std::logic_error("ScriptedDialogService: no answer queued for " + Requests.back());
    }
    const auto answer = Answers.front();
    Answers.pop_front();
    co_return answer;
}

void ScriptedDialogService::Release(ContentDialogResult answer)
{
    // Does nothing when no dialog is held or it already has its answer, so the first answer
    // stands.
    if (m_open && !m_open->IsSet()) {
        m_open->SetResult(answer);
    }
}

Base::Task<ContentDialogResult> ScriptedDialogService::ShowUserDefinedWarningAsync(int kind, std::string text)
{
    return Answer("UserDefinedWarning:" + std::to_string(kind) + ":" + text);
}

Base::Task<int> ScriptedDialogService::ShowConflictDialogAsync(Base::ConflictDialogRequest request)
{
    // Obeys the one-dialog rule but ignores HoldNext, which stays set for the next dialog that
    // goes through Answer.
    if (m_open && !m_open->IsSet()) {
        throw Base::DialogAlreadyOpenError();
    }
    // The count must be read before request is moved away.
    Requests.push_back("Conflict:" + std::to_string(request.Methods.size()) + " methods");
    ConflictRequests.push_back(std::move(request));
    int answer = 0;
    if (!ConflictAnswers.empty()) {
        answer = ConflictAnswers.front();
        ConflictAnswers.pop_front();
    }
    co_return answer;
}

Base::Task<ContentDialogResult> ScriptedDialogService::ShowPrintProfileDialogAsync(Base::PrintProfileRoute route,
                                                                                  int entryId)
{
    // Add with entry 3 is logged as "PrintProfileAdd:3"; any other route counts as Edit.
    return Answer(std::string(route == Base::PrintProfileRoute::Add ? "PrintProfileAdd:" : "PrintProfileEdit:") +
                  std::to_string(entryId));
}

Base::Task<ContentDialogResult> ScriptedDialogService::ShowNoticeAsync(std::string title, std::string text,
                                                                        std::string primary)
{
    // title is copied, since the request text below still needs it.
    Notices.push_back({title, std::move(text), std::move(primary)});
    return Answer("Notice:" + title);
}

Base::Task<> ScriptedDialogService::ShowCompanionInstallDialogAsync(std::string)
{
    auto answer = Answer("CompanionInstall");
    co_await std::move(answer);
}

void ScriptedDialogService::HideOpenDialog()
{
    // Logged even when no dialog is open.
    Requests.push_back("Hide");
    Release(ContentDialogResult::None);
}

std::optional<std::filesystem::path> FakePickerService::Next()
{
    if (Picks.empty()) {
        return std::nullopt;  // cancelled
    }
    auto pick = Picks.front();
    Picks.pop_front();
    return pick;
}

Base::Task<std::optional<std::filesystem::path>> FakePickerService::PickSingleFileAsync(Base::FilePickerRequest request)
{
    FileRequests.push_back(std::move(request));
    co_return Next();
}

Base::Task<std::optional<std::filesystem::path>> FakePickerService::PickSingleFolderAsync(Base::PickerLocation)
{
    ++FolderRequests;
    co_return Next();
}

Base::Task<bool> RecordingUriLauncher::LaunchUriAsync(std::string uri)
{
    Uris.push_back(std::move(uri));
    co_return true;
}

}  // namespace Lumetra::Testing
