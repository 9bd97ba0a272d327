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
    // `toPage`, inside the page box `visible` the clips leave.
    void Walk(Xml::XmlNode parent, const Matrix& toPage, const Box& visible)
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
            const auto own = OwnTransform(child);
            if (!own) {
                continue;
            }
            if (const auto mask = MaskOf(child)) {
                Move(parent, child, *mask, *own, toPage, visible);
            }
            if (name == "Canvas") {
                const Matrix inner = Then(*own, toPage);
                Box box = visible;
                if (child.HasAttribute("Clip")) {
                    if (const auto clip = ClipBox(child.GetAttribute("Clip"), inner)) {
                        box = Intersect(box, *clip);
                    }
                }
                Walk(child, inner, box);
            }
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
    mover.Walk(page, Matrix{}, Box{0, 0, *width, *height});
    if (!mover.Changed()) {
        return std::nullopt;
    }
    return document.GetXml();
}

} // namespace Platform::Raster
