// The watermark page's font list as the settings window loads it, over the
// system's fonts: from the font list file the window made before, and with the
// file made first (the first start, or a new home region). The session's ticket
// comes from the colour laser's capabilities, made beforehand (outside the
// measurement) by the extension host from ippeveprinter.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Models/WatermarkHarness.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<const Platform::Printing::CapabilitiesModel> Capabilities()
{
    static const auto capabilities = Lumetra::Testing::StoredCapabilities(
        Lumetra::Testing::TestPrinter::OwnProfile("letter-colour-laser"), "letter-colour-laser");
    return capabilities;
}

void LoadFontList(benchmark::State& state, bool makeFile)
{
    const fs::path root =
        fs::temp_directory_path() / ("lumetra-watermark-fonts-" + std::to_string(::getpid()));
    fs::create_directories(root);
    ::setenv("LUMETRA_DATA_HOME", root.c_str(), 1);
    try {
        Capabilities();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const auto session = Lumetra::Testing::OpenSettingsSession(Capabilities(), "letter-colour-laser");
    Lumetra::Testing::WatermarkHarness harness;
    Lumetra::Testing::RecordingViewModel viewModel;
    auto* model = Lumetra::Testing::WatermarkHarness::Model<Lumetra::Models::WatermarkFontName>();
    model->InitModel(&viewModel); // the file exists from here on
    for (auto _ : state) {
        if (makeFile) {
            state.PauseTiming();
            fs::remove(model->fontNameYamlFile);
            state.ResumeTiming();
        }
        model->InitModel(&viewModel);
        benchmark::DoNotOptimize(model->Options().size());
    }
    state.counters["fonts"] = static_cast<double>(model->Options().size());
    Lumetra::Models::PrintTicket::GetInstance().Reset();
    fs::remove_all(root);
}

void BM_WatermarkFontListFromItsFile(benchmark::State& state)
{
    LoadFontList(state, false);
}
BENCHMARK(BM_WatermarkFontListFromItsFile)->Unit(benchmark::kMillisecond);

void BM_WatermarkFontListMadeFromTheSystemFonts(benchmark::State& state)
{
    LoadFontList(state, true);
}
BENCHMARK(BM_WatermarkFontListMadeFromTheSystemFonts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
