#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Dorrow/XpsPageParse.h"
#include "Dorrow/XpsPageWrapper.h"
#include "DorrowTestJobs.h"
#include "Platform/Xps/PathData.h"
#include "Platform/Xps/XpsBrushes.h"
#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "Tasks/Shared/DorrowActivation.h"
#include "Tasks/Shared/DorrowObjects.h"
#include "common/TestEnvironment.h"

using Dorrow::IBuffer;
using Dorrow::IInputStream;
using Dorrow::IXpsPageParse;
using Dorrow::IXpsPageWrapper;
using Dorrow::Ref;
using DorrowTests::PixelAt;
using DorrowTests::RenderThroughWrapper;
using Tasks::Shared::DorrowActivation;
using testing::ElementsAre;

namespace {

std::string SharedXps(const char* name)
{
    return (Lumetra::Testing::RealDataDir() / "xps" / name).string();
}

Ref<IXpsPageParse> Parse(const std::vector<std::string>& files)
{
    auto parser = DorrowActivation::ActivateInstance<IXpsPageParse>("Dorrow.XpsPageParse");
    for (const std::string& file : files) {
        uint32_t result = 1;
        EXPECT_EQ(parser->ParseFile(file.c_str(), &result), Dorrow::S_OK);
        EXPECT_EQ(result, 0u) << file;
    }
    return parser;
}

uint32_t PageCount(IXpsPageParse& parser)
{
    uint32_t count = 0;
    EXPECT_EQ(parser.GetPageCount(&count), Dorrow::S_OK);
    return count;
}

// The page part names of a package read back from a stream.
std::vector<std::string> StreamedPages(IXpsPageParse& parser)
{
    Ref<IInputStream> stream;
    EXPECT_EQ(parser.GetStream(stream.Put()), Dorrow::S_OK);
    if (!stream) {
        return {"(no stream)"};
    }
    const Tasks::Shared::StreamContent content = Tasks::Shared::ReadToEnd(*stream.Get());
    EXPECT_EQ(content.end, Dorrow::S_OK);
    const auto package = Platform::Xps::Factory().CreatePackageFromSource(
        Platform::Xps::MemorySource(Platform::Xps::MakeBytes(content.bytes.data(), content.bytes.size())));
    std::vector<std::string> names;
    const auto& documents = package->GetDocumentSequence()->GetDocuments();
    for (size_t document = 0; document < documents.size(); ++document) {
        const auto& pages = documents.at(document)->GetPageReferences();
        for (size_t page = 0; page < pages.size(); ++page) {
            names.push_back(pages.at(page)->GetPage()->GetPartName().Str());
        }
    }
    return names;
}

// A Letter page: white, with a red rectangle of 1 x 0.5 inch at the top left.
std::shared_ptr<Platform::Xps::Page> RedCornerPage()
{
    Platform::Xps::Factory factory;
    auto page = factory.CreatePage({816, 1056}, "en-US", factory.CreatePartUri("/Documents/1/Pages/1.fpage"));
    auto rectangle = [&](const char* data, uint32_t argb) {
        auto path = factory.CreatePath();
        path->SetGeometryLocal(Platform::Xps::Markup::ParseAbbreviatedGeometry(data));
        path->SetFillBrushLocal(factory.CreateSolidColorBrush(Platform::Xps::Color::FromArgb(argb)));
        page->GetVisuals().Append(path);
    };
    rectangle("M 0,0 L 816,0 816,1056 0,1056 Z", 0xFFFFFFFF);
    rectangle("M 0,0 L 96,0 96,48 0,48 Z", 0xFFFF0000);
    return page;
}

// A page of 200 x 100 with one horizontal black line across y = 50, dashed
// with `dashes` (multiples of the line's thickness).
std::shared_ptr<Platform::Xps::Page> DashedLinePage(double thickness, Platform::Xps::Dash dashes)
{
    Platform::Xps::Factory factory;
    auto page = factory.CreatePage({200, 100}, "en-US", factory.CreatePartUri("/Documents/1/Pages/1.fpage"));
    auto path = factory.CreatePath();
    path->SetGeometryLocal(Platform::Xps::Markup::ParseAbbreviatedGeometry("M 10,50 L 190,50"));
    path->SetStrokeBrushLocal(factory.CreateSolidColorBrush(Platform::Xps::Color::FromArgb(0xFF000000)));
    path->SetStrokeThickness(thickness);
    path->GetStrokeDashes().Append(dashes);
    page->GetVisuals().Append(path);
    return page;
}

// Lengths of the runs of opaque pixels along row y of a page rendered in
// colour through its wrapper at 96 dpi.
std::vector<int> InkRunsOfRow(const std::shared_ptr<Platform::Xps::Page>& page, uint32_t y)
{
    Ref<IXpsPageWrapper> wrapper(new Dorrow::XpsPageWrapper(page));
    const Platform::Imaging::Bitmap bitmap = RenderThroughWrapper(*wrapper.Get(), 96.0f, true);
    std::vector<int> runs;
    int run = 0;
    for (uint32_t x = 0; x < bitmap.width; ++x) {
        if (PixelAt(bitmap, x, y)[3] > 127) {
            ++run;
        } else if (run > 0) {
            runs.push_back(std::exchange(run, 0));
        }
    }
    return runs;
}

} // namespace

TEST(XpsPageParseTest, PagesOfEveryDocumentOfEveryFileAreListedInFileOrder)
{
    auto parser =
        Parse({SharedXps("four-documents-two-page-sizes.xps"), SharedXps("path-geometry-variants.xps")});
    EXPECT_EQ(PageCount(*parser.Get()), 14u) << "3 + 1 + 8 + 1 pages of four documents, then one more file";

    Ref<IXpsPageWrapper> page;
    EXPECT_EQ(parser->GetPage(0, page.Put()), Dorrow::S_OK);
    EXPECT_FALSE(page) << "page 0 is no page";
    EXPECT_EQ(parser->GetPage(15, page.Put()), Dorrow::E_BOUNDS);
    EXPECT_EQ(parser->GetPage(14, page.Put()), Dorrow::S_OK);
    EXPECT_TRUE(page);

    // A file that cannot be read reports why and adds nothing.
    uint32_t result = 0;
    EXPECT_EQ(parser->ParseFile((Lumetra::Testing::DataHome() / "missing.xps").c_str(), &result),
              Dorrow::S_OK);
    EXPECT_NE(result, 0u);
    EXPECT_EQ(PageCount(*parser.Get()), 14u);
}

TEST(XpsPageParseTest, TheStreamLeavesOutTheSkippedPages)
{
    auto parser = Parse({SharedXps("wpf-cocoa-article-landscape-4p.xps")});
    ASSERT_EQ(parser->SetSkipPages("1,3"), Dorrow::S_OK);
    EXPECT_THAT(StreamedPages(*parser.Get()),
                ElementsAre("/Documents/1/Pages/2.fpage", "/Documents/1/Pages/4.fpage"));
    EXPECT_EQ(PageCount(*parser.Get()), 4u) << "skipping changes only the stream";

    ASSERT_EQ(parser->SetSkipPages("none"), Dorrow::S_OK);
    EXPECT_EQ(StreamedPages(*parser.Get()).size(), 4u)
        << "a text without digits skips page 0, that is nothing";

    auto empty = DorrowActivation::ActivateInstance<IXpsPageParse>("Dorrow.XpsPageParse");
    Ref<IInputStream> stream;
    EXPECT_EQ(empty->GetStream(stream.Put()), Dorrow::E_ILLEGAL_METHOD_CALL) << "nothing was parsed";
    EXPECT_FALSE(stream);
}

TEST(XpsPageParseTest, SkipListsAreReadAsTheCLibraryReadsNumbers)
{
    using Dorrow::XpsPageParse;
    EXPECT_THAT(XpsPageParse::ParseSkipPages("2,4"), ElementsAre(2, 4));
    EXPECT_THAT(XpsPageParse::ParseSkipPages(""), ElementsAre());
    EXPECT_THAT(XpsPageParse::ParseSkipPages(",,3,,"), ElementsAre(3));
    EXPECT_THAT(XpsPageParse::ParseSkipPages(" 5, -1,+7x,abc"), ElementsAre(5, -1, 7, 0));
    EXPECT_THAT(XpsPageParse::ParseSkipPages("99999999999"), ElementsAre(2147483647));
}

// A page whose dictionary chains 15,000 resource lookups, which a renderer
// follows by recursion until its stack runs out, is refused when the preview
// reads the file: the file's result names the damaged markup, and nothing
// that was read brings the process down when it is rendered.
TEST(XpsPageParseTest, APageChainingThousandsOfLookupsIsRefusedWhenRead)
{
    const auto file = Lumetra::Testing::DataHome() / "chained-lookups.xps";
    Lumetra::Testing::WriteFile(
        file,
        Lumetra::Testing::Xps::MinimalPackage(Lumetra::Testing::Xps::ChainedLookupsPage(15'000)).Build());
    auto parser = DorrowActivation::ActivateInstance<IXpsPageParse>("Dorrow.XpsPageParse");
    uint32_t result = 0;
    ASSERT_EQ(parser->ParseFile(file.c_str(), &result), Dorrow::S_OK);
    EXPECT_EQ(result, static_cast<uint32_t>(Platform::Xps::Codes::XPS_E_INVALID_MARKUP));
    for (uint32_t number = 1; number <= PageCount(*parser.Get()); ++number) {
        Ref<IXpsPageWrapper> page;
        ASSERT_EQ(parser->GetPage(number, page.Put()), Dorrow::S_OK);
        Ref<IBuffer> tiff;
        page->RenderPageToBMP(96.0f, true, tiff.Put());
    }
}

TEST(XpsPageWrapperTest, RendersAPageToATiffPictureInColourOrGreyAtTheRequestedResolution)
{
    Ref<IXpsPageWrapper> page(new Dorrow::XpsPageWrapper(RedCornerPage()));
    std::string signature;
    const Platform::Imaging::Bitmap colour = RenderThroughWrapper(*page.Get(), 100.0f, true, &signature);
    EXPECT_EQ(signature, std::string("II*\0", 4)) << "a TIFF picture";
    // 816 x 1056 at 100 / 96 in single precision, truncated.
    ASSERT_EQ(colour.width, 849u);
    ASSERT_EQ(colour.height, 1100u);
    EXPECT_THAT(PixelAt(colour, 10, 10), ElementsAre(0, 0, 255, 255)) << "red";
    EXPECT_THAT(PixelAt(colour, 98, 48), ElementsAre(0, 0, 255, 255)) << "red to 1 x 0.5 inch";
    EXPECT_THAT(PixelAt(colour, 102, 10), ElementsAre(255, 255, 255, 255)) << "white beside it";
    EXPECT_THAT(PixelAt(colour, 10, 54), ElementsAre(255, 255, 255, 255)) << "white below it";

    // A grey picture reads back as equal blue, green and red.
    const Platform::Imaging::Bitmap grey = RenderThroughWrapper(*page.Get(), 100.0f, false);
    EXPECT_EQ(grey.width, 849u);
    EXPECT_EQ(grey.height, 1100u);
    EXPECT_THAT(PixelAt(grey, 10, 10), ElementsAre(76, 76, 76, 255)) << "red as grey: 0.299 x 255, rounded";
    EXPECT_THAT(PixelAt(grey, 500, 500), ElementsAre(255, 255, 255, 255));

    const auto size150 = Dorrow::XpsPageWrapper::PixelSize({816, 1056}, 150.0f);
    EXPECT_EQ(size150, std::make_pair(1275u, 1650u));
    Ref<IBuffer> none;
    EXPECT_EQ(page->RenderPageToBMP(-10.0f, true, none.Put()), Dorrow::E_INVALIDARG);
    EXPECT_FALSE(none);
    // Just past 2^28 pixels (a Letter page at 1,700 dpi) is refused before
    // anything is allocated.
    EXPECT_EQ(page->RenderPageToBMP(1700.0f, true, none.Put()), Dorrow::E_FAIL);
    EXPECT_FALSE(none);
}

TEST(XpsPageWrapperTest, AnEditWithoutChangesLeavesThePageAndClonesAreIndependent)
{
    const auto original = RedCornerPage();
    Ref<IXpsPageWrapper> page(new Dorrow::XpsPageWrapper(original));
    uint32_t result = 1;
    ASSERT_EQ(page->EditXpsPage(0, false, false, 0, &result), Dorrow::S_OK);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(original->GetVisuals().size(), 2u);

    Ref<IXpsPageWrapper> clone;
    ASSERT_EQ(page->Clone(clone.Put()), Dorrow::S_OK);
    const auto& copy = static_cast<Dorrow::XpsPageWrapper*>(clone.Get())->Page();
    EXPECT_NE(copy, original);
    copy->GetVisuals().RemoveAt(1);
    EXPECT_EQ(original->GetVisuals().size(), 2u);
}

// A dash is a multiple of the line's thickness: "3 1" on a line 2 thick is 6
// pixels on and 2 off at 96 dpi, "2 1" on a line 5 thick 10 on and 5 off.
TEST(XpsPageWrapperTest, DashedLinesAreDrawnInMultiplesOfTheirThickness)
{
    struct Case
    {
        double thickness;
        Platform::Xps::Dash dashes;
        int dashPixels;
    };
    for (const Case& c : {Case{2, {3, 1}, 6}, Case{5, {2, 1}, 10}}) {
        SCOPED_TRACE("thickness " + std::to_string(c.thickness));
        std::vector<int> runs = InkRunsOfRow(DashedLinePage(c.thickness, c.dashes), 50);
        ASSERT_GE(runs.size(), 4u);
        runs.resize(4);
        for (int run : runs) {
            EXPECT_NEAR(run, c.dashPixels, 1);
        }
    }
}

// The preview turns a page as the printer will: a quarter turn
// anticlockwise to turn it back, half a turn for the pages at odd positions
// (the even page numbers). Rendered at 96 dpi, a pixel is a page unit.
TEST(XpsPageWrapperTest, AnEditTurnsThePageAsAskedAndTheRenderingShowsIt)
{
    struct Case
    {
        bool rotateBack;
        bool evenPageRotate;
        int32_t pageID;
        uint32_t width, height;
        uint32_t redX, redY;     // a pixel inside the red corner where it lands
        uint32_t whiteX, whiteY; // where the red corner was, if it moved
    };
    const Case cases[] = {
        {true, false, 0, 1056, 816, 24, 816 - 48, 90, 24},        // top left to bottom left
        {false, true, 1, 816, 1056, 816 - 48, 1056 - 24, 48, 24}, // top left to bottom right
        {false, true, 0, 816, 1056, 48, 24, 500, 500},            // page 1 is not turned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rotate back " + std::to_string(c.rotateBack) + ", even pages " +
                     std::to_string(c.evenPageRotate) + ", page ID " + std::to_string(c.pageID));
        Ref<IXpsPageWrapper> page(new Dorrow::XpsPageWrapper(RedCornerPage()));
        uint32_t result = 1;
        ASSERT_EQ(page->EditXpsPage(0, c.rotateBack, c.evenPageRotate, c.pageID, &result), Dorrow::S_OK);
        EXPECT_EQ(result, 0u);
        const Platform::Imaging::Bitmap bitmap = RenderThroughWrapper(*page.Get(), 96.0f, true);
        ASSERT_EQ(bitmap.width, c.width);
        ASSERT_EQ(bitmap.height, c.height);
        EXPECT_THAT(PixelAt(bitmap, c.redX, c.redY), ElementsAre(0, 0, 255, 255)) << "red";
        EXPECT_THAT(PixelAt(bitmap, c.whiteX, c.whiteY), ElementsAre(255, 255, 255, 255)) << "white";
    }
}
