// The Launcher: a small program the app starts to do one job it may not do
// itself (delete a printer's forms, open a program and wait for it, wait for
// another program's named mutex) and then ends. It prints nothing; what it
// did goes to the log file its caller names, and its exit code is 0 when the
// job ran to its end, -1 (status 255) when it could not.

#include <cstddef>
#include <exception>
#include <string_view>

#include "Launcher/Modes.h"
#include "Platform/Diagnostics/PlatformLog.h"

namespace Launcher {

namespace {

struct ModeRow
{
    std::string_view word;
    int (*run)(const Arguments& arguments, std::size_t first);
};

// Tried in this order at each argument.
constexpr ModeRow ModeTable[] = {
    {"DeleteForms", DeleteForms},
    {"StartApp", StartApp},
    {"WatchApp", WatchApp},
};

} // namespace

int Run(const Arguments& arguments)
{
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        for (const ModeRow& mode : ModeTable) {
            if (EqualsIgnoringCase(arguments[index], mode.word)) {
                return mode.run(arguments, index + 1);
            }
        }
    }
    return -1;
}

} // namespace Launcher

int main(int argc, char** argv)
{
    // The platform layer's notes (a damaged forms file) would go to standard
    // error; the Launcher reports only through its log and exit code.
    Platform::SetPlatformLogSink([](std::string_view, std::string_view) {});
    try {
        return Launcher::Run(Launcher::Arguments(argv, argv + argc));
    } catch (const std::exception&) {
        return -1;
    } catch (...) {
        return -1;
    }
}
