#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/XpsLimits.h"

struct zip;
struct libdeflate_decompressor;

namespace Platform::Xps::Detail {

struct ZipSourceState;

// The parts of a ZIP package: items mapped to part names, interleaved pieces
// ("<part>/[n].piece" … "[n].last.piece") joined into their part. Every read is
// bounded by the limits; what the reader refuses is an XpsError naming the item
// or part and the reason.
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
    struct Item
    {
        std::uint64_t index = 0;
        std::uint64_t pieceNumber = 0;
        bool last = false;
    };
    struct Part
    {
        PartUri name;
        bool whole = false;
        std::vector<Item> items;  // one for a whole part; pieces in order
    };
    void ReadItem(const Part& part, const Item& item, std::vector<std::byte>& out);
    // A stored or deflated item read whole and inflated by libdeflate; false,
    // with nothing read, for an item libzip must read (encrypted, other methods).
    bool ReadItemWhole(const Part& part, const Item& item, std::vector<std::byte>& out);
    std::optional<PackedBytes> ReadRaw(const Part& part, const Item& item);
    void Unpack(const PartUri& part, const PackedBytes& packed, std::vector<std::byte>& out);

    std::shared_ptr<RandomAccessSource> m_source;
    ReadLimits m_limits;
    std::unique_ptr<ZipSourceState> m_state;
    ::zip* m_zip = nullptr;
    std::unordered_map<std::string, Part> m_parts;
    std::uint64_t m_totalRead = 0;
    ::libdeflate_decompressor* m_inflater = nullptr;
};

// The data of bytes ZipReader::ReadPacked gave (inflated, CRC checked), without
// the reader: for a resource that inflates its part only when asked for it.
Bytes UnpackBytes(const PartUri& part, const PackedBytes& packed);

}  // namespace Platform::Xps::Detail
