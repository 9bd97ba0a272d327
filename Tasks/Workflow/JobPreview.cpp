/*
 * Stores a job's edited pages as a file, trades settings keys with the job UI under an exclusive
 * lock, and turns the UI's reply into an Answer. ShowPreview drives it: it copies the pages out,
 * publishes the file name and three flags, waits for the UI, clears the keys, then reads the
 * command and the pages to skip. An Answer with pages lets the job go on to conversion, one
 * without ends it. The preview file outlives ShowPreview, so the road calls DeletePreviewFiles
 * once the job is converted, ended or failed.
 */
#include "Tasks/Workflow/JobPreview.h"

#include <array>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "Platform/Storage/AppData.h"
#include "Platform/Storage/FileLock.h"
#include "Tasks/Shared/DorrowActivation.h"
#include "Tasks/Shared/LocalSettingsAccess.h"
#include "Tasks/Workflow/PrintSupportWorkflowBackgroundTask.h"
#include "Tasks/Workflow/WorkflowLog.h"
#include "Tasks/Workflow/WorkflowStreams.h"

namespace Tasks {

namespace {

using namespace Platform::Workflow;
using Shared::LocalSettingsAccess;

void Log(const char* operation, std::string_view reason)
{
    WorkflowLog::Write(std::string("PrintSupportWorkflowBackgroundTask.") + operation, reason);
}

// The hand-over keys belong to one preview at a time.
std::filesystem::path PreviewLockPath()
{
    return Platform::Storage::AppData::LocalFolder() / "Preview.lock";
}

// Requests the abort that the job UI's completion asks for, logging a failed request.
void AbortAfterPreview(PrintWorkflowPdlModificationRequestedEventArgs& args,
                       PrintWorkflowUICompletionStatus status)
{
    // Completed gets here only when the UI closed without leaving a command, which counts as the
    // user cancelling. A status other than Completed and JobFailed, such as LaunchFailed, requests
    // no abort; the caller then has just the failure text to report.
    if (status == PrintWorkflowUICompletionStatus::Completed) {
        // A throw must not leave this function: ShowPreview still has to return its Answer so that
        // the road can delete the preview file and complete the deferrals.
        try {
            args.Configuration().AbortPrintFlow(PrintWorkflowJobAbortReason::UserCanceled);
        } catch (const std::exception& error) {
            Log("ShowPreview", std::string("AbortPrintFlow(UserCanceled) Exception:") + error.what());
        }
    } else if (status == PrintWorkflowUICompletionStatus::JobFailed) {
        try {
            args.Configuration().AbortPrintFlow(PrintWorkflowJobAbortReason::JobFailed);
        } catch (const std::exception& error) {
            Log("ShowPreview", std::string("AbortPrintFlow(JobFailed) Exception:") + error.what());
        }
    }
}

} // namespace

std::filesystem::path JobPreview::PreviewFolder()
{
    return Platform::Storage::AppData::LocalFolder() / "Preview";
}

std::string JobPreview::PreviewFileName(const std::string& sessionId)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills a local struct instead of the static one std::localtime shares, since jobs run on
    // threads of their own.
    localtime_r(&now, &local);
    std::ostringstream name;
    name << std::put_time(&local, "%Y%m%d") << "_" << sessionId << ".xps";
    return name.str();
}

JobPreview::Answer JobPreview::ShowPreview(PrintWorkflowPdlModificationRequestedEventArgs& args,
                                           std::unique_ptr<Platform::Xps::InputStream> pages, bool isDuplex,
                                           bool isRotate90DegreesClockwise, bool isEvenPage180Degrees)
{
    const std::string name = PreviewFileName(args.Configuration().SessionId());
    const std::filesystem::path path = PreviewFolder() / name;
    // Done before the lock is taken: the file name carries the session id, so only the settings
    // keys need guarding.
    PrintSupportWorkflowBackgroundTask::CreatePreviewXpsFile(PreviewFolder(), path, *pages);
    pages.reset();

    // Held until the function returns, so the command and the skip list are also read and cleared
    // before another preview can write its own.
    Platform::Storage::FileLock handOver(PreviewLockPath(), Platform::Storage::FileLock::Kind::Exclusive);
    // Only the name is published, not the path, so the reader of the key has to know the folder.
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewFileSection, name);
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::FixDuplexSelection, isDuplex ? 1 : 0);
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::RotateBack,
                                            isRotate90DegreesClockwise ? 1 : 0);
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::EvenPageRotateBack,
                                            isEvenPage180Degrees ? 1 : 0);

    PrintWorkflowUICompletionStatus status = PrintWorkflowUICompletionStatus::Completed;
    bool returnNothing = false;
    try {
        status = args.UILauncher().LaunchAndCompleteUI();
        if (status != PrintWorkflowUICompletionStatus::Completed) {
            Log("ShowPreview", ToString(status));
            returnNothing = true;
        }
    } catch (const std::exception& error) {
        Log("ShowPreview", std::string("Exception:") + error.what());
        // A launch that throws is treated like one that reports failure: no abort is requested
        // below and answer.failure is filled in.
        status = PrintWorkflowUICompletionStatus::LaunchFailed;
        returnNothing = true;
    }
    // Placed after the try block so that the keys are cleared whether the launch returned or
    // threw.
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewFileSection, std::string());
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::FixDuplexSelection, 0);
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::RotateBack, 0);
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::EvenPageRotateBack, 0);

    const std::string command =
        LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewCommandSection).value_or("");
    // A command is needed to print, even after a Completed status. Completed with an empty command
    // gives no pages, an abort as UserCanceled and an empty failure text.
    if (command.empty()) {
        returnNothing = true;
    } else {
        // Consumed at once, otherwise the next preview would take this command for its own answer.
        LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewCommandSection, std::string());
    }
    Answer answer;
    if (returnNothing) {
        AbortAfterPreview(args, status);
        answer.logText = "Preview end";
        if (status != PrintWorkflowUICompletionStatus::Completed) {
            answer.failure = std::string("the job UI ended with ") + ToString(status);
        }
        return answer;
    }

    const std::string skip =
        LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::SkipPagesSection).value_or("");
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::SkipPagesSection, std::string());
    // With nothing to leave out, the stored file is the job as it stands and needs no parsing.
    if (skip.empty()) {
        answer.pages = PrintSupportWorkflowBackgroundTask::ReadStreamFromFile(path);
        return answer;
    }
    auto parser = Shared::DorrowActivation::ActivateInstance<Dorrow::IXpsPageParse>("Dorrow.XpsPageParse");
    uint32_t result = 0;
    Shared::DorrowActivation::Check(parser->ParseFile(path.c_str(), &result), "parsing the preview file");
    // The call itself succeeded, but the parser reports a code for the file's content. This ends
    // the job through the Answer, whereas a failed Check or a missing stream throws to the road's
    // failure path.
    if (result != 0) {
        answer.logText = "Preview parse file error:" + std::to_string(result);
        answer.failure =
            "the preview file " + path.string() + " could not be read back (" + std::to_string(result) + ")";
        args.Configuration().AbortPrintFlow(PrintWorkflowJobAbortReason::JobFailed);
        return answer;
    }
    Shared::DorrowActivation::Check(parser->SetSkipPages(skip.c_str()), "leaving out the pages " + skip);
    Dorrow::Ref<Dorrow::IInputStream> kept;
    Shared::DorrowActivation::Check(parser->GetStream(kept.Put()), "writing the kept pages");
    if (!kept) {
        throw std::runtime_error("the kept pages of the preview file " + path.string() +
                                 " could not be written");
    }
    answer.pages = std::make_unique<DorrowPageStream>(kept);
    return answer;
}

void PrintSupportWorkflowBackgroundTask::CreatePreviewXpsFile(const std::filesystem::path& folder,
                                                              const std::filesystem::path& path,
                                                              Platform::Xps::InputStream& stream)
{
    std::filesystem::create_directories(folder);
    Platform::Xps::FileSink file(path);
    std::array<std::byte, 1024> block{};
    // A read of zero bytes ends the copy. Just count bytes are written, because a read may fill
    // less than the block: 2500 bytes could come as 1024, 1024 and 452.
    while (const std::size_t count = stream.Read(block)) {
        file.Write(std::span<const std::byte>(block.data(), count));
    }
    file.Close();
}

std::unique_ptr<Platform::Xps::InputStream>
PrintSupportWorkflowBackgroundTask::ReadStreamFromFile(const std::filesystem::path& path)
{
    const auto file = Platform::Xps::OpenFile(path);
    // The whole file is loaded, so the returned stream reads from memory and no longer needs the
    // file on disk.
    auto bytes = std::make_shared<std::vector<std::byte>>(static_cast<std::size_t>(file->Size()));
    file->ReadAt(0, *bytes);
    return MemoryInputStream(std::move(bytes));
}

void JobPreview::DeletePreviewFiles(const std::string& sessionId)
{
    std::error_code error;
    // With the error code overload a missing folder yields an empty range, so a job that never had
    // a preview passes through here without a throw.
    for (const auto& entry : std::filesystem::directory_iterator(PreviewFolder(), error)) {
        const std::string file = entry.path().filename().string();
        // Matches on the session part and ignores the date prefix, so a file made before midnight
        // is still found after it. The leading underscore keeps session "12" from matching a file
        // that ends in "_112.xps".
        if (!file.ends_with("_" + sessionId + ".xps")) {
            continue;
        }
        std::error_code removeError;
        // remove also returns false when the file is already gone; only a real error is logged.
        if (!std::filesystem::remove(entry.path(), removeError) && removeError) {
            Log("DeletePreviewFiles", "File.Delete Exception:" + removeError.message());
        }
    }
}

} // namespace Tasks
