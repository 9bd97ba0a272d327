#pragma once

// Draws one page into pixels. The preview's page wrapper renders through this
// interface only; MakePageRasteriser gives the rasteriser in use.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Xps/XpsPage.h"

namespace Dorrow {

// 32 bits per pixel, premultiplied, bytes blue, green, red, alpha; rows top
// to bottom, `stride` bytes apart.
struct BgraBitmap
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    std::vector<uint8_t> pixels;
};

class PageRasteriser
{
  public:
    virtual ~PageRasteriser() = default;
    // The page at `dpi` on a transparent background, aliased, into a bitmap of
    // widthPx x heightPx (content beyond it is cut off). Throws XpsError
    // (E_FAIL) naming what failed.
    virtual BgraBitmap Render(const Platform::Xps::Page& page, float dpi, uint32_t widthPx,
                              uint32_t heightPx) const = 0;
};

std::unique_ptr<PageRasteriser> MakePageRasteriser();

} // namespace Dorrow
