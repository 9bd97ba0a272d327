#include "Tembrel/PageContentMove.h"

#include "Platform/Xps/XpsFactory.h"

namespace Tembrel {

using namespace Platform::Xps;

namespace {

// A clip or path shape that the source has only through a resource key keeps
// the key on the clone when the key names, where the clone now is, the very
// object it named at the source. A key that names nothing there, something of
// another type, or another object of the same name (another page's
// dictionary) would show the wrong content: the clone gets a copy of the
// object instead.
void MakeGeometryLocal(const Visual& source, Visual& clone, Slot slot)
{
    if (source.GetSlotLocal(slot)) {
        return;
    }
    const auto key = source.GetSlotLookup(slot);
    if (!key) {
        return;
    }
    const auto resolved = source.GetSlotResolved(slot);
    bool kept = false;
    try {
        kept = clone.SetSlotLookup(slot, *key, false) && clone.GetSlotResolved(slot) == resolved;
    } catch (const XpsError&) {
        kept = false;
    }
    if (!kept) {
        clone.SetSlotLocal(slot, resolved ? resolved->CloneObject() : nullptr);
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
        MakeGeometryLocal(visual, *clone, Slot::Clip);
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
        MakeGeometryLocal(path, *clone, Slot::Data);
        MakeGeometryLocal(path, *clone, Slot::Clip);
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
