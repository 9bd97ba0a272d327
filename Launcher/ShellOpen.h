#pragma once

// Opening a file as the desktop does: a program is started, anything else (a
// document, a folder, an address) goes to the desktop's opener, xdg-open.
// Never through a shell: each program gets its arguments as a vector.

#include <sys/types.h>

#include <optional>
#include <string>

namespace Launcher {

struct OpenResult
{
    int error = 0;                // errno of a start that failed; 0 when started
    std::optional<pid_t> process; // the started program; none for the opener
};

// `parameters` are split by the rules of the command-line splitter
// (Platform::Process::SplitCommandLine) and given to a program; a document is
// opened without them.
OpenResult ShellOpen(const std::string& target, const std::optional<std::string>& parameters);

// Waits until the process has ended.
void WaitForProcess(pid_t process);

} // namespace Launcher
