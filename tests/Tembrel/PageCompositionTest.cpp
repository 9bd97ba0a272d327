// Page composition in memory: resources of the pages that join a sheet, a
// page that cannot be laid out, and where the decorations are drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "Tembrel/MatrixTransferProbe.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Tembrel;
using namespace Platform::Xps;

// A4 in XPS units of 1/96 inch: 210 mm / 25.4 * 96 = 793.7 and 297 mm / 25.4 * 96 = 1122.5.
constexpr Size A4{793.7f, 1122.5f};

// Builds a closed triangle whose start point carries the caller's x, so a test can tell one shape
// from another by reading that point back. With x = 100 the corners are (100,10), (150,60) and
// (100,60).
std::shared_ptr<Geometry> Triangle(const Factory& factory, float x)
{
    auto figure = factory.CreateGeometryFigure({x, 10});
    // The coordinates are a flat list of x,y pairs, one pair per line segment, so its length has
    // to stay at twice the number of segments.
    figure->SetSegments({SegmentType::Line, SegmentType::Line}, {x + 50, 60, x, 60}, {true, true});
    // Only two edges are listed; closing the figure supplies the third, back to the start point.
    figure->SetIsClosed(true);
    auto geometry = factory.CreateGeometry();
    geometry->GetFigures().Append(std::move(figure));
    return geometry;
}

// A page whose one path takes its shape from the page's own dictionary under `key`.
std::shared_ptr<Page> PageWithKeyedShape(const Factory& factory, int number, const char* key, float x)
{
    // The number goes into the part name, so pages meant for one sheet need different numbers to
    // stay distinct parts.
    auto page = factory.CreatePage(A4, "en-US",
                                   PartUri::Parse("/Documents/1/Pages/" + std::to_string(number) + ".fpage"));
    auto dictionary = factory.CreateDictionary();
    dictionary->Append(key, Triangle(factory, x));
    page->SetDictionaryLocal(dictionary);
    auto path = factory.CreatePath();
    page->GetVisuals().Append(path);
    // The path holds only the key, not the triangle itself. What it draws therefore depends on
    // which dictionary the key is resolved against, and that is what moving the page into a sheet
    // could upset.
    path->SetGeometryLookup(key);
    path->SetFillBrushLocal(factory.CreateSolidColorBrush(Color::FromArgb(0xFF000000u)));
    return page;
}

// Gives null when visual i is of another type, which lets a test tell a composed canvas from a
// page's bare path.
std::shared_ptr<Canvas> CanvasAt(Collection<Visual>& visuals, std::size_t i)
{
    return std::dynamic_pointer_cast<Canvas>(visuals.at(i));
}

// Two pages whose dictionaries use one key for different shapes: on the
// sheet, each cell keeps its own page's shape.
TEST(PageComposition, EachCellKeepsTheShapeItsOwnPageNamed)
{
    const auto factory = std::make_shared<Factory>();
    XpsEditOption option;
    option.nUpSettings.nUpNum = 2;
    MatrixTransfer transfer;
    transfer.SetXPSFactory(factory);
    transfer.SetXpsEditOption(option);
    // Both pages use the key "shape" but start their triangles at 100 and 400. If the two
    // dictionaries were merged under that one key, both cells would show the same x.
    auto first = PageWithKeyedShape(*factory, 1, "shape", 100);
    auto second = PageWithKeyedShape(*factory, 2, "shape", 400);
    Size size = A4;
    // The sheet is composed into `first`, the last argument; `second` is only a source of content.
    // The three fonts are null because no decoration is switched on.
    ASSERT_EQ(transfer.EditXpsPage(size, 1, false, {second}, std::vector<Bytes>(3), first), 0);

    // After composition the page holds one top canvas, which holds one canvas per joined page in
    // order: cell 0 is `first` and cell 1 is `second`.
    auto top = CanvasAt(first->GetVisuals(), 0);
    ASSERT_EQ(top->GetVisuals().size(), 2u);
    const float starts[] = {100, 400};
    for (std::size_t cell = 0; cell < 2; ++cell) {
        auto path = std::dynamic_pointer_cast<Path>(CanvasAt(top->GetVisuals(), cell)->GetVisuals().at(0));
        ASSERT_TRUE(path);
        // Reads the geometry after the key has been resolved, so the check holds however the sheet
        // stores the shape, as long as each cell still reaches its own.
        EXPECT_EQ(path->GetGeometry()->GetFigures().at(0)->GetStartPoint().x, starts[cell])
            << "cell " << cell;
    }
}

TEST(PageComposition, APageThatCannotBeLaidOutFailsAndKeepsItsContent)
{
    const auto factory = std::make_shared<Factory>();
    XpsEditOption option;
    option.nUpSettings.nUpNum = 4;
    // Margins are in hundredths of a millimetre. Left and right together take 40 cm of a 21 cm
    // width, and top and bottom 40 cm of a 29.7 cm height, so no area is left.
    option.margin = {20000, 20000, 20000, 20000}; // 20 cm each: nothing printable on A4
    MatrixTransfer transfer;
    transfer.SetXPSFactory(factory);
    transfer.SetXpsEditOption(option);
    auto page = PageWithKeyedShape(*factory, 1, "shape", 100);
    Size size = A4;
    EXPECT_EQ(transfer.EditXpsPage(size, 1, false, {}, std::vector<Bytes>(3), page), Codes::E_INVALIDARG_);
    // A composed page would also hold a single visual, the top canvas, so the count alone proves
    // nothing; the type check that follows shows it is still the original path.
    EXPECT_EQ(page->GetVisuals().size(), 1u);
    EXPECT_EQ(page->GetVisuals().at(0)->Type(), ObjectType::Path);

    // More pages than a sheet has cells.
    std::vector<std::shared_ptr<Page>> others;
    // Adds 25 pages to the one being edited: 26 pages for a sheet of 4 cells.
    for (int n = 2; n <= 26; ++n) {
        others.push_back(PageWithKeyedShape(*factory, n, "shape", 100));
    }
    // The margins go back to zero so that the page count is the only reason left for the call to
    // fail.
    option.margin = {};
    transfer.SetXpsEditOption(option);
    EXPECT_EQ(transfer.EditXpsPage(size, 1, false, others, std::vector<Bytes>(3), page),
              Codes::E_INVALIDARG_);
    EXPECT_EQ(page->GetVisuals().size(), 1u);
}

// A decorator whose drawing fails with a given value.
class FailingDecorations : public PageDecorations
{
  public:
    // The result is chosen by the test: an error makes composition stop at the decoration, while
    // S_OK makes this a decorator that succeeds and draws nothing.
    explicit FailingDecorations(HResult result) : m_result(result) {}
    HResult DrawWatermark(const DecorationContext&, const WaterMarkInfo&, WatermarkRecord,
                          const std::vector<DecorationTarget>&) override
    {
        return m_result;
    }
    HResult DrawHeaderFooter(const DecorationContext&, const HeaderFooterInfo&,
                             const std::vector<DecorationTarget>&) override
    {
        return m_result;
    }

  private:
    HResult m_result;
};

TEST(PageComposition, FailuresAreReportedAndLeaveThePageAsItWas)
{
    const auto factory = std::make_shared<Factory>();
    XpsEditOption option;
    option.nUpSettings.nUpNum = 2;
    Size size = A4;

    // Has its options but no factory, so the missing factory is the one thing that can cause the
    // error.
    MatrixTransfer withoutFactory;
    withoutFactory.SetXpsEditOption(option);
    auto page = PageWithKeyedShape(*factory, 1, "shape", 100);
    EXPECT_EQ(withoutFactory.EditXpsPage(size, 1, false, {}, std::vector<Bytes>(3), page), Codes::E_POINTER_);

    // Any value but S_OK from a decoration fails the page, the value 1 of a
    // missing font family too; nothing of the composition stays on the page.
    for (const HResult result : {HResult{1}, Codes::E_INVALIDARG_}) {
        // The failing decorator is reached only if a watermark is switched on and has a type.
        option.waterMark.isWaterMark = true;
        option.waterMark.type = WaterMarkType::Text;
        MatrixTransfer transfer;
        transfer.SetXPSFactory(factory);
        transfer.SetXpsEditOption(option);
        transfer.SetPageDecorations(std::make_unique<FailingDecorations>(result));
        // A new page for each result, so the count checked below does not depend on the previous
        // round having left its page intact.
        page = PageWithKeyedShape(*factory, 1, "shape", 100);
        // By the HRESULT convention 1 is not negative and counts as success, so a check of the
        // sign alone would let it through. The call has to hand back the decorator's exact value.
        EXPECT_EQ(transfer.EditXpsPage(size, 3, false, {}, std::vector<Bytes>(3), page), result);
        EXPECT_EQ(page->GetVisuals().size(), 1u);
    }

    // A later poster tile whose content is not one canvas.
    option = {};
    // A value of 2 spreads the page over 2 x 2 sheets.
    option.posterSettings.oneInNxNPages = 2;
    option.waterMark.isWaterMark = true;
    option.waterMark.type = WaterMarkType::Text;
    MatrixTransfer poster;
    poster.SetXPSFactory(factory);
    poster.SetXpsEditOption(option);
    // The decorator succeeds here, so the error expected below has to come from the composition
    // itself.
    poster.SetPageDecorations(std::make_unique<FailingDecorations>(Codes::S_OK_));
    // This page's content is a bare path, and index 2 makes it a later tile, where a single canvas
    // is required.
    page = PageWithKeyedShape(*factory, 1, "shape", 100);
    EXPECT_EQ(poster.EditXpsPage(size, 2, false, {}, std::vector<Bytes>(3), page), MakeHResult(0x80004002u));
    EXPECT_EQ(page->GetVisuals().size(), 1u);
}

// Records where each decoration is drawn: a marker canvas appended per target.
class RecordingDecorations : public PageDecorations
{
  public:
    explicit RecordingDecorations(std::vector<std::string>& log) : m_log(log) {}
    HResult DrawWatermark(const DecorationContext& context, const WaterMarkInfo& info, WatermarkRecord record,
                          const std::vector<DecorationTarget>& targets) override
    {
        for (const auto& target : targets) {
            // The page width serves as the page's identity in the log. std::to_string prints six
            // decimals, so a width of 502 is logged as "WM 502.000000".
            m_log.push_back((record == WatermarkRecord::FirstPage ? "WM1 " : "WM ") +
                            std::to_string(target.pageSize.width));
            // The empty canvas leaves a trace in the visuals, so a test can check where the
            // drawing landed as well as that it was requested.
            target.visuals->Append(context.factory.CreateCanvas());
        }
        // A watermark set to none should not be handed to a decorator. If it is, this error fails
        // the whole EditXpsPage call and so the test.
        return info.isNone ? Codes::E_UNEXPECTED_ : 0;
    }
    HResult DrawHeaderFooter(const DecorationContext& context, const HeaderFooterInfo&,
                             const std::vector<DecorationTarget>& targets) override
    {
        for (const auto& target : targets) {
            m_log.push_back("HF " + std::to_string(target.pageSize.width));
            target.visuals->Append(context.factory.CreateCanvas());
        }
        return 0;
    }

  private:
    // A reference, because the transfer takes ownership of the decorator while the test still has
    // to read the log. The vector must outlive every draw call.
    std::vector<std::string>& m_log;
};

TEST(PageComposition, DecorationsGoOntoTheRightPages)
{
    const auto factory = std::make_shared<Factory>();
    // Each page gets its own width, which is how the log entries are matched to pages: 501 for the
    // edited page, then 502 and 503 for those that join it.
    auto blankPage = [&](int number, float width) {
        return factory->CreatePage({width, 1000}, "en-US",
                                   PartUri::Parse("/Documents/1/Pages/" + std::to_string(number) + ".fpage"));
    };
    const Bytes font = MakeBytes("font", 4);
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*set)(XpsEditOption&);
        std::uint32_t index;
        std::size_t others;
        // Three font slots. The two header cases show that the first one belongs to the header or
        // footer: filling only the other two draws nothing, filling only the first draws.
        std::vector<Bytes> fonts;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        // The first-page watermark set to none: page 1 stays bare, the other
        // pages of its sheet get the all-pages watermark.
        {"first page none",
         [](XpsEditOption& o) {
             // Three pages on a sheet of four cells, so this also covers a sheet that is not full.
             o.nUpSettings.nUpNum = 4;
             o.waterMark.isWaterMark = true;
             o.waterMark.type = WaterMarkType::Text;
             o.waterMark1stPage.isWaterMark = true;
         },
         1,
         2,
         {nullptr, nullptr, nullptr},
         {"WM 502.000000", "WM 503.000000"}},
        {"first-page watermark",
         [](XpsEditOption& o) {
             // Both watermarks are on. On page 1 the first-page one replaces the all-pages one, so
             // the log has a single "WM1" entry and no "WM" entry.
             o.waterMark.isWaterMark = true;
             o.waterMark.type = WaterMarkType::Image;
             o.waterMark1stPage.isWaterMark = true;
             o.waterMark1stPage.type = WaterMarkType::Text;
         },
         1,
         0,
         {nullptr, nullptr, nullptr},
         {"WM1 501.000000"}},
        // The header or footer needs its font; without it nothing is drawn.
        {"header without its font",
         [](XpsEditOption& o) { o.headerFooter.isHeaderFooter = true; },
         3,
         0,
         {nullptr, font, font},
         {}},
        {"header on every page of the sheet",
         [](XpsEditOption& o) {
             o.nUpSettings.nUpNum = 2;
             o.headerFooter.isHeaderFooter = true;
         },
         3,
         1,
         {font, nullptr, nullptr},
         {"HF 501.000000", "HF 502.000000"}},
    };
    for (const Case& c : cases) {
        XpsEditOption option;
        c.set(option);
        std::vector<std::string> drawn;
        MatrixTransfer transfer;
        transfer.SetXPSFactory(factory);
        transfer.SetXpsEditOption(option);
        transfer.SetPageDecorations(std::make_unique<RecordingDecorations>(drawn));
        auto page = blankPage(1, 501);
        std::vector<std::shared_ptr<Page>> others;
        for (std::size_t n = 0; n < c.others; ++n) {
            others.push_back(blankPage(static_cast<int>(n + 2), 502.0f + n));
        }
        Size size = page->GetPageDimensions();
        EXPECT_EQ(transfer.EditXpsPage(size, c.index, false, others, c.fonts, page), 0) << c.name;
        // Compares the whole list, so a missing, extra or misordered drawing fails the case.
        EXPECT_EQ(drawn, c.drawn) << c.name;
    }
}

// A later poster tile carries its page's content as one canvas: the
// decoration goes into that canvas, which then becomes the tile's one cell.
TEST(PageComposition, LaterPosterTilesAreDecoratedInsideTheirContent)
{
    const auto factory = std::make_shared<Factory>();
    XpsEditOption option;
    option.posterSettings.oneInNxNPages = 2;
    option.waterMark.isWaterMark = true;
    option.waterMark.type = WaterMarkType::Text;
    std::vector<std::string> drawn;
    MatrixTransfer transfer;
    transfer.SetXPSFactory(factory);
    transfer.SetXpsEditOption(option);
    transfer.SetPageDecorations(std::make_unique<RecordingDecorations>(drawn));
    auto page = PageWithKeyedShape(*factory, 1, "shape", 100);
    Document received;
    std::vector<std::shared_ptr<Page>> tiles;
    // ClonePage makes only the additional tiles: 2 x 2 sheets less the page itself leaves 3. Each
    // is also referenced from the receiving document.
    ASSERT_EQ(transfer.ClonePage(A4, 7, page, received.GetPageReferences(), tiles), 0);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(received.GetPageReferences().size(), 3u);
    // The name joins the number passed in, 7, with the tile's position counted from 1, so index 2
    // gives "7-3".
    EXPECT_EQ(tiles[2]->GetPartName().Str(), "/Documents/1/Pages/Poster-7-3.fpage");
    EXPECT_EQ(tiles[0]->GetLanguage().value_or(""), "en-US");

    Size size = A4;
    ASSERT_EQ(transfer.EditXpsPage(size, 2, false, {}, std::vector<Bytes>(3), tiles[0]), 0);
    ASSERT_EQ(tiles[0]->GetVisuals().size(), 1u);
    auto top = CanvasAt(tiles[0]->GetVisuals(), 0);
    ASSERT_EQ(top->GetVisuals().size(), 1u) << "one cell: the tile's content";
    // The cell holds the page's path and the watermark drawn after it.
    EXPECT_EQ(CanvasAt(top->GetVisuals(), 0)->GetVisuals().size(), 2u);
    // One entry means the tile was decorated once. 793.7 has no exact float value, hence the
    // digits 793.700012.
    EXPECT_EQ(drawn, std::vector<std::string>{"WM 793.700012"});
}

} // namespace

namespace {

// The engine's own decorators: a picture watermark on both pages of a 2-up
// sheet is one image resource of the document, drawn once on each page.
TEST(PageComposition, APictureWatermarkIsOneResourceForEveryPage)
{
    const auto picture = Lumetra::Testing::DataHome() / "watermark.png";
    const std::string png = Lumetra::Testing::Xps::MakePng(30, 15);
    // The picture has to be on disk before EditXpsPage runs, since the options carry only its
    // path.
    Lumetra::Testing::WriteFile(picture, png);
    const auto factory = std::make_shared<Factory>();
    XpsEditOption option;
    option.nUpSettings.nUpNum = 2;
    option.waterMark.isWaterMark = true;
    option.waterMark.originX = option.waterMark.originY = 100;
    option.waterMark.type = WaterMarkType::Image;
    // 30 and 15 repeat the pixel size of the PNG made above.
    option.waterMark.imageSettings = {picture.string(), 96, 96, 30, 15, 100, 0};
    // The probe opens up the transfer's image resources and fonts. No decorations are set on it,
    // so the built-in ones do the drawing.
    Lumetra::Testing::Tembrel::MatrixTransferProbe transfer(option);
    transfer.SetXPSFactory(factory);
    auto first = PageWithKeyedShape(*factory, 1, "shape", 100);
    auto second = PageWithKeyedShape(*factory, 2, "shape", 400);
    Size size = A4;
    ASSERT_EQ(transfer.EditXpsPage(size, 2, false, {second}, transfer.GetFontResource(), first), 0);

    // Two pages were decorated, yet there is one entry: the second drawing has to find the first
    // one's resource instead of adding its own.
    EXPECT_EQ(transfer.m_imageResources->size(), 1u);
    auto top = CanvasAt(first->GetVisuals(), 0);
    for (std::size_t cell = 0; cell < 2; ++cell) {
        // The page's path, then the watermark's canvas with its picture.
        auto visuals = CanvasAt(top->GetVisuals(), cell);
        ASSERT_EQ(visuals->GetVisuals().size(), 2u) << "cell " << cell;
        auto watermark = CanvasAt(visuals->GetVisuals(), 1);
        ASSERT_TRUE(watermark) << "cell " << cell;
        auto path = std::dynamic_pointer_cast<Path>(watermark->GetVisuals().at(0));
        ASSERT_TRUE(path);
        auto brush = std::dynamic_pointer_cast<ImageBrush>(path->GetFillBrush());
        ASSERT_TRUE(brush);
        // Both cells are compared with the same entry, so each brush must refer to that shared
        // resource, not to a copy of the picture.
        EXPECT_EQ(brush->GetImageResource(), transfer.m_imageResources->begin()->second);
    }
}

} // namespace
