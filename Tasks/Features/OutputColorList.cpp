/*
 * Translates between the printer's IPP colour modes and the options of psk:PageOutputColor, using
 * the same colour table in both directions. The constructor reads the attributes once and keeps
 * the resulting options in the printer's order; Update later writes the capabilities from those
 * members alone. ToPdcName and ToIppValue make opposite swaps for inkjet printers, so they have to
 * change together. The static functions need no instance: they work straight from the attributes
 * or from a print ticket, where a missing or unknown selection ends as "monochrome".
 */
#include "Tasks/Features/OutputColorList.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"
#include "Tasks/Ipp/UseIppAttributes.h"
#include "Tasks/Shared/DebugUtil.h"

#include <algorithm>
#include <string_view>

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;

constexpr std::string_view kClassName = "OutputColorList";
const std::string kMonochrome = "monochrome";
const std::string kMonochromeName = "Monochrome";
const std::string kGrayscaleName = "Grayscale";

// Both names count as grey because ToPdcName gives the monochrome mode one name on inkjet printers
// and the other elsewhere.
bool IsGrey(const std::string& pdcName)
{
    return pdcName == kMonochromeName || pdcName == kGrayscaleName;
}

FeatureElements::TypedChild BitsPerPixel(const std::string& localName, const std::string& bits)
{
    return {PrintSchema::PRINT_TICKET_SCHEMA, SchemaPrefix::PSK + localName, "ScoredProperty",
            SchemaPrefix::XSD + "integer", bits};
}

// The printer's default colour mode. "auto" leaves the choice to the printer,
// which prints colour pages in colour: on a colour printer that is the colour
// option, never a grey one.
std::string PrinterDefaultMode(const IppAttributeMap& attributes)
{
    const std::string mode = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::PrintColorModeDefault),
        kMonochrome);
    if (mode == "auto") {
        const auto supported =
            DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::PrintColorModeSupported);
        if (std::find(supported.begin(), supported.end(), "color") != supported.end()) {
            return "color";
        }
    }
    // Also reached with "auto" when the printer does not list "color". The constructor then marks
    // the "auto" entry as default, provided the printer lists it and the table knows it.
    return mode;
}

} // namespace

OutputColorList::OutputColorList(const IppAttributeMap& attributes, bool isInkjet, Shared::LogName logType)
    : _isInkjet(isInkjet), _isPrintColorModeAttributeSupported(IsPageOutputColorSupported(attributes))
{
    _ouputColorNameList =
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::PrintColorModeSupported);
    const std::string printerDefault = PrinterDefaultMode(attributes);
    const auto table = IppToPdcDictionary::ColorDictionary();
    // Keywords the table lacks are dropped. The name comes from ToPdcName and not from the row
    // found, so that the inkjet swap applies. With a default of "auto" and the modes monochrome
    // and color, printerDefault is "color", so that is the entry marked as default.
    for (const std::string& keyword : _ouputColorNameList) {
        if (const PdcOption* option = table.Find(keyword)) {
            _outputColorItemList.emplace_back(
                keyword, OptionStandardItem(ToPdcName(keyword, isInkjet), option->IsVendor,
                                            keyword == printerDefault, std::nullopt));
        }
    }
    // Keeps the item list from ever being empty: one monochrome option, marked as default. The
    // not-supported marker does not depend on this fallback but on whether the attribute is there,
    // so a printer that lists only keywords unknown to the table gets this option without the
    // marker.
    if (_outputColorItemList.empty()) {
        _outputColorItemList.emplace_back(
            kMonochrome, OptionStandardItem(ToPdcName(kMonochrome, isInkjet),
                                            IppToPdcDictionaryExtension::IsVendor(table, kMonochrome), true,
                                            std::nullopt));
    }
    _documentFormatSupportedList =
        DevCapsUtil::GetAttributeValue<std::string>(attributes, IppAttributeName::DocumentFormatSupported);
    Shared::DebugUtil& log = Shared::DebugUtil::GetInstance();
    const std::string function = std::string(kClassName) + ".Instance";
    log.WriteTextLogs(logType, function, "OutputColorList:" + std::to_string(_outputColorItemList.size()));
    log.WriteTextLogs(logType, function,
                      "DocumentFormatList:" + std::to_string(_documentFormatSupportedList.size()));
}

void OutputColorList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities,
                             const SavedSettings* defaultDictionary)
{
    SetOptionElements(
        FeatureElements::ReplaceStandardFeature(printDeviceCapabilities, FeatureName::PAGEOUTPUTCOLOR),
        defaultDictionary);
    if (std::find(_documentFormatSupportedList.begin(), _documentFormatSupportedList.end(),
                  "image/pwg-raster") != _documentFormatSupportedList.end()) {
        const std::string declarations = "xmlns:psf2='" + PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "'";
        // The query selects the elements at any depth below the document types node. The
        // declarations bind psf2 for the query itself, so it finds the node by namespace, whatever
        // prefix the document uses.
        const auto nodes =
            printDeviceCapabilities.SelectNodesNS("//psf2:PwgRasterDocumentTypesSupported//*", declarations);
        if (!nodes.empty()) {
            SetOptionElements_PwgRasterDocumentTypesSupported(nodes);
        }
    }
    if (!_isPrintColorModeAttributeSupported) {
        AddNotSupportedMarkerToPdc(printDeviceCapabilities);
    }
}

void OutputColorList::SetOptionElements(Platform::Xml::XmlNode feature,
                                        const SavedSettings* defaultDictionary) const
{
    // The callback ignores the keyword: maker options get the same namespace as standard ones.
    auto drafts = FeatureElements::DraftOptions<std::string>(
        _outputColorItemList, FeatureElements::SavedSetting(defaultDictionary, FeatureName::PAGEOUTPUTCOLOR),
        [](const std::string&) { return PrintSchemaKeywordsNamespace(); });
    // The bit depths hang on the final option name, so they are set after the drafts are made: 1
    // device bit and 8 driver bits for a grey option, 24 and 24 for any other.
    for (auto& draft : drafts) {
        const bool grey = IsGrey(draft.Name);
        draft.Children = {BitsPerPixel("DeviceBitsPerPixel", grey ? "1" : "24"),
                          BitsPerPixel("DriverBitsPerPixel", grey ? "8" : "24")};
    }
    FeatureElements::AppendOptions(feature, drafts);
}

void OutputColorList::SetOptionElements_PwgRasterDocumentTypesSupported(
    const std::vector<Platform::Xml::XmlNode>& nodes) const
{
    // Colours are compared as prefixed text, so an entry matches only if the document writes the
    // value with the same prefix as SchemaPrefix::PSK. Other entries stay untouched.
    const std::string attribute = SchemaPrefix::PSF_V2 + "PageOutputColor";
    for (Platform::Xml::XmlNode node : nodes) {
        if (node.NodeType() != Platform::Xml::XmlNodeType::Element) {
            continue;
        }
        const std::string colour = node.GetAttribute(attribute);
        if (colour != SchemaPrefix::PSK + kGrayscaleName && colour != SchemaPrefix::PSK + kMonochromeName) {
            continue;
        }
        node.SetInnerText("Sgray_8");
        // Off inkjet the feature offers Monochrome and not Grayscale for the monochrome mode, so a
        // Grayscale entry is renamed to agree with that option. On an inkjet printer the attribute
        // stays as it was found.
        if (!_isInkjet && colour == SchemaPrefix::PSK + kGrayscaleName) {
            node.SetAttribute(attribute, SchemaPrefix::PSK + kMonochromeName);
        }
    }
}

void OutputColorList::AddNotSupportedMarkerToPdc(Platform::Xml::XmlDocument& printDeviceCapabilities)
{
    DevCapsUtil::AddNotSupportedFeatureOption(printDeviceCapabilities, FeatureName::PAGEOUTPUTCOLOR);
}

std::optional<std::string> OutputColorList::ToPdcName(const std::string& keyword, bool isInkjet)
{
    // The swap follows the lookup because the table knows nothing of the printer type. A keyword
    // without a row gives an empty optional, which never equals the monochrome name and is
    // returned as it is.
    auto name = IppToPdcDictionaryExtension::ToPdcName(IppToPdcDictionary::ColorDictionary(), keyword);
    if (isInkjet && name == kMonochromeName) {
        name = kGrayscaleName;
    }
    return name;
}

std::optional<std::string> OutputColorList::ToIppValue(const std::string& pdcName, bool isInkjet)
{
    // Undoes the inkjet swap before the lookup: Grayscale from an inkjet ticket is looked up as
    // Monochrome and gives "monochrome". Without it, the option this class itself offered would be
    // looked up under another name.
    const std::string name = isInkjet && pdcName == kGrayscaleName ? kMonochromeName : pdcName;
    return IppToPdcDictionaryExtension::ToIppValue(IppToPdcDictionary::ColorDictionary(), name, 0);
}

std::string OutputColorList::GetDefaultOption(const IppAttributeMap& attributes)
{
    const auto table = IppToPdcDictionary::ColorDictionary();
    const PdcOption* option = table.Find(PrinterDefaultMode(attributes));
    // The fallback row is used without a null check, so the colour table must keep its
    // "monochrome" row.
    return option != nullptr ? option->Name : table.Find(kMonochrome)->Name;
}

JobAttribute OutputColorList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket, bool isInkjet)
{
    // This name stands when the feature or the selection is missing. It suits inkjet printers too,
    // since ToIppValue changes only Grayscale.
    std::string name = kMonochromeName;
    const auto feature =
        printTicket.GetFeature(FeatureName::PAGEOUTPUTCOLOR, PrintSchema::PRINT_TICKET_SCHEMA);
    if (feature == nullptr) {
        FeatureTicket::LogJobAttribute(kClassName, "NoFeature:" + FeatureName::PAGEOUTPUTCOLOR);
    } else if (const auto selected = FeatureTicket::SelectedOptionName(*feature)) {
        name = *selected;
    } else {
        FeatureTicket::LogJobAttribute(kClassName, "NoSelectedOption:" + FeatureName::PAGEOUTPUTCOLOR);
    }
    auto keyword = ToIppValue(name, isInkjet);
    if (!keyword.has_value()) {
        // A colour the table does not know is not sent as an empty keyword.
        FeatureTicket::LogJobAttribute(kClassName,
                                       "UnknownOption:" + FeatureName::PAGEOUTPUTCOLOR + "=" + name);
        keyword = kMonochrome;
    }
    return {IppAttributeName::PrintColorMode, Platform::Ipp::IppAttributeValue::CreateKeyword(*keyword)};
}

std::vector<std::string>& OutputColorList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(
        list, {IppAttributeName::PrintColorModeSupported, IppAttributeName::PrintColorModeDefault});
}

bool OutputColorList::IsPageOutputColorSupported(const IppAttributeMap& attributes)
{
    return DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::PrintColorModeSupported);
}

} // namespace Tasks
