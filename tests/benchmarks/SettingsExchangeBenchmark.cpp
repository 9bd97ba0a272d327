// Exporting and importing a full settings folder each takes at most a second.
//
// The settings folder holds the three profile files of the package with 20
// user profiles added, the user-defined colours, sizes and both watermark
// files, and ten watermark pictures of 256 KiB each (random bytes, which do
// not compress). The option view models are started over the colour laser test
// printer as the settings window starts them. One iteration of the export writes
// the archive into a picked folder through the export view model (folder picker
// and dialogs are doubles); one iteration of the import checks that archive and
// hands its files over (the hand-over folder is emptied outside the measurement).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/AppInformationPageViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/SettingPagesSupport.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Storage/AppData.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

namespace fs = std::filesystem;
using namespace Lumetra;

// Sets up a full exchange for one benchmark function and takes it down again. The constructor
// changes process-wide state (the data folder variable, the printer, the ticket and the window
// services), and the folder name varies only with the process id, so two of these must not live at
// the same time: the second would delete the first one's folder.
struct Exchange
{
    Exchange()
    {
        root = fs::temp_directory_path() / ("lumetra-exchange-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "picked");
        ::setenv("LUMETRA_DATA_HOME", root.c_str(), 1);
        // Asked for only after LUMETRA_DATA_HOME is set, so that the files below go into the
        // temporary folder.
        const fs::path local = Platform::Storage::AppData::LocalFolder();
        const fs::path yaml = local / "yaml";
        fs::create_directories(yaml);
        for (const char* name : {"InkjetPrintProfiles.yml", "ColorLaserPrintProfiles.yml", "MonoLaserPrintProfiles.yml",
                                 "UserDefinedColorYamlFile.yml", "WatermarkSampleFileJP.yml",
                                 "WatermarkSampleFileOther.yml"}) {
            fs::copy_file(Platform::Storage::AppData::PackageFolder() / "Assets" / "Yaml" / name, yaml / name);
        }
        Models::YamlFileUiUtil::CreateUserDefinedSizeYamlFile((yaml / "UserDefinedSizeYamlFile.yml").string());
        fs::create_directories(local / "WatermarkImage");
        // The fixed seed gives the same bytes in every run, which keeps archive sizes and times
        // comparable. The pictures alone come to 10 * 262,144 = 2,621,440 bytes.
        std::mt19937 random(7);
        for (int i = 0; i < 10; ++i) {
            std::string picture(256 * 1024, '\0');
            for (auto& byte : picture) {
                byte = static_cast<char>(random());
            }
            // Names are 31 letters and one digit, so i = 3 gives 32 characters ending in "a3"
            // before ".png". The digit arithmetic holds only for up to ten pictures.
            Testing::WriteFile(local / "WatermarkImage" / (std::string(31, 'a') + char('0' + i) + ".png"), picture);
        }
        const auto profiles = Testing::TestPrinter::OwnProfiles();
        for (const auto& profile : profiles) {
            if (profile.stem().string().find("color") != std::string::npos) {
                printer = profile;
            }
        }
        if (printer.empty()) {
            printer = profiles.front();
        }
        settings = std::make_unique<Testing::StartedSettings>(printer);
        // Archive() builds its file name from this instance, so it must stay set until the last
        // use of that method.
        Models::PrinterInfo::GetInstance().SetInstance(std::make_shared<Platform::Ipp::IppPrintDevice>(
            "ipp://127.0.0.1:9/ipp/print", Testing::PrinterName(printer)));
        Models::PrintTicket::GetInstance().IsSettingsLaunched = true;
        auto* list = Models::ServiceLocator::Instance().GetService<Models::PrintProfiles>();
        for (int i = 0; i < 20; ++i) {
            list->AddPrintProfileYaml("Mine " + std::to_string(i), "ms-appx:///Assets/Common/profile_star.svg",
                                      list->GetPrintProfileYamlFilePath());
        }
        // These point at members of this object and hold only while it lives, so the benchmarks
        // declare their page view model after the Exchange, and it is destroyed first.
        ViewModels::SettingsWindowServices::Process() = {&scheduler, &window, &dialogs, &lifetime,
                                                         &launcher,  &uris,   &pickers};
    }
    // The services are cleared first because they point at members, and the folder goes last,
    // after the settings started over it have ended.
    ~Exchange()
    {
        ViewModels::SettingsWindowServices::Process() = {};
        Models::PrinterInfo::GetInstance().Reset();
        settings.reset();
        fs::remove_all(root);
    }
    fs::path Archive() const
    {
        return root / "picked" / ("Export_" + Models::PrinterInfo::GetInstance().ValidPrinterName() + ".zip");
    }

    fs::path root;
    fs::path printer;
    // Held by pointer because the profile is chosen in the constructor's body, and because the
    // destructor ends the settings before it removes the folder.
    std::unique_ptr<Testing::StartedSettings> settings;
    Testing::ManualScheduler scheduler;
    Testing::FakeWindowService window;
    Testing::ScriptedDialogService dialogs;
    Testing::RecordingAppLifetime lifetime;
    Testing::RecordingLauncher launcher;
    Testing::RecordingUriLauncher uris;
    Testing::FakePickerService pickers;
};

void BM_ExportAFullSettingsFolder(benchmark::State& state)
{
    Exchange exchange;
    ViewModels::AppInformationPageViewModel page;
    for (auto _ : state) {
        // Queued once per export, before the call that asks the picker for a folder.
        exchange.pickers.Picks.push_back(exchange.root / "picked");
        auto exported = page.ExportViewModel()->ExportAsync();
        // The view model works through the manual scheduler, so its queued work runs here, inside
        // the measured time.
        exchange.scheduler.RunAll();
        benchmark::DoNotOptimize(exported.IsCompleted());
    }
    if (!fs::exists(exchange.Archive())) {
        state.SkipWithError("no archive written");
    }
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(exchange.Archive()));
}
BENCHMARK(BM_ExportAFullSettingsFolder)->Unit(benchmark::kMillisecond);

void BM_ImportAFullSettingsArchive(benchmark::State& state)
{
    Exchange exchange;
    ViewModels::AppInformationPageViewModel page;
    exchange.pickers.Picks.push_back(exchange.root / "picked");
    auto exported = page.ExportViewModel()->ExportAsync();
    // This one export before the loop makes the archive that every iteration reads.
    exchange.scheduler.RunAll();
    const fs::path handOver = Platform::Storage::AppData::LocalFolder() / "Import";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(handOver);
        // Drops the recorded dialogs, so the list does not grow with the number of iterations.
        exchange.dialogs.Requests.clear();
        state.ResumeTiming();
        exchange.pickers.Picks.push_back(exchange.Archive());
        auto imported = page.ImportViewModel()->ImportAsync();
        exchange.scheduler.RunAll();
        benchmark::DoNotOptimize(imported.IsCompleted());
    }
    // The folder is emptied before each import, so finding it here shows that the last iteration
    // handed files over, not just an earlier one.
    if (!fs::exists(handOver / "WatermarkImage")) {
        state.SkipWithError("nothing handed over");
    }
}
BENCHMARK(BM_ImportAFullSettingsArchive)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
