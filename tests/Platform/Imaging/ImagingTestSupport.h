/*
 * Builds small picture files in memory, so that the tests need no sample files and know each pixel
 * beforehand. SolidBitmap gives a bitmap for our encoders, while the Make functions return the
 * bytes of a finished JPEG, TIFF, GIF or BMP written without them. JPEG and GIF are written
 * straight to memory, TIFF goes through a temporary file, and BMP is laid out by hand.
 */
#pragma once

// Pictures made in the tests: PNG through our encoder, JPEG through libjpeg
// with or without a JFIF resolution.

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Platform/Imaging/Imaging.h"

namespace Lumetra::Testing::Imaging {

// Splits 0xAARRGGBB into the byte order blue, green, red, alpha: 0x80FF0000 becomes 00 00 FF 80.
// The rows have no padding.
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
    // The error manager has to be in place before the compressor is created, because creation
    // already reports through it. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also reset the
    // density, so the density fields must follow.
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
    // Finishing flushes the last data and settles buffer and size, so the copy is made afterwards.
    // Destroying the compressor does not release the buffer, which libjpeg took with malloc.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::byte> out(reinterpret_cast<std::byte*>(buffer),
                               reinterpret_cast<std::byte*>(buffer) + size);
    std::free(buffer);
    return out;
}

// The span does not own the bytes: the string must outlive it and stay unchanged.
inline std::span<const std::byte> AsBytes(const std::string& text)
{
    return std::as_bytes(std::span(text.data(), text.size()));
}

// A TIFF of RGBA pixels with straight alpha; unit 0 writes no resolution.
inline std::vector<std::byte> MakeTiff(std::uint32_t width, std::uint32_t height, std::uint16_t unit,
                                       float resolution, std::uint8_t alpha = 255)
{
    char path[] = "/tmp/lumetra-tiff-XXXXXX";
    int fd = mkstemp(path);
    // Only the unique name is needed; libtiff opens the file again by its path.
    close(fd);
    TIFF* tif = TIFFOpen(path, "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // RGB explains three of the four samples; this declares the fourth as alpha by which the
    // colours are not multiplied.
    std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    if (unit) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, unit);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, resolution);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, resolution);
    }
    std::vector<unsigned char> row(width * 4);
    for (std::uint32_t x = 0; x < width; ++x) {
        row[x * 4] = 255, row[x * 4 + 1] = 0, row[x * 4 + 2] = 0, row[x * 4 + 3] = alpha;
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    // Closing writes the directory, so the file is complete only after this.
    TIFFClose(tif);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    auto* begin = reinterpret_cast<const std::byte*>(bytes.data());
    return std::vector<std::byte>(begin, begin + bytes.size());
}

// A two-colour GIF (index 0 red, 1 green; the left half red) whose logical
// screen has the given aspect byte; index 1 is transparent when asked.
inline std::vector<std::byte> MakeGif(int width, int height, std::uint8_t aspect, bool transparentGreen)
{
    std::vector<std::byte> out;
    // Captures nothing, so that it converts to the plain function pointer giflib takes; the target
    // vector travels in UserData. Returning less than length would count as a failed write.
    auto write = [](GifFileType* gif, const GifByteType* data, int length) {
        auto* target = static_cast<std::vector<std::byte>*>(gif->UserData);
        auto* bytes = reinterpret_cast<const std::byte*>(data);
        target->insert(target->end(), bytes, bytes + length);
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    GifColorType colours[2] = {{255, 0, 0}, {0, 255, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 1, 0, map);
    if (transparentGreen) {
        GraphicsControlBlock control{};
        control.TransparentColor = 1;
        GifByteType extension[4];
        std::size_t length = EGifGCBToExtension(&control, extension);
        // A graphics control extension applies to the image after it, so it must be written before
        // the image descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
    }
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        // With width 4 the indices are 0 0 1 1; an odd width gives the extra pixel to green.
        line[static_cast<std::size_t>(x)] = x < width / 2 ? 0 : 1;
    }
    for (int y = 0; y < height; ++y) {
        EGifPutLine(gif, line.data(), width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    // The aspect is the last byte of the screen descriptor: 6 bytes of signature, then width,
    // height, flags and background fill 0 to 11.
    out[12] = static_cast<std::byte>(aspect);
    return out;
}

// A bottom-up 24-bit bitmap: blue on the top row, red below.
inline std::vector<std::byte> MakeBmp24(std::uint32_t width, std::uint32_t height, std::int32_t perMetre)
{
    // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and are stored in 12.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    // The two headers take 14 + 40 = 54 bytes. The vector starts as zeros, so fields left alone,
    // such as the compression, and the green bytes are 0.
    std::vector<std::byte> out(54 + stride * height);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<std::byte>(v >> (8 * i));
        }
    };
    out[0] = std::byte{'B'}, out[1] = std::byte{'M'};
    put32(2, static_cast<std::uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    // A positive height is what marks the rows as stored from the bottom up.
    put32(22, height);
    out[26] = std::byte{1};
    out[28] = std::byte{24};
    put32(38, static_cast<std::uint32_t>(perMetre));
    put32(42, static_cast<std::uint32_t>(perMetre));
    for (std::uint32_t y = 0; y < height; ++y) {
        const bool top = y == height - 1; // rows are stored bottom first
        for (std::uint32_t x = 0; x < width; ++x) {
            std::byte* p = out.data() + 54 + y * stride + x * 3;
            p[0] = top ? std::byte{255} : std::byte{0};
            p[2] = top ? std::byte{0} : std::byte{255};
        }
    }
    return out;
}

} // namespace Lumetra::Testing::Imaging
