// JPEG through libjpeg-turbo: the size is checked after the header and before
// decompression starts; library errors leave through error_exit.

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <optional>

#include "Platform/Imaging/ImagingDetail.h"

namespace Platform::Imaging::Detail {
namespace {

// Lets the libjpeg callbacks, which receive just a jpeg_error_mgr pointer, reach the jump target,
// the message text and the truncation flag that JpegReader reads afterwards.
struct JpegError
{
    // Must stay the first member: OnErrorExit and OnMessage cast the library's err pointer
    // straight to JpegError, which works because both share one address.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool truncated = false;
};

// libjpeg requires error_exit not to return. The text is formatted into the struct first, then the
// jump lands in the setjmp of ReadInfo or ReadPixels, which turns it into an exception outside the
// library's frames.
void OnErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Warnings are not printed; the one that means the data ended early is kept,
// since libjpeg fills the missing rows with grey and goes on.
void OnMessage(j_common_ptr info, int level)
{
    // Level -1 marks a warning; trace messages have levels of 0 and up.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<JpegError*>(info->err)->truncated = true;
    }
}

// The caller must have checked that two bytes are there. Bytes 01 1A give 0x011A in big-endian
// order; little-endian data stores the same tag as 1A 01.
std::uint16_t Read16(const unsigned char* p, bool little)
{
    return little ? static_cast<std::uint16_t>(p[0] | (p[1] << 8))
                  : static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t Read32(const unsigned char* p, bool little)
{
    // The top byte is widened before its shift, since 0x80 << 24 would not fit a signed int.
    return little ? (p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24))
                  : ((static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
}

// XResolution, YResolution and ResolutionUnit of the first image directory of
// an EXIF block ("Exif\0\0" and a TIFF header); every offset is bounded by the block.
std::optional<std::pair<double, double>> ExifResolution(const unsigned char* data, std::size_t size)
{
    // 14 is the 6-byte signature plus the 8-byte TIFF header. It makes length at least 8, so
    // length - 2 and length - 8 below cannot wrap.
    if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) {
        return std::nullopt;
    }
    const unsigned char* tiff = data + 6;
    const std::size_t length = size - 6;
    bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) {
        return std::nullopt;
    }
    std::uint32_t directory = Read32(tiff + 4, little);
    // Leaves room for the two-byte entry count that is read next.
    if (directory > length - 2) {
        return std::nullopt;
    }
    std::uint16_t entries = Read16(tiff + directory, little);
    double x = 0, y = 0;
    // Inches, kept when the directory has no unit tag.
    int unit = 2;
    // A rational is a 32-bit numerator followed by a 32-bit denominator. An offset outside the
    // block or a zero denominator gives 0, which the check after the loop rejects.
    auto rational = [&](std::uint32_t offset) -> double {
        if (offset > length - 8) {
            return 0;
        }
        std::uint32_t denominator = Read32(tiff + offset + 4, little);
        return denominator ? static_cast<double>(Read32(tiff + offset, little)) / denominator : 0;
    };
    for (std::uint16_t i = 0; i < entries; ++i) {
        // Entries of 12 bytes follow the two-byte count: with the directory at 8, entry 1 starts
        // at 8 + 2 + 12 = 22.
        std::size_t entry = directory + 2 + static_cast<std::size_t>(i) * 12;
        // The entry count comes from the file, so the walk stops at the first entry that does not
        // fit.
        if (entry + 12 > length) {
            break;
        }
        std::uint16_t tag = Read16(tiff + entry, little);
        if (tag == 0x011A) {
            x = rational(Read32(tiff + entry + 8, little));
        } else if (tag == 0x011B) {
            y = rational(Read32(tiff + entry + 8, little));
        } else if (tag == 0x0128) {
            // A 16-bit value sits in the entry itself, while the rationals above are reached
            // through an offset.
            unit = Read16(tiff + entry + 8, little);
        }
    }
    if (x <= 0 || y <= 0 || (unit != 2 && unit != 3)) {
        return std::nullopt;
    }
    // Unit 3 is centimetres: 100 dots per centimetre become 254 dpi.
    double factor = unit == 3 ? 2.54 : 1.0;
    return std::pair(x * factor, y * factor);
}

// Owns one libjpeg decompressor over the caller's bytes. ReadInfo must run before ReadPixels on
// the same object, because it attaches the source and reads the header that decompression
// continues from.
class JpegReader
{
  public:
    JpegReader(std::span<const std::byte> data, const Limits& limits) : m_data(data), m_limits(limits)
    {
        // The error table is in place before jpeg_create_decompress, which may already report
        // through it.
        m_info.err = jpeg_std_error(&m_error.manager);
        m_error.manager.error_exit = OnErrorExit;
        m_error.manager.emit_message = OnMessage;
        jpeg_create_decompress(&m_info);
        m_created = true;
    }
    ~JpegReader()
    {
        if (m_created) {
            jpeg_destroy_decompress(&m_info);
        }
    }
    // m_info.err points into this object's own m_error, so a copy would share library state and
    // destroy it twice.
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    ImageInfo ReadInfo()
    {
        // A jump buffer is valid only while the function that called setjmp is running, so
        // ReadPixels sets its own.
        if (setjmp(m_error.jump)) {
            Fail();
        }
        m_info.mem->max_memory_to_use = static_cast<long>(m_limits.maxPixels * 4 + (64u << 20));
        jpeg_mem_src(&m_info, reinterpret_cast<const unsigned char*>(m_data.data()),
                     static_cast<unsigned long>(m_data.size()));
        // Has to precede jpeg_read_header, which otherwise skips APP1, the marker that carries
        // EXIF.
        jpeg_save_markers(&m_info, JPEG_APP0 + 1, 0xFFFF);
        jpeg_read_header(&m_info, TRUE);
        ImageInfo info;
        info.format = Format::Jpeg;
        info.width = m_info.image_width;
        info.height = m_info.image_height;
        CheckSize("JPEG", info.width, info.height, m_limits);
        // Density unit 0 gives just an aspect ratio, so such files fall through to the EXIF
        // resolution.
        if (m_info.saw_JFIF_marker && (m_info.density_unit == 1 || m_info.density_unit == 2) &&
            m_info.X_density > 0 && m_info.Y_density > 0) {
            double factor = m_info.density_unit == 2 ? 2.54 : 1.0;
            info.dpiX = m_info.X_density * factor;
            info.dpiY = m_info.Y_density * factor;
        } else {
            for (jpeg_saved_marker_ptr marker = m_info.marker_list; marker; marker = marker->next) {
                // APP1 also carries other data such as XMP; a block without the EXIF signature
                // yields nothing and the search goes on.
                if (auto exif = ExifResolution(marker->data, marker->data_length)) {
                    info.dpiX = exif->first;
                    info.dpiY = exif->second;
                    break;
                }
            }
        }
        info.dpiX = UsableDpi(info.dpiX);
        info.dpiY = UsableDpi(info.dpiY);
        return info;
    }

    void ReadPixels(Bitmap& bitmap)
    {
        if (setjmp(m_error.jump)) {
            Fail();
        }
        // libjpeg does not convert these to RGB, but it does turn YCCK into CMYK. Both output
        // choices use four bytes a pixel, so the same bitmap rows fit.
        const bool cmyk = m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
        m_info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
        jpeg_start_decompress(&m_info);
        if (m_info.output_width != bitmap.width || m_info.output_height != bitmap.height ||
            m_info.output_components != 4) {
            throw ImagingError(WINCODEC_ERR_BADIMAGE,
                               "JPEG picture: unexpected size or channels after decoding");
        }
        while (m_info.output_scanline < m_info.output_height) {
            // Rows are decoded directly into the bitmap; the library advances output_scanline
            // itself.
            JSAMPROW row =
                reinterpret_cast<JSAMPROW>(bitmap.pixels.data() + m_info.output_scanline * bitmap.stride);
            jpeg_read_scanlines(&m_info, &row, 1);
        }
        // Running out of data is a mere warning to libjpeg, so without this test a picture with
        // filled-in rows would be returned as good.
        if (m_error.truncated) {
            throw ImagingError(WINCODEC_ERR_BADIMAGE,
                               "JPEG picture damaged: the file ends early (truncated)");
        }
        jpeg_finish_decompress(&m_info);
        if (cmyk) {
            // Naive CMYK: an Adobe file stores the channels inverted.
            const bool inverted = m_info.saw_Adobe_marker;
            for (std::size_t i = 0; i + 3 < bitmap.pixels.size(); i += 4) {
                unsigned c = static_cast<unsigned>(bitmap.pixels[i]),
                         m = static_cast<unsigned>(bitmap.pixels[i + 1]),
                         y = static_cast<unsigned>(bitmap.pixels[i + 2]),
                         k = static_cast<unsigned>(bitmap.pixels[i + 3]);
                if (inverted) {
                    c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
                }
                // The ink order C, M, Y, K is overwritten with B, G, R, A, so yellow drives blue
                // and cyan drives red. With c = 200 and k = 20, red is 255 - 220 = 35; c = 200 and
                // k = 100 clamp to 255 and give 0.
                bitmap.pixels[i] = static_cast<std::byte>(255 - std::min(255u, y + k));
                bitmap.pixels[i + 1] = static_cast<std::byte>(255 - std::min(255u, m + k));
                bitmap.pixels[i + 2] = static_cast<std::byte>(255 - std::min(255u, c + k));
                bitmap.pixels[i + 3] = std::byte{255};
            }
        }
    }

  private:
    // Runs after a longjmp. Memory and dimension errors become the out-of-range code, so callers
    // can tell a picture that is too big from a damaged one.
    [[noreturn]] void Fail()
    {
        std::string message = m_error.message;
        if (m_error.manager.msg_code == JERR_OUT_OF_MEMORY ||
            m_error.manager.msg_code == JERR_IMAGE_TOO_BIG) {
            throw ImagingError(WINCODEC_ERR_IMAGESIZEOUTOFRANGE, "JPEG picture: " + message);
        }
        throw ImagingError(WINCODEC_ERR_BADIMAGE, "JPEG picture damaged: " + message);
    }

    // A view: the caller's bytes must outlive the reader.
    std::span<const std::byte> m_data;
    Limits m_limits;
    jpeg_decompress_struct m_info{};
    JpegError m_error{};
    bool m_created = false;
};

} // namespace

ImageInfo ProbeJpeg(std::span<const std::byte> data, const Limits& limits)
{
    JpegReader reader(data, limits);
    return reader.ReadInfo();
}

// The bitmap is allocated after ReadInfo has passed the limits, and its stride is what ReadPixels
// relies on for row addresses.
Bitmap DecodeJpeg(std::span<const std::byte> data, const Limits& limits)
{
    JpegReader reader(data, limits);
    ImageInfo info = reader.ReadInfo();
    Bitmap bitmap = AllocateBitmap(info);
    reader.ReadPixels(bitmap);
    return bitmap;
}

} // namespace Platform::Imaging::Detail
