#pragma once

// Draws one page into pixels. The preview's page wrapper renders through this
// interface only; MakePageRasteriser gives the rasteriser in use, the
// platform's shared page rasteriser (the one the print converters draw with).

#include <cstdint>
#include <memory>

#include "Platform/Imaging/Imaging.h"
#include "Platform/Xps/XpsPage.h"

namespace Dorrow {

class PageRasteriser
{
  public:
    virtual ~PageRasteriser() = default;
    // The page at `dpi` on a transparent background, aliased, into a bitmap of
    // widthPx x heightPx (content beyond it is cut off), 32 bits per pixel,
    // premultiplied BGRA. Throws XpsError (E_FAIL) naming what failed.
    virtual Platform::Imaging::Bitmap Render(const Platform::Xps::Page& page, float dpi, uint32_t widthPx,
                                             uint32_t heightPx) const = 0;
};

std::unique_ptr<PageRasteriser> MakePageRasteriser();

} // namespace Dorrow
