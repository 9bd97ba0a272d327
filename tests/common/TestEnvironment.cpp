/*
 * Gives tests their folders and whole-file reading and writing. The data root comes from the
 * environment, the fixtures folder from a compile-time definition.
 */
#include "common/TestEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace Lumetra::Testing {

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    // mkdtemp replaces the six X in place, so pattern holds the real name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path FixturesDir()
{
    return LUMETRA_TEST_FIXTURES_DIR;
}

std::filesystem::path RealDataDir()
{
    return FixturesDir() / "real";
}

std::filesystem::path DataHome()
{
    const char* dir = std::getenv("LUMETRA_DATA_HOME");
    // An unset variable gives an empty path.
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path();
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    // A bare file name has no parent to create.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace Lumetra::Testing
