/*
 * Decides which attributes and child elements of the markup the reader gets to see, and turns
 * attribute text into property objects. A table built once gives the attributes each element
 * accepts. Children flattens AlternateContent blocks and drops ignorable elements, while
 * Attributes does the same filtering for attributes and picks out a resource key. Both consult the
 * reader's list of ignorable namespaces, which IgnorableScope extends, so a scope for an element
 * has to be open before its attributes or children are asked for.
 */
#include "Platform/Xps/MarkupReaderInternal.h"

#include "Platform/Xps/PathData.h"

namespace Platform::Xps::Detail {

namespace {

// One element as written in the table below, before WithAccepted works out its accepted list.
struct VocabularyRow
{
    std::string_view element;
    std::vector<std::string_view> plain;
    std::vector<Slot> slots;
};

// Fills each entry's accepted attributes: its slots' names first (a name
// that is both is read into the slot), then its plain properties with the
// count of numbers each must hold.
std::vector<Vocabulary> WithAccepted(const std::vector<VocabularyRow>& rows)
{
    std::vector<Vocabulary> table;
    for (const VocabularyRow& row : rows) {
        Vocabulary& entry = table.emplace_back(Vocabulary{row.element, row.plain, row.slots, {}});
        for (const auto& slotName : kSlotNames) {
            // Walks kSlotNames rather than the row's slots, so the accepted entries follow the
            // order of kSlotNames and take their spelling from it.
            if (std::find(entry.slots.begin(), entry.slots.end(), slotName.slot) != entry.slots.end()) {
                entry.accepted.push_back({slotName.name, slotName.slot, 0});
            }
        }
        for (std::string_view name : entry.plain) {
            // The slots are already in the accepted list at this point, so a name found here is a
            // slot, or a repeat, and must not be added a second time as a plain property.
            if (entry.Accepts(name) != nullptr) {
                continue;
            }
            // Stays 0 for a name that kNumeric does not list.
            std::size_t numbers = 0;
            for (const auto& numeric : kNumeric) {
                if (numeric.name == name) {
                    numbers = numeric.count;
                }
            }
            entry.accepted.push_back({name, std::nullopt, numbers});
        }
    }
    return table;
}

// The table is a function-local static: it is built on the first call, once even with several
// threads, and never changes afterwards.
const std::vector<Vocabulary>& Vocabularies()
{
    // Attributes that a read method takes in its own callback are left out of the rows, such as
    // Width and Height of FixedPage, Matrix of MatrixTransform, Color of SolidColorBrush and
    // ImageSource of ImageBrush. A new plain property or slot has to be added to its element's
    // row.
    static const std::vector<Vocabulary> table = WithAccepted({
        {"Canvas",
         {"Opacity", "Name", "FixedPage.NavigateUri", "xml:lang", "RenderOptions.EdgeMode",
          "AutomationProperties.Name", "AutomationProperties.HelpText"},
         {Slot::RenderTransform, Slot::Clip, Slot::OpacityMask}},
        {"Path",
         {"Opacity", "Name", "FixedPage.NavigateUri", "xml:lang", "StrokeDashCap", "StrokeDashOffset",
          "StrokeEndLineCap", "StrokeStartLineCap", "StrokeLineJoin", "StrokeMiterLimit", "StrokeThickness",
          "SnapsToDevicePixels", "AutomationProperties.Name", "AutomationProperties.HelpText"},
         {Slot::RenderTransform, Slot::Clip, Slot::OpacityMask, Slot::Data, Slot::Fill, Slot::Stroke}},
        {"Glyphs",
         {"Opacity", "Name", "FixedPage.NavigateUri", "xml:lang", "BidiLevel", "CaretStops", "DeviceFontName",
          "FontRenderingEmSize", "OriginX", "OriginY", "IsSideways", "Indices", "StyleSimulations"},
         {Slot::RenderTransform, Slot::Clip, Slot::OpacityMask, Slot::Fill}},
        {"PathGeometry", {}, {Slot::Transform}},
        {"MatrixTransform", {}, {}},
        {"SolidColorBrush", {"Opacity"}, {}},
        {"ImageBrush",
         {"Opacity", "Viewbox", "Viewport", "TileMode", "ViewboxUnits", "ViewportUnits"},
         {Slot::Transform}},
        {"VisualBrush",
         {"Opacity", "Viewbox", "Viewport", "TileMode", "ViewboxUnits", "ViewportUnits"},
         {Slot::Transform, Slot::Visual}},
        {"LinearGradientBrush",
         {"Opacity", "ColorInterpolationMode", "SpreadMethod", "MappingMode", "StartPoint", "EndPoint"},
         {Slot::Transform}},
        {"RadialGradientBrush",
         {"Opacity", "ColorInterpolationMode", "SpreadMethod", "MappingMode", "Center", "GradientOrigin",
          "RadiusX", "RadiusY"},
         {Slot::Transform}},
        {"FixedPage", {"ContentBox", "BleedBox", "xml:lang", "Name"}, {}},
    });
    return table;
}

}  // namespace

// Null means the element has no row. The pointer refers into the static table, so callers may keep
// it.
const Vocabulary* FindVocabulary(std::string_view element)
{
    for (const auto& entry : Vocabularies()) {
        if (entry.element == element) {
            return &entry;
        }
    }
    return nullptr;
}

// Adds the namespaces named by the element's mc:Ignorable to the reader's list. m_size is taken
// before anything is added, so it marks where this scope's entries begin.
Reader::IgnorableScope::IgnorableScope(Reader& reader, MarkupElement* node)
    : m_reader(reader), m_size(reader.m_ignorable.size())
{
    for (const MarkupAttribute& attribute : reader.m_tree.Attributes(*node)) {
        if (attribute.ns != Names::kMarkupCompatibility || attribute.name != "Ignorable") {
            continue;
        }
        std::string_view prefixes = attribute.value;
        std::size_t start = 0;
        while (start < prefixes.size()) {
            std::size_t end = prefixes.find_first_of(" \t\r\n", start);
            if (end == std::string_view::npos) {
                end = prefixes.size();
            }
            // Two blanks in a row give an empty piece, which is skipped: in "a  b" the pieces are
            // "a" (0 to 1), an empty one at 2, and "b" (3 to 4). A prefix with no namespace
            // declared at this element is passed over without an error.
            if (end > start) {
                if (const std::string_view* ns =
                        reader.m_tree.LookupNamespace(*node, prefixes.substr(start, end - start))) {
                    reader.m_ignorable.emplace_back(*ns);
                }
            }
            start = end + 1;
        }
    }
}

// Returns the first Choice in document order whose required namespaces are all understood, else
// the last Fallback, else null. A Fallback is only remembered, so a Choice standing after it can
// still win.
MarkupElement* Reader::ChooseAlternative(MarkupElement* alternateContent)
{
    MarkupElement* fallback = nullptr;
    for (MarkupElement* child = alternateContent->firstChild; child != nullptr; child = child->next) {
        // An element of a namespace declared ignorable (here or further out)
        // is skipped, as anywhere else.
        if (!child->ns.empty() && child->ns != Names::kMarkupCompatibility && IsIgnorable(child->ns)) {
            continue;
        }
        if (child->ns != Names::kMarkupCompatibility) {
            Bad(child, "unexpected element in AlternateContent");
        }
        if (child->name == "Choice") {
            const MarkupAttribute* requires_ = m_tree.PlainAttribute(*child, "Requires");
            // A Choice without Requires is never taken.
            bool understood = requires_ != nullptr;
            std::string_view list = requires_ ? requires_->value : std::string_view();
            std::size_t start = 0;
            while (understood && start < list.size()) {
                std::size_t end = list.find_first_of(" \t\r\n", start);
                if (end == std::string_view::npos) {
                    end = list.size();
                }
                if (end > start) {
                    const std::string_view* ns =
                        m_tree.LookupNamespace(*child, list.substr(start, end - start));
                    // An undeclared prefix is tested as an empty namespace. The first namespace
                    // not understood ends the loop and rules this Choice out.
                    std::string_view href = ns ? *ns : std::string_view();
                    understood = IsXpsNamespace(href) || IsKeyNamespace(href);
                }
                start = end + 1;
            }
            if (understood) {
                return child;
            }
        } else if (child->name == "Fallback") {
            fallback = child;
        } else {
            Bad(child, "unexpected element in AlternateContent");
        }
    }
    return fallback;
}

// Appends the children that count, in document order, replacing an AlternateContent block by the
// content of its chosen branch. With children A, a block whose chosen branch holds B and C, and
// then D, the result is A, B, C, D. The recursion handles blocks nested inside a branch.
void Reader::AppendChildren(MarkupElement* parent, std::vector<MarkupElement*>& out)
{
    for (MarkupElement* child = parent->firstChild; child != nullptr; child = child->next) {
        std::string_view ns = child->ns;
        if (ns == Names::kMarkupCompatibility) {
            if (child->name != "AlternateContent") {
                Bad(child, "unexpected markup-compatibility element " + std::string(child->name));
        }
            // The block's own mc:Ignorable, and then the chosen branch's,
            // hold for what lies inside them.
            IgnorableScope block(*this, child);
            // With no branch chosen the block adds nothing.
            if (MarkupElement* chosen = ChooseAlternative(child)) {
                IgnorableScope branch(*this, chosen);
                AppendChildren(chosen, out);
            }
            continue;
        }
        if (!ns.empty() && IsIgnorable(ns)) {
            continue;
        }
        // Elements of unknown namespaces that are not ignorable are passed on too; refusing them
        // is left to the caller.
        out.push_back(child);
    }
}

std::vector<MarkupElement*> Reader::Children(MarkupElement* parent)
{
    std::vector<MarkupElement*> out;
    AppendChildren(parent, out);
    return out;
}

// Returns the attributes the caller has to account for. key is null where a resource key is not
// allowed; otherwise it receives the key, and is left untouched when the element has none.
std::vector<Reader::Attribute> Reader::Attributes(MarkupElement* node, std::optional<std::string>* key)
{
    std::vector<Attribute> out;
    auto attributes = m_tree.Attributes(*node);
    out.reserve(attributes.size());
    for (const MarkupAttribute& attribute : attributes) {
        if (attribute.hidden) {
            continue;
    }
        std::string_view local = attribute.name;
        std::string_view ns = attribute.ns;
        std::string_view value = attribute.value;
        // Checked before the namespace is looked at, so an ignorable attribute that is too long is
        // refused as well.
        if (value.size() > m_limits.maxAttributeBytes) {
            Bad(node, "attribute " + std::string(local) + " longer than the limit");
        }
        if (ns.empty()) {
            out.push_back({local, value});
        } else if (ns == Names::kXmlNamespace) {
            // Renamed to the spelling used in the vocabulary table. Other attributes of the xml
            // namespace are dropped without an error.
            if (local == "lang") {
                out.push_back({"xml:lang", value});
            }
        } else if (IsKeyNamespace(ns) && local == "Key") {
            if (key == nullptr) {
                Bad(node, "a resource key outside a resource dictionary");
            }
            *key = std::string(value);
        } else if (ns == Names::kMarkupCompatibility || IsIgnorable(ns)) {
            continue;
        } else {
            Bad(node, "unknown attribute " + std::string(local) + " of namespace " + std::string(ns));
        }
    }
    return out;
}

// Sets a slot from the text form of its value. A resource reference is tried first because it is
// accepted for every slot; only then does the slot decide how the text is parsed.
void Reader::ReadSlotAttribute(MarkupElement* node, Object& object, Slot slot, std::string_view value)
{
    if (auto key = Markup::StaticResourceKey(value)) {
        NoteLookup(*key);
        // Only the key is stored here; the slot stays unresolved. NoteLookup is told of the key
        // first.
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
            // The message quotes at most the first 40 bytes, as path data can be very long.
            Bad(node, "malformed path data \"" + std::string(value.substr(0, 40)) + "\"");
        }
        object.SetSlotLocal(slot, geometry);
        return;
    }
    case Slot::Fill:
    case Slot::Stroke: {
        auto color = ReadColor(value);
        if (!color) {
            Bad(node, "malformed colour \"" + std::string(value.substr(0, 40)) + "\"");
        }
        object.SetSlotLocal(slot, std::make_shared<SolidColorBrush>(*color));
        return;
    }
    // OpacityMask and Visual end up here: they have no text form other than a reference.
    default:
        Bad(node, "this property takes only a resource reference");
    }
}

}  // namespace Platform::Xps::Detail
