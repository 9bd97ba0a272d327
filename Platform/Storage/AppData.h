#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform::Storage {

// The app's data folders, shared by every process of the app.
//
// Data root: $LUMETRA_DATA_HOME when set, else $XDG_DATA_HOME/lumetra, else
// ~/.local/share/lumetra. The local folder is <root>/LocalState, the temporary
// folder (what a job needs on disk only while it runs, such as its spooled
// pages) is <root>/TempState and the local settings database is
// <root>/Settings/settings.db. Paths are read from the
// environment on every call, so a process (or a test) that changes the
// environment sees the new folders at once.
class AppData
{
public:
    static std::filesystem::path DataRoot();
    static std::filesystem::path LocalFolder();
    static std::filesystem::path TemporaryFolder();
    static std::filesystem::path SettingsDatabasePath();

    // Read-only assets (Assets/Yaml and the like): $LUMETRA_PACKAGE_DIR when set,
    // else the share/lumetra of the installation the program runs from, else
    // the configured prefix's share/lumetra when it exists, else the source tree.
    static std::filesystem::path PackageFolder();
};

// A printer's name made safe for file names: removes '"', '<', '>', '|', the
// characters 0 to 31, ':', '*', '?', '\\' and '/'. Every other character stays in
// place. File names link the app's processes, so every process uses this one rule.
std::string FileNameSafe(std::string_view name);

// Joins a name that comes from outside (a printer name, a file name read from a
// settings file, an archive entry) to a folder. The name must be a single plain
// path element: an empty name, ".", "..", a name holding a separator or an
// absolute name is refused with std::invalid_argument naming it.
std::filesystem::path ConfinedPath(const std::filesystem::path& folder, std::string_view name);

}  // namespace Platform::Storage
