#pragma once

// Where the running program lies, and the files installed beside it (the
// app's shared libraries and helper programs).

#include <filesystem>
#include <optional>

namespace Platform::Process {

// The running program's own file; nothing when the system does not tell.
std::optional<std::filesystem::path> ExecutablePath();

// The regular file of that name in the running program's folder; nothing when
// there is none.
std::optional<std::filesystem::path> BesideExecutable(const std::filesystem::path& name);

} // namespace Platform::Process
