#pragma once

#include <cstdint>
#include <vector>

#include "Tasks/Bitmaps/SoftwareBitmap.h"

namespace Tasks {

// Conversions of 32-bit BGRA bitmaps (premultiplied alpha) and of their
// pixel buffers.
class PixelConverter
{
  public:
    // Turns the bitmap 180 degrees.
    static void XYReverse32bppBitmap(SoftwareBitmap& bitmap);
    // Turns the bitmap 90 degrees counter-clockwise: a W x H bitmap becomes
    // H x W.
    static void Rotate90CounterClockWise32bppBitmap(SoftwareBitmap& bitmap);
    // Four bytes per pixel, red, green, blue, alpha, composed over white; a
    // pixel whose four bytes are all 0 counts as white.
    static std::vector<uint8_t> ConvertBGRAToRGB(const SoftwareBitmap& bitmap);
    // Four bytes per pixel (grey, grey, grey, 0), grey = (30 R + 59 G + 11 B) /
    // 100 of the colours composed over white when 0 < alpha < 255; a pixel
    // whose four bytes are all 0 counts as white.
    static std::vector<uint8_t> ConvertBGRAToGrayscale(const SoftwareBitmap& bitmap);
    // From a 4-byte-per-pixel buffer: the first byte of each pixel; the first
    // byte twice; the first three bytes.
    static std::vector<uint8_t> GetBuffer8bppGrayscale(const std::vector<uint8_t>& buffer);
    static std::vector<uint8_t> GetBuffer16bppGrayscale(const std::vector<uint8_t>& buffer);
    static std::vector<uint8_t> GetBuffer24bppRGB(const std::vector<uint8_t>& buffer);
    // A premultiplied colour byte composed over white.
    static uint8_t CompColorWithAlpha(uint8_t c, uint8_t a);
};

} // namespace Tasks
