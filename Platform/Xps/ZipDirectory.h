#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Xps/XpsIo.h"

namespace Platform::Xps::Detail {

// The ZIP archive's records as the package reader needs them, read straight
// from the source: the end record (ZIP64 or not) locating the central
// directory, the directory's file headers one at a time, and an item's local
// header. Every offset and length comes from outside and is held to the
// source's size and to the directory's bounds before it is used; what does not
// fit is an XpsError (OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY when there is
// no end record or what it points to is no directory at all,
// OPC_E_ZIP_CORRUPTED_ARCHIVE otherwise).

// Where the central directory lies and how many file headers it holds.
struct ZipArchiveEnd
{
    std::uint64_t directoryOffset = 0;
    std::uint64_t directorySize = 0;
    std::uint64_t count = 0;
};

// Searches back from the end, within the longest comment an end record can
// carry, for the end record nearest the end whose directory fits the archive.
ZipArchiveEnd FindArchiveEnd(const RandomAccessSource& source);

// A central-directory file header; the ZIP64 extra field's values are applied.
struct ZipDirectoryEntry
{
    std::uint64_t recordOffset = 0;  // of the header in the source
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localOffset = 0;
    std::string_view name;  // raw bytes; valid until the next read into the same buffer

    bool Encrypted() const { return (flags & 0x0001u) != 0; }
    // The least the local header and data take: their end lies before the directory.
    std::uint64_t MinimalExtent() const { return 30 + name.size() + compressedSize; }
};

// Reads the file headers of the directory in order, in bounded chunks.
class ZipDirectoryWalker
{
public:
    ZipDirectoryWalker(const RandomAccessSource& source, const ZipArchiveEnd& end);
    // The next header; false once the directory's count of headers is read,
    // which must also be where its size ends.
    bool Next(ZipDirectoryEntry& entry);

private:
    // At least `count` bytes from m_position on in the buffer; false when
    // the directory ends sooner.
    bool Fill(std::size_t count);

    const RandomAccessSource& m_source;
    ZipArchiveEnd m_end;
    std::uint64_t m_read = 0;       // headers read
    std::uint64_t m_position = 0;   // offset in the source of the next header
    std::uint64_t m_bufferStart = 0;
    std::vector<std::byte> m_buffer;
};

// The stretch of the directory read last (16 KiB), from which the headers of
// lookups near each other are copied without reading the source again.
class ZipDirectoryBlock
{
public:
    // Copies [offset, offset + out.size()), which lies inside the directory.
    void Read(const RandomAccessSource& source, const ZipArchiveEnd& end, std::uint64_t offset, std::span<std::byte> out);

private:
    std::uint64_t m_start = 0;
    std::vector<std::byte> m_bytes;
};

// The header at `offset` (one the walker gave), its name in `storage`.
ZipDirectoryEntry ReadDirectoryEntry(const RandomAccessSource& source, const ZipArchiveEnd& end, std::uint64_t offset,
                                     std::string& storage, ZipDirectoryBlock& block);

// The item's data as the archive holds it (compressed or stored), read with
// its local header, which must be at the header's offset and carry the same
// name, the data ending before the directory. `what` names the item or part
// in the error.
std::vector<std::byte> ReadItemData(const RandomAccessSource& source, const ZipArchiveEnd& end,
                                    const ZipDirectoryEntry& entry, const std::string& what);

}  // namespace Platform::Xps::Detail
