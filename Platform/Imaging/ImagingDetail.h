#pragma once

// Shared pieces of the codecs: limit checks, resolution rounding, pixel
// conversions.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Platform/Imaging/Imaging.h"

namespace Platform::Imaging::Detail {

// Refuses a size beyond the limits before anything of that size is allocated.
inline void CheckSize(const char* format, std::uint64_t width, std::uint64_t height, const Limits& limits)
{
    if (width == 0 || height == 0) {
        throw ImagingError(WINCODEC_ERR_BADIMAGE,
                           std::string(format) + " picture: no pixels (width or height 0)");
    }
    if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels) {
        throw ImagingError(WINCODEC_ERR_IMAGESIZEOUTOFRANGE,
                           std::string(format) + " picture of " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels: beyond the limit of " +
                               std::to_string(limits.maxSide) + " pixels a side and " +
                               std::to_string(limits.maxPixels) + " pixels");
    }
}

// Pixels per metre as dots per inch, rounded to 0.01, so that the whole
// pixels per metre a program wrote give back the resolution it meant.
inline double DpiFromPixelsPerMetre(double perMetre)
{
    return std::round(perMetre * 0.0254 * 100.0) / 100.0;
}

inline double UsableDpi(double dpi)
{
    return (std::isfinite(dpi) && dpi > 0) ? dpi : 96.0;
}

// Changes the colour channels of every BGRA pixel that is not opaque:
// channel = change(channel, alpha).
template <class Change> void ChangeTranslucentPixels(Bitmap& bitmap, Change change)
{
    for (std::uint32_t y = 0; y < bitmap.height; ++y) {
        std::byte* pixel = bitmap.pixels.data() + y * bitmap.stride;
        for (std::uint32_t x = 0; x < bitmap.width; ++x, pixel += 4) {
            const auto alpha = static_cast<unsigned>(pixel[3]);
            if (alpha == 255) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                pixel[c] = static_cast<std::byte>(change(static_cast<unsigned>(pixel[c]), alpha));
            }
        }
    }
}

// The straight-alpha value of a premultiplied channel, rounded to nearest.
inline unsigned UnpremultipliedValue(unsigned value, unsigned alpha)
{
    return alpha == 0 ? 0u : std::min(255u, (value * 255 + alpha / 2) / alpha);
}

// BGRA rows with straight alpha to premultiplied, in place.
inline void Premultiply(Bitmap& bitmap)
{
    ChangeTranslucentPixels(bitmap,
                            [](unsigned value, unsigned alpha) { return (value * alpha + 127) / 255; });
    bitmap.format = PixelFormat::Bgra8Premultiplied;
}

// Premultiplied BGRA back to straight alpha, in place.
inline void Unpremultiply(Bitmap& bitmap)
{
    ChangeTranslucentPixels(bitmap, UnpremultipliedValue);
    bitmap.format = PixelFormat::Bgra8;
}

// An empty straight-alpha BGRA bitmap of the picture's size and resolution,
// allocated once its size has passed the limits.
inline Bitmap AllocateBitmap(const ImageInfo& info)
{
    Bitmap bitmap;
    bitmap.width = info.width;
    bitmap.height = info.height;
    bitmap.format = PixelFormat::Bgra8;
    bitmap.stride = static_cast<std::size_t>(info.width) * 4;
    bitmap.dpiX = info.dpiX;
    bitmap.dpiY = info.dpiY;
    bitmap.pixels.resize(bitmap.stride * bitmap.height);
    return bitmap;
}

ImageInfo ProbePng(std::span<const std::byte> data, const Limits& limits);
Bitmap DecodePng(std::span<const std::byte> data, const Limits& limits);
ImageInfo ProbeJpeg(std::span<const std::byte> data, const Limits& limits);
Bitmap DecodeJpeg(std::span<const std::byte> data, const Limits& limits);
ImageInfo ProbeTiff(std::span<const std::byte> data, const Limits& limits);
// Premultiplied BGRA (libtiff associates alpha).
Bitmap DecodeTiff(std::span<const std::byte> data, const Limits& limits);
ImageInfo ProbeGif(std::span<const std::byte> data, const Limits& limits);
Bitmap DecodeGif(std::span<const std::byte> data, const Limits& limits);
ImageInfo ProbeBmp(std::span<const std::byte> data, const Limits& limits);
Bitmap DecodeBmp(std::span<const std::byte> data, const Limits& limits);

} // namespace Platform::Imaging::Detail
