/*
 * Serves the parts of a package stored as a ZIP archive, joining parts that are split into pieces.
 * The constructor checks the whole directory and leaves m_entries, small records sorted by a hash
 * of the part's key; names are not kept but read again from the directory when needed. A read goes
 * through Find to the headers, then through ReadRaw and libdeflate for stored or deflated items,
 * and through libzip for what ReadRaw declines. m_blockLock covers just the cached directory
 * block; the running total, the inflater and the libzip handle are changed outside it, so calls
 * that read or unpack through one reader must not overlap.
 */
#include "Platform/Xps/ZipReader.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Xps/XpsError.h"

namespace Platform::Xps::Detail {

// libzip reads the package through this state, so that a file, a memory
// buffer and a spooled job are read the same way.
struct ZipSourceState
{
    std::shared_ptr<RandomAccessSource> source;
    std::uint64_t size = 0;
    // Where the next read starts. libzip moves it by open, seek and read commands.
    std::uint64_t position = 0;
    // Holds the reason for a failed command until libzip asks for it with ZIP_SOURCE_ERROR.
    zip_error_t error{};
};

namespace {

// libzip calls this for each operation on the archive. A failure is stored in state.error and
// signalled by -1.
zip_int64_t SourceCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto& state = *static_cast<ZipSourceState*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        state.position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // At or past the end nothing is available, and the count of 0 returned tells libzip that
        // the data is over.
        std::uint64_t available = state.position < state.size ? state.size - state.position : 0;
        std::uint64_t count = std::min<std::uint64_t>(length, available);
        try {
            state.source->ReadAt(state.position, std::span<std::byte>(static_cast<std::byte*>(data), count));
        } catch (const std::exception&) {
            // The exception stops here, as it must not travel through libzip's C frames; libzip
            // sees a read error instead.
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
        // Size is the one field marked valid, so libzip takes nothing else from this answer.
        st->size = state.size;
        st->valid |= ZIP_STAT_SIZE;
        // For this command success is reported as the size of the structure filled in, not as 0.
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&state.error, data, length);
    case ZIP_SOURCE_FREE:
        // Nothing to release: the state belongs to the ZipReader, which keeps it until after the
        // archive is discarded.
        return 0;
    case ZIP_SOURCE_SEEK: {
        // Works out the target from the seek request in `data`, and sets the error itself if the
        // request is malformed or leads outside the archive.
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

// Only A to Z change, whatever the locale. The length stays the same, so positions found in the
// result also hold in the original text.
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
    // Without a leading slash and in the item's own spelling.
    std::string partName;
    std::uint64_t number = 0;
    bool last = false;
};

// "<part>/[n].piece" or "<part>/[n].last.piece", n decimal without leading zeros.
std::optional<PieceName> ParsePieceName(const std::string& item)
{
    // The suffix is matched in lower case, while the part name is cut from the original item.
    std::string lower = LowerAscii(item);
    std::size_t slash = lower.find_last_of('/');
    std::string tail = slash == std::string::npos ? lower : lower.substr(slash + 1);
    bool last = false;
    std::string rest;
    // Tested before ".piece", which such a name also ends with; the shorter suffix would leave
    // "[2].last", and the bracket test would refuse it.
    if (tail.size() > 7 && tail.ends_with(".last.piece")) {
        last = true;
        rest = tail.substr(0, tail.size() - 11);
    } else if (tail.ends_with(".piece")) {
        rest = tail.substr(0, tail.size() - 6);
    } else {
        return std::nullopt;
    }
    // Brackets with at least one character between them, below some part name. An item that fails
    // here or below is treated as a whole part under its full name, as "[0].piece" without a slash
    // is.
    if (rest.size() < 3 || rest.front() != '[' || rest.back() != ']' || slash == std::string::npos) {
        return std::nullopt;
    }
    std::string digits = rest.substr(1, rest.size() - 2);
    // Nine digits at most keep the number below 1,000,000,000, so it fits the 32 bits
    // BuildDirectory stores it in. "0" passes, "00" and "01" do not.
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // "Docs/A.xaml/[2].last.piece" gives the part "Docs/A.xaml", number 2, last.
    return PieceName{item.substr(0, slash), std::stoull(digits), last};
}

// Appends the data of packed bytes to out: inflated (the declared size is
// exact: an item that inflates to more or less is damaged) and CRC checked.
void UnpackWith(libdeflate_decompressor* inflater, const PartUri& part, const PackedBytes& packed, std::vector<std::byte>& out)
{
    // `out` may already hold earlier pieces of the part; everything below concerns the bytes from
    // here on.
    const std::size_t start = out.size();
    // ReadRaw lets through stored items only if both sizes agree, so the CRC below, taken over
    // packed.size bytes, stays within what is appended here. Any other method is taken for
    // deflate.
    if (packed.method == ZIP_CM_STORE) {
        out.insert(out.end(), packed.compressed->begin(), packed.compressed->end());
    } else {
        out.resize(start + packed.size);
        // With no place given for the actual output size, libdeflate succeeds only if the data
        // fills exactly packed.size bytes; too little and too much are both errors.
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

// The hash of a part's key the directory is sorted by: FNV-1a, its bits mixed
// further so that keys differing only at the end still spread. Equal hashes
// are harmless (names are compared exactly), only slower.
std::uint64_t HashKey(std::string_view key)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : key) {
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    // Folds the high bits into the low ones, so that the multiplication between the two folds
    // spreads them again.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

// The part an item's name stands for, or nothing for a directory item;
// refuses a name that is not plain ASCII or not a part name.
struct ItemPart
{
    // For a piece this is the part it belongs to, not the item's own name.
    PartUri name;
    std::optional<PieceName> piece;
};

std::optional<ItemPart> PartOfItem(std::string_view itemName)
{
    for (unsigned char c : itemName) {
        // Printable ASCII from 0x20 to 0x7E passes. Directory items are held to this too, as the
        // test comes before they are sorted out.
        if (c < 0x20 || c >= 0x7F) {
            Fail(Codes::OPC_E_NONCONFORMING_URI, "ZIP item \"" + std::string(itemName) + "\": name is not plain ASCII");
        }
    }
    if (itemName.empty() || itemName.back() == '/') {
        return std::nullopt;  // directory items carry no part
    }
    std::string name(itemName);
    ItemPart part;
    part.piece = ParsePieceName(name);
    // Part names start with a slash and ZIP names do not, so "Docs/A.xaml/[0].piece" becomes
    // "/Docs/A.xaml".
    part.name = PartUri::Parse("/" + (part.piece ? part.piece->partName : name));
    return part;
}

// The error `fail` throws, caught.
template <typename Failing> std::exception_ptr Caught(Failing fail)
{
    // Turning the throw into a value lets BuildDirectory weigh several errors and rethrow the one
    // that counts. Null means that `fail` returned normally.
    try {
        fail();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

}  // namespace

ZipReader::ZipReader(std::shared_ptr<RandomAccessSource> source, const ReadLimits& limits)
    : m_source(std::move(source))
    , m_limits(limits)
{
    // A reader exists only for a directory that passed the checks. If this throws, the destructor
    // does not run, which loses nothing: neither the libzip handle nor the inflater is created
    // during the build.
    BuildDirectory();
}

ZipReader::~ZipReader()
{
    if (m_zip != nullptr) {
        // Discarding closes the archive without writing. It happens in the destructor's body,
        // while m_state, which libzip still reaches through SourceCallback, is alive.
        zip_discard(m_zip);
    }
    libdeflate_free_decompressor(m_inflater);
}

// A directory item gives an empty key. A name that is not a valid part name throws.
std::string ZipReader::KeyOf(std::string_view itemName)
{
    auto part = PartOfItem(itemName);
    return part ? part->name.Key() : std::string();
}

void ZipReader::ReadEntry(std::uint64_t directoryOffset, Item& item) const
{
    // Lookups are const yet share m_block, so its refills and copies have to be one at a time. The
    // header's name then views item.name, and the item must not be altered while its header is in
    // use.
    std::lock_guard lock(m_blockLock);
    item.header = ReadDirectoryEntry(*m_source, m_end, directoryOffset, item.name, m_block);
}

// libzip addresses items by their place in the directory, which the entries do not keep. The
// directory is walked again to count it, so the cost grows with the archive; only the libzip path
// pays it.
std::uint64_t ZipReader::IndexOf(const Entry& entry) const
{
    ZipDirectoryWalker walker(*m_source, m_end);
    ZipDirectoryEntry header;
    for (std::uint64_t index = 0; walker.Next(header); ++index) {
        if (header.recordOffset == entry.directoryOffset) {
            return index;
        }
    }
    return m_end.count;  // not reached: the entry came from the same directory
}

// Reads the central directory once: every item's header is checked (its data
// lies before the directory, no two items overlap), its name taken for the
// part it stands for. Then, as the archive's items would be met in order:
// names equal but for case, a part both whole and in pieces, too many pieces;
// and last the pieces of each part, which must run from 0 to one last piece.
void ZipReader::BuildDirectory()
{
    static_assert(sizeof(Entry) == 16, "the directory keeps 16 bytes an item");
    m_end = FindArchiveEnd(*m_source);
    // Checked before the count sizes any allocation. The 32-bit bound also keeps each index below
    // the largest 32-bit value, which failedAt uses for "none".
    if (m_end.count > m_limits.maxItems || m_end.count > std::numeric_limits<std::uint32_t>::max()) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "package: " + std::to_string(m_end.count) +
                                                     " ZIP items, more than the limit of " + std::to_string(m_limits.maxItems));
    }
    // Keeps directory offsets within 48 bits, so that offset and flags fit beside the hash in an
    // entry's 16 bytes. A size of exactly 2^48 is refused too.
    if (m_source->Size() >> 48 != 0) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "package: larger than the 256 TiB a ZIP archive is read up to");
    }
    // The items while they are checked: with their place in the directory
    // and piece number, which lookups need no more once they are in order.
    struct Building
    {
        std::uint64_t hash = 0;
        std::uint64_t directoryOffset = 0;
        bool piece = false;
        bool last = false;
        // Set when items of more than one part have the same hash, so that a lookup must compare
        // names throughout the run.
        bool shared = false;
        // Place in the directory. It keeps the order of equal hashes and ranks the refusals.
        std::uint32_t index = 0;
        std::uint32_t pieceNumber = 0;
    };
    std::vector<Building> items;
    // The first item whose name is refused; the items before it are checked
    // against each other first, as they came before it.
    std::exception_ptr nameError;
    {
        // The least an item occupies, end exclusive. The list lives in this block only, so its
        // memory is given back before the checks that follow.
        struct Extent
        {
            std::uint64_t begin = 0;
            std::uint64_t end = 0;
        };
        std::vector<Extent> extents;
        extents.reserve(static_cast<std::size_t>(m_end.count));
        items.reserve(static_cast<std::size_t>(m_end.count));
        ZipDirectoryWalker walker(*m_source, m_end);
        ZipDirectoryEntry header;
        for (std::uint32_t index = 0; walker.Next(header); ++index) {
            // Recorded for directory items as well, and for items after a refused name, since
            // these take up room in the archive too.
            extents.push_back(Extent{header.localOffset, header.localOffset + header.MinimalExtent()});
            // The walk goes on after a refused name, so that damage to the directory or an overlap
            // further on is reported in preference to the name.
            if (nameError) {
                continue;
            }
            nameError = Caught([&] {
                auto part = PartOfItem(header.name);
                if (!part) {
                    return;
                }
                Building entry;
                // A whole item and the pieces of the same part have the same key and thus the same
                // hash, which brings them together in one run after the sort.
                entry.hash = HashKey(part->name.Key());
                entry.directoryOffset = header.recordOffset;
                entry.index = index;
                if (part->piece) {
                    entry.piece = true;
                    entry.last = part->piece->last;
                    entry.pieceNumber = static_cast<std::uint32_t>(part->piece->number);
                }
                items.push_back(entry);
            });
        }
        // Once sorted by start, comparing neighbours is enough: if each item ends before the next
        // begins, no two overlap. [0, 100) and [100, 150) pass; a second start at 90 fails. Items
        // with equal starts overlap in either order, as an extent is at least 30 bytes long.
        std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.begin < b.begin; });
        for (std::size_t i = 1; i < extents.size(); ++i) {
            if (extents[i].begin < extents[i - 1].end) {
                Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "package: damaged ZIP archive (two items overlap at offset " +
                                                             std::to_string(extents[i].begin) + ")");
            }
        }
    }
    // std::sort does not keep equal elements in order, so the index breaks ties and each run stays
    // in directory order.
    std::sort(items.begin(), items.end(), [](const Building& a, const Building& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.index < b.index;
    });

    // The items of one hash, checked in the order the directory lists them;
    // of the refusals, the one of the item listed first wins.
    std::uint32_t failedAt = std::numeric_limits<std::uint32_t>::max();
    std::exception_ptr failure;
    // Runs come in hash order, not in directory order, so a later run can hold the earlier item:
    // after a refusal at index 40, one at index 7 replaces it.
    auto refuse = [&](std::uint32_t index, std::exception_ptr error) {
        if (index < failedAt) {
            failedAt = index;
            failure = std::move(error);
        }
    };
    for (auto run = items.begin(); run != items.end();) {
        auto runEnd = std::find_if(run, items.end(), [&](const Building& e) { return e.hash != run->hash; });
        // A hash that occurs once cannot clash with another name, so its header need not be read
        // again. What remains to refuse is a piece when no pieces are allowed.
        if (runEnd - run == 1) {
            if (run->piece && m_limits.maxPieces == 0) {
                Item item;
                ReadEntry(run->directoryOffset, item);
                // Not empty here: directory items were left out when `items` was filled.
                const PartUri name = PartOfItem(item.name)->name;
                refuse(run->index, Caught([&] {
                    Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + name.Str() + ": more pieces than the limit");
                }));
            }
            run = runEnd;
            continue;
        }
        // Keeps the key beside the entry, so that the sort below does not have to read and parse
        // names again.
        struct Named
        {
            Building entry;
            std::string key;
        };
        std::vector<Named> named;
        struct PartState
        {
            bool whole = false;
            // Items of the part met so far in this run, whether whole or pieces.
            std::uint64_t items = 0;
        };
        std::unordered_set<std::string> itemNames;  // lower case
        std::unordered_map<std::string, PartState> parts;
        bool failed = false;
        for (auto at = run; at != runEnd; ++at) {
            Item item;
            ReadEntry(at->directoryOffset, item);
            auto part = PartOfItem(item.name);
            named.push_back(Named{*at, part->name.Key()});
            // Items come in directory order, so the run's first refusal is the one that counts.
            // The rest are passed through merely to complete `named`, which is written back over
            // the whole run.
            if (failed) {
                continue;
            }
            auto fail = [&](HResult code, const std::string& text) {
                refuse(at->index, Caught([&] { Fail(code, text); }));
                failed = true;
            };
            // Tested before the part's state, so "A.xaml" beside "a.XAML" is reported as a
            // duplicate name. Pieces with different numbers have different item names and pass.
            if (!itemNames.insert(LowerAscii(item.name)).second) {
                fail(Codes::OPC_E_ZIP_DUPLICATE_NAME,
                     "ZIP item \"" + item.name + "\": another item has the same name (names ignore case)");
                continue;
            }
            PartState& state = parts[named.back().key];
            if (at->piece) {
                if (state.whole) {
                    fail(Codes::OPC_E_DUPLICATE_PIECE, "part " + part->name.Str() + ": stored both whole and in pieces");
                } else if (state.items >= m_limits.maxPieces) {
                    fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part->name.Str() + ": more pieces than the limit");
                }
            } else {
                if (state.items != 0) {
                    fail(Codes::OPC_E_DUPLICATE_PIECE, "part " + part->name.Str() + ": stored both whole and in pieces");
                }
                state.whole = true;
            }
            ++state.items;
        }
        // The run in lookup order: by part, then by piece.
        std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
            return a.key != b.key ? a.key < b.key
                                  : std::tie(a.entry.pieceNumber, a.entry.index) < std::tie(b.entry.pieceNumber, b.entry.index);
        });
        const bool shared = parts.size() > 1;
        for (std::size_t k = 0; k < named.size(); ++k) {
            // Rearranges the run in place. Runs of a single item skip this and keep shared =
            // false.
            run[static_cast<std::ptrdiff_t>(k)] = named[k].entry;
            run[static_cast<std::ptrdiff_t>(k)].shared = shared;
        }
        run = runEnd;
    }
    // Goes before nameError, because `items` holds only items listed before the refused name.
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (nameError) {
        std::rethrow_exception(nameError);
    }

    // The pieces of each part: 0, 1, … and only the last marked so.
    auto checkPieces = [&](std::vector<Building>::const_iterator first, std::vector<Building>::const_iterator end) {
        // A whole part has no sequence to check.
        if (!first->piece) {
            return;
        }
        // Reads the header again for the name, which is needed only once an error is certain.
        auto partName = [&] {
            Item item;
            ReadEntry(first->directoryOffset, item);
            return PartOfItem(item.name)->name;
        };
        const std::size_t count = static_cast<std::size_t>(end - first);
        for (std::size_t k = 0; k < count; ++k) {
            const Building& entry = first[static_cast<std::ptrdiff_t>(k)];
            // The numbers are sorted, so position k must hold number k. In 0, 1, 1 position 2
            // holds 1, which is too small: a repeat. In 0, 2 position 1 holds 2, which is too
            // large: piece 1 is missing.
            if (entry.pieceNumber != k) {
                Fail(entry.pieceNumber < k ? Codes::OPC_E_DUPLICATE_PIECE : Codes::OPC_E_INVALID_PIECE,
                     "part " + partName().Str() + ": piece " + std::to_string(k) + " missing or repeated");
            }
            const bool shouldBeLast = k + 1 == count;
            // Exactly the final position must carry the mark, so a part in a single piece needs
            // "[0].last.piece".
            if (entry.last != shouldBeLast) {
                Fail(Codes::OPC_E_INVALID_PIECE, "part " + partName().Str() +
                                                     (entry.last ? ": a last piece is followed by further pieces"
                                                                 : ": no last piece"));
            }
        }
    };
    for (auto run = items.cbegin(); run != items.cend();) {
        auto runEnd = std::find_if(run, items.cend(), [&](const Building& e) { return e.hash != run->hash; });
        if (!run->shared) {
            checkPieces(run, runEnd);
        } else {
            // Parts whose keys share a hash: each part's items are together.
            auto keyAt = [&](std::vector<Building>::const_iterator at) {
                Item item;
                ReadEntry(at->directoryOffset, item);
                return KeyOf(item.name);
            };
            for (auto part = run; part != runEnd;) {
                const std::string key = keyAt(part);
                auto partEnd = std::next(part);
                while (partEnd != runEnd && keyAt(partEnd) == key) {
                    ++partEnd;
                }
                checkPieces(part, partEnd);
                part = partEnd;
            }
        }
        run = runEnd;
    }

    // Copied in sorted order: Find relies on ascending hashes, and Read on the pieces of a part
    // following one another by number.
    m_entries.reserve(items.size());
    for (const Building& item : items) {
        Entry entry;
        entry.hash = item.hash;
        entry.directoryOffset = item.directoryOffset;
        entry.piece = item.piece ? 1 : 0;
        entry.last = item.last ? 1 : 0;
        entry.shared = item.shared ? 1 : 0;
        m_entries.push_back(entry);
    }
}

std::vector<ZipReader::Entry> ZipReader::Find(const PartUri& part, Item* firstItem) const
{
    const std::uint64_t hash = HashKey(part.Key());
    // Binary search on the hash alone. A hit is only a candidate until a name has been compared.
    auto [first, end] = std::equal_range(m_entries.begin(), m_entries.end(), Entry{.hash = hash},
                                         [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
    std::vector<Entry> found;
    Item local;
    // Headers are read straight into the caller's item, so in the usual case the first one is in
    // place when Find returns.
    Item& item = firstItem != nullptr ? *firstItem : local;
    // A whole part's item is most often named as the part is (but for case),
    // which needs no parsing of the name.
    const std::string_view wanted = std::string_view(part.Str()).substr(part.Str().empty() ? 0 : 1);
    auto sameName = [&](std::string_view name) {
        return name.size() == wanted.size() && std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
                   return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
               });
    };
    for (auto at = first; at != end; ++at) {
        ReadEntry(at->directoryOffset, item);
        // The cheap comparison can only confirm. A piece, or a name spelled differently, is parsed
        // and compared by key.
        if ((!at->piece && sameName(item.name)) || KeyOf(item.name) == part.Key()) {
            // An unshared run belongs to a single part, so one match vouches for all of it, and
            // one mismatch means that the part is absent.
            if (!at->shared) {
                return std::vector<Entry>(at, end);  // the run is this part's
            }
            found.push_back(*at);
        } else if (!at->shared) {
            break;
        }
    }
    // In a shared run the loop has gone on to read other headers into the same item, so the first
    // match is loaded again.
    if (firstItem != nullptr && !found.empty()) {
        ReadEntry(found.front().directoryOffset, *firstItem);
    }
    return found;
}

bool ZipReader::Has(const PartUri& part) const
{
    return !Find(part).empty();
}

// Walks the directory anew, so the names come in archive order rather than hash order. A part in
// pieces is named by piece 0, of which BuildDirectory has made sure there is exactly one.
std::vector<PartUri> ZipReader::PartNames() const
{
    std::vector<PartUri> names;
    ZipDirectoryWalker walker(*m_source, m_end);
    ZipDirectoryEntry header;
    while (walker.Next(header)) {
        auto part = PartOfItem(header.name);
        if (part && (!part->piece || part->piece->number == 0)) {
            names.push_back(std::move(part->name));
        }
    }
    return names;
}

Bytes ZipReader::Read(const PartUri& name)
{
    Item item;
    // Find has loaded the first entry's header into `item`; the loop loads those of further
    // pieces.
    const auto entries = Find(name, &item);
    if (entries.empty()) {
        Fail(Codes::OPC_E_NO_SUCH_PART, "part " + name.Str() + ": not in the package");
    }
    std::vector<std::byte> out;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (k != 0) {
            ReadEntry(entries[k].directoryOffset, item);
        }
        // Appends to `out`, so the order of the entries is the order of the part's bytes.
        ReadItem(name, entries[k], item, out);
    }
    return MakeBytes(std::move(out));
}

std::optional<PackedBytes> ZipReader::ReadPacked(const PartUri& name)
{
    Item item;
    const auto entries = Find(name, &item);
    if (entries.empty()) {
        Fail(Codes::OPC_E_NO_SUCH_PART, "part " + name.Str() + ": not in the package");
    }
    // Pieces are compressed separately and cannot be handed out as one packed run. An empty
    // result, here or from ReadRaw, says that the part exists but has to be read unpacked with
    // Read.
    if (entries.front().piece) {
        return std::nullopt;
    }
    return ReadRaw(name, item);
}

std::optional<PackedBytes> ZipReader::ReadRaw(const PartUri& part, const Item& item)
{
    const ZipDirectoryEntry& st = item.header;
    // Encrypted items, other compression methods and stored items whose sizes disagree are
    // declined rather than refused; ReadItem then turns to libzip.
    if (st.Encrypted() || (st.method != ZIP_CM_STORE && st.method != ZIP_CM_DEFLATE) ||
        (st.method == ZIP_CM_STORE && st.compressedSize != st.size)) {
        return std::nullopt;
    }
    // The sizes the archive declares are held to the limits before anything is read.
    if (st.size > m_limits.maxPartBytes) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
             "part " + part.Str() + ": larger than the limit of " + std::to_string(m_limits.maxPartBytes) + " bytes");
    }
    // Small items are exempt, whatever their ratio. Above the threshold, with a ratio limit of
    // 100, 1000 compressed bytes may declare up to 100,000.
    if (st.size > m_limits.ratioCheckAfterBytes && st.size > st.compressedSize * m_limits.maxCompressionRatio) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.Str() + ": expands more than " +
                                                     std::to_string(m_limits.maxCompressionRatio) + " times its compressed size");
    }
    // Counts the declared size before the data is read. The total is not lowered again, so reading
    // the same part twice counts twice.
    m_totalRead += st.size;
    if (m_totalRead > m_limits.maxTotalBytes) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.Str() + ": the package holds more data than the limit");
    }
    std::vector<std::byte> compressed = ReadItemData(*m_source, m_end, st, "part " + part.Str());
    return PackedBytes{st.method, st.crc, st.size, MakeBytes(std::move(compressed))};
}

bool ZipReader::ReadItemWhole(const PartUri& part, const Item& item, std::vector<std::byte>& out)
{
    auto raw = ReadRaw(part, item);
    if (!raw) {
        return false;
    }
    // ReadRaw limits one item, this limits the joined part: with a limit of 10 MB, two pieces of 6
    // MB each pass there, and the second is refused here, before Unpack enlarges `out`.
    if (out.size() + raw->size > m_limits.maxPartBytes) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
             "part " + part.Str() + ": larger than the limit of " + std::to_string(m_limits.maxPartBytes) + " bytes");
    }
    Unpack(part, *raw, out);
    return true;
}

::zip* ZipReader::Zip(const PartUri& part)
{
    // Opened for the first item that needs libzip and kept until the destructor runs.
    if (m_zip != nullptr) {
        return m_zip;
    }
    // On the heap and owned by the reader, because libzip keeps the bare pointer for as long as
    // the archive is open.
    m_state = std::make_unique<ZipSourceState>();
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
        // A failed open leaves the source with the caller, so it is freed here; after success the
        // archive owns it.
        zip_source_free(zipSource);
        // Copied before zip_error_fini, since the text belongs to the error object.
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.Str() + ": cannot read the ZIP item (" + reason + ")");
    }
    zip_error_fini(&error);
    return m_zip;
}

Bytes ZipReader::Unpack(const PartUri& part, const PackedBytes& packed)
{
    std::vector<std::byte> out;
    Unpack(part, packed, out);
    return MakeBytes(std::move(out));
}

void ZipReader::Unpack(const PartUri& part, const PackedBytes& packed, std::vector<std::byte>& out)
{
    // One inflater is created on first use and reused for later items; it can handle one at a
    // time.
    if (m_inflater == nullptr && (m_inflater = libdeflate_alloc_decompressor()) == nullptr) {
        throw std::bad_alloc();
    }
    UnpackWith(m_inflater, part, packed, out);
}

// Has an inflater of its own and touches no ZipReader, so it does not compete for the reader's
// state. The price is an allocation per call.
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

void ZipReader::ReadItem(const PartUri& part, const Entry& entry, const Item& item, std::vector<std::byte>& out)
{
    // The direct path takes stored and deflated items. What follows is for those it declined, for
    // which nothing has been counted in m_totalRead yet.
    if (ReadItemWhole(part, item, out)) {
        return;
    }
    ::zip* zip = Zip(part);
    const std::uint64_t index = IndexOf(entry);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, index, ZIP_FL_ENC_RAW, &st) != 0) {
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.Str() + ": damaged ZIP item");
    }
    // No password is set on the archive, so an encrypted item fails here.
    zip_file_t* file = zip_fopen_index(zip, index, 0);
    if (file == nullptr) {
        std::string reason = zip_strerror(zip);
        Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.Str() + ": cannot read the ZIP item (" + reason + ")");
    }
    // If libzip gives no compressed size, 0 is used, and any output beyond ratioCheckAfterBytes is
    // then refused by the ratio test.
    std::uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    std::uint64_t itemBytes = 0;
    std::byte block[64 * 1024];
    try {
        for (;;) {
            zip_int64_t got = zip_fread(file, block, sizeof block);
            if (got < 0) {
                std::string reason = zip_file_strerror(file);
                Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.Str() + ": damaged data (" + reason + ")");
            }
            if (got == 0) {
                break;
            }
            itemBytes += static_cast<std::uint64_t>(got);
            // Here the bytes that really arrive are counted, block by block, not the declared size
            // as in ReadRaw.
            m_totalRead += static_cast<std::uint64_t>(got);
            // The limits are tested before the block is appended, so `out` does not grow past the
            // part limit; bytes from earlier pieces count towards it.
            if (out.size() + static_cast<std::size_t>(got) > m_limits.maxPartBytes) {
                Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.Str() + ": larger than the limit of " +
                                                             std::to_string(m_limits.maxPartBytes) + " bytes");
            }
            if (itemBytes > m_limits.ratioCheckAfterBytes && itemBytes > compressed * m_limits.maxCompressionRatio) {
                Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
                     "part " + part.Str() + ": expands more than " + std::to_string(m_limits.maxCompressionRatio) +
                         " times its compressed size");
            }
            if (m_totalRead > m_limits.maxTotalBytes) {
                Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "part " + part.Str() + ": the package holds more data than the limit");
            }
            out.insert(out.end(), block, block + got);
        }
    } catch (...) {
        // Closes the item on each failure inside the loop, including a failed allocation in
        // insert, and passes the error on.
        zip_fclose(file);
        throw;
    }
    zip_fclose(file);
}

}  // namespace Platform::Xps::Detail
