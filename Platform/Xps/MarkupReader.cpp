#include "Platform/Xps/MarkupReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/PathData.h"
#include "Platform/Xps/XmlPart.h"
#include "Platform/Xps/XpsNames.h"

namespace Platform::Xps::Detail {

namespace {

using namespace std::string_view_literals;

struct SlotAttribute
{
    std::string_view name;
    Slot slot;
};

constexpr SlotAttribute kSlotNames[] = {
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
};

const std::vector<Vocabulary>& Vocabularies()
{
    static const std::vector<Vocabulary> table = {
        {"Canvas",
         {"Opacity", "Name", "FixedPage.NavigateUri", "xml:lang", "RenderOptions.EdgeMode", "AutomationProperties.Name",
          "AutomationProperties.HelpText"},
         {Slot::RenderTransform, Slot::Clip, Slot::OpacityMask}},
        {"Path",
         {"Opacity", "Name", "FixedPage.NavigateUri", "xml:lang", "StrokeDashCap", "StrokeDashOffset", "StrokeEndLineCap",
          "StrokeStartLineCap", "StrokeLineJoin", "StrokeMiterLimit", "StrokeThickness", "SnapsToDevicePixels",
          "AutomationProperties.Name", "AutomationProperties.HelpText"},
         {Slot::RenderTransform, Slot::Clip, Slot::OpacityMask, Slot::Data, Slot::Fill, Slot::Stroke}},
        {"Glyphs",
         {"Opacity", "Name", "FixedPage.NavigateUri", "xml:lang", "BidiLevel", "CaretStops", "DeviceFontName",
          "FontRenderingEmSize", "OriginX", "OriginY", "IsSideways", "Indices", "StyleSimulations"},
         {Slot::RenderTransform, Slot::Clip, Slot::OpacityMask, Slot::Fill}},
        {"PathGeometry", {}, {Slot::Transform}},
        {"MatrixTransform", {}, {}},
        {"SolidColorBrush", {"Opacity"}, {}},
        {"ImageBrush", {"Opacity", "Viewbox", "Viewport", "TileMode", "ViewboxUnits", "ViewportUnits"}, {Slot::Transform}},
        {"VisualBrush",
         {"Opacity", "Viewbox", "Viewport", "TileMode", "ViewboxUnits", "ViewportUnits"},
         {Slot::Transform, Slot::Visual}},
        {"LinearGradientBrush",
         {"Opacity", "ColorInterpolationMode", "SpreadMethod", "MappingMode", "StartPoint", "EndPoint"},
         {Slot::Transform}},
        {"RadialGradientBrush",
         {"Opacity", "ColorInterpolationMode", "SpreadMethod", "MappingMode", "Center", "GradientOrigin", "RadiusX",
          "RadiusY"},
         {Slot::Transform}},
        {"FixedPage", {"ContentBox", "BleedBox", "xml:lang", "Name"}, {}},
    };
    return table;
}

const Vocabulary* FindVocabulary(std::string_view element)
{
    for (const auto& entry : Vocabularies()) {
        if (entry.element == element) {
            return &entry;
        }
    }
    return nullptr;
}

// Numbers, and lists of a fixed count of numbers, checked when read.
struct NumericAttribute
{
    std::string_view name;
    std::size_t count;
};

constexpr NumericAttribute kNumeric[] = {
    {"Opacity", 1},         {"StrokeDashOffset", 1}, {"StrokeMiterLimit", 1}, {"StrokeThickness", 1},
    {"FontRenderingEmSize", 1}, {"OriginX", 1},      {"OriginY", 1},          {"BidiLevel", 1},
    {"RadiusX", 1},         {"RadiusY", 1},          {"Viewbox", 4},          {"Viewport", 4},
    {"ContentBox", 4},      {"BleedBox", 4},         {"StartPoint", 2},       {"EndPoint", 2},
    {"Center", 2},          {"GradientOrigin", 2},
};

bool IsXpsNamespace(std::string_view ns)
{
    return ns == Names::kXps.markup || ns == Names::kOpenXps.markup;
}

bool IsKeyNamespace(std::string_view ns)
{
    return ns == Names::kXps.resourceKey || ns == Names::kOpenXps.resourceKey;
}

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

class Reader
{
public:
    Reader(const PartUri& part, ResourceSource& resources, const ReadLimits& limits)
        : m_part(part)
        , m_resources(resources)
        , m_limits(limits)
    {
    }

    std::shared_ptr<Page> ReadPage(xmlNode* root);
    std::shared_ptr<Dictionary> ReadDictionaryPart(xmlNode* root);

private:
    struct Attribute
    {
        std::string name;
        std::string value;
    };

    // Pushes the namespaces an element declares ignorable for its subtree.
    class IgnorableScope
    {
    public:
        IgnorableScope(Reader& reader, xmlNode* node);
        ~IgnorableScope() { m_reader.m_ignorable.resize(m_size); }

    private:
        Reader& m_reader;
        std::size_t m_size;
    };

    [[noreturn]] void Bad(const xmlNode* node, const std::string& reason) const
    {
        Fail(Codes::XPS_E_INVALID_MARKUP,
             "part " + m_part.Str() + " line " + std::to_string(node ? xmlGetLineNo(node) : 0) + ": " + reason);
    }
    [[noreturn]] void BadNumber(const xmlNode* node, const std::string& name, const std::string& value) const
    {
        Fail(Codes::XPS_E_INVALID_FLOAT, "part " + m_part.Str() + " line " + std::to_string(xmlGetLineNo(node)) +
                                             ": \"" + name + "\" is not a valid number (\"" + value.substr(0, 40) + "\")");
    }

    bool IsIgnorable(std::string_view ns) const
    {
        return std::find(m_ignorable.begin(), m_ignorable.end(), ns) != m_ignorable.end();
    }
    void Count(const xmlNode* node)
    {
        if (++m_elements > m_limits.maxElementsPerPage) {
            Bad(node, "more than " + std::to_string(m_limits.maxElementsPerPage) + " elements");
        }
    }
    std::vector<xmlNode*> Children(xmlNode* parent);
    void AppendChildren(xmlNode* parent, std::vector<xmlNode*>& out);
    xmlNode* ChooseAlternative(xmlNode* alternateContent);
    std::vector<Attribute> Attributes(xmlNode* node, std::optional<std::string>* key);
    bool IsXpsElement(const xmlNode* node, std::string_view name) const
    {
        return IsXpsNamespace(NamespaceOf(node)) && NameOf(node) == name;
    }

    // Reads the attributes of an element; `special` takes those it knows and
    // returns true.
    template <class Special>
    void ReadAttributes(xmlNode* node, Object& object, std::optional<std::string>* key, Special&& special);
    void ReadSlotAttribute(xmlNode* node, Object& object, Slot slot, const std::string& value);
    // Children of an element: property elements ("Path.Fill") go to their
    // slot; other children are given to `content`.
    template <class Content>
    void ReadChildren(xmlNode* node, Object& object, Content&& content);

    std::shared_ptr<Object> ReadObjectElement(xmlNode* node);
    std::shared_ptr<Visual> ReadVisual(xmlNode* node);
    std::shared_ptr<Canvas> ReadCanvas(xmlNode* node);
    std::shared_ptr<Path> ReadPath(xmlNode* node);
    std::shared_ptr<Glyphs> ReadGlyphs(xmlNode* node);
    std::shared_ptr<Geometry> ReadPathGeometry(xmlNode* node);
    std::shared_ptr<GeometryFigure> ReadPathFigure(xmlNode* node);
    std::shared_ptr<MatrixTransform> ReadMatrixTransform(xmlNode* node);
    std::shared_ptr<Brush> ReadBrush(xmlNode* node);
    void ReadGradientStops(xmlNode* node, GradientBrush& brush);
    // A ResourceDictionary element: a local dictionary, or a remote one through "Source".
    void ReadResources(xmlNode* property, DictionaryHolder& holder);
    std::shared_ptr<Dictionary> ReadDictionaryEntries(xmlNode* node);

    std::optional<Color> ReadColor(const std::string& text);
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

    const PartUri& m_part;
    ResourceSource& m_resources;
    const ReadLimits& m_limits;
    std::vector<std::string> m_ignorable;
    std::uint64_t m_elements = 0;
    std::uint64_t m_visuals = 0;
    std::map<std::string, PartUri, std::less<>> m_resolved;
};

Reader::IgnorableScope::IgnorableScope(Reader& reader, xmlNode* node)
    : m_reader(reader)
    , m_size(reader.m_ignorable.size())
{
    for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
        if (attr->ns == nullptr || std::string_view(reinterpret_cast<const char*>(attr->ns->href)) != Names::kMarkupCompatibility ||
            std::strcmp(reinterpret_cast<const char*>(attr->name), "Ignorable") != 0) {
            continue;
        }
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr));
        std::string prefixes = value ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
        std::size_t start = 0;
        while (start < prefixes.size()) {
            std::size_t end = prefixes.find_first_of(" \t\r\n", start);
            if (end == std::string::npos) {
                end = prefixes.size();
            }
            if (end > start) {
                std::string prefix = prefixes.substr(start, end - start);
                xmlNs* ns = xmlSearchNs(node->doc, node, reinterpret_cast<const xmlChar*>(prefix.c_str()));
                if (ns != nullptr && ns->href != nullptr) {
                    reader.m_ignorable.emplace_back(reinterpret_cast<const char*>(ns->href));
                }
            }
            start = end + 1;
        }
    }
}

xmlNode* Reader::ChooseAlternative(xmlNode* alternateContent)
{
    xmlNode* fallback = nullptr;
    for (xmlNode* child = alternateContent->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (NamespaceOf(child) != Names::kMarkupCompatibility) {
            Bad(child, "unexpected element in AlternateContent");
        }
        if (NameOf(child) == "Choice") {
            auto requires_ = PlainAttribute(child, "Requires");
            bool understood = requires_.has_value();
            std::string list = requires_.value_or("");
            std::size_t start = 0;
            while (understood && start < list.size()) {
                std::size_t end = list.find_first_of(" \t\r\n", start);
                if (end == std::string::npos) {
                    end = list.size();
                }
                if (end > start) {
                    std::string prefix = list.substr(start, end - start);
                    xmlNs* ns = xmlSearchNs(child->doc, child, reinterpret_cast<const xmlChar*>(prefix.c_str()));
                    std::string_view href = ns && ns->href ? reinterpret_cast<const char*>(ns->href) : "";
                    understood = IsXpsNamespace(href) || IsKeyNamespace(href);
                }
                start = end + 1;
            }
            if (understood) {
                return child;
            }
        } else if (NameOf(child) == "Fallback") {
            fallback = child;
        } else {
            Bad(child, "unexpected element in AlternateContent");
        }
    }
    return fallback;
}

void Reader::AppendChildren(xmlNode* parent, std::vector<xmlNode*>& out)
{
    for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        std::string_view ns = NamespaceOf(child);
        if (ns == Names::kMarkupCompatibility) {
            if (NameOf(child) != "AlternateContent") {
                Bad(child, "unexpected markup-compatibility element " + std::string(NameOf(child)));
            }
            if (xmlNode* chosen = ChooseAlternative(child)) {
                AppendChildren(chosen, out);
            }
            continue;
        }
        if (!ns.empty() && IsIgnorable(ns)) {
            continue;
        }
        out.push_back(child);
    }
}

std::vector<xmlNode*> Reader::Children(xmlNode* parent)
{
    std::vector<xmlNode*> out;
    AppendChildren(parent, out);
    return out;
}

std::vector<Reader::Attribute> Reader::Attributes(xmlNode* node, std::optional<std::string>* key)
{
    std::vector<Attribute> out;
    std::size_t count = 0;
    for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
        ++count;
    }
    out.reserve(count);
    for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
        std::string local = reinterpret_cast<const char*>(attr->name);
        std::string_view ns = attr->ns && attr->ns->href ? reinterpret_cast<const char*>(attr->ns->href) : "";
        std::string value;
        const xmlNode* text = attr->children;
        if (text == nullptr) {
            // an empty value
        } else if (text->next == nullptr && text->type == XML_TEXT_NODE && text->content != nullptr) {
            value = reinterpret_cast<const char*>(text->content);  // the usual single text child, read in place
        } else {
            xmlChar* raw = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attr));
            value = raw ? reinterpret_cast<const char*>(raw) : "";
            xmlFree(raw);
        }
        if (value.size() > m_limits.maxAttributeBytes) {
            Bad(node, "attribute " + local + " longer than the limit");
        }
        if (ns.empty()) {
            out.push_back({std::move(local), std::move(value)});
        } else if (ns == Names::kXmlNamespace) {
            if (local == "lang") {
                out.push_back({"xml:lang", std::move(value)});
            }
        } else if (IsKeyNamespace(ns) && local == "Key") {
            if (key == nullptr) {
                Bad(node, "a resource key outside a resource dictionary");
            }
            *key = std::move(value);
        } else if (ns == Names::kMarkupCompatibility || IsIgnorable(ns)) {
            continue;
        } else {
            Bad(node, "unknown attribute " + local + " of namespace " + std::string(ns));
        }
    }
    return out;
}

template <class Special>
void Reader::ReadAttributes(xmlNode* node, Object& object, std::optional<std::string>* key, Special&& special)
{
    const Vocabulary* vocabulary = FindVocabulary(NameOf(node));
    for (auto& attribute : Attributes(node, key)) {
        if (special(attribute.name, attribute.value)) {
            continue;
        }
        bool done = false;
        if (vocabulary != nullptr) {
            for (const auto& slotName : kSlotNames) {
                if (slotName.name == attribute.name &&
                    std::find(vocabulary->slots.begin(), vocabulary->slots.end(), slotName.slot) != vocabulary->slots.end()) {
                    ReadSlotAttribute(node, object, slotName.slot, attribute.value);
                    done = true;
                    break;
                }
            }
            if (!done && std::find(vocabulary->plain.begin(), vocabulary->plain.end(), attribute.name) != vocabulary->plain.end()) {
                for (const auto& numeric : kNumeric) {
                    if (numeric.name == attribute.name) {
                        auto values = Markup::ParseFloatList(attribute.value);
                        if (!values || values->size() != numeric.count) {
                            BadNumber(node, attribute.name, attribute.value);
                        }
                    }
                }
                object.SetAttribute(attribute.name, std::move(attribute.value));
                done = true;
            }
        }
        if (!done) {
            Bad(node, "unknown attribute " + attribute.name + " of " + std::string(NameOf(node)));
        }
    }
}

void Reader::ReadSlotAttribute(xmlNode* node, Object& object, Slot slot, const std::string& value)
{
    if (auto key = Markup::StaticResourceKey(value)) {
        object.SetSlotLookupUnresolved(slot, *key);
        return;
    }
    switch (slot) {
    case Slot::RenderTransform:
    case Slot::Transform: {
        auto matrix = Markup::ParseMatrix(value);
        if (!matrix) {
            BadNumber(node, "transform", value);
        }
        object.SetSlotLocal(slot, std::make_shared<MatrixTransform>(*matrix));
        return;
    }
    case Slot::Clip:
    case Slot::Data: {
        auto geometry = Markup::ParseAbbreviatedGeometry(value);
        if (!geometry) {
            Bad(node, "malformed path data \"" + value.substr(0, 40) + "\"");
        }
        object.SetSlotLocal(slot, geometry);
        return;
    }
    case Slot::Fill:
    case Slot::Stroke: {
        auto color = ReadColor(value);
        if (!color) {
            Bad(node, "malformed colour \"" + value.substr(0, 40) + "\"");
        }
        object.SetSlotLocal(slot, std::make_shared<SolidColorBrush>(*color));
        return;
    }
    default:
        Bad(node, "this property takes only a resource reference");
    }
}

std::optional<Color> Reader::ReadColor(const std::string& text)
{
    std::string_view trimmed = Markup::Trim(text);
    if (!Markup::StartsWith(trimmed, "ContextColor ")) {
        return Markup::ParseSimpleColor(trimmed);
    }
    std::string_view rest = Markup::Trim(trimmed.substr(13));
    std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    auto channels = Markup::ParseFloatList(rest.substr(blank + 1));
    if (!channels || channels->size() < 2) {
        return std::nullopt;
    }
    Color color;
    color.kind = Color::Kind::Context;
    color.channels = *channels;
    color.profile = m_resources.ColorProfile(Resolve(rest.substr(0, blank)));
    return color;
}

template <class Content>
void Reader::ReadChildren(xmlNode* node, Object& object, Content&& content)
{
    std::string_view owner = NameOf(node);
    for (xmlNode* child : Children(node)) {
        Count(child);
        if (!IsXpsNamespace(NamespaceOf(child))) {
            Bad(child, "unknown element " + std::string(NameOf(child)));
        }
        std::string_view name = NameOf(child);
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
                std::find(vocabulary->slots.begin(), vocabulary->slots.end(), slotName.slot) != vocabulary->slots.end()) {
                IgnorableScope scope(*this, child);
                auto values = Children(child);
                if (values.size() != 1) {
                    Bad(child, std::string(name) + " must hold exactly one element");
                }
                Count(values[0]);
                auto value = ReadObjectElement(values[0]);
                if (!SlotAccepts(slotName.slot, *value)) {
                    Bad(values[0], std::string(NameOf(values[0])) + " cannot be the value of " + std::string(name));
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

std::shared_ptr<Object> Reader::ReadObjectElement(xmlNode* node)
{
    if (!IsXpsNamespace(NamespaceOf(node))) {
        Bad(node, "unknown element " + std::string(NameOf(node)));
    }
    std::string_view name = NameOf(node);
    if (name == "Canvas" || name == "Path" || name == "Glyphs") {
        return ReadVisual(node);
    }
    if (name == "PathGeometry") {
        return ReadPathGeometry(node);
    }
    if (name == "MatrixTransform") {
        return ReadMatrixTransform(node);
    }
    return ReadBrush(node);
}

std::shared_ptr<Visual> Reader::ReadVisual(xmlNode* node)
{
    std::string_view name = NameOf(node);
    if (!IsXpsNamespace(NamespaceOf(node))) {
        Bad(node, "unknown element " + std::string(name));
    }
    if (++m_visuals > m_limits.maxVisualsPerPage) {
        Bad(node, "more than " + std::to_string(m_limits.maxVisualsPerPage) + " visuals");
    }
    if (name == "Canvas") {
        return ReadCanvas(node);
    }
    if (name == "Path") {
        return ReadPath(node);
    }
    if (name == "Glyphs") {
        return ReadGlyphs(node);
    }
    Bad(node, "unknown element " + std::string(name));
}

std::shared_ptr<Canvas> Reader::ReadCanvas(xmlNode* node)
{
    IgnorableScope scope(*this, node);
    auto canvas = std::make_shared<Canvas>();
    ReadAttributes(node, *canvas, nullptr, [](const std::string&, const std::string&) { return false; });
    ReadChildren(node, *canvas, [&](xmlNode* child) {
        if (NameOf(child) == "Canvas.Resources") {
            if (!canvas->GetVisuals().empty() || canvas->GetDictionary()) {
                Bad(child, "Canvas.Resources must come first");
            }
            DictionaryHolder holder(*canvas);
            ReadResources(child, holder);
            if (holder.Local()) {
                auto local = holder.Local();
                holder.SetLocal(nullptr);
                canvas->SetDictionaryLocal(local);
            } else {
                canvas->SetDictionaryResource(holder.Resource());
            }
            return;
        }
        canvas->GetVisuals().Append(ReadVisual(child));
    });
    return canvas;
}

std::shared_ptr<Path> Reader::ReadPath(xmlNode* node)
{
    IgnorableScope scope(*this, node);
    auto path = std::make_shared<Path>();
    ReadAttributes(node, *path, nullptr, [&](const std::string& name, const std::string& value) {
        if (name != "StrokeDashArray") {
            return false;
        }
        auto values = Markup::ParseFloatList(value);
        if (!values) {
            BadNumber(node, name, value);
        }
        std::vector<float> list = *values;
        if (list.size() % 2 == 1) {
            list.insert(list.end(), values->begin(), values->end());  // an odd list repeats
        }
        for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
            path->GetStrokeDashes().Append(Dash{list[i], list[i + 1]});
        }
        return true;
    });
    ReadChildren(node, *path, [&](xmlNode* child) { Bad(child, "unexpected element " + std::string(NameOf(child)) + " in Path"); });
    return path;
}

std::shared_ptr<Glyphs> Reader::ReadGlyphs(xmlNode* node)
{
    IgnorableScope scope(*this, node);
    auto glyphs = std::make_shared<Glyphs>();
    ReadAttributes(node, *glyphs, nullptr, [&](const std::string& name, const std::string& value) {
        if (name == "FontUri") {
            std::string_view text = Markup::Trim(value);
            std::size_t hash = text.find('#');
            if (hash != std::string_view::npos) {
                auto face = Markup::ParseFloat(text.substr(hash + 1));
                if (!face || *face < 0 || *face > 32767 || *face != static_cast<float>(static_cast<int>(*face))) {
                    Fail(Codes::XPS_E_INVALID_FONT_URI, "part " + m_part.Str() + ": bad font face in \"" + value + "\"");
                }
                glyphs->SetFontFaceIndex(static_cast<std::int16_t>(*face));
            }
            glyphs->SetFontResource(m_resources.Font(Resolve(text.substr(0, hash))));
            return true;
        }
        if (name == "UnicodeString") {
            glyphs->SetAttribute("UnicodeString", Markup::StartsWith(value, "{}") ? value.substr(2) : value);
            return true;
        }
        return false;
    });
    if (!glyphs->GetFontResource()) {
        Bad(node, "Glyphs without FontUri");
    }
    ReadChildren(node, *glyphs, [&](xmlNode* child) { Bad(child, "unexpected element " + std::string(NameOf(child)) + " in Glyphs"); });
    return glyphs;
}

std::shared_ptr<Geometry> Reader::ReadPathGeometry(xmlNode* node)
{
    IgnorableScope scope(*this, node);
    auto geometry = std::make_shared<Geometry>();
    std::optional<FillRule> rule;
    ReadAttributes(node, *geometry, nullptr, [&](const std::string& name, const std::string& value) {
        if (name == "FillRule") {
            if (value == "EvenOdd") {
                rule = FillRule::EvenOdd;
            } else if (value == "NonZero") {
                rule = FillRule::NonZero;
            } else {
                Bad(node, "unknown FillRule " + value);
            }
            return true;
        }
        if (name == "Figures") {
            auto parsed = Markup::ParseAbbreviatedGeometry(value);
            if (!parsed) {
                Bad(node, "malformed Figures \"" + value.substr(0, 40) + "\"");
            }
            auto& figures = parsed->GetFigures();
            while (!figures.empty()) {
                auto figure = figures.at(0);
                figures.RemoveAt(0);
                geometry->GetFigures().Append(figure);
            }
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
    ReadChildren(node, *geometry, [&](xmlNode* child) {
        if (NameOf(child) != "PathFigure") {
            Bad(child, "unexpected element " + std::string(NameOf(child)) + " in PathGeometry");
        }
        geometry->GetFigures().Append(ReadPathFigure(child));
    });
    return geometry;
}

std::shared_ptr<GeometryFigure> Reader::ReadPathFigure(xmlNode* node)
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
                Bad(node, "bad " + attribute.name);
            }
            attribute.name == "IsClosed" ? figure->SetIsClosed(*value) : figure->SetIsFilled(*value);
        } else {
            Bad(node, "unknown attribute " + attribute.name + " of PathFigure");
        }
    }
    std::vector<SegmentType> types;
    std::vector<float> data;
    std::vector<bool> stroked;
    for (xmlNode* child : Children(node)) {
        Count(child);
        std::string_view name = NameOf(child);
        if (!IsXpsNamespace(NamespaceOf(child))) {
            Bad(child, "unknown element " + std::string(name));
        }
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
                Bad(child, "unknown attribute " + attribute.name + " of " + std::string(name));
            }
        }
        std::size_t group = 0;
        SegmentType type = SegmentType::Line;
        if (name == "ArcSegment") {
            if (!arcPoint || !arcSize) {
                Bad(child, "ArcSegment without Point or Size");
            }
            types.push_back(large ? (clockwise ? SegmentType::ArcLargeClockwise : SegmentType::ArcLargeCounterClockwise)
                                  : (clockwise ? SegmentType::ArcSmallClockwise : SegmentType::ArcSmallCounterClockwise));
            data.insert(data.end(), {arcPoint->x, arcPoint->y, arcSize->x, arcSize->y, rotation});
            stroked.push_back(isStroked);
            continue;
        }
        if (name == "PolyLineSegment") {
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
        if (points.size() % group != 0) {
            Bad(child, std::string(name) + " with an incomplete point list");
        }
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

std::shared_ptr<MatrixTransform> Reader::ReadMatrixTransform(xmlNode* node)
{
    IgnorableScope scope(*this, node);
    auto transform = std::make_shared<MatrixTransform>();
    bool haveMatrix = false;
    ReadAttributes(node, *transform, nullptr, [&](const std::string& name, const std::string& value) {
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
    ReadChildren(node, *transform, [&](xmlNode* child) { Bad(child, "unexpected element in MatrixTransform"); });
    return transform;
}

std::shared_ptr<Brush> Reader::ReadBrush(xmlNode* node)
{
    IgnorableScope scope(*this, node);
    std::string_view name = NameOf(node);
    auto noSpecial = [](const std::string&, const std::string&) { return false; };
    if (name == "SolidColorBrush") {
        auto brush = std::make_shared<SolidColorBrush>();
        bool haveColor = false;
        ReadAttributes(node, *brush, nullptr, [&](const std::string& attribute, const std::string& value) {
            if (attribute != "Color") {
                return false;
            }
            auto color = ReadColor(value);
            if (!color) {
                Bad(node, "malformed colour \"" + value.substr(0, 40) + "\"");
            }
            brush->SetColor(*color);
            haveColor = true;
            return true;
        });
        if (!haveColor) {
            Bad(node, "SolidColorBrush without Color");
        }
        ReadChildren(node, *brush, [&](xmlNode* child) { Bad(child, "unexpected element in SolidColorBrush"); });
        return brush;
    }
    if (name == "ImageBrush") {
        auto brush = std::make_shared<ImageBrush>();
        ReadAttributes(node, *brush, nullptr, [&](const std::string& attribute, const std::string& value) {
            if (attribute != "ImageSource") {
                return false;
            }
            std::string_view text = Markup::Trim(value);
            if (Markup::StartsWith(text, "{ColorConvertedBitmap")) {
                if (text.back() != '}') {
                    Bad(node, "malformed ImageSource");
                }
                std::string_view inner = Markup::Trim(text.substr(21, text.size() - 22));
                std::size_t blank = inner.find_first_of(" \t");
                if (blank == std::string_view::npos) {
                    Bad(node, "malformed ImageSource");
                }
                brush->SetImageResource(m_resources.Image(Resolve(inner.substr(0, blank))));
                brush->SetColorProfileResource(m_resources.ColorProfile(Resolve(Markup::Trim(inner.substr(blank)))));
            } else {
                brush->SetImageResource(m_resources.Image(Resolve(text)));
            }
            return true;
        });
        if (!brush->GetImageResource()) {
            Bad(node, "ImageBrush without ImageSource");
        }
        ReadChildren(node, *brush, [&](xmlNode* child) { Bad(child, "unexpected element in ImageBrush"); });
        return brush;
    }
    if (name == "VisualBrush") {
        auto brush = std::make_shared<VisualBrush>();
        ReadAttributes(node, *brush, nullptr, noSpecial);
        ReadChildren(node, *brush, [&](xmlNode* child) { Bad(child, "unexpected element in VisualBrush"); });
        return brush;
    }
    if (name == "LinearGradientBrush" || name == "RadialGradientBrush") {
        std::shared_ptr<GradientBrush> brush;
        if (name == "LinearGradientBrush") {
            brush = std::make_shared<LinearGradientBrush>();
        } else {
            brush = std::make_shared<RadialGradientBrush>();
        }
        ReadAttributes(node, *brush, nullptr, noSpecial);
        ReadChildren(node, *brush, [&](xmlNode* child) {
            if (NameOf(child) != std::string(name) + ".GradientStops") {
                Bad(child, "unexpected element " + std::string(NameOf(child)) + " in " + std::string(name));
            }
            ReadGradientStops(child, *brush);
        });
        return brush;
    }
    Bad(node, "unknown element " + std::string(name));
}

void Reader::ReadGradientStops(xmlNode* node, GradientBrush& brush)
{
    IgnorableScope scope(*this, node);
    for (xmlNode* child : Children(node)) {
        Count(child);
        if (!IsXpsElement(child, "GradientStop")) {
            Bad(child, "unexpected element " + std::string(NameOf(child)) + " in gradient stops");
        }
        GradientStop stop;
        bool haveColor = false, haveOffset = false;
        for (auto& attribute : Attributes(child, nullptr)) {
            if (attribute.name == "Color") {
                auto color = ReadColor(attribute.value);
                if (!color) {
                    Bad(child, "malformed colour");
                }
                stop.color = *color;
                haveColor = true;
            } else if (attribute.name == "Offset") {
                auto value = Markup::ParseFloat(attribute.value);
                if (!value) {
                    BadNumber(child, attribute.name, attribute.value);
                }
                stop.offset = *value;
                haveOffset = true;
            } else {
                Bad(child, "unknown attribute " + attribute.name + " of GradientStop");
            }
        }
        if (!haveColor || !haveOffset) {
            Bad(child, "GradientStop without Color or Offset");
        }
        brush.GetGradientStops().push_back(stop);
    }
}

void Reader::ReadResources(xmlNode* property, DictionaryHolder& holder)
{
    IgnorableScope scope(*this, property);
    auto children = Children(property);
    if (children.size() != 1 || !IsXpsElement(children[0], "ResourceDictionary")) {
        Bad(property, "resources must hold one ResourceDictionary");
    }
    xmlNode* node = children[0];
    Count(node);
    IgnorableScope inner(*this, node);
    std::optional<std::string> source;
    for (auto& attribute : Attributes(node, nullptr)) {
        if (attribute.name == "Source") {
            source = attribute.value;
        } else {
            Bad(node, "unknown attribute " + attribute.name + " of ResourceDictionary");
        }
    }
    if (source) {
        if (!Children(node).empty()) {
            Bad(node, "a ResourceDictionary with Source holds no entries");
        }
        holder.SetResource(m_resources.RemoteDictionary(Resolve(*source)));
        return;
    }
    holder.SetLocal(ReadDictionaryEntries(node));
}

std::shared_ptr<Dictionary> Reader::ReadDictionaryEntries(xmlNode* node)
{
    auto dictionary = std::make_shared<Dictionary>();
    for (xmlNode* child : Children(node)) {
        Count(child);
        IgnorableScope scope(*this, child);
        std::optional<std::string> key;
        // The key is an attribute of the entry; read it without consuming the others.
        for (xmlAttr* attr = child->properties; attr != nullptr; attr = attr->next) {
            if (attr->ns && IsKeyNamespace(reinterpret_cast<const char*>(attr->ns->href)) &&
                std::strcmp(reinterpret_cast<const char*>(attr->name), "Key") == 0) {
                xmlChar* raw = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr));
                key = raw ? reinterpret_cast<const char*>(raw) : "";
                xmlFree(raw);
            }
        }
        if (!key || key->empty()) {
            Bad(child, "resource without a key");
        }
        // Entries are read with the key attribute hidden from the element readers.
        xmlAttr* keyAttr = nullptr;
        for (xmlAttr* attr = child->properties; attr != nullptr; attr = attr->next) {
            if (attr->ns && IsKeyNamespace(reinterpret_cast<const char*>(attr->ns->href))) {
                keyAttr = attr;
            }
        }
        xmlUnlinkNode(reinterpret_cast<xmlNode*>(keyAttr));
        xmlFreeProp(keyAttr);
        auto value = ReadObjectElement(child);
        if (dictionary->Find(*key)) {
            Fail(Codes::XPS_E_INVALID_RESOURCE_KEY, "part " + m_part.Str() + ": resource key \"" + *key + "\" repeated");
        }
        dictionary->Append(*key, value);
    }
    return dictionary;
}

std::shared_ptr<Page> Reader::ReadPage(xmlNode* root)
{
    if (!IsXpsElement(root, "FixedPage")) {
        Bad(root, "the page part does not hold a FixedPage");
    }
    IgnorableScope scope(*this, root);
    auto page = std::make_shared<Page>(Page::EmptyTag{});
    page->SetPartName(m_part);
    std::optional<float> width, height;
    ReadAttributes(root, *page, nullptr, [&](const std::string& name, const std::string& value) {
        if (name != "Width" && name != "Height") {
            return false;
        }
        auto number = Markup::ParseFloat(value);
        if (!number) {
            BadNumber(root, name, value);
        }
        (name == "Width" ? width : height) = *number;
        return true;
    });
    if (!width || !height) {
        Bad(root, "FixedPage without Width or Height");
    }
    try {
        page->SetPageDimensions(Size{*width, *height});
    } catch (const XpsError& error) {
        Fail(error.Code(), "part " + m_part.Str() + ": " + error.what());
    }
    ReadChildren(root, *page, [&](xmlNode* child) {
        if (NameOf(child) == "FixedPage.Resources") {
            if (!page->GetVisuals().empty() || page->GetDictionary()) {
                Bad(child, "FixedPage.Resources must come first");
            }
            DictionaryHolder holder(*page);
            ReadResources(child, holder);
            if (auto local = holder.Local()) {
                holder.SetLocal(nullptr);
                page->SetDictionaryLocal(local);
            } else {
                page->SetDictionaryResource(holder.Resource());
            }
            return;
        }
        page->GetVisuals().Append(ReadVisual(child));
    });
    return page;
}

std::shared_ptr<Dictionary> Reader::ReadDictionaryPart(xmlNode* root)
{
    if (!IsXpsElement(root, "ResourceDictionary")) {
        Bad(root, "the part does not hold a ResourceDictionary");
    }
    IgnorableScope scope(*this, root);
    for (auto& attribute : Attributes(root, nullptr)) {
        Bad(root, "unexpected attribute " + attribute.name + " of a remote ResourceDictionary");
    }
    return ReadDictionaryEntries(root);
}

}  // namespace

std::shared_ptr<Page> ReadPageMarkup(const Bytes& bytes, const PartUri& part, ResourceSource& resources,
                                     const ReadLimits& limits)
{
    auto doc = ParseXmlPart(bytes, part);
    Reader reader(part, resources, limits);
    return reader.ReadPage(xmlDocGetRootElement(doc.get()));
}

std::shared_ptr<Dictionary> ReadDictionaryMarkup(const Bytes& bytes, const PartUri& part, ResourceSource& resources,
                                                 const ReadLimits& limits)
{
    auto doc = ParseXmlPart(bytes, part);
    Reader reader(part, resources, limits);
    return reader.ReadDictionaryPart(xmlDocGetRootElement(doc.get()));
}

}  // namespace Platform::Xps::Detail
