#pragma once

// The capabilities model of one printer: the features, options and parameter
// definitions of a device capabilities document (PDC), with display names from
// its resources document (PDR). Built once per PDC/PDR pair, immutable, shared
// read-only by every ticket made from it and by every thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Printing/PrintTicketTypes.h"

namespace Platform::Xml {
class XmlDocument;
}

namespace Platform::Printing {

// A property or scored property of an option, or a property of a parameter
// definition, as the PDC gives it.
struct PrintSchemaProperty
{
    QName Name;
    bool Scored = false;
    // The resolved xsi:type ({xsd, "integer"}, {psf, "ParameterRef"} ...); empty
    // when the element has none or its prefix is not declared.
    QName Type;
    // The element's text. For a QName-typed value whose prefix resolves, the
    // resolved name is in QNameValue as well.
    std::string Text;
    std::optional<QName> QNameValue;

    bool IsParameterRef() const;
    bool IsInteger() const;
};

struct CapabilityOption
{
    QName Name; // empty for an unnamed option (psf:Option)
    bool IsDefault = false;
    std::string DisplayName;
    std::vector<PrintSchemaProperty> Properties; // scored and plain, in PDC order

    bool IsUnnamed() const { return Name.Empty(); }
    const PrintSchemaProperty* FindProperty(const QName& name, bool scored) const;
};

struct CapabilityFeature
{
    QName Name;
    std::string DisplayName;
    PrintTicketFeatureSelectionType SelectionType = PrintTicketFeatureSelectionType::PickOne;
    std::vector<CapabilityOption> Options; // never empty
    std::size_t DefaultIndex = 0;

    const CapabilityOption& DefaultOption() const { return Options[DefaultIndex]; }
};

struct CapabilityParameter
{
    QName Name;
    std::string DisplayName;
    std::vector<PrintSchemaProperty> Properties; // PDC order

    // The property psf:<localName>, or null.
    const PrintSchemaProperty* FindFrameworkProperty(std::string_view localName) const;
    // The text of psf:DataType resolved to a QName, when it is in the XML Schema
    // namespace: "integer", "string", "decimal" ...; empty otherwise.
    std::string DataTypeName() const;
};

// One entry of an invalid option combination of the PDC
// (psf2:InvalidCombinationEntry): a feature with one of its options.
struct InvalidCombinationEntry
{
    QName Feature;
    QName Option;

    friend bool operator==(const InvalidCombinationEntry&, const InvalidCombinationEntry&) = default;
};

// Options the printer cannot print together (psf2:InvalidCombination): a
// ticket breaks it when it selects every one of them.
using InvalidCombination = std::vector<InvalidCombinationEntry>;

class CapabilitiesModel
{
  public:
    CapabilitiesModel(std::vector<CapabilityFeature> features, std::vector<CapabilityParameter> parameters,
                      std::shared_ptr<const NamespaceTable> namespaces,
                      std::vector<InvalidCombination> invalidCombinations = {});

    const std::vector<CapabilityFeature>& Features() const { return m_features; }
    const std::vector<CapabilityParameter>& Parameters() const { return m_parameters; }
    // Every psf2:InvalidCombination of the PDC, in document order. They are
    // not applied to tickets: validation only reports the ones a ticket breaks.
    const std::vector<InvalidCombination>& InvalidCombinations() const { return m_invalidCombinations; }
    const NamespaceTable& Namespaces() const { return *m_namespaces; }
    const std::shared_ptr<const NamespaceTable>& NamespacesPointer() const { return m_namespaces; }

    // Index in Features() / Parameters(); empty when absent.
    std::optional<std::size_t> FeatureIndex(const QName& name) const;
    std::optional<std::size_t> ParameterIndex(const QName& name) const;
    const CapabilityFeature* FindFeature(const QName& name) const;
    const CapabilityParameter* FindParameter(const QName& name) const;

    // Index of the option of feature `featureIndex` that a ticket option with
    // this name and these scored properties selects: named options by equal
    // name; an unnamed one by equal texts of every scored property the ticket
    // option carries (it must carry at least one). Empty when none matches.
    std::optional<std::size_t> MatchOption(std::size_t featureIndex, const QName& optionName,
                                           const std::vector<PrintSchemaProperty>& scoredProperties) const;

  private:
    std::vector<CapabilityFeature> m_features;
    std::vector<CapabilityParameter> m_parameters;
    std::shared_ptr<const NamespaceTable> m_namespaces;
    std::vector<InvalidCombination> m_invalidCombinations;
};

// Builds the model from a PDC and an optional PDR (null: display names fall
// back to the local names), with the PDC's invalid combinations wherever they
// stand; a combination with an entry whose names do not resolve is left out
// and logged. Throws TicketError(Format) when the PDC has no
// document element. Anything else that does not fit is skipped and logged.
std::shared_ptr<const CapabilitiesModel>
LoadCapabilities(const Xml::XmlDocument& pdc, const Xml::XmlDocument* pdr,
                 std::shared_ptr<const NamespaceTable> namespaces = nullptr);

// The PDR key of a name: the namespace URI without its scheme ("http://"), "/",
// the local name.
std::string ResourceKey(const QName& name);

} // namespace Platform::Printing
