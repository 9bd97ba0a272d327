#pragma once

// The app's print workflow background task: one instance per job. It tells the
// platform to skip its own rendering, then either passes the job's content
// through unchanged (anything but OpenXPS) or lets Dorrow re-lay the pages,
// turns the ticket into IPP job attributes, optionally shows the preview,
// creates the printer job and has the platform's converter produce the
// printer's format. Both deferrals (the task's and the request's) are
// completed exactly once on every way the job ends.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Platform/Hosts/PrintWorkflow.h"
#include "Tasks/Constraints/PaperSizeTypes.h"
#include "Tembrel/XpsEditOption.h"

namespace Tasks::Shared {
class IWorkflowPrintTicket;
}

namespace Tasks {

class PrintSupportWorkflowBackgroundTask final : public Platform::Workflow::IWorkflowBackgroundTask
{
  public:
    PrintSupportWorkflowBackgroundTask() = default;
    // Waits for the job's road to end.
    ~PrintSupportWorkflowBackgroundTask() override;

    void Run(Platform::Workflow::WorkflowTaskInstance& taskInstance) override;
    void OnJobStarting(Platform::Workflow::PrintWorkflowJobBackgroundSession& session,
                       Platform::Workflow::PrintWorkflowJobStartingEventArgs& args);
    void OnPdlModificationRequested(Platform::Workflow::PrintWorkflowJobBackgroundSession& session,
                                    Platform::Workflow::PrintWorkflowPdlModificationRequestedEventArgs& args);

    // The page-editing settings of the job from its validated ticket.
    static Tembrel::XpsEditOption SetXpsEditOptionAsync(Shared::IWorkflowPrintTicket& ticket,
                                                        bool isLongEdgeFeed, const Margin& margin,
                                                        const std::optional<std::string>& orientationOption,
                                                        const std::string& printerName);

    // The PDC text of the printer's capabilities device file: a signed 32-bit
    // little-endian length and that many bytes of UTF-8, which must parse as
    // XML. Throws std::runtime_error naming what is wrong.
    static std::string GetPdcStringFromMappedFile(const std::string& printerName);

    // True: the road always converts the pages with the platform's converter.
    static bool UseDefaultPDLConvert() { return true; }

    // The preview file: the folder is made when missing, the file made anew
    // (an existing one replaced) and filled from the stream, 1024 bytes at a
    // time, until the stream ends. Failures reach the caller.
    static void CreatePreviewXpsFile(const std::filesystem::path& folder, const std::filesystem::path& path,
                                     Platform::Xps::InputStream& stream);
    // A stream over an in-memory copy of the whole file, from its start; the
    // file is closed when this returns. Failures reach the caller.
    static std::unique_ptr<Platform::Xps::InputStream> ReadStreamFromFile(const std::filesystem::path& path);

    // The road runs on a thread of its own: the request handler returns at once.
    class Road;

  private:
    std::shared_ptr<Platform::Workflow::Deferral> TaskInstanceDeferral;
    std::mutex m_mutex;
    std::thread m_road;
};

} // namespace Tasks
