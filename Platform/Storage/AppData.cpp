/*
 * Works out the app's folders from the environment and handles single file names. The data folders
 * all hang off DataRoot, while PackageFolder runs its own search through several candidates.
 * Nothing is cached and no folder is created here. Of the two name functions, one drops unwanted
 * characters and the other refuses the whole name.
 */
#include "Platform/Storage/AppData.h"

#include <cstdlib>
#include <stdexcept>

#include "Platform/Process/Executable.h"

namespace Platform::Storage {
namespace {

std::filesystem::path FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    return value;
}

}  // namespace

std::filesystem::path AppData::DataRoot()
{
    if (auto root = FromEnvironment("LUMETRA_DATA_HOME"); !root.empty()) {
        return root;
    }
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg / "lumetra";
    }
    if (auto home = FromEnvironment("HOME"); !home.empty()) {
        return home / ".local" / "share" / "lumetra";
    }
    // The local, temporary and settings paths are built on this root, so they throw as well.
    throw std::runtime_error("no data folder: neither LUMETRA_DATA_HOME, XDG_DATA_HOME nor HOME is set");
}

std::filesystem::path AppData::LocalFolder()
{
    return DataRoot() / "LocalState";
}

std::filesystem::path AppData::TemporaryFolder()
{
    return DataRoot() / "TempState";
}

std::filesystem::path AppData::SettingsDatabasePath()
{
    return DataRoot() / "Settings" / "settings.db";
}

std::filesystem::path AppData::PackageFolder()
{
    if (auto dir = FromEnvironment("LUMETRA_PACKAGE_DIR"); !dir.empty()) {
        return dir;
    }
    // An installed program lives in <prefix>/libexec/lumetra, its assets in
    // <prefix>/share/lumetra: found from where the program runs, so that an
    // installation moved to another prefix still finds its own assets.
    std::error_code ec;
    if (const auto self = Process::ExecutablePath()) {
        // Three steps up lead from the program file to the prefix: /opt/x/libexec/lumetra/app
        // gives /opt/x, then /opt/x/share/lumetra.
        const std::filesystem::path beside =
            self->parent_path().parent_path().parent_path() / "share" / "lumetra";
        // The folder counts only if it holds Assets. An error during the check means no, and the
        // search goes on.
        if (std::filesystem::is_directory(beside / "Assets", ec)) {
            return beside;
        }
    }
    std::filesystem::path installed = LUMETRA_INSTALL_PACKAGE_DIR;
    if (std::filesystem::is_directory(installed / "Assets", ec)) {
        return installed;
    }
    // The last candidate is returned without checking that it exists.
    return LUMETRA_SOURCE_PACKAGE_DIR;
}

std::string FileNameSafe(std::string_view name)
{
    std::string safe;
    safe.reserve(name.size());
    for (char c : name) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative; without the
        // cast they would pass as below 32 and be dropped.
        const auto code = static_cast<unsigned char>(c);
        if (code < 32) {
            continue;
        }
        switch (c) {
        case '"': case '<': case '>': case '|': case ':': case '*': case '?': case '\\': case '/':
            // Continues the for loop, which skips the character: "Ink: A/B" becomes "Ink AB".
            continue;
        default:
            safe.push_back(c);
        }
    }
    return safe;
}

std::filesystem::path ConfinedPath(const std::filesystem::path& folder, std::string_view name)
{
    const std::string text(name);
    // An absolute name is caught by its "/". A NUL is refused because system calls would end the
    // path there.
    if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos ||
        text.find('\\') != std::string::npos || text.find('\0') != std::string::npos) {
        throw std::invalid_argument("refused file name outside its folder: \"" + text + "\"");
    }
    return folder / text;
}

}  // namespace Platform::Storage
