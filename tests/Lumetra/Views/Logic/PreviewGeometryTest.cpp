/*
 * Checks the arithmetic behind a print preview with plain numbers, without a window. A scale of 4
 * stands for one shown unit per page pixel, so a width is page width times scale divided by 4, and
 * the fit rate is expressed on the same scale. The zoom tests choose the next step, the buttons
 * and the frame thickness from either the fit rate or the current scale; the others cover
 * centring, fitting, dragging and shortening the title. Only the drag keeps state from one call to
 * the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "Lumetra/Views/Logic/PreviewGeometry.h"

namespace Lumetra::Views::Logic {
namespace {

// From the fitted view the fit rate picks the zoom factor and the buttons;
// from a zoomed or dragged view the current scale does.
TEST(PreviewGeometryTest, ZoomStepsFollowTheFitRateAndTheCurrentScale)
{
    struct Row
    {
        bool Fitted;
        double FitRate;
        double Scale;
        double ZoomIn;
        double ZoomOut;
    };
    // Zooming goes to the nearest step beyond the rate and stops at 0.5 and 2.0: a fit rate of 1.2
    // gives 2.0 in and 1.0 out. The unfitted row at scale 1.0 gives 0.5 out instead, which shows
    // that the fit rate is ignored there.
    const Row rows[] = {
        {true, 0.3, 4.0, 0.5, 0.5},
        {true, 0.5, 4.0, 1.0, 0.5},
        {true, 1.2, 4.0, 2.0, 1.0},
        {true, 2.0, 4.0, 2.0, 2.0},
        {true, 2.5, 4.0, 2.0, 2.0},
        {false, 1.2, 2.0, 2.0, 1.0},
        {false, 1.2, 1.0, 2.0, 0.5},
        {false, 1.2, 0.5, 1.0, 0.5},
        // Dragged in the fitted view: the scale is still the fitted one.
        {false, 1.2, FitToScreenScaling, 2.0, 0.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Fitted << " " << row.FitRate << " " << row.Scale);
        // Exact comparison works because 0.5, 1.0 and 2.0 have exact binary values.
        EXPECT_EQ(ZoomInScale(row.Fitted, row.FitRate, row.Scale), row.ZoomIn);
        EXPECT_EQ(ZoomOutScale(row.Fitted, row.FitRate, row.Scale), row.ZoomOut);
    }
    EXPECT_EQ(ZoomStepToScalingRate(ZoomStep::Step050), 0.5);
    EXPECT_EQ(ZoomStepToScalingRate(ZoomStep::Step100), 1.0);
    EXPECT_EQ(ZoomStepToScalingRate(ZoomStep::Step200), 2.0);
}

TEST(PreviewGeometryTest, ZoomButtonsAndFrameThickness)
{
    struct Row
    {
        bool Fitted;
        double FitRateOrScale;
        bool ZoomIn;
        bool ZoomOut;
        bool Fit;
        const char* Thickness;
    };
    // The fitted thickness stays "1" at each rate. Zoomed, it is 3 divided by the scale, so 0.5
    // gives "6" and 2.0 gives "1.5". A zoom button goes off when its end of the steps is reached.
    const Row rows[] = {
        {true, 0.3, true, false, false, "1"},
        {true, 1.2, true, true, false, "1"},
        {true, 2.5, false, true, false, "1"},
        {false, 2.0, false, true, true, "1.5"},
        {false, 1.0, true, true, true, "3"},
        {false, 0.5, true, false, true, "6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.FitRateOrScale);
        const ZoomButtons buttons = row.Fitted ? FittedZoomButtons(row.FitRateOrScale, false)
                                               : ZoomedZoomButtons(row.FitRateOrScale, true, {});
        EXPECT_EQ(buttons.ZoomIn, row.ZoomIn);
        EXPECT_EQ(buttons.ZoomOut, row.ZoomOut);
        EXPECT_EQ(buttons.FitToScreen, row.Fit);
        EXPECT_EQ(FrameThickness(row.Fitted, row.FitRateOrScale), row.Thickness);
    }
    // A scale of none of the steps keeps the zoom buttons; a drag enables Fit.
    const ZoomButtons kept = ZoomedZoomButtons(FitToScreenScaling, true, {false, true, false});
    // Both zoom values come from the buttons passed in, while FitToScreen changes from false to
    // true.
    EXPECT_FALSE(kept.ZoomIn);
    EXPECT_TRUE(kept.ZoomOut);
    EXPECT_TRUE(kept.FitToScreen);
    EXPECT_TRUE(FittedZoomButtons(1.2, true).FitToScreen);
}

// A page 3000 pixels wide (3002 with its frame).
TEST(PreviewGeometryTest, TheZoomedPageIsCentredInTheFreeWidth)
{
    struct Row
    {
        double TitleBar;
        double PageList;
        Margins Panel;
        double Scale;
        double Shown;
        double Offset;
    };
    // The free width is the title bar less the page list and the side margins, and the offset is
    // half of what the page leaves. Fourth row: 1300 - 300 - 100 = 900, then (900 - 750.5) / 2 =
    // 74.75. A page wider than the free width, such as 1501 in 900, gets 0 and not a negative
    // offset.
    const Row rows[] = {
        {900, 0, {}, 2.0, 1501, 0},
        {900, 0, {}, 1.0, 750.5, 74.75},
        {1000, 0, {}, 0.5, 375.25, 312.375},
        {1300, 300, {50, 0, 50, 0}, 1.0, 750.5, 74.75},
        {900, 0, {}, 1.0 * 900 * 4 / 3002, 900, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Scale);
        // The last row's scale is a rounded quotient, so the width is compared with a small
        // tolerance.
        EXPECT_DOUBLE_EQ(ShownPageWidth(3002, row.Scale), row.Shown);
        EXPECT_DOUBLE_EQ(CenteringOffset(3002, row.Scale, row.TitleBar, row.PageList, row.Panel), row.Offset);
    }
}

TEST(PreviewGeometryTest, TheFitRateAndTheFitRuleUseTheAreaLessTheMargins)
{
    const Margins panel{10, 5, 10, 5};
    // 420 x 290 free: the height bounds a portrait page.
    EXPECT_DOUBLE_EQ(FitToScreenScalingRate({440, 300}, panel, {2482, 3510}), 4.0 * 290 / 3510);
    // Here the width bounds the page: 420 / 100 = 4.2 is less than 290 / 10 = 29, and the smaller
    // ratio counts.
    EXPECT_DOUBLE_EQ(FitToScreenScalingRate({440, 300}, panel, {100, 10}), 4.0 * 4.2);
    // A page without a size gives rate 0 instead of a division by zero.
    EXPECT_EQ(FitToScreenScalingRate({440, 300}, panel, {0, 0}), 0);

    struct Row
    {
        bool Automatic;
        Size Actual;
        std::optional<double> Width;
        std::optional<double> Height;
    };
    // One dimension is set in each row and the other stays empty. The page's width-to-height ratio
    // is compared with 420 / 290, about 1.45: 400 by 100 has 4 and takes the width.
    const Row rows[] = {
        {true, {0, 0}, std::nullopt, 290.0},
        {false, {400, 100}, 420.0, std::nullopt},  // wider than the area
        {false, {100, 400}, std::nullopt, 290.0},  // taller
        {false, {420, 290}, 420.0, std::nullopt},  // the same proportions
    };
    for (const Row& row : rows) {
        const FittedSize size = FitRule(row.Automatic, row.Actual, {440, 300}, panel);
        EXPECT_EQ(size.Width, row.Width);
        EXPECT_EQ(size.Height, row.Height);
    }
}

TEST(PreviewGeometryTest, ADragMovesFromTheSecondMoveOn)
{
    // The drag starts from a translation of 30, -10 with no pointer position yet, so the first
    // move only records one.
    Drag drag{30, -10, std::nullopt, std::nullopt};
    EXPECT_FALSE(DragTranslation(drag, 100, 100).has_value());
    // The pointer went 20 right and 10 up from 100, 100, which is added to the start: 30 + 20 = 50
    // and -10 - 10 = -20.
    const auto moved = DragTranslation(drag, 120, 90);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->Width, 50);
    EXPECT_EQ(moved->Height, -20);
}

// Each character is 10 wide; the window leaves 202 for the rest of the bar.
TEST(PreviewGeometryTest, TheTitleLosesOneCharacterPerRoundAndKeepsTheFirst)
{
    // Counts UTF-16 units, so the accented letters in the last row are 10 wide like the others.
    const auto measure = [](const std::u16string& text) { return 10.0 * static_cast<double>(text.size()); };
    struct Row
    {
        std::u16string Name;
        double Window;
        std::u16string Title;
    };
    // A title exactly at the limit is still shortened: the last name with its suffix has ten
    // characters, 100 wide against 302 - 202 = 100, and ends up with nine.
    const Row rows[] = {
        {u"Office", 400, u"Office - P"},
        {u"OfficePrinter", 302, u"Of... - P"},    // limit 100: "..." costs three, so nine fit
        {u"OfficePrinter", 212, u"O... - P"},     // nothing fits: the first character stays
        {u"AB", 212, u"AB - P"},                  // never shortened
        {u"\u00e9t\u00e9xyz", 302, u"\u00e9t... - P"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ShortenTitle(row.Name, u" - P", row.Window, measure), row.Title);
    }
}

}  // namespace
}  // namespace Lumetra::Views::Logic
