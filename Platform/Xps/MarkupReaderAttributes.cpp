#include "Platform/Xps/MarkupReaderInternal.h"

#include <cstring>

#include "Platform/Xps/PathData.h"

namespace Platform::Xps::Detail {

namespace {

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

}  // namespace

const Vocabulary* FindVocabulary(std::string_view element)
{
    for (const auto& entry : Vocabularies()) {
        if (entry.element == element) {
            return &entry;
        }
    }
    return nullptr;
}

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

void Reader::ReadSlotAttribute(xmlNode* node, Object& object, Slot slot, const std::string& value)
{
    if (auto key = Markup::StaticResourceKey(value)) {
        NoteLookup(*key);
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

}  // namespace Platform::Xps::Detail
