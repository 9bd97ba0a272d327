/*
 * Turns and converts 32-bit bitmaps pixel by pixel. The two rotations fill a second buffer and
 * hand it back through SetPixels, which checks its size against the new dimensions. The colour
 * conversions share one loop that keeps four bytes per pixel, so their result still has to go
 * through a GetBuffer function to be packed to one, two or three bytes per pixel.
 */
#include "Tasks/Bitmaps/PixelConverter.h"

#include <cstring>

namespace Tasks {

namespace {

constexpr size_t BytesPerPixel = 4;

// The field order matters: ConvertPixels fills the struct by position from four consecutive bytes.
struct Bgra
{
    uint8_t blue, green, red, alpha;
};

// Each pixel of the bitmap, a pixel whose four bytes are all 0 (transparent
// black) read as white, converted into the same place of a buffer of the
// bitmap's size.
template <class Convert> std::vector<uint8_t> ConvertPixels(const SoftwareBitmap& bitmap, Convert&& convert)
{
    const std::vector<uint8_t>& source = bitmap.Pixels();
    std::vector<uint8_t> target(source.size());
    for (size_t i = 0; i + BytesPerPixel <= source.size(); i += BytesPerPixel) {
        Bgra pixel{source[i], source[i + 1], source[i + 2], source[i + 3]};
        // Grayscale needs this substitution, since it does not compose alpha 0 and would give
        // black; for RGB it only changes the alpha written, from 0 to 255.
        if (pixel.blue == 0 && pixel.green == 0 && pixel.red == 0 && pixel.alpha == 0) {
            pixel = {0xFF, 0xFF, 0xFF, 0xFF};
        }
        convert(pixel, &target[i]);
    }
    return target;
}

// Each pixel's first `take` bytes, `repeat` times over.
std::vector<uint8_t> TakeBytes(const std::vector<uint8_t>& buffer, size_t take, size_t repeat)
{
    // `take` must not exceed 4, or the last pixel would read past the buffer.
    std::vector<uint8_t> result;
    result.reserve(buffer.size() / BytesPerPixel * take * repeat);
    for (size_t pixel = 0; pixel + BytesPerPixel <= buffer.size(); pixel += BytesPerPixel) {
        for (size_t copy = 0; copy < repeat; ++copy) {
            result.insert(result.end(), buffer.begin() + static_cast<std::ptrdiff_t>(pixel),
                          buffer.begin() + static_cast<std::ptrdiff_t>(pixel + take));
        }
    }
    return result;
}

} // namespace

uint8_t PixelConverter::CompColorWithAlpha(uint8_t c, uint8_t a)
{
    // Adds the white that shows through, 255 - a: c = 64 with a = 128 gives 191. A colour above
    // its alpha would pass 255 and wrap, so it is held at 255.
    return a < c ? 255 : static_cast<uint8_t>(c - a + 255);
}

void PixelConverter::XYReverse32bppBitmap(SoftwareBitmap& bitmap)
{
    const std::vector<uint8_t>& source = bitmap.Pixels();
    std::vector<uint8_t> target(source.size());
    const size_t count = source.size() / BytesPerPixel;
    for (size_t i = 0; i < count; ++i) {
        // Rows have no padding, so reversing the pixel order turns both axes: in a 3 x 2 bitmap,
        // pixel 0 comes from pixel 5.
        std::memcpy(&target[i * BytesPerPixel], &source[(count - 1 - i) * BytesPerPixel], BytesPerPixel);
    }
    bitmap.SetPixels(bitmap.PixelWidth(), bitmap.PixelHeight(), std::move(target));
}

void PixelConverter::Rotate90CounterClockWise32bppBitmap(SoftwareBitmap& bitmap)
{
    const size_t width = bitmap.PixelWidth();
    const size_t height = bitmap.PixelHeight();
    const std::vector<uint8_t>& source = bitmap.Pixels();
    std::vector<uint8_t> target(source.size());
    // Row x of the result is column W - 1 - x of the source, read top to bottom.
    for (size_t x = 0; x < width; ++x) {
        for (size_t y = 0; y < height; ++y) {
            // For a 3 x 2 source, x = 0 and y = 0 reads pixel 2, the top right corner, into pixel
            // 0; x = 2 and y = 1 reads pixel 3 into pixel 5.
            std::memcpy(&target[(height * x + y) * BytesPerPixel],
                        &source[(width * (y + 1) - 1 - x) * BytesPerPixel], BytesPerPixel);
        }
    }
    // H pixels per row: the turned bitmap is H x W.
    bitmap.SetPixels(bitmap.PixelHeight(), bitmap.PixelWidth(), std::move(target));
}

std::vector<uint8_t> PixelConverter::ConvertBGRAToRGB(const SoftwareBitmap& bitmap)
{
    return ConvertPixels(bitmap, [](const Bgra& pixel, uint8_t* target) {
        target[0] = CompColorWithAlpha(pixel.red, pixel.alpha);
        target[1] = CompColorWithAlpha(pixel.green, pixel.alpha);
        target[2] = CompColorWithAlpha(pixel.blue, pixel.alpha);
        target[3] = pixel.alpha;
    });
}

std::vector<uint8_t> PixelConverter::ConvertBGRAToGrayscale(const SoftwareBitmap& bitmap)
{
    return ConvertPixels(bitmap, [](const Bgra& pixel, uint8_t* target) {
        // Only a partly covered pixel is composed over white.
        const bool compose = pixel.alpha > 0 && pixel.alpha < 255;
        auto colour = [&](uint8_t c) { return unsigned{compose ? CompColorWithAlpha(c, pixel.alpha) : c}; };
        // The weights add up to 100, so white stays 255. Red 64 with alpha 128 and no green or
        // blue composes to 191, 127, 127 and gives 14620 / 100 = 146.
        const uint8_t gray = static_cast<uint8_t>(
            (30 * colour(pixel.red) + 59 * colour(pixel.green) + 11 * colour(pixel.blue)) / 100);
        target[0] = gray;
        target[1] = gray;
        target[2] = gray;
        target[3] = 0;
    });
}

std::vector<uint8_t> PixelConverter::GetBuffer8bppGrayscale(const std::vector<uint8_t>& buffer)
{
    return TakeBytes(buffer, 1, 1);
}

std::vector<uint8_t> PixelConverter::GetBuffer16bppGrayscale(const std::vector<uint8_t>& buffer)
{
    // Doubling the grey byte spreads it over 16 bits, 0x80 becoming 0x8080, which reads the same
    // in either byte order.
    return TakeBytes(buffer, 1, 2);
}

std::vector<uint8_t> PixelConverter::GetBuffer24bppRGB(const std::vector<uint8_t>& buffer)
{
    return TakeBytes(buffer, 3, 1);
}

} // namespace Tasks
