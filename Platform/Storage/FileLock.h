#pragma once

#include <filesystem>

namespace Platform::Storage {

// An advisory lock on a file (flock), held from construction to destruction.
// It excludes other processes and, since each FileLock opens the file anew,
// other threads of this process as well. Any number of shared holders may hold
// it at once; an exclusive holder holds it alone. A holder that dies releases
// it. Construction waits until the lock is granted.
class FileLock
{
  public:
    enum class Kind
    {
        Shared,
        Exclusive,
    };

    // Locks the file at `path`, creating it (empty) when it is missing; an
    // existing file that cannot be written is locked all the same. Throws
    // std::filesystem::filesystem_error naming the file (its code is the
    // system's error) when it cannot be opened or locked.
    FileLock(const std::filesystem::path& path, Kind kind);
    ~FileLock();

    // True while some holder (of this process or another) has the lock on
    // the file; false for a file that is not there. Takes no lock itself.
    static bool IsHeld(const std::filesystem::path& path);

    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int m_fd;
};

} // namespace Platform::Storage
