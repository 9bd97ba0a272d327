#include "Dorrow/XpsPageWrapper.h"

#include <cmath>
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

// 8 bits of grey per pixel from premultiplied BGRA, weighted as for video
// luma, rounded: a transparent pixel (all 0) gives black, as the grey picture
// has no alpha to keep it transparent.
std::vector<uint8_t> ToGray8(const BgraBitmap& bitmap)
{
    std::vector<uint8_t> gray(size_t{bitmap.width} * bitmap.height);
    for (uint32_t row = 0; row < bitmap.height; ++row) {
        const uint8_t* source = bitmap.pixels.data() + size_t{row} * bitmap.stride;
        uint8_t* target = gray.data() + size_t{row} * bitmap.width;
        for (uint32_t column = 0; column < bitmap.width; ++column, source += 4) {
            target[column] =
                static_cast<uint8_t>((299u * source[2] + 587u * source[1] + 114u * source[0] + 500u) / 1000u);
        }
    }
    return gray;
}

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
        BgraBitmap rendered = MakePageRasteriser()->Render(*m_page, dstResolution, width, height);
        if (isOutputColor) {
            *bitmap = new Bitmap(rendered.width, rendered.height, rendered.stride,
                                 BitmapPixelFormat::Bgra8Premultiplied, std::move(rendered.pixels));
        } else {
            *bitmap = new Bitmap(rendered.width, rendered.height, rendered.width, BitmapPixelFormat::Gray8,
                                 ToGray8(rendered));
        }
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
