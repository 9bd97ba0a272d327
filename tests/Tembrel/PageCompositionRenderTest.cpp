// Page composition on real documents: each layout is imposed with the engine,
// written as OpenXPS and read back; every sheet is checked by its structure
// (sheet count, size, visuals, cell transforms) and by its pixels against the
// source pages rendered through the expected matrices and clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/DecorationTestSupport.h"
#include "Tembrel/ImposeDocument.h"
#include "Tembrel/LayoutTestSupport.h"
#include "Tembrel/SheetRenderSupport.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Tembrel;
using namespace Lumetra::Testing::Tembrel;
using Lumetra::Testing::Xps::CompareRenderings;
using Lumetra::Testing::Xps::RenderWithGxps;
using Platform::Xps::Canvas;
using Platform::Xps::Factory;
using Platform::Xps::Page;
using Platform::Xps::PageReference;

// Low resolution keeps the renders fast: 48 dpi.
constexpr double RenderScale = 0.5;

std::filesystem::path Shared(const char* name)
{
    return Lumetra::Testing::RealDataDir() / "xps" / name;
}

// One output page: the index it is composed with and the job's pages on it.
struct Sheet
{
    std::uint32_t index;
    std::vector<std::size_t> pages;
};

struct Case
{
    const char* name;
    std::vector<SourcePage> pages;
    void (*set)(XpsEditOption&);
    bool landscape;
    std::vector<Sheet> sheets;
};

// The job's pages as references of packages read with the engine's reader;
// each page is read from its own package, so a file can give a page twice.
struct Job
{
    std::vector<std::shared_ptr<Platform::Xps::Package>> packages;
    std::vector<std::shared_ptr<PageReference>> pages;
};

Job ReadJob(const std::vector<SourcePage>& sources)
{
    Job job;
    const Factory factory;
    for (const SourcePage& source : sources) {
        auto package = factory.CreatePackageFromFile(source.file);
        job.pages.push_back(package->GetDocumentSequence()
                                ->GetDocuments()
                                .at(static_cast<std::size_t>(source.document))
                                ->GetPageReferences()
                                .at(static_cast<std::size_t>(source.page)));
        job.packages.push_back(std::move(package));
    }
    return job;
}

// Imposes the case's pages; the decorations' fonts come from `fonts` when given.
std::filesystem::path Impose(const Case& c, const XpsEditOption& option,
                             const std::optional<FontContext>& fonts = std::nullopt)
{
    const auto output = Lumetra::Testing::DataHome() / (std::string(c.name) + ".oxps");
    const auto factory = std::make_shared<Factory>();
    auto transfer = fonts ? std::make_unique<MatrixTransfer>(*fonts) : std::make_unique<MatrixTransfer>();
    transfer->SetXPSFactory(factory);
    transfer->SetXpsEditOption(option);
    Job job = ReadJob(c.pages);
    auto writer = factory->CreatePackageWriter(std::make_shared<Platform::Xps::FileSink>(output), {});
    writer->StartNewDocument(Platform::Xps::PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    ImposePages(*transfer, job.pages, c.landscape, transfer->GetFontResource(), *writer);
    writer->Close();
    return output;
}

Size SizeOf(const SourcePage& source)
{
    return ReadJob({source}).pages.front()->GetPage()->GetPageDimensions();
}

void ExpectSize(Size actual, Size expected, const std::string& what)
{
    EXPECT_NEAR(actual.width, expected.width, 0.01) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01) << what;
}

// Checks one written sheet against its layout; returns what it should look like.
ExpectedSheet CheckSheet(const Case& c, const XpsEditOption& option, const Sheet& sheet, Page& written,
                         const std::string& what)
{
    const MatrixTransferProbe probe(option);
    SheetRequest request{SizeOf(c.pages[sheet.pages.front()]), sheet.index, c.landscape, {}};
    for (std::size_t i = 1; i < sheet.pages.size(); ++i) {
        request.otherPageSizes.push_back(SizeOf(c.pages[sheet.pages[i]]));
    }
    const auto layout = probe.GetSheetLayout(request);
    ExpectSize(written.GetPageDimensions(), layout.outputSize, what + ": sheet size");

    ExpectedSheet expected;
    expected.size = layout.outputSize;
    expected.background = layout.background;
    expected.sheetSpace = layout.composed ? layout.sheetSize : layout.outputSize;
    if (layout.composed) {
        expected.sheetTransform = layout.sheetTransform;
        expected.sheetClip = layout.sheetClip;
        // One top canvas: the background, one cell canvas per page, the marks.
        EXPECT_EQ(written.GetVisuals().size(), 1u) << what;
        const auto top = std::dynamic_pointer_cast<Canvas>(written.GetVisuals().at(0));
        EXPECT_TRUE(top) << what;
        if (!top) {
            return expected;
        }
        if (layout.marks == SheetMarkKind::BorderLines) {
            expected.marks = BorderLineSegments(layout.markArea, layout.markColumns, layout.markRows);
            expected.markThickness = BorderLineThickness;
            expected.markDash = layout.borderLine == NUpBorderLine::BreakLine ? BorderLineDash : 0;
        } else if (layout.marks == SheetMarkKind::CutOutMarks) {
            expected.marks = CutOutMarkSegments(layout.markArea);
            expected.markThickness = CutOutMarkThickness;
        }
        const std::size_t background = layout.background != 0 ? 1 : 0;
        const std::size_t marks = layout.marks != SheetMarkKind::None ? 1 : 0;
        EXPECT_EQ(top->GetVisuals().size(), background + sheet.pages.size() + marks) << what;
        for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
            const CellLayout& cell = layout.cells[i];
            expected.pages.push_back({c.pages[sheet.pages[i]], cell.transform.value_or(Matrix{}), cell.clip});
            const auto canvas = top->GetVisuals().at(background + i);
            const auto transform = canvas->GetTransformLocal();
            EXPECT_EQ(transform != nullptr, cell.transform.has_value()) << what << " cell " << i;
            if (transform && cell.transform) {
                ExpectMatrix(transform->GetMatrix(), *cell.transform, 1e-4f,
                             what + " cell " + std::to_string(i));
            }
        }
    } else {
        // Turned in place: every visual carries the page's turn.
        expected.pages.push_back(
            {c.pages[sheet.pages.front()], layout.cells.front().ForVisual(std::nullopt), {}});
    }
    return expected;
}

void RunCase(const Case& c)
{
    XpsEditOption option;
    c.set(option);
    const auto output = Impose(c, option);
    const Factory factory;
    const auto package = factory.CreatePackageFromFile(output);
    const auto written = PageReferencesOf(*package);
    ASSERT_EQ(written.size(), c.sheets.size()) << c.name << ": sheet count";
    for (std::size_t s = 0; s < c.sheets.size(); ++s) {
        const std::string what = std::string(c.name) + ", sheet " + std::to_string(s + 1);
        const ExpectedSheet expected = CheckSheet(c, option, c.sheets[s], *written[s]->GetPage(), what);
        const auto actual = RenderWithGxps(output, 0, static_cast<int>(s), RenderScale);
        const auto difference = CompareRenderings(RenderExpectedSheet(expected, RenderScale), actual);
        EXPECT_FALSE(difference.has_value()) << what << ": " << difference.value_or("");
    }
}

TEST(PageCompositionRealDocuments, EveryLayoutRendersItsPagesWhereTheMatricesPutThem)
{
    const auto fourDocuments = Shared("four-documents-two-page-sizes.xps");
    const auto article = Shared("wpf-cocoa-article-landscape-4p.xps");
    const auto tiles = Shared("remote-resource-dictionary-image-tiles.xps");
    const Case cases[] = {
        // Two page sizes in three documents: sheets of 4, 4 and 1 pages.
        {"nup4-nine-pages",
         {{fourDocuments, 0, 0},
          {fourDocuments, 0, 1},
          {fourDocuments, 0, 2},
          {fourDocuments, 1, 0},
          {fourDocuments, 2, 0},
          {fourDocuments, 2, 1},
          {fourDocuments, 2, 2},
          {fourDocuments, 2, 3},
          {fourDocuments, 2, 4}},
         [](XpsEditOption& o) { o.nUpSettings.nUpNum = 4; },
         false,
         {{1, {0, 1, 2, 3}}, {5, {4, 5, 6, 7}}, {9, {8}}}},
        // Saddle stitch of five pages: three halves stay blank; a gutter.
        {"booklet-five-pages",
         {{fourDocuments, 2, 0},
          {fourDocuments, 2, 1},
          {fourDocuments, 2, 2},
          {fourDocuments, 2, 3},
          {fourDocuments, 2, 4}},
         [](XpsEditOption& o) {
             o.twoSidedBookletOption = TwoSidedBookletOption::Booklet;
             o.bookletSettings.offset = 5000;
         },
         false,
         {{1, {0}}, {2, {1}}, {3, {2}}, {4, {3, 4}}}},
        // Fonts, pictures and relative resource names, enlarged onto four
        // tiles with cut-out marks.
        {"poster-2x2-flyer",
         {{Shared("openxps-flyer-a4.oxps"), 0, 0}},
         [](XpsEditOption& o) {
             o.posterSettings = {2, true};
         },
         false,
         {{1, {0}}, {2, {0}}, {3, {0}}, {4, {0}}}},
        // A remote dictionary on both cells; the sheet turned, with a background.
        {"nup2-remote-dictionary-turned",
         {{tiles, 0, 0}, {tiles, 0, 0}},
         [](XpsEditOption& o) {
             o.nUpSettings.nUpNum = 2;
             o.isRotate90DegreesClockwise = true;
             o.specialOptions.backgroundColor = 0xFFFFE0E0u;
         },
         false,
         {{1, {0, 1}}}},
        // Landscape pages with local dictionaries, margins, border lines,
        // mirrored and reversed.
        {"nup4-landscape-article-mirrored",
         {{article, 0, 0}, {article, 0, 1}, {article, 0, 2}, {article, 0, 3}},
         [](XpsEditOption& o) {
             o.nUpSettings = {4, NUpPageOrder::DownThenLeft, NUpBorderLine::SolidLine};
             o.margin = {500, 500, 500, 500};
             o.isMirrorPrint = true;
             o.isReversePrint = true;
         },
         true,
         {{1, {0, 1, 2, 3}}}},
        // Landscape pages two to a sheet, one above the other, from the right.
        {"nup2-landscape-from-the-right",
         {{article, 0, 0}, {article, 0, 1}, {article, 0, 2}},
         [](XpsEditOption& o) {
             o.nUpSettings = {2, NUpPageOrder::LeftThenDown, NUpBorderLine::None};
         },
         true,
         {{1, {0, 1}}, {3, {2}}}},
        // Path geometries at half size, moved away from the binding edge.
        {"scaled-with-binding-offset",
         {{Shared("path-geometry-variants.xps"), 0, 0}},
         [](XpsEditOption& o) {
             o.scalingOption.scalingOptionType = ScalingOptionType::CustomSquare;
             o.scalingOption.scalingRate = 50;
             o.twoSidedBookletOption = TwoSidedBookletOption::TwoSided;
             o.twoSidedSettings = {TwoSidedType::LongEdge_LeftOrTop, 10000};
             o.margin = {300, 300, 300, 300};
         },
         false,
         {{1, {0}}}},
        // A visual brush and an opacity mask, fitted from A4 to Letter.
        {"fit-visual-brush-to-letter",
         {{Shared("glyphs-opacity-mask-embedded-font.xps"), 0, 0}},
         [](XpsEditOption& o) {
             o.scalingOption.scalingOptionType = ScalingOptionType::FitToPaper;
             o.scalingOption.paperSizeInfo = {210000, 297000, 215900, 279400};
         },
         false,
         {{1, {0}}}},
        // Turned in place, without a canvas: one quarter turn anticlockwise.
        {"turned-in-place",
         {{Shared("dash-styles-600x800.xps"), 0, 0}},
         [](XpsEditOption& o) {
             o.isMirrorPrint = true;
             o.isRotate90DegreesAntiClockwise = true;
         },
         false,
         {{1, {0}}}},
    };
    for (const Case& c : cases) {
        RunCase(c);
    }
}

} // namespace

namespace {

TEST(PageCompositionRealDocuments, PosterTilesTogetherShowThePage)
{
    const Case poster{"poster-2x2-stitched",
                      {{Shared("openxps-flyer-a4.oxps"), 0, 0}},
                      [](XpsEditOption& o) { o.posterSettings.oneInNxNPages = 2; },
                      false,
                      {}};
    XpsEditOption option;
    poster.set(option);
    const auto output = Impose(poster, option);
    // Tile (c, r) shows the quarter of the page from (c W / 2, r H / 2) twice
    // enlarged: the four quarters make the whole page.
    const Size page = SizeOf(poster.pages.front());
    for (int tile = 0; tile < 4; ++tile) {
        ExpectedSheet quarter;
        quarter.size = page;
        quarter.sheetClip = Rect{0, 0, page.width, page.height};
        const float column = static_cast<float>(tile % 2);
        const float row = static_cast<float>(tile / 2);
        quarter.pages.push_back(
            {poster.pages.front(), {2, 0, 0, 2, -column * page.width, -row * page.height}, {}});
        const auto difference = CompareRenderings(RenderExpectedSheet(quarter, RenderScale),
                                                  RenderWithGxps(output, 0, tile, RenderScale));
        EXPECT_FALSE(difference.has_value()) << "tile " << tile + 1 << ": " << difference.value_or("");
    }
}

// The numbers the layouts are known by, read back from the written sheets.
TEST(PageCompositionRealDocuments, SheetsCountSizeAndCellsOfNUpBookletAndPoster)
{
    const auto fourDocuments = Shared("four-documents-two-page-sizes.xps");
    std::vector<SourcePage> nine;
    for (int p = 0; p < 8; ++p) {
        nine.push_back({fourDocuments, 2, p});
    }
    nine.push_back({fourDocuments, 3, 0});
    const Factory factory;
    auto topCanvasOf = [](Page& page) { return std::dynamic_pointer_cast<Canvas>(page.GetVisuals().at(0)); };

    // 4-up without margins: quarter-size cells at the four corners of each sheet.
    const Case nUp{"nup4-quadrants", nine, [](XpsEditOption& o) { o.nUpSettings.nUpNum = 4; }, false, {}};
    XpsEditOption option;
    nUp.set(option);
    auto sheets = PageReferencesOf(*factory.CreatePackageFromFile(Impose(nUp, option)));
    ASSERT_EQ(sheets.size(), 3u);
    const Size page = sheets[0]->GetPage()->GetPageDimensions();
    const std::size_t cells[] = {4, 4, 1};
    for (std::size_t s = 0; s < 3; ++s) {
        auto top = topCanvasOf(*sheets[s]->GetPage());
        ASSERT_TRUE(top);
        ASSERT_EQ(top->GetVisuals().size(), cells[s]);
        for (std::size_t i = 0; i < cells[s]; ++i) {
            const Matrix expected{0.5f, 0, 0, 0.5f, (i % 2) * page.width / 2, (i / 2) * page.height / 2};
            ExpectMatrix(top->GetVisuals().at(i)->GetTransformLocal()->GetMatrix(), expected, 1e-3f,
                         "sheet " + std::to_string(s + 1) + " cell " + std::to_string(i));
        }
    }

    // A booklet of five: four sheet sides, turned to landscape; the last holds two pages.
    const Case booklet{"booklet-sides",
                       {nine.begin(), nine.begin() + 5},
                       [](XpsEditOption& o) { o.twoSidedBookletOption = TwoSidedBookletOption::Booklet; },
                       false,
                       {}};
    option = {};
    booklet.set(option);
    sheets = PageReferencesOf(*factory.CreatePackageFromFile(Impose(booklet, option)));
    ASSERT_EQ(sheets.size(), 4u);
    const std::size_t halves[] = {1, 1, 1, 2};
    for (std::size_t s = 0; s < 4; ++s) {
        auto sheet = sheets[s]->GetPage();
        ExpectSize(sheet->GetPageDimensions(), {page.height, page.width},
                   "booklet side " + std::to_string(s + 1));
        EXPECT_EQ(topCanvasOf(*sheet)->GetVisuals().size(), halves[s]);
    }

    // A 2 x 2 poster with cut-out marks: four tiles of the page's size, each a
    // cell and the marks.
    const Case poster{"poster-marks",
                      {nine.front()},
                      [](XpsEditOption& o) {
                          o.posterSettings = {2, true};
                      },
                      false,
                      {}};
    option = {};
    poster.set(option);
    sheets = PageReferencesOf(*factory.CreatePackageFromFile(Impose(poster, option)));
    ASSERT_EQ(sheets.size(), 4u);
    for (std::size_t t = 0; t < 4; ++t) {
        auto tile = sheets[t]->GetPage();
        ExpectSize(tile->GetPageDimensions(), page, "tile " + std::to_string(t + 1));
        EXPECT_EQ(topCanvasOf(*tile)->GetVisuals().size(), 2u);
        const Matrix m = topCanvasOf(*tile)->GetVisuals().at(0)->GetTransformLocal()->GetMatrix();
        ExpectMatrix(
            m,
            {2, 0, 0, 2, -static_cast<float>(t % 2) * page.width, -static_cast<float>(t / 2) * page.height},
            1e-3f, "tile " + std::to_string(t + 1));
    }
}

// The engine's decorators on a sheet: the footer on both pages of a 2-up
// sheet, the all-pages watermark on the second page only, since the
// first-page watermark is set to none. Every pixel the decorations change
// lies in the box of one of them.
TEST(PageCompositionRealDocuments, DecorationsAreDrawnOnThePagesOfTheSheet)
{
    const SourcePage page{Shared("dash-styles-600x800.xps"), 0, 0};
    const Case plain{
        "decorations-plain", {page, page}, [](XpsEditOption& o) { o.nUpSettings.nUpNum = 2; }, false, {}};
    XpsEditOption option;
    plain.set(option);
    const auto without = RenderWithGxps(Impose(plain, option), 0, 0, RenderScale);

    option.headerFooter.isHeaderFooter = true;
    option.headerFooter.position = HeaderFooterPosition::BottomCenter;
    option.headerFooter.textInfo = {u"Footer", "DejaVu Sans", FontSytle::Regular, 12, 0xFF000000u};
    WaterMarkSettings& w = option.waterMark;
    w.isWaterMark = true;
    w.isBringToFront = true;
    w.originX = w.originY = 100;
    w.type = WaterMarkType::Text;
    w.textSettings = {u"DRAFT", "DejaVu Sans", FontSytle::Bold, 48, 0xFF0000FFu};
    option.waterMark1stPage.isWaterMark = true; // of type None
    const Case decorated{"decorations", plain.pages, plain.set, false, {}};
    const auto output = Impose(decorated, option, Lumetra::Testing::Decorations::TestFontContext());
    const auto with = RenderWithGxps(output, 0, 0, RenderScale);
    ASSERT_TRUE(without.error.empty() && with.error.empty()) << without.error << with.error;
    ASSERT_EQ(with.width, without.width);

    // The boxes on the 600 x 800 page: the watermark about the middle, the
    // footer at the bottom edge; mapped onto the sheet by each cell's matrix.
    const Rect watermarkBox{150, 350, 300, 100};
    const Rect footerBox{240, 770, 120, 30};
    const auto sheet = PageReferencesOf(*Factory().CreatePackageFromFile(output)).front()->GetPage();
    const auto top = std::dynamic_pointer_cast<Canvas>(sheet->GetVisuals().at(0));
    ASSERT_TRUE(top);
    std::vector<Rect> boxes[2];
    for (std::size_t cell = 0; cell < 2; ++cell) {
        const Matrix m = top->GetVisuals().at(cell)->GetTransformLocal()->GetMatrix();
        for (const Rect& box : {footerBox, watermarkBox}) {
            const Rect mapped = MapRect(m, box);
            boxes[cell].push_back({static_cast<float>(mapped.x * RenderScale),
                                   static_cast<float>(mapped.y * RenderScale),
                                   static_cast<float>(mapped.width * RenderScale),
                                   static_cast<float>(mapped.height * RenderScale)});
        }
    }
    auto inside = [](const Rect& r, int x, int y) {
        return x + 1 >= r.x && x <= r.x + r.width && y + 1 >= r.y && y <= r.y + r.height;
    };
    std::size_t changed[2][2] = {};
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * with.width + x;
            if (with.pixels[at] == without.pixels[at]) {
                continue;
            }
            bool counted = false;
            for (std::size_t cell = 0; cell < 2; ++cell) {
                for (std::size_t b = 0; b < 2; ++b) {
                    if (inside(boxes[cell][b], x, y)) {
                        ++changed[cell][b];
                        counted = true;
                    }
                }
            }
            ASSERT_TRUE(counted) << "a pixel changed outside every decoration at (" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(changed[0][0], 0u) << "footer of page 1";
    EXPECT_GT(changed[1][0], 0u) << "footer of page 2";
    EXPECT_EQ(changed[0][1], 0u) << "page 1 carries no watermark";
    EXPECT_GT(changed[1][1], 0u) << "watermark of page 2";
}

// The bounds of a clip geometry (a rectangle of line segments).
Rect BoundsOf(const Platform::Xps::Geometry& geometry)
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    auto add = [&](float x, float y) {
        x0 = first ? x : std::min(x0, x);
        y0 = first ? y : std::min(y0, y);
        x1 = first ? x : std::max(x1, x);
        y1 = first ? y : std::max(y1, y);
        first = false;
    };
    for (const auto& figure : geometry.GetFigures()) {
        add(figure->GetStartPoint().x, figure->GetStartPoint().y);
        const auto& data = figure->GetSegmentData();
        for (std::size_t k = 0; k + 1 < data.size(); k += 2) {
            add(data[k], data[k + 1]);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The shared document of narrow and A4 pages, two to a sheet and as a
// booklet: every page lands whole in its half of the sheet. Read back from the
// written sheets, each cell is clipped at its own page's edges and its page
// lies inside one half, the other page in the other; rendered, each sheet shows
// every page whole, as the page alone drawn through its cell's matrix.
TEST(PageCompositionRealDocuments, PagesOfTwoSizesLandWholeInTheirHalves)
{
    const auto fourDocuments = Shared("four-documents-two-page-sizes.xps");
    const int pagesPerDocument[] = {3, 1, 8, 1};
    std::vector<SourcePage> pages;
    for (int d = 0; d < 4; ++d) {
        for (int p = 0; p < pagesPerDocument[d]; ++p) {
            pages.push_back({fourDocuments, d, p});
        }
    }
    struct Layout
    {
        const char* name;
        void (*set)(XpsEditOption&);
        std::vector<std::vector<std::size_t>> sheets; // the job's pages on each sheet, by cell
    };
    const Layout layouts[] = {
        {"mixed-nup2",
         [](XpsEditOption& o) { o.nUpSettings.nUpNum = 2; },
         {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12}}},
        {"mixed-booklet",
         [](XpsEditOption& o) { o.twoSidedBookletOption = TwoSidedBookletOption::Booklet; },
         {{0}, {1}, {2}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8}}},
    };
    const Factory factory;
    for (const Layout& layout : layouts) {
        const Case c{layout.name, pages, layout.set, false, {}};
        XpsEditOption option;
        c.set(option);
        const auto output = Impose(c, option);
        const auto written = PageReferencesOf(*factory.CreatePackageFromFile(output));
        ASSERT_EQ(written.size(), layout.sheets.size()) << c.name;
        for (std::size_t s = 0; s < written.size(); ++s) {
            const std::string what = std::string(c.name) + ", sheet " + std::to_string(s + 1);
            const auto sheet = written[s]->GetPage();
            const Size sheetSize = sheet->GetPageDimensions();
            ASSERT_GT(sheetSize.width, sheetSize.height) << what << ": the portrait pages' sheet is turned";
            const auto top = std::dynamic_pointer_cast<Canvas>(sheet->GetVisuals().at(0));
            ASSERT_TRUE(top) << what;
            const auto& onSheet = layout.sheets[s];
            ASSERT_EQ(top->GetVisuals().size(), onSheet.size()) << what;

            ExpectedSheet expected;
            expected.size = sheetSize;
            expected.sheetSpace = sheetSize;
            std::vector<int> halves;
            for (std::size_t i = 0; i < onSheet.size(); ++i) {
                const std::string cell = what + ", page " + std::to_string(onSheet[i] + 1);
                const SourcePage& source = pages[onSheet[i]];
                const Size own = SizeOf(source);
                const Rect whole{0, 0, own.width, own.height};
                const auto visual = top->GetVisuals().at(i);
                ASSERT_TRUE(visual->GetTransformLocal() && visual->GetClipGeometryLocal()) << cell;
                const Matrix m = visual->GetTransformLocal()->GetMatrix();
                EXPECT_TRUE(Inside(whole, BoundsOf(*visual->GetClipGeometryLocal()), 0.01f))
                    << cell << ": the cell's clip cuts the page";
                const Rect placed = MapRect(m, whole);
                const float half = sheetSize.width / 2;
                const int side = placed.x + placed.width / 2 < half ? 0 : 1;
                EXPECT_TRUE(Inside(placed, {side * half, 0, half, sheetSize.height}, 0.01f))
                    << cell << ": lands at " << placed.x << ", " << placed.y << " size " << placed.width
                    << " x " << placed.height << ", not inside its half";
                halves.push_back(side);
                expected.pages.push_back({source, m, whole});
            }
            if (halves.size() == 2) {
                EXPECT_NE(halves[0], halves[1]) << what << ": both pages on one half";
            }
            const auto difference =
                CompareRenderings(RenderExpectedSheet(expected, RenderScale),
                                  RenderWithGxps(output, 0, static_cast<int>(s), RenderScale));
            EXPECT_FALSE(difference.has_value()) << what << ": " << difference.value_or("");
        }
    }
}

} // namespace
