// The settings window builds its feature models once: over each of the project's
// three printers (inkjet, colour laser, mono laser) an iteration takes over the
// session's ticket, builds the container's feature models with an option view
// model each, initialises them and binds their dependencies. The printers'
// capabilities are made beforehand (outside the measurement) by the extension
// host from the real printers (ippeveprinter).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/SettingsSessionSupport.h"

namespace {

namespace fs = std::filesystem;

struct Printer
{
    std::string Name;
    std::shared_ptr<const Platform::Printing::CapabilitiesModel> Capabilities;
};

const std::vector<Printer>& Printers()
{
    static const std::vector<Printer> printers = [] {
        std::vector<Printer> made;
        for (const char* profile : {"photo-inkjet-borderless", "letter-colour-laser", "a4-mono-laser"}) {
            made.push_back({profile, Lumetra::Testing::StoredCapabilities(
                                         Lumetra::Testing::TestPrinter::OwnProfile(profile), profile)});
        }
        return made;
    }();
    return printers;
}

void BM_BuildFeatureModelsOverThreePrinters(benchmark::State& state)
{
    const fs::path root =
        fs::temp_directory_path() / ("lumetra-feature-models-" + std::to_string(::getpid()));
    fs::create_directories(root);
    ::setenv("LUMETRA_DATA_HOME", root.c_str(), 1);
    try {
        Printers();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    for (auto _ : state) {
        for (const auto& printer : Printers()) {
            const auto session = Lumetra::Testing::OpenSettingsSession(printer.Capabilities, printer.Name);
            Lumetra::Testing::FeatureHarness harness;
            harness.Start();
            benchmark::DoNotOptimize(harness.Pin);
        }
    }
    Lumetra::Models::PrintTicket::GetInstance().Reset();
    fs::remove_all(root);
}
BENCHMARK(BM_BuildFeatureModelsOverThreePrinters)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
