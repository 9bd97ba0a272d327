#pragma once

// Pictures made in the tests: PNG through our encoder, JPEG through libjpeg
// with or without a JFIF resolution.

#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Imaging/Imaging.h"

namespace Lumetra::Testing::Imaging {

inline Platform::Imaging::Bitmap SolidBitmap(std::uint32_t width, std::uint32_t height, std::uint32_t argb,
                                             double dpi)
{
    Platform::Imaging::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.format = Platform::Imaging::PixelFormat::Bgra8;
    bitmap.stride = width * 4;
    bitmap.dpiX = bitmap.dpiY = dpi;
    bitmap.pixels.resize(bitmap.stride * height);
    for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
        bitmap.pixels[i] = static_cast<std::byte>(argb);
        bitmap.pixels[i + 1] = static_cast<std::byte>(argb >> 8);
        bitmap.pixels[i + 2] = static_cast<std::byte>(argb >> 16);
        bitmap.pixels[i + 3] = static_cast<std::byte>(argb >> 24);
    }
    return bitmap;
}

// A solid-colour JPEG; densityUnit 0 writes no resolution.
inline std::vector<std::byte> MakeJpeg(std::uint32_t width, std::uint32_t height, std::uint8_t densityUnit,
                                       std::uint16_t density)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    info.density_unit = densityUnit;
    info.X_density = densityUnit ? density : 1;
    info.Y_density = densityUnit ? density : 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(width * 3);
    for (std::uint32_t x = 0; x < width; ++x) {
        row[x * 3] = 200, row[x * 3 + 1] = 0, row[x * 3 + 2] = 0;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::byte> out(reinterpret_cast<std::byte*>(buffer),
                               reinterpret_cast<std::byte*>(buffer) + size);
    std::free(buffer);
    return out;
}

inline std::span<const std::byte> AsBytes(const std::string& text)
{
    return std::as_bytes(std::span(text.data(), text.size()));
}

} // namespace Lumetra::Testing::Imaging
