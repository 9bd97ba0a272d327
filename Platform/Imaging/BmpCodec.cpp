// Windows bitmaps, read here: no library on the system decodes them with
// their resolution. Uncompressed 1, 4, 8, 16, 24 and 32 bits a pixel, with
// bit-field masks for 16 and 32; every offset is checked against the file.

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "Platform/Imaging/ImagingDetail.h"

namespace Platform::Imaging::Detail {
namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

// Holds the header fields in one shape for both header families. The 12-byte header has no
// compression, resolution, colour count or masks, so the defaults here stand for it.
struct BmpHeader
{
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows top to bottom
    std::uint16_t bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::int32_t xPerMetre = 0;
    std::int32_t yPerMetre = 0;
    // Zero means a full table for the bit depth, for example 16 entries at 4 bits.
    std::uint32_t coloursUsed = 0;
    // A zero mask means the channel is not stored: colour then reads as 0, and alpha stays opaque.
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
};

[[noreturn]] void Damaged(const std::string& why)
{
    throw ImagingError(WINCODEC_ERR_BADIMAGE, "BMP picture damaged: " + why);
}

// Reads little-endian whatever the host's byte order, by starting at the highest byte: 28 00 00 00
// gives 40. The bounds check lets ReadHeader use fixed offsets without testing the file's length
// first.
std::uint32_t U32(std::span<const std::byte> d, std::size_t at)
{
    if (at + 4 > d.size()) {
        Damaged("the file ends inside its header");
    }
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint32_t>(d[at + i]);
    }
    return v;
}

std::uint16_t U16(std::span<const std::byte> d, std::size_t at)
{
    if (at + 2 > d.size()) {
        Damaged("the file ends inside its header");
    }
    return static_cast<std::uint16_t>(static_cast<unsigned>(d[at]) | (static_cast<unsigned>(d[at + 1]) << 8));
}

// Offsets count from the start of the file, where a 14-byte file header comes before the header
// whose size is read at 14.
BmpHeader ReadHeader(std::span<const std::byte> d)
{
    BmpHeader h;
    h.pixelOffset = U32(d, 10);
    h.headerSize = U32(d, 14);
    if (h.headerSize == 12) {
        h.width = U16(d, 18);
        h.height = U16(d, 20);
        h.bitCount = U16(d, 24);
    } else if (h.headerSize >= 40) {
        // The casts to signed 32 bits must come before widening: FFFFFFFF has to become -1, a
        // top-down picture of one row, and not 4294967295.
        h.width = static_cast<std::int32_t>(U32(d, 18));
        h.height = static_cast<std::int32_t>(U32(d, 22));
        h.bitCount = U16(d, 28);
        h.compression = U32(d, 30);
        h.xPerMetre = static_cast<std::int32_t>(U32(d, 38));
        h.yPerMetre = static_cast<std::int32_t>(U32(d, 42));
        h.coloursUsed = U32(d, 46);
        if (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) {
            // Offset 54 is 14 + 40: the masks directly follow the 40-byte header, or are the next
            // fields of a longer one. The fourth is read only if the compression announces alpha
            // or the header is at least 56 bytes long, enough to contain it (40 + 4 * 4).
            for (int i = 0; i < (h.compression == BI_ALPHABITFIELDS || h.headerSize >= 56 ? 4 : 3); ++i) {
                h.masks[i] = U32(d, 54 + 4 * i);
            }
        }
    } else {
        Damaged("unknown header size " + std::to_string(h.headerSize));
    }
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) {
        Damaged("no pixels");
    }
    return h;
}

// A channel's value under a bit-field mask, scaled to 8 bits.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask)
{
    // Without this a zero mask would lead to a shift by 32 and a division by zero.
    if (mask == 0) {
        return 0;
    }
    // The value is shifted down to bit 0 and scaled with rounding. Under the mask 7C00 a stored 16
    // has a maximum of 31, so (16 * 255 + 15) / 31 gives 132, and 31 gives 255.
    std::uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    std::uint32_t max = mask >> std::countr_zero(mask);
    return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

} // namespace

// Works from the header alone. The size is checked in 64 bits before it is narrowed to the 32-bit
// fields; bit depth and compression are left to DecodeBmp.
ImageInfo ProbeBmp(std::span<const std::byte> data, const Limits& limits)
{
    BmpHeader h = ReadHeader(data);
    ImageInfo info;
    info.format = Format::Bmp;
    CheckSize("BMP", static_cast<std::uint64_t>(h.width), static_cast<std::uint64_t>(std::llabs(h.height)),
              limits);
    info.width = static_cast<std::uint32_t>(h.width);
    info.height = static_cast<std::uint32_t>(std::llabs(h.height));
    // A missing, zero or negative resolution becomes 96, which keeps the reported value positive.
    info.dpiX = h.xPerMetre > 0 ? DpiFromPixelsPerMetre(h.xPerMetre) : 96.0;
    info.dpiY = h.yPerMetre > 0 ? DpiFromPixelsPerMetre(h.yPerMetre) : 96.0;
    return info;
}

// Calls ProbeBmp first so that the limits are enforced before anything is allocated, then converts
// each row to four bytes a pixel, top row first. The header is read again because ImageInfo lacks
// the row direction, masks and offsets.
Bitmap DecodeBmp(std::span<const std::byte> data, const Limits& limits)
{
    ImageInfo info = ProbeBmp(data, limits);
    BmpHeader h = ReadHeader(data);
    const unsigned bits = h.bitCount;
    const bool palette = bits == 1 || bits == 4 || bits == 8;
    const bool masked = h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS;
    if (!(palette || bits == 16 || bits == 24 || bits == 32) ||
        !(h.compression == BI_RGB || (masked && !palette))) {
        throw ImagingError(WINCODEC_ERR_BADIMAGE, "BMP picture of " + std::to_string(bits) +
                                                      " bits a pixel with compression " +
                                                      std::to_string(h.compression) + " is not supported");
    }
    // Uncompressed 16-bit pixels are five bits a channel. Filling in masks here lets 16 and 32
    // bits share the mask path below; the alpha mask stays zero, so these pixels come out opaque.
    if (!masked) {
        if (bits == 16) {
            h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
        } else if (bits == 32) {
            h.masks[0] = 0x00FF0000, h.masks[1] = 0x0000FF00,
            h.masks[2] = 0x000000FF; // the fourth byte is unused
        }
    }
    // Rows are padded to whole groups of 32 bits: 5 pixels of 24 bits are 120 bits, which round up
    // to 4 groups, or 16 bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(info.width) * bits + 31) / 32 * 4;
    // The offset is tested first because the subtraction after it would wrap around if the offset
    // lay past the end.
    if (h.pixelOffset > data.size() || stride * info.height > data.size() - h.pixelOffset) {
        Damaged("the file ends before its pixels do (truncated)");
    }
    std::vector<std::array<std::uint8_t, 3>> colours;
    if (palette) {
        const std::size_t entrySize = h.headerSize == 12 ? 3 : 4;
        std::size_t count = h.coloursUsed ? h.coloursUsed : (1u << bits);
        count = std::min<std::size_t>(count, 256);
        std::size_t at = 14 + h.headerSize;
        // Since the pixel offset is already known to lie within the file, ending the table before
        // it also keeps the unchecked reads below in bounds. A full 8-bit table after a 40-byte
        // header needs an offset of at least 54 + 256 * 4 = 1078.
        if (at + count * entrySize > h.pixelOffset) {
            Damaged("the colour table overlaps the pixels");
        }
        for (std::size_t i = 0; i < count; ++i, at += entrySize) {
            colours.push_back({static_cast<std::uint8_t>(data[at]), static_cast<std::uint8_t>(data[at + 1]),
                               static_cast<std::uint8_t>(data[at + 2])});
        }
    }
    Bitmap bitmap = AllocateBitmap(info);
    for (std::uint32_t y = 0; y < info.height; ++y) {
        // A positive height means the bottom row is stored first: with 3 rows, output row 0 comes
        // from stored row 2.
        const std::uint32_t sourceRow = h.height > 0 ? info.height - 1 - y : y;
        const std::byte* in = data.data() + h.pixelOffset + stride * sourceRow;
        std::byte* out = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.stride;
        for (std::uint32_t x = 0; x < info.width; ++x, out += 4) {
            std::uint8_t b = 0, g = 0, r = 0, a = 255;
            if (palette) {
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, pixel 2 is
                // byte 1 shifted by 4, and pixel 3 is byte 1 shifted by 0.
                unsigned index = (static_cast<unsigned>(in[x * bits / 8]) >> (8 - bits - (x * bits) % 8)) &
                                 ((1u << bits) - 1);
                // A table may be shorter than the bit depth allows; an index beyond it leaves the
                // pixel opaque black.
                if (index < colours.size()) {
                    b = colours[index][0], g = colours[index][1], r = colours[index][2];
                }
            } else if (bits == 24) {
                b = static_cast<std::uint8_t>(in[x * 3]), g = static_cast<std::uint8_t>(in[x * 3 + 1]),
                r = static_cast<std::uint8_t>(in[x * 3 + 2]);
            } else {
                std::uint32_t pixel = bits == 16
                                          ? U16(data, static_cast<std::size_t>(in - data.data()) + x * 2)
                                          : U32(data, static_cast<std::size_t>(in - data.data()) + x * 4);
                r = Channel(pixel, h.masks[0]), g = Channel(pixel, h.masks[1]),
                b = Channel(pixel, h.masks[2]);
                if (h.masks[3]) {
                    a = Channel(pixel, h.masks[3]);
                }
            }
            out[0] = static_cast<std::byte>(b);
            out[1] = static_cast<std::byte>(g);
            out[2] = static_cast<std::byte>(r);
            out[3] = static_cast<std::byte>(a);
        }
    }
    return bitmap;
}

} // namespace Platform::Imaging::Detail
