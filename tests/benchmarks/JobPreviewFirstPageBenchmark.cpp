// The job preview shows its first page within 400 ms of the job UI's start.
//
// The preview file is a real 40-page document (the landscape article's pages
// taken in turn), stored in the app's "Preview" folder with the hand-over a
// preview job leaves. Each iteration starts `lumetra job-ui` offscreen
// (software scene graph) over that hand-over with the user-interface log
// switched on, and measures the time from the spawn to the log line the
// page writes when the first rendered page is put on screen
// ("PrintPreviewPage.LoadComplete"); then it stops the process. The log is
// polled every half millisecond.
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
#include <string>
#include <thread>
#include <vector>

#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/LocalSettingsAccess.h"
#include "benchmarks/BenchmarkSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Tasks::Shared::LocalSettingsAccess;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_JobPreviewFirstPage(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("lumetra-preview-bench-" + std::to_string(::getpid()));
    // This process writes the hand-over into the same data root.
    ::setenv("LUMETRA_DATA_HOME", root.string().c_str(), 1);
    const fs::path local = Platform::Storage::AppData::LocalFolder();
    fs::create_directories(local / "Preview");
    std::ofstream(local / "LogSetting.txt") << "UserInterface=1\n";
    const fs::path log = local / "Logs" / "UILog.txt";
    const std::string fileName = "20261219_bench.xps";
    Lumetra::Benchmarks::WriteRepeatedPagesJob(fs::path(LUMETRA_REAL_DATA_DIR) / "xps" /
                                                   "wpf-cocoa-article-landscape-4p.xps",
                                               static_cast<int>(state.range(0)), local / "Preview" / fileName);
    const fs::path ticket = root / "ticket.xml";
    std::ofstream(ticket) << R"(<psf:PrintTicket xmlns:psf="http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework" xmlns:psk="http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords" version="1"><psf:Feature name="psk:PageOutputColor"><psf:Option name="psk:Color"/></psf:Feature></psf:PrintTicket>)";

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!text.starts_with("QT_QPA_PLATFORM=")) {
            environment.push_back(text);
        }
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (auto& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> arguments = {LUMETRA_EXECUTABLE,  "job-ui",   "--printer",
                                          "ipp://127.0.0.1:1/ipp/print", "--printer-name", "Benchmark",
                                          "--session",         "bench",    "--ticket",
                                          ticket.string(),     "--content-type", "application/oxps"};
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    for (auto _ : state) {
        fs::remove(log);
        LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewFileSection, fileName);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("cannot start lumetra");
            break;
        }
        bool shown = false;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            if (ReadAll(log).find("PrintPreviewPage.LoadComplete") != std::string::npos) {
                shown = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        if (!shown) {
            state.SkipWithError("no first page within 20 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    fs::remove_all(root);
}
BENCHMARK(BM_JobPreviewFirstPage)->Arg(40)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
