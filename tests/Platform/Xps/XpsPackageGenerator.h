/*
 * The ZIP side assembles archives byte by byte: helpers return XML or PNG bytes as strings, a
 * builder holds them as named items, and Build turns the items into one archive string with a
 * matching directory. MinimalPackage joins these parts into a builder that a test can still alter
 * before calling Build. The other side works through the Factory: GeneratePackage composes pages
 * as objects, CopyPackage loads them from a file, and both hand them to a package writer that
 * sends its output to the caller's sink. In both, a document must be started before its pages are
 * added, and the writer is closed last.
 */
#pragma once

// Builds packages for tests and benchmarks: raw ZIP archives item by item
// (ZipBuilder), small packages from markup strings (MinimalPackage), and
// generated many-page packages written with the package writer.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Xps/XpsFactory.h"

namespace Lumetra::Testing::Xps {

// Writes ZIP archives the way a test needs them: any order, stored or
// deflated, wrong CRCs on purpose.
class ZipBuilder
{
public:
    // One archive entry, with data held uncompressed; compression and checksum are worked out in
    // Build, so an edit to data needs no other field updated.
    struct Item
    {
        std::string name;
        std::string data;
        bool deflate = true;
        // Makes Build record a checksum that differs from the real one, while the payload itself
        // stays intact.
        bool wrongCrc = false;
    };

    // Appends at the end, and Build keeps that order. Names are not compared, so adding the same
    // name twice gives two entries. The returned reference allows chained calls.
    ZipBuilder& Add(std::string name, std::string data, bool deflate = true)
    {
        m_items.push_back(Item{std::move(name), std::move(data), deflate, false});
        return *this;
    }
    // The overload to use for an entry with a wrong checksum, since the other one fixes wrongCrc
    // to false.
    ZipBuilder& Add(Item item)
    {
        m_items.push_back(std::move(item));
        return *this;
    }
    // Gives direct access to the stored list, so edits, removals and reordering show up in the
    // next Build. A later Add may reallocate the vector, so don't keep references to single items
    // across it.
    std::vector<Item>& Items() { return m_items; }

    // Fills two buffers in one pass: out receives the local header, name and payload of each item,
    // while directory collects the matching central records. The directory is appended after the
    // last payload, followed by the end record. Items are left unchanged, so it can be called
    // again after edits. Sizes and offsets are written as 32 bits, name lengths and the item count
    // as 16 bits, so archives must stay within those ranges.
    std::string Build() const
    {
        std::string out;
        std::string directory;
        for (const auto& item : m_items) {
            std::string payload = item.data;
            std::uint16_t method = 0;
            if (item.deflate) {
                payload = Deflate(item.data);
                method = 8;
            }
            // ZIP checksums cover the uncompressed bytes, so this reads item.data and not payload.
            std::uint32_t crc = static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(item.data.data()), static_cast<uInt>(item.data.size())));
            if (item.wrongCrc) {
                // XOR with a nonzero constant always changes the value. The altered checksum goes
                // into both headers, so they agree with each other and disagree only with the
                // data.
                crc ^= 0x5A5A5A5Au;
            }
            // Taken before the header is written, because the directory must point at the header's
            // first byte. A stored first item named "a" with data "xy" takes 30 + 1 + 2 bytes, so
            // the second item's offset is 33.
            std::uint32_t offset = static_cast<std::uint32_t>(out.size());
            U32(out, 0x04034b50);
            U16(out, 20);
            // Zero flags mean that sizes and checksum stand in this header, not in a descriptor
            // after the payload.
            U16(out, 0);
            U16(out, method);
            U16(out, 0);
            // The date field packs day and month in its low bits: 0x21 is month 1, day 1. A plain
            // zero would give month 0, which is no valid date.
            U16(out, 0x21);
            U32(out, crc);
            // Compressed size comes first, then uncompressed size; for a stored item the two are
            // equal.
            U32(out, static_cast<std::uint32_t>(payload.size()));
            U32(out, static_cast<std::uint32_t>(item.data.size()));
            U16(out, static_cast<std::uint16_t>(item.name.size()));
            U16(out, 0);
            out += item.name;
            out += payload;
            U32(directory, 0x02014b50);
            U16(directory, 20);
            U16(directory, 20);
            U16(directory, 0);
            U16(directory, method);
            U16(directory, 0);
            U16(directory, 0x21);
            U32(directory, crc);
            U32(directory, static_cast<std::uint32_t>(payload.size()));
            U32(directory, static_cast<std::uint32_t>(item.data.size()));
            U16(directory, static_cast<std::uint16_t>(item.name.size()));
            U16(directory, 0);
            U16(directory, 0);
            U16(directory, 0);
            U16(directory, 0);
            U32(directory, 0);
            U32(directory, offset);
            directory += item.name;
        }
        // Must be read before the directory is appended, as the end record needs the position
        // where the directory starts.
        std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
        out += directory;
        U32(out, 0x06054b50);
        U16(out, 0);
        U16(out, 0);
        U16(out, static_cast<std::uint16_t>(m_items.size()));
        U16(out, static_cast<std::uint16_t>(m_items.size()));
        U32(out, static_cast<std::uint32_t>(directory.size()));
        U32(out, directoryOffset);
        U16(out, 0);
        return out;
    }

    // Compresses in a single call, producing the bare deflate stream that ZIP method 8 expects.
    // Empty input still gives a short, non-empty stream.
    static std::string Deflate(const std::string& data)
    {
        z_stream stream{};
        // Negative window bits leave out the zlib header and trailer, which ZIP entries must not
        // contain.
        deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
        // deflateBound needs the initialised stream and gives a size large enough for one Z_FINISH
        // call, so no output loop is needed.
        std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
        // The cast only satisfies zlib's pointer type; deflate does not write to its input.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = static_cast<uInt>(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FINISH);
        // Cuts the buffer from the upper bound to the bytes produced; without it the payload would
        // end in padding and its recorded size would be too large.
        out.resize(stream.total_out);
        deflateEnd(&stream);
        return out;
    }

private:
    // Low byte first, as ZIP requires: 0x0014 becomes 14 00.
    static void U16(std::string& out, std::uint16_t v)
    {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    // Also low byte first, so 0x04034b50 comes out as 50 4B 03 04, the "PK" bytes that begin a
    // local header.
    static void U32(std::string& out, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }
    std::vector<Item> m_items;
};

inline const char* kXpsNamespace = "http://schemas.microsoft.com/xps/2005/06";

// The extra text goes in unescaped just before the closing tag, so it must be complete elements,
// such as Default or Override entries for part types not listed here.
inline std::string ContentTypesXml(const std::string& extra = {})
{
    return "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"fdseq\" ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
           "<Default Extension=\"fdoc\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
           "<Default Extension=\"fpage\" ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>"
           "<Default Extension=\"odttf\" ContentType=\"application/vnd.ms-package.obfuscated-opentype\"/>"
           "<Default Extension=\"ttf\" ContentType=\"application/vnd.ms-opentype\"/>"
           "<Default Extension=\"png\" ContentType=\"image/png\"/>" +
           extra + "</Types>";
}

// The target is inserted as given, so a test can point the package at another start part; it must
// already be valid inside an XML attribute.
inline std::string RootRelationships(const std::string& target = "FixedDocumentSequence.fdseq")
{
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\" Target=\"" +
           target + "\" Id=\"R0\"/></Relationships>";
}

// A one-page MS XPS package around the given page markup (the FixedPage
// element's content) as ZIP items, for the test to edit before building.
inline ZipBuilder MinimalPackage(const std::string& pageContent, const std::string& pageAttributes = {})
{
    // Items are added in a fixed order, from content types at index 0 to the page at index 4,
    // which is how a test can find them through Items().
    ZipBuilder zip;
    zip.Add("[Content_Types].xml", ContentTypesXml());
    zip.Add("_rels/.rels", RootRelationships());
    zip.Add("FixedDocumentSequence.fdseq", std::string("<FixedDocumentSequence xmlns=\"") + kXpsNamespace +
                                               "\"><DocumentReference Source=\"Documents/1/FixedDocument.fdoc\"/></FixedDocumentSequence>");
    // The page source is relative to this part's folder, so "Pages/1.fpage" leads to the item
    // added next, Documents/1/Pages/1.fpage.
    zip.Add("Documents/1/FixedDocument.fdoc", std::string("<FixedDocument xmlns=\"") + kXpsNamespace +
                                                  "\"><PageContent Source=\"Pages/1.fpage\"/></FixedDocument>");
    // The x prefix is declared here because dictionary entries in the page content need it for
    // x:Key. pageAttributes follows the xml:lang value directly, so it must begin with a space.
    zip.Add("Documents/1/Pages/1.fpage", std::string("<FixedPage xmlns=\"") + kXpsNamespace +
                                             "\" xmlns:x=\"http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key\""
                                             " Width=\"200\" Height=\"100\" xml:lang=\"en-US\"" + pageAttributes + ">" +
                                             pageContent + "</FixedPage>");
    return zip;
}

// Dictionary entries b<first> ... b<first + count - 1> chained through
// lookups: each a visual brush whose path is filled with the entry before it,
// the first filled with `before` (a key), or red when `before` is empty.
inline std::string ChainedBrushes(int first, int count, const std::string& before = {})
{
    std::string entries;
    for (int i = first; i < first + count; ++i) {
        // With first 3, count 2 and before "k", b3 is filled from k and b4 from b3. Two calls can
        // thus be linked by passing the last key of one as before of the other.
        const std::string fill =
            i == first ? (before.empty() ? std::string("#FFFF0000") : "{StaticResource " + before + "}")
                       : "{StaticResource b" + std::to_string(i - 1) + "}";
        entries += "<VisualBrush x:Key=\"b" + std::to_string(i) +
                   "\" Viewbox=\"0,0,10,10\" Viewport=\"0,0,10,10\" ViewboxUnits=\"Absolute\" "
                   "ViewportUnits=\"Absolute\"><VisualBrush.Visual><Path Data=\"M 0,0 L 10,0 10,10 0,10 Z\" "
                   "Fill=\"" +
                   fill + "\"/></VisualBrush.Visual></VisualBrush>";
    }
    return entries;
}

// Page content whose dictionary chains `length` entries (ChainedBrushes), the
// last one filling a square on the page.
inline std::string ChainedLookupsPage(int length)
{
    return "<FixedPage.Resources><ResourceDictionary>" + ChainedBrushes(0, length) +
           "</ResourceDictionary></FixedPage.Resources><Path Data=\"M 0,0 L 50,0 50,50 0,50 Z\" "
           "Fill=\"{StaticResource b" +
           std::to_string(length - 1) + "}\"/>";
}

// A small valid PNG (a w x h gradient), built with zlib.
inline std::string MakePng(int width, int height)
{
    // PNG numbers are high byte first, the reverse of the ZIP helpers above.
    auto u32 = [](std::string& out, std::uint32_t v) {
        for (int i = 3; i >= 0; --i) {
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    // The length counts the data alone, while the checksum covers the four type letters as well,
    // hence the joined body.
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        u32(out, static_cast<std::uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        u32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with a filter byte; 0 means the pixels follow unfiltered. A row 32
        // pixels wide is therefore 1 + 32 * 3 = 97 bytes.
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            // Scales the column to 0..255: at width 32, x = 0 gives 0 and x = 31 gives 255. The
            // divisor falls back to 1 for a single column, avoiding division by zero.
            raw += static_cast<char>(x * 255 / (width > 1 ? width - 1 : 1));
            raw += static_cast<char>(y * 255 / (height > 1 ? height - 1 : 1));
            raw += static_cast<char>(128);
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(size, '\0');
    // Uses compress and not ZipBuilder::Deflate, because PNG image data needs the zlib header and
    // trailer. size goes in as capacity and comes back as the length written.
    compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    compressed.resize(size);
    std::string header;
    u32(header, static_cast<std::uint32_t>(width));
    u32(header, static_cast<std::uint32_t>(height));
    // Eight bits per channel and colour type 2, plain RGB, which matches the three bytes per pixel
    // above.
    header += static_cast<char>(8);
    header += static_cast<char>(2);
    // Built by count because a literal of zero bytes would be read as an empty C string.
    header += std::string(3, '\0');
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", compressed);
    chunk(png, "IEND", "");
    return png;
}

// Writes a package of `pages` pages with the writer: each page has a page
// dictionary used through a lookup, filled and stroked paths of every segment
// kind, a clipped and transformed canvas, a picture and a glyph run with an
// embedded (obfuscated) DejaVu Sans. Fonts and the picture are shared.
inline void GeneratePackage(std::shared_ptr<Platform::Xps::SequentialSink> sink, int pages,
                            Platform::Xps::WriterOptions options = {})
{
    using namespace Platform::Xps;
    Factory factory;
    // Read on the first call and kept for later ones, so repeated runs don't measure the file
    // read. The font must be installed at this path.
    static const Bytes fontBytes = factory.ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16u << 20);
    auto font = factory.CreateFontResource(fontBytes, FontEmbedding::Obfuscated,
                                           PartUri::Parse("/Resources/Fonts/0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0.odttf"));
    std::string pngText = MakePng(32, 16);
    auto image = factory.CreateImageResource(MakeBytes(pngText.data(), pngText.size()), ImageType::Png,
                                             PartUri::Parse("/Resources/Images/picture.png"));
    auto writer = factory.CreatePackageWriter(std::move(sink), options);
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    for (int n = 1; n <= pages; ++n) {
        auto page = factory.CreatePage(Size{816, 1056}, "en-US",
                                       PartUri::Parse("/Documents/1/Pages/" + std::to_string(n) + ".fpage"));
        auto dictionary = factory.CreateDictionary();
        dictionary->Append("accent", factory.CreateSolidColorBrush(Color::FromArgb(0xFF2060C0u)));
        page->SetDictionaryLocal(dictionary);
        for (int row = 0; row < 24; ++row) {
            auto path = factory.CreatePath();
            auto geometry = factory.CreateGeometry();
            // The start shifts by n % 7, so x runs from 40 to 46 and neighbouring pages don't have
            // identical geometry. The last row lies at 60 + 23 * 38 = 934, inside the page height
            // of 1056.
            auto figure = factory.CreateGeometryFigure(Point{40.0f + (n % 7), 60.0f + row * 38.0f});
            float y = 60.0f + row * 38.0f;
            // The flat number list is consumed by segment kind: 2 values for the line, 6 for the
            // Bezier, 4 for the quadratic and 5 for the arc (end point, two radii, angle), 17 in
            // all. Changing a kind means changing its values too.
            figure->SetSegments({SegmentType::Line, SegmentType::Bezier, SegmentType::QuadraticBezier, SegmentType::ArcSmallClockwise},
                                {300, y, 340, y + 5, 360, y + 20, 380, y + 30, 420, y + 10, 440, y, 460, y + 12, 10, 10, 0},
                                {true, true, true, true});
            figure->SetIsClosed(row % 2 == 0);
            geometry->GetFigures().Append(figure);
            path->SetGeometryLocal(geometry);
            if (row % 3 == 0) {
                // The colour depends on row and page: row 3 on page 1 gives 27001, so 0xFF006979.
                // The OR keeps alpha full as long as the sum fits in 24 bits.
                path->SetFillBrushLocal(factory.CreateSolidColorBrush(Color::FromArgb(0xFF000000u | static_cast<std::uint32_t>(row * 9000 + n))));
            } else {
                // The path joins the page, which already holds the dictionary, before the "accent"
                // lookup is set. The continue below skips the shared Append, so the path is added
                // once.
                page->GetVisuals().Append(path);
                path->SetStrokeBrushLookup("accent");
                path->SetStrokeThickness(1.5f);
                path->GetStrokeDashes().Append(Dash{2, 1});
                continue;
            }
            page->GetVisuals().Append(path);
        }
        auto canvas = factory.CreateCanvas();
        // Scales by 0.8, then moves by (480, 80): the clip corner (300, 300) lands at (720, 320),
        // within the page.
        canvas->SetTransformLocal(factory.CreateMatrixTransform(Matrix{0.8f, 0, 0, 0.8f, 480, 80}));
        auto clip = factory.CreateGeometry();
        auto clipFigure = factory.CreateGeometryFigure(Point{0, 0});
        clipFigure->SetSegments({SegmentType::Line, SegmentType::Line, SegmentType::Line}, {300, 0, 300, 300, 0, 300},
                                {true, true, true});
        clipFigure->SetIsClosed(true);
        clip->GetFigures().Append(clipFigure);
        canvas->SetClipGeometryLocal(clip);
        auto picture = factory.CreatePath();
        auto pictureGeometry = factory.CreateGeometry();
        auto pictureFigure = factory.CreateGeometryFigure(Point{0, 0});
        // The picture is 320 wide but the clip ends at 300, so its right edge is cut and the clip
        // has a visible effect.
        pictureFigure->SetSegments({SegmentType::Line, SegmentType::Line, SegmentType::Line}, {320, 0, 320, 160, 0, 160},
                                   {true, true, true});
        pictureFigure->SetIsClosed(true);
        pictureGeometry->GetFigures().Append(pictureFigure);
        picture->SetGeometryLocal(pictureGeometry);
        // The source rectangle equals the pixel size passed to MakePng; the target is ten times as
        // large in both directions.
        picture->SetFillBrushLocal(factory.CreateImageBrush(image, Rect{0, 0, 32, 16}, Rect{0, 0, 320, 160}));
        canvas->GetVisuals().Append(picture);
        for (int line = 0; line < 6; ++line) {
            auto glyphs = factory.CreateGlyphs(font);
            glyphs->SetFontRenderingEmSize(14);
            // The last line sits at 200 + 5 * 18 = 290, just inside the clip height of 300.
            glyphs->SetOrigin(Point{10, 200.0f + line * 18});
            glyphs->SetFillBrushLocal(factory.CreateSolidColorBrush(Color::FromArgb(0xFF101010u)));
            auto editor = glyphs->GetGlyphsEditor();
            std::string text = "Page " + std::to_string(n) + " line " + std::to_string(line) + ": the quick brown fox";
            // Widening char by char is correct only because the text is plain ASCII.
            editor.SetUnicodeString(std::u16string(text.begin(), text.end()));
            // Commits what was set on the editor, so it must follow SetUnicodeString.
            editor.ApplyEdits();
            canvas->GetVisuals().Append(glyphs);
        }
        page->GetVisuals().Append(canvas);
        writer->AddPage(*page, Size{816, 1056});
    }
    writer->Close();
}

// Reads a package into the object model and writes it back page by page
// through the package writer, dropping each page once written: the round
// trip shared by the tests, the benchmark and the round-trip tool.
struct CopiedPackage
{
    // Raised once a document is started, so one without pages counts as well.
    std::size_t documents = 0;
    std::size_t pages = 0;
};

inline CopiedPackage CopyPackage(const std::filesystem::path& input, std::shared_ptr<Platform::Xps::SequentialSink> sink,
                                 Platform::Xps::WriterOptions options = {})
{
    using namespace Platform::Xps;
    CopiedPackage copied;
    Factory factory;
    auto package = factory.CreatePackageFromFile(input);
    // Replaces any sequence name set by the caller, and has to happen before the writer is created
    // from these options. Since options is a copy, the caller's object is untouched.
    options.documentSequencePartName = package->GetDocumentSequence()->GetPartName();
    auto writer = factory.CreatePackageWriter(std::move(sink), options);
    for (const auto& document : package->GetDocumentSequence()->GetDocuments()) {
        writer->StartNewDocument(document->GetPartName());
        ++copied.documents;
        for (const auto& reference : document->GetPageReferences()) {
            writer->AddPage(*reference->GetPage(), reference->GetAdvisoryPageDimensions());
            // Must come after AddPage, which still needs the page. Discarding here keeps a long
            // package from holding all its pages in memory at once.
            reference->DiscardPage();
            ++copied.pages;
        }
    }
    writer->Close();
    return copied;
}

}  // namespace Lumetra::Testing::Xps
