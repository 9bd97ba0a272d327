#include "Dorrow/PageRasteriser.h"

#include <cstring>

#include "Platform/Raster/Rasterizer.h"

namespace Dorrow {

namespace {

// The platform's rasteriser (libgxps and cairo over a one-page package in a
// memory file), with both kinds of content aliased.
class SharedPageRasteriser final : public PageRasteriser
{
  public:
    Platform::Imaging::Bitmap Render(const Platform::Xps::Page& page, float dpi, uint32_t widthPx,
                                     uint32_t heightPx) const override
    {
        const Platform::Raster::Bitmap rendered = Platform::Raster::Render(
            page,
            Platform::Raster::RenderRequest{dpi, widthPx, heightPx, Platform::Raster::RenderingMode::Aliased,
                                            Platform::Raster::RenderingMode::Aliased});
        // The same bytes in the picture layer's bitmap, which the encoders take.
        Platform::Imaging::Bitmap bitmap;
        bitmap.width = rendered.width;
        bitmap.height = rendered.height;
        bitmap.format = Platform::Imaging::PixelFormat::Bgra8Premultiplied;
        bitmap.stride = rendered.stride;
        bitmap.dpiX = rendered.dpi;
        bitmap.dpiY = rendered.dpi;
        bitmap.pixels.resize(rendered.pixels.size());
        std::memcpy(bitmap.pixels.data(), rendered.pixels.data(), rendered.pixels.size());
        return bitmap;
    }
};

} // namespace

std::unique_ptr<PageRasteriser> MakePageRasteriser()
{
    return std::make_unique<SharedPageRasteriser>();
}

} // namespace Dorrow
