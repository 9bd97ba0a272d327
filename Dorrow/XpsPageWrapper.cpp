/*
 * Gives the app one XPS page to copy, render or edit. The wrapper holds a shared pointer to the
 * page, so an edit reaches everyone who shares it, and Clone is the way to get a page apart from
 * it. Rendering works out the pixel size, rasterises the page and encodes the bitmap into a buffer
 * object that owns its bytes.
 */
#include "Dorrow/XpsPageWrapper.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dorrow/PageComposer.h"
#include "Dorrow/PageRasteriser.h"
#include "Tembrel/XpsEditOption.h"

namespace Dorrow {

namespace {

// A rendered page handed to the app as an encoded picture.
class EncodedPicture final : public RuntimeObject<IBuffer>
{
  public:
    explicit EncodedPicture(std::vector<std::byte> bytes) : m_bytes(std::move(bytes)) {}
    // The pointer stays valid as long as this object lives, because the bytes are not changed
    // after construction.
    const uint8_t* Data() const noexcept override { return reinterpret_cast<const uint8_t*>(m_bytes.data()); }
    uint32_t Length() const noexcept override { return static_cast<uint32_t>(m_bytes.size()); }
    const char* GetRuntimeClassName() const noexcept override { return "Dorrow.EncodedPicture"; }

  private:
    std::vector<std::byte> m_bytes;
};

} // namespace

HRESULT HandOutPage(std::shared_ptr<Platform::Xps::Page> page, IXpsPageWrapper** wrapper)
{
    *wrapper = new XpsPageWrapper(std::move(page));
    return S_OK;
}

// A page of 816 by 1056 at 192 dpi has a scale of 2 and gives 1632 by 2112 pixels.
std::pair<uint32_t, uint32_t> XpsPageWrapper::PixelSize(Platform::Xps::Size pageSize, float dpi)
{
    const float scale = dpi / 96.0f;
    const float width = pageSize.width * scale;
    const float height = pageSize.height * scale;
    // Written as a negated test so that NaN, for which every comparison is false, is refused too.
    // The upper bound is 2^31, because converting a larger float to int32_t is undefined.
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

HRESULT XpsPageWrapper::RenderPageToBMP(float dstResolution, bool isOutputColor, IBuffer** picture) noexcept
{
    if (picture == nullptr) {
        return E_POINTER;
    }
    *picture = nullptr;
    return Guarded([&] {
        const auto [width, height] = PixelSize(m_page->GetPageDimensions(), dstResolution);
        // The bitmap is rendered the same way for colour and gray; isOutputColor takes effect in
        // the encoding, which produces TIFF data.
        const Platform::Imaging::Bitmap rendered =
            MakePageRasteriser()->Render(*m_page, dstResolution, width, height);
        // At most 2^28 pixels of 4 bytes are rendered, so the picture stays
        // far below the 4 GiB a buffer can hold. Its readers decode it at once
        // (the job preview shows it), so it is compressed for speed.
        *picture = new EncodedPicture(Platform::Imaging::EncodeTiff(
            rendered, Platform::Imaging::TiffOptions{.gray = !isOutputColor, .fast = true}));
        return S_OK;
    });
}

// Edits the shared page in place. The composer's own status goes into the result, so S_OK from the
// call does not mean that the edit succeeded.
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
        // A new composer for each call, so no option carries over from an earlier edit.
        std::unique_ptr<PageComposer> composer = MakePageComposer();
        composer->SetXpsEditOption(option);
        Platform::Xps::Size size = m_page->GetPageDimensions();
        // Taken from the page before the edit; a square page counts as portrait.
        const bool landscape = size.width > size.height;
        *result = static_cast<uint32_t>(
            composer->EditXpsPage(size, static_cast<uint32_t>(pageID) + 1u, landscape, {}, {}, m_page));
        return S_OK;
    });
}

} // namespace Dorrow
