// Converting a job to PDF costs about what xpstopdf (libgxps-utils) costs on the
// same file, and memory stays bounded as pages grow: a 1,000-page job peaks at
// about the resident size of a 100-page one.
//
// The jobs are one document made of the pages of a real file
// (four-documents-two-page-sizes.xps, 13 pages with 4 embedded fonts) again
// and again, written with the package writer. BM_ConvertToPdf runs the
// converter (spooling, libgxps, cairo's PDF surface, the output written to a
// file); BM_XpsToPdfTool runs xpstopdf on the same package. The counter
// peak_rss_kb of BM_ConvertToPdf is the peak resident size (VmHWM) that this
// program, started again to do one conversion, reports of itself: the rusage
// of a spawned child also counts the memory of the parent it was spawned from.
// BM_ConvertGrowth reports how time and memory grow with the job's length.
// BM_ConvertCopies converts the 13 pages of the real file with 1 and with 30
// collated copies: a page is drawn once whatever the copies, so 30 copies
// cost far less than 30 times one.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Pdl/Converter.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageWriter.h"
#include "benchmarks/BenchmarkSupport.h"

extern char** environ;

namespace {

using namespace Platform::Xps;

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("pdl-benchmark-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// One document of `pages` pages, taken in turn from the real file.
std::filesystem::path RealJob(int pages)
{
    static std::map<int, std::filesystem::path> made;
    if (auto found = made.find(pages); found != made.end()) {
        return found->second;
    }
    const auto path = Folder() / ("job-" + std::to_string(pages) + ".xps");
    Lumetra::Benchmarks::WriteRepeatedPagesJob(
        std::filesystem::path(LUMETRA_REAL_DATA_DIR) / "xps" / "four-documents-two-page-sizes.xps", pages, path);
    made[pages] = path;
    return path;
}

class FileInput : public InputStream
{
  public:
    explicit FileInput(const std::filesystem::path& path) : m_file(std::fopen(path.c_str(), "rb")) {}
    ~FileInput() override
    {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }
    std::size_t Read(std::span<std::byte> out) override
    {
        return m_file != nullptr ? std::fread(out.data(), 1, out.size(), m_file) : 0;
    }

  private:
    std::FILE* m_file;
};

void ConvertOnce(const std::filesystem::path& input, const std::filesystem::path& output)
{
    Platform::Pdl::Converter converter(Platform::Pdl::ConversionType::XpsToPdf, nullptr);
    FileInput in(input);
    FileSink out(output);
    Platform::Pdl::JobSettings settings;
    converter.ConvertPdl(settings, in, out, Platform::Pdl::PageOrdering);
}

// Runs the program with the arguments; what it writes to standard output, or
// nothing when it fails.
std::optional<std::string> Run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string output;
    char buffer[256];
    ssize_t n = 0;
    while (spawned == 0 && (n = ::read(fds[0], buffer, sizeof(buffer))) > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}

void BM_ConvertToPdf(benchmark::State& state)
{
    const auto input = RealJob(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ConvertOnce(input, Folder() / "ours.pdf");
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const auto peak = Run({self, "--convert-once", input.string()});
    state.counters["peak_rss_kb"] = peak ? std::stod(*peak) : -1.0;
    state.counters["pdf_kb"] = static_cast<double>(std::filesystem::file_size(Folder() / "ours.pdf") / 1024);
}

void BM_XpsToPdfTool(benchmark::State& state)
{
    const auto input = RealJob(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!Run({"xpstopdf", input.string(), (Folder() / "tool.pdf").string()})) {
            state.SkipWithError("xpstopdf failed");
            return;
        }
    }
    state.counters["pdf_kb"] = static_cast<double>(std::filesystem::file_size(Folder() / "tool.pdf") / 1024);
}

// The two ratios of growth, each conversion in a program of its own:
// time_ratio is the time of the job of range(1) pages over that of range(0)
// pages (linear growth keeps it near range(1) / range(0)), rss_ratio the peak
// resident size of the job of range(0) pages over that of 100 pages (flat
// memory keeps it near 1).
void BM_ConvertGrowth(benchmark::State& state)
{
    const auto small = RealJob(100);
    const auto base = RealJob(static_cast<int>(state.range(0)));
    const auto large = RealJob(static_cast<int>(state.range(1)));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    auto timed = [&](const std::filesystem::path& input, double& seconds) {
        const auto start = std::chrono::steady_clock::now();
        const auto peak = Run({self, "--convert-once", input.string()});
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return peak ? std::stod(*peak) : -1.0;
    };
    double smallSeconds = 0;
    double baseSeconds = 0;
    double largeSeconds = 0;
    double smallPeak = 0;
    double basePeak = 0;
    for (auto _ : state) {
        smallPeak = timed(small, smallSeconds);
        basePeak = timed(base, baseSeconds);
        timed(large, largeSeconds);
    }
    state.counters["time_ratio"] = largeSeconds / baseSeconds;
    state.counters["rss_ratio"] = basePeak / smallPeak;
    state.counters["base_s"] = baseSeconds;
    state.counters["large_s"] = largeSeconds;
}

void BM_ConvertCopies(benchmark::State& state)
{
    const auto input = RealJob(13);
    Platform::Pdl::JobSettings settings;
    settings.copies = static_cast<std::int32_t>(state.range(0));
    settings.collated = true;
    for (auto _ : state) {
        Platform::Pdl::Converter converter(Platform::Pdl::ConversionType::XpsToPdf, nullptr);
        FileInput in(input);
        FileSink out(Folder() / "copies.pdf");
        converter.ConvertPdl(settings, in, out, Platform::Pdl::PageOrdering | Platform::Pdl::Copies);
    }
    state.counters["pdf_kb"] =
        static_cast<double>(std::filesystem::file_size(Folder() / "copies.pdf") / 1024);
}

BENCHMARK(BM_ConvertCopies)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ConvertGrowth)->Args({1000, 2000})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ConvertToPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_XpsToPdfTool)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // Writes the job of N pages to PATH and stops (for profiling one
    // conversion): pages taken in turn from SOURCE, by default the real file
    // of four documents.
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--write-job") == 0) {
        Lumetra::Benchmarks::WriteRepeatedPagesJob(
            argc == 5 ? std::filesystem::path(argv[4])
                      : std::filesystem::path(LUMETRA_REAL_DATA_DIR) / "xps" / "four-documents-two-page-sizes.xps",
            std::atoi(argv[2]), argv[3]);
        return 0;
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--convert-once") == 0) {
        try {
            ConvertOnce(argv[2], argc == 4 ? std::filesystem::path(argv[3]) : Folder() / "once.pdf");
            std::printf("%ld\n", Lumetra::Benchmarks::PeakResidentKb());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return 0;
}
