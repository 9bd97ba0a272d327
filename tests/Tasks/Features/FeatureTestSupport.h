/*
 * Builds a printer's PDC and PDR from a map of IPP attributes, lets the feature classes write into
 * the PDC and gives tests compact ways to read the result. A4Printer supplies the attributes,
 * BasePdc turns them into a PatchedPdc, and UpdateAllFeatures writes the features into its pdc;
 * PatchedPrinter runs the last two in that order. Ticket parses XML against a model loaded from
 * the documents, so they must be patched before it is called. Select and Level make the pieces of
 * that XML. Queries and tickets bind their shared prefixes to the same schema constants.
 */
#pragma once

// A PDC patched by the feature classes, read with XPath, and print tickets over
// it, for the feature catalogue's tests.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Features/BiDirectionalList.h"
#include "Tasks/Features/BrightnessContrast.h"
#include "Tasks/Features/ColorModeList.h"
#include "Tasks/Features/CopyCollateList.h"
#include "Tasks/Features/DensityAdjustmentList.h"
#include "Tasks/Features/DocumentPositionAdjustment.h"
#include "Tasks/Features/InputBinList.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/MakerOptionLists.h"
#include "Tasks/Features/MediaTypeList.h"
#include "Tasks/Features/OffsetList.h"
#include "Tasks/Features/OrientationList.h"
#include "Tasks/Features/OutputBinList.h"
#include "Tasks/Features/OutputColorList.h"
#include "Tasks/Features/PrintQualityResolutionList.h"
#include "Tasks/Features/ReduceSmudgeList.h"
#include "Tasks/Features/ReduceUnevenLinesList.h"
#include "Tasks/Features/StapleList.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"

namespace Lumetra::Testing::Features {

using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using Platform::Xml::XmlDocument;
using Platform::Xml::XmlNode;
using Tasks::SavedSettings;
using Tasks::Shared::LogName;

// XPath compares namespaces by URI, so a query may use these prefixes whatever prefixes the
// document itself carries. A prefix missing from this list cannot be used in a query; xsd is not
// here, so it can only appear as text inside a value.
inline std::string Declarations()
{
    return "xmlns:psk='" + Tasks::PrintSchema::PRINT_TICKET_SCHEMA + "' xmlns:qvpsk='" +
           Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA + "' xmlns:ns0000='" +
           Tasks::PrintSchema::PRINT_TICKET_SCHEMA_IPP + "' xmlns:psk12='" +
           Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V2 + "' xmlns:psf='" +
           Tasks::PrintSchema::PRINT_TICKET_FLAMEWORK + "' xmlns:psf2='" +
           Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "' xmlns:xsi='" +
           Tasks::PrintSchema::XMLSCHEMA_INSTANCE + "'";
}

// The maker's elements under the document element that are no feature of the
// maker: the not-supported markers and the blank-page property.
inline const std::string kMakerFeatures = "/*/qvpsk:*[not(self::qvpsk:JobAttributesNotSupportFeatures or "
                                          "self::qvpsk:DocumentInsertBlankPageRequired)]";

// The documents of a printer as the PDC builder patches them.
struct PatchedPdc
{
    // The document that the features write to and the queries read.
    XmlDocument pdc;
    // Generated together with the pdc and handed to the model with it; the features are not given
    // it.
    XmlDocument pdr;

    std::vector<XmlNode> Select(const std::string& xpath) const
    {
        return pdc.SelectNodesNS(xpath, Declarations());
    }
    // Without a match the result is a node that tests as false, so callers check it before reading
    // from it.
    XmlNode One(const std::string& xpath) const { return pdc.SelectSingleNodeNS(xpath, Declarations()); }
    std::string Text(const std::string& xpath) const
    {
        const XmlNode node = One(xpath);
        // A missing node returns its own query as text. The failed comparison then shows what was
        // looked for, and a missing node is not mistaken for an element with empty text.
        return node ? node.InnerText() : "<missing " + xpath + ">";
    }
    // Qualified option names of a feature with their defaults, "qvpsk:Off=true".
    std::vector<std::string> Options(const std::string& feature) const
    {
        std::vector<std::string> options;
        // Takes only direct children marked as options, so properties of the feature are left out.
        // An absent feature gives an empty list; one written twice gives the options of both in a
        // row.
        for (const XmlNode& option : Select("/*/" + feature + "/*[@psf2:psftype='Option']")) {
            // The name has the prefix used in the document and not the one in the query, so
            // expected lists also check the prefix that a feature wrote.
            options.push_back(option.NodeName() + "=" + option.GetAttribute("psf2:default"));
        }
        return options;
    }
    // "name=text" of each psf property of a parameter definition of the
    // document element ("qvpsk:JobContrast"), in order.
    std::vector<std::string> Properties(const std::string& parameter) const
    {
        std::vector<std::string> values;
        // The parameter must be marked ParameterDef, otherwise the list is empty even if the
        // element exists. Children outside the psf namespace are skipped.
        for (const XmlNode& property : Select("/*/" + parameter + "[@psf2:psftype='ParameterDef']/psf:*")) {
            // The prefix is dropped, so a maximum of 999 reads as MaxValue=999.
            values.push_back(property.LocalName() + "=" + property.InnerText());
        }
        return values;
    }
    // The qualified names of the document element's children, in order.
    std::vector<std::string> RootChildren() const
    {
        std::vector<std::string> names;
        for (const XmlNode& child : Select("/*/*")) {
            names.push_back(child.NodeName());
        }
        return names;
    }
};

inline IppAttributeValue Range(int start, int end)
{
    return IppAttributeValue::CreateRangeOfInteger(Platform::Ipp::IppIntegerRange{start, end});
}

// Every maker attribute these features read, with its "-supported" value only.
inline IppAttributeMap MakerSupportedAttributes()
{
    using V = IppAttributeValue;
    // None of these names is among the A4 printer's own, so passing the map through A4Printer adds
    // to that printer and replaces nothing.
    return {
        {"smi7316-bi-direction-supported", V::CreateBooleanArray({true, false})},
        {"smi7316-reduce-smudge-supported", Range(0, 10)},
        {"smi7316-density-supported", Range(0, 6)},
        {"smi7316-reduce-uneven-lines-supported", Range(0, 2)},
        {"smi7316-economode-supported", V::CreateEnumArray({1, 2})},
        {"smi7316-improve-print-output-supported", V::CreateEnumArray({1, 2, 3, 4})},
        {"smi7316-quiet-mode-supported", V::CreateEnumArray({1, 2, 3})},
        {"smi7316-document-position-adjustment-supported",
         V::CreateCollection(
             IppAttributeMap{{"x-offset", Range(-300, 300)}, {"y-offset", Range(-300, 300)}})},
        {"smi7316-color-mode-supported", V::CreateEnumArray({1, 2, 3, 4})},
        {"smi7316-improve-gray-supported", V::CreateEnumArray({1, 2})},
        {"smi7316-enhance-black-supported", V::CreateEnumArray({1, 2})},
        {"smi7316-brightness-supported", Range(-5, 5)},
        {"smi7316-contrast-supported", Range(-5, 5)},
        {"smi7316-avoid-mailbox-full-supported", V::CreateEnumArray({1, 2})},
    };
}

// The printer's base documents with the maker's namespace declared, as the PDC
// builder starts.
inline PatchedPdc BasePdc(const IppAttributeMap& attributes)
{
    // Each call generates new documents, so a test can patch its own without touching those of
    // another.
    auto base = Platform::Printing::BasePdcGenerator::Generate(attributes);
    base.pdc.DocumentElement().SetAttribute("xmlns:qvpsk", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA);
    // Both members are XML documents, so the order must follow the struct: swapping them would
    // compile and put the PDR where the PDC belongs.
    return {std::move(base.pdc), std::move(base.pdr)};
}

// Every feature of the catalogue written in the PDC builder's order.
inline void UpdateAllFeatures(PatchedPdc& documents, const IppAttributeMap& attributes,
                              const SavedSettings* saved, bool isMmModel, bool isA3Model)
{
    const LogName log = LogName::NOTOUTPUT;
    // The features write one after another into this one document, so a later one finds whatever
    // the earlier ones left there.
    XmlDocument& pdc = documents.pdc;
    Tasks::MediaTypeList(attributes, log).Update(pdc, saved);
    // The paper-size classes take the attributes by shared pointer, so one copy is made here and
    // used by both. The other features read the caller's map directly.
    const auto shared = std::make_shared<const IppAttributeMap>(attributes);
    // Built once because it is needed twice: the input bins are made from it, and it answers
    // whether the printer is borderless.
    const Tasks::PaperSizeList paperSizeList(shared, Tasks::MediaCollaboration(shared, log), log);
    Tasks::InputBinList(paperSizeList, attributes, log).Update(pdc, saved);
    Tasks::OutputBinList(attributes, log).Update(pdc, saved);
    Tasks::PrintQualityResolutionList(attributes, log).Update(pdc, saved);
    // The answer goes to the output colours as it is and to copy and collate inverted. Keep the
    // negation when changing either call.
    const bool isBorderless = paperSizeList.IsSupportBorderless();
    Tasks::OutputColorList(attributes, isBorderless, log).Update(pdc, saved);
    Tasks::CopyCollateList(attributes, !isBorderless, log).Update(pdc, saved);
    // Orientation is written only when the document already has an element under PageOrientation,
    // so a base PDC without one is left as it is.
    if (pdc.SelectSingleNodeNS("//psk:PageOrientation/*", Declarations())) {
        Tasks::OrientationList(attributes, log).Update(pdc, saved);
    }
    Tasks::OffsetList(attributes, log).Update(pdc, saved);
    Tasks::StapleList(attributes, log).Update(pdc, saved);
    Tasks::BiDirectionalList(attributes, log).Update(pdc, saved);
    Tasks::ReduceSmudgeList(attributes, log).Update(pdc, saved);
    Tasks::DensityAdjustmentList(attributes, log).Update(pdc, saved);
    // The only feature that is told whether this is an A3 model.
    Tasks::ReduceUnevenLinesList(attributes, isA3Model, log).Update(pdc, saved);
    Tasks::TonerSaveModeList(attributes, log).Update(pdc, saved);
    Tasks::ImprovePrintOutputList(attributes, log).Update(pdc, saved);
    Tasks::QuietModeList(attributes, log).Update(pdc, saved);
    // The only feature that is told whether this is a millimetre model; the flag comes before the
    // saved settings here.
    Tasks::DocumentPositionAdjustment(attributes, log).Update(pdc, isMmModel, saved);
    Tasks::ColorModeList(attributes, log).Update(pdc, saved);
    Tasks::ImproveGrayColorList(attributes, log).Update(pdc, saved);
    Tasks::EnhanceBlackPrintingList(attributes, log).Update(pdc, saved);
    Tasks::BrightnessContrast(attributes, log).Update(pdc, saved);
    Tasks::AvoidMailBoxFullList(attributes, log).Update(pdc, saved);
}

// A small A4 printer with one media type; the given attributes are added or
// replace its own.
inline IppAttributeMap A4Printer(const IppAttributeMap& extra)
{
    IppAttributeMap attributes{
        {"media-supported", IppAttributeValue::CreateKeywordArray({"iso_a4_210x297mm"})},
        {"media-type-supported", IppAttributeValue::CreateKeywordArray({"stationery"})},
    };
    // A plain insert would keep the A4 printer's value when a name repeats. Assigning lets the
    // test win, and it replaces the whole value: a new media-type-supported drops stationery
    // instead of adding to it.
    for (const auto& [name, value] : extra) {
        attributes.insert_or_assign(name, value);
    }
    return attributes;
}

// The printer's base PDC with every feature written (millimetre model, no A3).
inline PatchedPdc PatchedPrinter(const IppAttributeMap& attributes, const SavedSettings* saved = nullptr)
{
    PatchedPdc documents = BasePdc(attributes);
    UpdateAllFeatures(documents, attributes, saved, true, false);
    return documents;
}

// Loads from the documents as they stand at the call, so the features have to be written first for
// a ticket to find their options.
inline std::shared_ptr<const Platform::Printing::CapabilitiesModel> Model(const PatchedPdc& documents)
{
    return Platform::Printing::LoadCapabilities(documents.pdc, &documents.pdr);
}

// A ticket over the patched PDC with these psf:Feature and psf:ParameterInit
// elements (names with the prefixes psk, qvpsk and ns0000).
inline Tasks::Shared::ExtendWorkflowPrintTicket Ticket(const PatchedPdc& documents,
                                                       const std::string& content)
{
    // The content is inserted without escaping and must already be well-formed XML. A prefix
    // beyond those bound here, such as psk11, has to be declared by the content itself. The xsi
    // and xsd bindings are needed for typed values such as those from Level. Empty content gives a
    // ticket that selects nothing.
    const std::string xml = "<psf:PrintTicket xmlns:psf='" + Tasks::PrintSchema::PRINT_TICKET_FLAMEWORK +
                            "' xmlns:psk='" + Tasks::PrintSchema::PRINT_TICKET_SCHEMA + "' xmlns:qvpsk='" +
                            Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA + "' xmlns:ns0000='" +
                            Tasks::PrintSchema::PRINT_TICKET_SCHEMA_IPP + "' xmlns:xsi='" +
                            Tasks::PrintSchema::XMLSCHEMA_INSTANCE + "' xmlns:xsd='" +
                            Tasks::PrintSchema::XMLSCHEMA + "' version='1'>" + content + "</psf:PrintTicket>";
    return Tasks::Shared::ExtendWorkflowPrintTicket(Platform::Printing::ParseTicket(Model(documents), xml));
}

// Both names need their prefix, which is resolved only once the text stands inside the element
// that Ticket writes. Results can be joined with + to select several features in one ticket.
inline std::string Select(const std::string& feature, const std::string& option)
{
    return "<psf:Feature name='" + feature + "'><psf:Option name='" + option + "'/></psf:Feature>";
}

// The value is written as a typed integer, with its sign when negative, so -5 becomes the text -5.
inline std::string Level(const std::string& parameter, int value)
{
    return "<psf:ParameterInit name='" + parameter + "'><psf:Value xsi:type='xsd:integer'>" +
           std::to_string(value) + "</psf:Value></psf:ParameterInit>";
}

// "name tag value" of a job attribute, "none" for none: "smi7316-economode Enum 1".
inline std::string Describe(const std::optional<Tasks::JobAttribute>& attribute)
{
    if (!attribute.has_value()) {
        return "none";
    }
    // A job attribute is a pair of name and value; the text starts with the name and the kind,
    // whatever the kind is.
    const IppAttributeValue& value = attribute->second;
    std::string text = attribute->first + " " + std::string(Platform::Ipp::ToString(value.Kind())) + " ";
    // Only the first value of an array is shown, so a test that cares about further values has to
    // read them itself.
    switch (value.Kind()) {
    case Platform::Ipp::IppAttributeValueKind::Enum:
        return text + std::to_string(value.GetEnumArray().at(0));
    case Platform::Ipp::IppAttributeValueKind::Integer:
        return text + std::to_string(value.GetIntegerArray().at(0));
    case Platform::Ipp::IppAttributeValueKind::Boolean:
        return text + (value.GetBooleanArray().at(0) ? "true" : "false");
    case Platform::Ipp::IppAttributeValueKind::Keyword:
        return text + value.GetKeywordArray().at(0);
    // Other kinds, such as a range or a collection, keep their name and kind but show a question
    // mark for the value.
    default:
        return text + "?";
    }
}

} // namespace Lumetra::Testing::Features
