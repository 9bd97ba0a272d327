#include "Tasks/Bitmaps/PixelConverter.h"

#include <algorithm>
#include <cstring>

namespace Tasks {

namespace {

constexpr size_t BytesPerPixel = 4;

bool IsAllZero(const uint8_t* pixel)
{
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] == 0;
}

// Each pixel's first `take` bytes, `repeat` times over.
std::vector<uint8_t> TakeBytes(const std::vector<uint8_t>& buffer, size_t take, size_t repeat)
{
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
    return a < c ? 255 : static_cast<uint8_t>(c - a + 255);
}

void PixelConverter::XYReverse32bppBitmap(SoftwareBitmap& bitmap)
{
    const std::vector<uint8_t>& source = bitmap.Pixels();
    std::vector<uint8_t> target(source.size());
    const size_t count = source.size() / BytesPerPixel;
    for (size_t i = 0; i < count; ++i) {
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
            std::memcpy(&target[(height * x + y) * BytesPerPixel],
                        &source[(width * (y + 1) - 1 - x) * BytesPerPixel], BytesPerPixel);
        }
    }
    // H pixels per row: the turned bitmap is H x W.
    bitmap.SetPixels(bitmap.PixelHeight(), bitmap.PixelWidth(), std::move(target));
}

std::vector<uint8_t> PixelConverter::ConvertBGRAToRGB(const SoftwareBitmap& bitmap)
{
    std::vector<uint8_t> target(bitmap.Pixels().size());
    for (size_t i = 0; i + BytesPerPixel <= target.size(); i += BytesPerPixel) {
        uint8_t pixel[BytesPerPixel];
        std::memcpy(pixel, &bitmap.Pixels()[i], BytesPerPixel);
        if (IsAllZero(pixel)) {
            std::fill(pixel, pixel + BytesPerPixel, 0xFF);
        }
        const uint8_t alpha = pixel[3];
        target[i] = CompColorWithAlpha(pixel[2], alpha);
        target[i + 1] = CompColorWithAlpha(pixel[1], alpha);
        target[i + 2] = CompColorWithAlpha(pixel[0], alpha);
        target[i + 3] = alpha;
    }
    return target;
}

std::vector<uint8_t> PixelConverter::ConvertBGRAToGrayscale(const SoftwareBitmap& bitmap)
{
    std::vector<uint8_t> target(bitmap.Pixels().size());
    for (size_t i = 0; i + BytesPerPixel <= target.size(); i += BytesPerPixel) {
        uint8_t pixel[BytesPerPixel];
        std::memcpy(pixel, &bitmap.Pixels()[i], BytesPerPixel);
        if (IsAllZero(pixel)) {
            std::fill(pixel, pixel + BytesPerPixel, 0xFF);
        }
        const uint8_t alpha = pixel[3];
        const bool compose = alpha > 0 && alpha < 255;
        const unsigned blue = compose ? CompColorWithAlpha(pixel[0], alpha) : pixel[0];
        const unsigned green = compose ? CompColorWithAlpha(pixel[1], alpha) : pixel[1];
        const unsigned red = compose ? CompColorWithAlpha(pixel[2], alpha) : pixel[2];
        const uint8_t gray = static_cast<uint8_t>((30 * red + 59 * green + 11 * blue) / 100);
        target[i] = gray;
        target[i + 1] = gray;
        target[i + 2] = gray;
        target[i + 3] = 0;
    }
    return target;
}

std::vector<uint8_t> PixelConverter::GetBuffer8bppGrayscale(const std::vector<uint8_t>& buffer)
{
    return TakeBytes(buffer, 1, 1);
}

std::vector<uint8_t> PixelConverter::GetBuffer16bppGrayscale(const std::vector<uint8_t>& buffer)
{
    return TakeBytes(buffer, 1, 2);
}

std::vector<uint8_t> PixelConverter::GetBuffer24bppRGB(const std::vector<uint8_t>& buffer)
{
    return TakeBytes(buffer, 3, 1);
}

} // namespace Tasks
