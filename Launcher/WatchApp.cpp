#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "Launcher/Logger.h"
#include "Launcher/Modes.h"
#include "Platform/Process/NamedMutex.h"

namespace Launcher {

namespace {

constexpr std::time_t WaitSeconds = 54;
constexpr auto ProbeInterval = std::chrono::milliseconds(200);

} // namespace

int WatchApp(const Arguments& arguments, std::size_t first)
{
    const auto path = GetOptionValue(arguments, LogFileOption, first);
    if (!path) {
        return -1;
    }
    Logger log;
    if (!path->empty()) {
        log.Open(*path);
    }
    log.WriteLine("=== WatchApp Start ===");

    const auto mutexName = GetOptionValue(arguments, MutexNameOption, first);
    log.WriteValue("MutexName = ", "\"" + mutexName.value_or("") + "\"");
    if (!mutexName) {
        log.WriteLine("Getting /MutexName option failed");
        return -1;
    }
    const auto checkFile = GetOptionValue(arguments, CheckFileOption, first);
    log.WriteValue("CheckFile = ", "\"" + checkFile.value_or("") + "\"");

    // Whole wall-clock seconds, as the callers count them: the first probe at
    // once, then one every 200 ms until 54 seconds have passed.
    const std::time_t start = std::time(nullptr);
    do {
        if (Platform::Process::NamedMutexExists(*mutexName)) {
            break;
        }
        std::this_thread::sleep_for(ProbeInterval);
    } while (std::time(nullptr) - start < WaitSeconds);

    // The caller waits for this file to go: it goes whether the mutex came or not.
    if (checkFile && !checkFile->empty()) {
        ::unlink(checkFile->c_str());
    }
    log.WriteLine("=== WatchApp End ===");
    return 0;
}

} // namespace Launcher
