/*
 * Turns a planned page into rows of printer pixels. The size functions work in units of 1/96 inch
 * and settle how large the paper is and where the page lies on it; RenderRasterPage scales that to
 * pixels, draws on a cairo surface and passes each surface row through ConvertRow to the caller. A
 * large page is drawn again for each band on the same surface, which bounds memory at the cost of
 * drawing time.
 */
#include "Platform/Pdl/RasterPages.h"

#include "Platform/Raster/CairoHandles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Raster/Rasterizer.h"
#include "Platform/Xps/XpsError.h"

namespace Platform::Pdl::Detail {

namespace {

constexpr std::uint64_t kFullPageBytes = 256ull << 20;
constexpr std::uint32_t kBandRows = 1024;
// A side of A0 at 2,400 dpi fits; a printer asking more is refused.
constexpr std::uint32_t kMaxSidePixels = 1u << 17;

// A fixed ordered-dither matrix: equal input gives equal dots.
constexpr std::uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21},
};


// A weighted sum in thousandths, rounded by the 500. The weights add up to 1,000, so white gives
// exactly 255; pure red gives (76,245 + 500) / 1000 = 76.
std::uint8_t Grey(std::uint32_t pixel)
{
    const std::uint32_t r = (pixel >> 16) & 0xFF;
    const std::uint32_t g = (pixel >> 8) & 0xFF;
    const std::uint32_t b = pixel & 0xFF;
    return static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// `out` must already hold BytesPerLine(type, width) bytes. `y` counts rows of the whole stored
// image, not of the band, so the dither pattern runs on unbroken from band to band.
void ConvertRow(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t y, PixelType type,
                std::vector<std::uint8_t>& out)
{
    // Black1 only sets bits, so what the previous row left in the reused buffer has to go first.
    std::fill(out.begin(), out.end(), 0);
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t pixel = pixels[x];
        switch (type) {
        case PixelType::Srgb8:
            out[3 * x] = static_cast<std::uint8_t>((pixel >> 16) & 0xFF);
            out[3 * x + 1] = static_cast<std::uint8_t>((pixel >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<std::uint8_t>(pixel & 0xFF);
            break;
        case PixelType::Sgray8:
            out[x] = Grey(pixel);
            break;
        case PixelType::Black8:
            out[x] = static_cast<std::uint8_t>(255 - Grey(pixel));
            break;
        case PixelType::Black1:
            // Black where the grey is below the cell's threshold (the middle of
            // one of 64 steps).
            if (Grey(pixel) * 64u < kBayer8[y % 8][x % 8] * 256u + 128u) {
                // Pixel 10 goes to byte 1 as 0x80 >> 2 = 0x20. By the test above, grey 128 is
                // black in the 32 cells of value 32 and over, grey 0 in every cell, and 254 and
                // 255 in none.
                out[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
            break;
        }
    }
}

}  // namespace

PixelType PixelTypeOf(const std::string& pwgType)
{
    if (pwgType == "srgb_8") {
        return PixelType::Srgb8;
    }
    if (pwgType == "black_8") {
        return PixelType::Black8;
    }
    if (pwgType == "black_1") {
        return PixelType::Black1;
    }
    return PixelType::Sgray8;
}

std::uint32_t BytesPerLine(PixelType type, std::uint32_t widthPx)
{
    switch (type) {
    case PixelType::Srgb8:
        return widthPx * 3;
    case PixelType::Black1:
        return (widthPx + 7) / 8;
    default:
        return widthPx;
    }
}

Xps::Size PlacedSize(const Raster::GxpsDocument& document, const PlannedPage& page)
{
    if (!page.source) {
        return {0, 0};
    }
    const Xps::Size size = document.PageSize(*page.source);
    // An odd number of turns swaps the sides; -1 % 2 is -1, so the test against 0 holds for
    // clockwise turns too.
    return page.quarterTurns % 2 != 0 ? Xps::Size{size.height, size.width} : size;
}

Xps::Size PaperFor(const Raster::GxpsDocument& document, const PlannedPage& page, const JobSettings& settings)
{
    Xps::Size paper;
    // Micrometres to 1/96 inch: 210,000 x 297,000 becomes about 793.7 x 1,122.5. Both sides must
    // be set for the ticket's paper to count.
    if (settings.mediaWidthUm && settings.mediaHeightUm) {
        paper = {static_cast<float>(*settings.mediaWidthUm * 96.0 / 25400.0),
                 static_cast<float>(*settings.mediaHeightUm * 96.0 / 25400.0)};
    } else if (page.source) {
        paper = PlacedSize(document, page);
    } else {
        paper = document.PageCount() > 0 ? document.PageSize(0) : Xps::Size{816, 1056};
    }
    const Xps::Size placed = PlacedSize(document, page);
    const bool landscapePage = placed.width > placed.height;
    const bool landscapePaper = paper.width > paper.height;
    // A blank is left out: its placed size of 0 x 0 would turn landscape paper upright.
    if (page.source && landscapePage != landscapePaper) {
        std::swap(paper.width, paper.height);
    }
    return paper;
}

SheetOnPaper FitOnPaper(Xps::Size sheet, Xps::Size paper, double slack)
{
    SheetOnPaper fit;
    if (!(sheet.width > 0 && sheet.height > 0)) {
        return fit;
    }
    // 816 x 1,056 on 793.7 x 1,122.5 is too wide: the scale is the smaller of 0.973 and 1.063,
    // which leaves x = 0 and y = (1,122.5 - 1,027.1) / 2 = 47.7.
    if (sheet.width > paper.width + slack || sheet.height > paper.height + slack) {
        fit.scale = std::min(static_cast<double>(paper.width) / sheet.width,
                             static_cast<double>(paper.height) / sheet.height);
    }
    // A sheet over the paper by no more than the slack keeps scale 1 and would get a negative
    // offset without the lower limit of 0.
    fit.x = std::max(0.0, (paper.width - fit.scale * sheet.width) / 2);
    fit.y = std::max(0.0, (paper.height - fit.scale * sheet.height) / 2);
    return fit;
}

void TurnForPage(cairo_t* cr, const Raster::GxpsDocument& document, const PlannedPage& page)
{
    if (!page.source || page.quarterTurns == 0) {
        return;
    }
    // The shifts need the size before turning. cairo applies the latest call to a point first, so
    // (x, y) becomes (y, width - x) anticlockwise and (height - y, x) clockwise.
    const Xps::Size own = document.PageSize(*page.source);
    if (page.quarterTurns > 0) {
        // Anticlockwise: the page's top-left corner goes to the bottom left.
        cairo_translate(cr, 0, own.width);
        cairo_rotate(cr, -M_PI / 2);
    } else {
        // Clockwise: the page's top-left corner goes to the top right.
        cairo_translate(cr, own.height, 0);
        cairo_rotate(cr, M_PI / 2);
    }
}

void RenderRasterPage(const Raster::GxpsDocument& document, const PlannedPage& page, const RasterGeometry& geometry,
                      PixelType type, const std::function<void(std::span<const std::uint8_t>)>& row)
{
    const std::uint32_t width = geometry.widthPx;
    const std::uint32_t height = geometry.heightPx;
    const std::string what = "raster page of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width == 0 || height == 0 || width > kMaxSidePixels || height > kMaxSidePixels) {
        Xps::Fail(Xps::Codes::E_FAIL_, what + ": the paper must be 1 to " + std::to_string(kMaxSidePixels) +
                                           " pixels each way");
    }
    // The whole page when it fits the bound, else bands of at most 1,024 rows
    // that fit it.
    const std::uint64_t rowBytes = std::uint64_t{width} * 4;
    // A row takes at most 512 KiB after the check above, so the quotient is at least 512; a band
    // of no rows would keep the loop from advancing.
    const std::uint32_t bandRows =
        rowBytes * height <= kFullPageBytes
            ? height
            : static_cast<std::uint32_t>(std::min<std::uint64_t>({kBandRows, height, kFullPageBytes / rowBytes}));
    Raster::Detail::SurfacePtr surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(bandRows)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        Xps::Fail(Xps::Codes::E_FAIL_, what + ": cairo cannot make the surface (" +
                                           cairo_status_to_string(cairo_surface_status(surface.get())) + ")");
    }
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get()));
    std::vector<std::uint8_t> out(BytesPerLine(type, width));
    const double sx = geometry.xdpi / 96.0;
    const double sy = geometry.ydpi / 96.0;
    const Xps::Size placed = PlacedSize(document, page);

    // If drawing fails in a later band, the rows of the earlier ones have already gone to `row`.
    for (std::uint32_t top = 0; top < height; top += bandRows) {
        const std::uint32_t rows = std::min(bandRows, height - top);
        {
            Raster::Detail::ContextPtr cr(cairo_create(surface.get()));
            cairo_set_source_rgb(cr.get(), 1, 1, 1);
            cairo_paint(cr.get());
            if (page.source) {
                // Drawn aliased at the printer's own resolution, as printer
                // drivers draw: each edge is one step from ink to paper, so
                // runs of equal pixels and equal rows stay unbroken and the
                // page compresses to a fraction of an antialiased one.
                Raster::ApplyRenderingModes(cr.get(), Raster::RenderingMode::Aliased,
                                            Raster::RenderingMode::Aliased);
                // The stored image: the band's rows of the paper, mirrored or
                // upside down for a back side that needs it.
                cairo_translate(cr.get(), 0, -static_cast<double>(top));
                // The calls act on the page from last to first: turn, fit, scaling to pixels,
                // flips, band shift. As the shift acts last, `top` counts stored rows, and a
                // reversed page begins with the paper's bottom row.
                if (geometry.mirrorRows) {
                    cairo_translate(cr.get(), width, 0);
                    cairo_scale(cr.get(), -1, 1);
                }
                if (geometry.reverseRows) {
                    cairo_translate(cr.get(), 0, height);
                    cairo_scale(cr.get(), 1, -1);
                }
                cairo_scale(cr.get(), sx, sy);
                // The paper goes back from pixels to XPS units here; the slack is one pixel at the
                // coarser resolution, 96 / 300 = 0.32 units at 300 dpi.
                const SheetOnPaper fit =
                    FitOnPaper(placed, {static_cast<float>(width / sx), static_cast<float>(height / sy)},
                               std::max(1 / sx, 1 / sy));
                cairo_translate(cr.get(), fit.x, fit.y);
                cairo_scale(cr.get(), fit.scale, fit.scale);
                TurnForPage(cr.get(), document, page);
                document.RenderPage(*page.source, cr.get());
            }
        }
        // Drawing still pending in cairo must reach the pixels before they are read directly.
        cairo_surface_flush(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        for (std::uint32_t y = 0; y < rows; ++y) {
            ConvertRow(reinterpret_cast<const std::uint32_t*>(data + y * stride), width, top + y, type, out);
            // The span shows the one buffer that the next row overwrites, so a callee must copy
            // what it keeps.
            row(out);
        }
    }
}

}  // namespace Platform::Pdl::Detail
