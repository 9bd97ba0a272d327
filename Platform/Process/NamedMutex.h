#pragma once

// Named mutexes of other programs. A program that owns the mutex of a name
// holds an exclusive flock on the lock file NamedMutexFile(name) for as long as
// it owns it; the lock goes with its owner, as a mutex does. Others only ask
// whether it is held. Qt-free.

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform::Process {

// The folder of the lock files: <runtime folder>/lumetra-mutex, where the
// runtime folder is $XDG_RUNTIME_DIR, or without it the folder
// lumetra-<uid> in the temporary folder ($TMPDIR, else /tmp).
std::filesystem::path NamedMutexFolder();

// NamedMutexFolder()/<FileNameSafe(name)>.lock; empty for a name that leaves
// nothing once made safe.
std::filesystem::path NamedMutexFile(std::string_view name);

// True while some process holds the mutex of that name. The probe creates
// nothing and follows no link: a missing folder or file, a lock file that is
// a link or no regular file, and a fall-back folder in the temporary folder
// that is not this user's alone all count as no mutex. A lock file left
// behind by an owner that ended is no mutex either.
bool NamedMutexExists(std::string_view name);

} // namespace Platform::Process
