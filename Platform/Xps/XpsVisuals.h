/*
 * Visual adds to Object the properties that canvases, paths and glyph runs have in common, and the
 * slot macro generates typed accessors over Object's slots. Cloning starts in CloneObject and
 * relies on two overrides per concrete class: MakeEmpty creates the object and CopyContent fills
 * it. Canvas hands its dictionary handling to DictionaryHolder, and Glyphs hands out a
 * GlyphsEditor for changing text and indices together.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Xps/XpsBrushes.h"
#include "Platform/Xps/XpsGeometry.h"
#include "Platform/Xps/XpsObject.h"
#include "Platform/Xps/XpsResources.h"

namespace Platform::Xps {

// Members for an object-valued property: resolved value, local value, lookup
// key, and the setters (a local value replaces a lookup and the other way round).
#define LUMETRA_XPS_SLOT_MEMBERS(Name, ValueType, SlotId)                                              \
    std::shared_ptr<ValueType> Get##Name() const                                                       \
    {                                                                                                  \
        return std::dynamic_pointer_cast<ValueType>(GetSlotResolved(SlotId));                          \
    }                                                                                                  \
    std::shared_ptr<ValueType> Get##Name##Local() const                                                \
    {                                                                                                  \
        return std::dynamic_pointer_cast<ValueType>(GetSlotLocal(SlotId));                             \
    }                                                                                                  \
    std::optional<std::string> Get##Name##Lookup() const { return GetSlotLookup(SlotId); }             \
    void Set##Name##Local(std::shared_ptr<ValueType> value) { SetSlotLocal(SlotId, std::move(value)); } \
    void Set##Name##Lookup(std::string_view key) { SetSlotLookup(SlotId, key, true); }                 \
    bool TrySet##Name##Lookup(std::string_view key) { return SetSlotLookup(SlotId, key, false); }

// Canvas, path or glyph run.
class Visual : public Object
{
public:
    // The getters cast dynamically, so a slot value of another type reads as null. The two lookup
    // setters differ in the flag passed to SetSlotLookup, and only the Try form returns its
    // result.
    LUMETRA_XPS_SLOT_MEMBERS(Transform, MatrixTransform, Slot::RenderTransform)
    LUMETRA_XPS_SLOT_MEMBERS(ClipGeometry, Geometry, Slot::Clip)
    LUMETRA_XPS_SLOT_MEMBERS(OpacityMaskBrush, Brush, Slot::OpacityMask)

    float GetOpacity() const;
    // NaN is refused as well.
    void SetOpacity(float opacity);  // 0 … 1, E_INVALIDARG otherwise
    std::optional<std::string> GetLanguage() const { return GetAttribute("xml:lang"); }

    // The static cast holds as long as MakeEmpty of every visual class returns a Visual; callers
    // get the concrete type behind a base pointer.
    std::shared_ptr<Visual> CloneVisual() const { return std::static_pointer_cast<Visual>(CloneObject()); }

protected:
    // Protected, so a visual is made only through a derived class.
    Visual() = default;
};

// The local dictionary or the remote dictionary resource of a canvas or page.
class DictionaryHolder
{
public:
    // Keeps a reference, so the owner has to outlive the holder; being a member of the owner, as
    // in Canvas, ensures that.
    explicit DictionaryHolder(Object& owner)
        : m_owner(owner)
    {
    }
    ~DictionaryHolder();
    // Null while a remote dictionary is in force; InForce covers both cases.
    std::shared_ptr<Dictionary> Local() const { return m_local; }
    void SetLocal(std::shared_ptr<Dictionary> dictionary);
    std::shared_ptr<RemoteDictionaryResource> Resource() const { return m_resource; }
    void SetResource(std::shared_ptr<RemoteDictionaryResource> resource);
    // The local dictionary, else the one inside the remote resource, else null.
    std::shared_ptr<Dictionary> InForce() const;
    void CopyTo(DictionaryHolder& target, Object::CloneMap& map) const;

private:
    // Passed to Ownership::Adopt whenever a local dictionary is set.
    Object& m_owner;
    // When not null it has been adopted for m_owner, so it must be changed through SetLocal, which
    // pairs each adoption with a release.
    std::shared_ptr<Dictionary> m_local;
    // Shared and not adopted, so many canvases can refer to the same resource. It is null whenever
    // m_local is set.
    std::shared_ptr<RemoteDictionaryResource> m_resource;
};

class Canvas : public Visual
{
public:
    Canvas();
    ObjectType Type() const override { return ObjectType::Canvas; }
    Collection<Visual>& GetVisuals() { return m_visuals; }
    const Collection<Visual>& GetVisuals() const { return m_visuals; }

    // A canvas has a local dictionary or a remote one, never both: setting one clears the other.
    std::shared_ptr<Dictionary> GetDictionary() const { return m_dictionary.InForce(); }
    std::shared_ptr<Dictionary> GetDictionaryLocal() const { return m_dictionary.Local(); }
    void SetDictionaryLocal(std::shared_ptr<Dictionary> dictionary) { m_dictionary.SetLocal(std::move(dictionary)); }
    std::shared_ptr<RemoteDictionaryResource> GetDictionaryResource() const { return m_dictionary.Resource(); }
    void SetDictionaryResource(std::shared_ptr<RemoteDictionaryResource> resource) { m_dictionary.SetResource(std::move(resource)); }

    // Answers the base class with the same dictionary as GetDictionary, so a local and a remote
    // dictionary look alike to it; null when the canvas has neither.
    std::shared_ptr<Dictionary> ScopeDictionary() const override { return m_dictionary.InForce(); }
    std::shared_ptr<Canvas> Clone() const { return std::static_pointer_cast<Canvas>(CloneObject()); }

protected:
    // CopyContent casts its target to Canvas, so the type made here and the type expected there
    // must stay the same.
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<Canvas>(); }
    void CopyContent(Object& target, CloneMap& map) const override;

private:
    // Both members are given the canvas itself in the constructor, the holder as the owner for
    // adoption and the collection for its children.
    DictionaryHolder m_dictionary;
    Collection<Visual> m_visuals;
};

class Path : public Visual
{
public:
    Path() = default;
    ObjectType Type() const override { return ObjectType::Path; }
    LUMETRA_XPS_SLOT_MEMBERS(Geometry, Geometry, Slot::Data)
    LUMETRA_XPS_SLOT_MEMBERS(FillBrush, Brush, Slot::Fill)
    LUMETRA_XPS_SLOT_MEMBERS(StrokeBrush, Brush, Slot::Stroke)

    float GetStrokeThickness() const;  // 1 when not set
    // Refuses negative, infinite and NaN values; 0 is accepted.
    void SetStrokeThickness(float thickness);
    // Dash lengths and gaps in multiples of the stroke thickness.
    ValueCollection<Dash>& GetStrokeDashes() { return m_dashes; }
    const ValueCollection<Dash>& GetStrokeDashes() const { return m_dashes; }

    std::shared_ptr<Path> Clone() const { return std::static_pointer_cast<Path>(CloneObject()); }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<Path>(); }
    void CopyContent(Object& target, CloneMap& map) const override;

private:
    // Kept as values and not as attribute text, so Path::CopyContent has to copy it separately.
    ValueCollection<Dash> m_dashes;
};

class Glyphs;

// Edits the text, glyph indices and cluster mappings of a glyph run together;
// ApplyEdits checks them against each other and writes them to the run.
class GlyphsEditor
{
public:
    // Starts with nothing staged; the run's present text and indices are not loaded.
    explicit GlyphsEditor(Glyphs& glyphs);
    // Only stages the text; a lone surrogate is reported by ApplyEdits.
    void SetUnicodeString(std::u16string text);
    void SetGlyphIndices(std::vector<GlyphIndex> indices);
    // Stored unchecked, because ranges can be judged only once text and indices are both known.
    void SetGlyphMappings(std::vector<GlyphMapping> mappings);
    // XPS_E_MAPPING_OUTSIDE_STRING, XPS_E_MAPPING_OUTSIDE_INDICES,
    // XPS_E_MAPPING_OUT_OF_ORDER, XPS_E_MISSING_GLYPHS, E_INVALIDARG.
    void ApplyEdits();

private:
    // A reference, so the editor must not be used after the run is gone.
    Glyphs& m_glyphs;
    // Staged values stay after ApplyEdits, so the same editor can change one part and apply again
    // with the others kept.
    std::optional<std::u16string> m_text;
    std::optional<std::vector<GlyphIndex>> m_indices;
    std::optional<std::vector<GlyphMapping>> m_mappings;
};

// The "Indices" markup of a glyph run: "(2:1)5857", "12,50;13".
std::string FormatGlyphIndices(std::size_t textLength, const std::vector<GlyphIndex>& indices,
                               const std::vector<GlyphMapping>& mappings);

class Glyphs : public Visual
{
public:
    // The null default lets MakeEmpty create a run without a font; CopyContent then fills it in.
    explicit Glyphs(std::shared_ptr<FontResource> font = nullptr);
    ObjectType Type() const override { return ObjectType::Glyphs; }
    LUMETRA_XPS_SLOT_MEMBERS(FillBrush, Brush, Slot::Fill)

    std::shared_ptr<FontResource> GetFontResource() const { return m_font; }
    void SetFontResource(std::shared_ptr<FontResource> font) { m_font = std::move(font); }
    // Face of a font collection (the "#n" of the font URI); -1 when not given.
    std::int16_t GetFontFaceIndex() const { return m_faceIndex; }
    // Accepts -1 and above; lower values fail with E_INVALIDARG.
    void SetFontFaceIndex(std::int16_t index);
    // Gives 0 when the attribute is missing or does not parse.
    float GetFontRenderingEmSize() const;
    void SetFontRenderingEmSize(float size);
    // Each coordinate falls back to 0 by itself.
    Point GetOrigin() const;
    // Both coordinates are checked before either is written, so a refused origin leaves the old
    // one whole.
    void SetOrigin(Point origin);
    StyleSimulations GetStyleSimulations() const;
    void SetStyleSimulations(StyleSimulations simulations);
    // Markup text of "UnicodeString" (without its "{}" escape) and "Indices".
    std::optional<std::string> GetUnicodeString() const { return GetAttribute("UnicodeString"); }
    std::optional<std::string> GetIndices() const { return GetAttribute("Indices"); }

    // Each call returns a separate editor with its own staged values, so edits staged in one are
    // not seen by another.
    GlyphsEditor GetGlyphsEditor() { return GlyphsEditor(*this); }
    std::shared_ptr<Glyphs> Clone() const { return std::static_pointer_cast<Glyphs>(CloneObject()); }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<Glyphs>(); }
    void CopyContent(Object& target, CloneMap& map) const override;

private:
    // May be null, and may be shared with other runs, including clones of this one.
    std::shared_ptr<FontResource> m_font;
    std::int16_t m_faceIndex = -1;
};

}  // namespace Platform::Xps
