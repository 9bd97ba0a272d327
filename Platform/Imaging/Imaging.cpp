/*
 * Picks a codec by the first bytes of the data and passes the data and limits on to it, either for
 * size and resolution or for the pixels. After decoding, the bitmap is brought to the alpha form
 * or grey format the caller asked for. The file size limit is applied during the pick, so no codec
 * sees a file beyond it.
 */
#include "Platform/Imaging/Imaging.h"

#include <array>
#include <cstring>

#include "Platform/Imaging/ImagingDetail.h"

namespace Platform::Imaging {
namespace {

struct Codec
{
    Format format;
    // The TIFF entries give their length explicitly because they contain a zero byte, where a
    // plain literal would be cut: "MM\0*" would shrink to "MM" and match far too much.
    std::string_view signature;
    ImageInfo (*probe)(std::span<const std::byte>, const Limits&);
    Bitmap (*decode)(std::span<const std::byte>, const Limits&);
};

// Recognised by content, never by file name.
const std::array<Codec, 7> Codecs = {{
    {Format::Png, "\x89PNG\r\n\x1A\n", Detail::ProbePng, Detail::DecodePng},
    {Format::Jpeg, "\xFF\xD8\xFF", Detail::ProbeJpeg, Detail::DecodeJpeg},
    {Format::Tiff, std::string_view("II*\0", 4), Detail::ProbeTiff, Detail::DecodeTiff},
    {Format::Tiff, std::string_view("MM\0*", 4), Detail::ProbeTiff, Detail::DecodeTiff},
    {Format::Bmp, "BM", Detail::ProbeBmp, Detail::DecodeBmp},
    {Format::Gif, "GIF87a", Detail::ProbeGif, Detail::DecodeGif},
    {Format::Gif, "GIF89a", Detail::ProbeGif, Detail::DecodeGif},
}};

// Returns a reference into the constant table, so it stays valid after the call. Data shorter than
// a signature are skipped before the comparison, and empty data end in the unknown-signature
// error.
const Codec& Sniff(std::span<const std::byte> data, const Limits& limits)
{
    if (data.size() > limits.maxFileBytes) {
        throw ImagingError(WINCODEC_ERR_IMAGESIZEOUTOFRANGE,
                           "picture file of " + std::to_string(data.size()) + " bytes: beyond the limit of " +
                               std::to_string(limits.maxFileBytes) + " bytes");
    }
    for (const Codec& codec : Codecs) {
        if (data.size() >= codec.signature.size() &&
            std::memcmp(data.data(), codec.signature.data(), codec.signature.size()) == 0) {
            return codec;
        }
    }
    throw ImagingError(WINCODEC_ERR_COMPONENTNOTFOUND,
                       "picture: not a PNG, JPEG, TIFF, BMP or GIF file (unknown signature)");
}

} // namespace

ImageInfo Probe(std::span<const std::byte> data, const Limits& limits)
{
    return Sniff(data, limits).probe(data, limits);
}

Bitmap Decode(std::span<const std::byte> data, PixelFormat wanted, const Limits& limits)
{
    Bitmap bitmap = Sniff(data, limits).decode(data, limits);
    // Grey leaves early because ToGray8 does its own premultiplying; the alpha conversions below
    // concern the two colour formats.
    if (wanted == PixelFormat::Gray8) {
        return ToGray8(bitmap);
    }
    // The format test keeps a bitmap that is already premultiplied from being multiplied by its
    // alpha a second time, which would darken translucent pixels.
    if (wanted == PixelFormat::Bgra8Premultiplied && bitmap.format != wanted) {
        Detail::Premultiply(bitmap);
    } else if (wanted == PixelFormat::Bgra8 && bitmap.format != wanted) {
        Detail::Unpremultiply(bitmap);
    }
    return bitmap;
}

Bitmap ToGray8(const Bitmap& source)
{
    if (source.format == PixelFormat::Gray8) {
        return source;
    }
    // Premultiplying changes pixels in place, so it works on a copy and the caller's bitmap stays
    // as it was.
    Bitmap colour = source;
    if (colour.format == PixelFormat::Bgra8) {
        Detail::Premultiply(colour);
    }
    Bitmap grey;
    grey.width = colour.width;
    grey.height = colour.height;
    grey.format = PixelFormat::Gray8;
    // One byte a pixel and no padding, so a row's stride equals its width.
    grey.stride = colour.width;
    grey.dpiX = colour.dpiX;
    grey.dpiY = colour.dpiY;
    grey.pixels.resize(grey.stride * grey.height);
    for (std::uint32_t y = 0; y < colour.height; ++y) {
        const std::byte* in = colour.pixels.data() + y * colour.stride;
        std::byte* out = grey.pixels.data() + y * grey.stride;
        for (std::uint32_t x = 0; x < colour.width; ++x, in += 4) {
            unsigned b = static_cast<unsigned>(in[0]), g = static_cast<unsigned>(in[1]),
                     r = static_cast<unsigned>(in[2]);
            // The weights add up to 1000 and the 500 rounds to nearest: white gives 255500 / 1000
            // = 255, and pure green (587 * 255 + 500) / 1000 = 150. The result therefore always
            // fits in a byte.
            out[x] = static_cast<std::byte>((299 * r + 587 * g + 114 * b + 500) / 1000);
        }
    }
    return grey;
}

} // namespace Platform::Imaging
