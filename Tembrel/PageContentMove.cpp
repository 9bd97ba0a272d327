#include "Tembrel/PageContentMove.h"

#include "Platform/Xps/XpsFactory.h"

namespace Tembrel {

using namespace Platform::Xps;

namespace {

// Sets the key on the clone when it names, where the clone now is, the very
// object it named at the source; a key that names nothing there, something of
// another type, or another object of the same name (another page's dictionary)
// would show the wrong content.
template <class Value, class TrySet, class GetResolved>
bool KeepsLookup(const std::string& key, const std::shared_ptr<Value>& atSource, TrySet trySet,
                 GetResolved resolvedAtClone)
{
    try {
        return trySet(key) && resolvedAtClone() == atSource;
    } catch (const XpsError&) {
        return false;
    }
}

// The clip of a visual given only through a key.
void MakeClipLocal(const Visual& source, Visual& clone)
{
    if (source.GetClipGeometryLocal()) {
        return;
    }
    const auto key = source.GetClipGeometryLookup();
    if (!key) {
        return;
    }
    const auto resolved = source.GetClipGeometry();
    if (!KeepsLookup(
            *key, resolved, [&](const std::string& k) { return clone.TrySetClipGeometryLookup(k); },
            [&] { return clone.GetClipGeometry(); })) {
        clone.SetClipGeometryLocal(resolved ? resolved->Clone() : nullptr);
    }
}

void MakeGeometryLocal(const Path& source, Path& clone)
{
    if (source.GetGeometryLocal()) {
        return;
    }
    const auto key = source.GetGeometryLookup();
    if (!key) {
        return;
    }
    const auto resolved = source.GetGeometry();
    if (!KeepsLookup(
            *key, resolved, [&](const std::string& k) { return clone.TrySetGeometryLookup(k); },
            [&] { return clone.GetGeometry(); })) {
        clone.SetGeometryLocal(resolved ? resolved->Clone() : nullptr);
    }
}

// A transform given only through a key becomes a local one of the same matrix.
void MakeTransformLocal(const Factory& factory, const Visual& source, Visual& clone)
{
    if (clone.GetTransformLocal()) {
        return;
    }
    if (const auto resolved = source.GetTransform()) {
        clone.SetTransformLocal(factory.CreateMatrixTransform(resolved->GetMatrix()));
    }
}

void CloneVisualInto(const Factory& factory, const Visual& visual, Collection<Visual>& target)
{
    switch (visual.Type()) {
    case ObjectType::Canvas: {
        auto clone = static_cast<const Canvas&>(visual).Clone();
        target.Append(clone);
        MakeClipLocal(visual, *clone);
        MakeTransformLocal(factory, visual, *clone);
        break;
    }
    case ObjectType::Glyphs:
        target.Append(static_cast<const Glyphs&>(visual).Clone());
        break;
    case ObjectType::Path: {
        const auto& path = static_cast<const Path&>(visual);
        const auto fill = path.GetFillBrush();
        const auto stroke = path.GetStrokeBrush();
        const auto fillClone = fill ? fill->CloneBrush() : nullptr;
        const auto strokeClone = stroke ? stroke->CloneBrush() : nullptr;
        auto clone = path.Clone();
        target.Append(clone);
        MakeTransformLocal(factory, path, *clone);
        MakeGeometryLocal(path, *clone);
        MakeClipLocal(path, *clone);
        if (fillClone) {
            clone->SetFillBrushLocal(fillClone);
        }
        if (strokeClone) {
            clone->SetStrokeBrushLocal(strokeClone);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

void MovePageContent(const Factory& factory, Page& source, Page& destination,
                     std::shared_ptr<Canvas>& topCanvas, DictionaryTarget dictionaryTarget)
{
    const Collection<Visual>& visuals = source.GetVisuals();
    std::size_t count = visuals.size();
    auto canvas = factory.CreateCanvas();
    const bool hadTopCanvas = topCanvas != nullptr;
    if (hadTopCanvas) {
        topCanvas->GetVisuals().Append(canvas);
    } else {
        destination.GetVisuals().Append(canvas);
    }
    if (&source != &destination) {
        if (dictionaryTarget == DictionaryTarget::Page) {
            destination.SetDictionaryResource(source.GetDictionaryResource());
        } else {
            canvas->SetDictionaryResource(source.GetDictionaryResource());
        }
    } else if (hadTopCanvas) {
        --count; // the page's last visual is the top canvas itself
    }
    for (std::size_t i = 0; i < count; ++i) {
        CloneVisualInto(factory, *visuals.at(i), canvas->GetVisuals());
    }
    if (!hadTopCanvas) {
        topCanvas = std::move(canvas);
    }
}

} // namespace Tembrel
