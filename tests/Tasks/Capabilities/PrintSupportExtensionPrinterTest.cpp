// The extension task against a real printer, through the extension host: the
// device files, the cache decision and the settings import take-over.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrinterFormsStore.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Storage/FileLock.h"
#include "Tasks/Capabilities/DeviceFiles.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Shared/CacheInformation.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"
#include "Tasks/Shared/YamlSerialization.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::ReadFile;
using Lumetra::Testing::TestPrinter;
using Lumetra::Testing::WriteFile;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogLevel;
using Tasks::Shared::LogName;

fs::path DataFolder()
{
    return Platform::Storage::AppData::LocalFolder() / "data";
}

std::string ExtensionLog()
{
    return ReadFile(DebugUtil::GetInstance().GetLogFilePath(LogName::CHANGEPRINTERQUEUE));
}

// Runs `lumetra extension` for the printer; the log lines it added.
struct ExtensionRun
{
    int status;
    std::string errors;
    std::string log;
};

ExtensionRun RunExtension(const std::string& uri, const std::string& name,
                          const Platform::Hosts::ExtensionHostOptions& options = {})
{
    DebugUtil::GetInstance().LogLevelList()[LogName::CHANGEPRINTERQUEUE] = LogLevel::EXPORT_LOGFILE;
    fs::create_directories(DebugUtil::LogFolder());
    const std::size_t before = ExtensionLog().size();
    std::ostringstream errors;
    const int status = Platform::Hosts::RunExtensionCommand(
        {"--printer", uri, "--printer-name", name},
        [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors, options);
    return {status, errors.str(), ExtensionLog().substr(before)};
}

// A sample settings file as the package ships it.
fs::path PackageSample(const std::string& name)
{
    return Platform::Storage::AppData::PackageFolder() / "Assets" / "Yaml" / name;
}

fs::path ImportFolder()
{
    return Platform::Storage::AppData::LocalFolder() / "Import";
}
fs::path YamlFolder()
{
    return Platform::Storage::AppData::LocalFolder() / "yaml";
}

template <typename Record> void WriteRecord(const fs::path& path, const Record& record)
{
    WriteFile(path, Tasks::Shared::SerializeYaml(record));
}

// A settings export made for the printer, unpacked as the settings window
// leaves it: the print settings, the colours, both watermark samples, the mono
// laser profiles, the user-defined sizes and a watermark picture.
void PrepareImport(const std::string& exportingPrinter, const fs::path& folder = ImportFolder())
{
    fs::create_directories(folder / "WatermarkImage");
    Tasks::Shared::PrintSettingYamlFile settings;
    settings.ModelFlag = 3;
    settings.PrinterName = exportingPrinter;
    settings.PrintSetting = Tasks::Shared::YamlStringMap{{"PageOrientation", "Landscape"}};
    WriteRecord(folder / "PrintSettingYamlFile.yml", settings);
    WriteRecord(folder / "UserDefinedColorYamlFile.yml", Tasks::Shared::UserDefinedColorYamlFile{});
    WriteRecord(folder / "WatermarkSampleFileJP.yml", Tasks::Shared::WatermarkYamlFile{});
    WriteRecord(folder / "WatermarkSampleFileOther.yml", Tasks::Shared::WatermarkYamlFile{});
    WriteRecord(folder / "MonoLaserPrintProfiles.yml", Tasks::Shared::PrintProfileYamlFile{});
    Tasks::Shared::UserDefinedSizeYamlFile sizes;
    sizes.Paper = std::vector<Tasks::Shared::UserDefinedPaperYamlItem>{};
    sizes.UpdatePrint = Tasks::Shared::YamlIntegerMap{};
    sizes.CustomDefinedPaperSizeCount = 1;
    WriteRecord(folder / "UserDefinedSizeYamlFile.yml", sizes);
    WriteFile(folder / "WatermarkImage" / "picture.png", "picture");
}

class MonoLaserExtensionPrinterTest : public Lumetra::Testing::TestPrinterSuite<MonoLaserExtensionPrinterTest>
{
  public:
    static fs::path ProfilePath() { return TestPrinter::OwnProfile("a4-mono-laser"); }
};

TEST_F(MonoLaserExtensionPrinterTest, FirstRunWritesBothDeviceFilesAndTheSecondReusesThem)
{
    const std::string name = "first:run"; // the colon is dropped from the file names
    const ExtensionRun first = RunExtension(Printer().Uri(), name);
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_NE(first.log.find("PrintDeviceInformations DOESN'T exists"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("UpdatePrintDeviceCapabilities changePdc:True"), std::string::npos) << first.log;

    const fs::path capabilities = DataFolder() / "firstrunprintDeviceCapabilities.data";
    const fs::path informations = DataFolder() / "firstrunprintDeviceInformations.data";
    const std::string bytes = ReadFile(capabilities);
    const std::string pdcText = Tasks::DecodeCapabilitiesFile(bytes);
    EXPECT_EQ(bytes.size(), pdcText.size() + 4) << "nothing after the PDC";
    EXPECT_NE(pdcText.find("qvpsk:JobDuplexBooklet"), std::string::npos);
    const auto record = Tasks::Shared::CacheInformation::ParseInformationString(ReadFile(informations));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->UpdatePDC, 0);
    EXPECT_EQ(record->ModelName, "Test Mono Laser A4");
    EXPECT_EQ(record->PrinterDivision, "MonoLaser");
    EXPECT_EQ(record->FWVersion, "0:0");
    EXPECT_EQ(record->AppVersion, Tasks::PrintSupportExtensionBackGroundTask::GetCurrentAppVersion());

    const ExtensionRun second = RunExtension(Printer().Uri(), name);
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_NE(second.log.find("Get the PDC from the PDC cache"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("UpdatePrintDeviceCapabilities changePdc:False"), std::string::npos)
        << second.log;
    EXPECT_EQ(second.log.find("Write PrintDeviceCapabilities file"), std::string::npos) << second.log;
    EXPECT_EQ(ReadFile(capabilities), bytes) << "the cached PDC was rewritten";
    // No other process holds the file: the task maps it itself, reads the PDC
    // and stamps it, each operation with its records.
    const std::string task = "Function Name = PrintSupportExtensionBackGroundTask.";
    const std::string handler = task + "OnSessionPrintDeviceCapabilitiesChanged, log Reason = ";
    const std::vector<std::string> records = {
        handler + "Get the PDC from the PDC cache",
        handler + "MemoryMappedFile DOESN'T existed",
        handler + "Created the MemoryMappedFile",
        task + "GetXmlDocumentFromMappedFile, log Reason = start",
        task + "GetXmlDocumentFromMappedFile, log Reason = end",
        task + "ChangePdcID, log Reason = start",
        task + "ChangePdcID, log Reason = end",
        handler + "UpdatePrintDeviceCapabilities changePdc:False",
    };
    std::size_t at = 0;
    for (const auto& record : records) {
        at = second.log.find(record, at);
        ASSERT_NE(at, std::string::npos) << record << "\n" << second.log;
    }
    EXPECT_EQ(second.log.find("MemoryMappedFile existed"), std::string::npos) << second.log;

    // While a writer of another process holds the file, its mapping is open.
    const Platform::Storage::FileLock writer(capabilities.string() + ".lock",
                                             Platform::Storage::FileLock::Kind::Exclusive);
    const ExtensionRun third = RunExtension(Printer().Uri(), name);
    ASSERT_EQ(third.status, 0) << third.errors;
    EXPECT_NE(third.log.find(handler + "MemoryMappedFile existed"), std::string::npos) << third.log;
    EXPECT_EQ(third.log.find("DOESN'T existed"), std::string::npos) << third.log;
    EXPECT_EQ(third.log.find("Created the MemoryMappedFile"), std::string::npos) << third.log;
    EXPECT_NE(third.log.find(task + "ChangePdcID, log Reason = end"), std::string::npos) << third.log;
    EXPECT_NE(third.log.find(handler + "UpdatePrintDeviceCapabilities changePdc:False"), std::string::npos)
        << third.log;
}

// The string of a user-defined size in a PDR: the entry the builder adds
// for its option, empty when there is none.
std::string SizeString(const Platform::Xml::XmlDocument& pdr, const std::string& optionName)
{
    const auto value =
        pdr.SelectSingleNode("//root/data[substring(@name, string-length(@name) - " +
                             std::to_string(optionName.size() - 1) + ") = '" + optionName + "']/value");
    return value ? value.InnerText() : std::string();
}

// A size added in the settings window is built into the PDC and its title into
// the PDR; the later events that hand back the cached PDC keep that PDR with it.
TEST_F(MonoLaserExtensionPrinterTest, AUserDefinedSizeKeepsItsStringOnLaterUnchangedEvents)
{
    const std::string name = "user-sizes";
    ASSERT_EQ(RunExtension(Printer().Uri(), name).status, 0);
    // The size page's Save: the size, and the printer marked for a rebuild.
    Tasks::Shared::UserDefinedPaperYamlItem paper;
    paper.Title = "Index card";
    paper.Unit = "mm";
    paper.WidthMm = 127;
    paper.HeightMm = 203.2;
    paper.IsChange = 1;
    paper.ID = 1;
    Tasks::Shared::UserDefinedSizeYamlFile sizes;
    sizes.Paper = std::vector<Tasks::Shared::UserDefinedPaperYamlItem>{paper};
    sizes.UpdatePrint = Tasks::Shared::YamlIntegerMap{{name, 1}};
    sizes.CustomDefinedPaperSizeCount = 1;
    WriteRecord(YamlFolder() / "UserDefinedSizeYamlFile.yml", sizes);
    // The sizes are shared by every printer: the other tests of this process
    // must not find them.
    struct RemoveSizes
    {
        ~RemoveSizes() { fs::remove(YamlFolder() / "UserDefinedSizeYamlFile.yml"); }
    } removeSizes;
    // The printer's forms know the size, so later events have nothing to refresh.
    Platform::Printing::PrinterFormsStore::Open(name)->ReplaceAll({"Index card"});

    const ExtensionRun rebuild = RunExtension(Printer().Uri(), name);
    ASSERT_EQ(rebuild.status, 0) << rebuild.errors;
    ASSERT_NE(rebuild.log.find("UpdatePrintDeviceCapabilities changePdc:True"), std::string::npos)
        << rebuild.log;
    const auto built = Platform::Printing::CapabilitiesStore::Load(name);
    ASSERT_TRUE(built.has_value() && built->pdr.has_value());
    const std::string option = "CustomDefinedPaperSize1";
    ASSERT_TRUE(built->pdc.GetXml().find("qvpsk:" + option) != std::string::npos) << "the size is not built";
    ASSERT_EQ(SizeString(*built->pdr, option), "Index card");

    for (int event = 0; event < 2; ++event) {
        SCOPED_TRACE(event);
        const ExtensionRun unchanged = RunExtension(Printer().Uri(), name);
        ASSERT_EQ(unchanged.status, 0) << unchanged.errors;
        ASSERT_NE(unchanged.log.find("UpdatePrintDeviceCapabilities changePdc:False"), std::string::npos)
            << unchanged.log;
        const auto kept = Platform::Printing::CapabilitiesStore::Load(name);
        ASSERT_TRUE(kept.has_value() && kept->pdr.has_value());
        EXPECT_TRUE(kept->pdc.GetXml().find("qvpsk:" + option) != std::string::npos);
        EXPECT_EQ(SizeString(*kept->pdr, option), "Index card") << "the size lost its title";
    }
}

TEST_F(MonoLaserExtensionPrinterTest, ABrokenCacheIsRebuiltAndTheEventStillSucceeds)
{
    const std::string name = "broken-cache";
    ASSERT_EQ(RunExtension(Printer().Uri(), name).status, 0);
    // A length beyond the file, and a record that does not read.
    WriteFile(DataFolder() / (name + "printDeviceCapabilities.data"), std::string("\xff\x00\x00\x00<x/>", 8));
    WriteFile(DataFolder() / (name + "printDeviceInformations.data"), "UpdatePDC: [not, a, number]\n");

    const ExtensionRun run = RunExtension(Printer().Uri(), name);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.log.find("PrintDeviceInformations is empty"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("UpdatePrintDeviceCapabilities changePdc:True"), std::string::npos) << run.log;
    EXPECT_NO_THROW(
        Tasks::DecodeCapabilitiesFile(ReadFile(DataFolder() / (name + "printDeviceCapabilities.data"))));
}

TEST_F(MonoLaserExtensionPrinterTest, TwoRunsForOnePrinterTakeTurns)
{
    const std::string name = "two-at-once";
    DebugUtil::GetInstance().LogLevelList()[LogName::CHANGEPRINTERQUEUE] = LogLevel::EXPORT_LOGFILE;
    // Both runs ask the printer at the same moment. Rarely, one of two requests
    // made at once from this process gets no answer from the test printer; a
    // run that could not ask the printer is started once more, since what is
    // tested here is the turn-taking of the runs that got the printer's answer.
    const auto run = [&] {
        ExtensionRun result = RunExtension(Printer().Uri(), name);
        if (result.status != 0 && result.errors.find("cannot be queried") != std::string::npos) {
            result = RunExtension(Printer().Uri(), name);
        }
        return result;
    };
    ExtensionRun runs[2];
    std::thread other([&] { runs[1] = run(); });
    runs[0] = run();
    other.join();
    ASSERT_EQ(runs[0].status, 0) << runs[0].errors;
    ASSERT_EQ(runs[1].status, 0) << runs[1].errors;
    // The handlers' records never interleave: each "start" is followed by its "end".
    const std::string log = ExtensionLog();
    const std::regex record(
        "PrinterName: two-at-once start|OnSessionPrintDeviceCapabilitiesChanged, log Reason = end");
    std::vector<std::string> marks;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), record); it != std::sregex_iterator(); ++it) {
        marks.push_back(it->str().find("start") != std::string::npos ? "start" : "end");
    }
    ASSERT_GE(marks.size(), 4u);
    for (std::size_t i = marks.size() - 4; i < marks.size(); i += 2) {
        EXPECT_EQ(marks[i], "start");
        EXPECT_EQ(marks[i + 1], "end");
    }
}

TEST_F(MonoLaserExtensionPrinterTest, AnImportMadeForAKnownPrinterIsTakenOverAndRebuilds)
{
    const std::string name = "exporter";
    ASSERT_EQ(RunExtension(Printer().Uri(), name).status, 0); // the exporting printer's record
    PrepareImport(name);

    const ExtensionRun run = RunExtension(Printer().Uri(), name);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.log.find("UpdatePrintDeviceCapabilities changePdc:True"), std::string::npos) << run.log;
    EXPECT_FALSE(fs::exists(ImportFolder())) << "the builder deletes the import";
    const auto settings = Tasks::Shared::DeserializeYaml<Tasks::Shared::PrintSettingYamlFile>(
        ReadFile(YamlFolder() / "exporterPrintSettingYamlFile.yml"));
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->PrinterName, "exporter");
    for (const char* moved : {"UserDefinedColorYamlFile.yml", "WatermarkSampleFileJP.yml",
                              "WatermarkSampleFileOther.yml", "MonoLaserPrintProfiles.yml"}) {
        // The run copies the package's samples first; the import replaces them.
        EXPECT_TRUE(fs::is_regular_file(YamlFolder() / moved)) << moved;
        EXPECT_NE(ReadFile(YamlFolder() / moved), ReadFile(PackageSample(moved))) << moved;
    }
    EXPECT_EQ(ReadFile(Platform::Storage::AppData::LocalFolder() / "WatermarkImage" / "picture.png"),
              "picture");
}

// Imports that must not be taken over: each is refused as a whole, removed,
// and nothing outside the local folder is touched.
TEST_F(MonoLaserExtensionPrinterTest, AHostileImportIsRefused)
{
    const std::string name = "refusing";
    ASSERT_EQ(RunExtension(Printer().Uri(), name).status, 0);
    Lumetra::Testing::TemporaryFolder outside("lumetra-outside");
    WriteFile(outside / "secret.yml", "Colors: []\n");

    struct Case
    {
        const char* what;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"a settings file that is a link out of the folder",
         [&] {
             PrepareImport(name);
             fs::remove(ImportFolder() / "UserDefinedColorYamlFile.yml");
             fs::create_symlink(outside / "secret.yml", ImportFolder() / "UserDefinedColorYamlFile.yml");
         }},
        {"an import folder that is a link out of the local folder",
         [&] {
             PrepareImport(name, outside / "elsewhere");
             fs::create_symlink(outside / "elsewhere", ImportFolder());
         }},
        {"an export for a printer whose name climbs out of the folder",
         [&] { PrepareImport("../../" + name); }},
        {"only one watermark sample",
         [&] {
             PrepareImport(name);
             fs::remove(ImportFolder() / "WatermarkSampleFileOther.yml");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(YamlFolder() / "UserDefinedColorYamlFile.yml");
        c.prepare();
        const ExtensionRun run = RunExtension(Printer().Uri(), name);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_FALSE(fs::exists(fs::symlink_status(ImportFolder()))) << "the refused import stays";
        // The run puts the package's sample back; a taken-over import would replace it.
        EXPECT_EQ(ReadFile(YamlFolder() / "UserDefinedColorYamlFile.yml"),
                  ReadFile(PackageSample("UserDefinedColorYamlFile.yml")))
            << "a file was taken over";
        EXPECT_EQ(ReadFile(outside / "secret.yml"), "Colors: []\n");
        EXPECT_TRUE(fs::exists(outside / "elsewhere" / "UserDefinedColorYamlFile.yml") ||
                    !fs::exists(outside / "elsewhere"))
            << "files were moved out of a folder outside";
        for (const auto& entry : fs::directory_iterator(YamlFolder())) {
            EXPECT_EQ(entry.path().filename().string().find(".."), std::string::npos) << entry.path();
        }
    }
}

// The export names its printer by the queue name, which may hold characters
// that file names do not: the taken-over file is named by the file-name-safe
// form, inside the folder "yaml".
TEST_F(MonoLaserExtensionPrinterTest, AnExportForAPrinterNameWithSeparatorsStaysInTheYamlFolder)
{
    const std::string hostile = "../../climber";
    const std::string safe = "....climber";
    ASSERT_EQ(RunExtension(Printer().Uri(), safe).status, 0);
    PrepareImport(hostile);

    const ExtensionRun run = RunExtension(Printer().Uri(), safe);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::is_regular_file(YamlFolder() / (safe + "PrintSettingYamlFile.yml")));
    EXPECT_FALSE(fs::exists(Platform::Storage::AppData::LocalFolder().parent_path() /
                            "climberPrintSettingYamlFile.yml"));
    EXPECT_FALSE(fs::exists(YamlFolder().parent_path().parent_path() / "climberPrintSettingYamlFile.yml"));
}

TEST_F(MonoLaserExtensionPrinterTest, AnImportedWatermarkFolderThatIsALinkIsNotTakenOver)
{
    const std::string name = "linked-pictures";
    ASSERT_EQ(RunExtension(Printer().Uri(), name).status, 0);
    Lumetra::Testing::TemporaryFolder outside("lumetra-outside");
    WriteFile(outside / "picture.png", "theirs");
    PrepareImport(name);
    fs::remove_all(ImportFolder() / "WatermarkImage");
    fs::create_symlink(outside.Path(), ImportFolder() / "WatermarkImage");

    const ExtensionRun run = RunExtension(Printer().Uri(), name);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::is_regular_file(YamlFolder() / (name + "PrintSettingYamlFile.yml")))
        << "the rest is taken over";
    EXPECT_FALSE(fs::is_symlink(Platform::Storage::AppData::LocalFolder() / "WatermarkImage"))
        << "the local pictures would lead out of the local folder";
    EXPECT_EQ(ReadFile(outside / "picture.png"), "theirs");
}

// The same printer name answered by a printer whose attributes changed: a new
// firmware or other trays make the cached PDC stale.
TEST(ExtensionChangedPrinterTest, AChangedAttributeSetRebuilds)
{
    struct Case
    {
        const char* what;
        const char* from; // a line of the profile
        const char* to;
        const char* log;
    };
    const Case cases[] = {
        {"new firmware", "ATTR text printer-make-and-model",
         "ATTR text printer-firmware-string-version \"2.0\"\nATTR text printer-make-and-model",
         "FirmVersion is outdated"},
        {"other trays", "ATTR keyword media-source-supported \"auto\",\"tray-1\",\"manual\"",
         "ATTR keyword media-source-supported \"auto\",\"tray-1\",\"tray-2\",\"manual\"",
         "Input bin has been changed."},
        {"other output bins", "ATTR keyword output-bin-supported \"face-down\"",
         "ATTR keyword output-bin-supported \"face-down\",\"face-up\"", "Output bin has been changed."},
    };
    const fs::path original = TestPrinter::OwnProfile("a4-mono-laser");
    const std::string text = ReadFile(original);
    Lumetra::Testing::TemporaryFolder folder("lumetra-changed-printer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("changed-") + c.what;
        {
            const TestPrinter before(original);
            ASSERT_EQ(RunExtension(before.Uri(), name).status, 0);
        }
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        const fs::path changed = folder / (name + ".conf");
        WriteFile(changed, text.substr(0, at) + c.to + text.substr(at + std::string(c.from).size()));
        const TestPrinter after(changed);
        // The changed printer stands at another port: what was kept for the
        // name is taken as made at its URI, as for one printer whose
        // attributes changed (data made from another URI are never used).
        const auto kept = Platform::Printing::CapabilitiesStore::Load(name);
        ASSERT_TRUE(kept.has_value() && kept->pdr.has_value());
        Platform::Printing::CapabilitiesStore::Save(name, kept->pdc, *kept->pdr, after.Uri());
        const ExtensionRun run = RunExtension(after.Uri(), name);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.log.find(c.log), std::string::npos) << run.log;
        EXPECT_NE(run.log.find("UpdatePrintDeviceCapabilities changePdc:True"), std::string::npos) << run.log;
    }
}

} // namespace
