#pragma once

// The decisions around handing a job's edited pages to the platform's PDL
// converter: the document format the job announces and the converter for it,
// whether the paper feeds long edge first, the last ticket changes before the
// conversion (page order and orientation) and the host-based operations the
// converter is asked to do.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Pdl/PdlTypes.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"

namespace Tasks {

class PdlProperty
{
  public:
    static inline const std::string Pdf = "application/pdf";
    static inline const std::string PwgRaster = "image/pwg-raster";
    static inline const std::string Pclm = "application/PCLm";

    PdlProperty() = delete;

    // The format the printer's converted pages go in: "application/pdf" when
    // the printer lists it, else "image/pwg-raster", else "application/PCLm".
    // A printer that lists formats but none of these three takes nothing this
    // app makes: none. A printer that lists no format at all gets the first
    // "document-format-default", else "application/pdf"; no attributes read
    // as a printer that reports no format.
    static std::optional<std::string> FindDocumentFormat(const Platform::Ipp::IppAttributeMap& attributes);
    // FindDocumentFormat, or std::runtime_error naming the formats the
    // printer takes when there is none.
    static std::string
    GetDocumentFormat(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes);
    static std::string GetDocumentFormat(const Platform::Ipp::IppAttributeMap& attributes);
    // The first of "application/pdf", "image/pwg-raster" and "application/PCLm"
    // that the list holds.
    static std::optional<std::string> GetSupportPdlConverter(const std::vector<std::string>& supported);
    // The format a document passed through unchanged is announced with: its
    // own content type, as the printer writes it in "document-format-supported"
    // (MIME types compare without regard to case). Without that list, the
    // content type as given. Throws std::runtime_error naming the type and the
    // printer's formats when the list lacks it.
    static std::string
    GetPassThroughDocumentFormat(const std::string& contentType,
                                 const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes);
    // PCLm for "application/PCLm", PDF for "application/pdf", PWG raster for
    // any other format.
    static Platform::Pdl::ConversionType GetPdlConversionType(const std::string& documentFormat);
    // Page ordering for PDF, else page ordering, copies and blank pages; page
    // rotation besides unless the paper feeds long edge first.
    static std::uint32_t GetHostBasedProcessingOperations(const std::string& documentFormat,
                                                          bool isLongEdgeFeed);

    // Whether the paper size option feeds long edge first: from the PDC's
    // psk:PageMediaSize option's feedDirectionOverride when there is PDC text,
    // else from the printer's media-col database. Throws std::runtime_error
    // for PDC text that has no psk:PageMediaSize.
    static bool
    IsMediaSizeLongEdgeFeed(const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
                            const std::optional<std::string>& pdcText,
                            const std::optional<std::string>& mediaSize);

    // The size the pages are made for: the maker's PageFitMediaSize when the
    // ticket scales to fit the paper and has that feature, else PageMediaSize.
    // Throws std::runtime_error when the ticket has neither feature.
    static std::optional<std::string> GetApplyMediaSize(Shared::IWorkflowPrintTicket& ticket);

    // Selects "Standard" page order unless a borderless-capable printer prints
    // one-sided (or has no duplex feature).
    static void SetJobPageOrder(Shared::IWorkflowPrintTicket& ticket);
    // The orientation the converter places the composed pages in.
    static void SetPageOrientation(Shared::IWorkflowPrintTicket& ticket, bool isNUp2OrBooklet,
                                   bool isLongEdgeFeed, const std::string& documentFormat,
                                   const std::optional<std::string>& orientation);
};

} // namespace Tasks
