#include "Platform/Xps/ZipReader.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "Platform/Xps/XpsError.h"

namespace Platform::Xps::Detail {

// libzip reads the package through this state, so that a file, a memory
// buffer and a spooled job are read the same way.
struct ZipSourceState
{
    std::shared_ptr<RandomAccessSource> source;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    zip_error_t error{};
};

namespace {

zip_int64_t SourceCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto& state = *static_cast<ZipSourceState*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        state.position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        std::uint64_t available = state.position < state.size ? state.size - state.position : 0;
        std::uint64_t count = std::min<std::uint64_t>(length, available);
        try {
            state.source->ReadAt(state.position, std::span<std::byte>(static_cast<std::byte*>(data), count));
        } catch (const std::exception&) {
            zip_error_set(&state.error, ZIP_ER_READ, EIO);
            return -1;
        }
        state.position += count;
        return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = state.size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&state.error, data, length);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SEEK: {
        zip_int64_t position = zip_source_seek_compute_offset(state.position, state.size, data, length, &state.error);
        if (position < 0) {
            return -1;
        }
        state.position = static_cast<std::uint64_t>(position);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(state.position);
    case ZIP_SOURCE_SUPPORTS:
        // Open, read, close, stat, error, free, seek, tell and supports.
        return ZIP_SOURCE_SUPPORTS_SEEKABLE;
    default:
        zip_error_set(&state.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

struct PieceName
{
    std::string partName;
    std::uint64_t number = 0;
    bool last = false;
};

// "<part>/[n].piece" or "<part>/[n].last.piece", n decimal without leading zeros.
std::optional<PieceName> ParsePieceName(const std::string& item)
{
    std::string lower = LowerAscii(item);
    std::size_t slash = lower.find_last_of('/');
    std::string tail = slash == std::string::npos ? lower : lower.substr(slash + 1);
    bool last = false;
    std::string rest;
    if (tail.size() > 7 && tail.ends_with(".last.piece")) {
        last = true;
        rest = tail.substr(0, tail.size() - 11);
    } else if (tail.ends_with(".piece")) {
        rest = tail.substr(0, tail.size() - 6);
    } else {
        return std::nullopt;
    }
    if (rest.size() < 3 || rest.front() != '[' || rest.back() != ']' || slash == std::string::npos) {
        return std::nullopt;
    }
    std::string digits = rest.substr(1, rest.size() - 2);
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return PieceName{item.substr(0, slash), std::stoull(digits), last};
}

// Appends the data of packed bytes to out: inflated (the declared size is
// exact: an item that inflates to more or less is damaged) and CRC checked.
void UnpackWith(libdeflate_decompressor* inflater, const PartUri& part, const PackedBytes& packed, std::vector<std::byte>& out)
{
    const std::size_t start = out.size();
    if (packed.method == ZIP_CM_STORE) {
        out.insert(out.end(), packed.compressed->begin(), packed.compressed->end());
    } else {
        out.resize(start + packed.size);
        libdeflate_result result = libdeflate_deflate_decompress(inflater, packed.compressed->data(), packed.compressed->size(),
                                                                 out.data() + start, packed.size, nullptr);
        if (result != LIBDEFLATE_SUCCESS) {
            Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
                 "part " + part.Str() + ": damaged data (" +
                     (result == LIBDEFLATE_BAD_DATA ? "invalid deflate data" : "size differs from the archive's record") + ")");
        }
    }
    if (libdeflate_crc32(0, out.data() + start, packed.size) != packed.crc) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.Str() + ": damaged data (CRC error)");
    }
}

}  // namespace

ZipReader::ZipReader(std::shared_ptr<RandomAccessSource> source, const ReadLimits& limits)
    : m_source(std::move(source))
    , m_limits(limits)
    , m_state(std::make_unique<ZipSourceState>())
{
    m_state->source = m_source;
    m_state->size = m_source->Size();
    zip_error_init(&m_state->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* zipSource = zip_source_function_create(&SourceCallback, m_state.get(), &error);
    if (zipSource == nullptr) {
        Fail(Codes::E_OUTOFMEMORY_, "package: cannot create the archive source");
    }
    m_zip = zip_open_from_source(zipSource, ZIP_RDONLY, &error);
    if (m_zip == nullptr) {
        zip_source_free(zipSource);
        int code = zip_error_code_zip(&error);
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (code == ZIP_ER_NOZIP) {
            Fail(Codes::OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY, "package: not a ZIP archive (" + reason + ")");
        }
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "package: damaged ZIP archive (" + reason + ")");
    }
    zip_error_fini(&error);

    zip_int64_t count = zip_get_num_entries(m_zip, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > m_limits.maxItems) {
        zip_discard(m_zip);
        m_zip = nullptr;
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
             "package: " + std::to_string(count) + " ZIP items, more than the limit of " + std::to_string(m_limits.maxItems));
    }
    try {
        std::unordered_map<std::string, std::string> itemNames;  // lower-case item name → item name
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* raw = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            std::string name = raw ? raw : "";
            for (unsigned char c : name) {
                if (c < 0x20 || c >= 0x7F) {
                    Fail(Codes::OPC_E_NONCONFORMING_URI, "ZIP item \"" + name + "\": name is not plain ASCII");
                }
            }
            if (name.empty() || name.back() == '/') {
                continue;  // directory items carry no part
            }
            if (!itemNames.emplace(LowerAscii(name), name).second) {
                Fail(Codes::OPC_E_ZIP_DUPLICATE_NAME,
                     "ZIP item \"" + name + "\": another item has the same name (names ignore case)");
            }
            auto piece = ParsePieceName(name);
            PartUri partName = PartUri::Parse("/" + (piece ? piece->partName : name));
            Part& part = m_parts[partName.Key()];
            if (part.name.Empty()) {
                part.name = partName;
            }
            if (piece) {
                if (part.whole) {
                    Fail(Codes::OPC_E_DUPLICATE_PIECE, "part " + partName.Str() + ": stored both whole and in pieces");
                }
                if (part.items.size() >= m_limits.maxPieces) {
                    Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + partName.Str() + ": more pieces than the limit");
                }
                part.items.push_back(Item{static_cast<std::uint64_t>(i), piece->number, piece->last});
            } else {
                if (!part.items.empty()) {
                    Fail(Codes::OPC_E_DUPLICATE_PIECE, "part " + partName.Str() + ": stored both whole and in pieces");
                }
                part.whole = true;
                part.items.push_back(Item{static_cast<std::uint64_t>(i), 0, true});
            }
        }
        for (auto& [key, part] : m_parts) {
            if (part.whole) {
                continue;
            }
            std::sort(part.items.begin(), part.items.end(),
                      [](const Item& a, const Item& b) { return a.pieceNumber < b.pieceNumber; });
            for (std::size_t k = 0; k < part.items.size(); ++k) {
                const Item& item = part.items[k];
                if (item.pieceNumber != k) {
                    Fail(item.pieceNumber < k ? Codes::OPC_E_DUPLICATE_PIECE : Codes::OPC_E_INVALID_PIECE,
                         "part " + part.name.Str() + ": piece " + std::to_string(k) + " missing or repeated");
                }
                bool shouldBeLast = k + 1 == part.items.size();
                if (item.last != shouldBeLast) {
                    Fail(Codes::OPC_E_INVALID_PIECE, "part " + part.name.Str() +
                                                         (item.last ? ": a last piece is followed by further pieces"
                                                                    : ": no last piece"));
                }
            }
        }
    } catch (...) {
        zip_discard(m_zip);
        m_zip = nullptr;
        throw;
    }
}

ZipReader::~ZipReader()
{
    if (m_zip != nullptr) {
        zip_discard(m_zip);
    }
    libdeflate_free_decompressor(m_inflater);
}

bool ZipReader::Has(const PartUri& part) const
{
    return m_parts.count(part.Key()) != 0;
}

std::vector<PartUri> ZipReader::PartNames() const
{
    std::vector<PartUri> names;
    for (const auto& [key, part] : m_parts) {
        names.push_back(part.name);
    }
    return names;
}

Bytes ZipReader::Read(const PartUri& name)
{
    auto found = m_parts.find(name.Key());
    if (found == m_parts.end()) {
        Fail(Codes::OPC_E_NO_SUCH_PART, "part " + name.Str() + ": not in the package");
    }
    std::vector<std::byte> out;
    for (const Item& item : found->second.items) {
        ReadItem(found->second, item, out);
    }
    return MakeBytes(std::move(out));
}

std::optional<PackedBytes> ZipReader::ReadPacked(const PartUri& name)
{
    auto found = m_parts.find(name.Key());
    if (found == m_parts.end()) {
        Fail(Codes::OPC_E_NO_SUCH_PART, "part " + name.Str() + ": not in the package");
    }
    if (!found->second.whole) {
        return std::nullopt;
    }
    return ReadRaw(found->second, found->second.items.front());
}

std::optional<PackedBytes> ZipReader::ReadRaw(const Part& part, const Item& item)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, item.index, ZIP_FL_ENC_RAW, &st) != 0) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.name.Str() + ": damaged ZIP item");
    }
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    if ((st.valid & kNeeded) != kNeeded || ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) ||
        (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) ||
        (st.comp_method == ZIP_CM_STORE && st.comp_size != st.size)) {
        return std::nullopt;
    }
    // The sizes the archive declares are held to the limits before anything is read.
    if (st.size > m_limits.maxPartBytes) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
             "part " + part.name.Str() + ": larger than the limit of " + std::to_string(m_limits.maxPartBytes) + " bytes");
    }
    if (st.size > m_limits.ratioCheckAfterBytes && st.size > st.comp_size * m_limits.maxCompressionRatio) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.name.Str() + ": expands more than " +
                                                     std::to_string(m_limits.maxCompressionRatio) + " times its compressed size");
    }
    if (st.comp_size > m_source->Size()) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.name.Str() + ": damaged ZIP item");
    }
    m_totalRead += st.size;
    if (m_totalRead > m_limits.maxTotalBytes) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.name.Str() + ": the package holds more data than the limit");
    }
    zip_file_t* file = zip_fopen_index(m_zip, item.index, ZIP_FL_COMPRESSED);
    if (file == nullptr) {
        std::string reason = zip_strerror(m_zip);
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.name.Str() + ": cannot read the ZIP item (" + reason + ")");
    }
    std::vector<std::byte> compressed(st.comp_size);
    zip_int64_t got = compressed.empty() ? 0 : zip_fread(file, compressed.data(), compressed.size());
    std::string reason = got < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.comp_size) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
             "part " + part.name.Str() + ": damaged data (" + (got < 0 ? reason : "the item ends early") + ")");
    }
    return PackedBytes{static_cast<std::uint16_t>(st.comp_method), st.crc, st.size, MakeBytes(std::move(compressed))};
}

bool ZipReader::ReadItemWhole(const Part& part, const Item& item, std::vector<std::byte>& out)
{
    auto raw = ReadRaw(part, item);
    if (!raw) {
        return false;
    }
    if (out.size() + raw->size > m_limits.maxPartBytes) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
             "part " + part.name.Str() + ": larger than the limit of " + std::to_string(m_limits.maxPartBytes) + " bytes");
    }
    Unpack(part.name, *raw, out);
    return true;
}

Bytes ZipReader::Unpack(const PartUri& part, const PackedBytes& packed)
{
    std::vector<std::byte> out;
    Unpack(part, packed, out);
    return MakeBytes(std::move(out));
}

void ZipReader::Unpack(const PartUri& part, const PackedBytes& packed, std::vector<std::byte>& out)
{
    if (m_inflater == nullptr && (m_inflater = libdeflate_alloc_decompressor()) == nullptr) {
        throw std::bad_alloc();
    }
    UnpackWith(m_inflater, part, packed, out);
}

Bytes UnpackBytes(const PartUri& part, const PackedBytes& packed)
{
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(libdeflate_alloc_decompressor(),
                                                                                        libdeflate_free_decompressor);
    if (!inflater) {
        throw std::bad_alloc();
    }
    std::vector<std::byte> out;
    UnpackWith(inflater.get(), part, packed, out);
    return MakeBytes(std::move(out));
}

void ZipReader::ReadItem(const Part& part, const Item& item, std::vector<std::byte>& out)
{
    if (ReadItemWhole(part, item, out)) {
        return;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, item.index, ZIP_FL_ENC_RAW, &st) != 0) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.name.Str() + ": damaged ZIP item");
    }
    zip_file_t* file = zip_fopen_index(m_zip, item.index, 0);
    if (file == nullptr) {
        std::string reason = zip_strerror(m_zip);
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.name.Str() + ": cannot read the ZIP item (" + reason + ")");
    }
    std::uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    std::uint64_t itemBytes = 0;
    std::byte block[64 * 1024];
    try {
        for (;;) {
            zip_int64_t got = zip_fread(file, block, sizeof block);
            if (got < 0) {
                std::string reason = zip_file_strerror(file);
                Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.name.Str() + ": damaged data (" + reason + ")");
            }
            if (got == 0) {
                break;
            }
            itemBytes += static_cast<std::uint64_t>(got);
            m_totalRead += static_cast<std::uint64_t>(got);
            if (out.size() + static_cast<std::size_t>(got) > m_limits.maxPartBytes) {
                Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.name.Str() + ": larger than the limit of " +
                                                             std::to_string(m_limits.maxPartBytes) + " bytes");
            }
            if (itemBytes > m_limits.ratioCheckAfterBytes && itemBytes > compressed * m_limits.maxCompressionRatio) {
                Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
                     "part " + part.name.Str() + ": expands more than " + std::to_string(m_limits.maxCompressionRatio) +
                         " times its compressed size");
            }
            if (m_totalRead > m_limits.maxTotalBytes) {
                Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.name.Str() + ": the package holds more data than the limit");
            }
            out.insert(out.end(), block, block + got);
        }
    } catch (...) {
        zip_fclose(file);
        throw;
    }
    zip_fclose(file);
}

}  // namespace Platform::Xps::Detail
