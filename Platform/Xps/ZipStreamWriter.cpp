#include "Platform/Xps/ZipStreamWriter.h"

#include <zlib.h>

#include <cstring>

#include "Platform/Xps/XpsError.h"

namespace Platform::Xps::Detail {

namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::uint16_t kDosTime = 0;                          // 00:00:00
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;    // 1980-01-01
constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
constexpr std::uint16_t kMethodStore = 0;
constexpr std::uint16_t kMethodDeflate = 8;
// zlib's fastest level. An N-up job of 200 real pages (2.5 MB of markup, 0.7 MB
// of fonts) writes 593 KB in 596 M instructions at level 1 against 545 KB in
// 740 M at the default level 6: a fifth of the whole job's work for 9 % more
// bytes. Markup still shrinks to 8 % of its size, fonts to 49 % (47 % at 6).
constexpr int kDeflateLevel = 1;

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

ZipStreamWriter::ZipStreamWriter(SequentialSink& sink)
    : m_sink(sink)
    , m_zstream(new z_stream{})
{
    if (deflateInit2(m_zstream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        delete m_zstream;
        Fail(Codes::E_OUTOFMEMORY_, "cannot start the deflate stream");
    }
    m_buffer.reserve(kBlock);
    m_deflated.resize(kBlock);
}

ZipStreamWriter::~ZipStreamWriter()
{
    deflateEnd(m_zstream);
    delete m_zstream;
}

void ZipStreamWriter::Emit(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::byte*>(data);
    while (size > 0) {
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
    m_offset += m_buffer.size();
    m_buffer.clear();
}

ZipStreamWriter::Item& ZipStreamWriter::StartItem(const std::string& name)
{
    if (m_inItem) {
        Fail(Codes::E_UNEXPECTED_, "ZIP item " + name + " begun inside another");
    }
    if (name.size() > 0xFFFF) {
        Fail(Codes::E_INVALIDARG_, "ZIP item name too long");
    }
    Item item;
    item.name = name;
    item.offset = BytesWritten();
    item.crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    m_items.push_back(std::move(item));
    return m_items.back();
}

void ZipStreamWriter::LocalHeader(const Item& item)
{
    LittleEndian header;
    header.U32(0x04034b50);
    header.U16(20);
    header.U16(item.stored ? 0 : kFlagDataDescriptor);
    header.U16(item.stored ? kMethodStore : kMethodDeflate);
    header.U16(kDosTime);
    header.U16(kDosDate);
    header.U32(item.stored ? item.crc : 0);
    header.U32(static_cast<std::uint32_t>(item.compressedSize));
    header.U32(static_cast<std::uint32_t>(item.size));
    header.U16(static_cast<std::uint16_t>(item.name.size()));
    header.U16(0);
    header.Text(item.name);
    Emit(header.bytes.data(), header.bytes.size());
}

void ZipStreamWriter::BeginItem(const std::string& name)
{
    LocalHeader(StartItem(name));
    deflateReset(m_zstream);
    m_inItem = true;
}

void ZipStreamWriter::WriteStoredItem(const std::string& name, std::span<const std::byte> bytes)
{
    if (bytes.size() > 0xFFFFFFFEu) {
        Fail(Codes::E_FAIL_, "part " + name + " is larger than 4 GiB");
    }
    Item& item = StartItem(name);
    item.stored = true;
    item.size = item.compressedSize = bytes.size();
    for (auto rest = bytes; !rest.empty();) {
        std::size_t take = rest.size() < kBlock ? rest.size() : kBlock;
        item.crc = static_cast<std::uint32_t>(crc32(item.crc, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(take)));
        rest = rest.subspan(take);
    }
    LocalHeader(item);
    Emit(bytes.data(), bytes.size());
}

void ZipStreamWriter::Deflate(std::span<const std::byte> bytes, int flush)
{
    Item& item = m_items.back();
    m_zstream->next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(bytes.data()));
    m_zstream->avail_in = static_cast<uInt>(bytes.size());
    for (;;) {
        m_zstream->next_out = reinterpret_cast<Bytef*>(m_deflated.data());
        m_zstream->avail_out = static_cast<uInt>(m_deflated.size());
        int result = deflate(m_zstream, flush);
        if (result == Z_STREAM_ERROR) {
            Fail(Codes::E_FAIL_, "deflate failed for " + item.name);
        }
        std::size_t produced = m_deflated.size() - m_zstream->avail_out;
        Emit(m_deflated.data(), produced);
        item.compressedSize += produced;
        if (flush == Z_FINISH ? result == Z_STREAM_END : (m_zstream->avail_in == 0 && m_zstream->avail_out != 0)) {
            break;
        }
    }
}

void ZipStreamWriter::Write(std::span<const std::byte> bytes)
{
    if (!m_inItem) {
        Fail(Codes::E_UNEXPECTED_, "ZIP data outside an item");
    }
    Item& item = m_items.back();
    while (!bytes.empty()) {
        std::size_t take = bytes.size() < kBlock ? bytes.size() : kBlock;
        auto part = bytes.first(take);
        item.crc = static_cast<std::uint32_t>(crc32(item.crc, reinterpret_cast<const Bytef*>(part.data()), static_cast<uInt>(take)));
        item.size += take;
        Deflate(part, Z_NO_FLUSH);
        bytes = bytes.subspan(take);
    }
}

void ZipStreamWriter::EndItem()
{
    if (!m_inItem) {
        Fail(Codes::E_UNEXPECTED_, "no ZIP item to end");
    }
    Deflate({}, Z_FINISH);
    m_inItem = false;
    Item& item = m_items.back();
    if (item.size > 0xFFFFFFFEu || item.compressedSize > 0xFFFFFFFEu) {
        Fail(Codes::E_FAIL_, "part " + item.name + " is larger than 4 GiB");
    }
    LittleEndian descriptor;
    descriptor.U32(0x08074b50);
    descriptor.U32(item.crc);
    descriptor.U32(static_cast<std::uint32_t>(item.compressedSize));
    descriptor.U32(static_cast<std::uint32_t>(item.size));
    Emit(descriptor.bytes.data(), descriptor.bytes.size());
}

void ZipStreamWriter::Finish()
{
    if (m_inItem) {
        EndItem();
    }
    std::uint64_t directoryOffset = BytesWritten();
    for (const Item& item : m_items) {
        bool bigOffset = item.offset >= 0xFFFFFFFFu;
        LittleEndian entry;
        entry.U32(0x02014b50);
        entry.U16(bigOffset ? 45 : 20);
        entry.U16(bigOffset ? 45 : 20);
        entry.U16(item.stored ? 0 : kFlagDataDescriptor);
        entry.U16(item.stored ? kMethodStore : kMethodDeflate);
        entry.U16(kDosTime);
        entry.U16(kDosDate);
        entry.U32(item.crc);
        entry.U32(static_cast<std::uint32_t>(item.compressedSize));
        entry.U32(static_cast<std::uint32_t>(item.size));
        entry.U16(static_cast<std::uint16_t>(item.name.size()));
        entry.U16(bigOffset ? 12 : 0);
        entry.U16(0);
        entry.U16(0);
        entry.U16(0);
        entry.U32(0);
        entry.U32(bigOffset ? 0xFFFFFFFFu : static_cast<std::uint32_t>(item.offset));
        entry.Text(item.name);
        if (bigOffset) {
            entry.U16(0x0001);
            entry.U16(8);
            entry.U64(item.offset);
        }
        Emit(entry.bytes.data(), entry.bytes.size());
    }
    std::uint64_t directoryEnd = BytesWritten();
    std::uint64_t directorySize = directoryEnd - directoryOffset;
    std::uint64_t count = m_items.size();
    bool zip64 = count >= 0xFFFF || directoryOffset >= 0xFFFFFFFFu || directorySize >= 0xFFFFFFFFu;
    LittleEndian end;
    if (zip64) {
        end.U32(0x06064b50);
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
    end.U16(zip64 ? 0xFFFF : static_cast<std::uint16_t>(count));
    end.U16(zip64 ? 0xFFFF : static_cast<std::uint16_t>(count));
    end.U32(zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directorySize));
    end.U32(zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directoryOffset));
    end.U16(0);
    Emit(end.bytes.data(), end.bytes.size());
    Flush();
    m_sink.Close();
}

}  // namespace Platform::Xps::Detail
