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

// The real printer attribute sets and XPS documents the tests use
// (tests/fixtures/real: printers/, xps/ and their second-set/ folders), copied
// byte for byte from their sources as SOURCES.md beside them says. They are part
// of the repository, so a test that cannot find one fails.
std::filesystem::path RealDataDir();

// The data root of this test process ($LUMETRA_DATA_HOME).
std::filesystem::path DataHome();

// Whole content of a file as bytes in a string; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

}  // namespace Lumetra::Testing
