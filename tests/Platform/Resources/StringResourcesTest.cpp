/*
 * Checks the lookup of interface texts by map, key and language in per-language YAML tables. The
 * fixture gives each test a temporary strings folder, writes the tables there and collects the
 * reasons sent to the platform log. Each StringResources object is created after its tables are
 * written, since tables are read once and later changes to a file would go unnoticed. The last
 * test leaves the temporary folder aside and looks at the tables shipped with the package.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Resources/StringResources.h"
#include "common/TestEnvironment.h"

using namespace Platform::Resources;
using Lumetra::Testing::TemporaryFolder;
using Lumetra::Testing::WriteFile;

namespace {

// A strings folder of tables written by the test, with the platform log
// captured.
class StringResourcesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_root / "Strings");
        // The sink receives a view, so the text is copied into m_log to outlive the call. The
        // lambda holds a pointer to this fixture, which is why the sink must not stay installed
        // after the test.
        Platform::SetPlatformLogSink(
            [this](std::string_view, std::string_view reason) { m_log.emplace_back(reason); });
    }
    // Runs before the fixture is destroyed, so no later log record can reach a dangling pointer.
    void TearDown() override { Platform::SetPlatformLogSink(nullptr); }

    void Table(const std::string& tag, const std::string& yaml)
    {
        WriteFile(m_root / "Strings" / (tag + ".yml"), yaml);
    }
    std::filesystem::path Folder() const { return m_root / "Strings"; }

    bool Logged(std::string_view part) const
    {
        for (const auto& line : m_log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TemporaryFolder m_root{"lumetra-strings"};
    std::vector<std::string> m_log;
};

TEST_F(StringResourcesTest, EachKeyFallsBackToThePrimarySubtagThenEnglish)
{
    // The three tables overlap on purpose. "Cancel" is in each with a different text, "Help" is
    // missing from ja-JP, and "Plain/Ink" exists only in en-US, so the returned text shows which
    // table answered.
    Table("en-US", "Settings:\n  Ok: OK\n  Cancel: Cancel\n  Help: Help\n  Empty: Shown\n"
                   "PageMediaType:\n  Plain/Ink: Plain paper\n");
    Table("ja", "Settings:\n  Cancel: キャンセル(ja)\n  Help: ヘルプ(ja)\n");
    Table("ja-JP", "Settings:\n  Ok: OK(ja-JP)\n  Cancel: キャンセル\n  Empty: ''\n");
    const StringResources resources(Folder());

    struct Case
    {
        const char* map;
        const char* key;
        const char* language;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Settings", "Ok", "ja-JP", "OK(ja-JP)"},
        {"Settings", "Help", "ja-JP", "ヘルプ(ja)"},            // from the primary subtag's table
        {"PageMediaType", "Plain/Ink", "ja-JP", "Plain paper"}, // from en-US; "/" inside a key
        {"Settings", "Empty", "ja-JP", ""},                     // an empty text is a text
        {"Settings", "Cancel", "de-DE", "Cancel"},              // no table for de: English
        {"Settings", "Cancel", "fr-FR;ja-JP", "キャンセル"},    // a list: each tag in turn
        {"Settings", "Missing", "ja-JP", std::nullopt},
        {"Missing", "Ok", "en-US", std::nullopt},
        {"Settings", "Ok", "../ja-JP", "OK"}, // an ill-formed tag names no file
    };
    // For "fr-FR;ja-JP" neither fr-FR nor fr has a table, so ja-JP answers before the English text
    // is reached. Fallback works per key: "Ok" and "Help" for ja-JP come from different files.
    for (const Case& c : cases) {
        EXPECT_EQ(resources.GetString(c.map, c.key, c.language), c.expected)
            << c.map << "/" << c.key << " in " << c.language;
    }
    // Unlike GetString, this lists one table without fallback: "Ok", "Empty" and "Plain/Ink" are
    // absent because ja.yml does not define them.
    EXPECT_EQ(resources.Identifiers("ja"), (std::vector<std::pair<std::string, std::string>>{
                                               {"Settings", "Cancel"}, {"Settings", "Help"}}));
}

TEST_F(StringResourcesTest, MissingOrMalformedTablesReadAsEmptyWithALogRecord)
{
    struct Case
    {
        const char* name;
        const char* yaml; // null: no file
        const char* logged;
    };
    const Case cases[] = {
        {"no file", nullptr, "no string table"},
        {"not YAML", "Settings: [unclosed\n", "not used"},
        {"a list at the top", "- Settings\n", "expected a mapping from map names"},
        {"a map that is a text", "Settings: OK\n", "map 'Settings'"},
        {"a text that is a list", "Settings:\n  Ok: [a, b]\n", "'Settings/Ok': expected a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        // Removes the table of the previous row, so that a row without YAML really has no file.
        // Removing a file that does not exist is not an error here.
        std::filesystem::remove(Folder() / "en-US.yml");
        if (c.yaml != nullptr) {
            Table("en-US", c.yaml);
        }
        // A new object for each row, because one that has already read en-US would not look at the
        // rewritten file.
        const StringResources resources(Folder());
        EXPECT_EQ(resources.GetString("Settings", "Ok", "en-US"), std::nullopt);
        EXPECT_TRUE(Logged(c.logged)) << (m_log.empty() ? "nothing logged" : m_log.front());
        // Read once: a second lookup logs nothing more.
        const std::size_t records = m_log.size();
        // Asks for a different key, so that the unchanged record count shows the table itself is
        // remembered, not just one failed lookup.
        EXPECT_EQ(resources.GetString("Settings", "Cancel", "en-US"), std::nullopt);
        EXPECT_EQ(m_log.size(), records);
    }
}

TEST_F(StringResourcesTest, PackageTablesAreInTheAssetsOfThePackageFolder)
{
    EXPECT_EQ(StringResources::PackageStringsFolder(),
              std::filesystem::path(LUMETRA_SOURCE_TREE_PACKAGE_DIR) / "Assets" / "Strings");
    EXPECT_TRUE(std::filesystem::is_regular_file(StringResources::PackageStringsFolder() / "en-US.yml"));
}

} // namespace
