/*
 * Works out the imageable area for a ticket's choices and presents the capabilities model both as
 * objects and as an XML document. The area is computed once, in the constructor, which is the only
 * place that reads the ticket; later ticket changes do not reach it. The document is built on the
 * first call that needs an element, and the same pass records the element handles in vectors that
 * run parallel to the model's features, options and parameters. A model index therefore addresses
 * the matching element, and element accessors must trigger the build before they touch those
 * vectors.
 */
#include "Platform/Printing/PrintTicketCapabilities.h"

#include <array>
#include <optional>

#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketParameterDefinition.h"
#include "Platform/Printing/PrintTicketXmlUtil.h"
#include "Platform/Text/NumberFormat.h"

namespace Platform::Printing {

namespace ns = PrintSchemaNamespaces;

namespace {

// This and the next two helpers pair a local name with its full namespace URI, so lookups do not
// depend on the prefixes a source document happened to use.
QName Psk(std::string_view local)
{
    return QName{std::string(ns::PskUri), std::string(local)};
}

QName Psk12(std::string_view local)
{
    return QName{std::string(ns::Psk12Uri), std::string(local)};
}

QName Psf(std::string_view local)
{
    return QName{std::string(ns::PsfUri), std::string(local)};
}

// Returns the first property of that name whether or not it is scored, for callers that accept
// either form. The pointer leads into the option and lives no longer than it does.
const PrintSchemaProperty* FindAnyProperty(const CapabilityOption& option, const QName& name)
{
    for (const PrintSchemaProperty& property : option.Properties) {
        if (property.Name == name) {
            return &property;
        }
    }
    return nullptr;
}

// The integer of a property; a parameter reference reads the ticket's
// initializer of that parameter. 0 when there is nothing usable.
int64_t IntegerOf(const PrintSchemaProperty* property, const Detail::TicketState& ticket)
{
    if (property == nullptr) {
        return 0;
    }
    std::string text = property->Text;
    // For a referenced parameter the number comes from the ticket, not from the property: a width
    // that refers to a parameter whose initializer holds "210000" yields 210000.
    if (property->IsParameterRef()) {
        if (!property->QNameValue) {
            return 0;
        }
        const Detail::TicketInitializer* initializer = ticket.FindInitializer(*property->QNameValue);
        if (initializer == nullptr || !initializer->Value) {
            return 0;
        }
        text = initializer->Value->Text;
    }
    // Text that is not a 32-bit integer counts as 0, the same as a missing property, so callers
    // cannot tell the two apart.
    return Text::ParseInt32(text).value_or(0);
}

// Reads "originWidth,originHeight,extentWidth,extentHeight", for example
// "3000,3000,204000,291000". The result is all or nothing: one bad number rejects the whole area,
// which lets the caller move on to its next source. Unlike IntegerOf, it does not follow parameter
// references.
std::optional<std::array<int64_t, 4>> ParseArea(const PrintSchemaProperty* property)
{
    if (property == nullptr) {
        return std::nullopt;
    }
    std::array<int64_t, 4> values{};
    std::string_view text = property->Text;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',');
        // The first three numbers must be followed by a comma and the fourth must not, so both
        // "1,2,3" and "1,2,3,4,5" are rejected.
        if ((i < 3) == (comma == std::string_view::npos)) {
            return std::nullopt;
        }
        const std::optional<int32_t> value = Text::ParseInt32(text.substr(0, comma));
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return values;
}

// Finds the option the ticket selects for a feature, or null when the ticket lacks the feature or
// its choice resolves to no option. The result points into the model, so the model must outlive
// it.
const CapabilityOption* SelectedOption(const CapabilitiesModel& model, const Detail::TicketState& ticket,
                                       const QName& featureName)
{
    const Detail::TicketFeature* feature = ticket.FindFeature(featureName);
    if (feature == nullptr) {
        return nullptr;
    }
    const std::optional<std::size_t> index = Detail::SelectedOptionIndex(model, *feature);
    if (!index) {
        return nullptr;
    }
    // The unchecked lookup relies on SelectedOptionIndex giving an index only for a feature the
    // model has, and only within that feature's options.
    return &model.FindFeature(featureName)->Options[*index];
}

} // namespace

// Gathers the area in portrait terms first, from the most specific source that yields one, then
// turns it to the selected orientation. The numbers it starts from come from 32-bit parses, so the
// 64-bit sums and differences here cannot overflow.
PageImageableSize ComputePageImageableSize(const CapabilitiesModel& model, const Detail::TicketState& ticket)
{
    PageImageableSize result;
    const CapabilityOption* size = SelectedOption(model, ticket, Psk("PageMediaSize"));
    // Without a selected media size there is no sheet to measure, so all six values stay 0.
    if (size == nullptr) {
        return result;
    }
    const int64_t width = IntegerOf(size->FindProperty(Psk("MediaSizeWidth"), true), ticket);
    const int64_t height = IntegerOf(size->FindProperty(Psk("MediaSizeHeight"), true), ticket);

    std::optional<std::array<int64_t, 4>> area;
    const CapabilityOption* borderless = SelectedOption(model, ticket, Psk("PageBorderless"));
    // Only the local name is compared, so the option counts as borderless whatever its namespace.
    // If the size has no usable borderless area, the portrait area below is tried next.
    if (borderless != nullptr && borderless->Name.LocalName == "Borderless") {
        area = ParseArea(FindAnyProperty(*size, Psk12("BorderlessImageableSize")));
    }
    if (!area) {
        area = ParseArea(FindAnyProperty(*size, Psk12("PortraitImageableSize")));
    }
    if (!area) {
        const PrintSchemaProperty* left = FindAnyProperty(*size, Psk12("LeftImageableMargin"));
        const PrintSchemaProperty* top = FindAnyProperty(*size, Psk12("TopImageableMargin"));
        const PrintSchemaProperty* right = FindAnyProperty(*size, Psk12("RightImageableMargin"));
        const PrintSchemaProperty* bottom = FindAnyProperty(*size, Psk12("BottomImageableMargin"));
        // One margin is enough to use this source, and absent ones count as 0. A 210000 by 297000
        // sheet with only a left margin of 3000 gives the area {3000, 0, 207000, 297000}.
        if (left != nullptr || top != nullptr || right != nullptr || bottom != nullptr) {
            const int64_t l = IntegerOf(left, ticket);
            const int64_t t = IntegerOf(top, ticket);
            const int64_t r = IntegerOf(right, ticket);
            const int64_t b = IntegerOf(bottom, ticket);
            area = std::array<int64_t, 4>{l, t, width - l - r, height - t - b};
        }
    }
    // The last resort is the whole sheet, with no margins.
    if (!area) {
        area = std::array<int64_t, 4>{0, 0, width, height};
    }
    // Origin and extent become four edge margins because a quarter turn only has to reassign
    // margins to other edges. Nothing is clamped: a width of 210000 with origin 0 and extent
    // 214000 gives a right margin of -4000, and the subtraction at the end restores the extent of
    // 214000.
    const int64_t left = (*area)[0];
    const int64_t top = (*area)[1];
    const int64_t right = width - (*area)[0] - (*area)[2];
    const int64_t bottom = height - (*area)[1] - (*area)[3];

    int64_t w = width;
    int64_t h = height;
    int64_t l2 = left;
    int64_t t2 = top;
    int64_t r2 = right;
    int64_t b2 = bottom;
    // Portrait, any other option name and no selected option at all keep the values set above.
    const CapabilityOption* orientation = SelectedOption(model, ticket, Psk("PageOrientation"));
    const std::string orientationName = orientation != nullptr ? orientation->Name.LocalName : std::string();
    if (orientationName == "Landscape") {
        // Content turned a quarter counter-clockwise on the sheet.
        w = height;
        h = width;
        // With portrait margins left 1000, top 2000, right 3000 and bottom 4000 on a 210000 by
        // 297000 sheet, the content's left is now 4000, top 1000, right 2000 and bottom 3000. The
        // extent becomes 291000 by 206000, the portrait extent with its sides swapped.
        l2 = bottom;
        t2 = left;
        r2 = top;
        b2 = right;
    } else if (orientationName == "ReverseLandscape") {
        // The opposite quarter turn: the sheet's top edge becomes the content's left and its right
        // edge the content's top.
        w = height;
        h = width;
        l2 = top;
        t2 = right;
        r2 = bottom;
        b2 = left;
    } else if (orientationName == "ReversePortrait") {
        // A half turn swaps opposite margins but keeps width and height.
        l2 = right;
        t2 = bottom;
        r2 = left;
        b2 = top;
    }
    result.ImageableSizeWidth = w;
    result.ImageableSizeHeight = h;
    result.OriginWidth = l2;
    result.OriginHeight = t2;
    result.ExtentWidth = w - l2 - r2;
    result.ExtentHeight = h - t2 - b2;
    return result;
}

// Objects should be made here rather than through the public constructor: GetFeature and
// GetParameterDefinition call shared_from_this, which throws std::bad_weak_ptr when no shared_ptr
// owns the object.
std::shared_ptr<PrintTicketCapabilities>
PrintTicketCapabilities::Create(std::shared_ptr<const CapabilitiesModel> model,
                                const Detail::TicketState& ticket)
{
    return std::make_shared<PrintTicketCapabilities>(std::move(model), ticket);
}

// The model must not be null. The size is computed from m_model, not from the moved-from argument,
// so m_model has to stay declared before m_imageableSize in the class.
PrintTicketCapabilities::PrintTicketCapabilities(std::shared_ptr<const CapabilitiesModel> model,
                                                 const Detail::TicketState& ticket)
    : m_model(std::move(model)), m_imageableSize(ComputePageImageableSize(*m_model, ticket))
{}

Xml::XmlDocument PrintTicketCapabilities::XmlNode() const
{
    EnsureDocument();
    return m_document;
}

// Concurrent first callers wait until the one build has finished. This is what lets const
// accessors fill and then read the mutable members without a lock of their own.
void PrintTicketCapabilities::EnsureDocument() const
{
    std::call_once(m_documentBuilt, [this] { BuildDocument(); });
}

std::string PrintTicketCapabilities::XmlNamespace() const
{
    return std::string(ns::PsfUri);
}

namespace {

// A psf:Property / psf:ScoredProperty element carrying the PDC property.
Xml::XmlNode AppendProperty(Detail::PrefixWriter& writer, Xml::XmlNode parent,
                            const PrintSchemaProperty& property)
{
    Xml::XmlNode element = writer.CreateElement(Psf(property.Scored ? "ScoredProperty" : "Property"));
    parent.AppendChild(element);
    element.SetAttribute("name", writer.Text(property.Name));
    if (property.IsParameterRef()) {
        Xml::XmlNode reference = writer.CreateElement(Psf("ParameterRef"));
        element.AppendChild(reference);
        reference.SetAttribute("name",
                               property.QNameValue ? writer.Text(*property.QNameValue) : property.Text);
        return element;
    }
    // A qualified name is written afresh through the writer instead of copied, since a prefix in
    // the source text need not mean the same in this document.
    const std::string text = property.QNameValue ? writer.Text(*property.QNameValue) : property.Text;
    Detail::AppendTypedValue(writer, element, property.Type, text);
    return element;
}

Xml::XmlNode AppendSimpleProperty(Detail::PrefixWriter& writer, Xml::XmlNode parent, const QName& name,
                                  const QName& type, const std::string& text)
{
    Xml::XmlNode element = writer.CreateElement(Psf("Property"));
    parent.AppendChild(element);
    element.SetAttribute("name", writer.Text(name));
    Detail::AppendTypedValue(writer, element, type, text);
    return element;
}

// These depend only on constexpr URIs, so their initialization does not rely on another source
// file's globals.
const QName XsdString{std::string(ns::XsdUri), "string"};
const QName XsdInteger{std::string(ns::XsdUri), "integer"};
const QName XsdQName{std::string(ns::XsdUri), "QName"};

} // namespace

// Must run only through EnsureDocument, because it appends to the element vectors. Every feature,
// option and parameter gets an entry in model order, even an unnamed option; skipping one would
// shift the indexes of those after it.
void PrintTicketCapabilities::BuildDocument() const
{
    Xml::XmlNode root = Detail::CreateEngineRoot(m_document, "PrintCapabilities");
    Detail::PrefixWriter writer(root, m_model->Namespaces());
    const QName displayName = Psk("DisplayName");

    for (const CapabilityFeature& feature : m_model->Features()) {
        FeatureElements elements;
        elements.Element = writer.CreateElement(Psf("Feature"));
        root.AppendChild(elements.Element);
        elements.Element.SetAttribute("name", writer.Text(feature.Name));
        // The values are literal text, so the root must bind the prefix psk to the keyword
        // namespace.
        AppendSimpleProperty(writer, elements.Element, Psf("SelectionType"), XsdQName,
                             feature.SelectionType == PrintTicketFeatureSelectionType::PickMany
                                 ? "psk:PickMany"
                                 : "psk:PickOne");
        AppendSimpleProperty(writer, elements.Element, displayName, XsdString, feature.DisplayName);
        for (const CapabilityOption& option : feature.Options) {
            OptionElements optionElements;
            optionElements.Element = writer.CreateElement(Psf("Option"));
            elements.Element.AppendChild(optionElements.Element);
            if (!option.IsUnnamed()) {
                optionElements.Element.SetAttribute("name", writer.Text(option.Name));
            }
            optionElements.Properties.push_back(
                {displayName, false,
                 AppendSimpleProperty(writer, optionElements.Element, displayName, XsdString,
                                      option.DisplayName)});
            for (const PrintSchemaProperty& property : option.Properties) {
                // Only the unscored display name is dropped as a duplicate; a scored property of
                // the same name is still written.
                if (!property.Scored && property.Name == displayName) {
                    continue; // already written above
                }
                optionElements.Properties.push_back(
                    {property.Name, property.Scored,
                     AppendProperty(writer, optionElements.Element, property)});
            }
            elements.Options.push_back(std::move(optionElements));
        }
        m_features.push_back(std::move(elements));
    }
    for (const CapabilityParameter& parameter : m_model->Parameters()) {
        Xml::XmlNode element = writer.CreateElement(Psf("ParameterDef"));
        root.AppendChild(element);
        element.SetAttribute("name", writer.Text(parameter.Name));
        for (const PrintSchemaProperty& property : parameter.Properties) {
            if (property.Name == displayName) {
                continue;
            }
            // Works on a copy so that the shared model stays unchanged; clearing the flag makes
            // every parameter property a plain psf:Property.
            PrintSchemaProperty plain = property;
            plain.Scored = false;
            AppendProperty(writer, element, plain);
        }
        AppendSimpleProperty(writer, element, displayName, XsdString, parameter.DisplayName);
        m_parameters.push_back(element);
    }

    // The sheet size sits directly in this property, while origin and extent go one level deeper,
    // inside ImageableArea.
    Xml::XmlNode imageable = writer.CreateElement(Psf("Property"));
    root.AppendChild(imageable);
    imageable.SetAttribute("name", writer.Text(Psk("PageImageableSize")));
    AppendSimpleProperty(writer, imageable, Psk("ImageableSizeWidth"), XsdInteger,
                         std::to_string(m_imageableSize.ImageableSizeWidth));
    AppendSimpleProperty(writer, imageable, Psk("ImageableSizeHeight"), XsdInteger,
                         std::to_string(m_imageableSize.ImageableSizeHeight));
    Xml::XmlNode area = writer.CreateElement(Psf("Property"));
    imageable.AppendChild(area);
    area.SetAttribute("name", writer.Text(Psk("ImageableArea")));
    AppendSimpleProperty(writer, area, Psk("OriginWidth"), XsdInteger,
                         std::to_string(m_imageableSize.OriginWidth));
    AppendSimpleProperty(writer, area, Psk("OriginHeight"), XsdInteger,
                         std::to_string(m_imageableSize.OriginHeight));
    AppendSimpleProperty(writer, area, Psk("ExtentWidth"), XsdInteger,
                         std::to_string(m_imageableSize.ExtentWidth));
    AppendSimpleProperty(writer, area, Psk("ExtentHeight"), XsdInteger,
                         std::to_string(m_imageableSize.ExtentHeight));
}

// An index past the end yields an empty node, as in the other element accessors.
Xml::XmlNode PrintTicketCapabilities::FeatureElement(std::size_t featureIndex) const
{
    EnsureDocument();
    return featureIndex < m_features.size() ? m_features[featureIndex].Element : Xml::XmlNode();
}

Xml::XmlNode PrintTicketCapabilities::OptionElement(std::size_t featureIndex, std::size_t optionIndex) const
{
    EnsureDocument();
    if (featureIndex >= m_features.size() || optionIndex >= m_features[featureIndex].Options.size()) {
        return {};
    }
    return m_features[featureIndex].Options[optionIndex].Element;
}

Xml::XmlNode PrintTicketCapabilities::OptionPropertyElement(std::size_t featureIndex, std::size_t optionIndex,
                                                            const QName& name, bool scored) const
{
    EnsureDocument();
    if (featureIndex >= m_features.size() || optionIndex >= m_features[featureIndex].Options.size()) {
        return {};
    }
    for (const PropertyElement& property : m_features[featureIndex].Options[optionIndex].Properties) {
        // Scored and unscored properties may share a name, so both must match.
        if (property.Scored == scored && property.Name == name) {
            return property.Element;
        }
    }
    return {};
}

Xml::XmlNode PrintTicketCapabilities::ParameterElement(std::size_t parameterIndex) const
{
    EnsureDocument();
    return parameterIndex < m_parameters.size() ? m_parameters[parameterIndex] : Xml::XmlNode();
}

std::shared_ptr<PrintTicketFeature> PrintTicketCapabilities::GetFeature(std::string_view name,
                                                                        std::string_view xmlNamespace)
{
    const std::optional<std::size_t> index =
        m_model->FeatureIndex(QName{std::string(xmlNamespace), std::string(name)});
    if (!index) {
        return nullptr;
    }
    return std::make_shared<PrintTicketFeature>(m_model, *index, nullptr, shared_from_this());
}

std::shared_ptr<PrintTicketParameterDefinition>
PrintTicketCapabilities::GetParameterDefinition(std::string_view name, std::string_view xmlNamespace)
{
    const std::optional<std::size_t> index =
        m_model->ParameterIndex(QName{std::string(xmlNamespace), std::string(name)});
    if (!index) {
        return nullptr;
    }
    const std::string type = m_model->Parameters()[*index].DataTypeName();
    // A parameter of another type is reported just like an unknown one, with null.
    if (type != "integer" && type != "string") {
        return nullptr;
    }
    return std::make_shared<PrintTicketParameterDefinition>(m_model, *index, shared_from_this());
}

// Defines one accessor per entry of the list that also declares them in the class, so the two
// cannot drift apart. Each returns null when the model lacks its feature.
#define LUMETRA_CAPABILITIES_FEATURE(Property, Uri, Keyword)                                                 \
    std::shared_ptr<PrintTicketFeature> PrintTicketCapabilities::Property()                                  \
    {                                                                                                        \
        return GetFeature(Keyword, ns::Uri);                                                                 \
    }
LUMETRA_PRINT_TICKET_FIXED_FEATURES(LUMETRA_CAPABILITIES_FEATURE)
#undef LUMETRA_CAPABILITIES_FEATURE

} // namespace Platform::Printing
