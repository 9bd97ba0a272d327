#include "Platform/Imaging/Imaging.h"

#include <cstring>

#include "Platform/Imaging/ImagingDetail.h"

namespace Platform::Imaging {
namespace {

bool StartsWith(std::span<const std::byte> data, std::string_view magic)
{
    return data.size() >= magic.size() && std::memcmp(data.data(), magic.data(), magic.size()) == 0;
}

Format Sniff(std::span<const std::byte> data, const Limits& limits)
{
    if (data.size() > limits.maxFileBytes) {
        throw ImagingError(WINCODEC_ERR_IMAGESIZEOUTOFRANGE,
                           "picture file of " + std::to_string(data.size()) + " bytes: beyond the limit of " +
                               std::to_string(limits.maxFileBytes) + " bytes");
    }
    if (StartsWith(data, "\x89PNG\r\n\x1A\n")) {
        return Format::Png;
    }
    if (StartsWith(data, "\xFF\xD8\xFF")) {
        return Format::Jpeg;
    }
    throw ImagingError(WINCODEC_ERR_COMPONENTNOTFOUND, "picture: not a PNG or JPEG file (unknown signature)");
}

} // namespace

ImageInfo Probe(std::span<const std::byte> data, const Limits& limits)
{
    return Sniff(data, limits) == Format::Png ? Detail::ProbePng(data, limits)
                                              : Detail::ProbeJpeg(data, limits);
}

Bitmap Decode(std::span<const std::byte> data, PixelFormat wanted, const Limits& limits)
{
    Bitmap bitmap = Sniff(data, limits) == Format::Png ? Detail::DecodePng(data, limits)
                                                       : Detail::DecodeJpeg(data, limits);
    if (wanted == PixelFormat::Bgra8Premultiplied) {
        Detail::Premultiply(bitmap);
    }
    return bitmap;
}

} // namespace Platform::Imaging
