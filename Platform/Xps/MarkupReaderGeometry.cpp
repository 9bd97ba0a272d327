/*
 * Builds path geometries, their figures and matrix transforms from the element form of the markup.
 * ReadPathGeometry collects figures from the Figures attribute and from PathFigure children, and
 * ReadPathFigure turns the segment elements of one figure into three flat lists that are handed
 * over together. Text is parsed by the Markup helpers, which report failure as an empty result;
 * each caller turns that into an error naming the element. Those error calls do not return, so the
 * results are dereferenced straight after the check.
 */
#include "Platform/Xps/MarkupReaderInternal.h"

#include "Platform/Xps/PathData.h"

namespace Platform::Xps::Detail {

namespace {

// Accepts three spellings of each value, after trimming; others, such as "TRUE" or an empty text,
// give nullopt, which the callers refuse.
std::optional<bool> ParseBool(std::string_view text)
{
    text = Markup::Trim(text);
    if (text == "true" || text == "True" || text == "1") {
        return true;
    }
    if (text == "false" || text == "False" || text == "0") {
        return false;
    }
    return std::nullopt;
}

}  // namespace

// The fill rule can come from the FillRule attribute or from the path data in Figures, and the
// attribute wins in whichever order the two appear. That is why it is held in rule until both have
// been read.
std::shared_ptr<Geometry> Reader::ReadPathGeometry(MarkupElement* node)
{
    IgnorableScope scope(*this, node);
    auto geometry = std::make_shared<Geometry>();
    std::optional<FillRule> rule;
    ReadAttributes(node, *geometry, nullptr, [&](std::string_view name, std::string_view value) {
        if (name == "FillRule") {
            if (value == "EvenOdd") {
                rule = FillRule::EvenOdd;
            } else if (value == "NonZero") {
                rule = FillRule::NonZero;
            } else {
                Bad(node, "unknown FillRule " + std::string(value));
            }
            return true;
        }
        if (name == "Figures") {
            auto parsed = Markup::ParseAbbreviatedGeometry(value);
            if (!parsed) {
                Bad(node, "malformed Figures \"" + std::string(value.substr(0, 40)) + "\"");
            }
            auto& figures = parsed->GetFigures();
            // Moves the figures over from the front, so A, B arrive as A, B. Each is removed from
            // the parsed geometry before it is appended, so it is never in both collections.
            while (!figures.empty()) {
                auto figure = figures.at(0);
                figures.RemoveAt(0);
                geometry->GetFigures().Append(figure);
            }
            // If FillRule comes later in the element, the rule set here is replaced after the
            // attributes are read.
            if (!rule) {
                geometry->SetFillRule(parsed->GetFillRule());
            }
            return true;
        }
        return false;
    });
    if (rule) {
        geometry->SetFillRule(*rule);
    }
    ReadChildren(node, *geometry, [&](MarkupElement* child) {
        if (child->name != "PathFigure") {
            Bad(child, "unexpected element " + std::string(child->name) + " in PathGeometry");
        }
        // Attributes are read before children, so these figures follow the ones from Figures.
        geometry->GetFigures().Append(ReadPathFigure(child));
    });
    return geometry;
}

// Reads a figure's own attributes, then its segments in document order. The attributes are matched
// by hand here, so a new attribute of PathFigure or of a segment needs its own branch.
std::shared_ptr<GeometryFigure> Reader::ReadPathFigure(MarkupElement* node)
{
    IgnorableScope scope(*this, node);
    auto figure = std::make_shared<GeometryFigure>();
    for (auto& attribute : Attributes(node, nullptr)) {
        if (attribute.name == "StartPoint") {
            auto values = Markup::ParseFloatList(attribute.value);
            if (!values || values->size() != 2) {
                BadNumber(node, attribute.name, attribute.value);
            }
            figure->SetStartPoint(Point{(*values)[0], (*values)[1]});
        } else if (attribute.name == "IsClosed" || attribute.name == "IsFilled") {
            auto value = ParseBool(attribute.value);
            if (!value) {
                Bad(node, "bad " + std::string(attribute.name));
            }
            attribute.name == "IsClosed" ? figure->SetIsClosed(*value) : figure->SetIsFilled(*value);
        } else {
            Bad(node, "unknown attribute " + std::string(attribute.name) + " of PathFigure");
        }
    }
    // types and stroked hold one entry per segment, while data holds a run of numbers whose length
    // depends on the type: 2 for a line, 4 for a quadratic Bezier, 6 for a Bezier, 5 for an arc.
    // The lists must grow in step, or later segments would be read from the wrong numbers.
    std::vector<SegmentType> types;
    std::vector<float> data;
    std::vector<bool> stroked;
    for (MarkupElement* child : Children(node)) {
        Count(child);
        std::string_view name = child->name;
        if (!IsXpsNamespace(child->ns)) {
            Bad(child, "unknown element " + std::string(name));
        }
        // These are declared inside the loop so that nothing carries over from one segment to the
        // next. Left unset, a segment is stroked, and an arc is small, counterclockwise and
        // unrotated.
        bool isStroked = true;
        std::vector<float> points;
        std::optional<Point> arcPoint, arcSize;
        float rotation = 0;
        bool large = false, clockwise = false;
        for (auto& attribute : Attributes(child, nullptr)) {
            if (attribute.name == "IsStroked") {
                auto value = ParseBool(attribute.value);
                if (!value) {
                    Bad(child, "bad IsStroked");
                }
                isStroked = *value;
            } else if (attribute.name == "Points" && name != "ArcSegment") {
                auto values = Markup::ParseFloatList(attribute.value);
                // Points come in x, y pairs, so an odd count is refused at once; whether the pairs
                // make whole segments is checked later.
                if (!values || values->size() % 2 != 0) {
                    BadNumber(child, attribute.name, attribute.value);
                }
                points = std::move(*values);
            } else if (name == "ArcSegment" && (attribute.name == "Point" || attribute.name == "Size")) {
                auto values = Markup::ParseFloatList(attribute.value);
                if (!values || values->size() != 2) {
                    BadNumber(child, attribute.name, attribute.value);
                }
                (attribute.name == "Point" ? arcPoint : arcSize) = Point{(*values)[0], (*values)[1]};
            } else if (name == "ArcSegment" && attribute.name == "RotationAngle") {
                auto value = Markup::ParseFloat(attribute.value);
                if (!value) {
                    BadNumber(child, attribute.name, attribute.value);
                }
                rotation = *value;
            } else if (name == "ArcSegment" && attribute.name == "IsLargeArc") {
                auto value = ParseBool(attribute.value);
                if (!value) {
                    Bad(child, "bad IsLargeArc");
                }
                large = *value;
            } else if (name == "ArcSegment" && attribute.name == "SweepDirection") {
                if (attribute.value != "Clockwise" && attribute.value != "Counterclockwise") {
                    Bad(child, "bad SweepDirection");
                }
                clockwise = attribute.value == "Clockwise";
            } else {
                Bad(child, "unknown attribute " + std::string(attribute.name) + " of " + std::string(name));
            }
        }
        std::size_t group = 0;
        SegmentType type = SegmentType::Line;
        if (name == "ArcSegment") {
            // Either value may be missing up to here, as attributes come in any order; both are
            // dereferenced below.
            if (!arcPoint || !arcSize) {
                Bad(child, "ArcSegment without Point or Size");
            }
            types.push_back(
                large ? (clockwise ? SegmentType::ArcLargeClockwise : SegmentType::ArcLargeCounterClockwise)
                                  : (clockwise ? SegmentType::ArcSmallClockwise : SegmentType::ArcSmallCounterClockwise));
            // The order is end point, size, rotation. The two flags take no numbers, as they are
            // already part of the segment type. An arc is complete here and skips the grouping of
            // points below.
            data.insert(data.end(), {arcPoint->x, arcPoint->y, arcSize->x, arcSize->y, rotation});
            stroked.push_back(isStroked);
            continue;
        }
        if (name == "PolyLineSegment") {
            // group is how many numbers one segment takes: one point for a line, two for a
            // quadratic Bezier, three for a Bezier. It is nonzero for each accepted name, which
            // the remainder below depends on.
            group = 2;
            type = SegmentType::Line;
        } else if (name == "PolyBezierSegment") {
            group = 6;
            type = SegmentType::Bezier;
        } else if (name == "PolyQuadraticBezierSegment") {
            group = 4;
            type = SegmentType::QuadraticBezier;
        } else {
            Bad(child, "unknown element " + std::string(name));
        }
        // Eight numbers in a PolyBezierSegment pass the check for pairs but leave a remainder of 2
        // here. An empty list passes and adds no segment.
        if (points.size() % group != 0) {
            Bad(child, std::string(name) + " with an incomplete point list");
        }
        // Splits one poly element into single segments that share its IsStroked. A PolyLineSegment
        // with "1,2 3,4" adds two Line entries, the numbers 1, 2, 3, 4 and two stroked entries;
        // twelve numbers in a PolyBezierSegment add two Bezier entries.
        for (std::size_t i = 0; i < points.size(); i += group) {
            types.push_back(type);
            data.insert(data.end(), points.begin() + static_cast<std::ptrdiff_t>(i),
                        points.begin() + static_cast<std::ptrdiff_t>(i + group));
            stroked.push_back(isStroked);
        }
    }
    figure->SetSegments(std::move(types), std::move(data), std::move(stroked));
    return figure;
}

// Matrix is required: a new MatrixTransform has a value of its own, so without the flag a missing
// attribute would go unnoticed.
std::shared_ptr<MatrixTransform> Reader::ReadMatrixTransform(MarkupElement* node)
{
    IgnorableScope scope(*this, node);
    auto transform = std::make_shared<MatrixTransform>();
    bool haveMatrix = false;
    ReadAttributes(node, *transform, nullptr, [&](std::string_view name, std::string_view value) {
        if (name != "Matrix") {
            return false;
        }
        auto matrix = Markup::ParseMatrix(value);
        if (!matrix) {
            BadNumber(node, name, value);
        }
        transform->SetMatrix(*matrix);
        haveMatrix = true;
        return true;
    });
    if (!haveMatrix) {
        Bad(node, "MatrixTransform without Matrix");
    }
    // A matrix has no child elements, so one that reaches the callback is refused.
    ReadChildren(node, *transform,
                 [&](MarkupElement* child) { Bad(child, "unexpected element in MatrixTransform"); });
    return transform;
}

}  // namespace Platform::Xps::Detail
