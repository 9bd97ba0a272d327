/*
 * Implements the brushes' checked setters, typed getters and content copying. Opacity, viewbox and
 * viewport live as markup text in the object's attributes: setters validate and format, getters
 * parse again on each call and fall back to a default. Transforms and visuals sit in slots of the
 * base object, while colour, image, profile and gradient stops are members that CopyContent has to
 * carry over.
 */
#include "Platform/Xps/XpsBrushes.h"

#include <cmath>
#include <string>

#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/XpsVisuals.h"

namespace Platform::Xps {

namespace {

// Text that is absent, unparsable or not exactly four numbers gives a default Rect, so a caller
// cannot tell these cases apart.
Rect ParseRect(const std::optional<std::string>& text)
{
    if (text) {
        if (auto values = Markup::ParseFloatList(*text); values && values->size() == 4) {
            return Rect{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
        }
    }
    return Rect{};
}

std::string FormatRect(Rect rect)
{
    return Markup::FormatFloatList({rect.x, rect.y, rect.width, rect.height});
}

}  // namespace

float Brush::GetOpacity() const
{
    auto text = GetAttribute("Opacity");
    auto value = text ? Markup::ParseFloat(*text) : std::nullopt;
    // Missing or unparsable text counts as fully opaque.
    return value ? *value : 1.0f;
}

void Brush::SetOpacity(float opacity)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(opacity >= 0.0f && opacity <= 1.0f)) {
        Fail(Codes::E_INVALIDARG_, "brush opacity outside 0 … 1");
    }
    SetAttribute("Opacity", Markup::FormatFloat(opacity));
}

std::shared_ptr<MatrixTransform> Brush::GetTransform() const
{
    // The cast is not checked at run time, so this slot must hold nothing but a MatrixTransform; a
    // null pointer stays null.
    return std::static_pointer_cast<MatrixTransform>(GetSlotResolved(Slot::Transform));
}

std::shared_ptr<MatrixTransform> Brush::GetTransformLocal() const
{
    return std::static_pointer_cast<MatrixTransform>(GetSlotLocal(Slot::Transform));
}

SolidColorBrush::SolidColorBrush(Color color)
    : m_color(std::move(color))
{
}

void SolidColorBrush::CopyContent(Object& target, CloneMap& map) const
{
    Brush::CopyContent(target, map);
    // The unchecked cast requires target to be a SolidColorBrush, the type MakeEmpty creates.
    static_cast<SolidColorBrush&>(target).m_color = m_color;
}

Rect TileBrush::GetViewbox() const
{
    return ParseRect(GetAttribute("Viewbox"));
}

namespace {

// A viewbox or viewport goes into markup as it is: every number finite, no
// negative size.
void CheckTileRect(const Rect& rect, const char* what)
{
    for (float value : {rect.x, rect.y, rect.width, rect.height}) {
        if (!std::isfinite(value)) {
            Fail(Codes::XPS_E_INVALID_FLOAT, std::string(what) + " is not finite");
        }
    }
    // A size of zero passes. Fail throws, so a refused rectangle leaves the attribute as it was.
    if (rect.width < 0 || rect.height < 0) {
        Fail(Codes::E_INVALIDARG_, std::string(what) + " with a negative size");
    }
}

}  // namespace

void TileBrush::SetViewbox(Rect viewbox)
{
    CheckTileRect(viewbox, "viewbox");
    SetAttribute("Viewbox", FormatRect(viewbox));
}

Rect TileBrush::GetViewport() const
{
    return ParseRect(GetAttribute("Viewport"));
}

void TileBrush::SetViewport(Rect viewport)
{
    CheckTileRect(viewport, "viewport");
    SetAttribute("Viewport", FormatRect(viewport));
}

ImageBrush::ImageBrush(std::shared_ptr<ImageResource> image, Rect viewbox, Rect viewport)
{
    // Goes through the setters, so a null image or a bad rectangle makes construction throw.
    SetImageResource(std::move(image));
    SetViewbox(viewbox);
    SetViewport(viewport);
    SetAttribute("ViewboxUnits", "Absolute");
    SetAttribute("ViewportUnits", "Absolute");
}

void ImageBrush::SetImageResource(std::shared_ptr<ImageResource> image)
{
    if (!image) {
        Fail(Codes::E_POINTER_, "image brush without an image");
    }
    m_image = std::move(image);
}

void ImageBrush::CopyContent(Object& target, CloneMap& map) const
{
    TileBrush::CopyContent(target, map);
    auto& copy = static_cast<ImageBrush&>(target);
    // Only the pointers are copied: the clone shares image and profile with its source.
    copy.m_image = m_image;
    copy.m_profile = m_profile;
}

std::shared_ptr<Visual> VisualBrush::GetVisual() const
{
    return std::static_pointer_cast<Visual>(GetSlotResolved(Slot::Visual));
}

std::shared_ptr<Visual> VisualBrush::GetVisualLocal() const
{
    return std::static_pointer_cast<Visual>(GetSlotLocal(Slot::Visual));
}

void VisualBrush::SetVisualLocal(std::shared_ptr<Visual> visual)
{
    SetSlotLocal(Slot::Visual, std::move(visual));
}

void GradientBrush::CopyContent(Object& target, CloneMap& map) const
{
    Brush::CopyContent(target, map);
    // The stops are copied by value, so editing the list of one brush leaves the other's alone.
    static_cast<GradientBrush&>(target).m_stops = m_stops;
}

}  // namespace Platform::Xps
