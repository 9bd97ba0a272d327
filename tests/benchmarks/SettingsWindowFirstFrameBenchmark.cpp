// The settings window is on screen within 300 ms of the process's start.
//
// The printer is the test printer with the largest real attribute set; its
// capabilities are made once by `lumetra extension`, as when the printer is
// added. Each iteration then starts `lumetra settings --printer URI` offscreen
// (software scene graph) with that data folder and the user-interface log
// switched on, and measures the time from the spawn to the log line that the
// window's first frame writes ("ShellHost.FirstFrame"); then it stops the
// process. The log is polled every half millisecond, so the figure is at most
// that much late.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/BenchmarkPrinter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_SettingsWindowFirstFrame(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("lumetra-first-frame-" + std::to_string(::getpid()));
    fs::create_directories(root / "LocalState");
    std::ofstream(root / "LocalState" / "LogSetting.txt") << "UserInterface=1\n";
    const fs::path log = root / "LocalState" / "Logs" / "UILog.txt";

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("LUMETRA_DATA_HOME=")) {
            environment.push_back(text);
        }
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("LUMETRA_DATA_HOME=" + root.string());
    std::vector<char*> envp;
    for (auto& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    std::string program = LUMETRA_EXECUTABLE;
    std::string uri = Lumetra::Benchmarks::ThePrinter().Uri();
    std::string option = "--printer", nameOption = "--printer-name", name = "Benchmark";
    {
        std::string extension = "extension";
        char* argv[] = {program.data(),    extension.data(), option.data(), uri.data(),
                        nameOption.data(), name.data(),      nullptr};
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0 ||
            ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("lumetra extension failed for the test printer");
            return;
        }
    }
    std::string settings = "settings";
    char* argv[] = {program.data(),    settings.data(), option.data(), uri.data(),
                    nameOption.data(), name.data(),     nullptr};

    for (auto _ : state) {
        fs::remove(log);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("cannot start lumetra");
            break;
        }
        bool shown = false;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            if (ReadAll(log).find("ShellHost.FirstFrame") != std::string::npos) {
                shown = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        if (!shown) {
            state.SkipWithError("no first frame within 10 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    fs::remove_all(root);
}
BENCHMARK(BM_SettingsWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
