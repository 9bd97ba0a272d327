/*
 * Runs the number parsers, the rounding and the fixed-point formatter over tables of inputs and
 * compares the results with exact expectations. The parsers and TruncateToInt32 signal refusal
 * with an empty optional, so std::nullopt in a table means refused, not zero. Rounding and
 * formatting work on the binary value a double really holds, which decides what counts as a tie.
 * The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "Platform/Text/NumberFormat.h"

using namespace Platform::Text;

TEST(NumberFormatTest, ParseInt32AcceptsWhiteSpaceAndOneSignOnly)
{
    struct Case
    {
        const char* text;
        std::optional<int32_t> expected;
    };
    // Both ends of the int32 range are accepted and the next number beyond either end is refused,
    // not wrapped or clamped. The twenty-digit row would overflow even a 64-bit accumulator.
    const Case cases[] = {
        {"25", 25},
        {" 30", 30},
        {"30\t\n", 30},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"1.0", std::nullopt},
        {"1,000", std::nullopt},
        {"abc", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInt32(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(NumberFormatTest, ParseDoubleTakesDecimalNumbersButNoSpecialValues)
{
    struct Case
    {
        const char* text;
        std::optional<double> expected;
    };
    // Digits on one side of the point are enough, but "." has none and "1e" lacks its exponent.
    // "1e999" exceeds the range of double and is refused instead of becoming infinity.
    const Case cases[] = {
        {"8.1", 8.1},
        {" 10 ", 10.0},
        {"-0.5", -0.5},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"2.5E-1", 0.25},
        {"0.0005", 0.0005},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"8,1", std::nullopt},
        {"inf", std::nullopt},
        {"Infinity", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e999", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDouble(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(NumberFormatTest, RoundHalfToEvenRoundsTiesToTheEvenNeighbour)
{
    struct Case
    {
        double value;
        int digits;
        double expected;
    };
    // 0.125 is 1/8, so scaling by 100 gives exactly 12.5 and the even neighbour 12 wins; 37.5 goes
    // to 38 by the same rule. At 1e17 doubles are 16 apart, so there is no fraction to round.
    const Case cases[] = {
        {0.125, 2, 0.12}, // exact tie, down to even
        {0.375, 2, 0.38}, // exact tie, up to even
        {2.5, 0, 2.0},       {3.5, 0, 4.0},        {-2.5, 0, -2.0},
        {205.74, 2, 205.74}, {1.005, 2, 1.0}, // 1.00499… in binary
        {25.4, 2, 25.4},     {123.456, 2, 123.46}, {1e17, 2, 1e17},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundHalfToEven(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
    }
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::nan(""), 2)));
}

TEST(NumberFormatTest, TruncateToInt32CutsTowardZeroAndRefusesWhatDoesNotFit)
{
    EXPECT_EQ(TruncateToInt32(0.5), 0);
    EXPECT_EQ(TruncateToInt32(-0.9), 0);
    EXPECT_EQ(TruncateToInt32(205740.9999), 205740);
    EXPECT_EQ(TruncateToInt32(-1.5), -1);
    // The range applies to the value after the cut: 2147483647.9 becomes the maximum and fits,
    // 2147483648.0 does not. Converting an out-of-range double to int32_t is undefined in C++, so
    // it has to be refused before a cast.
    EXPECT_EQ(TruncateToInt32(2147483647.9), 2147483647);
    EXPECT_EQ(TruncateToInt32(-2147483648.5), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TruncateToInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(TruncateToInt32(-2147483649.0), std::nullopt);
    EXPECT_EQ(TruncateToInt32(1e300), std::nullopt);
    EXPECT_EQ(TruncateToInt32(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(TruncateToInt32(std::nan("")), std::nullopt);
}

TEST(NumberFormatTest, FormatFixedWritesTheExactValueWithAPoint)
{
    EXPECT_EQ(FormatFixed(25.4, 2), "25.40");
    // The double nearest 2.675 lies slightly below it, so this is no tie and goes down. 0.125 and
    // -1.5 are exact ties and go to the even digit.
    EXPECT_EQ(FormatFixed(2.675, 2), "2.67");
    EXPECT_EQ(FormatFixed(0.125, 2), "0.12");
    EXPECT_EQ(FormatFixed(-1.5, 0), "-2");
    EXPECT_EQ(FormatFixed(1234567.891, 1), "1234567.9");
    EXPECT_EQ(FormatFixed(1e20, 2), "100000000000000000000.00");
}
