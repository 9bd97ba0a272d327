// Packing a settings folder and unpacking it again; what an unpacking that
// fails half-way leaves behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/Storage/SettingsArchive.h"
#include "common/TestEnvironment.h"

namespace Platform::Storage {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::ReadFile;
using Lumetra::Testing::TemporaryFolder;
using Lumetra::Testing::WriteFile;

TEST(SettingsArchiveTest, AFolderPackedAndUnpackedComesBackWhole)
{
    TemporaryFolder folder;
    // Creates source and WatermarkImage in one call. The archive therefore has to carry a nested
    // folder, while only target itself is made ready for the unpacking.
    fs::create_directories(folder / "source/WatermarkImage");
    WriteFile(folder / "source/PrintSettingYamlFile.yml", "ModelFlag: 1\n");
    // 70000 bytes is more than a 16-bit length can count (65535), so this entry also covers sizes
    // beyond that limit.
    WriteFile(folder / "source/WatermarkImage/picture.png", std::string(70000, '\x7f'));
    fs::create_directories(folder / "target");

    ZipFolder(folder / "source", folder / "settings.zip");
    EXPECT_THROW(ZipFolder(folder / "source", folder / "settings.zip"), std::runtime_error)
        << "an existing archive is not replaced";
    ExtractArchive(folder / "settings.zip", folder / "target");

    EXPECT_EQ(ReadFile(folder / "target/PrintSettingYamlFile.yml"), "ModelFlag: 1\n");
    EXPECT_EQ(ReadFile(folder / "target/WatermarkImage/picture.png"), std::string(70000, '\x7f'));
}

TEST(SettingsArchiveTest, AnUnpackingThatFailsRemovesWhatItWroteAndKeepsWhatWasThere)
{
    TemporaryFolder folder;
    fs::create_directories(folder / "source/sub");
    WriteFile(folder / "source/a.yml", "a");
    WriteFile(folder / "source/sub/b.yml", "b");
    WriteFile(folder / "source/z.yml", "z");
    ZipFolder(folder / "source", folder / "settings.zip");
    fs::create_directories(folder / "target");
    // The one name that clashes: a.yml and sub are still free in the target, z.yml is taken. The
    // checks below hold for any order of the entries, since neither a.yml nor sub may be there
    // after the failure.
    WriteFile(folder / "target/z.yml", "kept");

    // A name clash is reported with the archive's own error type, not as a file system error.
    EXPECT_THROW(ExtractArchive(folder / "settings.zip", folder / "target"), ArchiveFormatError);

    EXPECT_EQ(ReadFile(folder / "target/z.yml"), "kept") << "a taken name is never replaced";
    EXPECT_FALSE(fs::exists(folder / "target/a.yml"));
    EXPECT_FALSE(fs::exists(folder / "target/sub")) << "folders it made go too";
}

TEST(SettingsArchiveTest, Utf8IsCheckedStrictly)
{
    // A hex escape takes in every hex digit that follows it, so the dot after each one matters: a
    // name that went on with a letter from a to f would change the last byte.
    const std::pair<std::string, bool> rows[] = {
        {"PrintSettingYamlFile.yml", true},
        {"\xe5\x8d\xb0\xe5\x88\xb7.yml", true},      // two CJK characters
        {"\xf0\x9f\x96\xa8.png", true},              // a four-byte character
        {"\xff\xfe.yml", false},                     // no UTF-8 lead byte
        {"\xc0\xaf.yml", false},                     // an overlong "/"
        {"\xed\xa0\x80.yml", false},                 // a surrogate
        {"\xe5\x8d.yml", false},                     // cut short
    };
    // The row's text goes into the failure message as raw bytes, so for the invalid rows the
    // expected value helps to tell which one failed.
    for (const auto& [text, valid] : rows) {
        EXPECT_EQ(IsValidUtf8(text), valid) << text;
    }
}

} // namespace
} // namespace Platform::Storage
