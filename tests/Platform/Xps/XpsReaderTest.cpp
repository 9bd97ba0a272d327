// The package reader on the real files of the shared folder, on interleaved
// packages, and on hostile or broken packages.
#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "Platform/Xml/XmlSafety.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "Platform/Xps/XpsTestSupport.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Platform::Xps;
using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Xps;

// Throws when the factory cannot open the file, so a test that names an absent file fails with
// that exception rather than with a null package.
std::shared_ptr<Package> ReadShared(const std::string& name)
{
    return Factory().CreatePackageFromFile(RealDataDir() / "xps" / name);
}

// Uses at(0), so a package without a document or page raises std::out_of_range instead of reading
// past a vector. Several callers pass a temporary package and keep the page after it is gone, so a
// page has to keep alive what it refers to without its package.
std::shared_ptr<Page> FirstPage(const Package& package)
{
    return package.GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage();
}

// Every object below a page (visuals, slot values, dictionary entries), depth first.
void Walk(const Object& object, const std::function<void(const Object&)>& visit)
{
    // The object itself is visited before anything below it, so runs collected through Walk come
    // out in the order the visuals stand on the page.
    visit(object);
    // A slot filled through a dictionary lookup has no local value and is not followed here. Such
    // a value is met once, as a dictionary entry, however many objects refer to it, which keeps
    // counts made in the callbacks from growing with the number of uses.
    for (const auto& slot : object.Slots()) {
        if (slot.local) {
            Walk(*slot.local, visit);
        }
    }
    // Canvases and pages are the two types asked for a dictionary, and the casts rely on Type()
    // naming the real class. A page whose dictionary comes from a separate part yields null here,
    // so entries of remote dictionaries are not walked.
    auto dictionary = object.Type() == ObjectType::Canvas ? static_cast<const Canvas&>(object).GetDictionaryLocal()
                      : object.Type() == ObjectType::Page ? static_cast<const Page&>(object).GetDictionaryLocal()
                                                          : nullptr;
    if (dictionary) {
        for (std::size_t i = 0; i < dictionary->size(); ++i) {
            Walk(*dictionary->ValueAt(i), visit);
        }
    }
    if (object.Type() == ObjectType::Canvas) {
        for (const auto& visual : static_cast<const Canvas&>(object).GetVisuals()) {
            Walk(*visual, visit);
        }
    }
    if (object.Type() == ObjectType::Page) {
        for (const auto& visual : static_cast<const Page&>(object).GetVisuals()) {
            Walk(*visual, visit);
        }
    }
}

// Joins the first four bytes, high byte first, so 00 01 00 00 becomes 0x00010000. The content must
// hold at least four bytes, because the indexing is unchecked.
std::uint32_t SfntVersion(const FontResource& font)
{
    const auto& bytes = *font.Content();
    return std::to_integer<std::uint32_t>(bytes[0]) << 24 | std::to_integer<std::uint32_t>(bytes[1]) << 16 |
           std::to_integer<std::uint32_t>(bytes[2]) << 8 | std::to_integer<std::uint32_t>(bytes[3]);
}

// The set compares pointers, not font data: a resource named by many glyph runs counts once, while
// two resource objects with equal bytes would count twice. Its order is by address, so begin()
// names a particular font just where the page uses a single one.
std::set<std::shared_ptr<FontResource>> FontsOf(const Page& page)
{
    std::set<std::shared_ptr<FontResource>> fonts;
    Walk(page, [&](const Object& object) {
        if (object.Type() == ObjectType::Glyphs) {
            fonts.insert(static_cast<const Glyphs&>(object).GetFontResource());
        }
    });
    return fonts;
}

// Checks structure against a table, then looks more closely at the print tickets of one file and
// at a later document of another. Page sizes are compared with a tolerance of 0.01, since they are
// floats read from decimal text.
TEST(XpsReader, DocumentsPagesAndSizesOfTheSharedFiles)
{
    struct Case
    {
        const char* file;
        DocumentType type;
        std::vector<std::size_t> pagesPerDocument;
        Size firstPage;
    };
    const Case cases[] = {
        {"dash-styles-600x800.xps", DocumentType::Xps, {1}, {600, 800}},
        {"four-documents-two-page-sizes.xps", DocumentType::Xps, {3, 1, 8, 1}, {396.8f, 1122.56f}},
        {"glyphs-opacity-mask-embedded-font.xps", DocumentType::Xps, {1}, {793.7f, 1122.52f}},
        {"openxps-flyer-a4.oxps", DocumentType::OpenXps, {1}, {793.76f, 1122.56f}},
        {"wpf-cocoa-article-landscape-4p.xps", DocumentType::Xps, {4}, {1025.4545f, 800.6576f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto package = ReadShared(c.file);
        EXPECT_EQ(package->GetDocumentType(), c.type);
        const auto& documents = package->GetDocumentSequence()->GetDocuments();
        std::vector<std::size_t> counts;
        for (const auto& document : documents) {
            counts.push_back(document->GetPageReferences().size());
        }
        // Comparing the vectors checks the number of documents as well as their pages: {3, 1, 8,
        // 1} stands for four documents, and an extra or lost document fails here too.
        EXPECT_EQ(counts, c.pagesPerDocument);
        Size size = FirstPage(*package)->GetPageDimensions();
        EXPECT_NEAR(size.width, c.firstPage.width, 0.01);
        EXPECT_NEAR(size.height, c.firstPage.height, 0.01);
    }
    // Job, document and page print tickets are kept as parts.
    auto flyer = ReadShared("openxps-flyer-a4.oxps");
    auto jobTicket = flyer->GetDocumentSequence()->GetPrintTicketResource();
    auto documentTicket = flyer->GetDocumentSequence()->GetDocuments().at(0)->GetPrintTicketResource();
    ASSERT_TRUE(jobTicket && documentTicket);
    // Ticket content is raw bytes without a terminating zero, so the length is passed along with
    // the pointer.
    std::string ticketText(reinterpret_cast<const char*>(jobTicket->Content()->data()), jobTicket->Content()->size());
    EXPECT_NE(ticketText.find("PrintTicket"), std::string::npos);
    // Differing part names show that the document did not simply report the ticket of the job; the
    // page ticket below is told apart from the document ticket in the same way.
    EXPECT_NE(jobTicket->PartName(), documentTicket->PartName());
    auto pageTicket = FirstPage(*flyer)->GetPrintTicketResource();
    ASSERT_TRUE(pageTicket);
    EXPECT_NE(pageTicket->PartName(), documentTicket->PartName());
    // The 8-page document of the four-document file has A4 pages.
    auto package = ReadShared("four-documents-two-page-sizes.xps");
    // Index 2 is the third document, the one listed with 8 pages in the table above.
    Size a4 = package->GetDocumentSequence()->GetDocuments().at(2)->GetPageReferences().at(0)->GetPage()->GetPageDimensions();
    EXPECT_NEAR(a4.width, 793.6, 0.01);
    EXPECT_NEAR(a4.height, 1122.4, 0.01);
}

// Merges the sets of the pages by pointer, so a font used on several pages counts once. The
// package and its pages are released on return while the fonts live on, so callers that ask for
// Content() depend on a font resource reaching its data without them.
std::set<std::shared_ptr<FontResource>> FontsOfAllPages(const std::string& file)
{
    std::set<std::shared_ptr<FontResource>> fonts;
    auto package = ReadShared(file);
    for (const auto& document : package->GetDocumentSequence()->GetDocuments()) {
        for (const auto& reference : document->GetPageReferences()) {
            auto more = FontsOf(*reference->GetPage());
            fonts.insert(more.begin(), more.end());
        }
    }
    return fonts;
}

// Two things are checked for each file: the number of distinct font resources, which would rise if
// pages or glyph runs got resources of their own, and the first four bytes of each font, which
// come out right only if the key was derived and applied correctly.
TEST(XpsReader, EmbeddedFontsAreSharedAndObfuscatedOnesDeobfuscatedWithTheKeyOfTheirGuidName)
{
    struct Case
    {
        const char* file;
        std::size_t fonts;
        bool obfuscated;
    };
    const Case cases[] = {
        {"dash-styles-600x800.xps", 1, true},
        {"glyphs-opacity-mask-embedded-font.xps", 1, true},
        {"wpf-cocoa-article-landscape-4p.xps", 3, true},
        {"four-documents-two-page-sizes.xps", 4, true},
        {"openxps-flyer-a4.oxps", 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto fonts = FontsOfAllPages(c.file);
        EXPECT_EQ(fonts.size(), c.fonts);
        for (const auto& font : fonts) {
            // The embedding kind is checked just for the files marked so in the table; for the
            // flyer the font count and the version number are what is tested.
            if (c.obfuscated) {
                EXPECT_EQ(font->Embedding(), FontEmbedding::Obfuscated) << font->PartName().Str();
            }
            EXPECT_EQ(SfntVersion(*font), 0x00010000u) << font->PartName().Str();
        }
    }
    // This file has exactly one font, as the table says, so begin() is unambiguous. The pointer is
    // copied out before the temporary set is destroyed.
    auto glyphsFont = *FontsOfAllPages("glyphs-opacity-mask-embedded-font.xps").begin();
    EXPECT_NE(glyphsFont->PartName().Str().find("61790736-0001-"), std::string::npos) << glyphsFont->PartName().Str();
}

// A font part is inflated when its content is first asked for, not when a
// page naming it is read: a font whose compressed data is damaged leaves the
// page readable (a writer copies the font as the package holds it) and is
// refused, naming its part, where its content is used.
TEST(XpsReader, AFontPartIsInflatedWhenItsContentIsUsedAndRefusedThenWhenDamaged)
{
    // The archive is taken as raw bytes, because the test later alters a few of them in place and
    // reads the result from memory.
    const std::string file = ReadFile(RealDataDir() / "xps" / "glyphs-opacity-mask-embedded-font.xps");
    auto read = [](const std::string& bytes) {
        return Factory().CreatePackageFromSource(MemorySource(MakeBytes(bytes.data(), bytes.size())));
    };
    // First the undamaged file: the font offers its packed form, and its stated size agrees with
    // what inflating gives. Without this the later failure could not be put down to the damage.
    auto sound = *FontsOf(*FirstPage(*read(file))).begin();
    ASSERT_TRUE(sound->Packed());
    EXPECT_EQ(sound->Size(), sound->Content()->size());
    EXPECT_EQ(SfntVersion(*sound), 0x00010000u);

    // The font item's local header: its name follows the 30 fixed bytes.
    const std::string name = sound->PartName().Str().substr(1);
    std::size_t header = file.find(std::string("PK\x03\x04", 4));
    // The signature bytes may also turn up by chance inside compressed data, so a hit counts only
    // when the font's item name follows at offset 30. Otherwise the search resumes one byte
    // further on.
    while (header != std::string::npos && file.compare(header + 30, name.size(), name) != 0) {
        header = file.find(std::string("PK\x03\x04", 4), header + 1);
    }
    ASSERT_NE(header, std::string::npos) << name;
    // ZIP numbers are little-endian. The casts to unsigned char keep bytes of 0x80 and above from
    // being sign-extended: F0 00 must give 240, not a negative length.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8; };
    // The data begins after the fixed header, the name and the extra field, whose lengths stand at
    // offsets 26 and 28. With a name of 50 bytes and an extra field of 20, that is 30 + 50 + 20 =
    // 100 bytes after the header.
    const std::size_t data = header + 30 + u16(header + 26) + u16(header + 28);
    std::string damaged = file;
    for (std::size_t i = 0; i < 16; ++i) {
        // Sixteen bytes are altered starting at the middle of the compressed data. The length
        // stays the same, so the headers and the archive's directory still fit and the damage
        // shows only when this item is inflated.
        damaged[data + sound->Packed()->compressed->size() / 2 + i] ^= '\x5A';
    }
    const auto package = read(damaged);
    std::shared_ptr<Page> page;
    // Opening the package and parsing the page must both succeed on the damaged archive; an error
    // here would mean the font was inflated too early.
    ASSERT_NO_THROW(page = FirstPage(*package));
    const auto font = *FontsOf(*page).begin();
    try {
        // Called for its exception alone. The next line is reached only if nothing was thrown, and
        // an exception other than XpsError leaves the test and fails it.
        font->Content();
        ADD_FAILURE() << "a damaged font part was inflated without an error";
    } catch (const XpsError& error) {
        EXPECT_EQ(HResultText(error.Code()), HResultText(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE)) << error.what();
        EXPECT_NE(std::string(error.what()).find(sound->PartName().Str()), std::string::npos) << error.what();
    }
}

// Three independent blocks, each walking the first page of one file and collecting what it needs
// in local variables. The temporary package and page in each call live until that Walk has
// returned.
TEST(XpsReader, PageContentOfTheSharedFiles)
{
    {
        SCOPED_TRACE("glyphs with an opacity mask");
        bool found = false;
        Walk(*FirstPage(*ReadShared("glyphs-opacity-mask-embedded-font.xps")), [&](const Object& object) {
            if (object.Type() != ObjectType::Glyphs) {
                // Leaves the callback for this object only; the walk still goes on to the objects
                // below it.
                return;
            }
            auto mask = static_cast<const Glyphs&>(object).GetOpacityMaskBrush();
            // The mask sought is a visual brush that shows a path. One such glyph run is enough,
            // and once found the flag stays set for the rest of the walk.
            if (mask && mask->Type() == ObjectType::VisualBrush) {
                auto visual = static_cast<const VisualBrush&>(*mask).GetVisual();
                found = found || (visual && visual->Type() == ObjectType::Path);
            }
        });
        EXPECT_TRUE(found);
    }
    {
        SCOPED_TRACE("path geometries");
        std::vector<std::pair<std::size_t, FillRule>> geometries;
        std::size_t abbreviated = 0;
        Walk(*FirstPage(*ReadShared("path-geometry-variants.xps")), [&](const Object& object) {
            // Counts geometries that belong to a path. One without an owner, or owned by something
            // else such as a dictionary, is left out.
            if (object.Type() == ObjectType::Geometry && object.Owner() && object.Owner()->Type() == ObjectType::Path) {
                const auto& geometry = static_cast<const Geometry&>(object);
                geometries.emplace_back(geometry.GetFigures().size(), geometry.GetFillRule());
            }
            if (object.Type() == ObjectType::GeometryFigure) {
                ++abbreviated;
            }
        });
        std::size_t figures = 0;
        for (const auto& [count, rule] : geometries) {
            figures += count;
        }
        // Lower bounds, since the page may hold more. The two geometries looked for below already
        // bring 7 + 6 = 13 figures, so the count of three asks for at least one geometry besides
        // them.
        EXPECT_GE(geometries.size(), 3u);
        EXPECT_GE(figures, 13u);
        // Figure count and fill rule are compared as a pair, so a geometry with 7 figures but the
        // wrong rule does not satisfy this.
        EXPECT_NE(std::find(geometries.begin(), geometries.end(), std::pair<std::size_t, FillRule>{7, FillRule::EvenOdd}),
                  geometries.end());
        EXPECT_NE(std::find(geometries.begin(), geometries.end(), std::pair<std::size_t, FillRule>{6, FillRule::NonZero}),
                  geometries.end());
    }
    {
        SCOPED_TRACE("flyer pictures");
        std::set<ImageType> types;
        Walk(*FirstPage(*ReadShared("openxps-flyer-a4.oxps")), [&](const Object& object) {
            if (object.Type() == ObjectType::ImageBrush) {
                types.insert(static_cast<const ImageBrush&>(object).GetImageResource()->Type());
            }
        });
        EXPECT_TRUE(types.count(ImageType::Jpeg) && types.count(ImageType::Png));
    }
}

// Identity is what matters here: each geometry fetched through a lookup must be the very object
// the remote dictionary holds, not an equal copy.
TEST(XpsReader, RemoteDictionaryIsParsedOnceAndSharedByItsUsers)
{
    auto package = ReadShared("remote-resource-dictionary-image-tiles.xps");
    auto page = FirstPage(*package);
    auto remote = page->GetDictionaryResource();
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->PartName().Str(), "/Resources/_D1.dict");
    // With a remote dictionary the page has no local one, so the walk below meets the places where
    // entries are used and not the entries themselves.
    EXPECT_FALSE(page->GetDictionaryLocal());
    std::set<std::string> keys;
    std::set<std::shared_ptr<ImageResource>> images;
    std::size_t resolved = 0;
    Walk(*page, [&](const Object& object) {
        if (object.Type() == ObjectType::Path) {
            const auto& path = static_cast<const Path&>(object);
            if (auto key = path.GetGeometryLookup()) {
                keys.insert(*key);
                auto geometry = path.GetGeometry();
                // An ASSERT inside the callback returns from the callback only. The walk
                // continues, and the failure is still recorded.
                ASSERT_TRUE(geometry);
                EXPECT_EQ(geometry, remote->GetDictionary()->Find(*key));
                ++resolved;
            }
        }
        if (object.Type() == ObjectType::ImageBrush) {
            images.insert(static_cast<const ImageBrush&>(object).GetImageResource());
        }
    });
    // Without this the comparisons inside the callback could pass by never having run.
    EXPECT_GT(resolved, 0u);
    EXPECT_EQ(keys, (std::set<std::string>{"R0", "R1", "R2"}));
    // Pointers are collected, so this is the number of distinct image resources and not the number
    // of brushes.
    EXPECT_EQ(images.size(), 56u);
    for (const auto& image : images) {
        EXPECT_EQ(image->Type(), ImageType::Jpeg);
    }
    // A second parse of the page shares the same dictionary resource.
    auto reference = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0);
    // Dropping the parsed page makes the next GetPage() parse it again. The test still holds the
    // remote resource, so an equal pointer really means the same object and not a new one at a
    // reused address.
    reference->DiscardPage();
    EXPECT_EQ(reference->GetPage()->GetDictionaryResource(), remote);
}

// A lookup keeps its key and also resolves: the path reports "b0" as its fill, and the brush it
// returns is the object stored under that key in the page's dictionary.
TEST(XpsReader, LocalPageDictionaryOfWpfPagesResolvesThroughStaticResource)
{
    auto page = FirstPage(*ReadShared("wpf-cocoa-article-landscape-4p.xps"));
    auto dictionary = page->GetDictionaryLocal();
    ASSERT_TRUE(dictionary);
    EXPECT_TRUE(dictionary->Find("b0"));
    EXPECT_TRUE(dictionary->Find("b1"));
    bool usesB0 = false;
    Walk(*page, [&](const Object& object) {
        // A path without a looked-up fill gives an empty optional, which compares unequal to "b0",
        // so no separate check is needed before the comparison.
        if (object.Type() == ObjectType::Path && static_cast<const Path&>(object).GetFillBrushLookup() == std::optional<std::string>("b0")) {
            usesB0 = true;
            EXPECT_EQ(static_cast<const Path&>(object).GetFillBrush(), dictionary->Find("b0"));
        }
    });
    EXPECT_TRUE(usesB0);
}

// Lookup chains within the bound are read and resolve: 32 entries in the
// page's dictionary, and two sibling canvases whose dictionaries each chain
// 20 entries under the same keys (a canvas's entries end with the canvas).
TEST(XpsReader, LookupChainsWithinTheBoundAreRead)
{
    // Entries b0 to b19 form one chain, and the path uses its far end, b19, so that the whole
    // chain has to resolve. Placed twice, the canvas gives 40 entries on the page but no chain
    // longer than 20, which a depth count carried over from one sibling to the next would wrongly
    // refuse.
    const std::string canvas = "<Canvas><Canvas.Resources><ResourceDictionary>" + ChainedBrushes(0, 20) +
                               "</ResourceDictionary></Canvas.Resources><Path Data=\"M 0,0 L 9,9\" "
                               "Fill=\"{StaticResource b19}\"/></Canvas>";
    for (const std::string& content : {ChainedLookupsPage(32), canvas + canvas}) {
        const std::string bytes = MinimalPackage(content).Build();
        auto package = Factory().CreatePackageFromSource(MemorySource(MakeBytes(bytes.data(), bytes.size())));
        auto page = FirstPage(*package);
        std::size_t resolved = 0;
        Walk(*page, [&](const Object& object) {
            if (object.Type() == ObjectType::Path && static_cast<const Path&>(object).GetFillBrushLookup()) {
                // Counts paths whose lookup led to a brush; a key that resolves to nothing adds
                // zero.
                resolved += static_cast<const Path&>(object).GetFillBrush() != nullptr ? 1 : 0;
            }
        });
        EXPECT_GE(resolved, 1u);
    }
}

// The items of an archive, inflated, in archive order.
std::vector<std::pair<std::string, std::string>> ItemsOf(const std::filesystem::path& path)
{
    std::vector<std::pair<std::string, std::string>> items;
    int error = 0;
    // ZIP_CHECKCONS asks libzip for additional consistency checks on the archive, so opening the
    // file also tests what the writer produced.
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(zip, nullptr) << path << ": " << error;
    // A function that returns a value cannot use the ASSERT macros, so the failure is recorded by
    // EXPECT and the null archive must be turned away by hand before it is used.
    if (zip == nullptr) {
        return items;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        // A read error gives -1 and a short read a smaller count, so either one fails the
        // comparison.
        EXPECT_EQ(zip_fread(file, data.data(), st.size), static_cast<zip_int64_t>(st.size)) << st.name;
        zip_fclose(file);
        // The name in the stat record belongs to the open archive. It is copied into the result
        // here, before zip_close() would invalidate it.
        items.emplace_back(st.name, std::move(data));
    }
    zip_close(zip);
    return items;
}

// Builds the same package whole and interleaved with its items in reverse
// order; both read into the same object model (written out, the items agree:
// only the compression of the fonts and pictures, copied as each archive held
// them, may differ).
TEST(XpsReader, InterleavedPiecesInAnyOrderReadLikeWholeParts)
{
    TemporaryFolder folder;
    WriterOptions whole;
    // Switches interleaving off for the first package only; the second is generated with the
    // default options, which produce the pieces this test is about.
    whole.interleaving = false;
    GeneratePackage(std::make_shared<FileSink>(folder / "whole.xps"), 3, whole);
    GeneratePackage(std::make_shared<FileSink>(folder / "pieces.xps"), 3);
    // Reverse the items of the interleaved archive, keeping its pieces.
    std::string pieces = ReadFile(folder / "pieces.xps");
    auto source = Factory().CreatePackageFromFile(folder / "pieces.xps");
    ZipBuilder shuffled;
    {
        int error = 0;
        zip_t* zip = zip_open((folder / "pieces.xps").c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
        ASSERT_NE(zip, nullptr) << "libzip refuses the written archive: " << error;
        std::vector<ZipBuilder::Item> items;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
            std::string data(st.size, '\0');
            zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
            zip_fread(file, data.data(), st.size);
            zip_fclose(file);
            // Even items are deflated and odd ones stored, so the rebuilt archive mixes both
            // methods whatever the writer chose. The last field leaves the CRC correct.
            items.push_back(ZipBuilder::Item{st.name, data, i % 2 == 0, false});
        }
        zip_close(zip);
        // After this the last piece of a part comes before its first, and items written at the end
        // stand at the front, so a reader that relied on archive order would fail.
        std::reverse(items.begin(), items.end());
        for (auto& item : items) {
            shuffled.Add(item);
        }
    }
    WriteFile(folder / "shuffled.xps", shuffled.Build());
    std::vector<std::pair<std::string, std::string>> outputs[2];
    int k = 0;
    for (const char* name : {"whole.xps", "shuffled.xps"}) {
        auto output = folder / (std::string("out-") + name);
        RoundTrip(folder / name, output);
        outputs[k++] = ItemsOf(output);
    }
    EXPECT_FALSE(outputs[0].empty());
    // Names, inflated data and order of the items must all agree. Both outputs come from the same
    // writer through RoundTrip, so a difference would have to come from what the reader
    // understood.
    EXPECT_EQ(outputs[0], outputs[1]);
}

// The stream class offers nothing but Read(), no size and no seeking, so the package has to be
// collected completely before its directory at the end of the archive can be used.
TEST(XpsReader, APackageFromAForwardOnlyStreamIsSpooledFirst)
{
    TemporaryFolder folder;
    GeneratePackage(std::make_shared<FileSink>(folder / "job.xps"), 2);
    // Hands the bytes out in small reads, as a pipe would.
    class StringStream : public InputStream
    {
    public:
        explicit StringStream(std::string text)
            : m_text(std::move(text))
        {
        }
        std::size_t Read(std::span<std::byte> out) override
        {
            // Takes the smallest of the caller's buffer, 1000 and what is left. With a large
            // buffer, 2500 bytes arrive as 1000, 1000, 500 and then 0, and the 0 marks the end of
            // the stream.
            std::size_t count = std::min<std::size_t>({out.size(), 1000, m_text.size() - m_at});
            std::memcpy(out.data(), m_text.data() + m_at, count);
            m_at += count;
            return count;
        }

    private:
        std::string m_text;
        // Never passes the length of the text, since each read advances it by at most what
        // remains; the subtraction in Read() therefore cannot wrap around.
        std::size_t m_at = 0;
    };
    StringStream stream(ReadFile(folder / "job.xps"));
    auto package = Factory().CreatePackageFromStream(stream);
    const auto& pages = package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages.at(1)->GetPage()->GetPageDimensions().width, 816.0f);

    StringStream large(std::string(4096, 'x'));
    ReadLimits limits;
    limits.maxTotalBytes = 1024;
    // The stream holds 4096 bytes, four times the limit. The error must come from the call itself,
    // before any document or page is asked for.
    EXPECT_THROW(Factory().CreatePackageFromStream(large, limits), XpsError);
}

// What a hostile or broken package gives: the code and a text that names the
// part (or the item) and the reason. Nothing hangs; nothing is written.
struct HostileCase
{
    const char* name;
    // A function rather than finished bytes, so that a package is built only when its case runs;
    // the 16 MiB bomb and the 15,000 entry chain do not sit in memory with the table.
    std::function<std::string()> build;
    HResult code;
    // Every one of these must occur somewhere in the error text; their order does not matter.
    std::vector<std::string> textParts;
    // The initializer lets most cases leave the limits out and run with the defaults.
    ReadLimits limits = {};
};

// Opens the package and parses every page.
std::optional<XpsError> ReadAll(const std::string& bytes, const ReadLimits& limits)
{
    // Only XpsError is turned into a result; any other exception passes through to the test, which
    // the damaged-package test depends on. Pages are parsed on request, so opening alone would not
    // reveal faulty markup. Font content is never asked for, so damage inside a font's data goes
    // unnoticed here.
    try {
        auto package = Factory().CreatePackageFromSource(MemorySource(MakeBytes(bytes.data(), bytes.size())), limits);
        for (const auto& document : package->GetDocumentSequence()->GetDocuments()) {
            for (const auto& reference : document->GetPageReferences()) {
                reference->GetPage();
            }
        }
    } catch (const XpsError& error) {
        return error;
    }
    return std::nullopt;
}

// 16 MiB of zeros in a deflated item of about 16 KiB, used as a picture.
std::string BombPackage()
{
    // One package serves two cases. Its 16,777,216 bytes exceed a part limit of 4 MiB, and its
    // ratio of about 1000 to 1 exceeds a limit of 100, so each case passes just the limit it wants
    // to see at work.
    ZipBuilder::Item bomb{"Resources/bomb.png", std::string(16u << 20, '\0'), true, false};
    return MinimalPackage("<Path Data=\"M 0,0 L 9,9\"><Path.Fill><ImageBrush ImageSource=\"/Resources/bomb.png\" "
                          "Viewbox=\"0,0,1,1\" Viewport=\"0,0,1,1\" ViewboxUnits=\"Absolute\" "
                          "ViewportUnits=\"Absolute\"/></Path.Fill></Path>")
        .Add(bomb)
        .Build();
}

// Valid content for cases whose fault lies elsewhere, so that the error they report cannot come
// from the page markup.
const char* kRect = "<Path Fill=\"#FF0000\" Data=\"M 0,0 L 10,0 10,10 Z\"/>";

TEST(XpsReader, HostileAndBrokenPackagesFailWithTheirPartAndReason)
{
    ReadLimits fewItems;
    // The cases below edit items 1 to 3 and the page at the end, so the minimal package has at
    // least five items and exceeds this limit without any change.
    fewItems.maxItems = 4;
    // The default limits stop a bomb at 1:1000 or 256 MiB; the test uses the
    // same checks with smaller numbers, so that it stays fast.
    ReadLimits lowRatio;
    lowRatio.maxCompressionRatio = 100;
    ReadLimits smallParts;
    smallParts.maxPartBytes = 4u << 20;
    ReadLimits fewVisuals;
    fewVisuals.maxVisualsPerPage = 1'000;
    std::vector<HostileCase> cases = {
        {"not a zip", [] { return std::string("this is not an archive at all, just text"); },
         Codes::OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY, {"not a ZIP archive"}},
        {"names differing only in case",
         [] { return MinimalPackage(kRect).Add("Documents/1/pages/1.FPAGE", "x").Build(); },
         Codes::OPC_E_ZIP_DUPLICATE_NAME, {"Documents/1/pages/1.FPAGE"}},
        {"piece gap",
         [] {
             auto zip = MinimalPackage(kRect);
             // The cases edit items by position: 1 is the root relationships, 2 the document
             // sequence, 3 the fixed document, and the last one the page. The whole sequence part
             // is removed here, or the package would be refused for holding it both whole and in
             // pieces.
             zip.Items().erase(zip.Items().begin() + 2);
             zip.Add("FixedDocumentSequence.fdseq/[0].piece", "<FixedDocumentSequence xmlns=\"http://schemas.microsoft.com/xps/2005/06\">");
             // Pieces 0 and 2 exist, so the error has to name piece 1. Joined together the two
             // would be well-formed markup, which leaves the gap as the only fault.
             zip.Add("FixedDocumentSequence.fdseq/[2].last.piece", "</FixedDocumentSequence>");
             return zip.Build();
         },
         Codes::OPC_E_INVALID_PIECE, {"/FixedDocumentSequence.fdseq", "piece 1"}},
        {"two last pieces",
         [] {
             auto zip = MinimalPackage(kRect);
             zip.Items().erase(zip.Items().begin() + 2);
             zip.Add("FixedDocumentSequence.fdseq/[0].last.piece", "<FixedDocumentSequence xmlns=\"http://schemas.microsoft.com/xps/2005/06\">");
             zip.Add("FixedDocumentSequence.fdseq/[1].last.piece", "</FixedDocumentSequence>");
             return zip.Build();
         },
         Codes::OPC_E_INVALID_PIECE, {"/FixedDocumentSequence.fdseq"}},
        {"part both whole and in pieces",
         [] { return MinimalPackage(kRect).Add("FixedDocumentSequence.fdseq/[0].last.piece", "x").Build(); },
         Codes::OPC_E_DUPLICATE_PIECE, {"/FixedDocumentSequence.fdseq", "whole and in pieces"}},
        {"'..' in a part name",
         [] { return MinimalPackage(kRect).Add("Resources/../../etc/passwd", "x").Build(); },
         Codes::OPC_E_NONCONFORMING_URI, {"Resources/../../etc/passwd"}},
        {"reference leading outside the package",
         [] {
             auto zip = MinimalPackage(kRect);
             // The source is resolved from the document's folder, /Documents/1. Two of the four
             // steps up reach the root, and the third would leave the package.
             zip.Items()[3].data = std::string("<FixedDocument xmlns=\"") + kXpsNamespace +
                                   "\"><PageContent Source=\"../../../../etc/passwd\"/></FixedDocument>";
             return zip.Build();
         },
         Codes::OPC_E_NONCONFORMING_URI, {"../../../../etc/passwd", "outside the package"}},
        {"start part outside the package",
         [] {
             auto zip = MinimalPackage(kRect);
             zip.Items()[1].data = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                   "<Relationship Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\" "
                                   "Target=\"http://example.com/seq.fdseq\" TargetMode=\"External\" Id=\"R0\"/></Relationships>";
             return zip.Build();
         },
         Codes::XPS_E_RELATIONSHIP_EXTERNAL, {"/_rels/.rels", "outside the package"}},
        {"start part above the package root",
         [] {
             auto zip = MinimalPackage(kRect);
             // Targets of the root relationships start at the package root, so the first step up
             // already leads outside.
             zip.Items()[1].data = RootRelationships("../../evil.fdseq");
             return zip.Build();
         },
         Codes::OPC_E_NONCONFORMING_URI, {"/_rels/.rels", "../../evil.fdseq"}},
        {"page without a content type",
         [] {
             auto zip = MinimalPackage(kRect);
             zip.Items().back().name = "Documents/1/Pages/1.page";
             // The document has to name the renamed page. With the old name the case would end in
             // a part that is not in the package, before any content type is looked up.
             zip.Items()[3].data = std::string("<FixedDocument xmlns=\"") + kXpsNamespace +
                                   "\"><PageContent Source=\"Pages/1.page\"/></FixedDocument>";
             return zip.Build();
         },
         Codes::XPS_E_INVALID_CONTENT_TYPE, {"/Documents/1/Pages/1.page", "no content type"}},
        {"missing start-part relationship",
         [] {
             auto zip = MinimalPackage(kRect);
             // Well-formed and of the right kind, but empty, so the error concerns the absent
             // relationship and not the markup.
             zip.Items()[1].data = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>";
             return zip.Build();
         },
         Codes::XPS_E_MISSING_DOCUMENTSEQUENCE_RELATIONSHIP, {"/_rels/.rels"}},
        {"missing page part",
         [] {
             auto zip = MinimalPackage(kRect);
             // Removes the page while the fixed document still refers to it.
             zip.Items().pop_back();
             return zip.Build();
         },
         Codes::XPS_E_MISSING_PART_STREAM, {"/Documents/1/Pages/1.fpage", "not in the package"}},
        {"FontUri naming a missing part",
         [] {
             // Although a font is inflated late, its presence is checked while the page is read:
             // ReadAll never asks for font content, and the error must come all the same.
             return MinimalPackage("<Glyphs FontUri=\"/Resources/Missing.ttf\" FontRenderingEmSize=\"12\" OriginX=\"0\" "
                                   "OriginY=\"20\" UnicodeString=\"A\" Fill=\"#000000\"/>")
                 .Build();
         },
         Codes::XPS_E_MISSING_PART_STREAM, {"/Resources/Missing.ttf"}},
        {"obfuscated font without a GUID name",
         [] {
             // The font part is present, so the error can only concern its name, from which no key
             // can be taken. It is raised when the page is read, not when the content is used.
             return MinimalPackage("<Glyphs FontUri=\"/Resources/Font.odttf\" FontRenderingEmSize=\"12\" OriginX=\"0\" "
                                   "OriginY=\"20\" UnicodeString=\"A\" Fill=\"#000000\"/>")
                 .Add("Resources/Font.odttf", std::string(64, 'f'))
                 .Build();
         },
         Codes::XPS_E_INVALID_OBFUSCATED_FONT_URI, {"/Resources/Font.odttf", "GUID"}},
        {"malformed page markup", [] { return MinimalPackage("<Path Data=\"M 0,0\"").Build(); },
         Codes::XPS_E_INVALID_MARKUP, {"/Documents/1/Pages/1.fpage"}},
        {"DOCTYPE in a page",
         [] {
             auto zip = MinimalPackage(kRect);
             // The expected text names the DOCTYPE, so the page must be refused for the
             // declaration itself, whether or not its entities are ever used.
             zip.Items().back().data = "<!DOCTYPE lol [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>" +
                                       zip.Items().back().data;
             return zip.Build();
         },
         Codes::XPS_E_INVALID_MARKUP, {"/Documents/1/Pages/1.fpage", "DOCTYPE"}},
        {"element depth 300",
         [] {
             std::string nested;
             for (int i = 0; i < 300; ++i) {
                 nested += "<Canvas>";
             }
             // The elements are closed properly, so that depth is the only thing wrong with the
             // page.
             for (int i = 0; i < 300; ++i) {
                 nested += "</Canvas>";
             }
             return MinimalPackage(nested).Build();
         },
         Codes::XPS_E_INVALID_MARKUP, {"/Documents/1/Pages/1.fpage"}},
        {"more visuals than the limit",
         [] {
             // Nested canvases and paths count alike: 500 x 2 + 1.
             std::string visuals;
             for (int i = 0; i < 500; ++i) {
                 visuals += "<Canvas><Path/></Canvas>";
             }
             // The pairs make exactly 1000 visuals, and this last empty canvas is the one that
             // goes over the limit.
             return MinimalPackage(visuals + "<Canvas/>").Build();
         },
         Codes::XPS_E_INVALID_MARKUP, {"/Documents/1/Pages/1.fpage", "more than 1000 visuals"}, fewVisuals},
        {"element with more attributes than the bound",
         [] {
             // Refused on the text, before the parser's cost grows with the square of the count.
             std::string path = "<Path";
             // Running up to and including the bound gives one attribute too many. The numbered
             // names differ from each other, so the page cannot be refused for a repeated
             // attribute instead.
             for (std::size_t i = 0; i <= Platform::Xml::MaxAttributesPerElement; ++i) {
                 path += " a" + std::to_string(i) + "=\"\"";
             }
             return MinimalPackage(path + "/>").Build();
         },
         Codes::XPS_E_INVALID_MARKUP,
         {"/Documents/1/Pages/1.fpage", "more than " + std::to_string(Platform::Xml::MaxAttributesPerElement) + " attributes"}},
        // A renderer follows a lookup chain by recursion: 15,000 entries
        // overflow its stack.
        {"15,000 chained lookups", [] { return MinimalPackage(ChainedLookupsPage(15'000)).Build(); },
         Codes::XPS_E_INVALID_MARKUP, {"/Documents/1/Pages/1.fpage", "chained deeper than 32", "\"b32\""}},
        {"a lookup chain continued in a canvas's dictionary",
         [] {
             // Each dictionary chains 20 entries, within the bound by itself, but b20 continues
             // from b19 and makes one chain of 40. Counted from b0, entry b32 is the 33rd and the
             // first beyond 32, which is why the error names it.
             return MinimalPackage("<FixedPage.Resources><ResourceDictionary>" + ChainedBrushes(0, 20) +
                                   "</ResourceDictionary></FixedPage.Resources><Canvas><Canvas.Resources>"
                                   "<ResourceDictionary>" + ChainedBrushes(20, 20, "b19") +
                                   "</ResourceDictionary></Canvas.Resources><Path Data=\"M 0,0 L 9,9\" "
                                   "Fill=\"{StaticResource b39}\"/></Canvas>")
                 .Build();
         },
         Codes::XPS_E_INVALID_MARKUP, {"/Documents/1/Pages/1.fpage", "chained deeper than 32", "\"b32\""}},
        {"unknown element", [] { return MinimalPackage("<Rectangle Width=\"3\"/>").Build(); },
         Codes::XPS_E_INVALID_MARKUP, {"/Documents/1/Pages/1.fpage", "unknown element Rectangle"}},
        {"unknown attribute", [] { return MinimalPackage("<Path Colour=\"red\" Data=\"M 0,0 L 1,1\"/>").Build(); },
         Codes::XPS_E_INVALID_MARKUP, {"/Documents/1/Pages/1.fpage", "Colour"}},
        {"non-finite number", [] { return MinimalPackage("<Path Opacity=\"NaN\" Data=\"M 0,0 L 1,1\"/>").Build(); },
         Codes::XPS_E_INVALID_FLOAT, {"/Documents/1/Pages/1.fpage", "Opacity"}},
        {"deflate bomb (compression ratio)", [] { return BombPackage(); }, Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
         {"/Resources/bomb.png", "expands more than 100 times"}, lowRatio},
        {"deflate bomb (part size)", [] { return BombPackage(); }, Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
         {"/Resources/bomb.png", "larger than the limit"}, smallParts},
        {"more items than the limit", [] { return MinimalPackage(kRect).Build(); }, Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
         {"ZIP items", "limit"}, fewItems},
        {"wrong CRC",
         [] {
             auto zip = MinimalPackage(kRect);
             // The data is left intact and just the stored checksum is false, so the page would
             // parse if the CRC were not compared.
             zip.Items().back().wrongCrc = true;
             return zip.Build();
         },
         Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, {"/Documents/1/Pages/1.fpage", "CRC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto error = ReadAll(c.build(), c.limits);
        // Stops the whole test, later cases included, because the lines below dereference the
        // error.
        ASSERT_TRUE(error.has_value()) << "read without an error";
        EXPECT_EQ(HResultText(error->Code()), HResultText(c.code)) << error->what();
        for (const auto& part : c.textParts) {
            EXPECT_NE(std::string(error->what()).find(part), std::string::npos) << error->what();
        }
    }
}

// A file that cannot be opened fails with the Windows error its cause stands
// for, which the preview's log line prints.
TEST(XpsReader, FilesThatCannotBeOpenedFailWithTheMatchingWindowsError)
{
    TemporaryFolder folder;
    // An ordinary file, used below as if it were a folder, which gives the path error instead of
    // the file error.
    WriteFile(folder / "plain.txt", "not a package");
    struct Case
    {
        std::filesystem::path path;
        HResult expected;
    };
    // The low 16 bits of each value are the Win32 error code: 2, 3 and 0xCE, which is 206. The
    // last name has 304 characters, more than the 255 that common file systems allow for one name.
    const Case cases[] = {
        {folder / "missing.xps", MakeHResult(0x80070002u)},              // file not found
        {folder / "plain.txt" / "inside.xps", MakeHResult(0x80070003u)},  // path not found
        {folder / (std::string(300, 'n') + ".xps"), MakeHResult(0x800700CEu)},  // name too long
    };
    for (const auto& c : cases) {
        try {
            Factory().CreatePackageFromFile(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const XpsError& error) {
            EXPECT_EQ(HResultText(error.Code()), HResultText(c.expected)) << error.what();
        }
    }
}

// Damaged copies of a valid package (bytes flipped in the archive, markup cut
// or garbled) either read or fail with an XpsError; nothing else escapes.
TEST(XpsReader, DamagedPackagesReadOrFailWithAnXpsError)
{
    // Mixes a transform, a canvas dictionary, lookups, abbreviated geometry and written-out
    // segments, so that random edits reach many branches of the page parser.
    const std::string page =
        "<Canvas RenderTransform=\"1,0,0,1,5,5\"><Canvas.Resources><ResourceDictionary>"
        "<SolidColorBrush x:Key=\"b\" Color=\"#80FF0000\"/><PathGeometry x:Key=\"g\" Figures=\"M 0,0 L 5,5 5,0 Z\"/>"
        "</ResourceDictionary></Canvas.Resources><Path Fill=\"{StaticResource b}\" Data=\"{StaticResource g}\"/>"
        "<Path Stroke=\"#000000\" StrokeDashArray=\"1 2 3\"><Path.Data><PathGeometry FillRule=\"NonZero\">"
        "<PathFigure StartPoint=\"1,1\" IsClosed=\"true\"><ArcSegment Point=\"9,9\" Size=\"4,4\" RotationAngle=\"0\" "
        "IsLargeArc=\"false\" SweepDirection=\"Clockwise\"/><PolyBezierSegment Points=\"1,2 3,4 5,6\"/></PathFigure>"
        "</PathGeometry></Path.Data></Path></Canvas>";
    const std::string archive = MinimalPackage(page).Build();
    // The undamaged package must read without an error; otherwise the failures counted below would
    // say nothing about the damage.
    ASSERT_FALSE(ReadAll(archive, {}).has_value());
    // The fixed seed makes each run draw the same numbers, so a failing round can be repeated from
    // its number alone.
    std::uint32_t seed = 12345;
    auto next = [&] {
        // The multiplication is meant to wrap modulo 2^32, which is well defined for unsigned
        // values. The low bits of such a generator repeat after short periods, so the next line
        // drops eight of them and returns 24 bits.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        std::string damaged;
        if (round % 2 == 0) {
            damaged = archive;
            for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips) {
                // The new byte is drawn before the position, because an assignment evaluates its
                // right side first; swapping the draws would change the whole sequence. The byte
                // may equal the old one, so a round can leave the archive as it was.
                damaged[next() % damaged.size()] = static_cast<char>(next());
            }
        } else {
            std::string markup = page;
            // This branch sees odd rounds only, so rounds 3, 9, 15 and so on cut the markup, and
            // the other odd rounds overwrite one to three characters.
            if (round % 3 == 0) {
                // The new length lies between 0 and one less than the old, so at least one
                // character is lost and the page content may end up empty.
                markup.resize(next() % markup.size());
            } else {
                const char garbage[] = "<>\"&{}=;,.-#x:Z";
                for (int edits = 1 + static_cast<int>(next() % 3); edits > 0; --edits) {
                    // The size of the array includes its terminating zero, which the subtraction
                    // keeps out of the draw.
                    markup[next() % markup.size()] = garbage[next() % (sizeof garbage - 1)];
                }
            }
            // The archive is built after the markup was garbled, so its checksums are right and
            // the damage gets as far as the XML and page parsing.
            damaged = MinimalPackage(markup).Build();
        }
        try {
            if (ReadAll(damaged, {})) {
                ++failures;
            }
        } catch (const std::exception& error) {
            // Reading without an error is also acceptable in a round. What fails the test is an
            // exception of another kind, which ReadAll lets through.
            ADD_FAILURE() << "round " << round << ": not an XpsError: " << error.what();
        }
    }
    // At least one round must have been refused, which shows that the damage has an effect at all.
    EXPECT_GT(failures, 0);
}

// The choice requires a namespace the reader does not know, so its content must be passed over for
// the fallback. The second path declares v2 ignorable, so both the v2 attribute and the v2 child
// element must vanish without an error.
TEST(XpsReader, MarkupCompatibilityTakesTheFallbackAndDropsIgnorableMarkup)
{
    auto zip = MinimalPackage(
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:future=\"http://example.com/future\">"
        "<mc:Choice Requires=\"future\"><future:Sparkle/></mc:Choice>"
        "<mc:Fallback><Path Name=\"fallback\" Fill=\"#FF0000\" Data=\"M 0,0 L 10,0 10,10 Z\"/></mc:Fallback>"
        "</mc:AlternateContent>"
        "<Path xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" xmlns:v2=\"http://example.com/v2\" "
        "mc:Ignorable=\"v2\" v2:Glow=\"3\" Name=\"plain\" Fill=\"#00FF00\" Data=\"M 0,0 L 5,5\"><v2:Extra/></Path>");
    std::string bytes = zip.Build();
    auto package = Factory().CreatePackageFromSource(MemorySource(MakeBytes(bytes.data(), bytes.size())));
    auto page = FirstPage(*package);
    ASSERT_EQ(page->GetVisuals().size(), 2u);
    EXPECT_EQ(page->GetVisuals().at(0)->GetAttribute("Name"), "fallback");
    EXPECT_EQ(page->GetVisuals().at(1)->GetAttribute("Name"), "plain");
    // Name is the one attribute left in this list. An attribute kept from the ignorable namespace
    // would make it two.
    EXPECT_EQ(page->GetVisuals().at(1)->Attributes().size(), 1u);
}

// A real page that tests a reader's markup compatibility: each block names
// choices in namespaces the reader does not know (skipped), in the XPS
// namespace (taken) and elements of a namespace the block declares ignorable
// (dropped, even beside the choices); garbage text in a choice not taken does
// not matter. The count comes out 1 to 4, and no "Error" run is read.
TEST(XpsReader, MarkupCompatibilityOfARealPageChoosesAsTheRulesSay)
{
    std::vector<std::string> runs;
    Walk(*FirstPage(*ReadShared("second-set/mc-alternatecontent-ignorable-text.xps")), [&](const Object& object) {
        if (object.Type() == ObjectType::Glyphs) {
            // A glyph run without a string is recorded as empty text, so that it still takes its
            // place in the order of the runs.
            runs.push_back(static_cast<const Glyphs&>(object).GetUnicodeString().value_or(""));
        }
    });
    // Must come before the iterator arithmetic below, which would step in front of the vector if
    // fewer than six runs were read.
    ASSERT_GE(runs.size(), 6u);
    // Takes five runs, from the sixth last to the second last. The last one, the closing sentence,
    // is compared on its own.
    const std::vector<std::string> count(runs.end() - 6, runs.end() - 1);
    EXPECT_EQ(count, (std::vector<std::string>{"Count:", "1", "2", "3", "44"}));
    EXPECT_EQ(runs.back(), "If the count went from 1 to 4, everything went OK.");
    EXPECT_EQ(std::count(runs.begin(), runs.end(), "Error"), 0);
}

}  // namespace
