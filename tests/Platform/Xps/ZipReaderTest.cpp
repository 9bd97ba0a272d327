// The package reader's own reading of the ZIP directory, on small archives
// written byte by byte: the records it must find (ZIP64, a comment that
// holds a signature), and the damage it must refuse with the item or part and
// the reason, never reading past what the archive holds.
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/ZipReader.h"

namespace {

using namespace Platform::Xps;
using Platform::Xps::Detail::ZipReader;

// ZIP numbers are little-endian, so the low byte goes first. Bits above the sixteenth are dropped,
// and Put32 and Put64 keep this order by writing their low half first.
void Put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Put64(std::string& out, std::uint64_t value)
{
    Put32(out, static_cast<std::uint32_t>(value));
    Put32(out, static_cast<std::uint32_t>(value >> 32));
}

// Overwrites four bytes in place. The length stays the same, so the rest of the archive keeps its
// offsets and only the patched field is wrong.
void Patch32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    std::string field;
    Put32(field, value);
    bytes.replace(at, 4, field);
}

// One item as it goes into the archive. The flags go into both headers, the name into the
// directory and, unless localName is set, into the local header too.
struct RawItem
{
    std::string name;
    std::string data;
    std::uint16_t flags = 0;
    std::string localName = {};  // the local header's, when it differs
};

struct RawArchive
{
    std::vector<RawItem> items;
    bool zip64 = false;  // ZIP64 end records, sizes and offsets in extra fields
    std::string comment;

    // Stored items, their headers, the directory and the end record(s).
    std::string Build() const
    {
        // The directory has to follow the items, so its headers are collected apart and appended
        // once the last item is out.
        std::string out;
        std::string directory;
        for (const auto& item : items) {
            const auto crc = static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(item.data.data()), static_cast<uInt>(item.data.size())));
            const auto size = static_cast<std::uint32_t>(item.data.size());
            // Taken before the local header is written, so it points at that header's signature;
            // the directory entry stores this offset.
            const std::uint64_t offset = out.size();
            const std::string& localName = item.localName.empty() ? item.name : item.localName;
            Put32(out, 0x04034b50);
            Put16(out, 20);
            Put16(out, item.flags);
            // Method 0 is stored: the data goes in as it is, which is why the compressed and the
            // uncompressed size below are the same.
            Put16(out, 0);
            Put32(out, 0);
            Put32(out, crc);
            Put32(out, size);
            Put32(out, size);
            Put16(out, static_cast<std::uint16_t>(localName.size()));
            Put16(out, 0);
            out += localName + item.data;

            Put32(directory, 0x02014b50);
            Put16(directory, 45);
            Put16(directory, 45);
            Put16(directory, item.flags);
            Put16(directory, 0);
            Put32(directory, 0);
            Put32(directory, crc);
            // With ZIP64 the 32-bit sizes and the offset hold all ones, which sends a reader to
            // the extra field for the real values.
            Put32(directory, zip64 ? 0xFFFFFFFFu : size);
            Put32(directory, zip64 ? 0xFFFFFFFFu : size);
            Put16(directory, static_cast<std::uint16_t>(item.name.size()));
            // 28 is the extra field's whole length: 2 bytes of id, 2 of length and 24 for three
            // 64-bit values.
            Put16(directory, zip64 ? 28 : 0);
            Put16(directory, 0);
            Put16(directory, 0);
            Put16(directory, 0);
            Put32(directory, 0);
            Put32(directory, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(offset));
            directory += item.name;
            if (zip64) {
                Put16(directory, 0x0001);
                Put16(directory, 24);
                Put64(directory, size);
                Put64(directory, size);
                Put64(directory, offset);
            }
        }
        const std::uint64_t directoryOffset = out.size();
        out += directory;
        if (zip64) {
            const std::uint64_t recordOffset = out.size();
            Put32(out, 0x06064b50);
            // Size of the rest of this record, without the signature and this field itself: 2 + 2
            // + 4 + 4 + 4 x 8 = 44.
            Put64(out, 44);
            Put16(out, 45);
            Put16(out, 45);
            Put32(out, 0);
            Put32(out, 0);
            Put64(out, items.size());
            Put64(out, items.size());
            Put64(out, directory.size());
            Put64(out, directoryOffset);
            // The locator, 20 bytes directly in front of the end record. It holds the offset of
            // the ZIP64 record at its byte 8, that is 12 bytes before the end record.
            Put32(out, 0x07064b50);
            Put32(out, 0);
            Put64(out, recordOffset);
            Put32(out, 1);
        }
        // The end record comes last, 22 bytes plus the comment. The damage cases patch it by
        // position: counts at 8 and 10, directory size at 12, directory offset at 16, comment
        // length at 20.
        Put32(out, 0x06054b50);
        Put16(out, zip64 ? 0xFFFF : 0);
        Put16(out, zip64 ? 0xFFFF : 0);
        Put16(out, zip64 ? 0xFFFF : static_cast<std::uint32_t>(items.size()));
        Put16(out, zip64 ? 0xFFFF : static_cast<std::uint32_t>(items.size()));
        Put32(out, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directory.size()));
        Put32(out, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directoryOffset));
        Put16(out, static_cast<std::uint16_t>(comment.size()));
        return out + comment;
    }
};

RawArchive Archive(std::vector<RawItem> items)
{
    RawArchive archive;
    archive.items = std::move(items);
    return archive;
}

// The items take 39, 43 and 335 bytes with their headers, so the directory starts at 417; it is
// 157 bytes long, and the end record closes the archive at 596. Changing a name or a text here
// shifts the numbers that the damage cases rely on.
RawArchive ThreeParts()
{
    return Archive({{"a.xml", "<a/>"}, {"Dir/b.xml", "<b/>"}, {"c.bin", std::string(300, 'c')}});
}

// Offsets in an archive of ThreeParts: the end record, the first directory header.
std::size_t EndRecord(const std::string& bytes)
{
    // Searches from the back and takes the last signature, so it fits only archives whose comment
    // holds none.
    return bytes.rfind(std::string("PK\x05\x06", 4));
}

// The count nth starts at zero and must stay below the number of entries. Counted from the
// position returned, the compressed size is at 20, the local header's offset at 42 and the name at
// 46.
std::size_t DirectoryHeader(const std::string& bytes, std::size_t nth)
{
    std::size_t at = bytes.find(std::string("PK\x01\x02", 4));
    while (nth-- > 0) {
        at = bytes.find(std::string("PK\x01\x02", 4), at + 1);
    }
    return at;
}

// Opens the archive, lists its parts and reads each one; the parts read in
// order of PartNames, or the error.
struct Outcome
{
    std::vector<std::pair<std::string, std::string>> parts;
    std::optional<XpsError> error;
};

// The reader is made inside the try, so errors on opening and errors on reading a part end up in
// the same place. Parts read before an error stay in the outcome; an exception of another type
// escapes and fails the test.
Outcome ReadEverything(const std::string& bytes)
{
    Outcome outcome;
    try {
        ZipReader reader(MemorySource(MakeBytes(bytes.data(), bytes.size())), ReadLimits{});
        for (const auto& name : reader.PartNames()) {
            EXPECT_TRUE(reader.Has(name)) << name.Str();
            const auto data = reader.Read(name);
            outcome.parts.emplace_back(name.Str(), std::string(reinterpret_cast<const char*>(data->data()), data->size()));
        }
    } catch (const XpsError& error) {
        outcome.error = error;
    }
    return outcome;
}

// Each form goes through ReadEverything and must give the expected names and bytes. Part names
// come back with a leading slash that the item names lack.
TEST(ZipReader, ArchivesOfEveryFormTheDirectoryReaderAccepts)
{
    const std::vector<std::pair<std::string, std::string>> threeParts = {
        {"/a.xml", "<a/>"}, {"/Dir/b.xml", "<b/>"}, {"/c.bin", std::string(300, 'c')}};
    struct Case
    {
        const char* name;
        std::function<std::string()> build;
        std::vector<std::pair<std::string, std::string>> parts;
    };
    const Case cases[] = {
        {"plain", [] { return ThreeParts().Build(); }, threeParts},
        {"ZIP64 end records and extra fields",
         [] {
             auto archive = ThreeParts();
             archive.zip64 = true;
             return archive.Build();
         },
         threeParts},
        {"a comment that holds an end record's signature",
         [] {
             // A search from the back meets this signature first. Read as an end record, its
             // comment length would be two dashes, 0x2D2D or 11565, with only 191 bytes left, so
             // the reader has to go on to the real record.
             auto archive = ThreeParts();
             archive.comment = std::string("made by hand PK\x05\x06 and more") + std::string(200, '-');
             return archive.Build();
         },
         threeParts},
        {"no items", [] { return RawArchive().Build(); }, {}},
        {"directory items and pieces out of order",
         [] {
             // The item Dir/ has no data and yields no part. The three pieces become one part,
             // joined by number and not by their place in the archive, and P.XML counts as the
             // same name as p.xml.
             return Archive({{"Dir/", ""},
                                {"p.xml/[2].last.piece", "C"},
                                {"p.xml/[0].piece", "A"},
                                {"P.XML/[1].piece", "B"}})
                 .Build();
         },
         {{"/p.xml", "ABC"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = ReadEverything(c.build());
        ASSERT_FALSE(outcome.error) << outcome.error->what();
        EXPECT_EQ(outcome.parts, c.parts);
    }
    // Lookups ignore case; a name no item has is absent.
    const std::string bytes = ThreeParts().Build();
    ZipReader reader(MemorySource(MakeBytes(bytes.data(), bytes.size())), ReadLimits{});
    EXPECT_TRUE(reader.Has(PartUri::Parse("/DIR/B.XML")));
    // One letter short or only the folder: both miss, since a lookup needs the whole name.
    EXPECT_FALSE(reader.Has(PartUri::Parse("/Dir/b.xm")));
    EXPECT_FALSE(reader.Has(PartUri::Parse("/Dir")));
    try {
        reader.Read(PartUri::Parse("/d.xml"));
        ADD_FAILURE() << "read a part the archive does not hold";
    } catch (const XpsError& error) {
        EXPECT_EQ(HResultText(error.Code()), HResultText(Codes::OPC_E_NO_SUCH_PART)) << error.what();
    }
}

// Each case builds an archive that must be refused and gives the error code and fragments of the
// message, so the wording between the fragments is free. Fragments with a leading slash, such as
// /Dir/b.xml, name a part; those without it name the item as the directory spells it.
TEST(ZipReader, DamagedDirectoriesAreRefusedWithTheItemAndTheReason)
{
    struct Case
    {
        const char* name;
        std::function<std::string()> build;
        HResult code;
        std::vector<std::string> textParts;
    };
    const Case cases[] = {
        {"no end record", [] { return std::string(100, 'x'); }, Codes::OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY,
         {"not a ZIP archive"}},
        {"cut short inside the directory",
         [] {
             std::string bytes = ThreeParts().Build();
             // Keeps the first directory entry and ten bytes of the second. The end record is lost
             // with the rest, so the case gets the same code as a file that is no archive at all.
             return bytes.substr(0, DirectoryHeader(bytes, 1) + 10);
         },
         Codes::OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY, {"not a ZIP archive"}},
        {"directory outside the archive",
         [] {
             std::string bytes = ThreeParts().Build();
             Patch32(bytes, EndRecord(bytes) + 16, 0x7FFFFFF0u);
             return bytes;
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"damaged ZIP archive", "central directory lies outside"}},
        {"directory shorter than its count of entries",
         [] {
             std::string bytes = ThreeParts().Build();
             std::string count;
             // Both counts are raised, so they still agree with each other. Four headers need at
             // least 4 x 46 = 184 bytes, and the directory has 157.
             Put16(count, 4);
             Put16(count, 4);
             bytes.replace(EndRecord(bytes) + 8, 4, count);
             return bytes;
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"damaged ZIP archive", "too short for its 4 entries"}},
        {"directory longer than its count of entries",
         [] {
             std::string bytes = ThreeParts().Build();
             std::string count;
             // Two entries fill 51 + 55 = 106 of the 157 bytes, so 51 are left over.
             Put16(count, 2);
             Put16(count, 2);
             bytes.replace(EndRecord(bytes) + 8, 4, count);
             return bytes;
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"damaged ZIP archive", "more than its 2 entries"}},
        {"directory size ending inside an entry",
         [] {
             std::string bytes = ThreeParts().Build();
             const std::size_t end = EndRecord(bytes);
             // The three bytes come off the name of the last entry. The 154 that remain still
             // exceed the 3 x 46 = 138 of the bare headers, so the count alone does not give it
             // away. Entry 2 is the third, as entries count from zero.
             Patch32(bytes, end + 12, static_cast<std::uint32_t>(end - DirectoryHeader(bytes, 0) - 3));
             return bytes;
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"damaged ZIP archive", "ends inside entry 2"}},
        {"directory entry without its signature",
         [] {
             std::string bytes = ThreeParts().Build();
             bytes[DirectoryHeader(bytes, 1) + 3] = '\x07';
             return bytes;
         },
         Codes::OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY, {"not a ZIP archive", "entry 1"}},
        {"item offset past the end",
         [] {
             std::string bytes = ThreeParts().Build();
             Patch32(bytes, DirectoryHeader(bytes, 1) + 42, 0x00FFFFFFu);
             return bytes;
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"damaged ZIP archive", "Dir/b.xml", "past the end"}},
        {"item size past the directory",
         [] {
             std::string bytes = ThreeParts().Build();
             // Claims 65536 bytes for an item that starts at 82 in an archive of 596.
             Patch32(bytes, DirectoryHeader(bytes, 2) + 20, 0x10000u);
             return bytes;
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"damaged ZIP archive", "c.bin", "past the end"}},
        {"two entries for the same data",
         [] {
             std::string bytes = ThreeParts().Build();
             // Offset 0 is the local header of a.xml, so Dir/b.xml now claims the same bytes.
             Patch32(bytes, DirectoryHeader(bytes, 1) + 42, 0);
             return bytes;
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"damaged ZIP archive", "overlap"}},
        {"ZIP64 locator pointing outside",
         [] {
             auto archive = ThreeParts();
             archive.zip64 = true;
             std::string bytes = archive.Build();
             Patch32(bytes, EndRecord(bytes) - 12, 0x7FFFFFF0u);
             return bytes;
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"damaged ZIP archive", "ZIP64 end record"}},
        {"comment longer than the rest of the file",
         [] {
             std::string bytes = ThreeParts().Build();
             // Claims a comment of 64 bytes where the file ends right after this field.
             bytes[EndRecord(bytes) + 20] = '\x40';
             return bytes;
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"damaged ZIP archive", "comment"}},
        {"local header naming another item",
         [] {
             auto archive = ThreeParts();
             // Just as long as the real name, so nothing moves and only comparing the two names
             // can tell.
             archive.items[1].localName = "Dir/x.xml";
             return archive.Build();
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"/Dir/b.xml", "local header names another item"}},
        {"no local header where the directory points",
         [] {
             std::string bytes = ThreeParts().Build();
             // Goes back from the data over the name (9 bytes) and the fixed header (30) to the
             // first byte of the signature: 78 - 39 = 39.
             bytes[bytes.find("<b/>") - 9 - 30] = 'Q';
             return bytes;
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"/Dir/b.xml", "no local header"}},
        {"names differing only in case",
         [] { return Archive({{"a.xml", "1"}, {"b.xml", "2"}, {"A.XML", "3"}}).Build(); },
         Codes::OPC_E_ZIP_DUPLICATE_NAME, {"\"A.XML\"", "same name"}},
        {"a repeated piece",
         [] { return Archive({{"p.xml/[1].last.piece", "B"}, {"p.xml/[0].piece", "A"}, {"p.xml/[0].last.piece", "A"}}).Build(); },
         Codes::OPC_E_DUPLICATE_PIECE, {"/p.xml", "piece 1"}},
        {"pieces after the last one",
         [] { return Archive({{"p.xml/[1].piece", "B"}, {"p.xml/[0].last.piece", "A"}}).Build(); },
         Codes::OPC_E_INVALID_PIECE, {"/p.xml", "a last piece is followed by further pieces"}},
        {"the first error in the archive's order",
         [] { return Archive({{"q.xml/[0].piece", "x"}, {"a.xml", "1"}, {"A.xml", "2"}, {"a\x01", "3"}}).Build(); },
         Codes::OPC_E_ZIP_DUPLICATE_NAME, {"\"A.xml\""}},
        {"encrypted item (libzip has no password)",
         [] {
             // Bit 0 of the flags marks an item as encrypted. The data stays plain, so the refusal
             // comes from the flag alone.
             auto archive = ThreeParts();
             archive.items[0].flags = 1;
             return archive.Build();
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"/a.xml", "cannot read the ZIP item"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = ReadEverything(c.build());
        // This has to be an ASSERT, because the lines below dereference the error.
        ASSERT_TRUE(outcome.error) << "read without an error";
        EXPECT_EQ(HResultText(outcome.error->Code()), HResultText(c.code)) << outcome.error->what();
        for (const auto& part : c.textParts) {
            EXPECT_NE(std::string(outcome.error->what()).find(part), std::string::npos) << outcome.error->what();
        }
    }
}

}  // namespace
