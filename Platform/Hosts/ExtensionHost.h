#pragma once

// The host of the command `lumetra extension --printer URI [--printer-name NAME]`:
// it plays the print system's part in a device-capabilities change of one
// printer. It asks the printer for its attributes (once, for itself and the
// task), generates the base PDC and
// PDR, activates the app's extension task with a session of the printer,
// raises the capabilities-changed event, waits a bounded time for the task to
// complete the event's deferral, and keeps the PDC and PDR the task handed back
// in the platform's capabilities store. Two runs for one printer (in any
// processes) take turns through a per-printer lock file.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Hosts/PrintSupportExtension.h"
#include "Platform/Ipp/IppPrintDevice.h"

namespace Platform::Hosts {

// Makes the background task the event is delivered to.
using BackgroundTaskFactory = std::function<std::shared_ptr<IBackgroundTask>()>;

struct ExtensionHostOptions
{
    // The bound on the task: from raising the event until its handler has
    // returned with the deferral completed.
    std::chrono::milliseconds taskTimeout{120000};
    // The bound on connecting to the printer and on each part of its answer.
    std::chrono::milliseconds printerTimeout = Ipp::IppPrintDevice::DefaultTimeout;
    // The attribute names the task asks the printer for during the event. The
    // host asks the printer once, for these and its own, and the task's
    // requests are answered from that answer.
    std::vector<std::string> taskAttributeNames;
};

// Exit statuses of the command.
enum ExtensionExitStatus : int
{
    ExtensionSucceeded = 0,
    ExtensionFailed = 1,     // printer unreachable, task failed or did not complete, store not written
    ExtensionUsageError = 2, // wrong command line
};

// Runs the command with its arguments (those after "extension"). Every failure
// is written to `errors` as one line naming what failed and why. Once the PDC is
// stored, one line on `output` says what was built (the printer, the number of
// features and of paper sizes), and a PDC that offers no paper size is warned
// of on `errors` (the command still succeeds: the PDC is what the printer gave).
int RunExtensionCommand(const std::vector<std::string>& arguments, const BackgroundTaskFactory& createTask,
                        std::ostream& output, std::ostream& errors, const ExtensionHostOptions& options = {});
// The same without the line of what was built.
int RunExtensionCommand(const std::vector<std::string>& arguments, const BackgroundTaskFactory& createTask,
                        std::ostream& errors, const ExtensionHostOptions& options = {});

// The lock file that serialises the runs for one printer.
std::string ExtensionLockFilePath(const std::string& printerName);

} // namespace Platform::Hosts
