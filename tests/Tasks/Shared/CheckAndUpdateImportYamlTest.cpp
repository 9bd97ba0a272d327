/*
 * Checks how settings files in an import folder are vetted and then taken over into the app's own
 * YAML folder. The Check functions append to a shared result list: the file's name when it can be
 * imported, "false" when it cannot. The Update functions merge an imported file into a local one
 * and return whether they did. Each test writes its files into the temporary folders of the
 * fixture, calls the functions and compares the result list, the files left behind and, in places,
 * the printing log. Refused input must leave the existing files as they were.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Tasks/Shared/CheckAndUpdateImportYaml.h"
#include "Tasks/Shared/ImportYamlTestSupport.h"

using namespace Tasks::Shared;
using namespace Lumetra::Testing;
using Results = CheckAndUpdateImportYaml::CheckResults;

namespace {

// A print settings file that passes its check. The map holds three keys that the window-only file
// takes over and one, JobTonerSaveMode, that it does not. PageBackgroudColor is absent, and the
// window values test relies on that to see a local colour replaced by an empty text.
std::string PrintSettingText()
{
    PrintSettingYamlFile record;
    record.ModelFlag = 3;
    record.PrinterName = "Office";
    record.PrintSetting = YamlStringMap{{"PageFontName", "Arial"},
                                        {"PageFontColor", "Red,16711680"},
                                        {"PageCustomWatermarkSettingsFirst", "Draft"},
                                        {"JobTonerSaveMode", "On"}};
    return SerializeYaml(record);
}

// A watermark list with one entry, written by the same serializer as the app's records so that it
// reads back without errors. It serves for the JP and the Other file alike.
std::string WatermarkText()
{
    WatermarkYamlItem item;
    item.Title = "Draft";
    item.Size = 72;
    WatermarkYamlFile record;
    record.Watermark = std::vector<WatermarkYamlItem>{item};
    return SerializeYaml(record);
}

// A list of one profile, used under the mono laser and the inkjet file name alike: the checks tell
// the kinds apart by file name, not by content.
std::string ProfilesText()
{
    PrintProfileYamlItem item;
    item.PresetID = 1;
    item.Title = "Eco";
    item.SettingInfos = {{"JobTonerSaveMode", "On"}};
    PrintProfileYamlFile record;
    record.PrintProfileInfos = std::vector<PrintProfileYamlItem>{item};
    return SerializeYaml(record);
}

// googletest builds a new fixture for every test, so files and log lines of one test are not seen
// by the next. Within a test they stay, and loops over cases have to clear the folders themselves.
class CheckAndUpdateImportYamlTest : public ::testing::Test
{
  protected:
    // Writing under a name that already exists replaces the file, which the tests use to turn a
    // good file into a broken one halfway through.
    void Put(const std::string& name, const std::string& content) const
    {
        WriteFile(Import() / name, content);
    }
    std::filesystem::path Import() const { return m_folders.Import(); }
    std::filesystem::path Yaml() const { return m_folders.Yaml(); }

    ImportFolders m_folders;
};

// Runs the checks first on an empty folder, where each of the five calls adds one "false", and
// then on a filled one. The entries come in the order of the calls, so the order of the calls
// below has to match the expected lists.
TEST_F(CheckAndUpdateImportYamlTest, EachCheckNamesItsFileOrSaysFalse)
{
    Results results;
    EXPECT_FALSE(CheckAndUpdateImportYaml::CheckPrintSettingYamlFile(LogName::PRINTING, Import(), results));
    CheckAndUpdateImportYaml::CheckUserDefinedColorYamlFile(LogName::PRINTING, Import(), results);
    CheckAndUpdateImportYaml::CheckWatermarkFile(LogName::PRINTING, Import(), results);
    CheckAndUpdateImportYaml::CheckAllPrintProfiles(LogName::PRINTING, Import(), results, 1);
    CheckAndUpdateImportYaml::CheckUserDefinedSizeYamlFile(LogName::PRINTING, Import(), true, results);
    EXPECT_EQ(results, (Results{"false", "false", "false", "false", "false"}));

    Put("PrintSettingYamlFile.yml", PrintSettingText());
    Put("UserDefinedColorYamlFile.yml", "Colors:\n  - ColorName: Sky\n    ColorInt: 8900331\n");
    Put("UserDefinedSizeYamlFile.yml", SerializeYaml(SizeFile({PaperItem("Card", 90, 1, "x")}, {}, 1)));
    Put("WatermarkSampleFileJP.yml", WatermarkText());
    Put("MonoLaserPrintProfiles.yml", ProfilesText());
    // The checks append and do not clear, so without this the five "false" entries of the first
    // round would still lead the list.
    results.clear();
    const auto record =
        CheckAndUpdateImportYaml::CheckPrintSettingYamlFile(LogName::PRINTING, Import(), results);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ModelFlag, 3);
    CheckAndUpdateImportYaml::CheckUserDefinedColorYamlFile(LogName::PRINTING, Import(), results);
    // With the flag off the size check adds no entry at all, not even "false", although the file
    // is there. That is why five calls give four entries below.
    CheckAndUpdateImportYaml::CheckUserDefinedSizeYamlFile(LogName::PRINTING, Import(), false,
                                                           results); // off
    CheckAndUpdateImportYaml::CheckUserDefinedSizeYamlFile(LogName::PRINTING, Import(), true, results);
    CheckAndUpdateImportYaml::CheckWatermarkFile(LogName::PRINTING, Import(), results); // only JP
    EXPECT_EQ(results, (Results{"PrintSettingYamlFile.yml", "UserDefinedColorYamlFile.yml",
                                "UserDefinedSizeYamlFile.yml", "false"}));

    // Both watermark files: one entry each, JP first.
    Put("WatermarkSampleFileOther.yml", WatermarkText());
    results.clear();
    CheckAndUpdateImportYaml::CheckWatermarkFile(LogName::PRINTING, Import(), results);
    EXPECT_EQ(results, (Results{"WatermarkSampleFileJP.yml", "WatermarkSampleFileOther.yml"}));
    // The broken JP file gives "false" in its own place and the Other file is still checked. This
    // differs from a missing file: with JP alone in the folder the whole pair gave a single
    // "false".
    Put("WatermarkSampleFileJP.yml", "Watermark: {\n");
    results.clear();
    CheckAndUpdateImportYaml::CheckWatermarkFile(LogName::PRINTING, Import(), results);
    EXPECT_EQ(results, (Results{"false", "WatermarkSampleFileOther.yml"}));
}

// The model kind chooses which profile file is looked for: 1 the inkjet file, 2 the colour laser
// file, and 3, 0 and -1 the mono laser file. With just the mono file present, kinds 1 and 2 must
// fail and not fall back to it.
TEST_F(CheckAndUpdateImportYamlTest, ProfilesOfTheModelKind)
{
    Put("MonoLaserPrintProfiles.yml", ProfilesText());
    const std::pair<int32_t, const char*> cases[] = {
        {3, "MonoLaserPrintProfiles.yml"},
        {0, "MonoLaserPrintProfiles.yml"},
        {-1, "MonoLaserPrintProfiles.yml"},
        {1, "false"}, // InkjetPrintProfiles.yml is missing
        {2, "false"}, // ColorLaserPrintProfiles.yml is missing
    };
    for (const auto& [kind, expected] : cases) {
        // The list starts with an entry so that a check which replaced or cleared the list,
        // instead of appending to it, would be caught.
        Results results{"earlier"};
        CheckAndUpdateImportYaml::CheckAllPrintProfiles(LogName::PRINTING, Import(), results, kind);
        EXPECT_EQ(results, (Results{"earlier", expected})) << kind;
    }
    Put("InkjetPrintProfiles.yml", ProfilesText());
    Results results;
    CheckAndUpdateImportYaml::CheckAllPrintProfiles(LogName::PRINTING, Import(), results, 1);
    EXPECT_EQ(results, (Results{"InkjetPrintProfiles.yml"}));
}

// Lists longer than the window lets a user make them fail their check: the
// sizes, colours, watermarks and user profiles beside the built-in samples.
TEST_F(CheckAndUpdateImportYamlTest, ListsPastTheWindowsBoundsFailTheirCheck)
{
    // Builds the user's colours first and the samples after them. What marks an entry as a sample
    // is its LangKey: colours(20, 7) gives entries 0 to 19 without one and entries 20 to 26 with
    // "Sample20" to "Sample26".
    const auto colours = [](std::size_t user, std::size_t samples) {
        UserDefinedColorYamlFile record;
        record.Colors.emplace();
        for (std::size_t i = 0; i < user + samples; ++i) {
            CustomDefinedColorYamlItem item;
            item.ColorName = "Colour " + std::to_string(i);
            item.ColorInt = static_cast<int32_t>(i);
            if (i >= user) {
                item.LangKey = "Sample" + std::to_string(i);
            }
            record.Colors->push_back(item);
        }
        return SerializeYaml(record);
    };
    // Each size gets its own name and its own number, from 1 up to the count, so that a refusal
    // can be put down to the length of the list and not to duplicates.
    const auto sizes = [](std::size_t count) {
        std::vector<UserDefinedPaperYamlItem> paper;
        for (std::size_t i = 0; i < count; ++i) {
            paper.push_back(PaperItem(("Card " + std::to_string(i)).c_str(), 90, static_cast<int32_t>(i + 1), ""));
        }
        return SerializeYaml(SizeFile(paper, {}, static_cast<int32_t>(count)));
    };
    // The entries are left at their default values, because only their number matters here.
    const auto watermarks = [](std::size_t count) {
        WatermarkYamlFile record;
        record.Watermark = std::vector<WatermarkYamlItem>(count);
        return SerializeYaml(record);
    };
    // Works like the colours: the user's profiles come first, and a LangKey marks the presets that
    // follow. PresetID runs through both groups without a gap or a repeat.
    const auto profiles = [](std::size_t user, std::size_t samples) {
        PrintProfileYamlFile record;
        record.PrintProfileInfos.emplace();
        for (std::size_t i = 0; i < user + samples; ++i) {
            PrintProfileYamlItem item;
            item.PresetID = static_cast<int32_t>(i);
            item.Title = "Profile " + std::to_string(i);
            if (i >= user) {
                item.LangKey = "Preset" + std::to_string(i);
            }
            record.PrintProfileInfos->push_back(item);
        }
        return SerializeYaml(record);
    };
    struct Case
    {
        const char* name;
        const char* file;
        std::string content;
        bool accepted;
    };
    // The pairs sit on both sides of each bound. Built-in entries do not use up the user's share:
    // 20 colours with 7 samples make 27 and pass, and 20 profiles with 5 presets make 25 and pass.
    // Samples are not unbounded either, as a list of 21 of them fails.
    const Case cases[] = {
        {"20 sizes", "UserDefinedSizeYamlFile.yml", sizes(20), true},
        {"21 sizes", "UserDefinedSizeYamlFile.yml", sizes(21), false},
        {"20 colours beside the samples", "UserDefinedColorYamlFile.yml", colours(20, 7), true},
        {"21 colours", "UserDefinedColorYamlFile.yml", colours(21, 0), false},
        {"10,000 colours", "UserDefinedColorYamlFile.yml", colours(10000, 0), false},
        {"a sample list of 21", "UserDefinedColorYamlFile.yml", colours(0, 21), false},
        {"100 watermarks", "WatermarkSampleFileJP.yml", watermarks(100), true},
        {"101 watermarks", "WatermarkSampleFileJP.yml", watermarks(101), false},
        {"20 profiles beside the presets", "MonoLaserPrintProfiles.yml", profiles(20, 5), true},
        {"21 profiles", "MonoLaserPrintProfiles.yml", profiles(21, 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty import folder, so that a file left by an earlier case
        // cannot be the one that is checked.
        std::filesystem::remove_all(Import());
        std::filesystem::create_directories(Import());
        Put(c.file, c.content);
        // The watermark check gives one entry per file only when both files exist, so this good
        // second file is needed for the JP entry to stand by itself. The other checks do not look
        // at it.
        Put("WatermarkSampleFileOther.yml", WatermarkText());
        Results results;
        const std::string file = c.file;
        if (file == "UserDefinedSizeYamlFile.yml") {
            CheckAndUpdateImportYaml::CheckUserDefinedSizeYamlFile(LogName::PRINTING, Import(), true, results);
        } else if (file == "UserDefinedColorYamlFile.yml") {
            CheckAndUpdateImportYaml::CheckUserDefinedColorYamlFile(LogName::PRINTING, Import(), results);
        } else if (file == "WatermarkSampleFileJP.yml") {
            CheckAndUpdateImportYaml::CheckWatermarkFile(LogName::PRINTING, Import(), results);
            results.pop_back(); // the other watermark file's entry
        } else {
            CheckAndUpdateImportYaml::CheckAllPrintProfiles(LogName::PRINTING, Import(), results, 3);
        }
        EXPECT_EQ(results, (Results{c.accepted ? c.file : "false"}));
    }
    // The reason for a refusal goes to the printing log, since the result list just says "false".
    // The log is still there after the loop, which empties nothing but the import folder.
    EXPECT_NE(m_folders.PrintingLog().find("refused: 21 sizes (at most 20)"), std::string::npos);
}

// Import folders come from outside. Whatever stands under a file's name,
// the check says "false" without reading anything it should not.
TEST_F(CheckAndUpdateImportYamlTest, HostileImportEntriesFailTheirCheck)
{
    // Holds a perfectly valid settings file outside the import folder. If the check followed the
    // link to it, it would succeed, so a "false" shows that the link itself was refused.
    TemporaryFolder outside("lumetra-outside");
    WriteFile(outside / "settings.yml", PrintSettingText());
    struct Case
    {
        const char* name;
        // Run inside the loop and not while the table is built, because all cases use the same
        // path and would otherwise get in each other's way.
        std::function<void()> make; // makes "PrintSettingYamlFile.yml"
    };
    const std::filesystem::path entry = Import() / "PrintSettingYamlFile.yml";
    const Case cases[] = {
        {"a YAML error", [&] { Put("PrintSettingYamlFile.yml", "PrintSetting: [\n"); }},
        {"a key the record does not have", [&] { Put("PrintSettingYamlFile.yml", "Colour: red\n"); }},
        {"an empty body", [&] { Put("PrintSettingYamlFile.yml", ""); }},
        {"an alias", [&] { Put("PrintSettingYamlFile.yml", "PrinterName: &a x\nPrintSetting: {k: *a}\n"); }},
        {"a link to a file elsewhere",
         [&] { std::filesystem::create_symlink(outside / "settings.yml", entry); }},
        {"a folder", [&] { std::filesystem::create_directory(entry); }},
        {"a pipe that would never end", [&] { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); }},
        {"a valid file just past the size bound",
         [&] {
             // Padding in a comment keeps the file valid YAML.
             std::string text = PrintSettingText() + "# ";
             // Fills up to exactly LargestImportFile bytes; the line break added on the next line
             // makes it one byte more. As the padding is a comment, the size is the one thing
             // wrong with the file.
             text.append(CheckAndUpdateImportYaml::LargestImportFile + 1 - text.size() - 1, 'x');
             Put("PrintSettingYamlFile.yml", text + "\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case made, be it a file, a folder, a pipe or a link.
        // remove_all does not follow a symbolic link, so the file outside stays in place.
        std::filesystem::remove_all(entry);
        c.make();
        Results results;
        // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
        // does here. The time bound shows that the check came back without waiting.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(
            CheckAndUpdateImportYaml::CheckPrintSettingYamlFile(LogName::PRINTING, Import(), results));
        EXPECT_EQ(results, (Results{"false"}));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    }
    // These messages show that the entries were refused for their kind and their size, and not
    // because of some later YAML error.
    EXPECT_NE(m_folders.PrintingLog().find("not a regular file"), std::string::npos);
    EXPECT_NE(m_folders.PrintingLog().find("larger than"), std::string::npos);
}

TEST_F(CheckAndUpdateImportYamlTest, ImportedSizesReplaceTheLocalOnesAndMarkEveryPrinter)
{
    // The two files differ in every part, so the result shows where each part comes from. The
    // sizes come from the import, with the 1 of "Card" set to 0 and the keys emptied. The printer
    // map and the count of 3 stay local: "Elsewhere" and the 9 are dropped, and PrinterA and
    // PrinterB go from 0 to 1.
    Put("UserDefinedSizeYamlFile.yml",
        SerializeYaml(SizeFile({PaperItem("Card", 90, 1, "CustomDefinedPaperSize4"),
                                PaperItem("Tag", 50, 0, "CustomDefinedPaperSize5")},
                               {{"Elsewhere", 0}}, 9)));
    WriteFile(Yaml() / "UserDefinedSizeYamlFile.yml",
              SerializeYaml(SizeFile({PaperItem("Old", 70, 0, "CustomDefinedPaperSize1")},
                                     {{"PrinterA", 0}, {"PrinterB", 0}}, 3)));
    EXPECT_TRUE(CheckAndUpdateImportYaml::UpdateUserDefinedSizeYamlFile(LogName::PRINTING, Import(), Yaml()));
    EXPECT_EQ(ReadRecord<UserDefinedSizeYamlFile>(Yaml() / "UserDefinedSizeYamlFile.yml"),
              SizeFile({PaperItem("Card", 90, 0, ""), PaperItem("Tag", 50, 0, "")},
                       {{"PrinterA", 1}, {"PrinterB", 1}}, 3));
    // A successful update uses up the import file, unlike the window values update further down,
    // which leaves its file in place.
    EXPECT_FALSE(std::filesystem::exists(Import() / "UserDefinedSizeYamlFile.yml"));
}

TEST_F(CheckAndUpdateImportYamlTest, SizesThatCannotBeTakenOverLeaveBothFilesAsTheyAre)
{
    // The cases below keep bare pointers into these two strings, so both have to be named
    // variables that live as long as the table.
    const std::string goodImport = SerializeYaml(SizeFile({PaperItem("Card", 90, 1, "x")}, {}, 1));
    const std::string goodLocal =
        SerializeYaml(SizeFile({PaperItem("Old", 70, 0, "y")}, {{"PrinterA", 0}}, 2));
    struct Case
    {
        const char* name;
        const char* importText; // null: no import file
        const char* localText;  // null: no local file
    };
    const Case cases[] = {
        {"no import file", nullptr, goodLocal.c_str()},
        {"an import that does not read", "Paper: [\n", goodLocal.c_str()},
        {"an import without a Paper list", "CustomDefinedPaperSizeCount: 2\n", goodLocal.c_str()},
        {"no local file", goodImport.c_str(), nullptr},
        {"a local file without an UpdatePrint map", goodImport.c_str(), "CustomDefinedPaperSizeCount: 2\n"},
        {"a local file that does not read", goodImport.c_str(), "UpdatePrint: [\n"},
    };
    const auto importPath = Import() / "UserDefinedSizeYamlFile.yml";
    const auto localPath = Yaml() / "UserDefinedSizeYamlFile.yml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(importPath);
        std::filesystem::remove(localPath);
        if (c.importText) {
            WriteFile(importPath, c.importText);
        }
        if (c.localText) {
            WriteFile(localPath, c.localText);
        }
        EXPECT_FALSE(
            CheckAndUpdateImportYaml::UpdateUserDefinedSizeYamlFile(LogName::PRINTING, Import(), Yaml()));
        // A file that was absent must not have been created, and one that was present must still
        // be there, byte for byte. Together these checks rule out a half-done update, such as an
        // import removed before the local file was found unreadable.
        EXPECT_EQ(std::filesystem::exists(importPath), c.importText != nullptr);
        EXPECT_EQ(std::filesystem::exists(localPath), c.localText != nullptr);
        if (c.importText) {
            EXPECT_EQ(ReadFile(importPath), c.importText);
        }
        if (c.localText) {
            EXPECT_EQ(ReadFile(localPath), c.localText);
        }
    }
    EXPECT_NE(m_folders.PrintingLog().find("nothing taken over"), std::string::npos);
}

TEST_F(CheckAndUpdateImportYamlTest, WindowValuesAreTakenIntoThePrintersWindowOnlyFile)
{
    // The local values all differ from what the update should write, so that a field which was not
    // touched shows up in the comparison.
    OnlyUISettingYamlFile local;
    local.AlwaysShowPrintProfilesTabFirst = true;
    local.PaperSizeSelectedIndex = 4;
    local.FitToPaperSizeSelectedIndex = 2;
    local.PageBackgroudColor = "Blue,255";
    local.OriginalDefaultPaperSize = "ISOA4";
    const auto localPath = Yaml() / "OfficeOnlyUISettingYamlFile.yml";
    WriteFile(localPath, SerializeYaml(local));
    Put("PrintSettingYamlFile.yml", PrintSettingText());

    EXPECT_TRUE(
        CheckAndUpdateImportYaml::UpdateOnlyUISettingYamlFile(LogName::PRINTING, Import(), Yaml(), "Office"));
    // Starting from the local record makes the comparison cover the fields that must stay, such as
    // OriginalDefaultPaperSize. Both selected indexes go back to -1. The text fields come from the
    // imported map, and a key missing there empties the field instead of keeping the local
    // "Blue,255".
    OnlyUISettingYamlFile expected = local;
    expected.PaperSizeSelectedIndex = -1;
    expected.FitToPaperSizeSelectedIndex = -1;
    expected.PageFontName = "Arial";
    expected.PageFontColor = "Red,16711680";
    expected.PageBackgroudColor = ""; // not in the imported map
    expected.PageCustomWatermarkSettingsFirst = "Draft";
    expected.PageCustomWatermarkSettingsOther = "";
    EXPECT_EQ(ReadRecord<OnlyUISettingYamlFile>(localPath), expected);
    EXPECT_TRUE(std::filesystem::exists(Import() / "PrintSettingYamlFile.yml")); // the caller moves it
}

TEST_F(CheckAndUpdateImportYamlTest, WindowValuesThatCannotBeTakenOverWriteNothing)
{
    // Kept as text, so that the later comparisons notice even a rewrite of the file with the same
    // values.
    const std::string localText = SerializeYaml(OnlyUISettingYamlFile{});
    const auto localPath = Yaml() / "OfficeOnlyUISettingYamlFile.yml";

    // No window-only file: none is made.
    Put("PrintSettingYamlFile.yml", PrintSettingText());
    EXPECT_FALSE(
        CheckAndUpdateImportYaml::UpdateOnlyUISettingYamlFile(LogName::PRINTING, Import(), Yaml(), "Office"));
    EXPECT_FALSE(std::filesystem::exists(localPath));

    // Imported settings that do not read: the window-only file stays.
    WriteFile(localPath, localText);
    Put("PrintSettingYamlFile.yml", "PrintSetting: [\n");
    EXPECT_FALSE(
        CheckAndUpdateImportYaml::UpdateOnlyUISettingYamlFile(LogName::PRINTING, Import(), Yaml(), "Office"));
    EXPECT_EQ(ReadFile(localPath), localText);

    // A base name that would leave the folder is refused before anything is touched.
    Put("PrintSettingYamlFile.yml", PrintSettingText());
    // With this folder in place, "sub/../Office" leads to the existing window-only file. Without
    // it the path could not be resolved, and the call would fail for that reason even if the name
    // itself were accepted.
    std::filesystem::create_directories(Yaml() / "sub");
    const auto escaped = Yaml() / "sub" / ".." / "OfficeOnlyUISettingYamlFile.yml";
    // The settings file is valid and the local file exists, so the base name is the one reason
    // left to refuse. The absolute name matters because joining a folder with an absolute path
    // drops the folder.
    for (const char* baseName : {"sub/../Office", "../yaml/Office", "/tmp/Office"}) {
        EXPECT_FALSE(CheckAndUpdateImportYaml::UpdateOnlyUISettingYamlFile(LogName::PRINTING, Import(),
                                                                           Yaml(), baseName))
            << baseName;
    }
    EXPECT_EQ(ReadFile(escaped), localText);
}

} // namespace
