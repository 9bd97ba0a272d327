/*
 * Gathers what a conversion needs to know from two sides and settles the choices between them.
 * ReadJobSettings reduces the print ticket to plain values, and ReadOutputCaps does the same for
 * the printer's IPP attributes and its PDC text. ChooseResolution and ChooseRasterType then match
 * the user's wishes against those capabilities. Missing or unsuitable values mostly become empty
 * or a default, so a sparse ticket or printer description still gives a usable result.
 */
#include "Platform/Pdl/JobInputs.h"

#include <algorithm>
#include <cctype>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketXmlUtil.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"

namespace Platform::Pdl {

namespace {

using Printing::PrintSchemaNamespaces::PskUri;
using Printing::PrintSchemaNamespaces::Psf2Uri;

std::shared_ptr<Printing::PrintTicketOption> Selected(Printing::WorkflowPrintTicket& ticket, std::string_view feature)
{
    const auto found = ticket.GetFeature(feature, PskUri);
    return found ? found->GetSelectedOption() : nullptr;
}

// An empty name stands for no selection, so callers that compare it with a known option name fall
// to their default.
std::string SelectedName(Printing::WorkflowPrintTicket& ticket, std::string_view feature)
{
    const auto option = Selected(ticket, feature);
    return option ? option->Name() : std::string();
}

std::optional<std::int32_t> InitializerInteger(Printing::WorkflowPrintTicket& ticket, std::string_view name)
{
    const auto initializer = ticket.GetParameterInitializer(name, PskUri);
    const auto value = initializer ? initializer->Value() : nullptr;
    // A value of unknown type is treated as absent, as is one that does not convert to an integer.
    if (!value || value->Type() == Printing::PrintTicketValueType::Unknown) {
        return std::nullopt;
    }
    try {
        return value->GetValueAsInteger();
    } catch (const Printing::TicketError&) {
        return std::nullopt;
    }
}

// A scored property of the option as a number; a reference to a parameter
// ("psk:PageMediaSizeMediaSizeWidth") reads that parameter's initializer.
std::optional<std::int32_t> ScoredInteger(Printing::WorkflowPrintTicket& ticket,
                                          const std::shared_ptr<Printing::PrintTicketOption>& option,
                                          std::string_view name)
{
    const auto value = option ? option->GetScoredPropertyValue(name, PskUri) : nullptr;
    if (!value) {
        return std::nullopt;
    }
    if (value->Type() == Printing::PrintTicketValueType::Unknown) {
        // An unknown type is taken as a reference. The prefix up to the colon is dropped, and the
        // rest is looked up as a parameter in the psk namespace.
        std::string reference = value->GetValueAsString();
        const auto colon = reference.find(':');
        return InitializerInteger(ticket, colon == std::string::npos ? reference : reference.substr(colon + 1));
    }
    try {
        return value->GetValueAsInteger();
    } catch (const Printing::TicketError&) {
        return std::nullopt;
    }
}

std::vector<std::string> Strings(const Ipp::IppAttributeMap& attributes, std::string_view name)
{
    // A missing attribute and one of a non-string kind both give an empty list, which the callers
    // read as "not stated".
    const auto* value = attributes.find(name);
    if (value == nullptr || !Ipp::IppAttributeValue::IsStringKind(value->Kind())) {
        return {};
    }
    return value->GetStringArray();
}

std::vector<PrinterOutputCaps::Resolution> Resolutions(const Ipp::IppAttributeMap& attributes, std::string_view name)
{
    const auto* value = attributes.find(name);
    std::vector<PrinterOutputCaps::Resolution> out;
    if (value == nullptr || value->Kind() != Ipp::IppAttributeValueKind::Resolution) {
        return out;
    }
    for (const auto& resolution : value->GetResolutionArray()) {
        // Dots per centimetre become dots per inch.
        const bool perCm = resolution.Unit == Ipp::IppResolutionUnit::DotsPerCentimeter;
        // The factor 2.54 is applied in integers, and adding 50 rounds to the nearest: 118 per
        // centimetre gives 29972 + 50 = 30022, divided by 100 is 300, where plain truncation would
        // give 299.
        out.push_back({perCm ? (resolution.Width * 254 + 50) / 100 : resolution.Width,
                       perCm ? (resolution.Height * 254 + 50) / 100 : resolution.Height});
    }
    return out;
}

std::string Lower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Lists(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

JobSettings ReadJobSettings(Printing::WorkflowPrintTicket& ticket)
{
    JobSettings settings;
    const auto media = Selected(ticket, "PageMediaSize");
    settings.mediaWidthUm = ScoredInteger(ticket, media, "MediaSizeWidth");
    settings.mediaHeightUm = ScoredInteger(ticket, media, "MediaSizeHeight");
    // Width and height are kept only as a pair: if either is missing or not positive, both are
    // cleared, so no later code sees half a size.
    if (!settings.mediaWidthUm || !settings.mediaHeightUm || *settings.mediaWidthUm <= 0 ||
        *settings.mediaHeightUm <= 0) {
        settings.mediaWidthUm.reset();
        settings.mediaHeightUm.reset();
    }
    settings.orientation = SelectedName(ticket, "PageOrientation");
    const std::string duplex = SelectedName(ticket, "JobDuplexAllDocumentsContiguously");
    // Any other name, including none, means one-sided.
    settings.duplex = duplex == "TwoSidedLongEdge"    ? Duplex::TwoSidedLongEdge
                      : duplex == "TwoSidedShortEdge" ? Duplex::TwoSidedShortEdge
                                                      : Duplex::OneSided;
    // A missing, zero or negative count becomes 1.
    settings.copies = std::max<std::int32_t>(InitializerInteger(ticket, "JobCopiesAllDocuments").value_or(1), 1);
    settings.collated = SelectedName(ticket, "DocumentCollate") == "Collated";
    settings.reverseOrder = SelectedName(ticket, "JobPageOrder") == "Reverse";
    const auto resolution = Selected(ticket, "PageResolution");
    settings.resolutionX = ScoredInteger(ticket, resolution, "ResolutionX");
    settings.resolutionY = ScoredInteger(ticket, resolution, "ResolutionY");
    // Name and namespace are taken from the same option, since ChooseRasterType compares them
    // together.
    if (const auto color = Selected(ticket, "PageOutputColor")) {
        settings.outputColor = color->Name();
        settings.outputColorNamespace = color->XmlNamespace();
    }
    return settings;
}

PrinterOutputCaps ReadOutputCaps(const Ipp::IppAttributeMap& attributes, std::string_view pdcText)
{
    PrinterOutputCaps caps;
    caps.documentFormats = Strings(attributes, "document-format-supported");
    caps.sides = Strings(attributes, "sides-supported");
    caps.pwgResolutions = Resolutions(attributes, "pwg-raster-document-resolution-supported");
    caps.pwgTypes = Strings(attributes, "pwg-raster-document-type-supported");
    const auto sheetBack = Strings(attributes, "pwg-raster-document-sheet-back");
    // Only the first value is used, and "normal" stands in when there is none.
    caps.pwgSheetBack = sheetBack.empty() ? "normal" : sheetBack.front();
    caps.pclmResolutions = Resolutions(attributes, "pclm-source-resolution-supported");
    // The kind and count are checked first because front() on an empty array is undefined.
    if (const auto* strip = attributes.find("pclm-strip-height-preferred");
        strip != nullptr && strip->Kind() == Ipp::IppAttributeValueKind::Integer && strip->Count() > 0) {
        caps.pclmStripHeight = strip->GetIntegerArray().front();
    }
    caps.pclmCompressions = Strings(attributes, "pclm-compression-method-preferred");
    const auto backSide = Strings(attributes, "pclm-raster-back-side");
    caps.pclmBackSide = backSide.empty() ? "normal" : backSide.front();

    if (!pdcText.empty()) {
        try {
            const auto pdc = Xml::XmlDocument::Parse(pdcText);
            // Matching on local-name() finds the elements whatever namespace or prefix they carry.
            for (const auto& type : pdc.AsNode().SelectNodes(
                     "//*[local-name()='PwgRasterDocumentTypesSupported']/*[local-name()='PwgRasterDocumentType']")) {
                // The attribute holds a prefixed name. It is resolved to namespace and local name
                // so that it can be compared with the ticket's option; an entry that does not
                // resolve is skipped.
                const auto color = Printing::Detail::ResolveQNameText(
                    type, Printing::Detail::AttributeValue(type, Psf2Uri, "PageOutputColor"));
                if (color) {
                    caps.pdcRasterTypes.push_back({color->Namespace, color->LocalName, type.InnerText()});
                }
            }
        } catch (const Xml::XmlException&) {
            // A failure part way through drops the entries already read, so the PDC types are used
            // whole or not at all.
            caps.pdcRasterTypes.clear();
        }
    }
    return caps;
}

// Tries three choices in turn: the exact resolution asked for, the largest one up to 600 on both
// axes, then the smallest of all. A printer that lists none gets 300 x 300.
PrinterOutputCaps::Resolution ChooseResolution(const JobSettings& settings,
                                               const std::vector<PrinterOutputCaps::Resolution>& supported)
{
    if (supported.empty()) {
        return {300, 300};
    }
    if (settings.resolutionX && settings.resolutionY) {
        const PrinterOutputCaps::Resolution asked{*settings.resolutionX, *settings.resolutionY};
        if (std::find(supported.begin(), supported.end(), asked) != supported.end()) {
            return asked;
        }
    }
    std::optional<PrinterOutputCaps::Resolution> best;
    for (const auto& resolution : supported) {
        // From 300x300, 600x600 and 1200x1200 this picks 600x600: 1200 is over the limit, and
        // 360000 beats 90000. On equal products the earlier entry stays.
        if (resolution.x <= 600 && resolution.y <= 600 && resolution.x > 0 && resolution.y > 0 &&
            (!best || resolution.x * resolution.y > best->x * best->y)) {
            best = resolution;
        }
    }
    if (best) {
        return *best;
    }
    // Reached when no entry fits the limit. With 1200x1200 and 2400x1200 the first wins, having
    // the smaller product. The list is not empty here, so the dereference is valid.
    return *std::min_element(supported.begin(), supported.end(),
                             [](const auto& a, const auto& b) { return a.x * a.y < b.x * b.y; });
}

// The printer's own PDC mapping for the selected colour goes first; without a usable one, a fixed
// order of preference decides.
std::string ChooseRasterType(const JobSettings& settings, const PrinterOutputCaps& caps)
{
    for (const auto& entry : caps.pdcRasterTypes) {
        if (entry.colorName != settings.outputColor || entry.colorNamespace != settings.outputColorNamespace) {
            continue;
        }
        // Lowercased because Lists compares exactly and the types it is checked against and
        // returned as are in lower case.
        const std::string type = Lower(entry.type);
        if (caps.pwgTypes.empty() || Lists(caps.pwgTypes, type)) {
            return type;
        }
        if (type == "sgray_8" && Lists(caps.pwgTypes, "black_8")) {
            return "black_8";
        }
        // Only the first entry for the colour is considered; if the printer does not list its
        // type, the general preference below takes over.
        break;
    }
    // Every name but "Color", an empty one included, is handled as grey.
    const bool color = settings.outputColor == "Color";
    if (caps.pwgTypes.empty()) {
        return color ? "srgb_8" : "sgray_8";
    }
    static const std::vector<std::string> kColor{"srgb_8", "sgray_8", "black_8", "black_1"};
    static const std::vector<std::string> kGrey{"sgray_8", "black_8", "black_1"};
    // The lists run from best to least. A colour job on a printer listing "sgray_8" and "black_1"
    // gets "sgray_8"; a grey job never gets "srgb_8" here.
    for (const auto& type : color ? kColor : kGrey) {
        if (Lists(caps.pwgTypes, type)) {
            return type;
        }
    }
    return color ? "srgb_8" : "sgray_8";
}

}  // namespace Platform::Pdl
