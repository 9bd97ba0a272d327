/*
 * Finds the running program through Linux's /proc/self/exe link and looks for files in its folder,
 * reporting failure as an empty result.
 */
#include "Platform/Process/Executable.h"

#include <system_error>

namespace Platform::Process {

std::optional<std::filesystem::path> ExecutablePath()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return self;
}

std::optional<std::filesystem::path> BesideExecutable(const std::filesystem::path& name)
{
    const auto self = ExecutablePath();
    if (!self) {
        return std::nullopt;
    }
    // An absolute name would replace the folder here.
    std::filesystem::path beside = self->parent_path() / name;
    std::error_code error;
    // With the error code passed, a failed lookup counts as absent instead of throwing.
    if (!std::filesystem::is_regular_file(beside, error)) {
        return std::nullopt;
    }
    return beside;
}

} // namespace Platform::Process
