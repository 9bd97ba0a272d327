#pragma once

// The three writers behind the converter. Each streams its pages into the sink
// as they are drawn; what the sink refuses ends the conversion with its error.

#include <vector>

#include "Platform/Pdl/PdlTypes.h"
#include "Platform/Pdl/RasterPages.h"
#include "Platform/Pdl/RepeatedPages.h"
#include "Platform/Xps/XpsIo.h"

namespace Platform::Raster {
class GxpsDocument;
}

namespace Platform::Pdl::Detail {

// "one-sided", "two-sided-long-edge" or "two-sided-short-edge".
const char* SidesKeyword(Duplex duplex);

// The stored geometry of a planned page at the resolution: its paper in
// pixels, and for a back side the mirroring and row order that libcups gives
// for the sides and the printer's sheet-back keyword.
RasterGeometry GeometryFor(const Raster::GxpsDocument& document, const PlannedPage& page,
                           const JobSettings& settings, PrinterOutputCaps::Resolution resolution,
                           const std::string& sheetBack);

// A page that the plan repeats is drawn once and written again from what was
// kept of it (RepeatedPages.h), within `keptBound`: pages for the PDF, bytes
// of encoded pages for the raster formats; 0 draws every page each time.
void WritePdf(const Raster::GxpsDocument& document, const std::vector<PlannedPage>& plan,
              Xps::SequentialSink& out, std::uint64_t keptBound = kKeptPdfPages);
void WritePwgRaster(const Raster::GxpsDocument& document, const std::vector<PlannedPage>& plan,
                    const JobSettings& settings, const PrinterOutputCaps& caps, Xps::SequentialSink& out,
                    std::uint64_t keptBound = kKeptRasterBytes);
void WritePclm(const Raster::GxpsDocument& document, const std::vector<PlannedPage>& plan,
               const JobSettings& settings, const PrinterOutputCaps& caps, Xps::SequentialSink& out,
               std::uint64_t keptBound = kKeptRasterBytes);

} // namespace Platform::Pdl::Detail
