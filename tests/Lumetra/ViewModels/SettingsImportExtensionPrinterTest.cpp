// A settings import handed over by the settings window is taken over by the
// next run of the print support extension for that printer, whose capabilities
// then start from the imported settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/AppInformationPageViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/SettingPagesSupport.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/FileReplace.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;

// Runs the extension command inside the test process with a newly made task, as the factory is
// called for the run. What the command writes to its stream replaces the text in errors, so after
// a second call the string holds the second run's output alone. The callers take status 0 as
// success.
int RunExtension(const std::string& uri, const std::string& name, std::string& errors)
{
    std::ostringstream stream;
    const int status = Platform::Hosts::RunExtensionCommand(
        {"--printer", uri, "--printer-name", name},
        [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, stream);
    errors = stream.str();
    return status;
}

// The option the stored capabilities make the default of the feature.
std::string DefaultOption(const std::string& printer, const std::string& feature)
{
    const auto stored = Platform::Printing::CapabilitiesStore::Load(printer);
    // A printer without stored capabilities gives an empty string, as does a feature without a
    // default option. An expected name such as psk:Portrait therefore fails the comparison in both
    // cases.
    if (!stored) {
        return {};
    }
    // The query compares qualified names through name(), so it needs no namespace bindings, but
    // the prefixes must be spelled as in the stored document. The feature has to be a direct child
    // of the root and the option a direct child of the feature.
    const auto option = stored->pdc.DocumentElement().SelectSingleNode(
        "*[name()='" + feature + "']/*[@*[name()='psf2:default']='true']");
    return option ? option.NodeName() : std::string();
}

class SettingsImportExtensionPrinterTest : public Testing::TestPrinterSuite<SettingsImportExtensionPrinterTest>
{
  public:
    // The base class template takes this class as its argument, so the profile is offered as a
    // static function that needs no fixture object.
    static fs::path ProfilePath() { return Testing::TestPrinter::OwnProfile("a4-mono-laser"); }
};

TEST_F(SettingsImportExtensionPrinterTest, TheNextExtensionRunTakesTheImportOverAndThePdcShowsIt)
{
    const std::string name = "settings-importer";
    const fs::path local = Platform::Storage::AppData::LocalFolder();
    // An import left in the local folder would be taken over by the first run already and spoil
    // the baseline.
    fs::remove_all(local / "Import");
    std::string errors;
    ASSERT_EQ(RunExtension(Printer().Uri(), name, errors), 0) << errors;
    const auto stored = Platform::Printing::CapabilitiesStore::Load(name);
    ASSERT_TRUE(stored);
    // The baseline: the printer's own default is portrait, so landscape at the end can come from
    // the import alone.
    EXPECT_EQ(DefaultOption(name, "psk:PageOrientation"), "psk:Portrait");

    Testing::ManualScheduler scheduler;
    Testing::FakeWindowService window;
    Testing::ScriptedDialogService dialogs;
    Testing::RecordingAppLifetime lifetime;
    Testing::RecordingLauncher launcher;
    Testing::RecordingUriLauncher uris;
    Testing::FakePickerService pickers;
    Testing::TemporaryFolder picked{"lumetra-export"};
    {
        // The session starts from the capabilities the first run stored, not from the profile. The
        // second document is optional and is passed as a null pointer when it is absent.
        Testing::StartedSettings settings(
            Platform::Printing::LoadCapabilities(stored->pdc, stored->pdr ? &*stored->pdr : nullptr), name);
        Models::PrinterInfo::GetInstance().SetInstance(
            std::make_shared<Platform::Ipp::IppPrintDevice>(Printer().Uri(), name));
        Models::PrintTicket::GetInstance().IsSettingsLaunched = true;
        SettingsWindowServices::Process() = {&scheduler, &window, &dialogs, &lifetime, &launcher, &uris, &pickers};
        // The user turned the page before exporting.
        auto* orientation = Testing::Shared<Models::Orientation>();
        ASSERT_TRUE(orientation && orientation->FindOption("Landscape"));
        orientation->SetOption(std::any(*orientation->FindOption("Landscape")));

        AppInformationPageViewModel page;
        // The doubles are loaded before the call that uses them. The export picks a target folder
        // and gets Primary as its dialog answer; the import further down picks the archive written
        // there and needs an answer of its own.
        pickers.Picks.push_back(picked.Path());
        dialogs.Answers.push_back(Base::ContentDialogResult::Primary);
        auto exported = page.ExportViewModel()->ExportAsync();
        scheduler.RunAll();
        const fs::path archive = picked / ("Export_" + Models::PrinterInfo::GetInstance().ValidPrinterName() + ".zip");
        ASSERT_TRUE(fs::exists(archive));
        // Back to portrait: the import, not the session, brings landscape.
        orientation->SetOption(std::any(*orientation->FindOption("Portrait")));

        pickers.Picks.push_back(archive);
        dialogs.Answers.push_back(Base::ContentDialogResult::Primary);
        auto imported = page.ImportViewModel()->ImportAsync();
        scheduler.RunAll();
        ASSERT_TRUE(imported.IsCompleted());
        imported.Get();
        // The import ends the app once and leaves its files in the Import folder. Applying them to
        // the printer is the work of the extension run after this block.
        EXPECT_EQ(lifetime.Exits, 1);
        EXPECT_TRUE(fs::exists(local / "Import" / "PrintSettingYamlFile.yml"));
        // The process-wide services hold the addresses of doubles that are locals of this test, so
        // they are emptied before those objects go out of scope.
        SettingsWindowServices::Process() = {};
        Models::PrinterInfo::GetInstance().Reset();
    }

    ASSERT_EQ(RunExtension(Printer().Uri(), name, errors), 0) << errors;
    EXPECT_FALSE(fs::exists(local / "Import")) << "the extension took the import over";
    // The record belongs to one printer: its file name is the printer name in file-safe form
    // followed by PrintSettingYamlFile.yml.
    const auto record = Models::YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::PrintSettingYamlFile>(
        Tasks::Shared::YamlFileUtil::GetYamlPath(Platform::Storage::FileNameSafe(name) + "PrintSettingYamlFile.yml"));
    ASSERT_TRUE(record && record->PrintSetting);
    EXPECT_EQ(record->PrintSetting->find("PageOrientation")->second, "Landscape");
    EXPECT_EQ(DefaultOption(name, "psk:PageOrientation"), "psk:Landscape") << "the PDC starts from the import";
}

// A run killed while it wrote leaves its temporary files: a settings file's
// beside the file, a new link of the stored capabilities beside the link. The
// next run of the extension removes them; a live writer's file stays.
TEST_F(SettingsImportExtensionPrinterTest, TheNextRunRemovesWhatAKilledRunWasWriting)
{
    const std::string name = "killed-writer";
    std::string errors;
    // This run also prepares the folders. Neither the shell's redirection nor create_symlink makes
    // a missing parent folder, so both leftovers below need the folders to exist.
    ASSERT_EQ(RunExtension(Printer().Uri(), name, errors), 0) << errors;
    const fs::path settings = Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml");
    // A writer killed before its rename (a shell that writes the temporary
    // file under its own process id, then kills itself): the file names it.
    const std::string prefix = (settings.parent_path() / ("." + settings.filename().string() + ".")).string();
    // The single quotes keep the outer shell from expanding $$, so it becomes the inner shell's
    // process id. With id 4711 the file is .UserDefinedSizeYamlFile.yml.4711.4711.tmp. The id is
    // printed first because nothing can follow the kill, and signal 9 leaves no chance to clean
    // up.
    std::FILE* shell = ::popen(("sh -c 'echo $$; printf half > \"" + prefix + "$$.$$.tmp\"; kill -9 $$'").c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char pid[32] = {};
    // The read can return as soon as the id is printed. The pclose after it waits for the shell to
    // end, so the file is written and its process gone before the checks.
    ASSERT_NE(std::fgets(pid, sizeof pid, shell), nullptr);
    ::pclose(shell);
    const std::string child = std::string(pid, std::strcspn(pid, "\n"));
    const fs::path abandoned = prefix + child + "." + child + ".tmp";
    ASSERT_TRUE(fs::exists(abandoned));
    // This path is made by the test process, which also hosts the extension run and is therefore
    // still alive when the leftovers are examined.
    const fs::path live = Tasks::Shared::TemporaryPathFor(settings);
    Testing::WriteFile(live, "being written");
    const fs::path store = Platform::Printing::CapabilitiesStore::PrinterFolder(name);
    fs::create_symlink("generations/gone", store / "current.gone.tmp");

    ASSERT_EQ(RunExtension(Printer().Uri(), name, errors), 0) << errors;
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(live)) << "a writer that still runs keeps its file";
    // The link's target was not created, so exists, which follows links, would be false even with
    // the link still there. is_symlink looks at the link itself.
    EXPECT_FALSE(fs::is_symlink(store / "current.gone.tmp"));
    EXPECT_TRUE(Platform::Printing::CapabilitiesStore::Load(name));
    fs::remove(live);
}

} // namespace
} // namespace Lumetra::ViewModels
