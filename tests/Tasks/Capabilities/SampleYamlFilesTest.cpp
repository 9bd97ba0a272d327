// The sample settings files of the package (Assets/Yaml): each reads as its
// record and passes the import check that applies to it, and the extension
// task puts every missing one into the folder "yaml" without touching a file
// that is there.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Lumetra/Models/UiYamlRecords.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Shared/CheckAndUpdateImportYaml.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ImportYamlTestSupport.h"
#include "Tasks/Shared/YamlRecords.h"
#include "Tasks/Shared/YamlSerialization.h"
#include "common/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::ReadFile;
using Lumetra::Testing::WriteFile;
using Tasks::Shared::CheckAndUpdateImportYaml;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::DeserializeYaml;
using Tasks::Shared::LogLevel;
using Tasks::Shared::LogName;

// Checks the sample settings files of the package in three ways: by reading each into its typed
// record and testing its values, by running them through the import checks, and by letting the
// extension task copy them to the local folder. The task's own list of names drives the tests, and
// SampleCases pairs each name with the function that knows its contents, so a new sample without a
// check makes the comparison of the two lists fail. Read is the common step under those functions:
// it turns a parse error into a test failure and hands back an empty record.
fs::path PackageYaml()
{
    return Platform::Storage::AppData::PackageFolder() / "Assets" / "Yaml";
}

// The task is static so that the list it is asked for still has its owner when callers use the
// returned reference.
const std::vector<std::string>& SampleNames()
{
    static const Tasks::PrintSupportExtensionBackGroundTask task;
    return task.sampleYamlList();
}

// The record the file holds; a read error fails the test with its message.
template <typename R> R Read(const std::string& name)
{
    // The text is read from the package folder, not from a copied file, so a failure points at the
    // sample itself.
    const std::string text = ReadFile(PackageYaml() / name);
    std::optional<R> record;
    try {
        record = DeserializeYaml<R>(text);
    } catch (const std::exception& error) {
        // Records the failure without ending the test. The empty record returned next then stops
        // the calling check at its own test for missing content, so that one bad file can report
        // two failures.
        ADD_FAILURE() << name << " does not read as " << R::YamlTypeName << ": " << error.what();
        return R{};
    }
    // Reading can succeed and still give no record; that is reported separately from a parse
    // error, and the caller again gets an empty record.
    EXPECT_TRUE(record.has_value()) << name << " holds no document";
    return record.value_or(R{});
}

// Requires the no-watermark entry followed by at least one real sample, then holds the real ones
// to the same rules. A failed ASSERT leaves just this function, so the test goes on with the next
// sample file.
void CheckWatermarks(const std::string& name)
{
    const auto file = Read<Tasks::Shared::WatermarkYamlFile>(name);
    ASSERT_TRUE(file.Watermark.has_value() && file.Watermark->size() >= 2) << name << ": no samples";
    const auto& records = *file.Watermark;
    // The no-watermark entry heads the list; the task's default watermark is
    // the record after it.
    EXPECT_EQ(records.front().LangKey, "None") << name;
    std::set<std::string> titles;
    std::set<int32_t> ids;
    // Starts at 1 because the heading entry has no text, size or colour to check.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const auto& record = records[i];
        EXPECT_FALSE(record.LangKey.value_or("").empty()) << name << " record " << i << " is not a sample";
        EXPECT_EQ(record.DeleteFlag, 0) << name << " record " << i;
        EXPECT_EQ(record.WatermarkStyle, "Use Text") << name << " record " << i;
        EXPECT_FALSE(record.Text.value_or("").empty()) << name << " record " << i << " has no text";
        EXPECT_GT(record.Size, 0) << name << " record " << i;
        // The task finds a watermark by its title and draws its colour from
        // the decimal text.
        EXPECT_TRUE(titles.insert(record.Title.value_or("")).second) << name << ": title repeated";
        // The set refuses a value it already holds, so the second record with the same ID is the
        // one that fails.
        EXPECT_TRUE(ids.insert(record.ID).second) << name << ": ID repeated";
        // Passes when no character other than a digit is found. An empty or absent colour passes
        // as well, since there is nothing in it to reject.
        EXPECT_EQ(record.ChooseColor.value_or("").find_first_not_of("0123456789"), std::string::npos) << name;
    }
}

// The bound firstId is itself excluded: with 100, the IDs 101 to 199 pass, while 100 and 200 fail.
// Presets of different model kinds therefore cannot share an ID as long as each file is checked
// with its own hundred.
void CheckProfiles(const std::string& name, int32_t firstId)
{
    const auto file = Read<Tasks::Shared::PrintProfileYamlFile>(name);
    ASSERT_TRUE(file.PrintProfileInfos.has_value() && !file.PrintProfileInfos->empty())
        << name << ": no presets";
    std::set<int32_t> ids;
    for (const auto& profile : *file.PrintProfileInfos) {
        // Presets of one model kind: 101.., 201.. or 301..; the settings window
        // shows a preset only when the printer offers its paper type.
        EXPECT_GT(profile.PresetID, firstId) << name;
        EXPECT_LT(profile.PresetID, firstId + 100) << name;
        EXPECT_TRUE(ids.insert(profile.PresetID).second) << name << ": PresetID repeated";
        EXPECT_FALSE(profile.LangKey.value_or("").empty()) << name << " " << profile.PresetID;
        EXPECT_EQ(profile.DeleteFlag, 0) << name << " " << profile.PresetID;
        // The keys alone are required here; whether a printer offers the paper type or size is not
        // tested.
        EXPECT_TRUE(profile.SettingInfos.contains("PageMediaType")) << name << " " << profile.PresetID;
        EXPECT_TRUE(profile.SettingInfos.contains("PageMediaSize")) << name << " " << profile.PresetID;
    }
}

// Checks that the list can be named by the settings window and that each colour fits in 24 bits.
void CheckColors(const std::string& name)
{
    const auto file = Read<Tasks::Shared::UserDefinedColorYamlFile>(name);
    ASSERT_TRUE(file.Colors.has_value() && !file.Colors->empty()) << name << ": no colours";
    const auto& colors = *file.Colors;
    // Names are filled in from LangKey by the settings window while the first
    // one is empty; "White" is the header and footer background.
    EXPECT_EQ(colors.front().ColorName, "");
    // One match anywhere in the list is enough, so the position of White is free.
    EXPECT_TRUE(
        std::any_of(colors.begin(), colors.end(), [](const auto& c) { return c.LangKey == "White"; }));
    for (const auto& color : colors) {
        EXPECT_FALSE(color.LangKey.value_or("").empty()) << name;
        EXPECT_EQ(color.DeleteFlag, 0) << name;
        EXPECT_GE(color.ColorInt, 0) << name;
        // The upper bound is 16777215; together with the lower bound it rejects negative values
        // and anything using a fourth byte.
        EXPECT_LE(color.ColorInt, 0xFFFFFF) << name;
    }
}

// The file maps notice titles to their texts. At least one notice is required, and none may have
// an empty text.
void CheckAppInformation(const std::string& name)
{
    const auto file = Read<Lumetra::Models::AppInformationYamlFile>(name);
    ASSERT_TRUE(file.AppInformation.has_value() && !file.AppInformation->empty()) << name << ": no notices";
    for (const auto& [title, text] : *file.AppInformation) {
        EXPECT_FALSE(text.empty()) << name << ": " << title;
    }
}

// Pairs a sample's file name with the check for its contents. The check receives the name again,
// so that one function can serve several files.
struct SampleCase
{
    const char* name;
    std::function<void(const std::string&)> check;
};

// The order counts as well as the names, because the whole list is compared with the task's list.
// The three profile files share one function and differ in the lower bound of their IDs; the
// lambdas supply that second argument.
const std::vector<SampleCase>& SampleCases()
{
    static const std::vector<SampleCase> cases = {
        {"AppInformationYamlFile.yml", CheckAppInformation},
        {"ColorLaserPrintProfiles.yml", [](const std::string& n) { CheckProfiles(n, 200); }},
        {"InkjetPrintProfiles.yml", [](const std::string& n) { CheckProfiles(n, 300); }},
        {"MonoLaserPrintProfiles.yml", [](const std::string& n) { CheckProfiles(n, 100); }},
        {"UserDefinedColorYamlFile.yml", CheckColors},
        {"WatermarkSampleFileJP.yml", CheckWatermarks},
        {"WatermarkSampleFileOther.yml", CheckWatermarks},
    };
    return cases;
}

// The other tests read through PackageYaml, so this one makes sure that it leads to the source
// tree and not to some other folder.
TEST(SampleYamlFilesTest, PackageFolderOfTheTestsIsTheSourceTree)
{
    EXPECT_EQ(PackageYaml(), fs::path(LUMETRA_SOURCE_TREE_PACKAGE_DIR) / "Assets" / "Yaml");
    EXPECT_TRUE(fs::is_directory(PackageYaml()));
}

TEST(SampleYamlFilesTest, EverySampleIsShippedAndReadsAsItsRecord)
{
    // Collects the names alone, so that they can be compared with the task's list in a single
    // step.
    std::vector<std::string> checked;
    for (const auto& sample : SampleCases()) {
        checked.emplace_back(sample.name);
    }
    // The vectors are compared element by element, so a missing name, an extra one or a different
    // order fails. The test still goes on to check the files.
    EXPECT_EQ(checked, SampleNames()) << "a sample of the task's list has no check here";
    for (const auto& sample : SampleCases()) {
        // Adds the file name to failures raised inside the check, including those whose own
        // message does not mention it.
        SCOPED_TRACE(sample.name);
        // A missing file ends the whole test here, before its check tries to read it.
        ASSERT_TRUE(fs::is_regular_file(PackageYaml() / sample.name)) << PackageYaml() / sample.name;
        sample.check(sample.name);
    }
}

TEST(SampleYamlFilesTest, SamplesPassTheImportChecks)
{
    Lumetra::Testing::ImportFolders folders;
    for (const std::string& name : SampleNames()) {
        // Works on copies in the import folder, which keeps the checks away from the package's own
        // files. A copy that fails throws and so fails the test.
        fs::copy_file(PackageYaml() / name, folders.Import() / name);
    }
    // One object collects the results of all the calls below, so the final comparison covers every
    // check together.
    CheckAndUpdateImportYaml::CheckResults results;
    CheckAndUpdateImportYaml::CheckUserDefinedColorYamlFile(LogName::PRINTING, folders.Import(), results);
    CheckAndUpdateImportYaml::CheckWatermarkFile(LogName::PRINTING, folders.Import(), results);
    // Each model kind has its own profile file, so all three runs are needed before the three
    // profile names can be expected in the results.
    for (int32_t modelKind : {1, 2, 3}) {
        CheckAndUpdateImportYaml::CheckAllPrintProfiles(LogName::PRINTING, folders.Import(), results,
                                                        modelKind);
    }
    // Seven files are copied but six names are expected: AppInformationYamlFile.yml is not among
    // the results of these checks.
    EXPECT_EQ(results,
              (CheckAndUpdateImportYaml::CheckResults{
                  "UserDefinedColorYamlFile.yml", "WatermarkSampleFileJP.yml", "WatermarkSampleFileOther.yml",
                  "InkjetPrintProfiles.yml", "ColorLaserPrintProfiles.yml", "MonoLaserPrintProfiles.yml"}));
}

TEST(SampleYamlFilesTest, ExtensionTaskCopiesMissingSamplesAndKeepsPresentOnes)
{
    Lumetra::Testing::ScopedDataHome home;
    auto& levels = DebugUtil::GetInstance().LogLevelList();
    // A copy, while levels is a reference into the shared DebugUtil instance; without the copy
    // there would be nothing to restore at the end.
    const auto savedLevels = levels;
    // Logging to a file is switched on so that an exception which the task logs instead of
    // throwing can still be found below.
    levels[LogName::CHANGEPRINTERQUEUE] = LogLevel::EXPORT_LOGFILE;
    fs::create_directories(home.LogsFolder());
    const fs::path yaml = home.LocalFolder() / "yaml";
    // The folder must be absent at first, so that the files compared below can only come from the
    // task, which also has to create the folder.
    ASSERT_FALSE(fs::exists(yaml));

    const Tasks::PrintSupportExtensionBackGroundTask task;
    task.CopySampleYamlFileToLocalFolder();
    for (const std::string& name : SampleNames()) {
        EXPECT_EQ(ReadFile(yaml / name), ReadFile(PackageYaml() / name)) << name;
    }

    // A file the user changed, and one removed: only the removed one comes back.
    WriteFile(yaml / "InkjetPrintProfiles.yml", "PrintProfileInfos: []\n");
    fs::remove(yaml / "WatermarkSampleFileJP.yml");
    // The second run meets both situations at once: a changed file that must keep its new text,
    // and a removed file that must return with the package's text.
    task.CopySampleYamlFileToLocalFolder();
    EXPECT_EQ(ReadFile(yaml / "InkjetPrintProfiles.yml"), "PrintProfileInfos: []\n");
    EXPECT_EQ(ReadFile(yaml / "WatermarkSampleFileJP.yml"),
              ReadFile(PackageYaml() / "WatermarkSampleFileJP.yml"));

    const fs::path log = DebugUtil::GetInstance().GetLogFilePath(LogName::CHANGEPRINTERQUEUE);
    // A run that logs nothing may leave no file, which counts as an empty log and not as an error.
    const std::string logged = fs::exists(log) ? ReadFile(log) : "";
    EXPECT_EQ(logged.find("Exception"), std::string::npos) << logged;
    // The log levels belong to a process-wide object, so they are put back for the tests that run
    // afterwards.
    DebugUtil::GetInstance().SetLogLevelList(savedLevels);
}

} // namespace
