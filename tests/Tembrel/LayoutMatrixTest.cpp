// The layout matrices: each kind step, the binding offset, mirror, quarter
// turns and the composition, with the numbers the composition relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "Tembrel/LayoutMatrix.h"
#include "Tembrel/LayoutTestSupport.h"

namespace {

using namespace Tembrel;
using namespace Lumetra::Testing::Tembrel;

// 210 by 297 mm in units of 1/96 inch: 210 * 96 / 25.4 is about 793.7.
constexpr Size A4{793.7f, 1122.5f};

// A cell placed on a sheet: margins, the preceding translation by (L, T).
LayoutPlacement Cell(std::uint32_t kind, PageMargins margins = {})
{
    LayoutPlacement p;
    p.kinds = kind;
    p.margins = margins;
    // The kind step has to allow for content already moved by the margins; without margins this is
    // the identity.
    p.preceding = TranslationMatrix(margins.left, margins.top);
    p.compose = 1;
    return p;
}

TEST(LayoutMatrix, UnitConversions)
{
    // The values are hundredths of a millimetre in the order top, bottom, left, right. 1000 is 10
    // mm, and 10 * 96 / 25.4 gives 37.795.
    const PageMargins m = ConvertMargins({423, 500, 1000, 0});
    // Compared exactly, so the product must be formed in double and narrowed to float once at the
    // end.
    EXPECT_EQ(m.top, static_cast<float>(423 * 96.0 / 25.4 / 100.0));
    EXPECT_FLOAT_EQ(m.top, 15.987402f);
    EXPECT_FLOAT_EQ(m.bottom, 18.897638f);
    EXPECT_FLOAT_EQ(m.left, 37.795276f);
    EXPECT_EQ(m.right, 0.0f);
    // 25400 micrometres are one inch, hence 96 units.
    EXPECT_DOUBLE_EQ(MicrometresToXpsUnits(25400), 96.0);
    EXPECT_DOUBLE_EQ(MicrometresToXpsUnits(-1000), -96.0 / 25.4);
}

TEST(LayoutMatrix, FourUpOfA4WithoutMarginsHalvesThePage)
{
    struct Case
    {
        std::uint32_t column, row;
        float x, y;
    };
    const Case cells[] = {
        {0, 0, 0, 0}, {1, 0, A4.width / 2, 0}, {0, 1, 0, A4.height / 2}, {1, 1, A4.width / 2, A4.height / 2}};
    for (const auto& c : cells) {
        // Column and row count from 0 and the scale is 1 / grid. Cell (1, 1) therefore starts at
        // half the width and half the height, (396.85, 561.25).
        LayoutPlacement p = Cell(LayoutKind::NUpGrid);
        p.grid = 2;
        p.column = c.column;
        p.row = c.row;
        ExpectMatrix(BuildLayoutMatrix(p, A4), {0.5f, 0, 0, 0.5f, c.x, c.y}, 1e-3f, "4-up cell");
    }
}

TEST(LayoutMatrix, TwoUpOfA4PortraitWithoutMargins)
{
    LayoutPlacement p = Cell(LayoutKind::TwoUp);
    const Matrix first = BuildLayoutMatrix(p, A4);
    p.column = 1;
    const Matrix second = BuildLayoutMatrix(p, A4);
    // The scale is 793.7 / 1122.5. It makes the page 561.2 wide, half of the turned sheet, and
    // 793.7 high, its full height, so both directions fit with one factor.
    EXPECT_NEAR(first.m11, 0.7071f, 1e-4f);
    EXPECT_EQ(first.m11, first.m22);
    EXPECT_NEAR(first.m31, 0.0f, 0.05f);
    // The second page starts where the first one ends, at 793.7 * 0.7071.
    EXPECT_NEAR(second.m31, 561.2f, 0.1f);
    EXPECT_NEAR(first.m32, 0.0f, 0.05f);
    EXPECT_NEAR(second.m32, 0.0f, 0.05f);
    // Both halves lie inside a sheet 1122.5 wide and 793.7 high.
    EXPECT_LE(Map(second, A4.width, A4.height).x, A4.height + 0.05f);
    EXPECT_LE(Map(second, A4.width, A4.height).y, A4.width + 0.05f);
}

TEST(LayoutMatrix, TwoUpHalvesLieSymmetricAboutTheFoldAndTheOffsetMovesThemApart)
{
    // Opposite margins differ, because with equal ones the fold would lie at the middle of the
    // paper and a mix-up of sides would not show.
    const Margin uneven[] = {{423, 423, 635, 300}, {300, 900, 500, 200}, {500, 200, 300, 900}};
    for (const Margin& margin : uneven) {
        const PageMargins margins = ConvertMargins(margin);
        for (bool landscape : {false, true}) {
            const Size page = landscape ? Size{A4.height, A4.width} : A4;
            // The sheet is the page turned; its fold runs across the middle of the
            // long side, through the middle of its printable area.
            const double sheetLong = landscape ? page.width : page.height;
            // The middle of the printable stretch from a to L - b is (L + a - b) / 2. In portrait
            // with 3 mm at the top and 9 mm at the bottom this is (1122.5 + 11.34 - 34.02) / 2 =
            // 549.91, not 561.25.
            const double fold = landscape ? (sheetLong + margins.left - margins.right) / 2
                                          : (sheetLong + margins.top - margins.bottom) / 2;
            for (std::int32_t offset : {0, 5000}) {
                LayoutPlacement p = Cell(LayoutKind::TwoUp, margins);
                p.landscape = landscape ? 1 : 0;
                p.bindingOffset = offset;
                const Matrix first = BuildLayoutMatrix(p, page);
                p.column = 1;
                const Matrix second = BuildLayoutMatrix(p, page);
                // Printable areas of the two pages on the sheet.
                const Point firstEnd = Map(first, page.width - margins.right, page.height - margins.bottom);
                const Point secondStart = Map(second, margins.left, margins.top);
                // Both halves stay inside the sheet's printable area; a gutter moves
                // them outwards by its width.
                const Point firstStart = Map(first, margins.left, margins.top);
                const Point secondEnd = Map(second, page.width - margins.right, page.height - margins.bottom);
                // In portrait the sheet's long side is the page's height, so the top and bottom
                // margins bound a distance measured along x. In landscape the halves follow each
                // other along y, bounded by left and right.
                const double sheetStart = landscape ? margins.left : margins.top;
                const double sheetEnd = sheetLong - (landscape ? margins.right : margins.bottom);
                const double gutter = MicrometresToXpsUnits(offset);
                EXPECT_GE((landscape ? firstStart.y : firstStart.x), sheetStart - gutter - 1e-3)
                    << "landscape " << landscape << ", offset " << offset << ", top " << margin.Top;
                EXPECT_LE((landscape ? secondEnd.y : secondEnd.x), sheetEnd + gutter + 1e-3)
                    << "landscape " << landscape << ", offset " << offset << ", top " << margin.Top;
                // Distances from the fold to the nearest printable edge on either side; equal
                // values mean symmetry, with or without a gutter.
                const double before = fold - (landscape ? firstEnd.y : firstEnd.x);
                const double after = (landscape ? secondStart.y : secondStart.x) - fold;
                EXPECT_NEAR(before, after, 0.01)
                    << "landscape " << landscape << ", offset " << offset << ", top " << margin.Top;
                if (offset != 0) {
                    // The copy still has column 1, so this compares the second half with itself.
                    // That half moves by the whole offset, 18.9 units for 5000; by the symmetry
                    // above the first moves as far the other way, and the gap grows by twice the
                    // offset.
                    LayoutPlacement flat = p;
                    flat.bindingOffset = 0;
                    const Point without = Map(BuildLayoutMatrix(flat, page), margins.left, margins.top);
                    EXPECT_NEAR((landscape ? secondStart.y - without.y : secondStart.x - without.x),
                                MicrometresToXpsUnits(offset), 1e-3);
                }
            }
        }
    }
}

TEST(LayoutMatrix, PosterTwoByTwoWithoutMargins)
{
    LayoutPlacement p = Cell(LayoutKind::Poster);
    p.grid = 2;
    p.column = 1;
    // Column 1 shows the right half of the page: x = W / 2 lands on 0 and x = W on W.
    const Matrix tile = BuildLayoutMatrix(p, A4);
    ExpectMatrix(tile, {2, 0, 0, 2, -A4.width, 0}, 1e-3f, "tile (1, 0) maps x to 2x - W");
}

TEST(LayoutMatrix, ScalingKeepsTheTopLeftOfThePrintableArea)
{
    const PageMargins margins = ConvertMargins({500, 500, 700, 700});
    // Factors on both sides of 1, so shrinking and enlarging must both leave the corner in place.
    for (double scale : {0.25, 0.939, 4.0}) {
        LayoutPlacement p = Cell(LayoutKind::Scaling, margins);
        p.scale = scale;
        const Matrix m = BuildLayoutMatrix(p, A4);
        const Point corner = Map(m, margins.left, margins.top);
        EXPECT_NEAR(corner.x, margins.left, 1e-3);
        EXPECT_NEAR(corner.y, margins.top, 1e-3);
        // A second point shows that distances from the corner are scaled, not distances from the
        // paper's edge. At scale 4 with a left margin of 26.46, x becomes 26.46 + 400.
        const Point further = Map(m, margins.left + 100, margins.top + 50);
        EXPECT_NEAR(further.x, margins.left + 100 * scale, 1e-3);
        EXPECT_NEAR(further.y, margins.top + 50 * scale, 1e-3);
    }
}

// Each kind on its own and two pairs, which fix the order of the steps. Offset then mirror takes x
// to w - (x + o), so the translation is w - o; the other order would give w + o.
TEST(LayoutMatrix, SheetSteps)
{
    const float w = A4.width;
    const float h = A4.height;
    const float o = static_cast<float>(MicrometresToXpsUnits(1000));
    struct Case
    {
        const char* name;
        std::uint32_t kinds;
        std::uint8_t quarterTurns;
        std::int32_t offset;
        // 0 moves along x, 1 along y.
        std::uint8_t edge;
        Matrix expected;
    };
    using namespace LayoutKind;
    const Case cases[] = {
        {"one quarter turn of the identity", QuarterTurns, 1, 0, 0, {0, 1, -1, 0, h, 0}},
        {"two quarter turns", QuarterTurns, 2, 0, 0, {-1, 0, 0, -1, w, h}},
        {"three quarter turns", QuarterTurns, 3, 0, 0, {0, -1, 1, 0, 0, w}},
        {"no quarter turn", QuarterTurns, 0, 0, 0, {1, 0, 0, 1, 0, 0}},
        {"mirror", Mirror, 0, 0, 0, {-1, 0, 0, 1, w, 0}},
        {"mirror then one quarter turn", Mirror | QuarterTurns, 1, 0, 0, {0, -1, -1, 0, h, w}},
        {"offset along x", BindingOffset, 0, 1000, 0, {1, 0, 0, 1, o, 0}},
        {"offset along y", BindingOffset, 0, 1000, 1, {1, 0, 0, 1, 0, o}},
        {"negative offset", BindingOffset, 0, -1000, 0, {1, 0, 0, 1, -o, 0}},
        {"offset then mirror", BindingOffset | Mirror, 0, 1000, 0, {-1, 0, 0, 1, w - o, 0}},
    };
    for (const auto& c : cases) {
        // No preceding matrix is set here, so the expected values are those of the steps alone.
        LayoutPlacement p;
        p.kinds = c.kinds;
        p.quarterTurns = c.quarterTurns;
        p.bindingOffset = c.offset;
        p.offsetEdge = c.edge;
        ExpectMatrix(BuildLayoutMatrix(p, A4), c.expected, 1e-4f, c.name);
    }
}

TEST(LayoutMatrix, QuarterTurnsMapTheSheetOntoTheTurnedSheet)
{
    // A turned sheet W x H is H x W: its corners map onto the corners of the turned rectangle.
    for (std::uint8_t turns : {1, 3}) {
        LayoutPlacement p;
        p.kinds = LayoutKind::QuarterTurns;
        p.quarterTurns = turns;
        const Matrix m = BuildLayoutMatrix(p, A4);
        for (const Point corner :
             {Point{0, 0}, Point{A4.width, 0}, Point{0, A4.height}, Point{A4.width, A4.height}}) {
            const Point turned = Map(m, corner.x, corner.y);
            // Each coordinate must be 0 or the turned extent, x against the old height and y
            // against the old width. This does not tell which corner was hit; the origin check
            // below does. The cast prints the count as a number, since a uint8_t would be streamed
            // as a character.
            EXPECT_TRUE(std::fabs(turned.x) < 1e-3f || std::fabs(turned.x - A4.height) < 1e-3f) << int(turns);
            EXPECT_TRUE(std::fabs(turned.y) < 1e-3f || std::fabs(turned.y - A4.width) < 1e-3f) << int(turns);
        }
        // Clockwise: the top-left corner goes to the top right.
        const Point origin = Map(m, 0, 0);
        // One turn sends the origin to (h, 0), three turns send it to (0, w). Swapped directions
        // would pass the corner checks but not these.
        EXPECT_NEAR(origin.x, turns == 1 ? A4.height : 0.0f, 1e-3f);
        EXPECT_NEAR(origin.y, turns == 1 ? 0.0f : A4.width, 1e-3f);
    }
}

TEST(LayoutMatrix, ComposingAppliesThePrecedingMatrixFirstAndSnapsTinyEntries)
{
    LayoutPlacement p;
    p.compose = 1;
    // No kind is set, so the result is the preceding matrix after snapping. The limit 2^-19 is
    // about 1.9e-6, between the 1e-7 and the 1e-5 used here.
    p.preceding = {1, 1e-7f, 0, 1, 0, 0};
    EXPECT_EQ(BuildLayoutMatrix(p, A4).m12, 0.0f) << "1e-7 is written as 0";
    p.preceding = {1, 1e-5f, 0, 1, 0, 0};
    EXPECT_EQ(BuildLayoutMatrix(p, A4).m12, 1e-5f) << "above 2^-19 the entry stays";
    p.preceding = {1e-7f, 0, 0, 1, 1e-7f, 0};
    // Clearing a tiny scale would collapse the content onto a line, whereas a tiny shear or shift
    // can be dropped.
    EXPECT_EQ(BuildLayoutMatrix(p, A4).m11, 1e-7f) << "m11 and m22 are never snapped";
    EXPECT_EQ(BuildLayoutMatrix(p, A4).m31, 0.0f);

    // An existing transform (scale 2, move by 10) followed by a mirror: the
    // content is scaled and moved first, then mirrored across the page.
    p.preceding = {2, 0, 0, 2, 10, 0};
    p.kinds = LayoutKind::Mirror;
    const Matrix m = BuildLayoutMatrix(p, A4);
    const Point mapped = Map(m, 5, 7);
    // (5, 7) becomes (20, 14) and then (773.7, 14). Mirroring first would give x = 2 * 788.7 + 10
    // = 1587.4, off the page.
    EXPECT_NEAR(mapped.x, A4.width - (2 * 5 + 10), 1e-3f);
    EXPECT_NEAR(mapped.y, 14, 1e-3f);
}

} // namespace
