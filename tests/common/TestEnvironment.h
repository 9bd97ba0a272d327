#pragma once

#include <filesystem>
#include <string>

namespace Lumetra::Testing {

// A folder below the system's temporary folder, removed with its content when
// the object goes.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& prefix = "lumetra-test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Folder of the test fixtures (tests/fixtures).
std::filesystem::path FixturesDir();

// The folder of real printer attribute sets and XPS files shared with the
// project (../shared beside the checkout). Tests that need it call
// RequireSharedDir(), which skips the test when the folder is absent on a
// developer's machine and fails it on CI.
std::filesystem::path SharedDir();

// The data root of this test process ($LUMETRA_DATA_HOME).
std::filesystem::path DataHome();

// Whole content of a file as bytes in a string; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

}  // namespace Lumetra::Testing

#define LUMETRA_REQUIRE_SHARED_DIR()                                                      \
    do {                                                                                  \
        if (!std::filesystem::is_directory(::Lumetra::Testing::SharedDir())) {            \
            if (std::getenv("CI") != nullptr) {                                           \
                FAIL() << "shared data folder missing: " << ::Lumetra::Testing::SharedDir(); \
            }                                                                             \
            GTEST_SKIP() << "shared data folder missing: " << ::Lumetra::Testing::SharedDir(); \
        }                                                                                 \
    } while (false)
