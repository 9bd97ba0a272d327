// PNG through libpng: reading from memory with the size limits set in the
// library before it allocates, and writing with the picture's resolution.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "Platform/Imaging/ImagingDetail.h"

namespace Platform::Imaging::Detail {
namespace {

// What libpng's callbacks need: the input, the write buffer, and the first
// error message (reported by the caller once setjmp returns).
struct PngContext
{
    std::span<const std::byte> input;
    // Stays at or below input.size(), which the subtraction in OnRead depends on.
    std::size_t position = 0;
    // Set by EncodePng alone; null while reading.
    std::vector<std::byte>* output = nullptr;
    // A fixed array, so OnError can store the text without allocating just before it jumps.
    char message[256] = {};
    // libpng reports a size beyond the user limits as a warning, then fails
    // the header as invalid: the warning tells the two apart.
    bool beyondLimits = false;
};

// libpng requires its error function not to return. The jump goes to the most recent setjmp in
// ReadInfo, ReadPixels or EncodePng.
void OnError(png_structp png, png_const_charp message)
{
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof context->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message)
{
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    // Matches libpng's own wording; if that text changed, oversized pictures would be reported as
    // damaged. Other warnings are dropped.
    if (message && std::strstr(message, "exceeds user limit")) {
        context->beyondLimits = true;
    }
}

// libpng expects exactly the requested length, so a short read has to be an error. With 100 bytes
// of input and position 96, a request for 8 finds 4 left and png_error leaves the function.
void OnRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    if (context->input.size() - context->position < length) {
        png_error(png, "file ends early (truncated)");
    }
    std::memcpy(out, context->input.data() + context->position, length);
    context->position += length;
}

// Appends to the caller's vector; the writer produces its chunks in order, so no position is kept.
void OnWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    auto* bytes = reinterpret_cast<const std::byte*>(data);
    context->output->insert(context->output->end(), bytes, bytes + length);
}

// Nothing is buffered here, but a null flush function would make libpng use its own, which takes
// the io pointer for a FILE.
void OnFlush(png_structp) {}

// Holds one libpng read session over memory. ReadInfo consumes the stream up to the pixel data and
// ReadPixels continues from there, so they run in that order and once each.
class PngReader
{
  public:
    PngReader(std::span<const std::byte> data, const Limits& limits)
    {
        m_context.input = data;
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_context, OnError, OnWarning);
        // Null when either structure could not be created, so one test covers both.
        m_info = m_png ? png_create_info_struct(m_png) : nullptr;
        if (!m_info) {
            throw ImagingError(WINCODEC_ERR_BADIMAGE, "PNG picture: libpng cannot start");
        }
        png_set_read_fn(m_png, &m_context, OnRead);
        // Bounds the sides only; the total pixel count is checked by CheckSize in ReadInfo.
        png_set_user_limits(m_png, limits.maxSide, limits.maxSide);
        // At most 8 MiB for a single chunk, which stops a small compressed chunk from expanding
        // without bound.
        png_set_chunk_malloc_max(m_png, 8u << 20);
    }
    ~PngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    // libpng keeps the address of m_context, and the destructor frees both structures, so copies
    // are ruled out.
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Reads the header chunks; width and height come back through the info.
    ImageInfo ReadInfo(const Limits& limits)
    {
        // Needed again in ReadPixels, as the jump target dies when this function returns.
        if (setjmp(png_jmpbuf(m_png))) {
            Fail();
        }
        // Stops before the image data; pHYs has to precede that data, so the resolution is already
        // known.
        png_read_info(m_png, m_info);
        ImageInfo info;
        info.format = Format::Png;
        info.width = png_get_image_width(m_png, m_info);
        info.height = png_get_image_height(m_png, m_info);
        CheckSize("PNG", info.width, info.height, limits);
        png_uint_32 x = 0, y = 0;
        int unit = 0;
        // With an unknown unit the chunk gives only a pixel aspect ratio, so it is ignored.
        if (png_get_pHYs(m_png, m_info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER && x > 0 && y > 0) {
            // 11811 pixels per metre are 299.9994 dpi, which rounds to 300.
            info.dpiX = DpiFromPixelsPerMetre(x);
            info.dpiY = DpiFromPixelsPerMetre(y);
        }
        info.dpiX = UsableDpi(info.dpiX);
        info.dpiY = UsableDpi(info.dpiY);
        return info;
    }

    // Every pixel as 8-bit B, G, R, A with straight alpha.
    void ReadPixels(Bitmap& bitmap)
    {
        if (setjmp(png_jmpbuf(m_png))) {
            Fail();
        }
        // The transformations bring palette, grey, low-bit and 16-bit pictures to one layout.
        // Expansion turns palettes into RGB, small grey samples into 8 bits and transparency
        // chunks into alpha.
        png_set_expand(m_png);
        png_set_strip_16(m_png);
        png_set_gray_to_rgb(m_png);
        png_set_bgr(m_png);
        // Adds an opaque fourth byte where the picture has no alpha; existing alpha is kept.
        png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(m_png);
        // Recomputes the row size for the transformations, so they must be set before it.
        png_read_update_info(m_png, m_info);
        // png_read_image writes whole rows through bare pointers, so a row size other than the
        // stride must stop here.
        if (png_get_rowbytes(m_png, m_info) != bitmap.stride) {
            png_error(m_png, "unexpected row size after conversion");
        }
        // A member rather than a local: a longjmp out of the calls below would skip a local
        // vector's destructor.
        std::vector<png_bytep>& rows = m_rows;
        rows.resize(bitmap.height);
        for (std::uint32_t row = 0; row < bitmap.height; ++row) {
            rows[row] = reinterpret_cast<png_bytep>(bitmap.pixels.data() + row * bitmap.stride);
        }
        png_read_image(m_png, rows.data());
        // Reads on to the end chunk, so a file cut off after its pixels still fails.
        png_read_end(m_png, nullptr);
    }

  private:
    // Builds the exception from what the callbacks stored. Limit messages map to the out-of-range
    // code and the rest to a damaged picture.
    [[noreturn]] void Fail()
    {
        std::string message = m_context.message;
        if (m_context.beyondLimits || message.find("exceeds user limit") != std::string::npos ||
            message.find("too large") != std::string::npos) {
            throw ImagingError(WINCODEC_ERR_IMAGESIZEOUTOFRANGE, "PNG picture: " + message);
        }
        throw ImagingError(WINCODEC_ERR_BADIMAGE, "PNG picture damaged: " + message);
    }

    PngContext m_context;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    std::vector<png_bytep> m_rows;
};

} // namespace

ImageInfo ProbePng(std::span<const std::byte> data, const Limits& limits)
{
    PngReader reader(data, limits);
    return reader.ReadInfo(limits);
}

Bitmap DecodePng(std::span<const std::byte> data, const Limits& limits)
{
    PngReader reader(data, limits);
    ImageInfo info = reader.ReadInfo(limits);
    Bitmap bitmap = AllocateBitmap(info);
    reader.ReadPixels(bitmap);
    return bitmap;
}

} // namespace Platform::Imaging::Detail

namespace Platform::Imaging {

// Packs the pixels into RGB or RGBA rows first, then hands them to libpng in one call. The bitmap
// is left unchanged.
std::vector<std::byte> EncodePng(const Bitmap& bitmap)
{
    Detail::CheckSize("PNG", bitmap.width, bitmap.height, Limits{});
    // The loops below read four bytes a pixel and step by the stride, so this check bounds their
    // accesses.
    if (bitmap.stride < static_cast<std::size_t>(bitmap.width) * 4 ||
        bitmap.pixels.size() < bitmap.stride * bitmap.height) {
        throw ImagingError(WINCODEC_ERR_BADIMAGE,
                           "PNG encoding: the bitmap holds fewer bytes than its size needs");
    }
    // One translucent pixel is enough to need RGBA; a fully opaque bitmap is written as RGB, three
    // bytes a pixel instead of four.
    bool opaque = true;
    for (std::uint32_t y = 0; y < bitmap.height && opaque; ++y) {
        const std::byte* row = bitmap.pixels.data() + y * bitmap.stride;
        for (std::uint32_t x = 0; x < bitmap.width; ++x) {
            if (static_cast<unsigned>(row[x * 4 + 3]) != 255) {
                opaque = false;
                break;
            }
        }
    }
    const int channels = opaque ? 3 : 4;
    std::vector<std::byte> rowsData(static_cast<std::size_t>(bitmap.width) * channels * bitmap.height);
    for (std::uint32_t y = 0; y < bitmap.height; ++y) {
        const std::byte* in = bitmap.pixels.data() + y * bitmap.stride;
        std::byte* out = rowsData.data() + static_cast<std::size_t>(y) * bitmap.width * channels;
        for (std::uint32_t x = 0; x < bitmap.width; ++x, in += 4, out += channels) {
            unsigned b = static_cast<unsigned>(in[0]), g = static_cast<unsigned>(in[1]),
                     r = static_cast<unsigned>(in[2]), a = static_cast<unsigned>(in[3]);
            // PNG stores straight alpha. A premultiplied 64 at alpha 128 becomes (64 * 255 + 64) /
            // 128 = 128.
            if (bitmap.format == PixelFormat::Bgra8Premultiplied && a != 255) {
                r = Detail::UnpremultipliedValue(r, a);
                g = Detail::UnpremultipliedValue(g, a);
                b = Detail::UnpremultipliedValue(b, a);
            }
            out[0] = static_cast<std::byte>(r);
            out[1] = static_cast<std::byte>(g);
            out[2] = static_cast<std::byte>(b);
            if (channels == 4) {
                out[3] = static_cast<std::byte>(a);
            }
        }
    }

    std::vector<std::byte> output;
    Detail::PngContext context;
    context.output = &output;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, Detail::OnError, Detail::OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw ImagingError(WINCODEC_ERR_BADIMAGE, "PNG encoding: libpng cannot start");
    }
    // Created before setjmp, like rowsData and output, so a jump back does not bypass its
    // construction or destructor.
    std::vector<png_bytep> rows(bitmap.height);
    // Later libpng errors return here; the structures are freed before the throw because no owner
    // object does it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw ImagingError(WINCODEC_ERR_BADIMAGE, std::string("PNG encoding failed: ") + context.message);
    }
    png_set_write_fn(png, &context, Detail::OnWrite, Detail::OnFlush);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, bitmap.width, bitmap.height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // 300 dpi become 11811 pixels per metre, which the reader turns back into 300. UsableDpi keeps
    // zero or non-finite values out of lround.
    auto perMetre = [](double dpi) {
        return static_cast<png_uint_32>(std::lround(Detail::UsableDpi(dpi) / 0.0254));
    };
    png_set_pHYs(png, info, perMetre(bitmap.dpiX), perMetre(bitmap.dpiY), PNG_RESOLUTION_METER);
    // Labels the colours as sRGB; the pixel values are not converted.
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    for (std::uint32_t y = 0; y < bitmap.height; ++y) {
        rows[y] = reinterpret_cast<png_bytep>(rowsData.data() +
                                              static_cast<std::size_t>(y) * bitmap.width * channels);
    }
    png_set_rows(png, info, rows.data());
    // No transformation is needed, as the rows are already in R, G, B order. rowsData and rows
    // must live until this call returns.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return output;
}

} // namespace Platform::Imaging
