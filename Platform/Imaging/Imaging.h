#pragma once

// Picture decoding and encoding: sizes and resolutions of the user's pictures,
// their pixels, and the PNG files the page-imposition engine places on pages.
// The format is recognised by content, never by file name. Every limit is
// checked before a pixel buffer is allocated; a library's own error report
// becomes an ImagingError, nothing is printed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Imaging {

enum class Format
{
    Png,
    Jpeg,
    Tiff,
    Bmp,
    Gif
};
enum class PixelFormat
{
    Bgra8Premultiplied,
    Bgra8,
    Gray8 // one byte a pixel
};

// Error codes of the picture codecs.
inline constexpr std::int32_t WINCODEC_ERR_COMPONENTNOTFOUND = static_cast<std::int32_t>(0x88982F50u);
inline constexpr std::int32_t WINCODEC_ERR_IMAGESIZEOUTOFRANGE = static_cast<std::int32_t>(0x88982F51u);
inline constexpr std::int32_t WINCODEC_ERR_BADIMAGE = static_cast<std::int32_t>(0x88982F60u);

struct Limits
{
    std::uint32_t maxSide = 32768;
    std::uint64_t maxPixels = 1ull << 28;
    std::size_t maxFileBytes = 256u << 20;
};

struct ImageInfo
{
    Format format = Format::Png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double dpiX = 96; // never 0 or negative
    double dpiY = 96;
};

struct Bitmap
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelFormat format = PixelFormat::Bgra8Premultiplied;
    std::size_t stride = 0;
    std::vector<std::byte> pixels; // rows top to bottom, B, G, R, A
    double dpiX = 96;              // metadata only: never resamples
    double dpiY = 96;
};

// what() names the format and the reason; Code() is one of the codes above.
class ImagingError : public std::runtime_error
{
  public:
    ImagingError(std::int32_t code, const std::string& what) : std::runtime_error(what), m_code(code) {}
    std::int32_t Code() const { return m_code; }

  private:
    std::int32_t m_code;
};

// Size and resolution from the header, without decoding pixels.
ImageInfo Probe(std::span<const std::byte> data, const Limits& limits = {});
// The first frame's pixels.
Bitmap Decode(std::span<const std::byte> data, PixelFormat wanted, const Limits& limits = {});
// 8-bit RGB (RGBA when a pixel is not opaque) with the bitmap's resolution in
// pHYs, so that a picture placed by its resolution keeps its size.
std::vector<std::byte> EncodePng(const Bitmap& bitmap);

struct TiffOptions
{
    bool gray = false;    // one 8-bit grey sample a pixel instead of colour
    bool exifSrgb = true; // an EXIF directory saying the colours are sRGB
    bool fast = false;    // the quickest Deflate level, for pictures that are read back at once
};
// One directory, Deflate-compressed, without any resolution: colour as RGBA
// with associated alpha, or grey; written in memory.
std::vector<std::byte> EncodeTiff(const Bitmap& bitmap, const TiffOptions& options);
// Grey = (299 R + 587 G + 114 B + 500) / 1000 of the premultiplied values,
// alpha dropped: a transparent pixel becomes black.
Bitmap ToGray8(const Bitmap& bitmap);

} // namespace Platform::Imaging
