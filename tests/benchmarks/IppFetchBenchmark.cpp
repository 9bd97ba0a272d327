// Fetching a printer's attributes costs no more than libcups' own ipptool asking
// the same printer the same thing (the goal: at most 1.2 times ipptool).
//
// The printer is ippeveprinter with the largest real attribute set
// (mono-laser-mfp-a4), started through scripts/test-printer.sh as the tests do;
// its answer to the base PDC's request is about 90 KB that the printer writes
// in many small pieces.
//
// BM_Fetch asks through IppPrintDevice in this process; BM_PrintBasePdc runs
// build/tests/print-base-pdc (fetch and PDC generation in a fresh process);
// BM_Ipptool runs "ipptool -t URI FILE" with a test file asking for the same
// attributes. Compare BM_PrintBasePdc with BM_Ipptool: both pay for starting
// a process.
#include <benchmark/benchmark.h>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "benchmarks/BenchmarkPrinter.h"

namespace {

using Lumetra::Benchmarks::BuildDir;
using Lumetra::Benchmarks::Run;
using Lumetra::Benchmarks::ThePrinter;

void BM_Fetch(benchmark::State& state)
{
    const Platform::Ipp::IppPrintDevice device(ThePrinter().Uri());
    const auto names = Platform::Printing::BasePdcGenerator::RequestedAttributes();
    for (auto _ : state) {
        const auto attributes = device.GetPrinterAttributes(names);
        benchmark::DoNotOptimize(attributes->size());
    }
}
BENCHMARK(BM_Fetch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_PrintBasePdc(benchmark::State& state)
{
    const std::string tool = (BuildDir() / "tests" / "print-base-pdc").string();
    for (auto _ : state) {
        if (Run({tool, ThePrinter().Uri()}) != 0) {
            state.SkipWithError("print-base-pdc failed");
            break;
        }
    }
}
BENCHMARK(BM_PrintBasePdc)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Ipptool(benchmark::State& state)
{
    Lumetra::Benchmarks::MeasureIpptool(state);
}
BENCHMARK(BM_Ipptool)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
