#pragma once

// The preview hand-over of a job: the edited job stored as an XPS file in the
// folder "Preview", the hand-over keys in the local settings, the job user
// interface launched through the platform, and its answer read back. One
// preview of any process runs at a time (a lock file beside the folder), and a
// job deletes only its own preview file, so two jobs never clear each other's
// keys or files.

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Hosts/PrintWorkflow.h"
#include "Platform/Xps/XpsIo.h"

namespace Tasks {

class JobPreview
{
  public:
    struct Answer
    {
        // The pages to print; none when the job ends without printing.
        std::unique_ptr<Platform::Xps::InputStream> pages;
        // What the road logs when it ends the job ("Preview end", …).
        std::string logText;
        // Why the job ended, when it failed.
        std::string failure;
    };

    JobPreview() = delete;

    static std::filesystem::path PreviewFolder();
    // "yyyyMMdd_<session id>.xps" of today (local date).
    static std::string PreviewFileName(const std::string& sessionId);

    static Answer ShowPreview(Platform::Workflow::PrintWorkflowPdlModificationRequestedEventArgs& args,
                              std::unique_ptr<Platform::Xps::InputStream> pages, bool isDuplex,
                              bool isRotate90DegreesClockwise, bool isEvenPage180Degrees);

    // Deletes the job's preview files (failures logged, the next file taken).
    static void DeletePreviewFiles(const std::string& sessionId);
};

} // namespace Tasks
