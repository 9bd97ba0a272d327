/*
 * Chooses the document format, converter and host operations for a job, and makes the last page
 * order and orientation changes to its ticket. The format comes first, since the converter type,
 * the operations and the orientation all depend on it. The feed direction is looked up for the
 * size GetApplyMediaSize returns, and then steers both the rotation flag and the orientation. No
 * state is kept between calls: results are returned or written into the ticket. What makes a job
 * unprintable is thrown as std::runtime_error, which the road turns into a failed job.
 */
#include "Tasks/Workflow/PdlProperty.h"

#include <algorithm>
#include <stdexcept>

#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Workflow/TicketReading.h"
#include "Tasks/Workflow/WorkflowLog.h"

namespace Tasks {

namespace {

using TicketReading::SelectedName;

// Selects the option of that name of the standard feature.
void SelectStandardOption(Shared::IWorkflowPrintTicket& ticket, const std::string& feature,
                          const std::string& option)
{
    // A missing feature or option throws here and fails the job. SetJobPageOrder relies on that,
    // while SetPageOrientation checks for the option first.
    auto found = ticket.GetFeature(feature, PrintSchema::PRINT_TICKET_SCHEMA);
    if (!found) {
        throw std::runtime_error("the ticket has no feature " + feature);
    }
    auto chosen = found->GetOption(option, PrintSchema::PRINT_TICKET_SCHEMA);
    if (!chosen) {
        throw std::runtime_error("the ticket's feature " + feature + " has no option " + option);
    }
    found->SetSelectedOption(chosen);
}

} // namespace

std::optional<std::string> PdlProperty::GetSupportPdlConverter(const std::vector<std::string>& supported)
{
    // The order of this array decides, not the order of the printer's list: a list of
    // "image/pwg-raster", "application/pdf" still gives "application/pdf".
    for (const std::string* format : {&Pdf, &PwgRaster, &Pclm}) {
        if (std::find(supported.begin(), supported.end(), *format) != supported.end()) {
            return *format;
        }
    }
    return std::nullopt;
}

std::optional<std::string> PdlProperty::FindDocumentFormat(const Platform::Ipp::IppAttributeMap& attributes)
{
    const auto supported =
        DevCapsUtil::GetAttributeValue<std::string>(attributes, "document-format-supported");
    if (!supported.empty()) {
        // "document-format-default" is often application/octet-stream, which
        // is no format of converted pages: only the list decides.
        return GetSupportPdlConverter(supported);
    }
    return DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::string>(attributes, "document-format-default"), Pdf);
}

std::string
PdlProperty::GetDocumentFormat(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes)
{
    // A null pointer is read as a printer that reports nothing, which leads to "application/pdf"
    // rather than an error.
    static const Platform::Ipp::IppAttributeMap kNoAttributes;
    return GetDocumentFormat(attributes ? *attributes : kNoAttributes);
}

std::string PdlProperty::GetDocumentFormat(const Platform::Ipp::IppAttributeMap& attributes)
{
    if (auto format = FindDocumentFormat(attributes)) {
        return *format;
    }
    // Reached only when the printer lists formats and none is usable, so the message has at least
    // one format to name.
    std::string listed;
    for (const std::string& format :
         DevCapsUtil::GetAttributeValue<std::string>(attributes, "document-format-supported")) {
        listed += (listed.empty() ? "" : ", ") + format;
    }
    throw std::runtime_error("the printer takes none of the formats this app prints (" + Pdf + ", " +
                             PwgRaster + ", " + Pclm + "): it takes " + listed + "; nothing was sent");
}

std::string PdlProperty::GetPassThroughDocumentFormat(
    const std::string& contentType, const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes)
{
    const auto supported =
        DevCapsUtil::GetAttributeValue<std::string>(attributes, "document-format-supported");
    // With no list there is nothing to check against, so the type goes out unverified.
    if (supported.empty()) {
        return contentType;
    }
    const auto lower = [](std::string text) {
        // The cast to unsigned char is required: std::tolower is undefined for negative char
        // values other than EOF.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    for (const std::string& format : supported) {
        if (lower(format) == lower(contentType)) {
            // Returns the printer's spelling, not the document's: "application/PDF" against a
            // listed "application/pdf" is announced as "application/pdf".
            return format;
        }
    }
    std::string listed;
    for (const std::string& format : supported) {
        listed += (listed.empty() ? "" : ", ") + format;
    }
    throw std::runtime_error("the printer does not accept documents of the type \"" + contentType +
                             "\" (it accepts " + listed + "); nothing was sent");
}

Platform::Pdl::ConversionType PdlProperty::GetPdlConversionType(const std::string& documentFormat)
{
    if (documentFormat == Pclm) {
        return Platform::Pdl::ConversionType::XpsToPclm;
    }
    // PWG raster is the fallback, so a format taken from "document-format-default" that is neither
    // PCLm nor PDF ends up here too.
    return documentFormat == Pdf ? Platform::Pdl::ConversionType::XpsToPdf
                                 : Platform::Pdl::ConversionType::XpsToPwgr;
}

std::uint32_t PdlProperty::GetHostBasedProcessingOperations(const std::string& documentFormat,
                                                            bool isLongEdgeFeed)
{
    using namespace Platform::Pdl;
    // The flags combine by OR, and rotation is added independently of the format. PDF fed short
    // edge first gives PageOrdering and PageRotation; PWG raster fed long edge first gives
    // PageOrdering, Copies and BlankPageInsertion.
    std::uint32_t operations =
        documentFormat == Pdf ? PageOrdering : (PageOrdering | Copies | BlankPageInsertion);
    if (!isLongEdgeFeed) {
        operations |= PageRotation;
    }
    return operations;
}

bool PdlProperty::IsMediaSizeLongEdgeFeed(
    const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
    const std::optional<std::string>& pdcText, const std::optional<std::string>& mediaSize)
{
    // Device capabilities, when present, decide alone: a size they lack gives false and the
    // printer's attributes are not consulted. False also covers an unknown direction, so the
    // converter is then asked to rotate.
    if (pdcText && !pdcText->empty()) {
        const auto pdc = Platform::Xml::XmlDocument::Parse(*pdcText);
        const auto feature = pdc.DocumentElement().SelectSingleNodeNS(
            "//psk:PageMediaSize", "xmlns:psk='" + PrintSchema::PRINT_TICKET_SCHEMA + "'");
        if (!feature) {
            throw std::runtime_error("the device capabilities have no psk:PageMediaSize");
        }
        for (const auto& option : feature.ChildNodes()) {
            // Names are compared without their prefix. With no media size nothing matches, and the
            // result is false.
            if (!mediaSize || option.LocalName() != *mediaSize) {
                continue;
            }
            for (const auto& property : option.ChildNodes()) {
                if (property.LocalName() == "feedDirectionOverride") {
                    // The value is compared as literal text, prefix included.
                    return property.InnerText() == "psk:LongEdgeFirst";
                }
            }
            // The option was found but states no feed direction, so the search stops here instead
            // of trying further options.
            return false;
        }
        return false;
    }
    MediaCollaboration media(attributes, WorkflowLog::OutputLogType());
    for (const auto& item : media.GetMediaCollaboration()) {
        // The first entry of that size decides, even if later entries of the same size feed
        // another way.
        if (mediaSize && item.PaperSize == *mediaSize) {
            return item.FeedDirection == "long-edge-first";
        }
    }
    return false;
}

std::optional<std::string> PdlProperty::GetApplyMediaSize(Shared::IWorkflowPrintTicket& ticket)
{
    std::string feature = "PageMediaSize";
    std::string xmlNamespace = PrintSchema::PRINT_TICKET_SCHEMA;
    // Both conditions are needed: a ticket that fits to paper but lacks the maker's feature falls
    // back to PageMediaSize.
    if (SelectedName(ticket, "PageScaling", PrintSchema::PRINT_TICKET_SCHEMA) == "FitToPaper" &&
        ticket.GetFeature("PageFitMediaSize", PrintSchema::QVPRINT_TICKET_SCHEMA)) {
        feature = "PageFitMediaSize";
        xmlNamespace = PrintSchema::QVPRINT_TICKET_SCHEMA;
    }
    if (!ticket.GetFeature(feature, xmlNamespace)) {
        throw std::runtime_error("the ticket has no paper size (" + feature + ")");
    }
    return SelectedName(ticket, feature, xmlNamespace);
}

void PdlProperty::SetJobPageOrder(Shared::IWorkflowPrintTicket& ticket)
{
    WorkflowLog::Write("PrintSupportWorkflowBackgroundTask.SetJobPageOrder", "start");
    const bool hasBorderless =
        ticket.GetFeature("PageBorderless", PrintSchema::PRINT_TICKET_SCHEMA) != nullptr;
    const bool hasDuplex =
        ticket.GetFeature("JobDuplexAllDocumentsContiguously", PrintSchema::PRINT_TICKET_SCHEMA) != nullptr;
    // A ticket without the duplex feature counts as one-sided.
    const bool twoSided = hasDuplex && SelectedName(ticket, "JobDuplexAllDocumentsContiguously",
                                                    PrintSchema::PRINT_TICKET_SCHEMA) != "OneSided";
    // The page order stays untouched in just one case, a ticket with PageBorderless printed
    // one-sided. With PageBorderless and "TwoSidedLongEdge", or with no PageBorderless at all,
    // "Standard" is forced.
    if (!hasBorderless || twoSided) {
        SelectStandardOption(ticket, "JobPageOrder", "Standard");
    }
    WorkflowLog::Write("PrintSupportWorkflowBackgroundTask.SetJobPageOrder", "end");
}

void PdlProperty::SetPageOrientation(Shared::IWorkflowPrintTicket& ticket, bool isNUp2OrBooklet,
                                     bool isLongEdgeFeed, const std::string& documentFormat,
                                     const std::optional<std::string>& orientation)
{
    WorkflowLog::Write("PrintSupportWorkflowBackgroundTask.SetPageOrientation", "start");
    // True for PDF output on a ticket without PageBorderless, judged by the feature being present
    // and not by its selected option.
    const bool pdfLaser =
        !ticket.GetFeature("PageBorderless", PrintSchema::PRINT_TICKET_SCHEMA) && documentFormat == Pdf;
    // The caller passes the orientation it read before these changes. No orientation, or one other
    // than "Portrait", takes the non-portrait branches below.
    const bool portrait = orientation == "Portrait";
    std::optional<std::string> selected;
    // One page per sheet side: portrait turns to "Landscape" only when the paper feeds long edge
    // first, and non-portrait turns to "Portrait" only for pdfLaser. Other combinations keep the
    // ticket's choice.
    if (!isNUp2OrBooklet) {
        if (!portrait && pdfLaser) {
            selected = "Portrait";
        } else if (portrait && isLongEdgeFeed) {
            selected = "Landscape";
        }
    } else if (portrait) {
        // Two pages side by side, or a booklet, turn the sheet against its pages: portrait pages
        // need a landscape sheet whatever the feed direction. Non-portrait pages get "Portrait",
        // except for pdfLaser, where the ticket is left alone.
        selected = "Landscape";
    } else if (!pdfLaser) {
        selected = "Portrait";
    }
    if (selected) {
        // A printer that prints portrait only (orientation-requested 3) offers
        // no landscape: the sheet then goes as it is, turned by the
        // conversion where the paper needs it.
        const auto feature = ticket.GetFeature("PageOrientation", PrintSchema::PRINT_TICKET_SCHEMA);
        // Tested beforehand because SelectStandardOption would throw, and an orientation the
        // printer lacks should be logged without failing the job.
        if (feature && feature->GetOption(*selected, PrintSchema::PRINT_TICKET_SCHEMA)) {
            SelectStandardOption(ticket, "PageOrientation", *selected);
        } else {
            WorkflowLog::Write("PrintSupportWorkflowBackgroundTask.SetPageOrientation",
                               "the printer offers no PageOrientation " + *selected + "; left as it is");
        }
    }
    WorkflowLog::Write("PrintSupportWorkflowBackgroundTask.SetPageOrientation", "end");
}

} // namespace Tasks
