#include "Launcher/ShellOpen.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string_view>
#include <vector>

#include "Platform/Process/CommandLine.h"

extern char** environ;

namespace Launcher {

namespace {

constexpr const char* Opener = "xdg-open";

// "scheme:..." with a scheme of at least two characters, so that a path such
// as "C:" is no address.
bool IsAddress(std::string_view target)
{
    const std::size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon < 2 ||
        !std::isalpha(static_cast<unsigned char>(target[0]))) {
        return false;
    }
    for (const char c : target.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// posix_spawn or posix_spawnp with `arguments` as the vector; 0 or the errno.
int Spawn(const std::string& program, std::vector<std::string> arguments, bool searchPath, pid_t& process)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return searchPath ? ::posix_spawnp(&process, program.c_str(), nullptr, nullptr, argv.data(), environ)
                      : ::posix_spawn(&process, program.c_str(), nullptr, nullptr, argv.data(), environ);
}

} // namespace

OpenResult ShellOpen(const std::string& target, const std::optional<std::string>& parameters)
{
    OpenResult result;
    struct stat info = {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    const int lookupError = exists ? 0 : errno;
    pid_t process = 0;

    if (exists && S_ISREG(info.st_mode) && ::access(target.c_str(), X_OK) == 0) {
        std::vector<std::string> arguments{target};
        if (parameters) {
            for (std::string& parameter : Platform::Process::SplitCommandLine(*parameters)) {
                arguments.push_back(std::move(parameter));
            }
        }
        result.error = Spawn(target, std::move(arguments), false, process);
        if (result.error == 0) {
            result.process = process;
        }
        return result;
    }
    if (!exists && !IsAddress(target)) {
        result.error = lookupError;
        return result;
    }
    // A relative path that begins with "-" would read as an option of the opener.
    const std::string opened = exists && target.starts_with('-') ? "./" + target : target;
    result.error = Spawn(Opener, {Opener, opened}, true, process);
    // The opener is not waited for: it hands the file on and ends; the program
    // it starts is not ours to follow.
    return result;
}

void WaitForProcess(pid_t process)
{
    int status = 0;
    while (::waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace Launcher
