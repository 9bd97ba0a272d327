// Sheets of several pages: N-up in every count and presentation direction on
// portrait and landscape pages, and booklet halves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tembrel/LayoutTestSupport.h"

namespace {

using namespace Tembrel;
using namespace Lumetra::Testing::Tembrel;

// In XPS units of 1/96 inch, so about 0.003 mm: enough for float rounding, far below a visible
// shift.
constexpr float Tolerance = 0.01f;

// Used for failure messages only. The default branch stands for DownThenLeft and also gives the
// compiler a return on every path.
const char* OrderName(NUpPageOrder order)
{
    switch (order) {
    case NUpPageOrder::RightThenDown:
        return "RightThenDown";
    case NUpPageOrder::DownThenRight:
        return "DownThenRight";
    case NUpPageOrder::LeftThenDown:
        return "LeftThenDown";
    default:
        return "DownThenLeft";
    }
}

// Where the printable area of each page of the sheet lands.
std::vector<Rect> CellAreas(const SheetLayout& layout)
{
    std::vector<Rect> areas;
    for (const CellLayout& cell : layout.cells) {
        // A non-fatal check, since the fatal ones cannot be used in a function that returns a
        // value. The fallbacks below keep one area per cell, so indexes still match the pages.
        EXPECT_TRUE(cell.transform.has_value() && cell.clip.has_value());
        // The clip is in the page's own coordinates; mapping it through the cell's transform gives
        // its place on the sheet.
        areas.push_back(MapRect(cell.transform.value_or(Matrix{}), cell.clip.value_or(Rect{})));
    }
    return areas;
}

// Page k + 1 follows page k in the presentation direction: along the first
// axis while the line of g cells is not full, then at the start of the next line.
void ExpectPresentationOrder(const std::vector<Rect>& cells, std::uint32_t g, NUpPageOrder order,
                             const std::string& what)
{
    const bool acrossFirst = order == NUpPageOrder::RightThenDown || order == NUpPageOrder::LeftThenDown;
    const bool fromRight = order == NUpPageOrder::LeftThenDown || order == NUpPageOrder::DownThenLeft;
    // Written as k + 1 < size because size() - 1 would wrap around for an empty list.
    for (std::size_t k = 0; k + 1 < cells.size(); ++k) {
        const Rect a = cells[k];
        const Rect b = cells[k + 1];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        // With g = 3, the steps from page 1 to 2 and from 2 to 3 stay on the line (1 % 3 and 2 % 3
        // are not 0), while the step from 3 to 4 starts a new one (3 % 3 is 0).
        const bool sameLine = (k + 1) % g != 0;
        if (acrossFirst) {
            if (sameLine) {
                EXPECT_NEAR(dy, 0, Tolerance) << what << " page " << k + 1;
                EXPECT_TRUE(fromRight ? dx < 0 : dx > 0) << what << " page " << k + 1;
            } else {
                EXPECT_GT(dy, 0) << what << " page " << k + 1 << " starts the next row";
                // A new row begins under the very first cell, whichever side that is, so this
                // holds for both horizontal directions.
                EXPECT_NEAR(b.x, cells[0].x, Tolerance) << what << " page " << k + 1;
            }
        } else if (sameLine) {
            EXPECT_NEAR(dx, 0, Tolerance) << what << " page " << k + 1;
            EXPECT_GT(dy, 0) << what << " page " << k + 1;
        } else {
            // A new column lies to the left or right of the last one by the order's direction, and
            // starts level with the first cell again.
            EXPECT_TRUE(fromRight ? dx < 0 : dx > 0)
                << what << " page " << k + 1 << " starts the next column";
            EXPECT_NEAR(b.y, cells[0].y, Tolerance) << what << " page " << k + 1;
        }
    }
}

TEST(SheetLayoutNUp, EveryCountAndDirectionOnPortraitAndLandscapeSheets)
{
    struct Count
    {
        std::int32_t pages;
        std::uint32_t grid; // cells per line; 0 for the two halves of a 2-up sheet
    };
    // The grid is made for 4, 9, 16 and 25 pages; other counts fill the first
    // cells of the 5 x 5 grid.
    const Count counts[] = {{2, 0}, {4, 2}, {6, 5}, {8, 5}, {9, 3}, {16, 4}};
    const NUpPageOrder orders[] = {NUpPageOrder::RightThenDown, NUpPageOrder::DownThenRight,
                                   NUpPageOrder::LeftThenDown, NUpPageOrder::DownThenLeft};
    // No margins, equal margins and four different ones. Only the last set can reveal two sides
    // being mixed up.
    const Margin margins[] = {{}, {423, 423, 423, 423}, {300, 900, 500, 200}};
    for (const Count& count : counts) {
        for (NUpPageOrder order : orders) {
            for (bool landscape : {false, true}) {
                for (const Margin& margin : margins) {
                    const std::string what = std::to_string(count.pages) + "-up " + OrderName(order) +
                                             (landscape ? " landscape" : " portrait") + " margins " +
                                             std::to_string(margin.Bottom);
                    XpsEditOption option;
                    option.nUpSettings = {count.pages, order, NUpBorderLine::SolidLine};
                    option.margin = margin;
                    const Size page = landscape ? A4Landscape : A4Portrait;
                    // The arguments are the sheet's first page, counted from 1, and the number of
                    // pages that follow it, hence pages - 1.
                    const auto layout = LayOut(option, page, 1, count.pages - 1, landscape);
                    ASSERT_TRUE(layout.composed) << what;
                    ASSERT_EQ(layout.cells.size(), static_cast<std::size_t>(count.pages)) << what;
                    const std::vector<Rect> cells = CellAreas(layout);
                    for (std::size_t i = 0; i < cells.size(); ++i) {
                        EXPECT_TRUE(Inside(cells[i], layout.sheetClip, Tolerance)) << what << " page " << i;
                        // All pages have one size here, so each cell must be as large as the
                        // first; any difference would mean uneven scaling.
                        EXPECT_NEAR(cells[i].width, cells[0].width, Tolerance) << what;
                        EXPECT_NEAR(cells[i].height, cells[0].height, Tolerance) << what;
                        // Comparing with earlier cells only checks each pair once: 120 pairs for
                        // 16 pages.
                        for (std::size_t j = 0; j < i; ++j) {
                            EXPECT_FALSE(Overlap(cells[i], cells[j], Tolerance))
                                << what << " pages " << j << ", " << i;
                        }
                    }
                    EXPECT_EQ(layout.marks, SheetMarkKind::BorderLines) << what;
                    if (count.grid == 0) {
                        // The halves lie side by side on the turned sheet of portrait
                        // pages, one above the other for landscape pages.
                        EXPECT_TRUE(layout.twoUp) << what;
                        // Two pages share a sheet turned by a quarter, so width and height swap.
                        // The values are passed on without arithmetic, which is why exact equality
                        // is expected.
                        EXPECT_EQ(layout.outputSize.width, page.height) << what;
                        EXPECT_EQ(layout.outputSize.height, page.width) << what;
                        // With two cells the four orders fall into two groups. LeftThenDown and
                        // DownThenLeft put page 1 on the far half: the right one for portrait
                        // pages, the lower one for landscape pages.
                        const bool firstAtEnd =
                            order == NUpPageOrder::LeftThenDown || order == NUpPageOrder::DownThenLeft;
                        // along follows the axis on which the halves are placed, x for portrait
                        // and y for landscape; across is the other axis, where they must line up.
                        const float along = landscape ? cells[1].y - cells[0].y : cells[1].x - cells[0].x;
                        const float across = landscape ? cells[1].x - cells[0].x : cells[1].y - cells[0].y;
                        EXPECT_TRUE(firstAtEnd ? along < 0 : along > 0) << what;
                        EXPECT_NEAR(across, 0, Tolerance) << what;
                        EXPECT_EQ(layout.markColumns, landscape ? 1u : 2u) << what;
                        EXPECT_EQ(layout.markRows, landscape ? 2u : 1u) << what;
                    } else {
                        EXPECT_FALSE(layout.twoUp) << what;
                        // Square grids keep the page's orientation, so here the output size is not
                        // swapped.
                        EXPECT_EQ(layout.outputSize.width, page.width) << what;
                        EXPECT_EQ(layout.outputSize.height, page.height) << what;
                        EXPECT_EQ(layout.cells[0].placement.grid, count.grid) << what;
                        // The lines are ruled for the whole grid even when pages are few: 6-up
                        // still expects 5 columns.
                        EXPECT_EQ(layout.markColumns, count.grid) << what;
                        ExpectPresentationOrder(cells, count.grid, order, what);
                    }
                }
            }
        }
    }
}

TEST(SheetLayoutNUp, FullGridsReachTheSheetsPrintableEdgesAndCentreTheRest)
{
    const Margin margins[] = {{423, 423, 635, 635}, {300, 900, 500, 200}, {900, 300, 200, 500}};
    // Only full squares fill their whole grid. With 6 or 8 pages the empty cells would break the
    // edge and centring checks below.
    for (std::int32_t pages : {4, 9, 16, 25}) {
        for (bool landscape : {false, true}) {
            for (const Margin& margin : margins) {
                XpsEditOption option;
                option.nUpSettings.nUpNum = pages;
                option.margin = margin;
                const Size page = landscape ? A4Landscape : A4Portrait;
                const auto layout = LayOut(option, page, 1, pages - 1, landscape);
                const auto cells = CellAreas(layout);
                // The minimum starts from a real cell because 0 would win at once. The maximum may
                // start at 0, since the cells lie at positive coordinates.
                float minX = cells[0].x, minY = cells[0].y, maxX = 0, maxY = 0;
                for (const Rect& r : cells) {
                    minX = std::min(minX, r.x);
                    minY = std::min(minY, r.y);
                    maxX = std::max(maxX, r.x + r.width);
                    maxY = std::max(maxY, r.y + r.height);
                }
                // The gaps are measured from the sheet's printable area, not from the paper's
                // edge, so unequal margins do not count as a lack of centring.
                const Rect sheet = layout.sheetClip;
                const float left = minX - sheet.x;
                const float right = sheet.x + sheet.width - maxX;
                const float top = minY - sheet.y;
                const float bottom = sheet.y + sheet.height - maxY;
                // One direction is filled edge to edge, the space left in the other is
                // split evenly between its two ends.
                const bool acrossFilled = std::fabs(left) < Tolerance && std::fabs(right) < Tolerance;
                const bool downFilled = std::fabs(top) < Tolerance && std::fabs(bottom) < Tolerance;
                const std::string what = std::to_string(pages) + (landscape ? " landscape" : " portrait") +
                                         ", margins " + std::to_string(margin.Top) + " " +
                                         std::to_string(margin.Left);
                EXPECT_TRUE(acrossFilled || downFilled) << what;
                // Holds in both cases: a filled direction has two gaps of 0, a centred one has two
                // equal gaps.
                EXPECT_NEAR(left, right, Tolerance) << what;
                EXPECT_NEAR(top, bottom, Tolerance) << what;
            }
        }
    }
}

TEST(SheetLayoutNUp, SheetsAreNumberedForTheOffsetAndTheEvenPageTurn)
{
    XpsEditOption option;
    option.nUpSettings.nUpNum = 4;
    option.twoSidedBookletOption = TwoSidedBookletOption::TwoSided;
    option.twoSidedSettings = {TwoSidedType::LongEdge_LeftOrTop, 2000};
    option.isEvenPage180Degrees = true;
    // 2000 micrometres are 2 mm, or 2 / 25.4 * 96 = 7.56 units.
    const float offset = static_cast<float>(MicrometresToXpsUnits(2000));
    // Sheet s (0-based) of 4-up starts with page 4 s + 1.
    const auto first = LayOut(option, A4Portrait, 1, 3);
    const auto second = LayOut(option, A4Portrait, 5, 3);
    // The sheet number, not the page index, decides between odd and even. Index 5 is odd, yet it
    // begins sheet 2 and must be treated as an even side.
    EXPECT_EQ(first.sheetNumber, 1u);
    EXPECT_EQ(second.sheetNumber, 2u);
    ASSERT_TRUE(first.sheetTransform && second.sheetTransform);
    const Matrix front = *first.sheetTransform;
    const Matrix back = *second.sheetTransform;
    EXPECT_NEAR(front.m31, offset, 1e-4f) << "odd sheets move away from the binding";
    EXPECT_EQ(front.m11, 1);
    // The even sheet is turned by 180 degrees after its offset, which was negated.
    EXPECT_EQ(back.m11, -1);
    EXPECT_EQ(back.m22, -1);
    // The even sheet first moves x to x - offset, then the turn maps that to width - (x - offset).
    // This leaves width + offset as the translation, so the offset shows up positive again.
    EXPECT_NEAR(back.m31, A4Portrait.width + offset, 1e-3f);
    EXPECT_NEAR(back.m32, A4Portrait.height, 1e-3f);
}

// Booklet pair (first, second): the first page is edited with index first + 1.
SheetLayout BookletSheet(const XpsEditOption& option, std::int32_t first, std::int32_t second, bool landscape)
{
    const Size page = landscape ? A4Landscape : A4Portrait;
    // A negative second page stands for a blank half, and then no page follows the first. Pair (1,
    // 6) becomes index 2 with one following page.
    return LayOut(option, page, static_cast<std::uint32_t>(first + 1), second < 0 ? 0 : 1, landscape);
}

TEST(SheetLayoutNUp, BookletPairsTakeTheirHalvesOfTheSheet)
{
    for (bool fromRight : {false, true}) {
        for (bool landscape : {false, true}) {
            XpsEditOption option;
            option.twoSidedBookletOption = TwoSidedBookletOption::Booklet;
            option.bookletSettings.twoSidedType =
                fromRight ? TwoSidedType::LongEdge_RightOrBottom : TwoSidedType::LongEdge_LeftOrTop;
            option.margin = {423, 423, 423, 423};
            const MatrixTransferProbe transfer(option);
            // Eight pages fit into a single booklet, so the pairs to check are all in entry 0.
            const auto booklets = transfer.GetBookletPagePair(8);
            ASSERT_EQ(booklets.size(), 1u);
            for (const auto& [first, second] : booklets[0]) {
                const std::string what = "pair (" + std::to_string(first) + ", " + std::to_string(second) +
                                         ")" + (fromRight ? " from the right" : "") +
                                         (landscape ? " landscape" : "");
                const auto layout = BookletSheet(option, first, second, landscape);
                ASSERT_EQ(layout.cells.size(), 2u) << what;
                EXPECT_TRUE(layout.twoUp) << what;
                const auto cells = CellAreas(layout);
                const float along = landscape ? cells[1].y - cells[0].y : cells[1].x - cells[0].x;
                // Left to right: on the front of a sheet (odd side) the first page is
                // the right half, the last page the left one; the back the other way
                // round. Right to left: mirrored.
                const bool firstOnSecondHalf = ((first + 1) % 2 == 1) != fromRight;
                EXPECT_TRUE(firstOnSecondHalf ? along < 0 : along > 0) << what;
                EXPECT_TRUE(Inside(cells[0], layout.sheetClip, Tolerance)) << what;
                EXPECT_TRUE(Inside(cells[1], layout.sheetClip, Tolerance)) << what;
                // In a booklet each pair is a side of its own, so the number is simply the index
                // and is not divided by the pages per sheet as in N-up.
                EXPECT_EQ(layout.sheetNumber, static_cast<std::uint32_t>(first + 1)) << what;
            }
        }
    }
}

TEST(SheetLayoutNUp, BookletGutterMovesBothHalvesAwayFromTheFold)
{
    XpsEditOption option;
    option.twoSidedBookletOption = TwoSidedBookletOption::Booklet;
    // Index 2 is an even side, so cell 0 is the left half and cell 1 the right one; the signs
    // below depend on that. This reference is taken before the offset is set.
    const auto flat = CellAreas(BookletSheet(option, 1, 6, false));
    option.bookletSettings.offset = 5000;
    const auto gutter = CellAreas(BookletSheet(option, 1, 6, false));
    // 5 mm are 18.9 units. Each half moves by the full amount, so the gap at the fold grows by
    // 37.8 units.
    const float o = static_cast<float>(MicrometresToXpsUnits(5000));
    EXPECT_NEAR(gutter[0].x - flat[0].x, -o, 1e-3f) << "the left half moves left";
    EXPECT_NEAR(gutter[1].x - flat[1].x, o, 1e-3f) << "the right half moves right";

    // A blank half: only the pair's first page is on the sheet.
    const auto single = BookletSheet(option, 0, MatrixTransfer::BlankBookletPairValue, false);
    ASSERT_EQ(single.cells.size(), 1u);
    // Columns count from 0. Index 1 is an odd side, which puts its first page on the right half.
    EXPECT_EQ(single.cells[0].placement.column, 1u) << "page 1 on the right half, the left one blank";
}

// Pages of other sizes and orientations than the sheet's first page, which
// the sheet is laid out from: each page is fitted whole into its own cell,
// unstretched, clipped only at its own printable edges, clear of the other
// cells and on the sheet. The cells are those of the first page's layout: a
// page a hair larger lands where a page of the first page's size does, and a
// page of exactly that size gets the very same matrix.
TEST(SheetLayoutNUp, PagesOfOtherSizesFitWholeIntoTheirCells)
{
    constexpr Size Narrow{396.8f, 1122.56f}; // 105 x 297 mm
    constexpr Size A4Wpf{793.6f, 1122.4f};
    constexpr Size A5Portrait{559.37f, 793.7f};
    constexpr Size A3Portrait{1122.5f, 1587.4f};
    struct Case
    {
        const char* name;
        std::int32_t nUp; // 0 for a booklet
        NUpPageOrder order;
        Margin margin;
        std::uint32_t gutter; // booklet, micrometres
        bool landscape;
        Size first;
        std::vector<Size> others;
        // In the first case the A4 sheet is turned, so a half is about 561 x 794 units. A
        // landscape page of 1123 x 794 needs 561 / 1123 = 0.5 across and 1 down, and the smaller
        // factor wins.
        float secondScale; // the second page's scale; 0 when not checked
    };
    const Margin none{};
    const Margin uneven{300, 900, 500, 200};
    // The narrow case shows that a page is fitted to the whole half, not to the space the first
    // page fills there. The half is 561.28 x 396.8, so A4 gets min(561.28 / 793.6, 396.8 / 1122.4)
    // = 0.35353.
    const Case cases[] = {
        {"2-up portrait, landscape",
         2,
         NUpPageOrder::RightThenDown,
         none,
         0,
         false,
         A4Portrait,
         {A4Landscape},
         0.5f},
        {"2-up landscape, portrait",
         2,
         NUpPageOrder::RightThenDown,
         none,
         0,
         true,
         A4Landscape,
         {A4Portrait},
         0.5f},
        {"2-up narrow, A4", 2, NUpPageOrder::RightThenDown, none, 0, false, Narrow, {A4Wpf}, 0.35353f},
        {"2-up A3, A5 from the right",
         2,
         NUpPageOrder::LeftThenDown,
         none,
         0,
         false,
         A3Portrait,
         {A5Portrait},
         1.41421f},
        {"2-up A5, A3 with margins",
         2,
         NUpPageOrder::RightThenDown,
         uneven,
         0,
         false,
         A5Portrait,
         {A3Portrait},
         0},
        {"4-up of four shapes",
         4,
         NUpPageOrder::DownThenRight,
         uneven,
         0,
         false,
         A4Portrait,
         {A4Landscape, A4Portrait, A3Portrait},
         0},
        {"9-up landscape sheet",
         9,
         NUpPageOrder::DownThenLeft,
         {423, 423, 423, 423},
         0,
         true,
         A4Landscape,
         {A4Portrait, Narrow, A5Portrait, A3Portrait, A4Landscape},
         0},
        {"booklet A5, A4 landscape",
         0,
         NUpPageOrder::RightThenDown,
         {423, 423, 423, 423},
         1000,
         false,
         A5Portrait,
         {A4Landscape},
         0},
        {"booklet landscape, narrow",
         0,
         NUpPageOrder::RightThenDown,
         uneven,
         0,
         true,
         A4Landscape,
         {Narrow},
         0},
    };
    for (const Case& c : cases) {
        XpsEditOption option;
        if (c.nUp != 0) {
            option.nUpSettings = {c.nUp, c.order, NUpBorderLine::None};
        } else {
            option.twoSidedBookletOption = TwoSidedBookletOption::Booklet;
            option.bookletSettings.offset = c.gutter;
        }
        option.margin = c.margin;
        const MatrixTransferProbe transfer(option);
        // For the booklet with a gutter of 1000 micrometres this is 3.78 units; it is 0 in the
        // other cases.
        const float gutter = static_cast<float>(MicrometresToXpsUnits(static_cast<std::int32_t>(c.gutter)));
        // The first page leads the list, so sizes[i] belongs to cells[i].
        std::vector<Size> sizes{c.first};
        sizes.insert(sizes.end(), c.others.begin(), c.others.end());
        // The odd and the even side of a booklet put the first page on either half.
        for (std::uint32_t index : {1u, 2u}) {
            const std::string what = std::string(c.name) + ", index " + std::to_string(index);
            const auto layout = transfer.GetSheetLayout({c.first, index, c.landscape, c.others});
            ASSERT_EQ(layout.cells.size(), sizes.size()) << what;
            // The reference: the same sheet with as many pages, all of the first page's size. It
            // gives the cell positions that mixed sizes must keep.
            const auto uniform =
                LayOut(option, c.first, index, static_cast<std::uint32_t>(c.others.size()), c.landscape);
            std::vector<Rect> areas;
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                const std::string cell = what + ", page " + std::to_string(i + 1);
                const CellLayout& placed = layout.cells[i];
                ASSERT_TRUE(placed.transform && placed.clip) << cell;
                const Matrix m = *placed.transform;
                const PageMargins mg = layout.margins;
                // The margins are taken off each page at full size, whatever its dimensions. Only
                // the transform scales the result.
                const Rect own{mg.left, mg.top, sizes[i].width - mg.left - mg.right,
                               sizes[i].height - mg.top - mg.bottom};
                EXPECT_NEAR(placed.clip->x, own.x, Tolerance) << cell;
                EXPECT_NEAR(placed.clip->y, own.y, Tolerance) << cell;
                EXPECT_NEAR(placed.clip->width, own.width, Tolerance) << cell << ": clipped at its own edges";
                EXPECT_NEAR(placed.clip->height, own.height, Tolerance)
                    << cell << ": clipped at its own edges";
                // With both terms 0 the page is neither rotated nor skewed. The positive scale
                // below also rules out mirroring and a half turn.
                EXPECT_EQ(m.m12, 0) << cell;
                EXPECT_EQ(m.m21, 0) << cell;
                EXPECT_GT(m.m11, 0) << cell;
                EXPECT_NEAR(m.m11, m.m22, 1e-6f) << cell << ": not stretched";
                areas.push_back(MapRect(m, own));
                // A gutter pushes the halves outwards, so a booklet page may pass the sheet's
                // printable edge by that much.
                EXPECT_TRUE(Inside(areas.back(), layout.sheetClip, Tolerance + gutter)) << cell;
                if (sizes[i].width == c.first.width && sizes[i].height == c.first.height) {
                    const Matrix expected = *uniform.cells[i].transform;
                    // Exact comparison is intended: a page of the same size must not drift by even
                    // a rounding step from the uniform layout. The two terms left out were checked
                    // to be 0 above.
                    EXPECT_TRUE(m.m11 == expected.m11 && m.m22 == expected.m22 && m.m31 == expected.m31 &&
                                m.m32 == expected.m32)
                        << cell << ": a page of the first page's size keeps the uniform matrix";
                }
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_FALSE(Overlap(areas[i], areas[j], Tolerance))
                        << what << ": pages " << j + 1 << ", " << i + 1 << " overlap";
                }
            }
            if (c.secondScale != 0) {
                // Scales above 1 count too: A5 on half of a turned A3 sheet is enlarged by 1122.5
                // / 793.7, about 1.4142.
                EXPECT_NEAR(layout.cells[1].transform->m11, c.secondScale, 1e-4f) << what;
            }

            // 0.01 units more in height makes the sizes unequal, so these pages do not count as
            // the first page's size. Their matrices must still agree within 0.02, which shows that
            // there is no jump between equal and almost equal pages.
            std::vector<Size> hair(c.others.size(), Size{c.first.width, c.first.height + 0.01f});
            const auto nearlyUniform = transfer.GetSheetLayout({c.first, index, c.landscape, hair});
            // Starts at 1 because page 1 has the reference size itself and was compared exactly
            // above.
            for (std::size_t i = 1; i < sizes.size(); ++i) {
                ExpectMatrix(*nearlyUniform.cells[i].transform, *uniform.cells[i].transform, 0.02f,
                             what + ", page " + std::to_string(i + 1) + " a hair larger");
            }
        }
    }
}

} // namespace
