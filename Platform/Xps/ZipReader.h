#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/XpsLimits.h"
#include "Platform/Xps/ZipDirectory.h"

struct zip;
struct libdeflate_decompressor;

namespace Platform::Xps::Detail {

struct ZipSourceState;

// The parts of a ZIP package: items mapped to part names, interleaved pieces
// ("<part>/[n].piece" … "[n].last.piece") joined into their part. Every read is
// bounded by the limits; what the reader refuses is an XpsError naming the item
// or part and the reason. The reader keeps a few bytes per item: the names
// stay in the archive's central directory and are read from there when a
// lookup or PartNames needs them.
class ZipReader
{
public:
    ZipReader(std::shared_ptr<RandomAccessSource> source, const ReadLimits& limits);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool Has(const PartUri& part) const;
    // The whole part; OPC_E_NO_SUCH_PART when absent.
    Bytes Read(const PartUri& part);
    // The part's bytes as they are in the archive, for copying into another
    // one without inflating and deflating them. Only a part kept whole in one
    // stored or deflated item has them (nullopt otherwise); the item's sizes
    // are held to the same limits as a read.
    std::optional<PackedBytes> ReadPacked(const PartUri& part);
    // The data of bytes ReadPacked gave (inflated, CRC checked).
    Bytes Unpack(const PartUri& part, const PackedBytes& packed);
    std::vector<PartUri> PartNames() const;

private:
    // One ZIP item of a part (16 bytes), sorted by the hash of the part's key
    // and then by piece number: the names themselves stay in the archive's directory
    // and are read back (and compared exactly) where a lookup needs them.
    struct Entry
    {
        std::uint64_t hash = 0;
        std::uint64_t directoryOffset : 48 = 0;  // of its central-directory header
        std::uint64_t piece : 1 = 0;
        std::uint64_t last : 1 = 0;
        std::uint64_t shared : 1 = 0;  // another part's key has the same hash
    };
    // An item's central-directory header, its name kept here.
    struct Item
    {
        Item() = default;
        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;
        ZipDirectoryEntry header;
        std::string name;
    };

    void BuildDirectory();
    // The items of the part, whole or its pieces in order; empty when absent.
    // The first one's header goes to *firstItem when asked for.
    std::vector<Entry> Find(const PartUri& part, Item* firstItem = nullptr) const;
    void ReadEntry(std::uint64_t directoryOffset, Item& item) const;
    // The entry's place in the directory (for libzip), counted anew.
    std::uint64_t IndexOf(const Entry& entry) const;
    // The key of the part an item's name stands for (whole or a piece of it).
    static std::string KeyOf(std::string_view itemName);
    void ReadItem(const PartUri& part, const Entry& entry, const Item& item, std::vector<std::byte>& out);
    // A stored or deflated item read whole and inflated by libdeflate; false,
    // with nothing read, for an item libzip must read (encrypted, other methods).
    bool ReadItemWhole(const PartUri& part, const Item& item, std::vector<std::byte>& out);
    std::optional<PackedBytes> ReadRaw(const PartUri& part, const Item& item);
    void Unpack(const PartUri& part, const PackedBytes& packed, std::vector<std::byte>& out);
    // libzip, opened on the first item only it can read.
    ::zip* Zip(const PartUri& part);

    std::shared_ptr<RandomAccessSource> m_source;
    ReadLimits m_limits;
    ZipArchiveEnd m_end;
    std::vector<Entry> m_entries;
    mutable std::mutex m_blockLock;  // lookups may come from several threads
    mutable ZipDirectoryBlock m_block;
    std::unique_ptr<ZipSourceState> m_state;
    ::zip* m_zip = nullptr;
    std::uint64_t m_totalRead = 0;
    ::libdeflate_decompressor* m_inflater = nullptr;
};

// The data of bytes ZipReader::ReadPacked gave (inflated, CRC checked), without
// the reader: for a resource that inflates its part only when asked for it.
Bytes UnpackBytes(const PartUri& part, const PackedBytes& packed);

}  // namespace Platform::Xps::Detail
