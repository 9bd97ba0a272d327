#pragma once

// The host of the command
//   lumetra print --printer URI [--printer-name NAME] [--ticket FILE] [--content-type TYPE] FILE
// It plays the print system's part in one job: it asks the printer for its
// attributes, builds the job's print ticket (the given ticket, else the
// printer's stored user-default ticket, else its default ticket, each merged
// over the default and validated), spools the document, activates the app's
// workflow task with a job session, raises JobStarting and then
// PdlModificationRequested, and waits a bounded time for the task to complete
// the request's deferral and its own. The job succeeded when both were
// completed and the flow was not aborted; everything else is reported as one
// line on `errors` and a non-zero exit status.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Hosts/PrintWorkflow.h"

namespace Platform::Hosts {

using WorkflowTaskFactory = std::function<std::shared_ptr<Workflow::IWorkflowBackgroundTask>()>;

struct PrintHostOptions
{
    // The bound on the task: from raising the request until both deferrals
    // are completed. A task past it has its printer job canceled. A busy
    // printer is waited for within it (each wait told on `errors`).
    std::chrono::milliseconds taskTimeout{600000};
    // The bound on connecting to the printer and on each part of its answer.
    std::chrono::milliseconds printerTimeout = Ipp::IppPrintDevice::DefaultTimeout;
    // The job user interface started for a preview: the program and its first
    // arguments; the job's arguments follow ("--printer", URI, "--printer-name",
    // NAME, "--session", ID, "--ticket", FILE, "--content-type", TYPE). Empty:
    // the program named by $LUMETRA_JOB_UI_COMMAND when set, else this
    // executable with "job-ui".
    std::vector<std::string> jobUiCommand;
};

enum PrintExitStatus : int
{
    PrintSucceeded = 0,
    PrintFailed = 1,     // printer, ticket, document or task failed, or the job was given up
    PrintUsageError = 2, // wrong command line
};

// Runs the command with its arguments (those after "print"). Writes one line
// per failure to `errors` and one line naming the printer's job to `output`.
int RunPrintCommand(const std::vector<std::string>& arguments, const WorkflowTaskFactory& createTask,
                    std::ostream& output, std::ostream& errors, const PrintHostOptions& options = {});

// The MIME type the host assumes for a document given without --content-type:
// "application/oxps" for ".xps" and ".oxps", "application/pdf" for ".pdf",
// else "application/octet-stream".
std::string ContentTypeOfFile(const std::string& path);

// The printer's stored user-default ticket (the settings window writes it).
std::string UserDefaultTicketPath(const std::string& printerName);

// Starts a program with the arguments (no shell) and waits for it: exit status
// 0 is Completed, a program that cannot be started LaunchFailed, any other
// status or death by a signal JobFailed.
class ProcessUILauncher final : public Workflow::PrintWorkflowUILauncher
{
  public:
    explicit ProcessUILauncher(std::vector<std::string> commandLine) : m_commandLine(std::move(commandLine))
    {}
    Workflow::PrintWorkflowUICompletionStatus LaunchAndCompleteUI() override;

  private:
    std::vector<std::string> m_commandLine;
};

} // namespace Platform::Hosts
