// Output pages of one source page: poster tiles, scaling with and without
// fit, mirror and turns, binding offset; and pages that cannot be laid out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/Xps/XpsError.h"
#include "Tembrel/LayoutTestSupport.h"

namespace {

using namespace Tembrel;
using namespace Lumetra::Testing::Tembrel;

// Margins are in hundredths of a millimetre, the vertical pair first, then the horizontal pair:
// 4.23 and 6 mm, 5 and 3 mm. All four differ, so a layout that confuses two sides gives wrong tile
// positions.
XpsEditOption Poster(std::int32_t n, bool cutOutLines = false)
{
    XpsEditOption option;
    option.posterSettings = {n, cutOutLines};
    option.margin = {423, 600, 500, 300};
    return option;
}

TEST(SheetLayout, PosterTilesTogetherShowThePrintableAreaOnce)
{
    // Covers posters of 4, 9 and 16 tiles.
    for (std::int32_t n = 2; n <= 4; ++n) {
        const XpsEditOption option = Poster(n, true);
        const PageMargins m = ConvertMargins(option.margin);
        const Rect printable{m.left, m.top, A4Portrait.width - m.left - m.right,
                             A4Portrait.height - m.top - m.bottom};
        const std::uint32_t tiles = static_cast<std::uint32_t>(n * n);
        // Page 2 of the document: its tiles are numbered on from those of page 1.
        for (std::uint32_t t = 0; t < tiles; ++t) {
            // Output pages count from 1. With n = 2 the second source page has the indexes 5 to 8,
            // so tile 0 is index 5.
            const std::uint32_t index = tiles + t + 1;
            const std::string what =
                std::to_string(n) + "x" + std::to_string(n) + " tile " + std::to_string(t);
            const auto layout = LayOut(option, A4Portrait, index);
            // Only the first tile of a source page is not a later one, even though its index here
            // is above 1.
            EXPECT_EQ(layout.laterTile, t != 0) << what;
            ASSERT_EQ(layout.cells.size(), 1u) << what;
            const CellLayout& cell = layout.cells[0];
            // Both optionals are dereferenced below, so the test stops here if either is empty.
            ASSERT_TRUE(cell.transform && cell.clip) << what;
            // Tiles run along a row before the next row starts: with n = 3, tile 5 is in column 2
            // of row 1.
            EXPECT_EQ(cell.placement.column, t % n) << what;
            EXPECT_EQ(cell.placement.row, t / n) << what;
            // What of the page this tile's printable area shows: one N-th of the
            // printable area in each direction, tile (c, r) at (c, r); tiles next to
            // each other meet without gap or overlap.
            const Rect shown = InverseMapRect(*cell.transform, layout.sheetClip);
            const float tolerance = 2e-3f;
            EXPECT_NEAR(shown.x, printable.x + (t % n) * printable.width / n, tolerance) << what;
            EXPECT_NEAR(shown.y, printable.y + (t / n) * printable.height / n, tolerance) << what;
            EXPECT_NEAR(shown.width, printable.width / n, tolerance) << what;
            EXPECT_NEAR(shown.height, printable.height / n, tolerance) << what;
            // The cell's clip is not cut down to the tile. What limits the output to one tile is
            // the sheet's clip, so the two must be applied together.
            EXPECT_NEAR(cell.clip->width, printable.width, tolerance)
                << "the cell keeps the page's printable area";
            EXPECT_EQ(layout.marks, SheetMarkKind::CutOutMarks) << what;
            EXPECT_EQ(layout.markArea.width, layout.sheetClip.width) << what;
            // The poster grows by using more sheets, not larger ones, so the page size has to come
            // through exactly and no tolerance is allowed.
            EXPECT_EQ(layout.outputSize.width, A4Portrait.width) << what;
            EXPECT_EQ(layout.outputSize.height, A4Portrait.height) << what;
        }
    }
}

TEST(SheetLayout, PosterFirstTilesOfEachPage)
{
    const XpsEditOption option = Poster(3);
    // Three source pages of nine tiles each, so new pages begin at the indexes 1, 10 and 19.
    for (std::uint32_t index = 1; index <= 27; ++index) {
        const auto layout = LayOut(option, A4Portrait, index);
        EXPECT_EQ(layout.laterTile, index != 1 && index != 10 && index != 19) << index;
        EXPECT_EQ(layout.marks, SheetMarkKind::None) << "no cut-out lines asked for";
    }
}

TEST(SheetLayout, FitToPaper)
{
    struct Case
    {
        const char* name;
        Size page;
        PaperSizeInfo paper;
        Margin margin;
        // Expected paper size in XPS units; the factor below it is the one scale used for both
        // directions.
        Size scaled;
        double factor;
    };
    const PaperSizeInfo a4ToLetter{210000, 297000, 215900, 279400};
    const PaperSizeInfo a4ToA3{210000, 297000, 297000, 420000};
    // The smaller of the two side ratios wins. For A4 to Letter the width would allow 215900 /
    // 210000 = 1.028, but the height only 279400 / 297000 = 0.941. The expected paper sides are
    // the page's sides times these ratios, so the height is 1122.5 * 0.94074 = 1055.98 and not the
    // round 1056 of 11 inches. For the landscape page the paper turns with it. With margins the
    // ratio is taken between the printable heights, which gives about 0.939.
    const Case cases[] = {
        {"A4 to Letter", A4Portrait, a4ToLetter, {}, {816.0f, 1055.98f}, 279400.0 / 297000},
        {"landscape A4 to Letter", A4Landscape, a4ToLetter, {}, {1055.98f, 816.0f}, 279400.0 / 297000},
        {"A4 to A3", A4Portrait, a4ToA3, {}, {1122.52f, 1587.37f}, 420000.0 / 297000},
        {"A4 to Letter with margins",
         A4Portrait,
         a4ToLetter,
         {423, 423, 423, 423},
         {816.0f, 1055.98f},
         (1055.98 - 2 * 15.9874) / (1122.5 - 2 * 15.9874)},
    };
    for (const auto& c : cases) {
        XpsEditOption option;
        option.scalingOption.scalingOptionType = ScalingOptionType::FitToPaper;
        option.scalingOption.paperSizeInfo = c.paper;
        option.margin = c.margin;
        const auto layout = LayOut(option, c.page, 1);
        EXPECT_TRUE(layout.composed && layout.scaled) << c.name;
        EXPECT_NEAR(layout.scaledSize.width, c.scaled.width, 0.01f) << c.name;
        EXPECT_NEAR(layout.scaledSize.height, c.scaled.height, 0.01f) << c.name;
        // The output page takes over the scaled size as it is, hence the exact comparison.
        EXPECT_EQ(layout.outputSize.width, layout.scaledSize.width) << c.name;
        EXPECT_EQ(layout.outputSize.height, layout.scaledSize.height) << c.name;
        ASSERT_EQ(layout.cells.size(), 1u);
        EXPECT_NEAR(layout.cells[0].placement.scale, c.factor, 1e-4) << c.name;
        // Fitting needs no cell clip; the checks below show that the printable area already ends
        // inside the sheet's clip.
        EXPECT_FALSE(layout.cells[0].clip.has_value()) << c.name;
        // The printable area's top-left corner stays; the scaled printable area
        // fits the new paper's printable area.
        const PageMargins m = ConvertMargins(c.margin);
        const Rect page{m.left, m.top, c.page.width - m.left - m.right, c.page.height - m.top - m.bottom};
        // Scaling about the page origin would move the corner to scale * margin, so the transform
        // must also carry an offset that brings it back to the margin.
        const Rect placed = MapRect(*layout.cells[0].transform, page);
        EXPECT_NEAR(placed.x, m.left, 1e-3f) << c.name;
        EXPECT_NEAR(placed.y, m.top, 1e-3f) << c.name;
        EXPECT_TRUE(Inside(placed, layout.sheetClip, 0.01f)) << c.name;
        // The margins are not scaled with the page: the new paper loses the same left and right
        // widths as the old one.
        EXPECT_NEAR(layout.sheetClip.width, layout.scaledSize.width - m.left - m.right, 1e-3f) << c.name;
    }
}

TEST(SheetLayout, CustomSquareKeepsThePaper)
{
    // Shrinking, unchanged size and enlarging; a rate of 100 must give the identity matrix, since
    // l - 1 * l is 0.
    for (std::uint32_t rate : {25u, 50u, 100u, 400u}) {
        XpsEditOption option;
        option.scalingOption.scalingOptionType = ScalingOptionType::CustomSquare;
        option.scalingOption.scalingRate = rate;
        option.margin = {423, 423, 423, 423};
        const auto layout = LayOut(option, A4Portrait, 3);
        // The flag is about the paper, not the content: it stays false although the cell is
        // scaled.
        EXPECT_FALSE(layout.scaled) << rate;
        EXPECT_EQ(layout.outputSize.width, A4Portrait.width) << rate;
        ASSERT_EQ(layout.cells.size(), 1u);
        const float s = rate / 100.0f;
        const float l = ConvertMargins(option.margin).left;
        // The offset keeps the printable corner in place: a point at l goes to s * l + (l - s * l)
        // = l. With l near 15.99, a rate of 50 gives an offset of about 7.99 and 400 gives about
        // -47.96. One value serves for x and y because all margins are equal.
        ExpectMatrix(*layout.cells[0].transform, {s, 0, 0, s, l - s * l, l - s * l}, 1e-3f,
                     std::to_string(rate));
    }
}

TEST(SheetLayout, ScalingGivesWayToTheLayouts)
{
    XpsEditOption option;
    option.scalingOption.scalingOptionType = ScalingOptionType::CustomSquare;
    option.scalingOption.scalingRate = 50;
    option.nUpSettings.nUpNum = 4;
    const auto layout = LayOut(option, A4Portrait, 1, 3);
    // The value must be the grid kind alone, so custom scaling may not be combined with it.
    EXPECT_EQ(layout.cells[0].placement.kinds, LayoutKind::NUpGrid);
    EXPECT_FLOAT_EQ(layout.cells[0].transform->m11, 0.5f) << "the 4-up scale, not the custom one";
}

TEST(SheetLayout, PlainPagesKeepTheirVisuals)
{
    const float w = A4Portrait.width;
    const float h = A4Portrait.height;
    {
        // An untouched layout has no cells, so code that reads the first cell has to look at this
        // flag first.
        const auto layout = LayOut({}, A4Portrait, 1);
        EXPECT_TRUE(layout.untouched) << "nothing to edit";
        EXPECT_TRUE(layout.cells.empty());
    }
    {
        XpsEditOption option;
        option.isMirrorPrint = true;
        const auto layout = LayOut(option, A4Portrait, 1);
        EXPECT_FALSE(layout.composed) << "mirror alone needs no canvas";
        ASSERT_EQ(layout.cells.size(), 1u);
        // The matrix sends x to w - x and leaves y alone. Without the offset w the page would land
        // left of the sheet.
        ExpectMatrix(*layout.cells[0].transform, {-1, 0, 0, 1, w, 0}, 1e-4f, "mirror");
        EXPECT_FALSE(layout.cells[0].clip.has_value());
        EXPECT_EQ(layout.outputSize.width, w);
        // A visual with its own transform is moved first, then mirrored.
        ExpectMatrix(layout.cells[0].ForVisual(Matrix{1, 0, 0, 1, 10, 20}), {-1, 0, 0, 1, w - 10, 20}, 1e-3f,
                     "mirror after the visual's own transform");
    }
    {
        XpsEditOption option;
        option.isRotate90DegreesClockwise = true;
        const auto layout = LayOut(option, A4Portrait, 1);
        EXPECT_FALSE(layout.composed);
        // x becomes h - y and y becomes x, so the top-left corner moves to the top right of a
        // sheet that is h wide, and the bottom-left corner moves to the origin.
        ExpectMatrix(*layout.cells[0].transform, {0, 1, -1, 0, h, 0}, 1e-4f, "one quarter turn");
        EXPECT_EQ(layout.outputSize.width, h) << "width and height exchanged";
        EXPECT_EQ(layout.outputSize.height, w);
    }
    {
        XpsEditOption option;
        option.isEvenPage180Degrees = true;
        // With this option set, an odd page still gets a cell, whose matrix must be exactly the
        // identity; the tolerance is 0.
        ExpectMatrix(*LayOut(option, A4Portrait, 1).cells[0].transform, {1, 0, 0, 1, 0, 0}, 0,
                     "odd page stays");
        // A half turn sends (x, y) to (w - x, h - y), so the size of the page stays the same.
        ExpectMatrix(*LayOut(option, A4Portrait, 2).cells[0].transform, {-1, 0, 0, -1, w, h}, 1e-4f,
                     "even page turned");
    }
    {
        XpsEditOption option;
        // Packed as alpha, red, green, blue: opaque, with a slightly lower blue.
        option.specialOptions.backgroundColor = 0xFFFFFFE0u;
        const auto layout = LayOut(option, A4Portrait, 1);
        EXPECT_FALSE(layout.composed);
        EXPECT_EQ(layout.background, 0xFFFFFFE0u);
    }
}

TEST(SheetLayout, TwoUpSheetsAreTurnedUnlessThePageIsTurnedToo)
{
    XpsEditOption option;
    option.nUpSettings.nUpNum = 2;
    // Two portrait pages stand side by side on a sheet as wide as a page is high, so the output is
    // landscape without any transform of the sheet as a whole.
    auto layout = LayOut(option, A4Portrait, 1, 1);
    EXPECT_EQ(layout.outputSize.width, A4Portrait.height);
    EXPECT_EQ(layout.outputSize.height, A4Portrait.width);
    EXPECT_FALSE(layout.sheetTransform.has_value());

    // The option still asks for 2-up; the quarter turn is added to it and brings the output back
    // to portrait.
    option.isRotate90DegreesClockwise = true;
    layout = LayOut(option, A4Portrait, 1, 1);
    EXPECT_EQ(layout.outputSize.width, A4Portrait.width);
    EXPECT_EQ(layout.outputSize.height, A4Portrait.height);
    ASSERT_TRUE(layout.sheetTransform.has_value());
    // The sheet (H wide, W high) is turned onto the page (W wide, H high).
    ExpectMatrix(*layout.sheetTransform, {0, 1, -1, 0, A4Portrait.width, 0}, 1e-4f, "turned 2-up sheet");
}

TEST(SheetLayout, BindingOffsetAloneMovesTheSheetAndClipsTheCells)
{
    struct Case
    {
        const char* name;
        TwoSidedType type;
        bool landscape;
        std::uint32_t index;
        // Expected shift of the sheet in XPS units; positive values go right and down.
        float dx, dy;
    };
    // The offset is given in micrometres, unlike the margins: 3000 is 3 mm, or about 11.34 units.
    const float o = static_cast<float>(MicrometresToXpsUnits(3000));
    // Three choices decide the shift. The bound edge and the orientation select the axis: the long
    // edge shifts portrait pages sideways and landscape pages down. Binding at the right or bottom
    // reverses the sign, and so does an even index, the back of a sheet. In the last case both
    // reversals apply and cancel out, which leaves +o.
    const Case cases[] = {
        {"long edge, front", TwoSidedType::LongEdge_LeftOrTop, false, 1, o, 0},
        {"long edge, back", TwoSidedType::LongEdge_LeftOrTop, false, 2, -o, 0},
        {"long edge from the right", TwoSidedType::LongEdge_RightOrBottom, false, 1, -o, 0},
        {"short edge", TwoSidedType::ShortEdge_LeftOrTop, false, 3, 0, o},
        {"long edge of landscape pages", TwoSidedType::LongEdge_LeftOrTop, true, 1, 0, o},
        {"short edge of landscape pages", TwoSidedType::ShortEdge_RightOrBottom, true, 2, o, 0},
    };
    for (const auto& c : cases) {
        XpsEditOption option;
        option.twoSidedBookletOption = TwoSidedBookletOption::TwoSided;
        option.twoSidedSettings = {c.type, 3000};
        option.margin = {423, 423, 423, 423};
        const Size page = c.landscape ? A4Landscape : A4Portrait;
        const auto layout = LayOut(option, page, c.index, 0, c.landscape);
        EXPECT_TRUE(layout.composed) << c.name;
        ASSERT_EQ(layout.cells.size(), 1u);
        // The shift is held by the sheet's transform alone, so whoever draws the cells must apply
        // that too, and must accept a cell without a matrix.
        EXPECT_FALSE(layout.cells[0].transform.has_value()) << c.name << ": the cell gets no transform";
        EXPECT_TRUE(layout.cells[0].clip.has_value()) << c.name << ": but the printable area as clip";
        ASSERT_TRUE(layout.sheetTransform.has_value()) << c.name;
        ExpectMatrix(*layout.sheetTransform, {1, 0, 0, 1, c.dx, c.dy}, 1e-4f, c.name);
        // The content moves on paper of unchanged size.
        EXPECT_EQ(layout.outputSize.width, page.width) << c.name;
    }
}

} // namespace

namespace {

// A page that leaves nothing to lay out is refused with a clear error instead
// of matrices of infinities or negative scales.
TEST(SheetLayout, PagesWithoutRoomAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(XpsEditOption&)> set;
        Size page;
        // A part of the expected error text, so the rest of the wording may change.
        const char* message;
    };
    const Case cases[] = {
        {"4-up, margins wider than the page",
         [](XpsEditOption& o) {
             o.nUpSettings.nUpNum = 4;
             // The horizontal margins add up to 250 mm on a page 210 mm wide, which would give a
             // negative printable width.
             o.margin = {423, 423, 15000, 10000};
         },
         A4Portrait, "printable area"},
        {"booklet, margins exactly as high as the page",
         [](XpsEditOption& o) {
             o.twoSidedBookletOption = TwoSidedBookletOption::Booklet;
             // Twice 148.5 mm uses up the 297 mm height of A4.
             o.margin = {14850, 14850, 0, 0};
         },
         A4Portrait, "printable area"},
        {"poster of an empty page", [](XpsEditOption& o) { o.posterSettings.oneInNxNPages = 2; }, Size{0, 0},
         "page size"},
        {"2-up of a page of negative width", [](XpsEditOption& o) { o.nUpSettings.nUpNum = 2; },
         Size{-793.7f, 1122.5f}, "page size"},
        {"mirror of a page without height", [](XpsEditOption& o) { o.isMirrorPrint = true; }, Size{793.7f, 0},
         "page size"},
        {"fit to a paper narrower than the margins",
         [](XpsEditOption& o) {
             o.scalingOption.scalingOptionType = ScalingOptionType::FitToPaper;
             // The target is 1 mm wide, while the two side margins need 8.46 mm. The source page
             // itself has room enough, so the check has to look at the new paper as well.
             o.scalingOption.paperSizeInfo = {210000, 297000, 1000, 297000};
             o.margin = {423, 423, 423, 423};
         },
         A4Portrait, "printable area"},
        {"custom scaling of a page without printable area",
         [](XpsEditOption& o) {
             o.scalingOption.scalingOptionType = ScalingOptionType::CustomSquare;
             o.scalingOption.scalingRate = 50;
             // A single margin of 300 mm is already wider than the page.
             o.margin = {0, 0, 30000, 0};
         },
         A4Portrait, "printable area"},
    };
    for (const auto& c : cases) {
        XpsEditOption option;
        c.set(option);
        try {
            LayOut(option, c.page, 1, 0);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << c.name << ": laid out";
        } catch (const Platform::Xps::XpsError& error) {
            EXPECT_EQ(error.Code(), Platform::Xps::Codes::E_INVALIDARG_) << c.name;
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": " << error.what();
        }
    }

    // A printable area of one unit is small, but it can be laid out.
    XpsEditOption option;
    option.nUpSettings.nUpNum = 4;
    const PageMargins m = ConvertMargins({423, 423, 423, 423});
    option.margin = {423, 423, 423, 423};
    // Twice the margin plus one leaves a printable area of 1 x 1 on a page of about 33 units a
    // side, so the limit lies at zero and not at some practical minimum size.
    EXPECT_NO_THROW(LayOut(option, Size{2 * m.left + 1, 2 * m.top + 1}, 1, 3));
    // A page without anything to edit is never looked at.
    EXPECT_TRUE(LayOut({}, Size{0, 0}, 1).untouched);
}

} // namespace
