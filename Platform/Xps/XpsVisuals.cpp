/*
 * Canvases, paths and glyph runs keep their scalar properties as markup text in the attributes of
 * Object: setters check and format a number, getters parse it back or fall back to a default.
 * Fonts, dashes, dictionaries and child visuals live in members instead, so each CopyContent must
 * carry them over after the base class has copied its share. Glyph text goes through GlyphsEditor,
 * which stages values and writes them to the run only once they agree with each other.
 */
#include "Platform/Xps/XpsVisuals.h"

#include <algorithm>
#include <cmath>

#include "Platform/Xps/MarkupText.h"

namespace Platform::Xps {

namespace {

// An attribute that is missing and one that does not parse both give the fallback, so getters
// built on this do not report bad markup.
float FloatAttribute(const Object& object, std::string_view name, float fallback)
{
    auto text = object.GetAttribute(name);
    auto value = text ? Markup::ParseFloat(*text) : std::nullopt;
    return value ? *value : fallback;
}

void CheckFinite(float value, const char* what)
{
    if (!std::isfinite(value)) {
        Fail(Codes::XPS_E_INVALID_FLOAT, std::string(what) + " is not finite");
    }
}

// UTF-16 to UTF-8; a lone surrogate is refused.
std::string ToUtf8(const std::u16string& text)
{
    // Each UTF-16 unit is widened to 32 bits, and a surrogate pair is joined into one code point
    // before encoding. D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600, written as the bytes
    // F0 9F 98 80.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The bounds test comes first, so a high surrogate at the end of the text is refused
            // without reading past it.
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                Fail(Codes::E_INVALIDARG_, "glyph run text with a lone surrogate");
            }
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low surrogate is consumed here; otherwise the next round would refuse it as a
            // lone one.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            Fail(Codes::E_INVALIDARG_, "glyph run text with a lone surrogate");
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct SimulationName
{
    StyleSimulations value;
    const char* name;
};

// Read in both directions by GetStyleSimulations and SetStyleSimulations, so a new enumerator
// needs a row here or its setter call fails.
constexpr SimulationName kSimulationNames[] = {
    {StyleSimulations::None, "None"},
    {StyleSimulations::Italic, "ItalicSimulation"},
    {StyleSimulations::Bold, "BoldSimulation"},
    {StyleSimulations::BoldItalic, "BoldItalicSimulation"},
};

}  // namespace

float Visual::GetOpacity() const
{
    return FloatAttribute(*this, "Opacity", 1.0f);
}

void Visual::SetOpacity(float opacity)
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(opacity >= 0.0f && opacity <= 1.0f)) {
        Fail(Codes::E_INVALIDARG_, "opacity outside 0 … 1");
    }
    SetAttribute("Opacity", Markup::FormatFloat(opacity));
}

// Other shared pointers may keep the dictionary alive after its holder is gone, so it is released
// from this owner explicitly.
DictionaryHolder::~DictionaryHolder()
{
    if (m_local) {
        detail::Ownership::Release(*m_local);
    }
}

void DictionaryHolder::SetLocal(std::shared_ptr<Dictionary> dictionary)
{
    // Setting the same dictionary again must do nothing: going on would adopt it and then release
    // it while it is still held.
    if (dictionary == m_local) {
        return;
    }
    if (dictionary) {
        // Adopting comes before any change to the holder, so if it throws, the previous dictionary
        // and resource are still in place.
        detail::Ownership::Adopt(m_owner, *dictionary);
    }
    if (m_local) {
        detail::Ownership::Release(*m_local);
    }
    m_local = std::move(dictionary);
    // Only a real local dictionary displaces the remote one; SetLocal(nullptr) leaves m_resource
    // alone.
    if (m_local) {
        m_resource.reset();
    }
}

void DictionaryHolder::SetResource(std::shared_ptr<RemoteDictionaryResource> resource)
{
    // Null clears only the remote dictionary and leaves a local one in force.
    if (resource) {
        SetLocal(nullptr);
    }
    m_resource = std::move(resource);
}

std::shared_ptr<Dictionary> DictionaryHolder::InForce() const
{
    if (m_local) {
        return m_local;
    }
    return m_resource ? m_resource->GetDictionary() : nullptr;
}

// A local dictionary belongs to one owner, so the target gets a clone made with the shared map; a
// remote resource may be shared and is passed on as it is.
void DictionaryHolder::CopyTo(DictionaryHolder& target, Object::CloneMap& map) const
{
    if (m_local) {
        target.SetLocal(std::static_pointer_cast<Dictionary>(m_local->CloneWith(map)));
    } else {
        target.SetResource(m_resource);
    }
}

Canvas::Canvas()
    : m_dictionary(*this)
    , m_visuals(*this)
{
}

// The target must be a Canvas, as MakeEmpty creates, for the cast to hold. Children are cloned
// with the same map as the dictionary and appended in their existing order.
void Canvas::CopyContent(Object& target, CloneMap& map) const
{
    Visual::CopyContent(target, map);
    auto& copy = static_cast<Canvas&>(target);
    m_dictionary.CopyTo(copy.m_dictionary, map);
    for (const auto& visual : m_visuals) {
        copy.m_visuals.Append(std::static_pointer_cast<Visual>(CloneChild(visual, map)));
    }
}

float Path::GetStrokeThickness() const
{
    return FloatAttribute(*this, "StrokeThickness", 1.0f);
}

void Path::SetStrokeThickness(float thickness)
{
    // This has to come before the sign test, because NaN < 0 is false and would pass it.
    CheckFinite(thickness, "stroke thickness");
    if (thickness < 0) {
        Fail(Codes::E_INVALIDARG_, "negative stroke thickness");
    }
    SetAttribute("StrokeThickness", Markup::FormatFloat(thickness));
}

void Path::CopyContent(Object& target, CloneMap& map) const
{
    Visual::CopyContent(target, map);
    static_cast<Path&>(target).m_dashes = m_dashes;
}

Glyphs::Glyphs(std::shared_ptr<FontResource> font)
    : m_font(std::move(font))
{
}

void Glyphs::SetFontFaceIndex(std::int16_t index)
{
    if (index < -1) {
        Fail(Codes::E_INVALIDARG_, "font face index below -1");
    }
    m_faceIndex = index;
}

float Glyphs::GetFontRenderingEmSize() const
{
    return FloatAttribute(*this, "FontRenderingEmSize", 0.0f);
}

void Glyphs::SetFontRenderingEmSize(float size)
{
    CheckFinite(size, "em size");
    if (size < 0) {
        Fail(Codes::E_INVALIDARG_, "negative em size");
    }
    SetAttribute("FontRenderingEmSize", Markup::FormatFloat(size));
}

Point Glyphs::GetOrigin() const
{
    return Point{FloatAttribute(*this, "OriginX", 0.0f), FloatAttribute(*this, "OriginY", 0.0f)};
}

void Glyphs::SetOrigin(Point origin)
{
    CheckFinite(origin.x, "origin");
    CheckFinite(origin.y, "origin");
    SetAttribute("OriginX", Markup::FormatFloat(origin.x));
    SetAttribute("OriginY", Markup::FormatFloat(origin.y));
}

StyleSimulations Glyphs::GetStyleSimulations() const
{
    auto text = GetAttribute("StyleSimulations");
    for (const auto& entry : kSimulationNames) {
        // Missing or unknown text matches no row and reads as None.
        if (text && *text == entry.name) {
            return entry.value;
        }
    }
    return StyleSimulations::None;
}

void Glyphs::SetStyleSimulations(StyleSimulations simulations)
{
    for (const auto& entry : kSimulationNames) {
        if (entry.value == simulations) {
            if (simulations == StyleSimulations::None) {
                // None is stored as the absence of the attribute, which GetStyleSimulations reads
                // back as None.
                RemoveAttribute("StyleSimulations");
            } else {
                SetAttribute("StyleSimulations", entry.name);
            }
            return;
        }
    }
    Fail(Codes::E_INVALIDARG_, "unknown style simulation");
}

void Glyphs::CopyContent(Object& target, CloneMap& map) const
{
    Visual::CopyContent(target, map);
    auto& copy = static_cast<Glyphs&>(target);
    // The font is shared with the copy, not cloned; both runs point to the same resource.
    copy.m_font = m_font;
    copy.m_faceIndex = m_faceIndex;
}

GlyphsEditor::GlyphsEditor(Glyphs& glyphs)
    : m_glyphs(glyphs)
{
}

void GlyphsEditor::SetUnicodeString(std::u16string text)
{
    m_text = std::move(text);
}

void GlyphsEditor::SetGlyphIndices(std::vector<GlyphIndex> indices)
{
    // Entries are all checked before the list is stored, so a refused list leaves the one staged
    // earlier untouched.
    for (const auto& index : indices) {
        if (index.index < -1 || index.index > 65535) {
            Fail(Codes::E_INVALIDARG_, "glyph index outside -1 … 65535");
        }
        // The negated test catches NaN and negatives other than -1; an infinite advance passes it
        // and is caught by isfinite.
        if (!(index.advanceWidth >= 0 || index.advanceWidth == -1.0f) || !std::isfinite(index.horizontalOffset) ||
            !std::isfinite(index.verticalOffset) || !std::isfinite(index.advanceWidth)) {
            Fail(Codes::E_INVALIDARG_, "glyph advance must be at least 0 or exactly -1");
        }
    }
    m_indices = std::move(indices);
}

void GlyphsEditor::SetGlyphMappings(std::vector<GlyphMapping> mappings)
{
    m_mappings = std::move(mappings);
}

// Walks the glyph entries while counting the UTF-16 units they use up; an entry outside any
// mapping counts as one unit. Mappings must come sorted by glyphIndicesStart and lie within
// indices, which ApplyEdits checks first, since the cluster loop reads indices without a bounds
// test.
std::string FormatGlyphIndices(std::size_t textLength, const std::vector<GlyphIndex>& indices,
                               const std::vector<GlyphMapping>& mappings)
{
    std::size_t unicode = 0;
    std::size_t glyph = 0;
    std::size_t next = 0;
    std::string out;
    auto appendEntry = [&](const GlyphIndex& entry) {
        std::string text;
        if (entry.index >= 0) {
            text += std::to_string(entry.index);
        }
        std::string advance = entry.advanceWidth == -1.0f ? std::string() : Markup::FormatFloat(entry.advanceWidth);
        bool offsets = entry.horizontalOffset != 0 || entry.verticalOffset != 0;
        // A comma holds the place of a default advance when offsets follow: index 7 with a
        // horizontal offset of 3 gives "7,,3,0".
        if (!advance.empty() || offsets) {
            text += "," + advance;
        }
        if (offsets) {
            text += "," + Markup::FormatFloat(entry.horizontalOffset) + "," + Markup::FormatFloat(entry.verticalOffset);
        }
        out += text;
    };
    while (glyph < indices.size()) {
        // An entry left wholly to defaults writes nothing, so out can still be empty after the
        // first glyph; glyph > 0 makes sure the separator is written even then.
        if (!out.empty() || glyph > 0) {
            out += ';';
        }
        if (next < mappings.size() && mappings[next].glyphIndicesStart == glyph) {
            const auto& mapping = mappings[next++];
            // The text position must equal the units used so far: after a (2:1) cluster at the
            // start, a mapping at glyph 1 needs unicodeStart 2.
            if (mapping.unicodeStart != unicode) {
                Fail(Codes::XPS_E_MAPPING_OUT_OF_ORDER, "glyph mappings out of order");
            }
            if (mapping.unicodeLength == 0 || mapping.glyphIndicesLength == 0) {
                Fail(Codes::XPS_E_MAPPING_OUT_OF_ORDER, "empty glyph mapping");
            }
            // One unit to one glyph is what an entry without a prefix means, so "(1:1)" is left
            // out.
            if (mapping.unicodeLength != 1 || mapping.glyphIndicesLength != 1) {
                out += "(" + std::to_string(mapping.unicodeLength) + ":" + std::to_string(mapping.glyphIndicesLength) + ")";
            }
            for (std::size_t k = 0; k < mapping.glyphIndicesLength; ++k) {
                if (k > 0) {
                    out += ';';
                }
                appendEntry(indices[glyph + k]);
            }
            glyph += mapping.glyphIndicesLength;
            unicode += mapping.unicodeLength;
        } else {
            appendEntry(indices[glyph]);
            ++glyph;
            ++unicode;
        }
    }
    // Mappings left over never met their start glyph. If one covers glyphs 0 and 1 and the next
    // starts at 1, the walk jumps from 0 to 2 and the second is caught here.
    if (next < mappings.size()) {
        Fail(Codes::XPS_E_MAPPING_OUT_OF_ORDER, "glyph mappings out of order");
    }
    (void)textLength;
    return out;
}

// Parts never staged count as empty, not as the run's current values: staging only indices also
// removes UnicodeString.
void GlyphsEditor::ApplyEdits()
{
    std::u16string text = m_text.value_or(std::u16string());
    std::vector<GlyphIndex> indices = m_indices.value_or(std::vector<GlyphIndex>());
    std::vector<GlyphMapping> mappings = m_mappings.value_or(std::vector<GlyphMapping>());
    if (text.empty() && indices.empty()) {
        Fail(Codes::XPS_E_MISSING_GLYPHS, "glyph run without text and indices");
    }
    for (const auto& mapping : mappings) {
        // The end of the range is compared, so start 3 with length 2 fails on a text of 4 units.
        if (static_cast<std::size_t>(mapping.unicodeStart) + mapping.unicodeLength > text.size()) {
            Fail(Codes::XPS_E_MAPPING_OUTSIDE_STRING, "glyph mapping beyond the text");
        }
        if (static_cast<std::size_t>(mapping.glyphIndicesStart) + mapping.glyphIndicesLength > indices.size()) {
            Fail(Codes::XPS_E_MAPPING_OUTSIDE_INDICES, "glyph mapping beyond the glyph indices");
        }
    }
    // Equal starts pass this test; FormatGlyphIndices refuses them, because the walk has moved
    // past the first by the time it looks at the second.
    if (!std::is_sorted(mappings.begin(), mappings.end(), [](const GlyphMapping& a, const GlyphMapping& b) {
            return a.glyphIndicesStart < b.glyphIndicesStart;
        })) {
        Fail(Codes::XPS_E_MAPPING_OUT_OF_ORDER, "glyph mappings out of order");
    }
    // Both strings are made before either attribute is touched, as each call can throw; a failure
    // there leaves the run unchanged.
    std::string indicesText = FormatGlyphIndices(text.size(), indices, mappings);
    std::string utf8 = ToUtf8(text);
    if (utf8.empty()) {
        m_glyphs.RemoveAttribute("UnicodeString");
    } else {
        m_glyphs.SetAttribute("UnicodeString", utf8);
    }
    // The text can be empty even with an index present, when a single entry takes everything from
    // the font.
    if (indicesText.empty()) {
        m_glyphs.RemoveAttribute("Indices");
    } else {
        m_glyphs.SetAttribute("Indices", indicesText);
    }
}

}  // namespace Platform::Xps
