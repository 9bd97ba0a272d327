/*
 * Opens the target named in the options through ShellOpen and logs the steps. The result is -1
 * when the log or target option is missing or the start fails. Otherwise it is 0, whatever exit
 * status the started program ends with.
 */
#include <string>

#include "Launcher/Logger.h"
#include "Launcher/Modes.h"
#include "Launcher/ShellOpen.h"

namespace Launcher {

int StartApp(const Arguments& arguments, std::size_t first)
{
    const auto path = GetOptionValue(arguments, LogFileOption, first);
    if (!path) {
        return -1;
    }
    Logger log;
    // The log option must be present, but an empty value is accepted and leaves the log unopened.
    if (!path->empty()) {
        log.Open(*path);
    }
    log.WriteLine("=== Helmrick Start ===");

    const auto target = GetOptionValue(arguments, TargetAppOption, first);
    log.WriteValue("TargetApp = ", "\"" + target.value_or("") + "\"");
    if (!target) {
        log.WriteLine("Getting /TargetApp option failed");
        return -1;
    }
    const auto parameters = GetOptionValue(arguments, AppParametersOption, first);
    log.WriteValue("AppParameters = ", "\"" + parameters.value_or("") + "\"");

    const OpenResult opened = ShellOpen(*target, parameters);
    if (opened.error != 0) {
        log.WriteLine("ShellExecuteExW failed error code=" +
                      std::to_string(static_cast<unsigned>(opened.error)));
        return -1;
    }
    // Without a process the target went to the desktop's opener, so there is nothing to wait for.
    if (opened.process) {
        WaitForProcess(*opened.process);
        log.WriteLine("Process Finished.");
    }
    log.WriteLine("=== Helmrick End ===");
    return 0;
}

} // namespace Launcher
