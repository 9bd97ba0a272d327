// Pages read one at a time, each from a view that holds it alone: listed,
// ordered and sized from the package's own structure as libgxps would list
// them from the whole package.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Raster/GxpsPageList.h"
#include "Platform/Raster/RasterTestSupport.h"
#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsLimits.h"
#include "Platform/Xps/ZipReader.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Lumetra::Testing::Raster;
using Lumetra::Testing::Xps::ContentTypesXml;
using Lumetra::Testing::Xps::kXpsNamespace;
using Lumetra::Testing::Xps::RootRelationships;
using Lumetra::Testing::Xps::ZipBuilder;
namespace Raster = Platform::Raster;

std::string Page(const std::string& attributes, const std::string& colour)
{
    return std::string("<FixedPage xmlns=\"") + kXpsNamespace + "\" xml:lang=\"en-US\" " + attributes +
           "><Path Data=\"M 0,0 L 2000,0 2000,2000 0,2000 Z\" Fill=\"" + colour + "\"/></FixedPage>";
}

// Two documents: the first of two pages, one sized by the document and one
// whose document gives no size (or one libgxps does not take, below 1), the
// second of one page under another folder, named relative to its document.
std::string TwoDocuments()
{
    ZipBuilder zip;
    zip.Add("[Content_Types].xml", ContentTypesXml());
    zip.Add("_rels/.rels", RootRelationships());
    zip.Add("FixedDocumentSequence.fdseq",
            std::string("<FixedDocumentSequence xmlns=\"") + kXpsNamespace +
                "\"><DocumentReference Source=\"Documents/1/FixedDocument.fdoc\"/>"
                "<DocumentReference Source=\"/Other/Second.fdoc\"/></FixedDocumentSequence>");
    zip.Add("Documents/1/FixedDocument.fdoc",
            std::string("<FixedDocument xmlns=\"") + kXpsNamespace +
                "\"><PageContent Source=\"Pages/b.fpage\" Width=\"200\" Height=\"100\"/>"
                "<PageContent Source=\"Pages/a.fpage\" Width=\"0.5\"/></FixedDocument>");
    zip.Add("Documents/1/Pages/b.fpage", Page("Width=\"210\" Height=\"110\"", "#FFFF0000"));
    zip.Add("Documents/1/Pages/a.fpage", Page("Width=\"300\" Height=\"150\"", "#FF00FF00"));
    zip.Add("Other/Second.fdoc", std::string("<FixedDocument xmlns=\"") + kXpsNamespace +
                                     "\"><PageContent Source=\"../Pages/c.fpage\" Width=\"96.5\" Height=\"48\">"
                                     "<PageContent.LinkTargets><LinkTarget Name=\"x\"/></PageContent.LinkTargets>"
                                     "</PageContent></FixedDocument>");
    zip.Add("Pages/c.fpage", Page("Width=\"90\" Height=\"40\"", "#FF0000FF"));
    return zip.Build();
}

TEST(GxpsPageViews, PagesOfEveryDocumentComeInOrderWithTheSizesLibgxpsGives)
{
    const auto document = Raster::GxpsDocument::Open(MemFileOf(TwoDocuments()));
    ASSERT_EQ(document.PageCount(), 3u);
    struct Expected
    {
        float width;
        float height;
        std::array<int, 3> colour;
    };
    // The document's size where it gives one (in whole units, as libgxps
    // keeps it), else the page's own.
    const std::vector<Expected> expected{{200, 100, {255, 0, 0}}, {300, 150, {0, 255, 0}}, {96, 48, {0, 0, 255}}};
    // Asked out of order, and each twice, so that a page is read again after another.
    for (const std::size_t index : {2u, 0u, 1u, 0u, 2u, 1u}) {
        SCOPED_TRACE("page " + std::to_string(index + 1));
        const auto size = document.PageSize(index);
        EXPECT_FLOAT_EQ(size.width, expected[index].width);
        EXPECT_FLOAT_EQ(size.height, expected[index].height);
        const auto bitmap = Raster::Render(document, index, {96.0f, 40, 20});
        EXPECT_EQ(OverWhite(bitmap, 20, 10), expected[index].colour);
    }
    EXPECT_THROW(document.PageSize(3), Platform::Xps::XpsError);
}

// A structure libgxps refuses (an element it does not know) is refused by the
// list too, so that the whole package goes to libgxps, which says why.
TEST(GxpsPageViews, StructureLibgxpsRefusesIsRefused)
{
    ZipBuilder zip;
    zip.Add("[Content_Types].xml", ContentTypesXml());
    zip.Add("_rels/.rels", RootRelationships());
    zip.Add("FixedDocumentSequence.fdseq", std::string("<FixedDocumentSequence xmlns=\"") + kXpsNamespace +
                                               "\"><DocumentReference Source=\"1.fdoc\"/></FixedDocumentSequence>");
    zip.Add("1.fdoc", std::string("<FixedDocument xmlns=\"") + kXpsNamespace +
                          "\"><PageContent Source=\"1.fpage\"/><Unknown/></FixedDocument>");
    zip.Add("1.fpage", Page("Width=\"90\" Height=\"40\"", "#FF0000FF"));
    auto package = MemFileOf(zip.Build());
    Platform::Xps::Detail::ZipReader reader(package, Platform::Xps::ReadLimits{});
    EXPECT_THROW(Raster::GxpsPageList{reader}, Platform::Xps::XpsError);
    EXPECT_THROW(Raster::GxpsDocument::Open(package), Platform::Xps::XpsError);
}

// Pages whose markup is UTF-16 (as some writers give it) get the fonts and
// pictures they name into their views, and draw.
TEST(GxpsPageViews, PagesInUtf16DrawWithTheirFontsAndPictures)
{
    for (const char* name : {"cjk-text-six-documents.xps", "office-charts-landscape-3p.xps"}) {
        SCOPED_TRACE(name);
        const auto document =
            Raster::GxpsDocument::Open(MemFileOf(Lumetra::Testing::RealDataDir() / "xps" / "second-set" / name));
        ASSERT_GT(document.PageCount(), 1u);
        for (std::size_t index = 0; index < 2; ++index) {
            const auto size = document.PageSize(index);
            const auto bitmap = Raster::Render(
                document, index,
                {24.0f, static_cast<std::uint32_t>(size.width / 4), static_cast<std::uint32_t>(size.height / 4)});
            std::size_t inked = 0;
            for (std::uint32_t y = 0; y < bitmap.height; ++y) {
                for (std::uint32_t x = 0; x < bitmap.width; ++x) {
                    inked += Alpha(bitmap, x, y) != 0 ? 1 : 0;
                }
            }
            EXPECT_GT(inked, 0u) << "page " << index + 1;
        }
    }
}

TEST(GxpsPageViews, PrefixNamesGiveBackEveryName)
{
    std::vector<std::string> names;
    for (int i = 0; i < 70; ++i) {
        // Names that share much, little or nothing of the one before, short
        // and longer than a byte of length says.
        names.push_back(i % 9 == 0   ? "/" + std::string(200 + i, 'x')
                        : i % 5 == 0 ? "/z" + std::to_string(i)
                                     : "/Documents/1/Pages/" + std::to_string(i) + ".fpage");
    }
    names.push_back("");
    Raster::PrefixNames kept;
    for (const auto& name : names) {
        kept.Add(name);
    }
    ASSERT_EQ(kept.Size(), names.size());
    for (std::size_t i = names.size(); i-- > 0;) {
        EXPECT_EQ(kept.At(i), names[i]) << i;
    }
}

}  // namespace
