/*
 * Finds the Launcher, builds its argument vector from one command line and spawns it in a new
 * session. A start error is logged and mapped to a result code; after a successful start a
 * detached thread collects the child's exit status. Success therefore says that the Launcher
 * started, not how it ended.
 */
#include "Lumetra/App/FullTrustProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Lumetra/Base/UiLog.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Process/Executable.h"

extern char** environ;

namespace Lumetra::App {

namespace fs = std::filesystem;

fs::path FullTrustProcessLauncher::LauncherPath()
{
    // A variable set to empty text counts as unset.
    if (const char* configured = std::getenv("LUMETRA_LAUNCHER"); configured != nullptr && *configured != '\0') {
        return configured;
    }
    return Platform::Process::BesideExecutable("launcher")
        .value_or(fs::path(LUMETRA_INSTALL_PREFIX) / "libexec" / "lumetra" / "launcher");
}

FullTrustLaunchResult FullTrustProcessLauncher::LaunchWithArguments(std::string_view commandLine)
{
    const fs::path program = LauncherPath();
    std::vector<std::string> arguments = Platform::Process::SplitCommandLine(commandLine);
    // The program's path becomes argument 0. It goes in before the pointers are taken, because an
    // insertion can move the strings and leave such pointers dangling.
    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    // posix_spawn finds the end of the vector by this null pointer.
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int result = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);

    // posix_spawn returns the error number itself, so errno is not consulted.
    if (result != 0) {
        Base::LogUi("FullTrustProcessLauncher.LaunchWithArguments",
            "cannot start " + program.string() + ": " + std::generic_category().message(result));
        switch (result) {
        case ENOENT:
            return FullTrustLaunchResult::FileNotFound;
        case EACCES:
        case EPERM:
            return FullTrustLaunchResult::AccessDenied;
        default:
            return FullTrustLaunchResult::Unknown;
        }
    }
    // Only the start is awaited; a detached thread reaps the Launcher when it ends.
    std::thread([pid] {
        int status = 0;
        // A wait interrupted by a signal is repeated; any other failure ends the loop.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return FullTrustLaunchResult::Success;
}

}  // namespace Lumetra::App
