#pragma once

// The XPS page rasteriser: a page of the object model, or a page of an opened
// package, drawn into a 32-bit premultiplied BGRA bitmap with libgxps and
// cairo.
//
//   Raster::RenderRequest request{300.0f, width, height};      // pixels chosen by the caller
//   Raster::Bitmap bitmap = Raster::Render(*page, request);    // throws XpsError(E_FAIL)

#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;

namespace Platform::Xps {
class Page;
}

namespace Platform::Raster {

class GxpsDocument;

enum class RenderingMode
{
    Aliased,
    Antialiased
};

struct RenderRequest
{
    float dpi = 96.0f;
    // The bitmap's size; the rasteriser never rounds it itself. Content outside
    // it is clipped.
    std::uint32_t widthPx = 0;
    std::uint32_t heightPx = 0;
    RenderingMode nonText = RenderingMode::Aliased;
    RenderingMode text = RenderingMode::Aliased;
};

// Pixels in memory order B, G, R, A (cairo's ARGB32 on a little-endian
// machine), alpha premultiplied, sRGB; rows `stride` bytes apart. The page is
// drawn over transparent pixels (alpha 0).
struct Bitmap
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t stride = 0;
    float dpi = 96.0f;
    std::vector<std::uint8_t> pixels;
};

// The largest bitmap one render makes (1 GiB of BGRA).
inline constexpr std::uint64_t kMaxRenderPixels = std::uint64_t{1} << 28;

// Renders the page as it is in memory: it is written with every resource it
// uses into a one-page package in a memory file, which libgxps reads. Throws
// XpsError(E_FAIL) naming the step that failed (writing the package, libgxps,
// cairo, a size of 0 or above kMaxRenderPixels) and the reason.
Bitmap Render(const Xps::Page& page, const RenderRequest& request);

// Renders page `index` of an opened package the same way.
Bitmap Render(const GxpsDocument& document, std::size_t index, const RenderRequest& request);

// Sets the context's antialiasing and font options for the modes: aliased is
// no antialiasing, antialiased is cairo's default for shapes and grey for
// text; outlines and advances are never grid-fitted. The converters draw with
// the same settings.
void ApplyRenderingModes(cairo_t* cr, RenderingMode nonText, RenderingMode text);

}  // namespace Platform::Raster
