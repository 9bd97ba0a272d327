#pragma once

// What the converter reads before it converts: the job ticket's settings, the
// printer's output attributes, and the resolution and PWG raster type that
// follow from both.

#include <string>
#include <string_view>

#include "Platform/Pdl/PdlTypes.h"

namespace Platform::Printing {
class WorkflowPrintTicket;
}
namespace Platform::Ipp {
class IppAttributeMap;
}

namespace Platform::Pdl {

// PageMediaSize (its scored width and height, or the custom size
// parameters), PageOrientation, JobDuplexAllDocumentsContiguously,
// JobCopiesAllDocuments, DocumentCollate, JobPageOrder, PageResolution and
// PageOutputColor. What the ticket lacks keeps the JobSettings default.
JobSettings ReadJobSettings(Printing::WorkflowPrintTicket& ticket);

// The printer's attributes and, when given, the PWG raster types of its
// device capabilities (psf2:PwgRasterDocumentTypesSupported). Capabilities
// text that does not parse contributes nothing.
PrinterOutputCaps ReadOutputCaps(const Ipp::IppAttributeMap& attributes, std::string_view pdcText = {});

// The ticket's resolution when the printer lists it; else the highest listed
// one of at most 600 dpi both ways; else the lowest listed; 300 x 300 when the
// list is empty.
PrinterOutputCaps::Resolution ChooseResolution(const JobSettings& settings,
                                               const std::vector<PrinterOutputCaps::Resolution>& supported);

// The PWG raster type ("srgb_8", "sgray_8", "black_8", "black_1"): the
// capabilities' type for the ticket's colour option when the printer lists
// it ("sgray_8" turning into "black_8" when only that is listed); else the
// first listed of the colour's fallbacks; without a list "srgb_8" for colour
// and "sgray_8" otherwise.
std::string ChooseRasterType(const JobSettings& settings, const PrinterOutputCaps& caps);

}  // namespace Platform::Pdl
