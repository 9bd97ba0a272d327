/*
 * Finds the end record of a ZIP archive, walks the central directory it locates, and reads single
 * headers and item data. FindArchiveEnd tries candidates from the back of the file, and ReadEnd
 * judges each without throwing for a bad one. The resulting ZipArchiveEnd supplies the bounds for
 * everything after it. ZipDirectoryWalker has to go over the directory first: it alone holds an
 * item's offset and size to those bounds, and ReadDirectoryEntry and ReadItemData rely on that
 * having been done. Headers from either path go through ParseHeader, which also applies the ZIP64
 * values.
 */
#include "Platform/Xps/ZipDirectory.h"

#include <algorithm>
#include <optional>
#include <span>

#include "Platform/Xps/XpsError.h"

namespace Platform::Xps::Detail {

namespace {

// ZIP numbers are little-endian, so this value lies in the file as the bytes 50 4B 05 06, the
// first two being "PK".
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// The sizes here are those of the fixed parts. Names, extra fields and comments follow them and
// are measured by length fields inside the fixed part.
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kZip64EndBytes = 56;
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::size_t kDirectoryBytes = 46;
constexpr std::size_t kLocalBytes = 30;
// The comment length is a 16-bit field, so an end record starts at most 22 + 65535 = 65557 bytes
// before the end of the file.
constexpr std::size_t kMaxComment = 0xFFFF;
// The directory is read this much at a time (a header longer than this, with
// its name, extra field and comment, is read whole).
constexpr std::size_t kChunk = 64 * 1024;
// Lookups copy headers from a stretch of the directory this long.
constexpr std::size_t kBlock = 16 * 1024;

// Built byte by byte, so the address needs no alignment and the host's byte order plays no part:
// the bytes 34 12 give 0x1234. The caller vouches for the two bytes.
std::uint16_t U16(const std::byte* at)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(at[0]) | std::to_integer<unsigned>(at[1]) << 8);
}

std::uint32_t U32(const std::byte* at)
{
    return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
}

std::uint64_t U64(const std::byte* at)
{
    // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
    return static_cast<std::uint64_t>(U32(at)) | static_cast<std::uint64_t>(U32(at + 4)) << 32;
}

// Being noreturn, it can end a function that returns a value, as in FindArchiveEnd.
[[noreturn]] void Damaged(const std::string& reason)
{
    Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "package: damaged ZIP archive (" + reason + ")");
}

// Reads [offset, offset + count) of the source, which the caller has checked.
std::vector<std::byte> ReadRange(const RandomAccessSource& source, std::uint64_t offset, std::size_t count)
{
    std::vector<std::byte> bytes(count);
    if (count != 0) {
        source.ReadAt(offset, bytes);
    }
    return bytes;
}

// The end record's reading of the directory at `at` in `tail` (which starts at
// tailOffset in the source); an empty reason when it fits, else why not.
struct Candidate
{
    // To be used only when problem is empty; a refused candidate may be filled in part.
    ZipArchiveEnd end;
    std::string problem;
    bool notZip = false;  // what the end record points to is no directory at all
};

// The signature can also turn up by chance inside a comment, so a bad record is reported through
// `problem` and the search goes on. The caller makes sure that kEndBytes bytes lie in `tail` from
// `at` on.
Candidate ReadEnd(const RandomAccessSource& source, const std::vector<std::byte>& tail, std::uint64_t tailOffset,
                  std::size_t at)
{
    const std::uint64_t size = source.Size();
    const std::byte* record = tail.data() + at;
    const std::uint64_t recordOffset = tailOffset + at;
    Candidate candidate;
    // Held in wider types than the 16-bit fields read here, since the ZIP64 record may replace
    // them with 32-bit and 64-bit values.
    std::uint32_t disk = U16(record + 4);
    std::uint32_t directoryDisk = U16(record + 6);
    std::uint64_t onDisk = U16(record + 8);
    ZipArchiveEnd& end = candidate.end;
    end.count = U16(record + 10);
    end.directorySize = U32(record + 12);
    end.directoryOffset = U32(record + 16);
    const std::uint16_t comment = U16(record + 20);
    // Bytes after the comment are tolerated, a comment that is cut off is not: in a file of 1000
    // bytes, a record at 978 may declare a comment of 0 bytes but not of 1.
    if (recordOffset + kEndBytes + comment > size) {
        candidate.problem = "the archive comment runs past the end of the file";
        return candidate;
    }
    std::uint64_t directoryEnd = recordOffset;  // where the directory must end at the latest
    // A field with all bits set may mean that the real value is in the ZIP64 record. Without a
    // locator directly before the end record the value is taken literally, so an archive of
    // exactly 65535 entries needs no ZIP64 record.
    const bool zip64 = disk == 0xFFFF || directoryDisk == 0xFFFF || onDisk == 0xFFFF || end.count == 0xFFFF ||
                       end.directorySize == 0xFFFFFFFFu || end.directoryOffset == 0xFFFFFFFFu;
    if (zip64 && at >= kZip64LocatorBytes && U32(record - kZip64LocatorBytes) == kZip64LocatorSignature) {
        const std::byte* locator = record - kZip64LocatorBytes;
        const std::uint64_t locatorOffset = recordOffset - kZip64LocatorBytes;
        const std::uint64_t zip64Offset = U64(locator + 8);
        // The ZIP64 end record must be on disk 0, and the total number of disks may be given as 0
        // or 1.
        if (U32(locator + 4) != 0 || U32(locator + 16) > 1) {
            candidate.problem = "an archive split over several disks";
            return candidate;
        }
        // The first test keeps the subtraction in the second from wrapping. With the locator at
        // 1000, the record may start at 944 at the latest.
        if (zip64Offset > locatorOffset || locatorOffset - zip64Offset < kZip64EndBytes) {
            candidate.problem = "the ZIP64 end record lies outside the archive";
            return candidate;
        }
        const auto zip64End = ReadRange(source, zip64Offset, kZip64EndBytes);
        if (U32(zip64End.data()) != kZip64EndSignature) {
            candidate.problem = "no ZIP64 end record where its locator points";
            return candidate;
        }
        const std::uint64_t recordSize = U64(zip64End.data() + 4);
        // The size field leaves out the signature and itself, 12 bytes together, so a record of 56
        // bytes says 44. The upper bound stops the record at the locator; its subtraction cannot
        // wrap, as the distance is at least 56 here.
        if (recordSize < kZip64EndBytes - 12 || recordSize > locatorOffset - zip64Offset - 12) {
            candidate.problem = "the ZIP64 end record's size does not fit the archive";
            return candidate;
        }
        // The ZIP64 record replaces the whole set of values, including those that were not
        // saturated in the classic record.
        disk = U32(zip64End.data() + 16);
        directoryDisk = U32(zip64End.data() + 20);
        onDisk = U64(zip64End.data() + 24);
        end.count = U64(zip64End.data() + 32);
        end.directorySize = U64(zip64End.data() + 40);
        end.directoryOffset = U64(zip64End.data() + 48);
        // The ZIP64 record comes after the directory, so the directory has to end before it and
        // not merely before the classic record.
        directoryEnd = zip64Offset;
    }
    // The order matters. The offset is bounded before it is subtracted, and the source is read
    // only once the directory is known to lie inside it. The count is compared by division, so a
    // huge one cannot overflow a product: 100 bytes of directory hold at most 100 / 46 = 2
    // headers, and a count of 3 is refused. An empty directory has no first signature to look at.
    if (disk != 0 || directoryDisk != 0 || onDisk != end.count) {
        candidate.problem = "an archive split over several disks";
    } else if (end.directoryOffset > directoryEnd || end.directorySize > directoryEnd - end.directoryOffset) {
        candidate.problem = "the central directory lies outside the archive";
    } else if (end.count > end.directorySize / kDirectoryBytes) {
        candidate.problem = "the central directory is too short for its " + std::to_string(end.count) + " entries";
    } else if (end.count != 0 && U32(ReadRange(source, end.directoryOffset, 4).data()) != kDirectorySignature) {
        candidate.problem = "no central directory where the end record points";
        // Makes FindArchiveEnd report a missing directory instead of a damaged archive.
        candidate.notZip = true;
    }
    return candidate;
}

// Applies the ZIP64 extra field (id 1) of a header to the values it stands in for.
void ApplyZip64(std::span<const std::byte> extra, ZipDirectoryEntry& entry, bool diskInZip64)
{
    // The extra field is a row of blocks, each with a 2-byte id, a 2-byte length and that many
    // bytes of data. Up to three stray bytes at the end are ignored.
    while (extra.size() >= 4) {
        const std::uint16_t id = U16(extra.data());
        const std::uint16_t length = U16(extra.data() + 2);
        if (length > extra.size() - 4) {
            Damaged("the extra field of \"" + std::string(entry.name) + "\" runs past its header");
        }
        if (id == 0x0001) {
            std::span<const std::byte> field = extra.subspan(4, length);
            // Takes eight bytes off the front of the field, so the calls below must keep the order
            // in which the values are stored.
            auto take = [&](std::uint64_t& value) {
                if (field.size() < 8) {
                    Damaged("the ZIP64 field of \"" + std::string(entry.name) + "\" is too short");
                }
                value = U64(field.data());
                field = field.subspan(8);
            };
            // A value is present only if its 32-bit field is saturated, and the uncompressed size
            // comes first although the header has it second. If size and localOffset are saturated
            // but compressedSize is not, bytes 0 to 7 are the size and bytes 8 to 15 the offset.
            if (entry.size == 0xFFFFFFFFu) {
                take(entry.size);
            }
            if (entry.compressedSize == 0xFFFFFFFFu) {
                take(entry.compressedSize);
            }
            if (entry.localOffset == 0xFFFFFFFFu) {
                take(entry.localOffset);
            }
            // Whatever is left after the 64-bit values starts with the disk number. If it is
            // absent, that is accepted.
            if (diskInZip64 && field.size() >= 4 && U32(field.data()) != 0) {
                Damaged("\"" + std::string(entry.name) + "\" lies on another disk");
            }
            // The first ZIP64 block settles the matter; later blocks are not looked at.
            return;
        }
        extra = extra.subspan(4 + length);
    }
}

// The header at the start of `record` (which holds at least kDirectoryBytes),
// given the lengths are known to fit; the name points into `record`.
ZipDirectoryEntry ParseHeader(const std::byte* record, std::uint64_t offset)
{
    ZipDirectoryEntry entry;
    entry.recordOffset = offset;
    entry.flags = U16(record + 8);
    entry.method = U16(record + 10);
    entry.crc = U32(record + 16);
    entry.compressedSize = U32(record + 20);
    entry.size = U32(record + 24);
    entry.localOffset = U32(record + 42);
    const std::uint16_t nameLength = U16(record + 28);
    const std::uint16_t extraLength = U16(record + 30);
    const std::uint16_t disk = U16(record + 34);
    // Set before ApplyZip64 runs, because its error messages quote the name.
    entry.name = std::string_view(reinterpret_cast<const char*>(record + kDirectoryBytes), nameLength);
    ApplyZip64(std::span<const std::byte>(record + kDirectoryBytes + nameLength, extraLength), entry, disk == 0xFFFF);
    // 0xFFFF passes here, as it defers to the disk number in the ZIP64 field, which ApplyZip64 has
    // tested.
    if (disk != 0 && disk != 0xFFFF) {
        Damaged("\"" + std::string(entry.name) + "\" lies on another disk");
    }
    return entry;
}

// Needs the fixed part only. The three 16-bit lengths allow up to 46 + 3 * 65535 = 196651 bytes,
// more than kChunk, so the walker's buffer may have to grow for one header.
std::size_t HeaderLength(const std::byte* record)
{
    return kDirectoryBytes + U16(record + 28) + U16(record + 30) + U16(record + 32);
}

// Every header's item lies before the directory.
void CheckExtent(const ZipDirectoryEntry& entry, const ZipArchiveEnd& end)
{
    // Offset and size are bounded one by one first, so that neither the sum in MinimalExtent nor
    // the subtraction can wrap. With the directory at 1000, an item at 900 with a 10-byte name may
    // have 60 bytes of data: 30 + 10 + 60 = 100. The local extra field is not known yet;
    // ReadItemData accounts for it.
    if (entry.localOffset > end.directoryOffset || entry.compressedSize > end.directoryOffset ||
        entry.MinimalExtent() > end.directoryOffset - entry.localOffset) {
        Damaged("the data of \"" + std::string(entry.name) + "\" lies past the end of the archive's items");
    }
}

}  // namespace

ZipArchiveEnd FindArchiveEnd(const RandomAccessSource& source)
{
    const std::uint64_t size = source.Size();
    if (size < kEndBytes) {
        Fail(Codes::OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY, "package: not a ZIP archive (no end of central directory)");
    }
    const std::size_t tailLength = static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndBytes + kMaxComment));
    const std::uint64_t tailOffset = size - tailLength;
    const auto tail = ReadRange(source, tailOffset, tailLength);
    std::optional<Candidate> refused;  // the first one met
    // The test comes before the decrement, so the body also runs for 0 and the unsigned index does
    // not wrap there. For a file of 22 bytes it runs once, with at = 0.
    for (std::size_t at = tailLength - kEndBytes + 1; at-- > 0;) {
        if (U32(tail.data() + at) != kEndSignature) {
            continue;
        }
        Candidate candidate = ReadEnd(source, tail, tailOffset, at);
        if (candidate.problem.empty()) {
            return candidate.end;
        }
        if (!refused) {
            // Kept while the search goes on, so that if nothing fits, the error is about the
            // candidate nearest the end of the file.
            refused = std::move(candidate);
        }
    }
    if (!refused) {
        Fail(Codes::OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY, "package: not a ZIP archive (no end of central directory)");
    }
    if (refused->notZip) {
        Fail(Codes::OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY, "package: not a ZIP archive (" + refused->problem + ")");
    }
    Damaged(refused->problem);
}

// The source is held by reference and must outlive the walker. The buffer starts out empty at the
// directory's start, which makes the first Fill read.
ZipDirectoryWalker::ZipDirectoryWalker(const RandomAccessSource& source, const ZipArchiveEnd& end)
    : m_source(source)
    , m_end(end)
    , m_position(end.directoryOffset)
    , m_bufferStart(end.directoryOffset)
{
}

bool ZipDirectoryWalker::Fill(std::size_t count)
{
    const std::uint64_t directoryEnd = m_end.directoryOffset + m_end.directorySize;
    // m_position does not pass directoryEnd, since Next advances only over bytes that Fill has
    // granted; the subtraction therefore cannot wrap.
    if (count > directoryEnd - m_position) {
        return false;
    }
    if (m_position + count <= m_bufferStart + m_buffer.size()) {
        return true;
    }
    const std::size_t length =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, kChunk), directoryEnd - m_position));
    // The buffer restarts at m_position, so the beginning of a header cut off by the old chunk is
    // read again. Pointers into the buffer, and the name of the entry returned before, are invalid
    // from here on.
    m_buffer.resize(length);
    m_source.ReadAt(m_position, m_buffer);
    m_bufferStart = m_position;
    return true;
}

bool ZipDirectoryWalker::Next(ZipDirectoryEntry& entry)
{
    // Count and size must agree: when the last header is read, the position has to be exactly the
    // directory's end.
    if (m_read == m_end.count) {
        if (m_position != m_end.directoryOffset + m_end.directorySize) {
            Damaged("the central directory holds more than its " + std::to_string(m_end.count) + " entries");
        }
        return false;
    }
    if (!Fill(kDirectoryBytes)) {
        Damaged("the central directory ends after " + std::to_string(m_read) + " of its " + std::to_string(m_end.count) +
                " entries");
    }
    const std::byte* fixed = m_buffer.data() + (m_position - m_bufferStart);
    if (U32(fixed) != kDirectorySignature) {
        Fail(Codes::OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY,
             "package: not a ZIP archive (entry " + std::to_string(m_read) + " of the central directory has no header)");
    }
    const std::size_t length = HeaderLength(fixed);
    // The lengths are known only from the fixed part, hence a second Fill for the whole header.
    if (!Fill(length)) {
        Damaged("the central directory ends inside entry " + std::to_string(m_read));
    }
    // Computed afresh, because the second Fill may have moved or restarted the buffer.
    const std::byte* record = m_buffer.data() + (m_position - m_bufferStart);
    // The name views m_buffer, so a caller that keeps it past the next call must copy it.
    entry = ParseHeader(record, m_position);
    CheckExtent(entry, m_end);
    m_position += length;
    ++m_read;
    return true;
}

void ZipDirectoryBlock::Read(const RandomAccessSource& source, const ZipArchiveEnd& end, std::uint64_t offset,
                             std::span<std::byte> out)
{
    const std::uint64_t directoryEnd = end.directoryOffset + end.directorySize;
    // The sizes are compared before they are subtracted, so a request longer than the buffer
    // cannot wrap. The empty initial buffer fails the test for a request of at least one byte.
    auto inside = [&] { return offset >= m_start && out.size() <= m_bytes.size() && offset - m_start <= m_bytes.size() - out.size(); };
    if (!inside()) {
        // The aligned block holding offset; a range across its end starts a block of its own.
        std::uint64_t start = end.directoryOffset + (offset - end.directoryOffset) / kBlock * kBlock;
        // Blocks are counted from the directory's start, not from the file's. With the directory
        // at 1000, offset 20000 falls in the block from 1000 + 16384 = 17384 to 33768. A 46-byte
        // header at 33750 would cross that end, so the block then starts at 33750 itself.
        if (offset + out.size() > start + kBlock) {
            start = offset;
        }
        // Long enough for the request even when that exceeds kBlock, and cut at the directory's
        // end, inside which the caller keeps the range.
        const std::uint64_t length = std::min<std::uint64_t>(std::max<std::uint64_t>(kBlock, out.size()), directoryEnd - start);
        m_bytes.resize(static_cast<std::size_t>(length));
        m_start = start;
        source.ReadAt(start, m_bytes);
    }
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset - m_start), out.size(), out.begin());
}

ZipDirectoryEntry ReadDirectoryEntry(const RandomAccessSource& source, const ZipArchiveEnd& end, std::uint64_t offset,
                                     std::string& storage, ZipDirectoryBlock& block)
{
    // The walker read the same header, which lies inside the directory.
    const std::uint64_t directoryEnd = end.directoryOffset + end.directorySize;
    if (offset < end.directoryOffset || offset > directoryEnd || kDirectoryBytes > directoryEnd - offset) {
        Damaged("no central directory entry at offset " + std::to_string(offset));
    }
    std::byte fixed[kDirectoryBytes];
    // The fixed part is fetched first for its lengths. The second Read below is mostly served from
    // the same block.
    block.Read(source, end, offset, fixed);
    const std::size_t nameLength = U16(fixed + 28);
    const std::size_t extraLength = U16(fixed + 30);
    // The header's comment is left out, as ParseHeader does not look at it.
    const std::size_t length = kDirectoryBytes + nameLength + extraLength;
    if (U32(fixed) != kDirectorySignature || length > directoryEnd - offset) {
        Damaged("no central directory entry at offset " + std::to_string(offset));
    }
    // Most headers fit on the stack: a lookup then allocates only the name.
    std::byte small[kDirectoryBytes + 512];
    std::vector<std::byte> large;
    std::byte* record = small;
    if (length > sizeof small) {
        large.resize(length);
        record = large.data();
    }
    block.Read(source, end, offset, std::span<std::byte>(record, length));
    ZipDirectoryEntry entry = ParseHeader(record, offset);
    // The parsed name points into `record`, which is gone after the return, so it is copied and
    // the view moved to the copy. The entry's name is then good only while `storage` stays in
    // place and unchanged.
    storage.assign(entry.name);
    entry.name = storage;
    return entry;
}

std::vector<std::byte> ReadItemData(const RandomAccessSource& source, const ZipArchiveEnd& end,
                                    const ZipDirectoryEntry& entry, const std::string& what)
{
    // The walker has held localOffset + 30 + the name + the data to the
    // directory's start. The header, the name, an extra field of up to 64
    // bytes and the data come in one read, most often.
    const std::uint64_t room = end.directoryOffset - entry.localOffset;
    const std::size_t least = kLocalBytes + entry.name.size();
    // The walker's check makes `room` at least `least` plus the data, so the local header and a
    // name of the expected length are in the buffer. For a 10-byte name and 1000 bytes of data, 40
    // + 1000 + 64 = 1104 bytes are asked for.
    std::vector<std::byte> bytes(
        static_cast<std::size_t>(std::min<std::uint64_t>(room, least + entry.compressedSize + 64)));
    source.ReadAt(entry.localOffset, bytes);
    const std::byte* local = bytes.data();
    if (U32(local) != kLocalSignature) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, what + ": damaged ZIP item (no local header where the directory points)");
    }
    const std::size_t nameLength = U16(local + 26);
    const std::size_t extraLength = U16(local + 28);
    // The lengths are compared first: only a name as long as the directory's is known to lie
    // inside `bytes`.
    if (nameLength != entry.name.size() ||
        std::string_view(reinterpret_cast<const char*>(local + kLocalBytes), nameLength) != entry.name) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, what + ": damaged ZIP item (its local header names another item)");
    }
    // The local extra field can differ in length from the directory's, so the item's true end is
    // known only here and is checked against the directory's start once more.
    const std::size_t header = kLocalBytes + nameLength + extraLength;
    if (header > room || entry.compressedSize > room - header) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, what + ": damaged ZIP item (the item ends past the archive's items)");
    }
    const std::size_t size = static_cast<std::size_t>(entry.compressedSize);
    // In the example of 1104 bytes, a local extra field of 20 ends the item at 60 + 1000 = 1060,
    // and cutting off both ends is enough. One of 100 ends it at 1140, and the data is read again
    // from its exact offset.
    if (header + size <= bytes.size()) {
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header));
        bytes.resize(size);
    } else {
        bytes.resize(size);
        if (size != 0) {
            source.ReadAt(entry.localOffset + header, bytes);
        }
    }
    return bytes;
}

}  // namespace Platform::Xps::Detail
