/*
 * Turns a device capabilities document and its optional resources document into one immutable
 * model, and answers lookups on it. LoadCapabilities reads the resource texts first, then walks
 * the children of the root once to build features and parameter definitions, and last collects the
 * invalid combinations from the whole document. The psf2:psftype attribute mostly decides what an
 * element is, while its own name becomes the name of the feature, option or parameter. The
 * finished vectors keep document order, and the lookups return positions in them, so an index or
 * pointer stays good as long as the model lives.
 */
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"

#include <map>
#include <set>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketXmlUtil.h"
#include "Platform/Xml/XmlDocument.h"

namespace Platform::Printing {

namespace ns = PrintSchemaNamespaces;
using Detail::ChildElements;
using Detail::ElementName;

namespace {

constexpr std::string_view LogFunction = "CapabilitiesModel.LoadCapabilities";

std::string PsfType(const Xml::XmlNode& element)
{
    return element.GetAttributeNS(ns::Psf2Uri, "psftype");
}

// Names and types are resolved through the prefixes in scope at the element, so later comparisons
// work on namespace and local name and do not depend on the prefixes a document chose.
PrintSchemaProperty ReadProperty(const Xml::XmlNode& element, bool scored)
{
    PrintSchemaProperty property;
    property.Name = ElementName(element);
    property.Scored = scored;
    const std::string typeText = element.GetAttributeNS(ns::XsiUri, "type");
    if (!typeText.empty()) {
        // A type that does not resolve leaves Type empty. IsInteger and IsParameterRef are then
        // false and the property is handled as plain text.
        if (std::optional<QName> type = Detail::ResolveQNameText(element, typeText)) {
            property.Type = std::move(*type);
        }
    }
    property.Text = element.InnerText();
    // Needs Type and Text set above. With xsi:type "xsd:QName" the text "psk:PickMany" also yields
    // the resolved name, while an xsd:integer of "600" leaves QNameValue empty.
    if (property.Type == QName{std::string(ns::XsdUri), "QName"} || property.IsParameterRef()) {
        property.QNameValue = Detail::ResolveQNameText(element, property.Text);
    }
    return property;
}

// Scored properties and properties among the element's children.
std::vector<PrintSchemaProperty> ReadProperties(const Xml::XmlNode& parent)
{
    // Document order matters to callers: UnnamedDisplayName takes the first scored integer, and
    // the find methods return the first match.
    std::vector<PrintSchemaProperty> properties;
    for (const Xml::XmlNode& child : ChildElements(parent)) {
        const std::string type = PsfType(child);
        if (type == "ScoredProperty") {
            properties.push_back(ReadProperty(child, true));
        } else if (type == "Property") {
            properties.push_back(ReadProperty(child, false));
        }
    }
    return properties;
}

// The psf2:InvalidCombination elements of the document; the psf2:feature and
// psf2:option of each entry are resolved through the declarations in scope.
std::vector<InvalidCombination> ReadInvalidCombinations(const Xml::XmlDocument& pdc)
{
    std::vector<InvalidCombination> combinations;
    // Binds the prefix used in the query below, so the search works whatever prefix the document
    // itself gives this namespace.
    const std::string declarations = "xmlns:psf2='" + std::string(ns::Psf2Uri) + "'";
    for (const Xml::XmlNode& element : pdc.SelectNodesNS("//psf2:InvalidCombination", declarations)) {
        InvalidCombination combination;
        bool complete = true;
        for (const Xml::XmlNode& entry : ChildElements(element)) {
            // Other child elements are passed over and do not make the combination incomplete.
            if (!(ElementName(entry) == QName{std::string(ns::Psf2Uri), "InvalidCombinationEntry"})) {
                continue;
            }
            const std::string featureText = entry.GetAttributeNS(ns::Psf2Uri, "feature");
            const std::string optionText = entry.GetAttributeNS(ns::Psf2Uri, "option");
            std::optional<QName> feature = Detail::ResolveQNameText(entry, featureText);
            std::optional<QName> option = Detail::ResolveQNameText(entry, optionText);
            // One unresolved entry discards the whole combination. Keeping the rest would make the
            // rule stricter: A+B+C without C becomes A+B, which would also catch tickets that
            // select A and B with a different third option.
            if (!feature || !option) {
                PlatformLog(LogFunction, "invalid combination left out: the entry " + featureText + " = " +
                                             optionText + " does not name a feature and option");
                complete = false;
                break;
            }
            combination.push_back({std::move(*feature), std::move(*option)});
        }
        // A combination without entries is dropped because "selects every one of them" would hold
        // for any ticket.
        if (complete && !combination.empty()) {
            combinations.push_back(std::move(combination));
        }
    }
    return combinations;
}

// Lets LoadCapabilities recognise a feature that carries no psftype. Only direct children count,
// so an option nested deeper does not make its outer ancestors features.
bool HasOptionChild(const Xml::XmlNode& element)
{
    for (const Xml::XmlNode& child : ChildElements(element)) {
        if (PsfType(child) == "Option") {
            return true;
        }
    }
    return false;
}

// Maps the name of each data entry to its text, for lookup by ResourceKey. Without a resources
// document, or with one that has no root, the map is empty and names fall through to the next
// source.
std::map<std::string, std::string> ReadResources(const Xml::XmlDocument* pdr)
{
    std::map<std::string, std::string> texts;
    if (pdr == nullptr || !pdr->DocumentElement()) {
        return texts;
    }
    for (const Xml::XmlNode& data : pdr->SelectNodes("//root//data[@name]")) {
        std::string text;
        for (const Xml::XmlNode& child : ChildElements(data)) {
            // Only a value element in no namespace counts, and the first one ends the search.
            if (child.LocalName() == "value" && child.NamespaceUri().empty()) {
                text = child.InnerText();
                break;
            }
        }
        texts.emplace(data.GetAttribute("name"), std::move(text)); // the first entry of a key wins
    }
    return texts;
}

// A scored property called DisplayName is not accepted. The pointer refers into the given vector,
// so it must be used before that vector changes or goes away.
const PrintSchemaProperty* FindDisplayNameProperty(const std::vector<PrintSchemaProperty>& properties)
{
    for (const PrintSchemaProperty& property : properties) {
        if (!property.Scored && property.Name == QName{std::string(ns::PskUri), "DisplayName"}) {
            return &property;
        }
    }
    return nullptr;
}

// Tries three sources in order: the element's own DisplayName property, the resources entry for
// the name, then the local name. A text in the capabilities document therefore overrides the
// resources.
std::string NamedDisplayName(const QName& name, const std::vector<PrintSchemaProperty>& properties,
                             const std::map<std::string, std::string>& resources)
{
    if (const PrintSchemaProperty* own = FindDisplayNameProperty(properties)) {
        return own->Text;
    }
    auto found = resources.find(ResourceKey(name));
    if (found != resources.end()) {
        return found->second;
    }
    return name.LocalName;
}

// An unnamed option has no name to look up, so its first scored integer stands in. Scored values
// of 600 and 300, in that order, give "600". Plain integers and parameter references are skipped,
// and without a scored integer the result is empty.
std::string UnnamedDisplayName(const CapabilityOption& option)
{
    for (const PrintSchemaProperty& property : option.Properties) {
        if (property.Scored && property.IsInteger()) {
            return property.Text;
        }
    }
    return {};
}

// Key for the duplicate checks. The braces keep the two parts apart: without them namespace "a"
// with name "bc" and namespace "ab" with name "c" would both read "abc".
std::string NameText(const QName& name)
{
    return "{" + name.Namespace + "}" + name.LocalName;
}

} // namespace

bool PrintSchemaProperty::IsParameterRef() const
{
    return Type == QName{std::string(ns::PsfUri), "ParameterRef"};
}

// Matches xsd:integer itself only. Types derived from it, such as xsd:int, do not count.
bool PrintSchemaProperty::IsInteger() const
{
    return Type == QName{std::string(ns::XsdUri), "integer"};
}

// The scored flag is part of the search, so a plain and a scored property of the same name are
// told apart. Among equals the first one wins.
const PrintSchemaProperty* CapabilityOption::FindProperty(const QName& name, bool scored) const
{
    for (const PrintSchemaProperty& property : Properties) {
        if (property.Scored == scored && property.Name == name) {
            return &property;
        }
    }
    return nullptr;
}

// Ignores the Scored flag, since LoadCapabilities reads all properties of a parameter definition
// as unscored.
const PrintSchemaProperty* CapabilityParameter::FindFrameworkProperty(std::string_view localName) const
{
    for (const PrintSchemaProperty& property : Properties) {
        if (property.Name.Namespace == ns::PsfUri && property.Name.LocalName == localName) {
            return &property;
        }
    }
    return nullptr;
}

// Relies on QNameValue, which ReadProperty fills for a QName-typed element. A DataType of
// "xsd:integer" typed as xsd:QName gives "integer"; the same text without that type gives an empty
// string.
std::string CapabilityParameter::DataTypeName() const
{
    const PrintSchemaProperty* dataType = FindFrameworkProperty("DataType");
    if (dataType == nullptr || !dataType->QNameValue || dataType->QNameValue->Namespace != ns::XsdUri) {
        return {};
    }
    return dataType->QNameValue->LocalName;
}

CapabilitiesModel::CapabilitiesModel(std::vector<CapabilityFeature> features,
                                     std::vector<CapabilityParameter> parameters,
                                     std::shared_ptr<const NamespaceTable> namespaces,
                                     std::vector<InvalidCombination> invalidCombinations)
    : m_features(std::move(features)), m_parameters(std::move(parameters)),
      m_namespaces(std::move(namespaces)), m_invalidCombinations(std::move(invalidCombinations))
{
    // Namespaces() dereferences this pointer without a check, so a null argument is replaced by an
    // empty table.
    if (!m_namespaces) {
        m_namespaces = std::make_shared<const NamespaceTable>();
    }
}

std::optional<std::size_t> CapabilitiesModel::FeatureIndex(const QName& name) const
{
    for (std::size_t i = 0; i < m_features.size(); ++i) {
        if (m_features[i].Name == name) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> CapabilitiesModel::ParameterIndex(const QName& name) const
{
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].Name == name) {
            return i;
        }
    }
    return std::nullopt;
}

// The pointer refers into the model's own vector, so the caller must keep the model alive while
// using it.
const CapabilityFeature* CapabilitiesModel::FindFeature(const QName& name) const
{
    const std::optional<std::size_t> index = FeatureIndex(name);
    return index ? &m_features[*index] : nullptr;
}

const CapabilityParameter* CapabilitiesModel::FindParameter(const QName& name) const
{
    const std::optional<std::size_t> index = ParameterIndex(name);
    return index ? &m_parameters[*index] : nullptr;
}

// Goes through the options in document order and returns the first match. For unnamed options with
// scored values 300/300 and 600/600, a ticket option with 600/600 fails on the first text of
// option 0 and yields index 1. Scored properties that only the capability option has do not
// prevent a match.
std::optional<std::size_t>
CapabilitiesModel::MatchOption(std::size_t featureIndex, const QName& optionName,
                               const std::vector<PrintSchemaProperty>& scoredProperties) const
{
    if (featureIndex >= m_features.size()) {
        return std::nullopt;
    }
    const CapabilityFeature& feature = m_features[featureIndex];
    for (std::size_t i = 0; i < feature.Options.size(); ++i) {
        const CapabilityOption& option = feature.Options[i];
        // A named request is decided by name alone; its scored properties are not compared.
        if (!optionName.Empty()) {
            if (option.Name == optionName) {
                return i;
            }
            continue;
        }
        // Without the check for an empty list, allEqual would stay true and the first unnamed
        // option would match a request that says nothing.
        if (!option.IsUnnamed() || scoredProperties.empty()) {
            continue;
        }
        bool allEqual = true;
        for (const PrintSchemaProperty& wanted : scoredProperties) {
            const PrintSchemaProperty* have = option.FindProperty(wanted.Name, true);
            if (have == nullptr) {
                allEqual = false;
                break;
            }
            // References are compared by resolved name because their texts may use different
            // prefixes for one namespace. A reference never equals a literal value, even when the
            // texts agree.
            if (have->IsParameterRef() || wanted.IsParameterRef()) {
                allEqual = have->IsParameterRef() && wanted.IsParameterRef() &&
                           have->QNameValue == wanted.QNameValue;
            } else {
                // Literals are compared as text, not as numbers, so "600" and "0600" differ.
                allEqual = have->Text == wanted.Text;
            }
            if (!allEqual) {
                break;
            }
        }
        if (allEqual) {
            return i;
        }
    }
    return std::nullopt;
}

std::string ResourceKey(const QName& name)
{
    std::string_view uri = name.Namespace;
    const size_t scheme = uri.find("://");
    if (scheme != std::string_view::npos) {
        uri.remove_prefix(scheme + 3);
    }
    return std::string(uri) + "/" + name.LocalName;
}

std::shared_ptr<const CapabilitiesModel> LoadCapabilities(const Xml::XmlDocument& pdc,
                                                          const Xml::XmlDocument* pdr,
                                                          std::shared_ptr<const NamespaceTable> namespaces)
{
    const Xml::XmlNode root = pdc.DocumentElement();
    if (!root) {
        throw TicketError(TicketError::Code::Format,
                          "the device capabilities document has no document element");
    }
    // Must come before the walk, because display names are settled while each element is read.
    const std::map<std::string, std::string> resources = ReadResources(pdr);

    std::vector<CapabilityFeature> features;
    std::vector<CapabilityParameter> parameters;
    std::set<std::string> seenFeatures;
    std::set<std::string> seenParameters;

    for (const Xml::XmlNode& child : ChildElements(root)) {
        const std::string type = PsfType(child);
        // An element without a psftype is a feature if it holds an option. One with any other
        // psftype is not, whatever its children are.
        const bool isFeature =
            type == "Feature" || (!child.HasAttributeNS(ns::Psf2Uri, "psftype") && HasOptionChild(child));
        if (isFeature) {
            CapabilityFeature feature;
            feature.Name = ElementName(child);
            if (seenFeatures.count(NameText(feature.Name)) != 0) {
                PlatformLog(LogFunction, "duplicate feature " + child.NodeName() + " ignored");
                continue;
            }
            const std::vector<PrintSchemaProperty> featureProperties = ReadProperties(child);
            for (const PrintSchemaProperty& property : featureProperties) {
                // The value is compared in resolved form. Anything other than PickMany, including
                // a name that does not resolve, leaves the default PickOne.
                if (property.Name == QName{std::string(ns::PsfUri), "SelectionType"} && property.QNameValue &&
                    *property.QNameValue == QName{std::string(ns::PskUri), "PickMany"}) {
                    feature.SelectionType = PrintTicketFeatureSelectionType::PickMany;
                }
            }
            feature.DisplayName = NamedDisplayName(feature.Name, featureProperties, resources);
            for (const Xml::XmlNode& optionElement : ChildElements(child)) {
                if (PsfType(optionElement) != "Option") {
                    continue;
                }
                CapabilityOption option;
                const QName optionName = ElementName(optionElement);
                // The element name psf:Option marks an option without a name of its own. Name then
                // stays empty, which is what IsUnnamed tests.
                if (!(optionName == QName{std::string(ns::PsfUri), "Option"})) {
                    option.Name = optionName;
                }
                // Only the exact text "true" marks a default.
                option.IsDefault = optionElement.GetAttributeNS(ns::Psf2Uri, "default") == "true";
                option.Properties = ReadProperties(optionElement);
                option.DisplayName = option.IsUnnamed()
                                         ? UnnamedDisplayName(option)
                                         : NamedDisplayName(option.Name, option.Properties, resources);
                feature.Options.push_back(std::move(option));
            }
            if (feature.Options.empty()) {
                // A ticket feature needs a selected option: an empty feature is not
                // offered, and a filled one of the same name later on is.
                continue;
            }
            // Recorded only once the feature is known to have options, and separately from the
            // check above. If A comes first empty, then filled, then filled again, the second is
            // kept and the third is logged as a duplicate.
            seenFeatures.insert(NameText(feature.Name));
            feature.DefaultIndex = 0;
            // The first option marked as default wins: marks of false, true, true give index 1.
            // With no mark the index stays 0, which is in range because empty features were
            // skipped above.
            for (std::size_t i = 0; i < feature.Options.size(); ++i) {
                if (feature.Options[i].IsDefault) {
                    feature.DefaultIndex = i;
                    break;
                }
            }
            features.push_back(std::move(feature));
        } else if (type == "ParameterDef") {
            CapabilityParameter parameter;
            parameter.Name = ElementName(child);
            // Unlike features, a parameter name is taken at once, so the first definition wins
            // whatever it contains.
            if (!seenParameters.insert(NameText(parameter.Name)).second) {
                PlatformLog(LogFunction, "duplicate parameter definition " + child.NodeName() + " ignored");
                continue;
            }
            // Each child element is read as a property without looking at its psftype, unlike in
            // ReadProperties.
            for (const Xml::XmlNode& propertyElement : ChildElements(child)) {
                parameter.Properties.push_back(ReadProperty(propertyElement, false));
            }
            parameter.DisplayName = NamedDisplayName(parameter.Name, parameter.Properties, resources);
            parameters.push_back(std::move(parameter));
        }
    }
    if (!namespaces) {
        namespaces = std::make_shared<const NamespaceTable>();
    }
    // The names in the combinations are not checked against the features kept above, so an entry
    // may name a feature or option the model does not hold.
    return std::make_shared<const CapabilitiesModel>(std::move(features), std::move(parameters),
                                                     std::move(namespaces), ReadInvalidCombinations(pdc));
}

} // namespace Platform::Printing
