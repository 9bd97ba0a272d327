/*
 * Writes a ZIP archive front to back into a sequential sink, never going back to patch a header.
 * An item is therefore complete in memory, with its CRC and sizes known, before its local header
 * goes out; data arriving in pieces is gathered between BeginItem and EndItem first. Headers and
 * data pass through one output buffer, while a central-directory record for each item collects in
 * a DeflatedLog, which keeps filled blocks compressed. Finish replays those records after the last
 * item, adds the end records and closes the sink, so it has to be the last call.
 */
#include "Platform/Xps/ZipStreamWriter.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>

#include "Platform/Xps/XpsError.h"

namespace Platform::Xps::Detail {

namespace {

// Shared by three uses: the size at which a log block is closed, the size of the output buffer,
// and, times four (256 KiB), the most scratch room kept between items.
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::uint16_t kDosTime = 0;                          // 00:00:00
// The year counts from 1980 in the bits from 9 up, the month sits in bits 5 to 8 and the day in
// the low five, giving 0x21. A fixed stamp keeps the output independent of the clock.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;    // 1980-01-01
constexpr std::uint16_t kMethodStore = 0;
constexpr std::uint16_t kMethodDeflate = 8;
// libdeflate's fastest level. An N-up job of 200 real pages (2.5 MB of
// markup, 0.7 MB of fonts) writes 607 KB, deflated in 77 M instructions
// (zlib at its level 1: 593 KB in 117 M, CRCs included).
constexpr int kDeflateLevel = 1;

// Builds ZIP records byte by byte, lowest byte first, whatever the byte order of the machine:
// U32(0x04034b50) appends 50 4B 03 04.
struct LittleEndian
{
    std::vector<std::byte> bytes;
    void U16(std::uint16_t v)
    {
        for (int i = 0; i < 2; ++i) {
            bytes.push_back(static_cast<std::byte>(v >> (8 * i)));
        }
    }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::byte>(v >> (8 * i)));
        }
    }
    void U64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(static_cast<std::byte>(v >> (8 * i)));
        }
    }
    void Text(const std::string& text)
    {
        for (char c : text) {
            bytes.push_back(static_cast<std::byte>(c));
        }
    }
};

}  // namespace

// Each call's bytes stay together in one block, so Read never hands out a record split in two.
// With 65,500 bytes open, a record of 60 would make 65,560, over 65,536, so the block is closed
// first and the record opens the next one. A single piece larger than a block is still taken
// whole.
void DeflatedLog::Append(std::span<const std::byte> bytes)
{
    // A block is closed before it would pass 64 KiB, so that its room does not grow beyond.
    if (!m_open.empty() && m_open.size() + bytes.size() > kBlock) {
        CloseBlock();
    }
    m_open.insert(m_open.end(), bytes.begin(), bytes.end());
    m_size += bytes.size();
}

void DeflatedLog::CloseBlock()
{
    const std::size_t bound = libdeflate_deflate_compress_bound(m_compressor, m_open.size());
    // The original size is kept beside the data because a raw deflate stream does not state it,
    // and Read needs it to size its output.
    Block block{std::vector<std::byte>(bound), m_open.size()};
    const std::size_t deflated =
        libdeflate_deflate_compress(m_compressor, m_open.data(), m_open.size(), block.deflated.data(), bound);
    if (deflated == 0) {
        Fail(Codes::E_FAIL_, "deflate failed for a block of records");
    }
    block.deflated.resize(deflated);
    // The vector was allocated for the worst case; without this the unused room would stay with
    // the block and undo much of the saving.
    block.deflated.shrink_to_fit();
    m_blocks.push_back(std::move(block));
    // Keeps the capacity, so the next block fills the same allocation.
    m_open.clear();
}

// Hands out the closed blocks and then the open one, which is the order of the Append calls. The
// span given to the callback is valid only during that call, since the same vector is refilled for
// the next block.
void DeflatedLog::Read(const std::function<void(std::span<const std::byte>)>& piece) const
{
    if (!m_blocks.empty()) {
        std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
            libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
        if (!inflater) {
            Fail(Codes::E_OUTOFMEMORY_, "cannot start the inflater");
        }
        std::vector<std::byte> bytes;
        for (const Block& block : m_blocks) {
            bytes.resize(block.size);
            // With a null pointer for the actual size, libdeflate succeeds only if the block
            // inflates to exactly the expected size, so a short result fails too.
            if (libdeflate_deflate_decompress(inflater.get(), block.deflated.data(), block.deflated.size(), bytes.data(),
                                              bytes.size(), nullptr) != LIBDEFLATE_SUCCESS) {
                Fail(Codes::E_FAIL_, "a block of records kept deflated cannot be inflated");
            }
            piece(bytes);
        }
    }
    if (!m_open.empty()) {
        piece(m_open);
    }
}

void DeflatedLog::Clear()
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<Block>().swap(m_blocks);
    std::vector<std::byte>().swap(m_open);
    m_size = 0;
}

ZipStreamWriter::ZipStreamWriter(SequentialSink& sink)
    : m_sink(sink)
    , m_compressor(libdeflate_alloc_compressor(kDeflateLevel))
{
    if (m_compressor == nullptr) {
        Fail(Codes::E_OUTOFMEMORY_, "cannot start the deflate compressor");
    }
    m_buffer.reserve(kBlock);
}

// Writes nothing: buffered output and the central directory reach the sink through Finish, not
// through destruction.
ZipStreamWriter::~ZipStreamWriter()
{
    libdeflate_free_compressor(m_compressor);
}

void ZipStreamWriter::Emit(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::byte*>(data);
    while (size > 0) {
        // Never zero, as a full buffer is flushed at once below, so each pass makes progress. With
        // 60,000 bytes buffered, a write of 10,000 puts in 5,536, flushes, and leaves 4,464 in the
        // buffer.
        std::size_t room = kBlock - m_buffer.size();
        std::size_t take = size < room ? size : room;
        m_buffer.insert(m_buffer.end(), bytes, bytes + take);
        bytes += take;
        size -= take;
        if (m_buffer.size() == kBlock) {
            Flush();
        }
    }
}

void ZipStreamWriter::Flush()
{
    if (m_buffer.empty()) {
        return;
    }
    m_sink.Write(m_buffer);
    // Counts only bytes the sink has taken, so it moves after Write and before the buffer is
    // emptied.
    m_offset += m_buffer.size();
    m_buffer.clear();
}

void ZipStreamWriter::CheckName(const std::string& name) const
{
    if (m_inItem) {
        Fail(Codes::E_UNEXPECTED_, "ZIP item " + name + " begun inside another");
    }
    // The name's length is a 16-bit field in both headers.
    if (name.size() > 0xFFFF) {
        Fail(Codes::E_INVALIDARG_, "ZIP item name too long");
    }
}

// Writes the local header and records the directory entry; the caller must then emit exactly
// item.compressedSize bytes. Sizes and CRC are already final, so the flags stay 0 and no data
// descriptor follows the data.
void ZipStreamWriter::StartItem(const std::string& name, Item item)
{
    CheckName(name);
    // Taken before the header is emitted, because the directory has to point at the header's first
    // byte.
    item.offset = BytesWritten();
    LittleEndian header;
    header.U32(0x04034b50);
    header.U16(20);
    header.U16(0);
    header.U16(item.stored ? kMethodStore : kMethodDeflate);
    header.U16(kDosTime);
    header.U16(kDosDate);
    header.U32(item.crc);
    header.U32(static_cast<std::uint32_t>(item.compressedSize));
    header.U32(static_cast<std::uint32_t>(item.size));
    header.U16(static_cast<std::uint16_t>(name.size()));
    header.U16(0);
    header.Text(name);
    Emit(header.bytes.data(), header.bytes.size());
    AddDirectoryEntry(name, item);
}

void ZipStreamWriter::AddDirectoryEntry(const std::string& name, const Item& item)
{
    // 0xFFFFFFFF itself counts as too big, since in the 32-bit field it means that the real offset
    // is in the Zip64 extra field. Only the offset can need this: the callers hold both sizes to
    // 0xFFFFFFFE.
    bool bigOffset = item.offset >= 0xFFFFFFFFu;
    LittleEndian entry;
    entry.U32(0x02014b50);
    entry.U16(bigOffset ? 45 : 20);
    entry.U16(bigOffset ? 45 : 20);
    entry.U16(0);
    entry.U16(item.stored ? kMethodStore : kMethodDeflate);
    entry.U16(kDosTime);
    entry.U16(kDosDate);
    entry.U32(item.crc);
    entry.U32(static_cast<std::uint32_t>(item.compressedSize));
    entry.U32(static_cast<std::uint32_t>(item.size));
    entry.U16(static_cast<std::uint16_t>(name.size()));
    // The extra field takes 12 bytes: a 2-byte id, a 2-byte length and the 8-byte offset.
    entry.U16(bigOffset ? 12 : 0);
    entry.U16(0);
    entry.U16(0);
    entry.U16(0);
    entry.U32(0);
    entry.U32(bigOffset ? 0xFFFFFFFFu : static_cast<std::uint32_t>(item.offset));
    entry.Text(name);
    if (bigOffset) {
        entry.U16(0x0001);
        entry.U16(8);
        entry.U64(item.offset);
    }
    m_directory.Append(entry.bytes);
    ++m_itemCount;
}

void ZipStreamWriter::WriteStoredItem(const std::string& name, std::span<const std::byte> bytes)
{
    if (bytes.size() > 0xFFFFFFFEu) {
        Fail(Codes::E_FAIL_, "part " + name + " is larger than 4 GiB");
    }
    Item item;
    item.stored = true;
    item.size = item.compressedSize = bytes.size();
    item.crc = static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()));
    StartItem(name, item);
    Emit(bytes.data(), bytes.size());
}

void ZipStreamWriter::WriteItem(const std::string& name, std::span<const std::byte> bytes)
{
    // StartItem checks this as well, but only after the deflating; here the call is refused before
    // any work is done.
    if (m_inItem) {
        Fail(Codes::E_UNEXPECTED_, "ZIP item " + name + " begun inside another");
    }
    if (bytes.size() > 0xFFFFFFFEu) {
        Fail(Codes::E_FAIL_, "part " + name + " is larger than 4 GiB");
    }
    // The room only grows (a smaller item leaves it as it is), so that it is not
    // cleared again for each item.
    const std::size_t bound = libdeflate_deflate_compress_bound(m_compressor, bytes.size());
    if (m_deflated.size() < bound) {
        m_deflated.resize(bound);
    }
    const std::size_t deflated =
        libdeflate_deflate_compress(m_compressor, bytes.data(), bytes.size(), m_deflated.data(), bound);
    // Even empty input deflates to a few bytes, so 0 can only mean failure. The compressed size is
    // checked apart from the input's because data that does not compress comes out slightly
    // larger.
    if (deflated == 0 || deflated > 0xFFFFFFFEu) {
        Fail(Codes::E_FAIL_, "deflate failed for " + name);
    }
    Item item;
    item.size = bytes.size();
    item.compressedSize = deflated;
    item.crc = static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()));
    StartItem(name, item);
    Emit(m_deflated.data(), deflated);
    if (m_deflated.size() > 4 * kBlock) {
        std::vector<std::byte>().swap(m_deflated);  // a large part's room is not kept for the rest of the package
    }
}

// Copies an item without inflating it: the CRC and the uncompressed size go into the headers as
// given, so they must describe the data in its uncompressed form.
void ZipStreamWriter::WritePackedItem(const std::string& name, const PackedBytes& packed)
{
    if (packed.method != kMethodStore && packed.method != kMethodDeflate) {
        Fail(Codes::E_INVALIDARG_, "part " + name + ": neither stored nor deflated");
    }
    const std::span<const std::byte> bytes = *packed.compressed;
    if (packed.size > 0xFFFFFFFEu || bytes.size() > 0xFFFFFFFEu) {
        Fail(Codes::E_FAIL_, "part " + name + " is larger than 4 GiB");
    }
    // Stored data is its own uncompressed form, so the two sizes must agree.
    if (packed.method == kMethodStore && packed.size != bytes.size()) {
        Fail(Codes::E_INVALIDARG_, "part " + name + ": stored bytes of another size than the part's");
    }
    Item item;
    item.stored = packed.method == kMethodStore;
    item.size = packed.size;
    item.compressedSize = bytes.size();
    item.crc = packed.crc;
    StartItem(name, item);
    Emit(bytes.data(), bytes.size());
}

// Opens an item whose data comes through Write. Nothing is emitted before EndItem, because the
// local header needs the CRC and the compressed size first.
void ZipStreamWriter::BeginItem(const std::string& name)
{
    CheckName(name);
    m_gatheredName = name;
    m_gathered.clear();
    m_inItem = true;
}

void ZipStreamWriter::Write(std::span<const std::byte> bytes)
{
    if (!m_inItem) {
        Fail(Codes::E_UNEXPECTED_, "ZIP data outside an item");
    }
    // The limit holds for the sum of all pieces, and is checked before the buffer grows.
    if (m_gathered.size() + bytes.size() > 0xFFFFFFFEu) {
        Fail(Codes::E_FAIL_, "part " + m_gatheredName + " is larger than 4 GiB");
    }
    m_gathered.insert(m_gathered.end(), bytes.begin(), bytes.end());
}

void ZipStreamWriter::EndItem()
{
    if (!m_inItem) {
        Fail(Codes::E_UNEXPECTED_, "no ZIP item to end");
    }
    // Has to be reset before WriteItem, which refuses to run while an item is open.
    m_inItem = false;
    WriteItem(m_gatheredName, m_gathered);
    m_gathered.clear();
    if (m_gathered.capacity() > 4 * kBlock) {
        std::vector<std::byte>().swap(m_gathered);
    }
}

void ZipStreamWriter::Finish()
{
    if (m_inItem) {
        EndItem();
    }
    std::uint64_t directoryOffset = BytesWritten();
    m_directory.Read([&](std::span<const std::byte> entries) { Emit(entries.data(), entries.size()); });
    m_directory.Clear();
    // The Zip64 end record, when written, starts right here, so its locator below gives this
    // position.
    std::uint64_t directoryEnd = BytesWritten();
    std::uint64_t directorySize = directoryEnd - directoryOffset;
    std::uint64_t count = m_itemCount;
    // The limits are the all-ones values of the 16- and 32-bit fields, which are reserved as
    // markers: 65,534 items still fit the plain end record, 65,535 need Zip64.
    bool zip64 = count >= 0xFFFF || directoryOffset >= 0xFFFFFFFFu || directorySize >= 0xFFFFFFFFu;
    LittleEndian end;
    if (zip64) {
        end.U32(0x06064b50);
        // The record's size without its first 12 bytes (signature and this field): 56 - 12 = 44.
        end.U64(44);
        end.U16(45);
        end.U16(45);
        end.U32(0);
        end.U32(0);
        end.U64(count);
        end.U64(count);
        end.U64(directorySize);
        end.U64(directoryOffset);
        end.U32(0x07064b50);
        end.U32(0);
        end.U64(directoryEnd);
        end.U32(1);
    }
    end.U32(0x06054b50);
    end.U16(0);
    end.U16(0);
    // Once one value needs Zip64, all four fields carry the marker, and readers take the real
    // values from the Zip64 record.
    end.U16(zip64 ? 0xFFFF : static_cast<std::uint16_t>(count));
    end.U16(zip64 ? 0xFFFF : static_cast<std::uint16_t>(count));
    end.U32(zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directorySize));
    end.U32(zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directoryOffset));
    end.U16(0);
    Emit(end.bytes.data(), end.bytes.size());
    // The last, partly filled buffer has to reach the sink before it is closed.
    Flush();
    m_sink.Close();
}

}  // namespace Platform::Xps::Detail
