#pragma once

// Pages drawn into raster rows for the PWG raster and PCLm writers: the
// planned page placed on its paper, turned and stored as the back side needs,
// in the pixel type of the output, handed out row by row so that memory stays
// bounded whatever the resolution.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "Platform/Pdl/PdlTypes.h"
#include "Platform/Xps/XpsTypes.h"

typedef struct _cairo cairo_t;

namespace Platform::Raster {
class GxpsDocument;
}

namespace Platform::Pdl::Detail {

enum class PixelType
{
    Srgb8,
    Sgray8,
    Black8,  // 255 = full black
    Black1   // 1 = black, most significant bit first
};

// "srgb_8", "sgray_8", "black_8", "black_1"; sgray_8 for anything else.
PixelType PixelTypeOf(const std::string& pwgType);
std::uint32_t BytesPerLine(PixelType type, std::uint32_t widthPx);

struct RasterGeometry
{
    std::uint32_t widthPx = 0;  // the paper in pixels, as stored (turned for a landscape page)
    std::uint32_t heightPx = 0;
    std::int32_t xdpi = 300;
    std::int32_t ydpi = 300;
    bool mirrorRows = false;   // each row stored right to left
    bool reverseRows = false;  // rows stored bottom to top
};

// The paper of a planned page in XPS units: the ticket's paper (or the page's
// own size without one), across its long edge when the placed page is wider
// than tall.
Xps::Size PaperFor(const Raster::GxpsDocument& document, const PlannedPage& page, const JobSettings& settings);
// The page's size once turned as planned.
Xps::Size PlacedSize(const Raster::GxpsDocument& document, const PlannedPage& page);

// Where a sheet (as placed, in XPS units) lands on its paper: a sheet larger
// than the paper either way by more than `slack` (a device pixel: the paper is
// whole pixels) is scaled down to fit it whole, and the sheet is centred, as a
// printer's print-scaling "auto" places a document; it is never cut, nor
// enlarged.
struct SheetOnPaper
{
    double scale = 1;
    double x = 0;  // the sheet's top-left corner on the paper, in XPS units
    double y = 0;
};
SheetOnPaper FitOnPaper(Xps::Size sheet, Xps::Size paper, double slack);

// Turns the context so that the page, drawn from its own top-left corner,
// lands turned as planned with its top-left corner at the origin.
void TurnForPage(cairo_t* cr, const Raster::GxpsDocument& document, const PlannedPage& page);

// Renders the page over white, aliased (text and shapes drawn without edge
// shades), and hands every stored row, top to bottom of the
// stored image, to `row`. A page whose surface needs more than 256 MiB is drawn
// in bands of up to 1,024 rows within that bound. Throws XpsError(E_FAIL) for
// paper above 131,072 pixels either way and for a failure of libgxps or cairo.
void RenderRasterPage(const Raster::GxpsDocument& document, const PlannedPage& page, const RasterGeometry& geometry,
                      PixelType type, const std::function<void(std::span<const std::uint8_t>)>& row);

}  // namespace Platform::Pdl::Detail
