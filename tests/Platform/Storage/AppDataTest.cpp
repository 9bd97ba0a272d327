/*
 * Checks where the app keeps its data and how outside names become file names. The fixture tests
 * change environment variables and compare the resulting folders; the fixture records the
 * variables before each test and puts them back afterwards. The remaining tests need no
 * environment and cover two different treatments of a name: FileNameSafe drops characters and
 * always returns a text, while ConfinedPath changes nothing and throws when the name could leave
 * the folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "Platform/Storage/AppData.h"

using Platform::Storage::AppData;
using Platform::Storage::ConfinedPath;
using Platform::Storage::FileNameSafe;

namespace {

// Saves the variables the data folders come from and puts them back afterwards.
class AppDataEnvironment : public testing::Test
{
protected:
    static constexpr const char* Names[] = {"LUMETRA_DATA_HOME", "XDG_DATA_HOME", "HOME", "LUMETRA_PACKAGE_DIR"};

    void SetUp() override
    {
        // Only records the values and does not clear them, so a test must set or unset each
        // variable its result depends on. The copy is needed because setenv may invalidate the
        // pointer from getenv.
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }

    void TearDown() override
    {
        // nullopt goes through Set to unsetenv, so a variable that was unset before the test does
        // not come back as an empty one.
        for (const auto& [name, value] : m_saved) {
            Set(name, value);
        }
    }

    static void Set(const std::string& name, const std::optional<std::string>& value)
    {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace

TEST_F(AppDataEnvironment, DataRootFollowsTheVariablesInOrderOfPrecedence)
{
    struct Case
    {
        std::optional<std::string> dataHome, xdg, home;
        std::string root;
    };
    // An empty variable counts as unset.
    const Case cases[] = {
        {"/d", "/x", "/h", "/d"},
        {std::nullopt, "/x", "/h", "/x/lumetra"},
        {"", "/x", "/h", "/x/lumetra"},
        {std::nullopt, std::nullopt, "/h", "/h/.local/share/lumetra"},
        {"", "", "/h", "/h/.local/share/lumetra"},
    };
    // LUMETRA_DATA_HOME is taken as the root itself, whereas the other two get a subfolder: "/x"
    // in XDG_DATA_HOME gives "/x/lumetra". The settings database then lies in a sibling of
    // LocalState, not inside it.
    for (const auto& c : cases) {
        Set("LUMETRA_DATA_HOME", c.dataHome);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        SCOPED_TRACE(c.root);
        EXPECT_EQ(AppData::DataRoot(), c.root);
        EXPECT_EQ(AppData::LocalFolder(), std::filesystem::path(c.root) / "LocalState");
        EXPECT_EQ(AppData::SettingsDatabasePath(), std::filesystem::path(c.root) / "Settings" / "settings.db");
    }
}

TEST_F(AppDataEnvironment, NoDataRootWithoutAnyVariable)
{
    Set("LUMETRA_DATA_HOME", std::nullopt);
    Set("XDG_DATA_HOME", std::nullopt);
    Set("HOME", std::nullopt);
    EXPECT_THROW(AppData::DataRoot(), std::runtime_error);
}

TEST_F(AppDataEnvironment, PackageFolderVariableWinsOverTheBuiltInFolders)
{
    Set("LUMETRA_PACKAGE_DIR", "/opt/assets");
    EXPECT_EQ(AppData::PackageFolder(), "/opt/assets");
    Set("LUMETRA_PACKAGE_DIR", std::nullopt);
    // Without the variable the folder depends on the build or installation, so the test asks only
    // that it exists.
    EXPECT_TRUE(std::filesystem::is_directory(AppData::PackageFolder()));
}

TEST(FileNameSafeTest, RemovesExactlyTheForbiddenCharacters)
{
    struct Case
    {
        std::string name, safe;
    };
    // Dropped characters leave no placeholder, so different names can become equal: "a/b\c" and
    // "abc" both give "abc". Dots stay, so "../../etc" turns into "....etc". The length 3 keeps
    // the NUL inside the string, and the literal is split before "end" because "\x1f" would
    // otherwise take the "e" as another hex digit.
    const Case cases[] = {
        {"Office Printer", "Office Printer"},
        {"\"<>|:*?\\/", ""},
        {"HP LaserJet 400 M401 (10.0.0.5:631)", "HP LaserJet 400 M401 (10.0.0.5631)"},
        {"a/b\\c", "abc"},
        {"../../etc", "....etc"},
        {std::string("a\0b", 3), "ab"},
        {"tab\tnew\nline\x1f" "end", "tabnewlineend"},
        // DEL and non-ASCII text are not in the list and stay.
        {"del\x7f", "del\x7f"},
        {"Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac [1] {x} #2 'q' .", "Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac [1] {x} #2 'q' ."},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameSafe(c.name), c.safe) << "name: " << c.name;
    }
}

TEST(ConfinedPathTest, RefusesNamesThatLeaveTheFolder)
{
    const std::string refused[] = {
        "", ".", "..", "a/b", "../x", "/etc/passwd", "a\\b", "..\\x", "x/", std::string("a\0b", 3),
    };
    for (const auto& name : refused) {
        // Only std::invalid_argument counts as a refusal; an exception of another type leaves the
        // loop and fails the test.
        try {
            ConfinedPath("/data/yaml", name);
            ADD_FAILURE() << "accepted: " << name;
        } catch (const std::invalid_argument& error) {
            // The message names the refused name (up to a NUL, where what() ends).
            EXPECT_NE(std::string(error.what()).find(name.c_str()), std::string::npos) << error.what();
        }
    }
}

TEST(ConfinedPathTest, JoinsPlainNames)
{
    // Two dots are refused only as the whole name, so "..." and "a..b" pass. A check that searched
    // for ".." anywhere in the name would fail here.
    for (const std::string name : {"...", "a..b", ".hidden", "Office Printer.yaml", "Caf\xc3\xa9"}) {
        EXPECT_EQ(ConfinedPath("/data/yaml", name), std::filesystem::path("/data/yaml") / name);
    }
}
