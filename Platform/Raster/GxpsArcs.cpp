// Elliptical arcs written out as Bezier curves for libgxps.
//
// libgxps (0.3.2) draws no arc segment as XPS means it: a figure that holds
// one comes out empty or misshapen (a circle of two half-turn arcs draws
// nothing at all, so a ring-shaped clip hides what it clips). Each arc of the
// markup handed to it is therefore replaced by the cubic Bezier curves that
// follow it, one per quarter turn at most, which libgxps draws as they are.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/PathData.h"

namespace Platform::Raster {

namespace {

using Xps::Point;
using Xps::SegmentType;

bool IsArc(SegmentType type)
{
    return type == SegmentType::ArcLargeClockwise || type == SegmentType::ArcLargeCounterClockwise ||
           type == SegmentType::ArcSmallClockwise || type == SegmentType::ArcSmallCounterClockwise;
}

double Angle(double ux, double uy, double vx, double vy)
{
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// The curves of the arc from `from` to `to` (radii, rotation in degrees,
// large arc, clockwise on the page: the way y grows from x) as Bezier
// segment data, three points a curve; a straight line (one point) when the
// arc has no radius, and nothing when its ends are the same point.
std::vector<float> ArcCurves(Point from, Point to, double rx, double ry, double rotation, bool large,
                             bool clockwise)
{
    if (from.x == to.x && from.y == to.y) {
        return {};
    }
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (!(rx > 0) || !(ry > 0) || !std::isfinite(rx) || !std::isfinite(ry)) {
        return {to.x, to.y};
    }
    const double phi = rotation * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    // The ends in the ellipse's own axes, about the middle of the chord.
    const double hx = (double{from.x} - to.x) / 2;
    const double hy = (double{from.y} - to.y) / 2;
    const double x1 = cosPhi * hx + sinPhi * hy;
    const double y1 = -sinPhi * hx + cosPhi * hy;
    // Radii too small for the chord grow until the arc is half an ellipse.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double coefficient = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0.0;
    if (large == clockwise) {
        coefficient = -coefficient;
    }
    const double cx1 = coefficient * rx * y1 / ry;
    const double cy1 = -coefficient * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (double{from.x} + to.x) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (double{from.y} + to.y) / 2;
    const double start = Angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double sweep = Angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    if (!clockwise && sweep > 0) {
        sweep -= 2 * std::numbers::pi;
    } else if (clockwise && sweep < 0) {
        sweep += 2 * std::numbers::pi;
    }
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto onPage = [&](double ux, double uy) {
        return Point{static_cast<float>(cx + rx * ux * cosPhi - ry * uy * sinPhi),
                     static_cast<float>(cy + rx * ux * sinPhi + ry * uy * cosPhi)};
    };
    std::vector<float> data;
    for (int i = 0; i < pieces; ++i) {
        const double a = start + i * step;
        const double b = a + step;
        const Point c1 = onPage(std::cos(a) - k * std::sin(a), std::sin(a) + k * std::cos(a));
        const Point c2 = onPage(std::cos(b) + k * std::sin(b), std::sin(b) - k * std::cos(b));
        const Point end = i + 1 == pieces ? to : onPage(std::cos(b), std::sin(b));
        data.insert(data.end(), {c1.x, c1.y, c2.x, c2.y, end.x, end.y});
    }
    return data;
}

// Geometry text (the abbreviated syntax) with its arcs as curves; nothing
// when it has no arc, is not geometry, or cannot be written back.
std::optional<std::string> CurvedFigures(std::string_view text, bool withFillRule)
{
    if (text.find_first_of("Aa") == std::string_view::npos) {
        return std::nullopt;
    }
    const auto geometry = Xps::Markup::ParseAbbreviatedGeometry(text);
    if (!geometry) {
        return std::nullopt;
    }
    bool changed = false;
    for (const auto& figure : geometry->GetFigures()) {
        const auto& types = figure->GetSegmentTypes();
        if (std::none_of(types.begin(), types.end(), IsArc)) {
            continue;
        }
        const auto& data = figure->GetSegmentData();
        const auto& strokes = figure->GetSegmentStrokes();
        std::vector<SegmentType> newTypes;
        std::vector<float> newData;
        std::vector<bool> newStrokes;
        Point current = figure->GetStartPoint();
        std::size_t at = 0;
        for (std::size_t s = 0; s < types.size(); ++s) {
            const SegmentType type = types[s];
            const std::size_t count = Xps::SegmentDataCount(type);
            const bool stroked = s < strokes.size() ? strokes[s] : true;
            if (!IsArc(type)) {
                newTypes.push_back(type);
                newData.insert(newData.end(), data.begin() + at, data.begin() + at + count);
                newStrokes.push_back(stroked);
                current = {data[at + count - 2], data[at + count - 1]};
                at += count;
                continue;
            }
            const Point end{data[at], data[at + 1]};
            const bool large = type == SegmentType::ArcLargeClockwise || type == SegmentType::ArcLargeCounterClockwise;
            const bool clockwise = type == SegmentType::ArcLargeClockwise || type == SegmentType::ArcSmallClockwise;
            const auto curves = ArcCurves(current, end, data[at + 2], data[at + 3], data[at + 4], large, clockwise);
            const SegmentType as = curves.size() == 2 ? SegmentType::Line : SegmentType::Bezier;
            const std::size_t asCount = Xps::SegmentDataCount(as);
            for (std::size_t i = 0; i + asCount <= curves.size(); i += asCount) {
                newTypes.push_back(as);
                newData.insert(newData.end(), curves.begin() + i, curves.begin() + i + asCount);
                newStrokes.push_back(stroked);
            }
            current = end;
            at += count;
        }
        figure->SetSegments(std::move(newTypes), std::move(newData), std::move(newStrokes));
        changed = true;
    }
    if (!changed) {
        return std::nullopt;
    }
    return Xps::Markup::FormatAbbreviatedFigures(*geometry, withFillRule);
}

// The point of a "x,y" attribute.
std::optional<Point> PointOf(const Xml::XmlNode& element, const char* name)
{
    const auto values = Xps::Markup::ParseFloatList(element.GetAttribute(name));
    if (!values || values->size() != 2) {
        return std::nullopt;
    }
    return Point{(*values)[0], (*values)[1]};
}

// Replaces every ArcSegment of the figure by a PolyBezierSegment (or a
// PolyLineSegment for an arc without radius) that keeps its IsStroked; false
// when the figure cannot be followed (a point that is not one).
bool CurveArcSegments(Xml::XmlDocument& document, Xml::XmlNode figure)
{
    auto current = PointOf(figure, "StartPoint");
    if (!current) {
        return false;
    }
    bool changed = false;
    std::vector<Xml::XmlNode> segments;
    for (Xml::XmlNode child = figure.FirstChild(); child; child = child.NextSibling()) {
        if (child.NodeType() == Xml::XmlNodeType::Element) {
            segments.push_back(child);
        }
    }
    for (Xml::XmlNode& segment : segments) {
        const std::string name = segment.LocalName();
        if (name != "ArcSegment") {
            const auto points = Xps::Markup::ParseFloatList(segment.GetAttribute("Points"));
            if (!points || points->size() < 2 || points->size() % 2 != 0) {
                return changed;
            }
            current = Point{(*points)[points->size() - 2], (*points)[points->size() - 1]};
            continue;
        }
        const auto end = PointOf(segment, "Point");
        const auto size = PointOf(segment, "Size");
        const auto rotation = segment.HasAttribute("RotationAngle")
                                  ? Xps::Markup::ParseFloat(segment.GetAttribute("RotationAngle"))
                                  : std::optional<float>(0.0f);
        if (!end || !size || !rotation) {
            return changed;
        }
        const std::string largeText(Xps::Markup::Trim(segment.GetAttribute("IsLargeArc")));
        const bool large = largeText == "true" || largeText == "1";
        const bool clockwise = Xps::Markup::Trim(segment.GetAttribute("SweepDirection")) == "Clockwise";
        auto curves = ArcCurves(*current, *end, size->x, size->y, *rotation, large, clockwise);
        if (curves.empty()) {
            curves = {end->x, end->y};
        }
        const std::string prefix = segment.Prefix().empty() ? std::string() : segment.Prefix() + ":";
        Xml::XmlNode replacement = document.CreateElementNS(
            segment.NamespaceUri(), prefix + (curves.size() == 2 ? "PolyLineSegment" : "PolyBezierSegment"));
        std::string points;
        for (std::size_t i = 0; i + 1 < curves.size(); i += 2) {
            points += (points.empty() ? "" : " ") + Xps::Markup::FormatFloat(curves[i]) + "," +
                      Xps::Markup::FormatFloat(curves[i + 1]);
        }
        replacement.SetAttribute("Points", points);
        if (segment.HasAttribute("IsStroked")) {
            replacement.SetAttribute("IsStroked", segment.GetAttribute("IsStroked"));
        }
        figure.ReplaceChild(replacement, segment);
        current = end;
        changed = true;
    }
    return changed;
}

// Whether the markup may hold an arc: an ArcSegment, or an "A" or "a" in the
// value of an attribute that takes geometry.
bool MayHoldArcs(std::string_view markup)
{
    if (markup.find("ArcSegment") != std::string_view::npos) {
        return true;
    }
    for (const std::string_view name : {"Data=\"", "Clip=\"", "Figures=\""}) {
        for (std::size_t at = markup.find(name); at != std::string_view::npos; at = markup.find(name, at)) {
            at += name.size();
            const std::size_t end = markup.find('"', at);
            const std::string_view value = markup.substr(at, end == std::string_view::npos ? end : end - at);
            if (value.find_first_of("Aa") != std::string_view::npos) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::optional<std::string> CurveArcs(std::string_view markup)
{
    if (!MayHoldArcs(markup)) {
        return std::nullopt;
    }
    auto loaded = LoadMarkupHolding(markup, "");
    if (!loaded) {
        return std::nullopt;
    }
    Xml::XmlDocument document = *loaded;
    bool changed = false;
    for (Xml::XmlNode element : document.AsNode().SelectNodes("//*[@Data or @Clip or @Figures]")) {
        for (const char* name : {"Data", "Clip", "Figures"}) {
            if (!element.HasAttribute(name)) {
                continue;
            }
            // A PathGeometry's figures take its FillRule attribute instead.
            const bool figures = std::string_view(name) == "Figures";
            if (auto curved = CurvedFigures(element.GetAttribute(name), !figures)) {
                element.SetAttribute(name, *curved);
                changed = true;
            }
        }
    }
    for (Xml::XmlNode figure : document.AsNode().SelectNodes("//*[local-name()='PathFigure' and *[local-name()='ArcSegment']]")) {
        changed = CurveArcSegments(document, figure) || changed;
    }
    if (!changed) {
        return std::nullopt;
    }
    return document.GetXml();
}

} // namespace Platform::Raster
