// The streaming package writer: the interleaved item order, ZIP records,
// fonts and pictures copied as read, content types and relationships, namespaces of the
// document type, determinism, Zip64, failures of the sink, fonts and pictures.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zip.h>

#include <charconv>
#include <chrono>
#include <functional>
#include <map>
#include <cmath>
#include <thread>

#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/PathData.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "Platform/Xps/XpsTestSupport.h"
#include "Platform/Xps/ZipStreamWriter.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Platform::Xps;
using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Xps;

// Builds the value from single bytes, lowest first, so neither the host's byte order nor alignment
// matters: 50 4B 05 06 gives 0x06054B50. An offset past the end throws from at() instead of
// reading beyond the archive.
std::uint32_t U32(const std::vector<std::byte>& bytes, std::size_t at)
{
    return std::to_integer<std::uint32_t>(bytes.at(at)) | std::to_integer<std::uint32_t>(bytes.at(at + 1)) << 8 |
           std::to_integer<std::uint32_t>(bytes.at(at + 2)) << 16 | std::to_integer<std::uint32_t>(bytes.at(at + 3)) << 24;
}

// The 16-bit counterpart of U32, used for counts, lengths and flags: 2E 00 gives 46.
std::uint16_t U16(const std::vector<std::byte>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes.at(at)) | std::to_integer<unsigned>(bytes.at(at + 1)) << 8);
}

// Each reader below fills only part of this: CheckedItems leaves the data empty, and
// ReadWithLibzip leaves the method at 0. A test that needs both matches the two lists by index.
struct ArchiveItem
{
    std::string name;
    std::string data;
    std::uint16_t method = 0;
};

// Walks the central directory and checks every item against its local header,
// which carries the item's CRC and sizes (the writer compresses an item whole,
// so no data descriptor follows it); returns the items in archive order.
std::vector<ArchiveItem> CheckedItems(const std::vector<std::byte>& bytes)
{
    std::vector<ArchiveItem> items;
    // The end record is 22 bytes long when the archive has no comment, so it is looked for at
    // exactly that distance from the end.
    std::size_t end = bytes.size() - 22;
    EXPECT_EQ(U32(bytes, end), 0x06054b50u);
    // Count and directory offset come from the classic end record with its 16-bit and 32-bit
    // fields, which limits this walk to archives that need no Zip64 values. The test with 70000
    // items goes through libzip instead.
    std::size_t count = U16(bytes, end + 10);
    std::size_t at = U32(bytes, end + 16);
    // A copy of the archive as text, from which the item names are cut.
    std::string all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(U32(bytes, at), 0x02014b50u);
        std::uint16_t flags = U16(bytes, at + 8);
        std::uint32_t crc = U32(bytes, at + 16);
        std::uint32_t compressed = U32(bytes, at + 20);
        std::uint32_t size = U32(bytes, at + 24);
        std::size_t nameLength = U16(bytes, at + 28);
        std::size_t extra = U16(bytes, at + 30);
        std::size_t comment = U16(bytes, at + 32);
        std::size_t local = U32(bytes, at + 42);
        std::string name = all.substr(at + 46, nameLength);
        std::uint16_t method = U16(bytes, at + 10);
        EXPECT_EQ(U32(bytes, local), 0x04034b50u) << name;
        EXPECT_EQ(U16(bytes, local + 6), flags) << name;
        EXPECT_EQ(U16(bytes, local + 8), method) << name;
        // The data starts after the 30 fixed bytes of the local header, its name and its extra
        // field. Both lengths are taken from the local header, since its extra field may differ in
        // length from the directory's.
        std::size_t data = local + 30 + U16(bytes, local + 26) + U16(bytes, local + 28);
        EXPECT_LE(data + compressed, bytes.size()) << name;
        EXPECT_TRUE(method == 0 || method == 8) << name;
        // Zero flags also mean that no data descriptor is announced, so the CRC and sizes compared
        // below must already be final in the local header.
        EXPECT_EQ(flags, 0) << name;
        if (method == 0) {
            EXPECT_EQ(compressed, size) << name;
        }
        EXPECT_EQ(U32(bytes, local + 14), crc) << name;
        EXPECT_EQ(U32(bytes, local + 18), compressed) << name;
        EXPECT_EQ(U32(bytes, local + 22), size) << name;
        items.push_back({name, "", method});
        // The step to the next entry covers 46 fixed bytes and three variable fields. An entry for
        // "logo.png" without extra field or comment takes 46 + 8 = 54 bytes; a wrong length here
        // would make the signature check of the next entry fail.
        at += 46 + nameLength + extra + comment;
    }
    return items;
}

// Reads every item with libzip in its strictest mode.
std::vector<ArchiveItem> ReadWithLibzip(const std::vector<std::byte>& bytes)
{
    std::vector<ArchiveItem> items;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. The bytes stay with the caller and have to
    // outlive the open archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(zip, nullptr) << zip_error_strerror(&error);
    if (!zip) {
        // An opened archive owns its source and zip_close releases it. When opening fails the
        // source still belongs to the caller, so it is freed here.
        zip_source_free(source);
        return items;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        // The string was sized to the uncompressed length, so a short or failed read shows up as a
        // different count.
        EXPECT_EQ(zip_fread(file, data.data(), st.size), static_cast<zip_int64_t>(st.size)) << st.name;
        zip_fclose(file);
        items.push_back({st.name, data});
    }
    zip_close(zip);
    return items;
}

// Puts a part that was written in pieces back together: "X/[0].piece", "X/[1].piece" and so on
// share the prefix and are appended in archive order. The prefix also matches longer names that
// begin the same way, so callers pass one that is specific enough. No match gives an empty string.
std::string Joined(const std::vector<ArchiveItem>& items, const std::string& prefix)
{
    std::string text;
    for (const auto& item : items) {
        if (item.name.rfind(prefix, 0) == 0) {
            text += item.data;
        }
    }
    return text;
}

// What identifies an item as copied and not compressed anew: the same method, the same CRC and the
// same compressed bytes. The fields are filled by position in PackedItems, so their order matters.
struct PackedItem
{
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::string compressed;
};

// Every item of an archive as it holds it (compressed bytes), by lower-case
// name; `strict` checks the archive's consistency as ReadWithLibzip does.
std::map<std::string, PackedItem> PackedItems(const std::vector<std::byte>& bytes, bool strict)
{
    std::map<std::string, PackedItem> items;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | (strict ? ZIP_CHECKCONS : 0), &error);
    EXPECT_NE(zip, nullptr) << zip_error_strerror(&error);
    if (!zip) {
        zip_source_free(source);
        return items;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        PackedItem item{st.comp_method, st.crc, std::string(st.comp_size, '\0')};
        // This flag makes libzip hand out the stored bytes without inflating them, so the expected
        // length is the compressed size.
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
        EXPECT_EQ(zip_fread(file, item.compressed.data(), st.comp_size), static_cast<zip_int64_t>(st.comp_size)) << st.name;
        zip_fclose(file);
        std::string name = st.name;
        // Part names are compared without regard to case, hence the lower-case key. The lambda
        // takes unsigned char because std::tolower is undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        // Two names that differ only in case would share a key and leave a single entry. The
        // copying test compares the size of this map with the number of items to notice that.
        items[name] = std::move(item);
    }
    zip_close(zip);
    return items;
}

// Gives a picture a place on a page, so that writing the page also has to write the picture. The
// 50 x 20 rectangle of the brush equals the bounds of the path. The brush is set on the path
// itself, not looked up by key in a dictionary.
std::shared_ptr<Path> PictureRect(const std::shared_ptr<ImageResource>& image)
{
    Factory factory;
    auto path = factory.CreatePath();
    path->SetGeometryLocal(Markup::ParseAbbreviatedGeometry("M 0,0 L 50,0 50,20 0,20 Z"));
    path->SetFillBrushLocal(factory.CreateImageBrush(image, Rect{0, 0, 4, 2}, Rect{0, 0, 50, 20}));
    return path;
}

// Makes a line of text that uses the given font, so that a page holding it brings the font into
// the package. The string is set through an editor and handed over by ApplyEdits before the glyphs
// are returned.
std::shared_ptr<Glyphs> Text(const std::shared_ptr<FontResource>& font, const std::u16string& text)
{
    Factory factory;
    auto glyphs = factory.CreateGlyphs(font);
    glyphs->SetFontRenderingEmSize(12);
    glyphs->SetOrigin(Point{5, 60});
    glyphs->SetFillBrushLocal(factory.CreateSolidColorBrush(Color::FromArgb(0xFF000000u)));
    auto editor = glyphs->GetGlyphsEditor();
    editor.SetUnicodeString(text);
    editor.ApplyEdits();
    return glyphs;
}

// Numbers are written as the shortest fixed text that reads back to the same
// float, whole ones too; markup characters in attribute values are escaped.
TEST(XpsWriter, NumbersAreShortestFixedTextAndAttributeTextIsEscaped)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // The table covers negative zero, which loses its sign, a tiny value that must not get an
    // exponent, and whole numbers on both sides of 2^24 = 16777216, above which a float no longer
    // holds each integer.
    const Case cases[] = {
        {0.0f, "0"},          {-0.0f, "0"},           {1.0f, "1"},           {-300.0f, "-300"},
        {0.1f, "0.1"},        {-123.25f, "-123.25"},  {1e-7f, "0.0000001"},  {16777215.0f, "16777215"},
        {-16777215.0f, "-16777215"}, {16777216.0f, "16777216"}, {33554432.0f, "33554432"}, {1e10f, "10000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Markup::FormatFloat(c.value), c.text) << c.text;
    }
    // Whatever path a number takes, the text is what std::to_chars makes of it.
    auto reference = [](float value) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        // std::to_chars would give "-0" for negative zero. The comparison with 0.0f holds for both
        // signs, so both become "0".
        return value == 0.0f ? std::string("0") : std::string(buffer, result.ptr);
    };
    for (float value : {0.5f, 96.48f, 1234567.0f, 16777214.0f, 16777218.0f, 3e9f, -2.75e-3f, 8388607.5f}) {
        for (float step : {-1.0f, 0.0f, 1.0f}) {
            // The step picks the neighbour below, the value itself or the neighbour above. For 0.5
            // the targets are 0, 0.5 and 1. For 16777214 the upper neighbour is 16777215, the last
            // value before 2^24, so both sides of such edges are checked.
            float nearby = std::nextafter(value, value + step * std::abs(value));
            EXPECT_EQ(Markup::FormatFloat(nearby), reference(nearby));
        }
    }

    std::string escaped;
    Markup::AppendEscaped(escaped, "plain");
    // The second call appends to what the first one wrote. Tab, line feed and carriage return
    // become character references because an XML reader turns the bare characters in an attribute
    // into spaces.
    Markup::AppendEscaped(escaped, " a&b<c>\"d\te\nf\rg");
    EXPECT_EQ(escaped, "plain a&amp;b&lt;c&gt;&quot;d&#9;e&#10;f&#13;g");
}

// A canvas's clip lies in its own space, under its RenderTransform. libgxps
// applies the attributes in the order written, so RenderTransform goes first
// whatever order the slots were set in: a quarter-turned cell clipped to a
// 100 x 50 strip shows the strip turned, not a strip of the page.
TEST(XpsWriter, ACanvasClipIsWrittenAfterItsRenderTransformAndRendersInTheCanvasSpace)
{
    Factory factory;
    auto page = factory.CreatePage(Size{200, 200}, "en-US", PartUri::Parse("/Documents/1/Pages/1.fpage"));
    auto cell = factory.CreateCanvas();
    // The clip is set before the transform on purpose: a writer that followed the order of the
    // setters would write them the wrong way round and fail below.
    cell->SetClipGeometryLocal(Markup::ParseAbbreviatedGeometry("M 0,0 L 100,0 100,50 0,50 Z"));
    // (x, y) -> (150 - y, x): the strip lands on x 100..150, y 0..100.
    cell->SetTransformLocal(factory.CreateMatrixTransform(Matrix{0, 1, -1, 0, 150, 0}));
    auto fill = factory.CreatePath();
    // Turned by the matrix, this square spans x -250 to 350 and y -200 to 400, which is more than
    // the 200 x 200 page. Whatever stays white was therefore cut away by the clip.
    fill->SetGeometryLocal(Markup::ParseAbbreviatedGeometry("M -200,-200 L 400,-200 400,400 -200,400 Z"));
    fill->SetFillBrushLocal(factory.CreateSolidColorBrush(Color::FromArgb(0xFF000000u)));
    cell->GetVisuals().Append(fill);
    page->GetVisuals().Append(cell);

    const auto output = DataHome() / "turned-clip.oxps";
    auto writer = factory.CreatePackageWriter(std::make_shared<FileSink>(output), {});
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    writer->AddPage(*page);
    writer->Close();

    const std::string file = ReadFile(output);
    const auto* data = reinterpret_cast<const std::byte*>(file.data());
    const auto items = ReadWithLibzip(std::vector<std::byte>(data, data + file.size()));
    const std::string markup = Joined(items, "Documents/1/Pages/1.fpage");
    // The trailing space finds the element itself and not a property element such as
    // "<Canvas.Resources>".
    const auto canvas = markup.find("<Canvas ");
    ASSERT_NE(canvas, std::string::npos) << markup;
    // Both searches start at the canvas, so attributes of elements before it do not count. A
    // RenderTransform that was not written gives npos, the largest value, and fails the
    // comparison.
    EXPECT_LT(markup.find("RenderTransform=", canvas), markup.find("Clip=", canvas)) << markup;

    const auto rendering = RenderWithGxps(output, 0, 0);
    ASSERT_TRUE(rendering.error.empty()) << rendering.error;
    // The mask drops alpha and leaves the three colour channels. At scale 1 a pixel is one page
    // unit, so the points below are page coordinates.
    auto black = [&](int x, int y) { return (rendering.pixels.at(static_cast<std::size_t>(y * rendering.width + x)) & 0xFFFFFFu) == 0; };
    // Traced back with x = y' and y = 150 - x', the point (125, 50) comes from (50, 25) and (125,
    // 95) from (95, 25), both within the 100 x 50 clip. The point (50, 25) comes from (25, 100)
    // and (125, 105) from (105, 25), both outside it.
    EXPECT_TRUE(black(125, 50));   // inside the turned strip
    EXPECT_TRUE(black(125, 95));
    EXPECT_FALSE(black(50, 25));   // inside the strip had it not turned
    EXPECT_FALSE(black(125, 105)); // past the turned strip
}

// A TIFF header with one directory whose only field is Compression.
std::string TiffWithCompression(std::uint16_t compression)
{
    // The lengths are passed explicitly because the literals contain zero bytes, at which a plain
    // string constructor would stop.
    std::string tiff("II*\0\x08\0\0\0\x01\0", 10);                     // header, directory at 8, one entry
    tiff += std::string("\x03\x01\x03\0\x01\0\0\0", 8);                // tag 259, SHORT, count 1
    // The low byte goes first, as the header announces little-endian order: compression 8 becomes
    // 08 00.
    tiff += static_cast<char>(compression & 0xFF);
    tiff += static_cast<char>(compression >> 8);
    tiff += std::string("\0\0\0\0\0\0", 6);                               // value padding, no next directory
    tiff += std::string(4096, '\x7F');                                        // the "strip"
    return tiff;
}

// Pictures compressed already are stored as they are; an uncompressed TIFF,
// fonts and markup are deflated. Every part reads back byte for byte.
TEST(XpsWriter, CompressedPicturesAreStoredAndEverythingElseIsDeflated)
{
    Factory factory;
    // One picture and the ZIP method expected for it: 0 is stored, 8 is deflated. The filler after
    // each header is a long run of one byte, which would shrink greatly when deflated, so storing
    // it follows from the picture's format and not from a lack of gain.
    struct Row
    {
        const char* file;
        ImageType type;
        std::string content;
        std::uint16_t method;
    } rows[] = {
        {"picture.png", ImageType::Png, MakePng(64, 64), 0},
        {"picture.jpg", ImageType::Jpeg, std::string("\xFF\xD8\xFF\xE0") + std::string(2048, 'J'), 0},
        {"picture.wdp", ImageType::JpegXr, std::string("II\xBC\x01") + std::string(2048, 'W'), 0},
        {"deflated.tif", ImageType::Tiff, TiffWithCompression(8), 0},
        {"plain.tif", ImageType::Tiff, TiffWithCompression(1), 8},
        {"bigendian-plain.tif", ImageType::Tiff, std::string("MM\0*\0\0\0\x08", 8) + std::string(4096, 'T'), 8},
    };
    auto page = factory.CreatePage(Size{200, 100}, "en-US", PartUri::Parse("/Documents/1/Pages/1.fpage"));
    for (const auto& row : rows) {
        // The six pictures go on one page, each under its own name in Resources/, by which it is
        // found again below.
        page->GetVisuals().Append(PictureRect(factory.CreateImageResource(
            MakeBytes(row.content.data(), row.content.size()), row.type, PartUri::Parse(std::string("/Resources/") + row.file))));
    }
    auto sink = std::make_shared<MemorySink>();
    auto writer = factory.CreatePackageWriter(sink, WriterOptions{});
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    writer->AddPage(*page);
    writer->Close();

    const auto checked = CheckedItems(sink->Data());
    const auto read = ReadWithLibzip(sink->Data());
    // The method comes from one list and the content from the other. Both follow the order of the
    // central directory, so an index into one is valid in the other once the sizes agree.
    ASSERT_EQ(checked.size(), read.size());
    for (const auto& row : rows) {
        const std::string name = std::string("Resources/") + row.file;
        auto found = std::find_if(checked.begin(), checked.end(), [&](const ArchiveItem& item) { return item.name == name; });
        ASSERT_NE(found, checked.end()) << name;
        EXPECT_EQ(found->method, row.method) << name;
        EXPECT_EQ(read[static_cast<std::size_t>(found - checked.begin())].data, row.content) << name;
    }
    // What lies outside Resources/ here is markup, relationships and content types, and these have
    // to be deflated.
    for (const auto& item : checked) {
        if (item.name.rfind("Resources/", 0) != 0) {
            EXPECT_EQ(item.method, 8) << item.name;
        }
    }
}

// Fonts (obfuscated ones too) and pictures read from a package are written as
// the package held them, compressed bytes and CRC alike, not inflated and
// deflated again; the copy still reads whole, every CRC checked.
TEST(XpsWriter, FontsAndPicturesReadFromAPackageAreCopiedAsTheirCompressedBytes)
{
    for (const char* file :
         {"four-documents-two-page-sizes.xps", "openxps-flyer-a4.oxps", "remote-resource-dictionary-image-tiles.xps"}) {
        const auto input = RealDataDir() / "xps" / file;
        const std::string original = ReadFile(input);
        const auto* data = reinterpret_cast<const std::byte*>(original.data());
        // The input archive is opened without the consistency check, while the copy made from it
        // has to pass that check.
        const auto before = PackedItems(std::vector<std::byte>(data, data + original.size()), false);
        auto sink = std::make_shared<MemorySink>();
        CopyPackage(input, sink);
        const auto after = PackedItems(sink->Data(), true);
        // The map holds one entry per lower-case name, so equal sizes show that no two items of
        // the copy differ only in case.
        EXPECT_EQ(ReadWithLibzip(sink->Data()).size(), after.size()) << file;
        int copied = 0;
        for (const auto& [name, item] : after) {
            // The lower-case suffixes are enough because PackedItems has already lowered the
            // names. Markup parts are left out: the writer produces those itself, so their bytes
            // may differ.
            const bool resource = name.ends_with(".odttf") || name.ends_with(".ttf") || name.ends_with(".png") ||
                                  name.ends_with(".jpg") || name.ends_with(".tif") || name.ends_with(".wdp");
            if (!resource) {
                continue;
            }
            const auto found = before.find(name);
            ASSERT_NE(found, before.end()) << file << ": " << name;
            EXPECT_EQ(item.method, found->second.method) << file << ": " << name;
            EXPECT_EQ(item.crc, found->second.crc) << file << ": " << name;
            // Comparing inside EXPECT_TRUE keeps the binary content out of a failure message.
            EXPECT_TRUE(item.compressed == found->second.compressed) << file << ": " << name;
            ++copied;
        }
        // Without this a copy that had lost its fonts and pictures would pass, as the loop would
        // have skipped each remaining item.
        EXPECT_GT(copied, 0) << file;
    }
}

// A resource of a name already written is written once when it holds the same
// content, be it read from a package (and compared by the bytes the package
// held, obfuscated) or made in code; another content under that name is refused.
TEST(XpsWriter, AResourceUnderANameAlreadyWrittenIsComparedByItsContent)
{
    Factory factory;
    auto package = factory.CreatePackageFromFile(RealDataDir() / "xps" / "glyphs-opacity-mask-embedded-font.xps");
    std::shared_ptr<FontResource> read;
    // A std::function, because the search calls itself for nested canvases and so needs a named
    // object to capture.
    std::function<void(const Collection<Visual>&)> find = [&](const Collection<Visual>& visuals) {
        for (const auto& visual : visuals) {
            // Only the first glyphs found set the font; the check of the type is what makes the
            // static cast below valid.
            if (visual->Type() == ObjectType::Glyphs && !read) {
                read = std::static_pointer_cast<Glyphs>(visual)->GetFontResource();
            } else if (visual->Type() == ObjectType::Canvas) {
                find(std::static_pointer_cast<Canvas>(visual)->GetVisuals());
            }
        }
    };
    find(package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage()->GetVisuals());
    ASSERT_TRUE(read && read->Packed() && read->Embedding() == FontEmbedding::Obfuscated);
    // The same content and part name as the font that was read, but built in code, so it comes
    // without the package's bytes.
    const auto same = factory.CreateFontResource(read->Content(), FontEmbedding::Obfuscated, read->PartName());
    std::vector<std::byte> changed(*read->Content());
    // Flipping one bit of the last byte leaves the length equal, so a comparison by size alone
    // would take the two fonts for the same.
    changed.back() ^= std::byte{1};
    const auto other = factory.CreateFontResource(MakeBytes(std::move(changed)), FontEmbedding::Obfuscated, read->PartName());

    // Writes one page per font and numbers the pages from 1, so that the font is the only part
    // whose name occurs twice. Errors of the writer pass through to the caller.
    auto write = [&](const std::vector<std::shared_ptr<FontResource>>& fonts, const std::shared_ptr<MemorySink>& sink) {
        auto writer = factory.CreatePackageWriter(sink, WriterOptions{});
        writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            auto page = factory.CreatePage(Size{200, 100}, "en-US",
                                           PartUri::Parse("/Documents/1/Pages/" + std::to_string(i + 1) + ".fpage"));
            page->GetVisuals().Append(Text(fonts[i], u"Same name"));
            writer->AddPage(*page);
        }
        writer->Close();
    };
    // Both orders are needed because the font written first is the one the second is compared
    // with: once packed against made in code, once the other way round.
    for (const auto& order : {std::vector{read, same}, std::vector{same, read}}) {
        auto sink = std::make_shared<MemorySink>();
        ASSERT_NO_THROW(write(order, sink));
        const auto items = ReadWithLibzip(sink->Data());
        // Part names begin with a slash and ZIP item names do not, so one is added before
        // comparing.
        EXPECT_EQ(std::count_if(items.begin(), items.end(),
                                [&](const ArchiveItem& item) { return "/" + item.name == read->PartName().Str(); }),
                  1);
    }
    for (const auto& order : {std::vector{read, other}, std::vector{other, read}}) {
        try {
            write(order, std::make_shared<MemorySink>());
            // Reached only when the writer accepted both fonts; the refusal is expected as an
            // exception.
            ADD_FAILURE() << "two fonts of one name and different content were both written";
        } catch (const XpsError& error) {
            EXPECT_EQ(HResultText(error.Code()), HResultText(Codes::OPC_E_DUPLICATE_PART)) << error.what();
        }
    }
}

TEST(XpsWriter, TwoInterleavedDocumentsInTheOrderAStreamingReaderNeeds)
{
    Factory factory;
    auto fontBytes = factory.ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16u << 20);
    // A plain subset named ".odttf": written as it is, with an Override saying so.
    auto font = factory.CreateFontResource(fontBytes, FontEmbedding::Normal,
                                           PartUri::Parse("/Resources/Fonts/KVX-Font-DejaVu Sans-HF.odttf"));
    std::string png1 = MakePng(4, 2), png2 = MakePng(2, 4);
    // Two pictures from different folders with the same file name.
    auto logo = factory.CreateImageResource(MakeBytes(png1.data(), png1.size()), ImageType::Png,
                                            PartUri::FromFileName("/home/a/logo.png"));
    auto otherLogo = factory.CreateImageResource(MakeBytes(png2.data(), png2.size()), ImageType::Png,
                                                 PartUri::FromFileName("/home/b/logo.png"));
    auto sink = std::make_shared<MemorySink>();
    auto writer = factory.CreatePackageWriter(sink, WriterOptions{});
    EXPECT_THROW(writer->AddPage(*factory.CreatePage(Size{100, 100}, "und", PartUri::Parse("/p.fpage"))), XpsError);
    // The failed call made the writer unusable.
    EXPECT_THROW(writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc")), XpsError);

    // The sink is replaced together with the writer, so the checks further down see only the
    // archive of this second attempt.
    writer = factory.CreatePackageWriter(sink = std::make_shared<MemorySink>(), WriterOptions{});
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    auto page1 = factory.CreatePage(Size{200, 100}, "en-US", PartUri::Parse("/Documents/1/Pages/1.fpage"));
    page1->GetVisuals().Append(Text(font, u"Grin \U0001F600"));
    page1->GetVisuals().Append(PictureRect(logo));
    // The size handed to AddPage ends up as Width and Height on the page's reference in the
    // document. Page 2 is added without one, and its reference carries no such attributes.
    writer->AddPage(*page1, Size{200, 100});
    auto page2 = factory.CreatePage(Size{200, 100}, "en-US", PartUri::Parse("/Documents/1/Pages/2.fpage"));
    page2->GetVisuals().Append(PictureRect(logo));
    writer->AddPage(*page2);
    writer->StartNewDocument(PartUri::Parse("/Documents/2/FixedDocument.fdoc"));
    auto page3 = factory.CreatePage(Size{100, 200}, "en-US", PartUri::Parse("/Documents/2/Pages/1.fpage"));
    page3->GetVisuals().Append(Text(font, u"Again"));
    page3->GetVisuals().Append(PictureRect(otherLogo));
    page3->GetVisuals().Append(PictureRect(logo));  // the first picture keeps its name
    writer->AddPage(*page3, Size{100, 200});
    // A page before any document, and a page name written twice, are refused.
    auto codeOf = [](const std::function<void()>& action) {
        // Reports a call that succeeds as S_OK_, so an action that was wrongly accepted fails the
        // comparison with the expected code.
        try {
            action();
        } catch (const XpsError& error) {
            return error.Code();
        }
        return Codes::S_OK_;
    };
    // The refused calls go to writers and sinks of their own. A failure makes a writer unusable,
    // and the main writer still has to be closed.
    EXPECT_EQ(codeOf([&] { factory.CreatePackageWriter(std::make_shared<MemorySink>(), WriterOptions{})->AddPage(*page1); }),
              Codes::XPS_E_MISSING_DOCUMENT);
    EXPECT_EQ(codeOf([&] {
                  auto twice = factory.CreatePackageWriter(std::make_shared<MemorySink>(), WriterOptions{});
                  twice->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
                  twice->AddPage(*page2);
                  twice->AddPage(*page2);
              }),
              Codes::OPC_E_DUPLICATE_PART);
    writer->Close();
    EXPECT_TRUE(sink->Closed());

    // The order follows what a reader needs next: fonts and pictures new to the package come
    // before the page that uses them, the page's relationships right after it, and only then the
    // piece of the document that refers to the page. Page 2 reuses the logo and so has no resource
    // before it. Document 1 ends with its last piece before document 2 begins, and the content
    // types end the archive. The space in the font's name is written as %20.
    const std::vector<std::string> expectedOrder = {
        "[Content_Types].xml/[0].piece",
        "_rels/.rels",
        "FixedDocumentSequence.fdseq/[0].piece",
        "Documents/1/FixedDocument.fdoc/[0].piece",
        "Resources/Fonts/KVX-Font-DejaVu%20Sans-HF.odttf",
        "logo.png",
        "[Content_Types].xml/[1].piece",
        "Documents/1/Pages/1.fpage",
        "Documents/1/Pages/_rels/1.fpage.rels",
        "Documents/1/FixedDocument.fdoc/[1].piece",
        "Documents/1/Pages/2.fpage",
        "Documents/1/Pages/_rels/2.fpage.rels",
        "Documents/1/FixedDocument.fdoc/[2].piece",
        "Documents/1/FixedDocument.fdoc/[3].last.piece",
        "FixedDocumentSequence.fdseq/[1].piece",
        "Documents/2/FixedDocument.fdoc/[0].piece",
        "logo-2.png",
        "Documents/2/Pages/1.fpage",
        "Documents/2/Pages/_rels/1.fpage.rels",
        "Documents/2/FixedDocument.fdoc/[1].piece",
        "Documents/2/FixedDocument.fdoc/[2].last.piece",
        "FixedDocumentSequence.fdseq/[2].last.piece",
        "[Content_Types].xml/[2].last.piece",
    };
    auto checked = CheckedItems(sink->Data());
    std::vector<std::string> order;
    for (const auto& item : checked) {
        order.push_back(item.name);
    }
    EXPECT_EQ(order, expectedOrder);

    auto items = ReadWithLibzip(sink->Data());
    // Joining the pieces lets the searches below ignore which of them holds an entry.
    std::string types = Joined(items, "[Content_Types].xml");
    EXPECT_NE(types.find("<Default Extension=\"odttf\" ContentType=\"application/vnd.ms-package.obfuscated-opentype\"/>"),
              std::string::npos);
    EXPECT_NE(types.find("<Override PartName=\"/Resources/Fonts/KVX-Font-DejaVu%20Sans-HF.odttf\" "
                         "ContentType=\"application/vnd.ms-opentype\"/>"),
              std::string::npos);
    EXPECT_NE(Joined(items, "_rels/.rels").find("Type=\"http://schemas.openxps.org/oxps/v1.0/fixedrepresentation\" "
                                                "Target=\"FixedDocumentSequence.fdseq\""),
              std::string::npos);
    std::string rels = Joined(items, "Documents/1/Pages/_rels/1.fpage.rels");
    // Targets are relative to the page, not to the relationships part: from
    // /Documents/1/Pages/1.fpage three steps lead up to the root.
    EXPECT_NE(rels.find("Type=\"http://schemas.openxps.org/oxps/v1.0/required-resource\" "
                        "Target=\"../../../Resources/Fonts/KVX-Font-DejaVu%20Sans-HF.odttf\""),
              std::string::npos);
    EXPECT_NE(rels.find("Target=\"../../../logo.png\""), std::string::npos);
    // Page 3 refers to both pictures: the second logo under its changed name and the first under
    // the name given to it on page 1.
    EXPECT_NE(Joined(items, "Documents/2/Pages/1.fpage").find("ImageSource=\"../../../logo-2.png\""), std::string::npos);
    EXPECT_NE(Joined(items, "Documents/2/Pages/1.fpage").find("ImageSource=\"../../../logo.png\""), std::string::npos);
    // Four pieces have to join into one complete document. The comparison is exact, so a repeated
    // header or an end tag in the wrong piece would show.
    EXPECT_EQ(Joined(items, "Documents/1/FixedDocument.fdoc"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FixedDocument xmlns=\"http://schemas.openxps.org/oxps/v1.0\">"
              "<PageContent Source=\"Pages/1.fpage\" Width=\"200\" Height=\"100\"/><PageContent Source=\"Pages/2.fpage\"/>"
              "</FixedDocument>");

    // Read back: the plain font is stored as it was, and libgxps opens every document.
    auto bytes = std::make_shared<std::vector<std::byte>>(sink->Data());
    auto package = factory.CreatePackageFromSource(MemorySource(bytes));
    ASSERT_EQ(package->GetDocumentSequence()->GetDocuments().size(), 2u);
    auto readPage = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage();
    // The text was the first visual appended to page 1, so index 0 is the glyphs element and the
    // cast fits.
    auto readFont = std::static_pointer_cast<Glyphs>(readPage->GetVisuals().at(0))->GetFontResource();
    EXPECT_EQ(readFont->Embedding(), FontEmbedding::Normal);
    EXPECT_EQ(*readFont->Content(), *fontBytes);
    // The text ends in a character that takes two UTF-16 units, and the glyphs still come back
    // without an Indices attribute.
    EXPECT_EQ(std::static_pointer_cast<Glyphs>(readPage->GetVisuals().at(0))->GetIndices(), std::nullopt);
    TemporaryFolder folder;
    WriteFile(folder / "out.xps", std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    auto info = InspectWithGxps(folder / "out.xps");
    EXPECT_TRUE(info.error.empty()) << info.error;
    EXPECT_EQ(info.pagesPerDocument, (std::vector<int>{2, 1}));
    // Only the absence of an error is checked here; the picture itself is not compared with
    // anything.
    EXPECT_TRUE(RenderWithGxps(folder / "out.xps", 0, 0).error.empty());
}

// Every page that uses a remote dictionary names, in its relationships, the
// dictionary and the parts the dictionary's entries use, also when an earlier
// page already wrote them.
TEST(XpsWriter, EachPageNamesTheResourcesItsRemoteDictionaryUses)
{
    Factory factory;
    std::string png = MakePng(4, 2);
    auto picture = factory.CreateImageResource(MakeBytes(png.data(), png.size()), ImageType::Png,
                                               PartUri::Parse("/Resources/Images/tile.png"));
    auto entries = factory.CreateDictionary();
    // The key "pic" is what the path on each page refers to. The picture is thus reached only
    // through the dictionary and is not named in any page's own visuals.
    entries->Append("pic", factory.CreateImageBrush(picture, Rect{0, 0, 4, 2}, Rect{0, 0, 50, 20}));
    auto dictionary = std::make_shared<RemoteDictionaryResource>(PartUri::Parse("/Resources/shared.dict"), entries);

    auto sink = std::make_shared<MemorySink>();
    auto writer = factory.CreatePackageWriter(sink, WriterOptions{});
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    for (int n = 1; n <= 2; ++n) {
        auto page = factory.CreatePage(Size{200, 100}, "und", PartUri::Parse("/Documents/1/Pages/" + std::to_string(n) + ".fpage"));
        auto canvas = factory.CreateCanvas();
        // Both pages share one dictionary object, so by the second page the writer has already
        // stored the dictionary and the picture.
        canvas->SetDictionaryResource(dictionary);
        auto path = factory.CreatePath();
        path->SetGeometryLocal(Markup::ParseAbbreviatedGeometry("M 0,0 L 50,0 50,20 0,20 Z"));
        canvas->GetVisuals().Append(path);
        page->GetVisuals().Append(canvas);
        // By now the path lies in a canvas that carries the dictionary, so the key has an entry to
        // refer to.
        path->SetFillBrushLookup("pic");
        writer->AddPage(*page, Size{200, 100});
    }
    writer->Close();

    auto items = ReadWithLibzip(sink->Data());
    // The second page is the telling one: its resources are in the archive already, and its
    // relationships must name them all the same.
    for (const char* rels : {"Documents/1/Pages/_rels/1.fpage.rels", "Documents/1/Pages/_rels/2.fpage.rels"}) {
        std::string text = Joined(items, rels);
        EXPECT_NE(text.find("Target=\"../../../Resources/shared.dict\""), std::string::npos) << rels << ": " << text;
        EXPECT_NE(text.find("Target=\"../../../Resources/Images/tile.png\""), std::string::npos) << rels << ": " << text;
    }
    // Named by two pages, but stored once.
    std::size_t pictures = 0;
    for (const auto& item : items) {
        pictures += item.name == "Resources/Images/tile.png" ? 1 : 0;
    }
    EXPECT_EQ(pictures, 1u);
}

// A restricted font is obfuscated like any embedded font and named by a
// restricted-font relationship of the document that first uses it.
TEST(XpsWriter, ARestrictedFontIsNamedByTheDocumentThatFirstUsesIt)
{
    Factory factory;
    auto fontBytes = factory.ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16u << 20);
    auto font = factory.CreateFontResource(fontBytes, FontEmbedding::Restricted,
                                           PartUri::Parse("/Resources/Fonts/61790736-0001-4F1C-9A6E-0123456789AB.odttf"));
    auto sink = std::make_shared<MemorySink>();
    auto writer = factory.CreatePackageWriter(sink, WriterOptions{});
    // Two documents use the same font object, which lets the test tell the first use from a later
    // one.
    for (int n = 1; n <= 2; ++n) {
        std::string document = "/Documents/" + std::to_string(n);
        writer->StartNewDocument(PartUri::Parse(document + "/FixedDocument.fdoc"));
        auto page = factory.CreatePage(Size{200, 100}, "und", PartUri::Parse(document + "/Pages/1.fpage"));
        page->GetVisuals().Append(Text(font, u"Restricted"));
        writer->AddPage(*page, Size{200, 100});
    }
    writer->Close();

    auto items = ReadWithLibzip(sink->Data());
    std::string rels = Joined(items, "Documents/1/_rels/FixedDocument.fdoc.rels");
    EXPECT_NE(rels.find("<Relationship Type=\"http://schemas.openxps.org/oxps/v1.0/restricted-font\" "
                        "Target=\"../../Resources/Fonts/61790736-0001-4F1C-9A6E-0123456789AB.odttf\""),
              std::string::npos)
        << rels;
    // Nothing is joined for this prefix, so document 2 has no relationships that repeat the
    // restricted font.
    EXPECT_EQ(Joined(items, "Documents/2/_rels/"), "");
    std::string stored = Joined(items, "Resources/Fonts/61790736-0001-4F1C-9A6E-0123456789AB.odttf");
    ASSERT_EQ(stored.size(), fontBytes->size());
    EXPECT_NE(stored.substr(0, 32), std::string(reinterpret_cast<const char*>(fontBytes->data()), 32));
    TemporaryFolder folder;
    WriteFile(folder / "restricted.xps", std::string(reinterpret_cast<const char*>(sink->Data().data()), sink->Data().size()));
    auto info = InspectWithGxps(folder / "restricted.xps");
    EXPECT_TRUE(info.error.empty()) << info.error;
    auto readBack = factory.CreatePackageFromFile(folder / "restricted.xps");
    // The page is taken from document 2, which does not name the font as restricted, and its
    // content must still come back plain.
    auto page = readBack->GetDocumentSequence()->GetDocuments().at(1)->GetPageReferences().at(0)->GetPage();
    EXPECT_EQ(*std::static_pointer_cast<Glyphs>(page->GetVisuals().at(0))->GetFontResource()->Content(), *fontBytes);
}

TEST(XpsWriter, OpenXpsFromMsXpsHasOnlyOpenXpsNamespacesRelativeReferencesAndEqualBytesEachTime)
{
    TemporaryFolder folder;
    auto input = RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps";
    RoundTrip(input, folder / "a.oxps");
    RoundTrip(input, folder / "b.oxps");
    std::string first = ReadFile(folder / "a.oxps");
    // Equal bytes from two runs mean that nothing that changes between them, such as a time or a
    // random value, gets into the package.
    EXPECT_EQ(first, ReadFile(folder / "b.oxps"));
    std::vector<std::byte> bytes(first.size());
    std::memcpy(bytes.data(), first.data(), first.size());
    for (const auto& item : ReadWithLibzip(bytes)) {
        // The search looks anywhere in the name, so pieces such as "FixedDocument.fdoc/[0].piece"
        // are included. Fonts and pictures are skipped because they hold no markup.
        if (item.name.find(".fpage") == std::string::npos && item.name.find(".rels") == std::string::npos &&
            item.name.find(".fdoc") == std::string::npos && item.name.find(".fdseq") == std::string::npos) {
            continue;
        }
        EXPECT_EQ(item.data.find("schemas.microsoft.com/xps"), std::string::npos) << item.name;
        // A value that begins with a slash is an absolute reference. The first pattern also
        // matches inside ImageSource.
        for (const char* absolute : {"Source=\"/", "FontUri=\"/", "ImageSource=\"/", "Target=\"/"}) {
            EXPECT_EQ(item.data.find(absolute), std::string::npos) << item.name << " " << absolute;
        }
    }
}

TEST(XpsWriter, ObfuscatedFontsAreWrittenObfuscatedAndReadBackTheSame)
{
    TemporaryFolder folder;
    auto input = RealDataDir() / "xps" / "dash-styles-600x800.xps";
    RoundTrip(input, folder / "out.xps");
    // Walks the first page and its nested canvases and keeps the font of the last glyphs it meets.
    // Input and output have the same visuals in the same order, so both calls end at the same
    // element. The shared pointer keeps the font alive after the package has gone.
    auto fontOf = [](const std::filesystem::path& path) {
        auto package = Factory().CreatePackageFromFile(path);
        auto page = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage();
        std::shared_ptr<FontResource> font;
        std::function<void(const Visual&)> find = [&](const Visual& visual) {
            if (visual.Type() == ObjectType::Glyphs) {
                font = static_cast<const Glyphs&>(visual).GetFontResource();
            } else if (visual.Type() == ObjectType::Canvas) {
                for (const auto& child : static_cast<const Canvas&>(visual).GetVisuals()) {
                    find(*child);
                }
            }
        };
        for (const auto& visual : page->GetVisuals()) {
            find(*visual);
        }
        return font;
    };
    auto before = fontOf(input);
    auto after = fontOf(folder / "out.xps");
    // Both pointers are dereferenced below, so a page without glyphs has to end the test here.
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->Embedding(), FontEmbedding::Obfuscated);
    EXPECT_EQ(*after->Content(), *before->Content());
    std::string archive = ReadFile(folder / "out.xps");
    std::vector<std::byte> bytes(archive.size());
    std::memcpy(bytes.data(), archive.data(), archive.size());
    for (const auto& item : ReadWithLibzip(bytes)) {
        if ("/" + item.name == after->PartName().Str()) {
            ASSERT_EQ(item.data.size(), after->Content()->size());
            // The two comparisons split the font at byte 32: the start must differ from the plain
            // content, and everything after it must be equal.
            EXPECT_NE(std::memcmp(item.data.data(), after->Content()->data(), 32), 0);  // obfuscated
            EXPECT_EQ(std::memcmp(item.data.data() + 32, after->Content()->data() + 32, item.data.size() - 32), 0);
        }
    }
}

// Fails the n-th block it is given.
class FailingSink : public SequentialSink
{
public:
    // The count starts at 1: with failAt 3, blocks 1 and 2 are accepted and block 3 is the first
    // to fail.
    explicit FailingSink(int failAt)
        : m_failAt(failAt)
    {
    }
    void Write(std::span<const std::byte> bytes) override
    {
        // Using >= makes later blocks fail as well, so a writer that tried again would not get
        // through either.
        if (++m_writes >= m_failAt) {
            throw XpsError(MakeHResult(0x800700E8u), "the pipe is being closed");
        }
        // Reached only for accepted blocks, so the total tells how much was delivered before the
        // failure.
        m_received += bytes.size();
    }
    void Close() override {}
    std::size_t Received() const { return m_received; }

private:
    int m_failAt;
    int m_writes = 0;
    std::size_t m_received = 0;
};

TEST(XpsWriter, ASinkFailureMakesThatCallAndEveryLaterOneFailWithItsCode)
{
    // The third block has to be reached, so the 20 pages generated below must amount to more than
    // two blocks.
    auto sink = std::make_shared<FailingSink>(3);
    HResult first = Codes::S_OK_;
    int failedCalls = 0;
    try {
        GeneratePackage(sink, 20);
    } catch (const XpsError& error) {
        first = error.Code();
    }
    EXPECT_EQ(HResultText(first), "0x800700E8");
    // Two accepted blocks of 64 KiB make 131072 bytes, which also fixes the size of the blocks the
    // writer hands to its sink.
    EXPECT_EQ(sink->Received(), 2u * 64u * 1024u);  // the blocks before the failure stay delivered

    // The same through a writer held by the test: later calls repeat the code.
    auto second = std::make_shared<FailingSink>(1);
    Factory factory;
    auto writer = factory.CreatePackageWriter(second, WriterOptions{});
    // This call stands outside the try blocks: the start of a document is too small to fill a
    // block, so it is not expected to reach the failing sink yet.
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    auto fontBytes = factory.ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16u << 20);
    auto page = factory.CreatePage(Size{100, 100}, "und", PartUri::Parse("/Documents/1/Pages/1.fpage"));
    page->GetVisuals().Append(Text(factory.CreateFontResource(fontBytes, FontEmbedding::Normal, PartUri::Parse("/f.ttf")), u"x"));
    // The order matters: AddPage is the call in which the font fills a block and the sink fails.
    // The other two have to repeat that code instead of reporting one of their own.
    for (auto call : std::vector<std::function<void()>>{
             [&] { writer->AddPage(*page); },
             [&] { writer->StartNewDocument(PartUri::Parse("/Documents/2/FixedDocument.fdoc")); },
             [&] { writer->Close(); }}) {
        try {
            call();
        } catch (const XpsError& error) {
            EXPECT_EQ(HResultText(error.Code()), "0x800700E8");
            ++failedCalls;
        }
    }
    // Counting the failures also catches a call that returns normally, which the comparison inside
    // the handler would not see.
    EXPECT_EQ(failedCalls, 3);
}

TEST(XpsWriter, DiscardControlPartAndAPipeWithASlowReader)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The pipe's end as a sink: writes block while the reader is slow.
    class PipeSink : public SequentialSink
    {
    public:
        explicit PipeSink(int fd)
            : m_fd(fd)
        {
        }
        void Write(std::span<const std::byte> bytes) override
        {
            // A pipe may accept fewer bytes than offered, so the rest is offered again until the
            // whole block has gone.
            std::size_t done = 0;
            while (done < bytes.size()) {
                ssize_t put = ::write(m_fd, bytes.data() + done, bytes.size() - done);
                if (put <= 0) {
                    throw XpsError(Codes::E_FAIL_, "pipe write failed");
                }
                done += static_cast<std::size_t>(put);
            }
        }
        // Closing the write end is what lets the reader's loop see the end of the data. Without it
        // the join below would wait forever.
        void Close() override { ::close(m_fd); }

    private:
        int m_fd;
    };
    // Only the reader thread touches this string until the join; after that the main thread may
    // read it without a lock.
    std::string received;
    std::thread reader([&] {
        char block[4096];
        ssize_t got;
        while ((got = ::read(fds[0], block, sizeof block)) > 0) {
            received.append(block, static_cast<std::size_t>(got));
            // The pause after each block of at most 4096 bytes makes the writing side wait
            // whenever the pipe is full.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::close(fds[0]);
    });
    WriterOptions options;
    options.discardControlPartName = PartUri::Parse("/DiscardControl.xml");
    // Runs on this thread while the other one drains the pipe. A pipe cannot be rewound, so
    // success also shows that the package is written strictly from front to back.
    GeneratePackage(std::make_shared<PipeSink>(fds[1]), 4, options);
    reader.join();

    std::vector<std::byte> bytes(received.size());
    std::memcpy(bytes.data(), received.data(), received.size());
    auto items = ReadWithLibzip(bytes);
    // The control part has to appear in three places: a relationship of the package, its content
    // type, and the part itself.
    EXPECT_NE(Joined(items, "_rels/.rels").find("Type=\"http://schemas.openxps.org/oxps/v1.0/discard-control\" "
                                                "Target=\"DiscardControl.xml\""),
              std::string::npos);
    EXPECT_NE(Joined(items, "[Content_Types].xml").find("<Override PartName=\"/DiscardControl.xml\" "
                                                        "ContentType=\"application/vnd.ms-package.xps-discard-control+xml\"/>"),
              std::string::npos);
    EXPECT_NE(Joined(items, "DiscardControl.xml").find("<DiscardControl xmlns=\"http://schemas.openxps.org/oxps/v1.0/discard-control\"/>"),
              std::string::npos);
    TemporaryFolder folder;
    WriteFile(folder / "piped.xps", received);
    auto info = InspectWithGxps(folder / "piped.xps");
    EXPECT_TRUE(info.error.empty()) << info.error;
    // One document with the 4 pages asked for above.
    EXPECT_EQ(info.pagesPerDocument, std::vector<int>{4});
}

// A part name is refused a second time however many parts came between, in
// any case of its letters: the names kept early in a long job as well as the
// last one, a page under the name of the document or the sequence too.
TEST(XpsWriter, APartNameIsRefusedASecondTimeAfterThousandsOfParts)
{
    Factory factory;
    auto pageName = [](int number) { return PartUri::Parse("/Documents/1/Pages/" + std::to_string(number) + ".fpage"); };
    constexpr int kPages = 6000;
    // The five names cover the first page in other letter case, one from the middle, the last one
    // written, the document and the sequence.
    for (const char* again : {"/documents/1/PAGES/1.FPAGE", "/Documents/1/Pages/3000.fpage", "/Documents/1/Pages/6000.fpage",
                              "/Documents/1/FixedDocument.fdoc", "/FixedDocumentSequence.fdseq"}) {
        SCOPED_TRACE(again);
        // Each name gets a fresh writer with its own 6000 pages, because the refusal leaves a
        // writer unusable.
        auto writer = factory.CreatePackageWriter(std::make_shared<MemorySink>(), WriterOptions{});
        writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
        for (int number = 1; number <= kPages; ++number) {
            writer->AddPage(*factory.CreatePage(Size{100, 100}, "en-US", pageName(number)));
        }
        try {
            writer->AddPage(*factory.CreatePage(Size{100, 100}, "en-US", PartUri::Parse(again)));
            ADD_FAILURE() << "a part name was written twice";
        } catch (const XpsError& error) {
            EXPECT_EQ(HResultText(error.Code()), HResultText(Codes::OPC_E_DUPLICATE_PART));
            // The text is checked along with the code, so that the error is known to come from the
            // check for repeated names.
            EXPECT_NE(std::string(error.what()).find("written twice"), std::string::npos) << error.what();
        }
    }
    // Names not written yet are taken, and the package reads back whole.
    auto sink = std::make_shared<MemorySink>();
    auto writer = factory.CreatePackageWriter(sink, WriterOptions{});
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    for (int number = 1; number <= kPages; ++number) {
        writer->AddPage(*factory.CreatePage(Size{100, 100}, "en-US", pageName(number)));
    }
    writer->Close();
    // An empty page adds few items, so the total stays within the 16-bit count that CheckedItems
    // reads.
    const auto items = CheckedItems(sink->Data());
    // Matching the end of the name leaves out relationships parts, whose names end in
    // ".fpage.rels".
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const ArchiveItem& item) { return item.name.ends_with(".fpage"); }),
              kPages);
}

TEST(XpsWriter, ManyItemsGetZip64EndRecordsThatLibzipReads)
{
    auto sink = std::make_shared<MemorySink>();
    {
        // The writer works on a reference to the sink. The inner scope ends the writer before the
        // sink's data is read.
        Detail::ZipStreamWriter zip(*sink);
        // The count of 70000 exceeds 65535, the most a 16-bit field can hold, so the number of
        // items fits only into the Zip64 end record.
        for (int i = 0; i < 70000; ++i) {
            // Each item is opened, filled and ended before the next begins, and Finish comes after
            // the last one to write the directory and the end records.
            zip.BeginItem("Resources/r" + std::to_string(i) + ".bin");
            zip.Write(std::to_string(i));
            zip.EndItem();
        }
        zip.Finish();
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(sink->Data().data(), sink->Data().size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(zip, nullptr) << zip_error_strerror(&error);
    EXPECT_EQ(zip_get_num_entries(zip, 0), 70000);
    // The directory, kept in deflated blocks while the items were written,
    // names every item in order (the check above matched each entry with its
    // local header).
    int misnamed = 0;
    for (int i = 0; i < 70000; ++i) {
        const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        // The null check comes first, so a name that cannot be read is counted and not compared.
        // Counting keeps a broken directory from printing up to 70000 failures.
        misnamed += name == nullptr || name != "Resources/r" + std::to_string(i) + ".bin" ? 1 : 0;
    }
    EXPECT_EQ(misnamed, 0);
    // Finding the last item by its name shows that entries past the 16-bit limit can be reached
    // and read, not just counted.
    zip_file_t* file = zip_fopen(zip, "Resources/r69999.bin", 0);
    ASSERT_NE(file, nullptr);
    // The buffer starts as zeros and is larger than the five bytes read, so the text is terminated
    // for the string comparison.
    char text[8] = {};
    EXPECT_EQ(zip_fread(file, text, sizeof text), 5);
    EXPECT_STREQ(text, "69999");
    zip_fclose(file);
    zip_close(zip);
}

}  // namespace
