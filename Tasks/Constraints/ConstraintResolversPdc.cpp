// The constraint model written into the PDC: the invalid combinations, the
// maker's resolver construct and the custom size limits per tray.

#include <algorithm>

#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"

namespace Tasks {

namespace {

using Platform::Xml::XmlDocument;
using Platform::Xml::XmlNode;

// Both attributes go in the psf2 namespace whatever namespace the element itself has, so the same
// helper serves the entries and the closing resolver element of a combination.
XmlNode CreateEntry(XmlDocument& document, const std::string& namespaceUri, const std::string& name,
                    const std::string& feature, const std::string& option)
{
    const std::string& psf2 = PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2;
    XmlNode element = document.CreateElementNS(namespaceUri, name);
    element.SetAttributeNS(psf2, "psf2:feature", feature);
    element.SetAttributeNS(psf2, "psf2:option", option);
    return element;
}

} // namespace

// Appends to the document in place. Both container elements are added even when no combination
// qualifies, so they may stand empty; the custom size block is added only when it has content.
void ConstraintResolvers::Update(XmlDocument& pdc, const PaperSizeList& paperSizeList) const
{
    // The default node has to go before the new element is appended, otherwise the parent would
    // hold the default combinations beside the ones built here.
    DevCapsUtil::DeleteDefaultPdcInvalidCombinationNode(pdc);
    XmlNode root = DevCapsUtil::GetFeatureParentNode(pdc);
    const XmlNode invalidCombinations = root.AppendChild(
        pdc.CreateElementNS(PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, "psf2:InvalidCombinations"));
    const XmlNode resolvers = root.AppendChild(
        pdc.CreateElementNS(PrintSchema::QVPRINT_TICKET_SCHEMA, "qvpsk:ResolversCombinations"));
    // Combinations that fail the IsNamedInPdc test are left out here. CreateResolversFeature
    // applies no such test and works from the dictionary itself.
    for (const Combination& combination : GetInvalidCombinations()) {
        if (IsNamedInPdc(combination)) {
            MediaCollaboration::CreateInvalidCombinationEntry(invalidCombinations, combination);
        }
    }
    CreateResolversFeature(resolvers);
    // The has_value and empty tests are also what lets CreateInvalidCustomSizeDataNode dereference
    // the optional list without a check of its own.
    if (_customPaperSizeCapsList.has_value() && !_customPaperSizeCapsList->empty() &&
        paperSizeList.IsCustomMediaSizeSupported()) {
        CreateInvalidCustomSizeDataNode(DevCapsUtil::GetFeatureParentNode(pdc));
    }
}

// Joins the rules and the resolver items by name. Each combination of a rule gets its own element,
// holding its entries first and the resolver last, so a rule with 3 combinations gives 3 elements
// that repeat the same resolver.
void ConstraintResolvers::CreateResolversFeature(XmlNode container) const
{
    // Elements must be created by the document that owns the container, since a DOM node belongs
    // to one document.
    XmlDocument document = container.OwnerDocument();
    const std::string& qvpsk = PrintSchema::QVPRINT_TICKET_SCHEMA;
    for (const auto& [name, combinations] : _constraintsCombinationDictionary) {
        // An init-capture: clang before 16 captures no structured binding.
        const auto resolver =
            std::find_if(_resolverItemList.begin(), _resolverItemList.end(),
                         [&name = name](const ResolverItem& item) { return item.ResolverName == name; });
        // Only the first item of that name is looked at. A rule without an item, or whose item
        // lacks a feature or an option, writes nothing here, though its combinations can still
        // appear as invalid combinations.
        if (resolver == _resolverItemList.end() || !resolver->FeatureName || !resolver->Option) {
            continue;
        }
        for (const Combination& combination : combinations) {
            XmlNode element = document.CreateElementNS(qvpsk, "qvpsk:ResolverCombination");
            for (const CombinationEntry& entry : combination) {
                element.AppendChild(CreateEntry(document, qvpsk, "qvpsk:ResolversCombinationEntry",
                                                entry.Feature, entry.Option));
            }
            element.AppendChild(
                CreateEntry(document, qvpsk, "qvpsk:Resolver", *resolver->FeatureName, *resolver->Option));
            container.AppendChild(element);
        }
    }
}

// Needs _customPaperSizeCapsList to hold a value; Update checks this before the call. The
// container is attached to the root last, once all trays are in it.
void ConstraintResolvers::CreateInvalidCustomSizeDataNode(XmlNode root) const
{
    XmlDocument document = root.OwnerDocument();
    XmlNode container =
        document.CreateElementNS(PrintSchema::QVPRINT_TICKET_SCHEMA, "qvpsk:PageValidCustomMediaSizeData");
    const auto inputBins = IppToPdcDictionary::InputBinDictionary();
    for (const CustomPaperSizeCaps& caps : *_customPaperSizeCapsList) {
        // A tray name containing "duplex" stands for both two-sided modes, so its one range is
        // written twice, as DuplexValidValue and as BookletValidValue.
        if (caps.SupportTrayIppName.find("duplex") != std::string::npos) {
            container.AppendChild(CreateInvaidCustomSizeValueProperty(document, "Duplex", caps.Size));
            container.AppendChild(CreateInvaidCustomSizeValueProperty(document, "Booklet", caps.Size));
        } else {
            const std::string part =
                IppToPdcDictionaryExtension::ToPdcName(inputBins, caps.SupportTrayIppName).value_or("");
            container.AppendChild(CreateInvaidCustomSizeValueProperty(document, part, caps.Size));
        }
    }
    root.AppendChild(container);
}

XmlNode ConstraintResolvers::CreateInvaidCustomSizeValueProperty(XmlDocument& document,
                                                                 const std::string& name,
                                                                 const CustomSizeRange& range)
{
    const std::string& qvpsk = PrintSchema::QVPRINT_TICKET_SCHEMA;
    // The name is only the middle of the element name: "Duplex" gives "qvpsk:DuplexValidValue".
    XmlNode element = document.CreateElementNS(qvpsk, "qvpsk:" + name + "ValidValue");
    // The limits are written in this order, as they stand in the range and without conversion: a
    // WidthMin of 100010 becomes the text "100010" under qvpsk:MinWidth.
    const std::pair<const char*, std::int32_t> limits[] = {{"qvpsk:MinWidth", range.WidthMin},
                                                           {"qvpsk:MaxWidth", range.WidthMax},
                                                           {"qvpsk:MinHeight", range.HeightMin},
                                                           {"qvpsk:MaxHeight", range.HeightMax}};
    for (const auto& [limitName, value] : limits) {
        XmlNode limit = document.CreateElementNS(qvpsk, limitName);
        limit.SetAttributeNS(PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, "psf2:psftype", "Property");
        limit.SetAttributeNS(PrintSchema::XMLSCHEMA_INSTANCE, "xsi:type", "xsd:integer");
        limit.AppendChild(document.CreateTextNode(std::to_string(value)));
        element.AppendChild(limit);
    }
    return element;
}

} // namespace Tasks
