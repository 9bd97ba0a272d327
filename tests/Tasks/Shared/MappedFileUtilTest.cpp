/*
 * Pins the per-printer cache files: how they are named and sized, what text the information record
 * becomes, and how a cached record decides whether an app or firmware version counts as changed. A
 * record goes from Informations to text through CacheInformation and from text to disk through
 * MappedFileUtil, then back the same way, with the printer name choosing the file. Tests that use
 * these files run inside a ScopedDataHome, whose local folder holds the data directory. One test
 * lets several threads write the same file to check that whole records replace each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Tasks/Shared/CacheInformation.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/Informations.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"

using Lumetra::Testing::ReadFile;
using Lumetra::Testing::ScopedDataHome;
using Lumetra::Testing::WriteFile;
using namespace Tasks::Shared;

namespace {

class MappedFileUtilTest : public ::testing::Test
{
protected:
    // Expected full paths start from this folder, so they hold wherever the data home is placed.
    std::string Local() const { return m_home.LocalFolder().string(); }
    ScopedDataHome m_home;
};

}  // namespace

TEST_F(MappedFileUtilTest, NamesInEveryFormFromTheFileNameSafePrinterName)
{
    struct Case
    {
        std::string printer;
        std::string base;
    };
    // Characters that a file name can't hold are dropped, not replaced: ten of them vanish between
    // a and b in the fourth row. Blanks, parentheses and dots stay, and since a suffix always
    // follows, ".." becomes the start of "..printDeviceCapabilities" and not a path step.
    const Case cases[] = {
        {"Office\\Printer:2", "OfficePrinter2"},
        {"\\\\server\\queue", "serverqueue"},  // a shared printer loses all three backslashes
        {"Lab Printer (2nd floor)", "Lab Printer (2nd floor)"},
        {std::string("a\"<>|\x01\x1f:*?/b"), "ab"},
        {"\\/:*?", ""},  // only invalid characters: the bare suffix
        {"..", ".."},
    };
    for (const auto& c : cases) {
        const std::string caps = c.base + "printDeviceCapabilities";
        const std::string info = c.base + "printDeviceInformations";
        // Both path forms carry the .data extension; FileName gives the mapping name without
        // folder or extension.
        EXPECT_EQ(MappedFileUtil::GetMappedFileName(c.printer, MappedFileNameReturnType::FullPath),
                  Local() + "/data/" + caps + ".data");
        EXPECT_EQ(MappedFileUtil::GetMappedFileName(c.printer, MappedFileNameReturnType::RelativePath),
                  "data/" + caps + ".data");
        EXPECT_EQ(MappedFileUtil::GetMappedFileName(c.printer, MappedFileNameReturnType::FileName), caps);
        EXPECT_EQ(MappedFileUtil::GetInformationMappedFileName(c.printer, MappedFileNameReturnType::FullPath),
                  Local() + "/data/" + info + ".data");
        EXPECT_EQ(MappedFileUtil::GetInformationMappedFileName(c.printer, MappedFileNameReturnType::RelativePath),
                  "data/" + info + ".data");
        EXPECT_EQ(MappedFileUtil::GetInformationMappedFileName(c.printer, MappedFileNameReturnType::FileName), info);
        // Any other form value gives the mapping name.
        EXPECT_EQ(MappedFileUtil::GetInformationMappedFileName(c.printer, static_cast<MappedFileNameReturnType>(7)), info);
    }
}

TEST_F(MappedFileUtilTest, DataSizeIsTheLargerOfNeededAndFileLength)
{
    const std::string path = (m_home.LocalFolder() / "caps.data").string();
    WriteFile(path, std::string(100, 'x'));
    // The file has 100 bytes, so a need of 40 still gives 100 and the existing content fits; a
    // need of 4096 exceeds the file and wins.
    EXPECT_EQ(MappedFileUtil::GetMappedFileDataSize(path, 40), 100);
    EXPECT_EQ(MappedFileUtil::GetMappedFileDataSize(path, 4096), 4096);
    // The length is read from disk whatever the needed size is, so a missing file is an error and
    // doesn't fall back to 40.
    EXPECT_THROW(MappedFileUtil::GetMappedFileDataSize(path + ".missing", 40), std::filesystem::filesystem_error);
}

TEST_F(MappedFileUtilTest, InformationFileReadFailsWhenMissingOrEmpty)
{
    const std::string printer = "Office Printer";
    // The check takes a device and the read takes a name, but both lead to the same file: writing
    // it below under the printer's name changes the answer for the device.
    const Platform::Ipp::IppPrintDevice device("ipp://127.0.0.1:1/ipp/print", printer);
    EXPECT_TRUE(MappedFileUtil::IsNotExistInformationFile(device));
    EXPECT_THROW(MappedFileUtil::GetInformationString(printer), std::filesystem::filesystem_error);

    const std::string path = MappedFileUtil::GetInformationMappedFileName(printer, MappedFileNameReturnType::FullPath);
    // The data folder has to be there before the file can be planted by hand.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFile(path, "");
    EXPECT_FALSE(MappedFileUtil::IsNotExistInformationFile(device));
    // An empty file passes the existence check but still can't be read, so callers can't take
    // existence as a promise of a record.
    EXPECT_THROW(MappedFileUtil::GetInformationString(printer), std::filesystem::filesystem_error);

    WriteFile(path, "AppVersion: 1.0.0.0\n");
    EXPECT_EQ(MappedFileUtil::GetInformationString(printer), "AppVersion: 1.0.0.0\n");
}

// Rewriting the information file with a shorter record must not leave the tail
// of the longer old record behind: every write replaces the whole content.
TEST_F(MappedFileUtilTest, WritingTheInformationFileReplacesTheWholeContent)
{
    const std::string printer = "Office\\Printer:2";
    // Fills every field that the record text shows, which makes this text far longer than the
    // second one; a write that didn't cut the file would leave a visible tail.
    Informations longRecord;
    longRecord.AppVersion = "1.0.0.0";
    longRecord.FWVersion = "2.10.000.123-long-firmware-build-name";
    longRecord.UpdatePDC = 0;
    longRecord.ModelName = "Quorvel Laser Printer With A Long Model Name";
    longRecord.PrinterDivision = "Office Laser Division";
    longRecord.IsCustomSupported = true;
    MappedFileUtil::WriteInformationString(printer, CacheInformation::CreateInformationString(longRecord));

    Informations shortRecord;
    // The other fields stay at their defaults, which keeps the text short.
    shortRecord.AppVersion = "1.1";
    const std::string shortText = CacheInformation::CreateInformationString(shortRecord);
    MappedFileUtil::WriteInformationString(printer, shortText);

    const std::string read = MappedFileUtil::GetInformationString(printer);
    // Comparing the text itself would reveal leftover characters even if the parser put up with
    // them.
    EXPECT_EQ(read, shortText);
    const auto parsed = CacheInformation::ParseInformationString(read);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, shortRecord);
}

TEST(InformationsTest, AppVersionUpdateComparesVersionsNumerically)
{
    struct Case
    {
        std::optional<std::string> cached;
        std::optional<std::string> running;
        bool update;
    };
    // An update is due when the running version is higher than the cached one, or when either is
    // absent or can't be parsed. Parts compare as numbers, so 10 beats 9 where text order would
    // say the opposite. A missing third part ranks below 0, hence 1.2 to 1.2.0 is an update and
    // the reverse isn't. A single number such as "1" doesn't count as a version.
    const Case cases[] = {
        {std::nullopt, "1.0.0.0", true},    // no cached version
        {"1.0.0.0", "1.0.0.0", false},      // equal
        {"1.10.0.0", "1.9.0.0", false},     // numeric, not textual order
        {"1.9.0.0", "1.10.0.0", true},
        {"1.2", "1.2.0", true},             // a present build outranks a missing one
        {"1.2.0", "1.2", false},
        {"2.0.0.0", "1.99.0.0", false},     // an older running version
        {"1.0.0.1", "1.0.0.2", true},
        {"abc", "1.0.0.0", true},           // unparsable cached version: rebuild
        {"1.0.0.0", "1", true},             // unparsable running version: rebuild
        {"1.0.0.0", std::nullopt, true},
    };
    for (const auto& c : cases) {
        Informations cached;
        cached.AppVersion = c.cached;
        EXPECT_EQ(Informations::IsAppVersionUpdate(c.running, cached), c.update)
            << c.cached.value_or("(absent)") << " -> " << c.running.value_or("(absent)");
    }
}

TEST(InformationsTest, UnparsableCachedVersionIsLoggedUnderUserInterface)
{
    ScopedDataHome home;
    auto& logger = DebugUtil::GetInstance();
    // The logger is shared by the whole process, so its levels are put back after the call;
    // otherwise later tests would run with this one's setting. Plain auto makes a copy, which the
    // change on the next line doesn't reach.
    const auto saved = logger.LogLevelList();
    logger.LogLevelList()[LogName::USERINTERFACE] = LogLevel::EXPORT_LOGFILE;
    // The log file needs its folder in place before the call that writes it.
    std::filesystem::create_directories(home.LogsFolder());

    Informations cached;
    cached.AppVersion = "abc";
    // The parse error is caught and logged inside, and the caller just gets true.
    EXPECT_TRUE(Informations::IsAppVersionUpdate("1.0.0.0", cached));
    logger.SetLogLevelList(saved);

    // USERINTERFACE entries go to this file. The search text leaves out the start of the line and
    // the end of the exception message, so only the function name and the reason's prefix are
    // fixed.
    const std::string log = ReadFile(home.LogsFolder() / "UILog.txt");
    EXPECT_NE(log.find("], Function Name = Informations.IsAppVersionUpdate, log Reason = Exception: "),
              std::string::npos)
        << log;
}

TEST(InformationsTest, FirmwareUpdateIsAnyDifferenceInTheText)
{
    struct Case
    {
        std::optional<std::string> cached;
        std::optional<std::string> current;
        bool update;
    };
    // The strings are compared as they are, without reading them as versions: "1.00" differs from
    // "1.0" and "v1" from "V1". Going from 2.0 down to 1.0 counts too, unlike the rule for the app
    // version.
    const Case cases[] = {
        {std::nullopt, "1.0", true},  {"1.00", "1.0", true}, {"1.0", "1.0", false},
        {"2.0", "1.0", true},         {"v1", "V1", true},    {"1.0", std::nullopt, true},
    };
    for (const auto& c : cases) {
        Informations cached;
        cached.FWVersion = c.cached;
        EXPECT_EQ(Informations::IsFWVersionUpdate(c.current, cached), c.update);
    }
}

TEST(InformationsTest, CanonicalModelNameDropsTheFirstWord)
{
    // The result is whatever follows the first blank. Without a blank there is no result, while a
    // blank at the very end gives an empty string, so "Quorvel" and "Quorvel " differ. A leading
    // blank makes the first word empty, and the whole rest is kept.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"Quorvel", std::nullopt},  // one word
        {"Quorvel P-5000", "P-5000"},
        {"Quorvel P-5000 MFP", "P-5000 MFP"},
        {" P-5000", "P-5000"},  // starts with a blank
        {"Quorvel ", ""},
    };
    for (const auto& [name, canonical] : cases) {
        EXPECT_EQ(Informations::GetCanonicalModelName(name), canonical) << name.value_or("(absent)");
    }
}

TEST(CacheInformationTest, RecordTextHasTheSixKeysInOrderAndReadsBack)
{
    Informations fresh;
    // Starting at -1 keeps a record that was never given a value apart from one holding 0 or 1.
    EXPECT_EQ(fresh.UpdatePDC, -1);
    EXPECT_FALSE(fresh.AppVersion.has_value());
    EXPECT_FALSE(fresh.IsCustomSupported);

    Informations record;
    record.AppVersion = "1.2.3.4";
    record.FWVersion = "1.00";
    record.UpdatePDC = 1;
    record.ModelName = "Quorvel P-5000";
    record.PrinterDivision = "Office";
    record.IsCustomSupported = true;
    const std::string text = CacheInformation::CreateInformationString(record);
    // Compared in full because the order of the keys and the final line break belong to the stored
    // format.
    EXPECT_EQ(text,
              "AppVersion: 1.2.3.4\nFWVersion: 1.00\nUpdatePDC: 1\nModelName: Quorvel P-5000\n"
              "PrinterDivision: Office\nIsCustomSupported: true\n");
    EXPECT_EQ(CacheInformation::ParseInformationString(text), record);
    // A record with absent values has to survive the round trip too, with absence coming back as
    // absence.
    EXPECT_EQ(CacheInformation::ParseInformationString(CacheInformation::CreateInformationString(fresh)), fresh);

    // Strict reading: errors reach the caller.
    EXPECT_THROW(CacheInformation::ParseInformationString("AppVersion: 1.0\nColour: red\n"), std::runtime_error);
    // UpdatePDC holds a number, so a word in its place is refused and not turned into a default.
    EXPECT_THROW(CacheInformation::ParseInformationString("UpdatePDC: yes\n"), std::runtime_error);
}

TEST(CacheInformationTest, DictionaryTextIsKeyColonValueLinesWithoutQuoting)
{
    EXPECT_EQ(CacheInformation::CreateInformationStringFromDictionary({}), "");
    EXPECT_EQ(CacheInformation::CreateInformationStringFromDictionary({{"A", "1"}, {"B", "x"}}), "A: 1\nB: x\n");
    // The value's own colon is written unescaped, so the line has two separators; a reader gets K
    // and "a: b" back only by splitting at the first.
    EXPECT_EQ(CacheInformation::CreateInformationStringFromDictionary({{"K", "a: b"}}), "K: a: b\n");
}

TEST_F(MappedFileUtilTest, ConcurrentInformationWritesLeaveOneWholeRecord)
{
    const std::string printer = "Office Printer";
    std::vector<std::string> texts;
    // The records differ in letter and length, from 200 times 'a' to 800 times 'd', so a mix of
    // two writes or a leftover tail can't equal any of the four texts.
    for (int i = 0; i < 4; ++i) {
        Informations record;
        record.AppVersion = "1.0.0." + std::to_string(i);
        record.ModelName = std::string(static_cast<size_t>(200 * (i + 1)), static_cast<char>('a' + i));
        texts.push_back(CacheInformation::CreateInformationString(record));
    }
    std::vector<std::thread> writers;
    for (const auto& text : texts) {
        // Each thread owns a copy of its text. The printer name is shared by reference, which
        // holds because the threads are joined before it goes out of scope.
        writers.emplace_back([&printer, text] {
            for (int n = 0; n < 50; ++n) {
                MappedFileUtil::WriteInformationString(printer, text);
            }
        });
    }
    for (auto& writer : writers) {
        // Reading starts only after all 200 writes are done, so the file is at rest.
        writer.join();
    }
    const std::string result = MappedFileUtil::GetInformationString(printer);
    // Which thread writes last is open, so any of the four texts is accepted as long as it is
    // whole.
    EXPECT_NE(std::find(texts.begin(), texts.end(), result), texts.end()) << result.substr(0, 80);
    // Counts the entries of the data folder by walking from its first entry to the end iterator;
    // the information file has to be the only one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_home.LocalFolder() / "data"),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}
