/*
 * Declares the brush classes that fill and stroke content can be painted with, layered by what
 * they share. The base class gives them opacity, cloning and a transform slot; a middle layer adds
 * viewbox and viewport for image and visual brushes, another the stop list for both gradients.
 * Concrete classes name their ObjectType and supply an empty instance through MakeEmpty, and those
 * with members of their own extend CopyContent, calling the base version first. A class that gains
 * a member must extend CopyContent too, or clones lose it.
 */
#pragma once

#include <memory>
#include <vector>

#include "Platform/Xps/XpsGeometry.h"
#include "Platform/Xps/XpsObject.h"
#include "Platform/Xps/XpsResources.h"

namespace Platform::Xps {

// A forward declaration is enough for the shared_ptr signatures below; the casts to and from
// Object need the full type, so those bodies are in the source file.
class Visual;

// Solid colour, image, visual, linear and radial gradient brushes. The
// opacity is the "Opacity" property; tiling, viewbox, viewport, mapping and
// spread properties are markup properties (GetAttribute).
class Brush : public Object
{
public:
    float GetOpacity() const;
    void SetOpacity(float opacity);  // 0 … 1
    // The downcast holds because each concrete brush's MakeEmpty creates its own class.
    std::shared_ptr<Brush> CloneBrush() const { return std::static_pointer_cast<Brush>(CloneObject()); }

    // The brush transform of image, visual and gradient brushes.
    std::shared_ptr<MatrixTransform> GetTransform() const;
    std::shared_ptr<MatrixTransform> GetTransformLocal() const;
    std::optional<std::string> GetTransformLookup() const { return GetSlotLookup(Slot::Transform); }
    void SetTransformLocal(std::shared_ptr<MatrixTransform> transform) { SetSlotLocal(Slot::Transform, std::move(transform)); }
    // Passes true as the last argument and drops the result; the Try form passes false and hands
    // the result back.
    void SetTransformLookup(std::string_view key) { SetSlotLookup(Slot::Transform, key, true); }
    bool TrySetTransformLookup(std::string_view key) { return SetSlotLookup(Slot::Transform, key, false); }

protected:
    Brush() = default;
};

class SolidColorBrush : public Brush
{
public:
    explicit SolidColorBrush(Color color = {});
    ObjectType Type() const override { return ObjectType::SolidColorBrush; }
    const Color& GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = std::move(color); }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<SolidColorBrush>(); }
    void CopyContent(Object& target, CloneMap& map) const override;

private:
    Color m_color;
};

// Viewbox, viewport ("x,y,w,h" in XPS units by default) and tile mode of image
// and visual brushes.
class TileBrush : public Brush
{
public:
    Rect GetViewbox() const;
    void SetViewbox(Rect viewbox);
    Rect GetViewport() const;
    void SetViewport(Rect viewport);
};

class ImageBrush : public TileBrush
{
public:
    // Leaves the image null until SetImageResource is called, so GetImageResource can return null
    // on such a brush.
    ImageBrush() = default;
    ImageBrush(std::shared_ptr<ImageResource> image, Rect viewbox, Rect viewport);
    ObjectType Type() const override { return ObjectType::ImageBrush; }
    std::shared_ptr<ImageResource> GetImageResource() const { return m_image; }
    void SetImageResource(std::shared_ptr<ImageResource> image);
    // The profile of "{ColorConvertedBitmap image profile}"; null when none.
    std::shared_ptr<ColorProfileResource> GetColorProfileResource() const { return m_profile; }
    // Unlike the image, the profile may be null, which removes it.
    void SetColorProfileResource(std::shared_ptr<ColorProfileResource> profile) { m_profile = std::move(profile); }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<ImageBrush>(); }
    void CopyContent(Object& target, CloneMap& map) const override;

private:
    std::shared_ptr<ImageResource> m_image;
    std::shared_ptr<ColorProfileResource> m_profile;
};

// Needs no CopyContent of its own: the visual is held in a slot, not in a member.
class VisualBrush : public TileBrush
{
public:
    VisualBrush() = default;
    ObjectType Type() const override { return ObjectType::VisualBrush; }
    std::shared_ptr<Visual> GetVisual() const;
    std::shared_ptr<Visual> GetVisualLocal() const;
    std::optional<std::string> GetVisualLookup() const { return GetSlotLookup(Slot::Visual); }
    void SetVisualLocal(std::shared_ptr<Visual> visual);
    void SetVisualLookup(std::string_view key) { SetSlotLookup(Slot::Visual, key, true); }
    bool TrySetVisualLookup(std::string_view key) { return SetSlotLookup(Slot::Visual, key, false); }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<VisualBrush>(); }
};

struct GradientStop
{
    Color color;
    float offset = 0;
};

class GradientBrush : public Brush
{
public:
    const std::vector<GradientStop>& GetGradientStops() const { return m_stops; }
    // Gives direct access to the list, so changes made through it are not checked for offset range
    // or order.
    std::vector<GradientStop>& GetGradientStops() { return m_stops; }

protected:
    void CopyContent(Object& target, CloneMap& map) const override;

private:
    std::vector<GradientStop> m_stops;
};

// Adds no members; what sets it apart from the radial brush is the type it reports and the
// instance it creates.
class LinearGradientBrush : public GradientBrush
{
public:
    ObjectType Type() const override { return ObjectType::LinearGradientBrush; }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<LinearGradientBrush>(); }
};

class RadialGradientBrush : public GradientBrush
{
public:
    ObjectType Type() const override { return ObjectType::RadialGradientBrush; }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<RadialGradientBrush>(); }
};

}  // namespace Platform::Xps
