#pragma once

// Internal to the markup reader: the reader and the tables its pieces share.
// Markup compatibility, attributes and the vocabulary are read in
// MarkupReaderAttributes.cpp; visuals in MarkupReaderVisuals.cpp; geometry and
// transforms in MarkupReaderGeometry.cpp; brushes and colours in
// MarkupReaderBrushes.cpp; resource dictionaries in MarkupReaderResources.cpp;
// the page and the entry points in MarkupReader.cpp.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Xps/MarkupReader.h"
#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/MarkupTree.h"
#include "Platform/Xps/XpsNames.h"

namespace Platform::Xps::Detail {

struct SlotAttribute
{
    std::string_view name;
    Slot slot;
};

inline constexpr SlotAttribute kSlotNames[] = {
    {"RenderTransform", Slot::RenderTransform}, {"Clip", Slot::Clip},     {"OpacityMask", Slot::OpacityMask},
    {"Data", Slot::Data},                       {"Fill", Slot::Fill},     {"Stroke", Slot::Stroke},
    {"Transform", Slot::Transform},             {"Visual", Slot::Visual},
};

// Markup properties of each element that the object model keeps as text, and
// the object-valued properties it accepts. Properties read into typed members
// (FontUri, ImageSource, Color, Data, Figures …) are handled by the element's reader.
struct Vocabulary
{
    std::string_view element;
    std::vector<std::string_view> plain;
    std::vector<Slot> slots;

    // One attribute the element accepts, as the reader takes it: into a slot,
    // or kept as text (a number list of `numbers` items when that is above 0).
    struct Accepted
    {
        std::string_view name;
        std::optional<Slot> slot;
        std::size_t numbers = 0;
    };
    // The slots' attributes and the plain ones, made from the lists above.
    std::vector<Accepted> accepted;
    const Accepted* Accepts(std::string_view name) const
    {
        for (const Accepted& entry : accepted) {
            if (entry.name == name) {
                return &entry;
            }
        }
        return nullptr;
    }
};

const Vocabulary* FindVocabulary(std::string_view element);

// Numbers, and lists of a fixed count of numbers, checked when read.
struct NumericAttribute
{
    std::string_view name;
    std::size_t count;
};

inline constexpr NumericAttribute kNumeric[] = {
    {"Opacity", 1},         {"StrokeDashOffset", 1}, {"StrokeMiterLimit", 1}, {"StrokeThickness", 1},
    {"FontRenderingEmSize", 1}, {"OriginX", 1},      {"OriginY", 1},          {"BidiLevel", 1},
    {"RadiusX", 1},         {"RadiusY", 1},          {"Viewbox", 4},          {"Viewport", 4},
    {"ContentBox", 4},      {"BleedBox", 4},         {"StartPoint", 2},       {"EndPoint", 2},
    {"Center", 2},          {"GradientOrigin", 2},
};

inline bool IsXpsNamespace(std::string_view ns)
{
    return ns == Names::kXps.markup || ns == Names::kOpenXps.markup;
}

inline bool IsKeyNamespace(std::string_view ns)
{
    return ns == Names::kXps.resourceKey || ns == Names::kOpenXps.resourceKey;
}

class Reader
{
public:
    Reader(MarkupTree& tree, const PartUri& part, ResourceSource& resources, const ReadLimits& limits)
        : m_tree(tree)
        , m_part(part)
        , m_resources(resources)
        , m_limits(limits)
    {
    }

    std::shared_ptr<Page> ReadPage(MarkupElement* root);
    std::shared_ptr<Dictionary> ReadDictionaryPart(MarkupElement* root);

private:
    // Views into the tree, which outlives the reading.
    struct Attribute
    {
        std::string_view name;
        std::string_view value;
        const Vocabulary::Accepted* accepted = nullptr;  // set by ReadAttributes
    };

    // The dictionaries of an element (page or canvas) that hold for its
    // subtree: what ReadDictionaryEntries pushes is dropped when the element
    // ends.
    class KeyScope
    {
    public:
        explicit KeyScope(Reader& reader)
            : m_reader(reader)
            , m_size(reader.m_keyDepths.size())
        {
        }
        ~KeyScope() { m_reader.m_keyDepths.resize(m_size); }
        KeyScope(const KeyScope&) = delete;
        KeyScope& operator=(const KeyScope&) = delete;

    private:
        Reader& m_reader;
        std::size_t m_size;
    };

    // Pushes the namespaces an element declares ignorable for its subtree.
    class IgnorableScope
    {
    public:
        IgnorableScope(Reader& reader, MarkupElement* node);
        ~IgnorableScope() { m_reader.m_ignorable.resize(m_size); }

    private:
        Reader& m_reader;
        std::size_t m_size;
    };

    [[noreturn]] void Bad(const MarkupElement* node, const std::string& reason) const
    {
        Fail(Codes::XPS_E_INVALID_MARKUP, "part " + m_part.Str() + " line " +
                                              std::to_string(node ? m_tree.Line(*node) : 0) + ": " + reason);
    }
    [[noreturn]] void BadNumber(const MarkupElement* node, std::string_view name,
                                std::string_view value) const
    {
        Fail(Codes::XPS_E_INVALID_FLOAT, "part " + m_part.Str() + " line " +
                                             std::to_string(m_tree.Line(*node)) + ": \"" + std::string(name) +
                                             "\" is not a valid number (\"" +
                                             std::string(value.substr(0, 40)) + "\")");
    }

    bool IsIgnorable(std::string_view ns) const
    {
        return std::find(m_ignorable.begin(), m_ignorable.end(), ns) != m_ignorable.end();
    }
    void Count(const MarkupElement* node)
    {
        if (++m_elements > m_limits.maxElementsPerPage) {
            Bad(node, "more than " + std::to_string(m_limits.maxElementsPerPage) + " elements");
        }
    }
    std::vector<MarkupElement*> Children(MarkupElement* parent);
    void AppendChildren(MarkupElement* parent, std::vector<MarkupElement*>& out);
    MarkupElement* ChooseAlternative(MarkupElement* alternateContent);
    std::vector<Attribute> Attributes(MarkupElement* node, std::optional<std::string>* key);
    bool IsXpsElement(const MarkupElement* node, std::string_view name) const
    {
        return IsXpsNamespace(node->ns) && node->name == name;
    }

    // Reads the attributes of an element; `special` takes those it knows and
    // returns true.
    template <class Special>
    void ReadAttributes(MarkupElement* node, Object& object, std::optional<std::string>* key,
                        Special&& special);
    void ReadSlotAttribute(MarkupElement* node, Object& object, Slot slot, std::string_view value);
    // Notes a lookup of the key in the entry being read: the entry's chain is
    // one longer than that of the innermost local entry of that key. Keys of
    // remote dictionaries (bounded when their part is read) and keys that do
    // not resolve count as no chain.
    void NoteLookup(std::string_view key);
    // Children of an element: property elements ("Path.Fill") go to their
    // slot; other children are given to `content`.
    template <class Content>
    void ReadChildren(MarkupElement* node, Object& object, Content&& content);

    std::shared_ptr<Object> ReadObjectElement(MarkupElement* node);
    std::shared_ptr<Visual> ReadVisual(MarkupElement* node);
    std::shared_ptr<Canvas> ReadCanvas(MarkupElement* node);
    std::shared_ptr<Path> ReadPath(MarkupElement* node);
    std::shared_ptr<Glyphs> ReadGlyphs(MarkupElement* node);
    std::shared_ptr<Geometry> ReadPathGeometry(MarkupElement* node);
    std::shared_ptr<GeometryFigure> ReadPathFigure(MarkupElement* node);
    std::shared_ptr<MatrixTransform> ReadMatrixTransform(MarkupElement* node);
    std::shared_ptr<Brush> ReadBrush(MarkupElement* node);
    void ReadGradientStops(MarkupElement* node, GradientBrush& brush);
    // A ResourceDictionary element: a local dictionary, or a remote one through "Source".
    void ReadResources(MarkupElement* property, DictionaryHolder& holder);
    std::shared_ptr<Dictionary> ReadDictionaryEntries(MarkupElement* node);

    std::optional<Color> ReadColor(std::string_view text);
    // A reference of this part resolved to a part name; a page names the same
    // font or picture many times, so each text is resolved once.
    const PartUri& Resolve(std::string_view reference)
    {
        auto found = m_resolved.find(reference);
        if (found == m_resolved.end()) {
            found = m_resolved.emplace(std::string(reference), m_part.Resolve(reference)).first;
        }
        return found->second;
    }

    // The font a reference of this part names; a page's glyph runs name a
    // few fonts many times.
    const std::shared_ptr<FontResource>& FontOf(std::string_view reference)
    {
        auto found = m_fonts.find(reference);
        if (found == m_fonts.end()) {
            found = m_fonts.emplace(std::string(reference), m_resources.Font(Resolve(reference))).first;
        }
        return found->second;
    }

    MarkupTree& m_tree;
    const PartUri& m_part;
    ResourceSource& m_resources;
    const ReadLimits& m_limits;
    std::vector<std::string> m_ignorable;
    std::uint64_t m_elements = 0;
    std::uint64_t m_visuals = 0;
    std::map<std::string, PartUri, std::less<>> m_resolved;
    std::map<std::string, std::shared_ptr<FontResource>, std::less<>> m_fonts;
    // The local dictionaries in scope, outermost first: each key with the
    // length of the lookup chain its entry starts.
    std::vector<std::map<std::string, std::uint64_t, std::less<>>> m_keyDepths;
    // The longest chain looked up so far by the dictionary entry being read.
    std::uint64_t m_lookupDepth = 0;
};

template <class Special>
void Reader::ReadAttributes(MarkupElement* node, Object& object, std::optional<std::string>* key,
                            Special&& special)
{
    const Vocabulary* vocabulary = FindVocabulary(node->name);
    auto attributes = Attributes(node, key);
    // Room for what may be kept as text: every attribute but the slots' (a
    // special one the element's reader takes may be counted for nothing).
    std::size_t count = 0;
    std::size_t bytes = 0;
    for (auto& attribute : attributes) {
        attribute.accepted = vocabulary ? vocabulary->Accepts(attribute.name) : nullptr;
        if (attribute.accepted == nullptr || !attribute.accepted->slot) {
            ++count;
            bytes += attribute.name.size() + attribute.value.size();
        }
    }
    object.ReserveAttributes(count, bytes);
    for (auto& attribute : attributes) {
        if (special(attribute.name, attribute.value)) {
            continue;
        }
        bool done = false;
        if (const Vocabulary::Accepted* accepted = attribute.accepted) {
            if (accepted->slot) {
                ReadSlotAttribute(node, object, *accepted->slot, attribute.value);
            } else {
                if (accepted->numbers > 0 && Markup::CountFloatList(attribute.value) != accepted->numbers) {
                    BadNumber(node, attribute.name, attribute.value);
                }
                object.SetAttribute(attribute.name, attribute.value);
            }
            done = true;
        }
        if (!done) {
            Bad(node, "unknown attribute " + std::string(attribute.name) + " of " + std::string(node->name));
        }
    }
}

template <class Content>
void Reader::ReadChildren(MarkupElement* node, Object& object, Content&& content)
{
    std::string_view owner = node->name;
    for (MarkupElement* child : Children(node)) {
        Count(child);
        if (!IsXpsNamespace(child->ns)) {
            Bad(child, "unknown element " + std::string(child->name));
        }
        std::string_view name = child->name;
        std::size_t dot = name.find('.');
        if (dot == std::string_view::npos) {
            content(child);
            continue;
        }
        if (name.substr(0, dot) != owner) {
            Bad(child, "property element " + std::string(name) + " inside " + std::string(owner));
        }
        std::string_view property = name.substr(dot + 1);
        const Vocabulary* vocabulary = FindVocabulary(owner);
        bool done = false;
        for (const auto& slotName : kSlotNames) {
            if (slotName.name == property && vocabulary &&
                std::find(vocabulary->slots.begin(), vocabulary->slots.end(), slotName.slot) !=
                    vocabulary->slots.end()) {
                IgnorableScope scope(*this, child);
                auto values = Children(child);
                if (values.size() != 1) {
                    Bad(child, std::string(name) + " must hold exactly one element");
                }
                Count(values[0]);
                auto value = ReadObjectElement(values[0]);
                if (!SlotAccepts(slotName.slot, *value)) {
                    Bad(values[0],
                        std::string(values[0]->name) + " cannot be the value of " + std::string(name));
                }
                if (object.GetSlotLocal(slotName.slot) || object.GetSlotLookup(slotName.slot)) {
                    Bad(child, std::string(property) + " given twice");
                }
                object.SetSlotLocal(slotName.slot, value);
                done = true;
                break;
            }
        }
        if (!done) {
            content(child);  // Resources, GradientStops: the element's reader knows them
        }
    }
}

}  // namespace Platform::Xps::Detail
