// The settings window makes its print-profile list at each start: over the
// largest real printer (mono-laser-mfp-a4, the richest attribute set of the
// real printers) an iteration builds the list from the family's profile file
// (the package's presets and 20 profiles of the user, the most a user may
// keep), the icon list, and settles the first-tab option from the window-only
// file. The printer's capabilities are made beforehand (outside the
// measurement) by the extension host from ippeveprinter, and the feature
// models are started as the window starts them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "common/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

void BM_LoadPrintProfilesOverTheLargestPrinter(benchmark::State& state)
{
    const fs::path profile = Lumetra::Testing::RealDataDir() / "printers" / "mono-laser-mfp-a4.conf";
    const fs::path root = fs::temp_directory_path() / ("lumetra-print-profiles-" + std::to_string(::getpid()));
    fs::create_directories(root);
    ::setenv("LUMETRA_DATA_HOME", root.c_str(), 1);
    std::shared_ptr<const Platform::Printing::CapabilitiesModel> capabilities;
    try {
        capabilities = Lumetra::Testing::StoredCapabilities(profile, "mono-laser-mfp-a4");
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    {
        const auto session = Lumetra::Testing::OpenSettingsSession(capabilities, "mono-laser-mfp-a4");
        Lumetra::Testing::FeatureHarness harness;
        harness.Start();
        auto* store = Lumetra::Testing::FeatureHarness::Model<Lumetra::Models::PrintProfiles>();
        const std::string path = store->GetPrintProfileYamlFilePath();
        for (int i = store->GetUserProfileNum(); i < 20; ++i) {
            store->AddPrintProfileYaml("Profile " + std::to_string(i), "", path);
        }
        for (auto _ : state) {
            Lumetra::Models::PrintProfiles profiles;
            profiles.InitOption();
            benchmark::DoNotOptimize(profiles.PrintProfilesList.size());
        }
        state.counters["entries"] = static_cast<double>(store->PrintProfilesList.size());
    }
    Lumetra::Models::PrintTicket::GetInstance().Reset();
    fs::remove_all(root);
}
BENCHMARK(BM_LoadPrintProfilesOverTheLargestPrinter)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
