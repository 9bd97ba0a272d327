/*
 * Exercises the picture codecs from both ends: small files are made in memory and read back
 * through Probe and Decode, and bitmaps are written with EncodePng and EncodeTiff and checked
 * again. Most files to be refused start as good ones whose size fields are overwritten or whose
 * tail is cut off, and ExpectRefused compares the ImagingError they raise. The tables are run with
 * non-fatal checks, so a bad row does not hide the next. What Decode does not show, such as the
 * compression and the kind of alpha, ReadTags fetches with libtiff from a temporary file.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <tiffio.h>
#include <unistd.h>
#include <zlib.h>

#include "Platform/Imaging/ImagingTestSupport.h"

namespace {

using namespace Platform::Imaging;
using namespace Lumetra::Testing::Imaging;

std::vector<std::byte> PngOf(double dpi)
{
    return EncodePng(SolidBitmap(4, 3, 0xFF102030, dpi));
}

// The PNG without its pHYs chunk (length 9: 21 bytes with header and CRC).
std::vector<std::byte> WithoutPhys(std::vector<std::byte> png)
{
    std::string text(reinterpret_cast<const char*>(png.data()), png.size());
    auto at = text.find("pHYs");
    EXPECT_NE(at, std::string::npos);
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC. The search found the
    // type, so the chunk begins 4 bytes earlier. Chunks carry their own CRC, so the rest of the
    // file stays valid.
    png.erase(png.begin() + static_cast<std::ptrdiff_t>(at - 4),
              png.begin() + static_cast<std::ptrdiff_t>(at + 4 + 9 + 4));
    return png;
}

// Writes the value high byte first, as PNG stores its numbers: 50,000 = 0xC350 becomes 00 00 C3
// 50. The four bytes must already exist, since nothing is resized.
void PutBig32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::byte>(value >> (24 - 8 * i));
    }
}

// A PNG whose header claims another size, with a valid CRC, and nothing else changed.
std::vector<std::byte> PngClaiming(std::uint32_t width, std::uint32_t height)
{
    auto png = PngOf(96);
    PutBig32(png, 16, width);
    PutBig32(png, 20, height);
    // The CRC covers the type at offset 12 and the 13 data bytes after it, but not the length
    // before it. It has to be computed after both sizes are written, or the header would count as
    // damaged instead of too large.
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    PutBig32(png, 29, static_cast<std::uint32_t>(crc));
    return png;
}

// Decoding fails with the code, and the message holds the text.
void ExpectRefused(const char* name, const std::vector<std::byte>& data, std::int32_t code,
                   const char* text = "")
{
    // Another exception type passes through and fails the calling test. A decode that succeeds is
    // recorded without leaving the test, so later rows still run.
    try {
        Decode(data, PixelFormat::Bgra8);
        ADD_FAILURE() << name << ": decoded";
    } catch (const ImagingError& error) {
        EXPECT_EQ(error.Code(), code) << name << ": " << error.what();
        EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << name << ": " << error.what();
    }
}

// Probe and Decode must report the same density. PNG counts whole pixels per metre, so 96 dpi is
// stored as 3,780 and gives 3,780 * 0.0254 = 96.012, expected here as 96.01.
TEST(Imaging, ResolutionsComeFromTheFileOr96)
{
    struct Row
    {
        const char* name;
        std::vector<std::byte> data;
        double dpiX, dpiY;
    } rows[] = {
        {"PNG at 300 dpi", PngOf(300), 300, 300},
        {"PNG at 96 dpi (3,780 per metre)", PngOf(96), 96.01, 96.01},
        {"PNG without pHYs", WithoutPhys(PngOf(300)), 96, 96},
        {"JPEG JFIF 72 dpi", MakeJpeg(8, 8, 1, 72), 72, 72},
        {"JPEG JFIF 100 per cm", MakeJpeg(8, 8, 2, 100), 254, 254},
        {"JPEG without resolution", MakeJpeg(8, 8, 0, 0), 96, 96},
    };
    for (const auto& row : rows) {
        ImageInfo info = Probe(row.data);
        // The tolerance is too small for the unrounded 96.012, so rounding to two decimals is part
        // of the check. 300 dpi needs it too: 11,811 per metre is 299.9994.
        EXPECT_NEAR(info.dpiX, row.dpiX, 1e-9) << row.name;
        EXPECT_NEAR(info.dpiY, row.dpiY, 1e-9) << row.name;
        Bitmap bitmap = Decode(row.data, PixelFormat::Bgra8);
        EXPECT_EQ(bitmap.dpiX, info.dpiX) << row.name;
        EXPECT_EQ(bitmap.width, info.width) << row.name;
    }
}

TEST(Imaging, EncodedPngDecodesToTheSamePixels)
{
    Bitmap source = SolidBitmap(5, 2, 0x80FF0000, 300); // half-transparent red
    Bitmap decoded = Decode(EncodePng(source), PixelFormat::Bgra8);
    EXPECT_EQ(decoded.width, 5u);
    EXPECT_EQ(decoded.height, 2u);
    EXPECT_EQ(decoded.pixels, source.pixels);
    Bitmap premultiplied = Decode(EncodePng(source), PixelFormat::Bgra8Premultiplied);
    EXPECT_EQ(static_cast<int>(premultiplied.pixels[2]), 128); // red 255 at alpha 128
}

// The oversized PNGs hold the data of a 4 x 3 picture, so the size error, rather than the damage
// error, shows that the header is judged before the data. 20,000 x 20,000 would need 1.6 GB of
// BGRA.
TEST(Imaging, BadInputIsAClearErrorBeforeAnyPixelBuffer)
{
    struct Row
    {
        const char* name;
        std::vector<std::byte> data;
        std::int32_t code;
        const char* text;
    } rows[] = {
        {"unknown format", std::vector<std::byte>(16, std::byte{'x'}), WINCODEC_ERR_COMPONENTNOTFOUND,
         "unknown signature"},
        {"truncated PNG",
         [] {
             auto p = PngOf(96);
             // The closing IEND chunk has 12 bytes, so a cut of 20 also takes 8 from the chunk
             // before it.
             p.resize(p.size() - 20);
             return p;
         }(),
         WINCODEC_ERR_BADIMAGE, "PNG picture damaged"},
        {"PNG of 50,000 x 50,000", PngClaiming(50'000, 50'000), WINCODEC_ERR_IMAGESIZEOUTOFRANGE, "PNG"},
        {"PNG of 20,000 x 20,000 (too many pixels)", PngClaiming(20'000, 20'000),
         WINCODEC_ERR_IMAGESIZEOUTOFRANGE, "20000 x 20000"},
        {"truncated JPEG",
         [] {
             auto j = MakeJpeg(64, 64, 1, 72);
             j.resize(j.size() / 2);
             return j;
         }(),
         WINCODEC_ERR_BADIMAGE, "JPEG picture damaged"},
    };
    for (const auto& row : rows) {
        ExpectRefused(row.name, row.data, row.code, row.text);
    }
}

TEST(Imaging, AJpegClaiming50000PixelsASideIsRefusedFromItsHeader)
{
    auto jpeg = MakeJpeg(16, 16, 0, 0);
    // The SOF0 segment: FF C0, length, precision, then height and width.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == std::byte{0xFF} && jpeg[i + 1] == std::byte{0xC0}) {
            for (std::size_t at : {i + 5, i + 7}) {
                jpeg[at] = std::byte{0xC3}; // 50,000 = 0xC350
                jpeg[at + 1] = std::byte{0x50};
            }
            break;
        }
    }
    try {
        Probe(jpeg);
        FAIL() << "probed";
    } catch (const ImagingError& error) {
        EXPECT_EQ(error.Code(), WINCODEC_ERR_IMAGESIZEOUTOFRANGE) << error.what();
    }
}

// Densities per metre are multiplied by 0.0254, so 2,835 gives 72.009, expected as 72.01. A GIF
// has just an aspect byte: 17 means (17 + 15) / 64 = 0.5, a pixel half as wide as it is high, so
// the vertical density is half of 96. Byte 0 states no aspect and leaves 96 both ways.
TEST(Imaging, TiffBmpAndGifGiveTheirResolutionAndPixels)
{
    struct Row
    {
        const char* name;
        std::vector<std::byte> data;
        Format format;
        double dpiX, dpiY;
    } rows[] = {
        {"TIFF 200 dpi", MakeTiff(4, 2, RESUNIT_INCH, 200), Format::Tiff, 200, 200},
        {"TIFF 100 per cm", MakeTiff(4, 2, RESUNIT_CENTIMETER, 100), Format::Tiff, 254, 254},
        {"TIFF without resolution", MakeTiff(4, 2, 0, 0), Format::Tiff, 96, 96},
        {"BMP 2,835 per metre", MakeBmp24(3, 2, 2835), Format::Bmp, 72.01, 72.01},
        {"BMP without resolution", MakeBmp24(3, 2, 0), Format::Bmp, 96, 96},
        {"GIF aspect 0", MakeGif(4, 2, 0, false), Format::Gif, 96, 96},
        {"GIF aspect 17", MakeGif(4, 2, 17, false), Format::Gif, 96, 48},
    };
    for (const auto& row : rows) {
        ImageInfo info = Probe(row.data);
        EXPECT_EQ(info.format, row.format) << row.name;
        EXPECT_NEAR(info.dpiX, row.dpiX, 1e-4) << row.name;
        EXPECT_NEAR(info.dpiY, row.dpiY, 1e-4) << row.name;
        Bitmap bitmap = Decode(row.data, PixelFormat::Bgra8);
        EXPECT_EQ(bitmap.width, info.width) << row.name;
        EXPECT_EQ(bitmap.pixels.size(), bitmap.stride * bitmap.height) << row.name;
    }

    // Pixel values: the top row of the bitmap is blue, the next red.
    Bitmap bmp = Decode(MakeBmp24(3, 2, 0), PixelFormat::Bgra8);
    // The file stores its bottom row first, so blue comes first only if Decode turns the rows
    // round. Bytes run blue, green, red, alpha, which makes stride + 2 the red of the second row.
    EXPECT_EQ(static_cast<int>(bmp.pixels[0]), 255);
    EXPECT_EQ(static_cast<int>(bmp.pixels[bmp.stride + 2]), 255);
    // A half-transparent red TIFF pixel: straight or premultiplied as asked.
    auto tiff = MakeTiff(1, 1, 0, 0, 128);
    EXPECT_EQ(static_cast<int>(Decode(tiff, PixelFormat::Bgra8Premultiplied).pixels[2]), 128);
    EXPECT_EQ(static_cast<int>(Decode(tiff, PixelFormat::Bgra8).pixels[2]), 255);
    // The transparent index of a GIF stays transparent.
    Bitmap gif = Decode(MakeGif(4, 1, 0, true), PixelFormat::Bgra8);
    // The left two of the four pixels are opaque red, the right two have the transparent index.
    // Byte 3 is the alpha of the first pixel, byte 15 that of the last.
    EXPECT_EQ(static_cast<int>(gif.pixels[3]), 255);
    EXPECT_EQ(static_cast<int>(gif.pixels[2]), 255);
    EXPECT_EQ(static_cast<int>(gif.pixels[3 * 4 + 3]), 0);
}

TEST(Imaging, OversizedOrTruncatedTiffBmpAndGifAreRefused)
{
    auto bigBmp = MakeBmp24(2, 2, 0);
    bigBmp[18] = std::byte{0x50}, bigBmp[19] = std::byte{0xC3}; // width 50,000
    bigBmp[22] = std::byte{0x50}, bigBmp[23] = std::byte{0xC3}; // height 50,000
    auto bigGif = MakeGif(4, 2, 0, false);
    // Only the logical screen, right after the 6-byte signature, is enlarged; the image descriptor
    // further on keeps its 4 x 2.
    bigGif[6] = std::byte{0x50}, bigGif[7] = std::byte{0xC3};
    bigGif[8] = std::byte{0x50}, bigGif[9] = std::byte{0xC3};
    auto shortBmp = MakeBmp24(16, 16, 0);
    shortBmp.resize(shortBmp.size() - 10);
    auto shortGif = MakeGif(16, 16, 0, false);
    // Signature, screen and colour table take 6 + 7 + 6 = 19 bytes, so the file ends just after
    // the byte that opens the image descriptor.
    shortGif.resize(20);
    auto shortTiff = MakeTiff(16, 16, 0, 0);
    shortTiff.resize(12);
    struct Row
    {
        const char* name;
        std::vector<std::byte> data;
        std::int32_t code;
    } rows[] = {
        {"TIFF 50,000 pixels wide", MakeTiff(50'000, 1, 0, 0), WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
        {"BMP of 50,000 x 50,000", bigBmp, WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
        {"GIF of 50,000 x 50,000", bigGif, WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
        {"truncated BMP", shortBmp, WINCODEC_ERR_BADIMAGE},
        {"truncated GIF", shortGif, WINCODEC_ERR_BADIMAGE},
        {"truncated TIFF", shortTiff, WINCODEC_ERR_BADIMAGE},
    };
    // The TIFF is a complete file of just 50,000 pixels, so the length of its side alone must get
    // it refused.
    for (const auto& row : rows) {
        ExpectRefused(row.name, row.data, row.code);
    }
}

// The most resident memory this process has had, in bytes.
std::uint64_t PeakResidentBytes()
{
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so the
    // difference of two readings cannot wrap below zero.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024u;
}

std::vector<std::byte> BytesOf(std::initializer_list<int> values)
{
    std::vector<std::byte> bytes;
    for (int value : values) {
        bytes.push_back(static_cast<std::byte>(value));
    }
    return bytes;
}

// A GIF whose screen claims 16,384 x 16,384 pixels (1 GiB of BGRA, within the
// limits) is refused as damaged when no image follows, or when its image has
// no data, without taking the screen's memory first.
TEST(Imaging, GifScreenMemoryIsTakenOnlyForAnImageThatIsThere)
{
    // "GIF89a", the screen 16,384 x 16,384 without a colour table, the trailer:
    // 16 bytes with two bytes of padding.
    const auto headerOnly =
        BytesOf({'G', 'I', 'F', '8', '9', 'a', 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00, ';', 0x00, 0x00});
    // The same screen with a two-colour table and an image descriptor of the
    // whole screen, then the code size and the end of the data.
    const auto imageWithoutData = BytesOf({'G',  'I',  'F',  '8',  '9',  'a',  0x00, 0x40, 0x00, 0x40, 0x80,
                                           0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, ',',  0x00, 0x00,
                                           0x00, 0x00, 0x00, 0x40, 0x00, 0x40, 0x00, 0x02, 0x00, ';'});
    struct Row
    {
        const char* name;
        std::vector<std::byte> data;
        const char* text;
    } rows[] = {
        {"screen without an image", headerOnly, "no image"},
        {"image without data", imageWithoutData, "GIF picture damaged"},
    };
    for (const auto& row : rows) {
        const std::uint64_t before = PeakResidentBytes();
        ExpectRefused(row.name, row.data, WINCODEC_ERR_BADIMAGE, row.text);
        // The whole screen would take 16,384 * 16,384 * 4 bytes = 1 GiB, four times the growth
        // allowed here.
        EXPECT_LT(PeakResidentBytes() - before, 256ull << 20) << row.name;
    }
}

struct TiffTags
{
    std::uint16_t samples = 0, compression = 0, photometric = 0, extra = 0, exifColourSpace = 0;
    // Starts as true so that a file that cannot be opened fails the check for an absent resolution
    // instead of passing it.
    bool hasResolution = true;
};

TiffTags ReadTags(const std::vector<std::byte>& tiffBytes)
{
    char path[] = "/tmp/lumetra-tiff-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_EQ(write(fd, tiffBytes.data(), tiffBytes.size()), static_cast<ssize_t>(tiffBytes.size()));
    close(fd);
    TiffTags tags;
    TIFF* tif = TIFFOpen(path, "r");
    EXPECT_TRUE(tif);
    if (tif) {
        TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &tags.samples);
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &tags.compression);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &tags.photometric);
        std::uint16_t count = 0;
        std::uint16_t* extra = nullptr;
        // The array belongs to the open TIFF, so its value is copied before the file is closed.
        if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &extra) && count == 1) {
            tags.extra = extra[0];
        }
        float resolution = 0;
        tags.hasResolution = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &resolution) != 0;
        toff_t exif = 0;
        // Reading the EXIF directory makes it the current one, so the tags of the picture itself
        // have to be read before this.
        if (TIFFGetField(tif, TIFFTAG_EXIFIFD, &exif) && TIFFReadEXIFDirectory(tif, exif)) {
            TIFFGetField(tif, EXIFTAG_COLORSPACE, &tags.exifColourSpace);
        }
        TIFFClose(tif);
    }
    std::remove(path);
    return tags;
}

TEST(Imaging, EncodedTiffIsAssociatedAlphaDeflateWithoutResolutionAndSaysSrgb)
{
    Bitmap page = SolidBitmap(300, 40, 0x80FF0000, 150); // half-transparent red
    auto colour = EncodeTiff(page, {});
    TiffTags tags = ReadTags(colour);
    EXPECT_EQ(tags.samples, 4);
    EXPECT_EQ(tags.compression, COMPRESSION_ADOBE_DEFLATE);
    EXPECT_EQ(tags.extra, EXTRASAMPLE_ASSOCALPHA);
    // The page has 150 dpi, but the file must not carry it.
    EXPECT_FALSE(tags.hasResolution);
    EXPECT_EQ(tags.exifColourSpace, 1);
    Bitmap decoded = Decode(colour, PixelFormat::Bgra8Premultiplied);
    EXPECT_EQ(decoded.width, 300u);
    EXPECT_EQ(static_cast<int>(decoded.pixels[2]), 128);
    EXPECT_EQ(static_cast<int>(decoded.pixels[3]), 128);

    auto grey = EncodeTiff(page, {.gray = true});
    tags = ReadTags(grey);
    EXPECT_EQ(tags.samples, 1);
    EXPECT_EQ(tags.photometric, PHOTOMETRIC_MINISBLACK);
    Bitmap greyPixels = Decode(grey, PixelFormat::Gray8);
    EXPECT_EQ(greyPixels.format, PixelFormat::Gray8);
    // The grey value weighs the premultiplied red, 128, by 299 / 1000, and adding 500 rounds to
    // the nearest: 38,772 / 1,000 = 38. Straight red, 255, would give 76, so this tells the two
    // apart.
    EXPECT_EQ(static_cast<int>(greyPixels.pixels[0]), (299 * 128 + 500) / 1000); // 38

    // The quick level writes the same pixels.
    auto quick = EncodeTiff(page, {.fast = true});
    EXPECT_EQ(ReadTags(quick).compression, COMPRESSION_ADOBE_DEFLATE);
    // Deflate loses nothing, so the level may change the size of the file but not a pixel.
    EXPECT_EQ(Decode(quick, PixelFormat::Bgra8Premultiplied).pixels, decoded.pixels);
}

} // namespace
