#include "Dorrow/XpsPageWrapper.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Dorrow/PageComposer.h"
#include "Dorrow/PageRasteriser.h"
#include "Tembrel/XpsEditOption.h"

namespace Dorrow {

namespace {

// A rendered page handed to the app.
class Bitmap final : public RuntimeObject<IBitmap>
{
  public:
    Bitmap(uint32_t width, uint32_t height, uint32_t stride, BitmapPixelFormat format,
           std::vector<uint8_t> pixels)
        : m_width(width), m_height(height), m_stride(stride), m_format(format), m_pixels(std::move(pixels))
    {}
    uint32_t PixelWidth() const noexcept override { return m_width; }
    uint32_t PixelHeight() const noexcept override { return m_height; }
    uint32_t Stride() const noexcept override { return m_stride; }
    BitmapPixelFormat PixelFormat() const noexcept override { return m_format; }
    const uint8_t* Pixels() const noexcept override { return m_pixels.data(); }
    const char* GetRuntimeClassName() const noexcept override { return "Dorrow.Bitmap"; }

  private:
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_stride;
    BitmapPixelFormat m_format;
    std::vector<uint8_t> m_pixels;
};

} // namespace

HRESULT HandOutPage(std::shared_ptr<Platform::Xps::Page> page, IXpsPageWrapper** wrapper)
{
    *wrapper = new XpsPageWrapper(std::move(page));
    return S_OK;
}

std::pair<uint32_t, uint32_t> XpsPageWrapper::PixelSize(Platform::Xps::Size pageSize, float dpi)
{
    const float scale = dpi / 96.0f;
    const float width = pageSize.width * scale;
    const float height = pageSize.height * scale;
    if (!(width >= 0.0f && height >= 0.0f && width < 2147483648.0f && height < 2147483648.0f)) {
        throw std::invalid_argument("a page rendered at " + std::to_string(dpi) +
                                    " dpi has no valid pixel size");
    }
    return {static_cast<uint32_t>(static_cast<int32_t>(width)),
            static_cast<uint32_t>(static_cast<int32_t>(height))};
}

HRESULT XpsPageWrapper::Clone(IXpsPageWrapper** clone) noexcept
{
    if (clone == nullptr) {
        return E_POINTER;
    }
    *clone = nullptr;
    return Guarded([&] { return HandOutPage(m_page->Clone(), clone); });
}

HRESULT XpsPageWrapper::RenderPageToBMP(float dstResolution, bool isOutputColor, IBitmap** bitmap) noexcept
{
    if (bitmap == nullptr) {
        return E_POINTER;
    }
    *bitmap = nullptr;
    return Guarded([&] {
        const auto [width, height] = PixelSize(m_page->GetPageDimensions(), dstResolution);
        Platform::Imaging::Bitmap rendered = MakePageRasteriser()->Render(*m_page, dstResolution, width, height);
        if (!isOutputColor) {
            rendered = Platform::Imaging::ToGray8(rendered);
        }
        std::vector<uint8_t> pixels(rendered.pixels.size());
        std::memcpy(pixels.data(), rendered.pixels.data(), pixels.size());
        *bitmap = new Bitmap(rendered.width, rendered.height, static_cast<uint32_t>(rendered.stride),
                             isOutputColor ? BitmapPixelFormat::Bgra8Premultiplied : BitmapPixelFormat::Gray8,
                             std::move(pixels));
        return S_OK;
    });
}

HRESULT XpsPageWrapper::EditXpsPage(uint32_t backgroundColor, bool isRotateBack, bool isEvenPageRotate,
                                    int32_t pageID, uint32_t* result) noexcept
{
    if (result == nullptr) {
        return E_POINTER;
    }
    return Guarded([&] {
        Tembrel::XpsEditOption option;
        option.specialOptions.backgroundColor = backgroundColor;
        option.isRotate90DegreesAntiClockwise = isRotateBack;
        option.isEvenPage180Degrees = isEvenPageRotate;
        std::unique_ptr<PageComposer> composer = MakePageComposer();
        composer->SetXpsEditOption(option);
        Platform::Xps::Size size = m_page->GetPageDimensions();
        const bool landscape = size.width > size.height;
        *result = static_cast<uint32_t>(
            composer->EditXpsPage(size, static_cast<uint32_t>(pageID) + 1u, landscape, {}, {}, m_page));
        return S_OK;
    });
}

} // namespace Dorrow
