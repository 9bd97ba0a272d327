/*
 * Draws the auxiliary shapes of a composed sheet: lines between cells, cut-out marks, clip
 * rectangles and the background fill. The lines are first computed as plain segments in double
 * precision, then become the figures of a single black path. Clips and the fill share one
 * rectangle geometry. Stacking follows from the position in the collection: the fill goes in at
 * the front, beneath everything, while lines are appended over what is already there, so the cells
 * must be in place first.
 */
#include "Tembrel/SheetMarks.h"

#include "Platform/Xps/XpsFactory.h"

namespace Tembrel {

using namespace Platform::Xps;

namespace {

constexpr std::uint32_t OpaqueBlack = 0xFF000000u;
// Inset of the cut-out marks from the tile's edges.
constexpr double CutOutMarkInset = 0.64;

// Narrowing to float happens only here, after the arithmetic, so rounding errors do not add up.
Point At(double x, double y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

MarkLine Line(double x0, double y0, double x1, double y1)
{
    return {At(x0, y0), At(x1, y1)};
}

// One geometry of open one-line figures.
std::shared_ptr<Geometry> CreateLineGeometry(const Factory& factory, const std::vector<MarkLine>& lines)
{
    auto geometry = factory.CreateGeometry();
    for (const MarkLine& line : lines) {
        auto figure = factory.CreateGeometryFigure(line.from);
        // The figure starts at one end and its single segment carries only the other. It stays
        // open, so no stroke runs back to the start.
        figure->SetSegments({SegmentType::Line}, {line.to.x, line.to.y}, {true});
        figure->SetIsClosed(false);
        geometry->GetFigures().Append(std::move(figure));
    }
    return geometry;
}

std::shared_ptr<Path> CreateBlackLinePath(const Factory& factory, const std::vector<MarkLine>& lines,
                                          float thickness)
{
    auto path = factory.CreatePath();
    path->SetGeometryLocal(CreateLineGeometry(factory, lines));
    path->SetStrokeBrushLocal(factory.CreateSolidColorBrush(Color::FromArgb(OpaqueBlack)));
    path->SetStrokeThickness(thickness);
    return path;
}

} // namespace

// Gives inner lines only, never the outer frame. An area of 600 x 900 at the origin with 2 columns
// and 3 rows gets horizontal lines at 300 and 600 and a vertical one at 300; a count of 0 or 1
// gives none in that direction.
std::vector<MarkLine> BorderLineSegments(Rect area, std::uint32_t columns, std::uint32_t rows)
{
    std::vector<MarkLine> lines;
    const double x = area.x;
    const double y = area.y;
    const double w = area.width;
    const double h = area.height;
    for (std::uint32_t i = 1; i < rows; ++i) {
        const double at = y + i * h / rows;
        lines.push_back(Line(x, at, x + w, at));
    }
    for (std::uint32_t i = 1; i < columns; ++i) {
        const double at = x + i * w / columns;
        lines.push_back(Line(at, y, at, y + h));
    }
    return lines;
}

std::vector<MarkLine> CutOutMarkSegments(Rect area)
{
    const double e = CutOutMarkInset;
    const double w = area.width - 2 * e;
    const double h = area.height - 2 * e;
    // Each mark is a fifteenth of the inset edge. For a width of 601.28, w is 600 and dx is 40, so
    // the middle mark runs from 280.64 to 320.64, centred on 300.64.
    const double dx = w / 15;
    const double dy = h / 15;
    const double x0 = area.x + e;
    const double x1 = x0 + w;
    const double y0 = area.y + e;
    const double y1 = y0 + h;
    const double xm = x0 + (w - dx) / 2;
    const double ym = y0 + (h - dy) / 2;
    return {
        Line(x0, y0, x0, y0 + dy), Line(x0, y0, x0 + dx, y0), // top left
        Line(x1, y0, x1, y0 + dy), Line(x1, y0, x1 - dx, y0), // top right
        Line(x0, y1, x0, y1 - dy), Line(x0, y1, x0 + dx, y1), // bottom left
        Line(x1, y1, x1, y1 - dy), Line(x1, y1, x1 - dx, y1), // bottom right
        Line(x0, ym, x0, ym + dy), Line(x1, ym, x1, ym + dy), // middle of left and right edges
        Line(xm, y0, xm + dx, y0), Line(xm, y1, xm + dx, y1), // middle of top and bottom edges
    };
}

std::shared_ptr<Geometry> CreateClipRectangle(const Factory& factory, Rect area)
{
    const double x = area.x;
    const double y = area.y;
    const Point corner1 = At(x, y + area.height);
    const Point corner2 = At(x + area.width, y + area.height);
    const Point corner3 = At(x + area.width, y);
    auto figure = factory.CreateGeometryFigure({area.x, area.y});
    // Runs from the top left corner down, right and up. Three segments suffice because closing the
    // figure adds the top edge.
    figure->SetSegments({SegmentType::Line, SegmentType::Line, SegmentType::Line},
                        {corner1.x, corner1.y, corner2.x, corner2.y, corner3.x, corner3.y},
                        {true, true, true});
    figure->SetIsClosed(true);
    figure->SetIsFilled(true);
    auto geometry = factory.CreateGeometry();
    geometry->GetFigures().Append(std::move(figure));
    return geometry;
}

// The path has no brush yet; the caller has to set one for it to be visible.
std::shared_ptr<Path> CreateRectanglePath(const Factory& factory, Rect area)
{
    auto path = factory.CreatePath();
    path->SetGeometryLocal(CreateClipRectangle(factory, area));
    return path;
}

// Inserting at 0 shifts every existing visual up by one, so indexes taken earlier no longer match.
void InsertBackgroundFill(const Factory& factory, Collection<Visual>& visuals, Size page, std::uint32_t argb)
{
    auto path = CreateRectanglePath(factory, {0, 0, page.width, page.height});
    path->SetFillBrushLocal(factory.CreateSolidColorBrush(Color::FromArgb(argb)));
    visuals.InsertAt(0, std::move(path));
}

void AppendBorderLines(const Factory& factory, Collection<Visual>& visuals, Rect area, std::uint32_t columns,
                       std::uint32_t rows, NUpBorderLine kind)
{
    auto path = CreateBlackLinePath(factory, BorderLineSegments(area, columns, rows), BorderLineThickness);
    // Only BreakLine is dashed; every other kind, None included, draws solid, so the caller
    // decides whether lines are wanted.
    if (kind == NUpBorderLine::BreakLine) {
        path->GetStrokeDashes().Append({BorderLineDash, BorderLineDash});
    }
    visuals.Append(std::move(path));
}

void AppendCutOutMarks(const Factory& factory, Collection<Visual>& visuals, Rect area)
{
    visuals.Append(CreateBlackLinePath(factory, CutOutMarkSegments(area), CutOutMarkThickness));
}

} // namespace Tembrel
