/*
 * Checks PixelConverter on bitmaps small enough to follow by hand. Numbered fills a bitmap with
 * its own pixel numbers, a rotation moves them in place, and Numbers reads them back, so an
 * expectation is just an order of numbers. The colour tests use written-out bytes instead, in the
 * order blue, green, red, alpha, with the colours already multiplied by alpha.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Tasks/Bitmaps/PixelConverter.h"

using Tasks::PixelConverter;
using Tasks::SoftwareBitmap;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// A bitmap whose pixel number n (row by row) is (n, n, n, 255).
SoftwareBitmap Numbered(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> pixels;
    for (uint32_t n = 0; n < width * height; ++n) {
        // The cast wraps at 256, so the numbers are unique only in bitmaps of up to 256 pixels.
        const uint8_t value = static_cast<uint8_t>(n);
        pixels.insert(pixels.end(), {value, value, value, 255});
    }
    return SoftwareBitmap(width, height, std::move(pixels));
}

// The pixel numbers of a bitmap made by Numbered, row by row.
std::vector<int> Numbers(const SoftwareBitmap& bitmap)
{
    std::vector<int> numbers;
    // Moves on by four bytes per pixel; the first one is enough because Numbered repeats the value
    // in all three colours.
    for (size_t i = 0; i < bitmap.Pixels().size(); i += 4) {
        numbers.push_back(bitmap.Pixels()[i]);
    }
    return numbers;
}

} // namespace

TEST(PixelConverterTest, RotatingCounterClockwiseTurnsAWideBitmapIntoATallOne)
{
    // 0 1 2          2 5
    // 3 4 5   --->   1 4
    //                0 3
    SoftwareBitmap bitmap = Numbered(3, 2);
    PixelConverter::Rotate90CounterClockWise32bppBitmap(bitmap);
    EXPECT_EQ(bitmap.PixelWidth(), 2u);
    EXPECT_EQ(bitmap.PixelHeight(), 3u);
    EXPECT_THAT(Numbers(bitmap), ElementsAre(2, 5, 1, 4, 0, 3));

    // Four quarter turns give the picture back.
    SoftwareBitmap tall = Numbered(2, 5);
    // Each turn swaps width and height, so the bitmap is 5 x 2 after an odd number of turns and 2
    // x 5 again after the fourth.
    for (int turn = 0; turn < 4; ++turn) {
        PixelConverter::Rotate90CounterClockWise32bppBitmap(tall);
    }
    EXPECT_EQ(tall.PixelWidth(), 2u);
    EXPECT_EQ(tall.PixelHeight(), 5u);
    EXPECT_THAT(Numbers(tall), ElementsAreArray(Numbers(Numbered(2, 5))));
}

TEST(PixelConverterTest, ReversingTurnsTheBitmapHalfWay)
{
    SoftwareBitmap bitmap = Numbered(3, 2);
    PixelConverter::XYReverse32bppBitmap(bitmap);
    EXPECT_EQ(bitmap.PixelWidth(), 3u);
    EXPECT_EQ(bitmap.PixelHeight(), 2u);
    EXPECT_THAT(Numbers(bitmap), ElementsAre(5, 4, 3, 2, 1, 0));
}

TEST(PixelConverterTest, ColourWithAlphaIsComposedOverWhite)
{
    struct Case
    {
        uint8_t colour, alpha, expected;
    };
    // White adds 255 - alpha to the premultiplied colour: 40 + 127 = 167, while 100 + 205 = 305 is
    // held at 255.
    const Case cases[] = {{200, 255, 200}, {0, 0, 255}, {100, 50, 255}, {0, 255, 0}, {40, 128, 167}};
    for (const Case& c : cases) {
        EXPECT_EQ(PixelConverter::CompColorWithAlpha(c.colour, c.alpha), c.expected)
            << int(c.colour) << ", " << int(c.alpha);
    }
}

TEST(PixelConverterTest, ConversionsToRgbAndGreyTreatTransparentBlackAsWhite)
{
    // Transparent black; opaque blue 200, green 100, red 50; half-covered
    // premultiplied grey 64 at alpha 128.
    const SoftwareBitmap bitmap(3, 1, {0, 0, 0, 0, 200, 100, 50, 255, 64, 64, 64, 128});
    // Red and blue change places, so 200, 100, 50 becomes 50, 100, 200. The grey gives 64 + 127 =
    // 191 and keeps its alpha of 128, while the transparent pixel comes out opaque.
    EXPECT_THAT(PixelConverter::ConvertBGRAToRGB(bitmap),
                ElementsAre(255, 255, 255, 255, 50, 100, 200, 255, 191, 191, 191, 128));
    // (30 x 50 + 59 x 100 + 11 x 200) / 100 = 96; composed 191 stays 191.
    EXPECT_THAT(PixelConverter::ConvertBGRAToGrayscale(bitmap),
                ElementsAre(255, 255, 255, 0, 96, 96, 96, 0, 191, 191, 191, 0));
}

TEST(PixelConverterTest, BuffersOfFewerBytesPerPixelTakeTheFirstBytes)
{
    const std::vector<uint8_t> buffer = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_THAT(PixelConverter::GetBuffer8bppGrayscale(buffer), ElementsAre(1, 5));
    EXPECT_THAT(PixelConverter::GetBuffer16bppGrayscale(buffer), ElementsAre(1, 1, 5, 5));
    // The bytes keep their order here, unlike in ConvertBGRAToRGB.
    EXPECT_THAT(PixelConverter::GetBuffer24bppRGB(buffer), ElementsAre(1, 2, 3, 5, 6, 7));
}
