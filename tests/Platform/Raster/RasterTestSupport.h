#pragma once

// Helpers of the rasteriser and converter tests: packages in memory files and
// reading pixels of a rendered bitmap.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Raster/MemFile.h"
#include "Platform/Raster/Rasterizer.h"
#include "Platform/Xps/XpsPackageGenerator.h"

namespace Lumetra::Testing::Raster {

inline std::shared_ptr<Platform::Raster::MemFile> MemFileOf(const std::string& bytes, const std::string& name = "test package")
{
    auto file = std::make_shared<Platform::Raster::MemFile>(name);
    file->Write(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
    return file;
}

inline std::shared_ptr<Platform::Raster::MemFile> MemFileOf(const std::filesystem::path& path)
{
    auto source = Platform::Xps::OpenFile(path);
    std::string bytes(source->Size(), '\0');
    source->ReadAt(0, std::as_writable_bytes(std::span<char>(bytes.data(), bytes.size())));
    return MemFileOf(bytes, path.filename().string());
}

// Alpha of the pixel (the page is drawn over transparent pixels).
inline std::uint8_t Alpha(const Platform::Raster::Bitmap& bitmap, std::uint32_t x, std::uint32_t y)
{
    return bitmap.pixels[std::size_t{y} * bitmap.stride + std::size_t{x} * 4 + 3];
}

// Lengths of the inked runs (alpha above half) of a row between x0 and x1.
inline std::vector<int> InkRuns(const Platform::Raster::Bitmap& bitmap, std::uint32_t y, std::uint32_t x0, std::uint32_t x1)
{
    std::vector<int> runs;
    int run = 0;
    for (std::uint32_t x = x0; x < x1; ++x) {
        if (Alpha(bitmap, x, y) > 127) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0) {
        runs.push_back(run);
    }
    return runs;
}

// The colour of the pixel as it shows over white (the bitmap is BGRA,
// premultiplied, over transparent pixels): red, green, blue.
inline std::array<int, 3> OverWhite(const Platform::Raster::Bitmap& bitmap, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* pixel = &bitmap.pixels[std::size_t{y} * bitmap.stride + std::size_t{x} * 4];
    const int clear = 255 - pixel[3];
    return {pixel[2] + clear, pixel[1] + clear, pixel[0] + clear};
}

// How far two pictures of the same page are apart where it shows: the largest
// mean difference, in levels over the three channels, of the blocks of
// `block` x `block` pixels of the width x height area both cover. Each picture
// is given by its red, green and blue at a pixel. Two renderers (or render
// options) that place glyphs a pixel apart stay within a few levels; a
// different picture in a block does not.
template <class ColourA, class ColourB>
double LargestBlockDifference(std::uint32_t width, std::uint32_t height, std::uint32_t block, ColourA a,
                              ColourB b)
{
    double largest = 0;
    for (std::uint32_t y0 = 0; y0 + block <= height; y0 += block) {
        for (std::uint32_t x0 = 0; x0 + block <= width; x0 += block) {
            long total = 0;
            for (std::uint32_t y = y0; y < y0 + block; ++y) {
                for (std::uint32_t x = x0; x < x0 + block; ++x) {
                    const std::array<int, 3> ca = a(x, y);
                    const std::array<int, 3> cb = b(x, y);
                    for (int c = 0; c < 3; ++c) {
                        total += std::abs(ca[c] - cb[c]);
                    }
                }
            }
            largest = std::max(largest, static_cast<double>(total) / (3.0 * block * block));
        }
    }
    return largest;
}

}  // namespace Lumetra::Testing::Raster
