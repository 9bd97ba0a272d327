#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tasks {

// A bitmap of 32-bit pixels: 4 bytes per pixel in the order blue, green,
// red, alpha (premultiplied alpha), rows top to bottom, no padding.
class SoftwareBitmap
{
  public:
    SoftwareBitmap() = default;
    // Throws std::invalid_argument when the buffer does not hold
    // width x height pixels.
    SoftwareBitmap(uint32_t pixelWidth, uint32_t pixelHeight, std::vector<uint8_t> pixels)
    {
        SetPixels(pixelWidth, pixelHeight, std::move(pixels));
    }

    uint32_t PixelWidth() const { return m_width; }
    uint32_t PixelHeight() const { return m_height; }
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }

    void SetPixels(uint32_t pixelWidth, uint32_t pixelHeight, std::vector<uint8_t> pixels)
    {
        if (pixels.size() != uint64_t{pixelWidth} * pixelHeight * 4) {
            throw std::invalid_argument("a bitmap of " + std::to_string(pixelWidth) + " x " +
                                        std::to_string(pixelHeight) + " pixels needs " +
                                        std::to_string(uint64_t{pixelWidth} * pixelHeight * 4) +
                                        " bytes, not " + std::to_string(pixels.size()));
        }
        m_width = pixelWidth;
        m_height = pixelHeight;
        m_pixels = std::move(pixels);
    }

  private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint8_t> m_pixels;
};

} // namespace Tasks
