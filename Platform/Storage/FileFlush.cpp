#include "Platform/Storage/FileFlush.h"

#include <fcntl.h>

namespace Platform::Storage {

void StartWriteOut(int fd) noexcept
{
    // Offset 0 and length 0: the whole file.
    static_cast<void>(::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE));
}

} // namespace Platform::Storage
