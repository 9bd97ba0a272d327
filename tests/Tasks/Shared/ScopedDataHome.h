#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Storage/AppData.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Testing {

// Points LUMETRA_DATA_HOME at a fresh folder for one test and back afterwards,
// so that tests running in one process never see each other's logs and files.
class ScopedDataHome
{
public:
    ScopedDataHome() : m_folder("lumetra-shared")
    {
        if (const char* old = std::getenv("LUMETRA_DATA_HOME")) {
            m_previous = old;
        }
        ::setenv("LUMETRA_DATA_HOME", m_folder.Path().c_str(), 1);
        std::filesystem::create_directories(LocalFolder());
    }
    ~ScopedDataHome()
    {
        if (m_previous) {
            ::setenv("LUMETRA_DATA_HOME", m_previous->c_str(), 1);
        } else {
            ::unsetenv("LUMETRA_DATA_HOME");
        }
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

    std::filesystem::path LocalFolder() const { return Platform::Storage::AppData::LocalFolder(); }
    std::filesystem::path LogsFolder() const { return LocalFolder() / "Logs"; }

private:
    TemporaryFolder m_folder;
    std::optional<std::string> m_previous;
};

}  // namespace Lumetra::Testing
