// The lines and rectangles drawn on a sheet: N-up border lines, poster cut-out
// marks, clip rectangles and the background fill, as numbers and as
// object-model paths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/SheetMarks.h"

namespace {

using namespace Tembrel;
using namespace Platform::Xps;

// The direction counts: the same line drawn from its other end fails, because the paths are later
// built from these end points in this order.
void ExpectLine(const MarkLine& line, float x0, float y0, float x1, float y1, const char* what)
{
    EXPECT_NEAR(line.from.x, x0, 1e-3f) << what;
    EXPECT_NEAR(line.from.y, y0, 1e-3f) << what;
    EXPECT_NEAR(line.to.x, x1, 1e-3f) << what;
    EXPECT_NEAR(line.to.y, y1, 1e-3f) << what;
}

TEST(SheetMarks, BorderLinesAreTheInnerLinesOfTheGrid)
{
    const Rect area{10, 20, 300, 400};
    // The arguments are columns, then rows. A grid has rows - 1 horizontal and columns - 1
    // vertical lines, here one of each.
    const auto fourUp = BorderLineSegments(area, 2, 2);
    ASSERT_EQ(fourUp.size(), 2u);
    // Halfway down the area: 20 + 400 / 2 = 220, across the full width from 10 to 310.
    ExpectLine(fourUp[0], 10, 220, 310, 220, "the row line comes first");
    ExpectLine(fourUp[1], 160, 20, 160, 420, "then the column line");

    const auto nineUp = BorderLineSegments(area, 3, 3);
    // Indexes 0 and 1 are the row lines, 2 and 3 the column lines. The last one stands at 10 + 2 *
    // 300 / 3 = 210.
    ASSERT_EQ(nineUp.size(), 4u);
    ExpectLine(nineUp[1], 10, 20 + 800.0f / 3, 310, 20 + 800.0f / 3, "second row line");
    ExpectLine(nineUp[3], 210, 20, 210, 420, "second column line");

    // Two columns and one row need a vertical line only; swapping the counts below gives the
    // horizontal one.
    const auto twoUpPortrait = BorderLineSegments(area, 2, 1);
    ASSERT_EQ(twoUpPortrait.size(), 1u);
    ExpectLine(twoUpPortrait[0], 160, 20, 160, 420, "one fold line across");
    const auto twoUpLandscape = BorderLineSegments(area, 1, 2);
    ASSERT_EQ(twoUpLandscape.size(), 1u);
    ExpectLine(twoUpLandscape[0], 10, 220, 310, 220, "one fold line down");
    EXPECT_TRUE(BorderLineSegments(area, 1, 1).empty()) << "no frame";
    // Zero counts must be handled as well, so that count - 1 never turns into a number of lines.
    EXPECT_TRUE(BorderLineSegments(area, 0, 0).empty());
}

TEST(SheetMarks, CutOutMarksAtTheCornersAndEdgeMiddles)
{
    const Rect area{0, 0, 300, 150};
    const auto marks = CutOutMarkSegments(area);
    // Two arms at each of the four corners and one mark at the middle of each edge.
    ASSERT_EQ(marks.size(), 12u);
    // The marks are inset from the area. Their stroke is 0.32 thick and reaches 0.16 to either
    // side of the line, so it stays within the area.
    const float e = 0.64f;
    const float w = 300 - 2 * e;
    const float h = 150 - 2 * e;
    // Each mark is a fifteenth of the inset side: 298.72 / 15 is about 19.91 across and 148.72 /
    // 15 about 9.91 down.
    const float dx = w / 15;
    const float dy = h / 15;
    const float x1 = e + w;
    const float y1 = e + h;
    // Half of what the mark leaves free goes before it, which centres it: it runs from about
    // 140.04 to 159.96, around the middle at 150.
    const float xm = e + (w - dx) / 2;
    const float ym = e + (h - dy) / 2;
    // At each corner the vertical arm comes first, then the horizontal one, and both start at the
    // corner and point inwards.
    ExpectLine(marks[0], e, e, e, e + dy, "top left, down");
    ExpectLine(marks[1], e, e, e + dx, e, "top left, across");
    ExpectLine(marks[3], x1, e, x1 - dx, e, "top right, across");
    ExpectLine(marks[4], e, y1, e, y1 - dy, "bottom left, up");
    ExpectLine(marks[7], x1, y1, x1 - dx, y1, "bottom right, across");
    ExpectLine(marks[8], e, ym, e, ym + dy, "middle of the left edge");
    ExpectLine(marks[9], x1, ym, x1, ym + dy, "middle of the right edge");
    ExpectLine(marks[10], xm, e, xm + dx, e, "middle of the top edge");
    ExpectLine(marks[11], xm, y1, xm + dx, y1, "middle of the bottom edge");
    for (const MarkLine& line : marks) {
        for (const Point p : {line.from, line.to}) {
            EXPECT_GE(p.x, area.x);
            EXPECT_LE(p.x, area.x + area.width);
            EXPECT_GE(p.y, area.y);
            EXPECT_LE(p.y, area.y + area.height);
        }
    }
}

// Returns null when the visual is not a path, so callers check the result. The count uses EXPECT
// because ASSERT needs a function that returns void.
std::shared_ptr<Path> OnlyPath(Canvas& canvas)
{
    EXPECT_EQ(canvas.GetVisuals().size(), 1u);
    return std::dynamic_pointer_cast<Path>(canvas.GetVisuals().at(0));
}

// An ASSERT that fails here leaves only this helper; the calling test goes on with its next
// statement.
void ExpectOpaqueBlackStroke(const Path& path, float thickness)
{
    const auto brush = std::dynamic_pointer_cast<SolidColorBrush>(path.GetStrokeBrushLocal());
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetColor().alpha, 255);
    // The sum is 0 only when all three components are.
    EXPECT_EQ(brush->GetColor().red + brush->GetColor().green + brush->GetColor().blue, 0);
    EXPECT_FLOAT_EQ(path.GetStrokeThickness(), thickness);
    EXPECT_EQ(path.GetFillBrushLocal(), nullptr);
}

// The figures of a line path: open, one stroked line each, as the segments say.
void ExpectLineFigures(const Path& path, const std::vector<MarkLine>& lines)
{
    const auto geometry = path.GetGeometryLocal();
    ASSERT_NE(geometry, nullptr);
    // The counts must agree before the loop, since each figure is compared with the line of the
    // same index.
    ASSERT_EQ(geometry->GetFigures().size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto figure = geometry->GetFigures().at(i);
        // A closed figure would add a stroke back to its start.
        EXPECT_FALSE(figure->GetIsClosed());
        EXPECT_EQ(figure->GetStartPoint().x, lines[i].from.x);
        EXPECT_EQ(figure->GetStartPoint().y, lines[i].from.y);
        ASSERT_EQ(figure->GetSegmentTypes(), std::vector<SegmentType>{SegmentType::Line});
        // The segment stores just its end point, as the start belongs to the figure. The
        // coordinates must arrive unchanged, so they are compared exactly.
        EXPECT_EQ(figure->GetSegmentData(), (std::vector<float>{lines[i].to.x, lines[i].to.y}));
        EXPECT_EQ(figure->GetSegmentStrokes(), std::vector<bool>{true});
    }
}

TEST(SheetMarks, BorderLinePathsSolidAndBroken)
{
    const Factory factory;
    const Rect area{15, 15, 763, 1092};
    // Both kinds must give the same figures and stroke; only the dashes tell them apart.
    for (NUpBorderLine kind : {NUpBorderLine::SolidLine, NUpBorderLine::BreakLine}) {
        const auto holder = factory.CreateCanvas();
        Canvas& canvas = *holder;
        AppendBorderLines(factory, canvas.GetVisuals(), area, 4, 4, kind);
        const auto path = OnlyPath(canvas);
        ASSERT_NE(path, nullptr);
        ExpectOpaqueBlackStroke(*path, 0.30236602f);
        // A 4 x 4 grid has 3 + 3 inner lines, all of them figures of one path.
        ExpectLineFigures(*path, BorderLineSegments(area, 4, 4));
        const auto& dashes = path->GetStrokeDashes().Items();
        if (kind == NUpBorderLine::BreakLine) {
            ASSERT_EQ(dashes.size(), 1u);
            // Dash lengths count in multiples of the stroke thickness: 6.387482 * 0.30236602 is
            // about 1.93 units for the dash and the same for the gap.
            EXPECT_FLOAT_EQ(dashes[0].length, 6.387482f);
            EXPECT_FLOAT_EQ(dashes[0].gap, 6.387482f);
        } else {
            EXPECT_TRUE(dashes.empty());
        }
    }
}

TEST(SheetMarks, CutOutMarkPath)
{
    const Factory factory;
    const Rect area{15, 15, 763, 1092};
    const auto holder = factory.CreateCanvas();
    Canvas& canvas = *holder;
    // Stands for page content. Later visuals are painted over earlier ones, so the marks have to
    // come after it.
    canvas.GetVisuals().Append(factory.CreateCanvas());
    AppendCutOutMarks(factory, canvas.GetVisuals(), area);
    ASSERT_EQ(canvas.GetVisuals().size(), 2u);
    const auto path = std::dynamic_pointer_cast<Path>(canvas.GetVisuals().at(1));
    ASSERT_NE(path, nullptr) << "appended over the content";
    ExpectOpaqueBlackStroke(*path, 0.32f);
    ExpectLineFigures(*path, CutOutMarkSegments(area));
    EXPECT_TRUE(path->GetStrokeDashes().empty());
}

TEST(SheetMarks, ClipRectangleIsOneClosedFilledFigure)
{
    const Factory factory;
    const auto geometry = CreateClipRectangle(factory, {10, 20, 30, 40});
    ASSERT_EQ(geometry->GetFigures().size(), 1u);
    const auto figure = geometry->GetFigures().at(0);
    EXPECT_TRUE(figure->GetIsClosed());
    EXPECT_TRUE(figure->GetIsFilled());
    EXPECT_EQ(figure->GetStartPoint().x, 10);
    EXPECT_EQ(figure->GetStartPoint().y, 20);
    // Three lines are enough, because closing the figure draws the fourth side.
    EXPECT_EQ(figure->GetSegmentTypes(), std::vector<SegmentType>(3, SegmentType::Line));
    // From (10, 20) down the left side, along the bottom and up the right side; the far corner is
    // 10 + 30 and 20 + 40.
    EXPECT_EQ(figure->GetSegmentData(), (std::vector<float>{10, 60, 40, 60, 40, 20}));
    EXPECT_EQ(figure->GetSegmentStrokes(), std::vector<bool>(3, true));

    const auto path = CreateRectanglePath(factory, {10, 20, 30, 40});
    ASSERT_NE(path->GetGeometryLocal(), nullptr);
    // The path and the clip share one outline, so a filled rectangle covers exactly what a clip of
    // the same size lets through.
    EXPECT_EQ(path->GetGeometryLocal()->GetFigures().at(0)->GetSegmentData(), figure->GetSegmentData());
}

TEST(SheetMarks, BackgroundLiesBeneathEverything)
{
    const Factory factory;
    const auto holder = factory.CreateCanvas();
    Canvas& canvas = *holder;
    const auto content = factory.CreateCanvas();
    canvas.GetVisuals().Append(content);
    // The content is already in the collection, so the fill has to go in front of it at index 0;
    // appended, it would paint over the page.
    InsertBackgroundFill(factory, canvas.GetVisuals(), {816, 1056}, 0x80FFEEDDu);
    ASSERT_EQ(canvas.GetVisuals().size(), 2u);
    // The same object must still be there, moved up by one place.
    EXPECT_EQ(canvas.GetVisuals().at(1), content);
    const auto path = std::dynamic_pointer_cast<Path>(canvas.GetVisuals().at(0));
    ASSERT_NE(path, nullptr);
    const auto brush = std::dynamic_pointer_cast<SolidColorBrush>(path->GetFillBrushLocal());
    ASSERT_NE(brush, nullptr);
    // The packed colour is split from the top byte down, and the alpha is kept, so a
    // half-transparent background remains so.
    EXPECT_EQ(brush->GetColor().alpha, 0x80);
    EXPECT_EQ(brush->GetColor().red, 0xFF);
    EXPECT_EQ(brush->GetColor().green, 0xEE);
    EXPECT_EQ(brush->GetColor().blue, 0xDD);
    // The fill starts at the origin and covers the full 816 x 1056 size it was given, not just a
    // printable area.
    EXPECT_EQ(path->GetGeometryLocal()->GetFigures().at(0)->GetSegmentData(),
              (std::vector<float>{0, 1056, 816, 1056, 816, 0}));
}

} // namespace
