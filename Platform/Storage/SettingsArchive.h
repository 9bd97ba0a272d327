#pragma once

// Zip archives of a folder of settings files: packing a folder, and unpacking an
// archive that comes from outside (a file the user picked) into a folder of
// ours. An archive from outside is hostile input: its entry names are checked
// before anything is written, and sizes are counted while writing.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace Platform::Storage {

// An archive that cannot be read, or that this code refuses to unpack.
class ArchiveFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ArchiveLimits
{
    std::size_t MaxEntries = 1024;
    std::uint64_t MaxUncompressedBytes = 256ull * 1024 * 1024;
};

// Packs every file and folder below `folder` into a new archive at `archive`
// (default compression, names relative to the folder, "/" between folders).
// Fails with std::runtime_error when the archive exists or cannot be written;
// a partly written archive is removed.
void ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archive);

// Unpacks the archive into the existing `folder`, never replacing a file there.
// Refused with ArchiveFormatError, before anything is written: an archive that
// does not read, an entry name that is empty, absolute ("/x", "C:x", "\\x"),
// holds a "." or ".." element, a backslash, a NUL or bytes that are not UTF-8,
// a link or any entry that is neither a file nor a folder, more entries than
// the limit, or more declared bytes than the limit. Refused while writing: an
// entry whose name is taken, data beyond the declared or the allowed size, or
// data that does not check out. Whatever this call wrote is removed again when
// it fails.
void ExtractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                    const ArchiveLimits& limits = {});

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

}  // namespace Platform::Storage
