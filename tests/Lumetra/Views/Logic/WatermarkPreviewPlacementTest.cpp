// Where the watermark and header-and-footer pages put their preview on the
// miniature page, and the watermark list's arrow keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Lumetra/Views/Logic/WatermarkPreviewPlacement.h"

namespace Lumetra::Views {
namespace {

void ExpectMargin(const PreviewMargin& actual, double left, double top)
{
    EXPECT_NEAR(actual.Left, left, 1e-9);
    EXPECT_NEAR(actual.Top, top, 1e-9);
}

TEST(WatermarkPreviewPlacementTest, TextIsCentredOnThePositionOfTheWatermark)
{
    struct Row
    {
        bool Portrait;
        double Width;
        double Height;
        int X;
        int Y;
        double Left;
        double Top;
    };
    const Row rows[] = {
        // Centred on the upright page.
        {true, 40, 10, 0, 0, 34, 70},
        // The top-right corner: 0.54 a step across, 0.75 up.
        {true, 40, 10, 100, 100, 88, -5},
        {true, 20, 10, 100, 100, 98, -5},
        {true, 20, 10, -100, -100, -10, 145},
        // The lying page swaps the steps and the centre.
        {false, 40, 10, -100, 0, -20, 49},
        {false, 40, 10, 0, 100, 55, -5},
        // An element not laid out yet sits on its centre point.
        {true, 0, 0, 0, 0, 54, 75},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.X) + "," + std::to_string(row.Y) + (row.Portrait ? " portrait" : " landscape"));
        ExpectMargin(PlaceWatermarkElement(row.Portrait, row.Width, row.Height, row.X, row.Y), row.Left, row.Top);
    }
}

TEST(WatermarkPreviewPlacementTest, PictureSizeFollowsItsPixelsAndTheScaling)
{
    struct Row
    {
        bool Portrait;
        double Width;
        double Height;
        int Scaling;
        int X;
        int Y;
        double Left;
        double Top;
    };
    const Row rows[] = {
        // 800 × 400 pixels at 100 %: 100 by 50 units, half sizes 50 and 25.
        {true, 800, 400, 100, 0, 0, 4, 50},
        // Twice as large.
        {true, 800, 400, 200, 0, 0, -46, 25},
        // A quarter, moved to the right and down.
        {true, 800, 400, 25, 50, -40, 54 - 12.5 + 27, 75 - 6.25 + 30},
        {false, 400, 400, 100, 0, 0, 50, 29},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Scaling) + "% at " + std::to_string(row.X) + "," + std::to_string(row.Y));
        ExpectMargin(PlaceWatermarkPicture(row.Portrait, row.Width, row.Height, row.Scaling, row.X, row.Y), row.Left,
                     row.Top);
    }
}

TEST(WatermarkPreviewPlacementTest, HeaderAndFooterTextSitsInsideTheMiniaturePageMargins)
{
    struct Row
    {
        const char* PositionX;
        bool Top;
        bool Bottom;
        std::optional<PreviewMargin> Margin;
    };
    // A text 40 units wide and 12 high.
    const Row rows[] = {
        {"Left", true, false, PreviewMargin{2, 3}},
        {"Center", true, false, PreviewMargin{33, 3}},
        {"Right", true, false, PreviewMargin{66, 3}},
        {"Left", false, true, PreviewMargin{2, 135}},
        {"Center", false, true, PreviewMargin{33, 135}},
        {"Right", false, true, PreviewMargin{66, 135}},
        // Both buttons checked for a moment while the group switches: the
        // bottom placement is the later one and holds.
        {"Right", true, true, PreviewMargin{66, 135}},
        // An unknown option or no checked button leaves the text where it is.
        {"Middle", true, false, std::nullopt},
        {"", false, true, std::nullopt},
        {"Left", false, false, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.PositionX) + (row.Top ? " top" : "") + (row.Bottom ? " bottom" : ""));
        EXPECT_EQ(PlaceHeaderFooterText(row.PositionX, row.Top, row.Bottom, 40, 12), row.Margin);
    }
}

TEST(WatermarkPreviewPlacementTest, ArrowKeysMoveTheListSelectionWithoutLeavingTheList)
{
    struct Row
    {
        ListKey Key;
        int Selected;
        int Count;
        std::optional<int> Next;
    };
    const Row rows[] = {
        {ListKey::Down, 0, 3, 1},
        {ListKey::Down, 2, 3, 2},  // the last entry stays selected, the key is taken
        {ListKey::Up, 2, 3, 1},
        {ListKey::Up, 0, 3, 0},  // likewise the first
        {ListKey::Down, 0, 1, 0},
        {ListKey::Other, 1, 3, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Selected) + " of " + std::to_string(row.Count));
        EXPECT_EQ(ListKeyStep(row.Key, row.Selected, row.Count), row.Next);
    }
}

}  // namespace
}  // namespace Lumetra::Views
