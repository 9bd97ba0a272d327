// A whole `lumetra extension` run against a loopback printer costs at most 1.2
// times a bare ipptool Get-Printer-Attributes of the same printer when the
// printer is unchanged, at most 1.6 times when its capabilities are rebuilt.
//
// BM_LumetraExtensionCached runs build/Lumetra/lumetra extension for a printer
// whose device files are current (the usual event: the cached PDC is handed
// back); BM_LumetraExtensionRebuild gives every run a fresh data folder, so the
// PDC is built anew; BM_Ipptool runs "ipptool -t URI FILE" asking for the base
// PDC's attributes. All three start a process. The printer is the one of
// IppFetchBenchmark (mono-laser-mfp-a4).
//
// Those three run one after another, each for its own stretch of time, so a
// load of the machine that changes meanwhile falls on them unlike; and
// BM_LumetraExtensionRebuild runs its rebuilds back to back, so the flushes of
// each wait for the disk's journal to take the previous run's files and the
// removal of its folder as well. The ratios
// come from BM_CachedBesideIpptool and BM_RebuildBesideIpptool: each iteration
// runs ours and then ipptool, and the counters are the median of each and
// their ratio (as scripts/startup-benchmark.sh gives them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchmarks/BenchmarkPrinter.h"

namespace {

using Lumetra::Benchmarks::BuildDir;
using Lumetra::Benchmarks::Run;
using Lumetra::Benchmarks::ThePrinter;

// A data folder of its own for the runs, removed at the end.
class DataHome
{
  public:
    DataHome()
        : m_path(std::filesystem::temp_directory_path() / ("lumetra-benchmark-" + std::to_string(::getpid())))
    {
        ::setenv("LUMETRA_DATA_HOME", m_path.c_str(), 1);
    }
    ~DataHome() { Clear(); }
    void Clear() const { std::filesystem::remove_all(m_path); }

  private:
    std::filesystem::path m_path;
};

bool RunLumetraExtension()
{
    static const std::string lumetra = (BuildDir() / "Lumetra" / "lumetra").string();
    return Run({lumetra, "extension", "--printer", ThePrinter().Uri()}) == 0;
}

void BM_LumetraExtensionCached(benchmark::State& state)
{
    const DataHome home;
    if (!RunLumetraExtension()) { // the first run builds the device files
        state.SkipWithError("lumetra extension failed");
        return;
    }
    for (auto _ : state) {
        if (!RunLumetraExtension()) {
            state.SkipWithError("lumetra extension failed");
            break;
        }
    }
}
BENCHMARK(BM_LumetraExtensionCached)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_LumetraExtensionRebuild(benchmark::State& state)
{
    const DataHome home;
    for (auto _ : state) {
        state.PauseTiming();
        home.Clear();
        state.ResumeTiming();
        if (!RunLumetraExtension()) {
            state.SkipWithError("lumetra extension failed");
            break;
        }
    }
}
BENCHMARK(BM_LumetraExtensionRebuild)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Ipptool(benchmark::State& state)
{
    Lumetra::Benchmarks::MeasureIpptool(state);
}
BENCHMARK(BM_Ipptool)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Ours and ipptool in turn; `rebuild` empties the data folder (untimed) before
// each run of ours.
void MeasureBesideIpptool(benchmark::State& state, bool rebuild)
{
    using Clock = std::chrono::steady_clock;
    const DataHome home;
    if (!rebuild && !RunLumetraExtension()) { // the first run builds the device files
        state.SkipWithError("lumetra extension failed");
        return;
    }
    const auto milliseconds = [](Clock::duration elapsed) {
        return std::chrono::duration<double, std::milli>(elapsed).count();
    };
    std::vector<double> ours;
    std::vector<double> peer;
    for (auto _ : state) {
        if (rebuild) {
            state.PauseTiming();
            home.Clear();
            state.ResumeTiming();
        }
        auto start = Clock::now();
        if (!RunLumetraExtension()) {
            state.SkipWithError("lumetra extension failed");
            break;
        }
        ours.push_back(milliseconds(Clock::now() - start));
        start = Clock::now();
        if (Run({"ipptool", "-t", ThePrinter().Uri(), ThePrinter().TestFile()}) != 0) {
            state.SkipWithError("ipptool failed");
            break;
        }
        peer.push_back(milliseconds(Clock::now() - start));
    }
    const double oursMedian = Median(ours);
    const double peerMedian = Median(peer);
    state.counters["ours_ms"] = oursMedian;
    state.counters["ipptool_ms"] = peerMedian;
    state.counters["ratio"] = peerMedian > 0 ? oursMedian / peerMedian : 0;
}

void BM_CachedBesideIpptool(benchmark::State& state)
{
    MeasureBesideIpptool(state, false);
}
BENCHMARK(BM_CachedBesideIpptool)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

void BM_RebuildBesideIpptool(benchmark::State& state)
{
    MeasureBesideIpptool(state, true);
}
BENCHMARK(BM_RebuildBesideIpptool)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
