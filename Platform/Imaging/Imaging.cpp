#include "Platform/Imaging/Imaging.h"

#include <array>
#include <cstring>

#include "Platform/Imaging/ImagingDetail.h"

namespace Platform::Imaging {
namespace {

struct Codec
{
    Format format;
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
    if (wanted == PixelFormat::Bgra8Premultiplied && bitmap.format != wanted) {
        Detail::Premultiply(bitmap);
    } else if (wanted == PixelFormat::Bgra8 && bitmap.format != wanted) {
        Detail::Unpremultiply(bitmap);
    }
    return bitmap;
}

} // namespace Platform::Imaging
