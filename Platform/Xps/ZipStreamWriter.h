#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Platform/Xps/XpsIo.h"

struct libdeflate_compressor;

namespace Platform::Xps::Detail {

// Bytes appended piece by piece and read back in order: each full 64 KiB is
// kept deflated, so that a long run of much-alike records (the central
// directory of a long print job, the part names it wrote) holds a few bytes
// for each record rather than the record itself.
class DeflatedLog
{
public:
    // Deflates with `compressor`, which outlives the log (its state is larger
    // than what it makes of a long job's records: it is shared, not made here).
    explicit DeflatedLog(libdeflate_compressor* compressor)
        : m_compressor(compressor)
    {
    }
    void Append(std::span<const std::byte> bytes);
    std::uint64_t Size() const { return m_size; }
    // Every byte appended so far, in order, in pieces of about 64 KiB.
    void Read(const std::function<void(std::span<const std::byte>)>& piece) const;
    void Clear();

private:
    void CloseBlock();
    struct Block
    {
        std::vector<std::byte> deflated;
        std::size_t size = 0;
    };
    libdeflate_compressor* m_compressor;
    std::vector<Block> m_blocks;
    std::vector<std::byte> m_open;  // the block being filled
    std::uint64_t m_size = 0;
};

// Writes a ZIP archive to a sink that cannot seek. Every item is compressed
// whole (libdeflate), so its local header carries its CRC and sizes and no
// data descriptor follows. Close writes the central directory (with Zip64 end
// records when the item count or offsets need them). Fixed times (1980-01-01
// 00:00), so equal input gives equal bytes. Output goes to the sink in blocks
// of at most 64 KiB.
//
// The central directory is encoded entry by entry as the items are written
// and kept in a DeflatedLog until Finish, so that an archive of many items (a
// long print job has three for each page) holds a few bytes for each.
class ZipStreamWriter
{
public:
    explicit ZipStreamWriter(SequentialSink& sink);
    ~ZipStreamWriter();
    ZipStreamWriter(const ZipStreamWriter&) = delete;
    ZipStreamWriter& operator=(const ZipStreamWriter&) = delete;

    // One whole item, deflated.
    void WriteItem(const std::string& name, std::span<const std::byte> bytes);
    void WriteItem(const std::string& name, std::string_view text)
    {
        WriteItem(name, std::as_bytes(std::span<const char>(text.data(), text.size())));
    }
    // An item given in several writes: its bytes are gathered and deflated at EndItem.
    void BeginItem(const std::string& name);
    void Write(std::span<const std::byte> bytes);
    void Write(std::string_view text) { Write(std::as_bytes(std::span<const char>(text.data(), text.size()))); }
    void EndItem();
    // One whole item without compression, for data that is compressed already
    // (JPEG, PNG, ...): deflating it again costs time and saves nothing.
    void WriteStoredItem(const std::string& name, std::span<const std::byte> bytes);
    // One whole item copied as another archive held it: its compressed bytes,
    // CRC and size as they are.
    void WritePackedItem(const std::string& name, const PackedBytes& packed);
    // Central directory and end records; flushes and closes the sink.
    void Finish();
    std::uint64_t BytesWritten() const { return m_offset + m_buffer.size(); }
    // The writer's compressor, for a DeflatedLog that goes before the writer.
    libdeflate_compressor* Compressor() const { return m_compressor; }

private:
    struct Item
    {
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
        bool stored = false;
    };
    void CheckName(const std::string& name) const;
    // The local header at the current offset, and the item's entry of the
    // central directory.
    void StartItem(const std::string& name, Item item);
    void AddDirectoryEntry(const std::string& name, const Item& item);
    void Emit(const void* data, std::size_t size);
    void Flush();

    SequentialSink& m_sink;
    libdeflate_compressor* m_compressor = nullptr;
    std::vector<std::byte> m_buffer;
    std::vector<std::byte> m_deflated;
    std::vector<std::byte> m_gathered;  // the item between BeginItem and EndItem
    std::string m_gatheredName;
    std::uint64_t m_offset = 0;  // bytes already given to the sink
    DeflatedLog m_directory{m_compressor};  // the central directory's entries
    std::uint64_t m_itemCount = 0;
    bool m_inItem = false;
};

}  // namespace Platform::Xps::Detail
