#pragma once

// Helpers of the rasteriser and converter tests: packages in memory files and
// reading pixels of a rendered bitmap.

#include <cstdint>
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

}  // namespace Lumetra::Testing::Raster
