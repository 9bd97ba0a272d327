// Replacing files whole, alone or several with their flushes made together: a
// failure at any step leaves each file old or new, never a mix, and no
// temporary file behind.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Tasks/Shared/FileReplace.h"
#include "common/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::ReadFile;
using Lumetra::Testing::TemporaryFolder;
using Lumetra::Testing::WriteFile;
using Tasks::Shared::FileContent;
using Tasks::Shared::ReplaceFilesContent;

// The names in the folder, sorted.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileReplaceTest, SeveralFilesAreReplacedWholeKeepingTheirPermissions)
{
    const TemporaryFolder folder;
    WriteFile(folder / "a.data", std::string(500, 'a'));
    ::chmod((folder / "a.data").c_str(), 0600);
    const FileContent files[] = {{folder / "a.data", "new a"}, {folder / "b.data", "new b"}};
    ReplaceFilesContent(files);
    EXPECT_EQ(ReadFile(folder / "a.data"), "new a");
    EXPECT_EQ(ReadFile(folder / "b.data"), "new b");
    EXPECT_EQ(fs::status(folder / "a.data").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"a.data", "b.data"}));
}

TEST(FileReplaceTest, AFailureLeavesEachFileOldOrNewAndNoTemporaryFile)
{
    struct Case
    {
        const char* what;
        std::string second;       // the second file's name in the folder
        bool firstReplaced;       // the first file holds its new content afterwards
    };
    const Case cases[] = {
        // Its temporary file cannot be made: nothing is renamed yet.
        {"the second file's folder is missing", "missing/b.data", false},
        // Every temporary file is written and flushed; the second rename fails.
        {"the second file's name is a folder's", "folder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TemporaryFolder folder;
        WriteFile(folder / "a.data", "old a");
        fs::create_directory(folder / "folder");
        const FileContent files[] = {{folder / "a.data", "new a"}, {folder / c.second, "new b"}};
        EXPECT_THROW(ReplaceFilesContent(files), fs::filesystem_error);
        EXPECT_EQ(ReadFile(folder / "a.data"), c.firstReplaced ? "new a" : "old a");
        EXPECT_TRUE(fs::is_directory(folder / "folder"));
        EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"a.data", "folder"}));
        EXPECT_TRUE(fs::is_empty(folder / "folder"));
    }
}

} // namespace
