// GIF through giflib: the first image on its logical screen, with its
// transparency; both sizes are checked before any line is read, and the
// screen's pixels are taken only once the image is there and its first line
// has been read.

#include <gif_lib.h>

#include <cstring>
#include <optional>

#include "Platform/Imaging/ImagingDetail.h"

namespace Platform::Imaging::Detail {
namespace {

struct MemoryInput
{
    std::span<const std::byte> data;
    std::size_t position = 0;
};

int ReadFunc(GifFileType* gif, GifByteType* out, int length)
{
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)),
                                       input->data.size() - input->position);
    std::memcpy(out, input->data.data() + input->position, count);
    input->position += count;
    return static_cast<int>(count);
}

[[noreturn]] void Fail(int error)
{
    const char* text = GifErrorString(error);
    throw ImagingError(WINCODEC_ERR_BADIMAGE,
                       std::string("GIF picture damaged: ") + (text ? text : "unknown error"));
}

class GifReader
{
  public:
    GifReader(std::span<const std::byte> data, const Limits& limits) : m_limits(limits)
    {
        m_input.data = data;
        int error = 0;
        m_gif = DGifOpen(&m_input, ReadFunc, &error);
        if (!m_gif) {
            Fail(error);
        }
    }
    ~GifReader()
    {
        int error = 0;
        DGifCloseFile(m_gif, &error);
    }
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    ImageInfo ReadInfo()
    {
        ImageInfo info;
        info.format = Format::Gif;
        CheckSize("GIF", static_cast<std::uint32_t>(m_gif->SWidth),
                  static_cast<std::uint32_t>(m_gif->SHeight), m_limits);
        info.width = static_cast<std::uint32_t>(m_gif->SWidth);
        info.height = static_cast<std::uint32_t>(m_gif->SHeight);
        if (m_gif->AspectByte != 0) {
            info.dpiY = 96.0 * (m_gif->AspectByte + 15) / 64.0;
        }
        return info;
    }

    // Reads up to the first image's descriptor (with the transparency of the
    // graphic control before it) and checks that image: a picture without one,
    // or whose image is beyond the limits or has no colours, is refused here,
    // before any memory of the screen's size is taken.
    void ReadFrame()
    {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        do {
            if (DGifGetRecordType(m_gif, &type) == GIF_ERROR) {
                Fail(m_gif->Error);
            }
            if (type == EXTENSION_RECORD_TYPE) {
                int code = 0;
                GifByteType* block = nullptr;
                if (DGifGetExtension(m_gif, &code, &block) == GIF_ERROR) {
                    Fail(m_gif->Error);
                }
                if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                    GraphicsControlBlock control;
                    DGifExtensionToGCB(block[0], block + 1, &control);
                    if (control.TransparentColor != NO_TRANSPARENT_COLOR) {
                        m_transparent = control.TransparentColor;
                    }
                }
                while (block) {
                    if (DGifGetExtensionNext(m_gif, &block) == GIF_ERROR) {
                        Fail(m_gif->Error);
                    }
                }
            }
        } while (type != IMAGE_DESC_RECORD_TYPE && type != TERMINATE_RECORD_TYPE);
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(m_gif) == GIF_ERROR) {
            throw ImagingError(WINCODEC_ERR_BADIMAGE, "GIF picture damaged: no image");
        }
        const GifImageDesc& image = m_gif->Image;
        CheckSize("GIF", static_cast<std::uint32_t>(image.Width), static_cast<std::uint32_t>(image.Height),
                  m_limits);
        if (!image.ColorMap && !m_gif->SColorMap) {
            throw ImagingError(WINCODEC_ERR_BADIMAGE, "GIF picture damaged: no colour table");
        }
    }

    // The image read by ReadFrame, drawn on a transparent screen of the
    // picture's size at its own place. The screen is allocated once the
    // image's first line has been read.
    Bitmap ReadPixels(const ImageInfo& info)
    {
        Bitmap bitmap;
        const std::optional<int> transparent = m_transparent;
        const GifImageDesc& image = m_gif->Image;
        const ColorMapObject* colours = image.ColorMap ? image.ColorMap : m_gif->SColorMap;
        std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
        std::vector<int> rows(static_cast<std::size_t>(image.Height));
        if (image.Interlace) {
            // The four passes of an interlaced image: every 8th row from 0, from 4, every 4th from 2, every
            // 2nd from 1.
            std::size_t n = 0;
            for (auto [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}}) {
                for (int row = start; row < image.Height; row += step) {
                    rows[n++] = row;
                }
            }
        } else {
            for (int row = 0; row < image.Height; ++row) {
                rows[static_cast<std::size_t>(row)] = row;
            }
        }
        for (int row : rows) {
            if (DGifGetLine(m_gif, line.data(), image.Width) == GIF_ERROR) {
                Fail(m_gif->Error);
            }
            if (bitmap.pixels.empty()) {
                bitmap = AllocateBitmap(info);
            }
            const long y = image.Top + row;
            if (y < 0 || y >= static_cast<long>(bitmap.height)) {
                continue;
            }
            for (int x = 0; x < image.Width; ++x) {
                const long px = image.Left + x;
                const int index = line[static_cast<std::size_t>(x)];
                if (px < 0 || px >= static_cast<long>(bitmap.width) || index >= colours->ColorCount ||
                    (transparent && index == *transparent)) {
                    continue;
                }
                const GifColorType& colour = colours->Colors[index];
                std::byte* out = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.stride + px * 4;
                out[0] = static_cast<std::byte>(colour.Blue);
                out[1] = static_cast<std::byte>(colour.Green);
                out[2] = static_cast<std::byte>(colour.Red);
                out[3] = std::byte{255};
            }
        }
        return bitmap;
    }

  private:
    Limits m_limits;
    std::optional<int> m_transparent;
    MemoryInput m_input;
    GifFileType* m_gif = nullptr;
};

} // namespace

ImageInfo ProbeGif(std::span<const std::byte> data, const Limits& limits)
{
    return GifReader(data, limits).ReadInfo();
}

Bitmap DecodeGif(std::span<const std::byte> data, const Limits& limits)
{
    GifReader reader(data, limits);
    const ImageInfo info = reader.ReadInfo();
    reader.ReadFrame();
    return reader.ReadPixels(info);
}

} // namespace Platform::Imaging::Detail
