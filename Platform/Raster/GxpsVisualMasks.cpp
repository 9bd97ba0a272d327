// Opacity masks made of a VisualBrush, moved where libgxps can draw their tile.
//
// libgxps (0.3.2) draws the tile of a VisualBrush into a group the size of the
// brush's Viewport placed at the origin of the masked element's space, before
// it moves the tile into place. That group is cut by the clips in force and
// by the surface: when the element's origin lies outside a clip (a canvas
// clipped to the printable area of a sheet) or off the surface, the tile comes
// out empty and the mask hides everything it masks. Each such element is
// therefore wrapped in a canvas whose origin lies in the middle of the area the
// clips leave visible, and the mask moves to that canvas: the element keeps its
// place through a transform that takes the canvas's offset back, and the
// brush's Transform does the same for the mask, so the page looks as before.
// The visual of a mask's VisualBrush is drawn into that tile's group, which
// shows only the brush's viewbox of the visual: an element masked inside the
// visual is moved the same way, to the middle of the viewbox.
//
// libgxps also maps a brush's Viewbox to its Viewport as if the viewbox's
// offset were not scaled with it: a viewbox that does not start at 0,0 and is
// drawn at another size shows the wrong part of the visual. Every such brush
// gets a viewbox at 0,0 of the same size and its visual a canvas that moves it
// back by the offset.
//
// A VisualBrush that fills or strokes a path or a glyph run under a clip
// fares no better: libgxps takes the tile from the corner of the clip's
// extents in the element's space instead of the brush's Viewport, so with a
// clip that does not start at the element's origin (every N-up or booklet
// cell is a clipped canvas) the tiles come out scaled a second time and
// shifted, or not at all. Such an element gets its origin moved to that
// corner: its geometry (or glyph origin) and its clip move back by the same
// amount, its transform moves forward, and each of its brushes keeps its
// place through its Transform.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/PathData.h"

namespace Platform::Raster {

namespace {

using Xps::Matrix;

// a then b (row vectors: a point goes through a first).
Matrix Then(const Matrix& a, const Matrix& b)
{
    return {a.m11 * b.m11 + a.m12 * b.m21,         a.m11 * b.m12 + a.m12 * b.m22,
            a.m21 * b.m11 + a.m22 * b.m21,         a.m21 * b.m12 + a.m22 * b.m22,
            a.m31 * b.m11 + a.m32 * b.m21 + b.m31, a.m31 * b.m12 + a.m32 * b.m22 + b.m32};
}

Matrix Translation(double x, double y)
{
    return {1, 0, 0, 1, static_cast<float>(x), static_cast<float>(y)};
}

struct Box
{
    double x0, y0, x1, y1;
    bool Empty() const { return !(x1 > x0) || !(y1 > y0); }
};

Box Intersect(const Box& a, const Box& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void Extend(Box& box, const Matrix& m, double x, double y)
{
    const double px = x * m.m11 + y * m.m21 + m.m31;
    const double py = x * m.m12 + y * m.m22 + m.m32;
    box = {std::min(box.x0, px), std::min(box.y0, py), std::max(box.x1, px), std::max(box.y1, py)};
}

// The page box of a clip geometry drawn through `m`: the bounds of its points,
// control points and (for arcs) a square around the end point that holds the
// arc. Nothing when the text is not geometry.
std::optional<Box> ClipBox(std::string_view text, const Matrix& m)
{
    const auto geometry = Xps::Markup::ParseAbbreviatedGeometry(text);
    if (!geometry) {
        return std::nullopt;
    }
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const auto& figure : geometry->GetFigures()) {
        Xps::Point current = figure->GetStartPoint();
        Extend(box, m, current.x, current.y);
        const auto& data = figure->GetSegmentData();
        std::size_t at = 0;
        for (const auto type : figure->GetSegmentTypes()) {
            const std::size_t count = Xps::SegmentDataCount(type);
            if (type == Xps::SegmentType::Line || type == Xps::SegmentType::Bezier ||
                type == Xps::SegmentType::QuadraticBezier) {
                for (std::size_t i = 0; i + 1 < count; i += 2) {
                    Extend(box, m, data[at + i], data[at + i + 1]);
                }
                current = {data[at + count - 2], data[at + count - 1]};
            } else {
                const Xps::Point end{data[at], data[at + 1]};
                const double reach =
                    std::max({std::abs(double{data[at + 2]}), std::abs(double{data[at + 3]}),
                              std::hypot(double{end.x} - current.x, double{end.y} - current.y)});
                for (const double dx : {-2 * reach, 2 * reach}) {
                    for (const double dy : {-2 * reach, 2 * reach}) {
                        Extend(box, m, end.x + dx, end.y + dy);
                    }
                }
                current = end;
            }
            at += count;
        }
    }
    return box;
}

std::optional<Matrix> MatrixOf(const std::string& text)
{
    return text.empty() ? std::optional<Matrix>(Matrix{}) : Xps::Markup::ParseMatrix(text);
}

std::optional<Matrix> Inverse(const Matrix& m)
{
    const double det = double{m.m11} * m.m22 - double{m.m12} * m.m21;
    if (!(std::abs(det) > 1e-12) || !std::isfinite(det)) {
        return std::nullopt;
    }
    const double a = m.m22 / det, b = -m.m12 / det, c = -m.m21 / det, d = m.m11 / det;
    return Matrix{static_cast<float>(a),
                  static_cast<float>(b),
                  static_cast<float>(c),
                  static_cast<float>(d),
                  static_cast<float>(-(m.m31 * a + m.m32 * c)),
                  static_cast<float>(-(m.m31 * b + m.m32 * d))};
}

// The child element of `element` named `name` (a property element such as
// "Path.OpacityMask"), or a null node.
Xml::XmlNode PropertyElement(const Xml::XmlNode& element, const std::string& name)
{
    for (Xml::XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
        if (child.NodeType() == Xml::XmlNodeType::Element && child.LocalName() == name) {
            return child;
        }
    }
    return {};
}

// The transform an element gives its content: its RenderTransform attribute or
// property element; nothing when it is one this code cannot read (a resource).
std::optional<Matrix> OwnTransform(const Xml::XmlNode& element)
{
    if (element.HasAttribute("RenderTransform")) {
        return Xps::Markup::ParseMatrix(element.GetAttribute("RenderTransform"));
    }
    const Xml::XmlNode property = PropertyElement(element, element.LocalName() + ".RenderTransform");
    if (!property) {
        return Matrix{};
    }
    const Xml::XmlNode transform = PropertyElement(property, "MatrixTransform");
    if (!transform) {
        return std::nullopt;
    }
    return MatrixOf(transform.GetAttribute("Matrix"));
}

// A VisualBrush mask of `element` that can move: given inline, sized in
// absolute units, with a transform this code can read.
struct MovableMask
{
    Xml::XmlNode property; // the "<Name>.OpacityMask" element
    Xml::XmlNode brush;
    Matrix brushTransform;
    double width = 0;
    double height = 0;
};

std::optional<MovableMask> MaskOf(const Xml::XmlNode& element)
{
    MovableMask mask;
    mask.property = PropertyElement(element, element.LocalName() + ".OpacityMask");
    if (!mask.property) {
        return std::nullopt;
    }
    mask.brush = PropertyElement(mask.property, "VisualBrush");
    if (!mask.brush || mask.brush.GetAttribute("ViewportUnits") != "Absolute") {
        return std::nullopt;
    }
    const auto viewport = Xps::Markup::ParseFloatList(mask.brush.GetAttribute("Viewport"));
    if (!viewport || viewport->size() != 4 || !((*viewport)[2] > 0) || !((*viewport)[3] > 0)) {
        return std::nullopt;
    }
    mask.width = (*viewport)[2];
    mask.height = (*viewport)[3];
    std::optional<Matrix> transform;
    if (mask.brush.HasAttribute("Transform")) {
        transform = Xps::Markup::ParseMatrix(mask.brush.GetAttribute("Transform"));
    } else if (const Xml::XmlNode property = PropertyElement(mask.brush, "VisualBrush.Transform")) {
        if (const Xml::XmlNode matrix = PropertyElement(property, "MatrixTransform")) {
            transform = MatrixOf(matrix.GetAttribute("Matrix"));
        }
    } else {
        transform = Matrix{};
    }
    if (!transform) {
        return std::nullopt;
    }
    mask.brushTransform = *transform;
    return mask;
}

// The viewbox of a VisualBrush given in absolute units, as a box of its
// visual's space; nothing when it is relative or not a box.
std::optional<Box> AbsoluteViewbox(const Xml::XmlNode& brush)
{
    if (brush.GetAttribute("ViewboxUnits") != "Absolute") {
        return std::nullopt;
    }
    const auto viewbox = Xps::Markup::ParseFloatList(brush.GetAttribute("Viewbox"));
    if (!viewbox || viewbox->size() != 4 || !((*viewbox)[2] > 0) || !((*viewbox)[3] > 0)) {
        return std::nullopt;
    }
    const auto& v = *viewbox;
    return Box{v[0], v[1], double{v[0]} + v[2], double{v[1]} + v[3]};
}

void RemoveProperty(Xml::XmlNode& element, const std::string& name)
{
    if (Xml::XmlNode property = PropertyElement(element, name)) {
        element.RemoveChild(property);
    }
}

class MaskMover
{
  public:
    explicit MaskMover(Xml::XmlDocument& document) : m_document(document) {}

    // Walks the content of `parent`, whose space maps to the page through
    // `toPage`, inside the page box `visible` the clips leave (`clipped`
    // when a canvas clip is among them).
    void Walk(Xml::XmlNode parent, const Matrix& toPage, const Box& visible, bool clipped = false)
    {
        std::vector<Xml::XmlNode> children;
        for (Xml::XmlNode child = parent.FirstChild(); child; child = child.NextSibling()) {
            if (child.NodeType() == Xml::XmlNodeType::Element) {
                children.push_back(child);
            }
        }
        for (Xml::XmlNode& child : children) {
            const std::string name = child.LocalName();
            if (name != "Canvas" && name != "Path" && name != "Glyphs") {
                continue;
            }
            if (clipped && name != "Canvas" && HasVisualBrushPaint(child)) {
                MoveOriginToClipCorner(child, toPage, visible);
            }
            const auto own = OwnTransform(child);
            if (!own) {
                continue;
            }
            if (const auto mask = MaskOf(child)) {
                const Xml::XmlNode brush = mask->brush;
                Move(parent, child, *mask, *own, toPage, visible);
                WalkVisual(brush);
            }
            if (name == "Canvas") {
                const Matrix inner = Then(*own, toPage);
                Box box = visible;
                bool inClip = clipped;
                if (child.HasAttribute("Clip")) {
                    if (const auto clip = ClipBox(child.GetAttribute("Clip"), inner)) {
                        box = Intersect(box, *clip);
                        inClip = true;
                    }
                }
                Walk(child, inner, box, inClip);
            }
        }
    }

    // Walks the visual of a mask's VisualBrush: its tile shows the brush's
    // viewbox of the visual's space, so a mask inside it must have its tile
    // drawn there.
    void WalkVisual(const Xml::XmlNode& brush)
    {
        const auto viewbox = AbsoluteViewbox(brush);
        const Xml::XmlNode visual = PropertyElement(brush, "VisualBrush.Visual");
        if (!viewbox || !visual) {
            return;
        }
        Walk(visual, Matrix{}, *viewbox);
    }

    // Gives every VisualBrush of the page whose absolute viewbox does not
    // start at 0,0 a viewbox that does, its visual moved back by the offset
    // in a canvas.
    void MoveViewboxesToOrigin(Xml::XmlNode page)
    {
        for (Xml::XmlNode brush : page.SelectNodes(".//*[local-name()='VisualBrush']")) {
            const auto viewbox = AbsoluteViewbox(brush);
            Xml::XmlNode visual = PropertyElement(brush, "VisualBrush.Visual");
            if (!viewbox || !visual || (viewbox->x0 == 0 && viewbox->y0 == 0)) {
                continue;
            }
            std::vector<Xml::XmlNode> content;
            for (Xml::XmlNode child = visual.FirstChild(); child; child = child.NextSibling()) {
                if (child.NodeType() == Xml::XmlNodeType::Element) {
                    content.push_back(child);
                }
            }
            if (content.size() != 1) {
                continue;
            }
            Xml::XmlNode canvas = m_document.CreateElementNS(content.front().NamespaceUri(), "Canvas");
            canvas.SetAttribute("RenderTransform",
                                Xps::Markup::FormatMatrix(Translation(-viewbox->x0, -viewbox->y0)));
            visual.ReplaceChild(canvas, content.front());
            canvas.AppendChild(content.front());
            brush.SetAttribute("Viewbox", "0,0," + Xps::Markup::FormatFloat(static_cast<float>(viewbox->x1 - viewbox->x0)) +
                                              "," +
                                              Xps::Markup::FormatFloat(static_cast<float>(viewbox->y1 - viewbox->y0)));
            m_changed = true;
        }
    }

    bool Changed() const { return m_changed; }

  private:
    void Move(Xml::XmlNode& parent, Xml::XmlNode& element, const MovableMask& mask, const Matrix& own,
              const Matrix& toPage, const Box& visible)
    {
        const auto fromPage = Inverse(toPage);
        if (visible.Empty() || !fromPage) {
            return; // nothing of it shows
        }
        // The canvas's origin in the parent's space: the tile's group, a
        // Viewport from there, then lies across the middle of the visible box.
        const double cx = (visible.x0 + visible.x1) / 2;
        const double cy = (visible.y0 + visible.y1) / 2;
        const double px = cx * fromPage->m11 + cy * fromPage->m21 + fromPage->m31;
        const double py = cx * fromPage->m12 + cy * fromPage->m22 + fromPage->m32;
        const double dx = px - mask.width / 2;
        const double dy = py - mask.height / 2;
        if (!std::isfinite(dx) || !std::isfinite(dy)) {
            return;
        }
        const Matrix back = Translation(-dx, -dy);

        Xml::XmlNode canvas = m_document.CreateElementNS(element.NamespaceUri(), "Canvas");
        canvas.SetAttribute("RenderTransform", Xps::Markup::FormatMatrix(Translation(dx, dy)));
        parent.InsertBefore(canvas, element);
        parent.RemoveChild(element);

        Xml::XmlNode property = mask.property;
        Xml::XmlNode brush = mask.brush;
        element.RemoveChild(property);
        Xml::XmlNode moved = m_document.CreateElementNS(element.NamespaceUri(), "Canvas.OpacityMask");
        property.RemoveChild(brush);
        moved.AppendChild(brush);
        RemoveProperty(brush, "VisualBrush.Transform");
        brush.SetAttribute("Transform",
                           Xps::Markup::FormatMatrix(Then(Then(mask.brushTransform, own), back)));
        canvas.AppendChild(moved);

        RemoveProperty(element, element.LocalName() + ".RenderTransform");
        element.SetAttribute("RenderTransform", Xps::Markup::FormatMatrix(Then(own, back)));
        canvas.AppendChild(element);
        m_changed = true;
    }

    // Whether the element's fill or stroke is a VisualBrush given inline.
    static bool HasVisualBrushPaint(const Xml::XmlNode& element)
    {
        for (const char* paint : {".Fill", ".Stroke"}) {
            const Xml::XmlNode property = PropertyElement(element, element.LocalName() + paint);
            if (property && PropertyElement(property, "VisualBrush")) {
                return true;
            }
        }
        return false;
    }

    // The brush's transform composed with the shift; false when the brush
    // gives a transform this code cannot read (it is then left alone).
    static bool ReadBrushTransform(const Xml::XmlNode& brush, Matrix& transform)
    {
        std::optional<Matrix> read = Matrix{};
        if (brush.HasAttribute("Transform")) {
            read = Xps::Markup::ParseMatrix(brush.GetAttribute("Transform"));
        } else if (const Xml::XmlNode property = PropertyElement(brush, brush.LocalName() + ".Transform")) {
            const Xml::XmlNode matrix = PropertyElement(property, "MatrixTransform");
            read = matrix ? MatrixOf(matrix.GetAttribute("Matrix")) : std::nullopt;
        }
        if (!read) {
            return false;
        }
        transform = *read;
        return true;
    }

    // Geometry text (the abbreviated syntax) with every point moved by
    // (dx, dy); nothing when it is not geometry.
    static std::optional<std::string> ShiftedFigures(std::string_view text, double dx, double dy)
    {
        const auto geometry = Xps::Markup::ParseAbbreviatedGeometry(text);
        if (!geometry) {
            return std::nullopt;
        }
        for (const auto& figure : geometry->GetFigures()) {
            const Xps::Point start = figure->GetStartPoint();
            figure->SetStartPoint({static_cast<float>(start.x + dx), static_cast<float>(start.y + dy)});
            std::vector<float> data = figure->GetSegmentData();
            std::size_t at = 0;
            for (const auto type : figure->GetSegmentTypes()) {
                const std::size_t count = Xps::SegmentDataCount(type);
                // An arc moves its end point only; other segments all their points.
                const std::size_t points = type == Xps::SegmentType::Line || type == Xps::SegmentType::Bezier ||
                                                   type == Xps::SegmentType::QuadraticBezier
                                               ? count
                                               : 2;
                for (std::size_t i = 0; i + 1 < points; i += 2) {
                    data[at + i] = static_cast<float>(data[at + i] + dx);
                    data[at + i + 1] = static_cast<float>(data[at + i + 1] + dy);
                }
                at += count;
            }
            figure->SetSegments(figure->GetSegmentTypes(), std::move(data), figure->GetSegmentStrokes());
        }
        return Xps::Markup::FormatAbbreviatedFigures(*geometry, true);
    }

    // A geometry of the element (its Data or Clip) moved by (dx, dy) in the
    // element's space. libgxps draws a PathGeometry's Transform into the space
    // the brush is laid out in, so the points themselves move. False when it
    // is one this code cannot move (a resource, figures given as elements);
    // `apply` false only checks.
    static bool ShiftGeometry(Xml::XmlNode& element, const std::string& name, double dx, double dy, bool apply)
    {
        if (element.HasAttribute(name)) {
            const std::string value = element.GetAttribute(name);
            if (Trimmed(value).empty()) {
                return true;
            }
            const auto shifted = ShiftedFigures(value, dx, dy);
            if (shifted && apply) {
                element.SetAttribute(name, *shifted);
            }
            return shifted.has_value();
        }
        const Xml::XmlNode property = PropertyElement(element, element.LocalName() + "." + name);
        if (!property) {
            return true;
        }
        Xml::XmlNode geometry = PropertyElement(property, "PathGeometry");
        if (!geometry || PropertyElement(geometry, "PathGeometry.Transform") ||
            PropertyElement(geometry, "PathFigure") || !geometry.HasAttribute("Figures")) {
            return false;
        }
        // Through the geometry's own transform: the move in its space.
        const auto transform = MatrixOf(geometry.GetAttribute("Transform"));
        const auto inverse = transform ? Inverse(*transform) : std::nullopt;
        if (!inverse) {
            return false;
        }
        const double gx = dx * inverse->m11 + dy * inverse->m21;
        const double gy = dx * inverse->m12 + dy * inverse->m22;
        const auto shifted = ShiftedFigures(geometry.GetAttribute("Figures"), gx, gy);
        if (shifted && apply) {
            geometry.SetAttribute("Figures", *shifted);
        }
        return shifted.has_value();
    }

    // Moves the element's origin to the corner of the visible box in its
    // own space, keeping everything it draws in place; an element this code
    // cannot move whole is left as it is.
    void MoveOriginToClipCorner(Xml::XmlNode& element, const Matrix& toPage, const Box& visible)
    {
        const auto own = OwnTransform(element);
        if (!own || visible.Empty()) {
            return;
        }
        const auto fromElement = Inverse(Then(*own, toPage));
        if (!fromElement) {
            return;
        }
        Box corner{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const double x : {visible.x0, visible.x1}) {
            for (const double y : {visible.y0, visible.y1}) {
                Extend(corner, *fromElement, x, y);
            }
        }
        const double cx = corner.x0;
        const double cy = corner.y0;
        if (!std::isfinite(cx) || !std::isfinite(cy) || (std::abs(cx) < 1e-3 && std::abs(cy) < 1e-3)) {
            return;
        }
        const Matrix back = Translation(-cx, -cy);
        const bool glyphs = element.LocalName() == "Glyphs";
        // Everything that moves must be movable before anything moves.
        struct Paint
        {
            Xml::XmlNode brush;
            Matrix transform;
        };
        std::vector<Paint> paints;
        for (const char* part : {".Fill", ".Stroke", ".OpacityMask"}) {
            const Xml::XmlNode property = PropertyElement(element, element.LocalName() + part);
            if (!property) {
                continue;
            }
            for (Xml::XmlNode brush = property.FirstChild(); brush; brush = brush.NextSibling()) {
                if (brush.NodeType() != Xml::XmlNodeType::Element || brush.LocalName() == "SolidColorBrush") {
                    continue;
                }
                Paint paint{brush, {}};
                if (!ReadBrushTransform(brush, paint.transform)) {
                    return;
                }
                paints.push_back(paint);
            }
        }
        for (const char* attribute : {"Fill", "Stroke", "OpacityMask"}) {
            if (Trimmed(element.GetAttribute(attribute)).starts_with("{")) {
                return; // a resource this code does not see
            }
        }
        std::optional<float> originX, originY;
        if (glyphs) {
            originX = Xps::Markup::ParseFloat(element.GetAttribute("OriginX"));
            originY = Xps::Markup::ParseFloat(element.GetAttribute("OriginY"));
            if (!originX || !originY) {
                return;
            }
        } else if (!ShiftGeometry(element, "Data", -cx, -cy, false)) {
            return;
        }
        if (!ShiftGeometry(element, "Clip", -cx, -cy, false)) {
            return;
        }

        if (glyphs) {
            element.SetAttribute("OriginX", Xps::Markup::FormatFloat(static_cast<float>(*originX - cx)));
            element.SetAttribute("OriginY", Xps::Markup::FormatFloat(static_cast<float>(*originY - cy)));
        } else {
            ShiftGeometry(element, "Data", -cx, -cy, true);
        }
        ShiftGeometry(element, "Clip", -cx, -cy, true);
        for (Paint& paint : paints) {
            RemoveProperty(paint.brush, paint.brush.LocalName() + ".Transform");
            paint.brush.SetAttribute("Transform", Xps::Markup::FormatMatrix(Then(paint.transform, back)));
        }
        RemoveProperty(element, element.LocalName() + ".RenderTransform");
        element.SetAttribute("RenderTransform", Xps::Markup::FormatMatrix(Then(Translation(cx, cy), *own)));
        m_changed = true;
    }

    static std::string_view Trimmed(std::string_view text)
    {
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) {
            return {};
        }
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    }

    Xml::XmlDocument& m_document;
    bool m_changed = false;
};

} // namespace

std::optional<std::string> MoveVisualMasks(std::string_view markup)
{
    const auto loaded = LoadPageHolding(markup, "VisualBrush");
    if (!loaded) {
        return std::nullopt;
    }
    Xml::XmlDocument document = *loaded;
    Xml::XmlNode page = document.DocumentElement();
    const auto width = Xps::Markup::ParseFloat(page.GetAttribute("Width"));
    const auto height = Xps::Markup::ParseFloat(page.GetAttribute("Height"));
    if (!width || !height) {
        return std::nullopt;
    }
    MaskMover mover(document);
    mover.MoveViewboxesToOrigin(page);
    mover.Walk(page, Matrix{}, Box{0, 0, *width, *height});
    if (!mover.Changed()) {
        return std::nullopt;
    }
    return document.GetXml();
}

} // namespace Platform::Raster
