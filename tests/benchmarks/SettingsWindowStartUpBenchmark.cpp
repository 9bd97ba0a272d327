// The settings window's view models over the largest attribute set of a real
// printer, as `lumetra settings` starts them: the root page's start-up (the
// display half, the print-profile store made on the pool, the first tab) and
// then the background half, which here includes the watermark font list; and
// one Apply of the started window, through the printer's real settings session
// (the ticket serialised and written). The printer runs for the whole
// benchmark; its capabilities are made once, outside the measurement.
//
// Goals: the first frame within 300 ms of the process's start (the display
// half is the window's share of it: counter "display_ms"); Apply within 100 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Lumetra/App/SettingsActivatedMainPage.h"
#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/SettingsSession.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/ViewModels/PrintPreviewViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "common/TestPrinter.h"

namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::FeatureHarness;
using Lumetra::ViewModels::SettingActivatedMainPageViewModel;

constexpr const char* kName = "Window start-up";

class RootView final : public Lumetra::App::ISettingsRootView
{
  public:
    int Navigations = 0;
    void NavigateSettingFrame(const std::string&, const std::string&, std::optional<bool>) override
    {
        ++Navigations;
    }
    void ShowInformationArea(const std::vector<Lumetra::Base::ViewModel::IViewModel*>&) override {}
    double MeasurePrintQueueName() override { return 200; }
    double MeasureCenterIcon() override { return 16; }
};

// The printer of the largest real attribute set, its capabilities stored, in a
// data folder of the benchmark's own.
class Printer
{
  public:
    Printer() : root(fs::temp_directory_path() / ("lumetra-window-start-" + std::to_string(::getpid())))
    {
        fs::create_directories(root);
        ::setenv("LUMETRA_DATA_HOME", root.c_str(), 1);
        printer = std::make_unique<Lumetra::Testing::TestPrinter>(fs::path(LUMETRA_REAL_DATA_DIR) / "printers" /
                                                                  "mono-laser-mfp-a4.conf");
        std::ostringstream errors;
        if (Platform::Hosts::RunExtensionCommand(
                {"--printer", printer->Uri(), "--printer-name", kName},
                [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors) != 0) {
            throw std::runtime_error("extension failed: " + errors.str());
        }
    }
    ~Printer()
    {
        printer.reset();
        fs::remove_all(root);
    }
    fs::path root;
    std::unique_ptr<Lumetra::Testing::TestPrinter> printer;
};

// One settings window: the session, the option view models in the window's
// ranks (the font list among the background ones), the root page.
class Window
{
  public:
    explicit Window(const Printer& printer)
    {
        if (const auto error =
                Lumetra::Models::StartSettingsSession(printer.printer->Uri(), kName, std::nullopt)) {
            throw std::runtime_error(*error);
        }
        harness = std::make_unique<FeatureHarness>();
        preview = std::make_unique<Lumetra::ViewModels::PrintPreviewViewModel>();
        fonts = std::make_unique<Lumetra::Testing::HarnessComboViewModel<Lumetra::Models::WatermarkFontName>>(
            FeatureHarness::Model<Lumetra::Models::WatermarkFontName>());
        Lumetra::ViewModels::PrioritizedViewModels members{{preview.get(), 0}};
        int priority = 10;
        for (const auto& keyword : harness->Keywords()) {
            if (keyword == "JobPrintPreview") {
                continue;
            }
            if (keyword == "PageSelectedUserDefinedSize") {
                priority = 30;
            } else if (keyword == "PageReduceSmudgeLevel") {
                priority = 40;
            }
            members.emplace_back(harness->ViewModel(keyword), priority);
        }
        members.emplace_back(fonts.get(), 40);
        services = {&scheduler, &window, &dialogs, &lifetime, &launcher, nullptr};
        window.Bounds = {1280, 800};
        page = std::make_unique<Lumetra::App::SettingsActivatedMainPage>(
            view, services, std::make_unique<SettingActivatedMainPageViewModel>(members, services));
    }
    ~Window()
    {
        page.reset();
        fonts.reset();
        preview.reset();
        harness.reset();
        Lumetra::Models::PrintTicket::GetInstance().Reset();
        Lumetra::Models::PrinterInfo::GetInstance().Reset();
    }

    // The display half and the first tab; the background half after.
    void Start()
    {
        auto started = page->OnNavigatedToAsync(true);
        // The pool's work and the first navigation, as the window's thread runs them.
        while (view.Navigations == 0 && scheduler.PendingPool() + scheduler.PendingUi() > 0) {
            scheduler.RunAll();
        }
    }

    Lumetra::Testing::ManualScheduler scheduler;
    Lumetra::Testing::FakeWindowService window;
    Lumetra::Testing::ScriptedDialogService dialogs;
    Lumetra::Testing::RecordingAppLifetime lifetime;
    Lumetra::Testing::RecordingLauncher launcher;
    Lumetra::ViewModels::SettingsWindowServices services;
    RootView view;
    std::unique_ptr<FeatureHarness> harness;
    std::unique_ptr<Lumetra::ViewModels::PrintPreviewViewModel> preview;
    std::unique_ptr<Lumetra::Base::ViewModel::IViewModel> fonts;
    std::unique_ptr<Lumetra::App::SettingsActivatedMainPage> page;
};

std::unique_ptr<Printer> MakePrinter(benchmark::State& state)
{
    try {
        return std::make_unique<Printer>();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

void BM_SettingsWindowStartUp(benchmark::State& state)
{
    auto printer = MakePrinter(state);
    if (!printer) {
        return;
    }
    double display = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Window window(*printer);
        window.Start();
        display +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        window.scheduler.RunAll(); // the background half
        benchmark::DoNotOptimize(window.view.Navigations);
    }
    state.counters["display_ms"] = benchmark::Counter(display, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SettingsWindowStartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SettingsWindowApply(benchmark::State& state)
{
    auto printer = MakePrinter(state);
    if (!printer) {
        return;
    }
    Window window(*printer);
    window.Start();
    window.scheduler.RunAll();
    auto& viewModel = window.page->ViewModel();
    for (auto _ : state) {
        auto apply = viewModel.ApplyButtonClickAsync();
        window.scheduler.RunAll();
        apply.Get();
    }
}
BENCHMARK(BM_SettingsWindowApply)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
