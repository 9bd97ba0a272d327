// A whole `lumetra extension` run against a loopback printer costs at most 1.2
// times a bare ipptool Get-Printer-Attributes of the same printer.
//
// BM_LumetraExtensionCached runs build/Lumetra/lumetra extension for a printer
// whose device files are current (the usual event: the cached PDC is handed
// back); BM_LumetraExtensionRebuild gives every run a fresh data folder, so the
// PDC is built anew; BM_Ipptool runs "ipptool -t URI FILE" asking for the base
// PDC's attributes. All three start a process. The printer is the one of
// IppFetchBenchmark (mono-laser-mfp-a4).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

} // namespace

BENCHMARK_MAIN();
