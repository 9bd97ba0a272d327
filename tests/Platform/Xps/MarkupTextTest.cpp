// Markup text written by the page writer: colours and escaped attribute values.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Platform/Xps/MarkupText.h"

namespace {

using namespace Platform::Xps;

TEST(MarkupText, SrgbColoursAreWrittenAsUpperCaseHexadecimal)
{
    // Each text is both the expected output and the input of the way back, so it has to be in
    // upper case with all eight digits.
    const struct
    {
        std::uint32_t argb;
        const char* text;
    } cases[] = {
        {0xFF000000u, "#FF000000"}, {0x00000000u, "#00000000"}, {0x80FF0A09u, "#80FF0A09"},
        {0x12ABCDEFu, "#12ABCDEF"}, {0xF0E1D2C3u, "#F0E1D2C3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Markup::FormatColor(Color::FromArgb(c.argb)), c.text);
        EXPECT_EQ(Markup::FormatColor(*Markup::ParseSimpleColor(c.text)), c.text);
    }
}

TEST(MarkupText, SrgbColoursAreReadInEachHexadecimalFormAndOthersRefused)
{
    // An empty optional marks a text that must be refused. In the short forms each digit is
    // doubled: #F0A gives FF, 00, AA with full alpha, and #8F0a gives alpha 88 as well. Spaces
    // around a colour are accepted, spaces inside it are not.
    const struct
    {
        const char* text;
        std::optional<std::uint32_t> argb;
    } cases[] = {
        {"#FF000000", 0xFF000000u}, {"#80ff0a09", 0x80FF0A09u}, {"#12AbCdEf", 0x12ABCDEFu},
        {"#0a0B0c", 0xFF0A0B0Cu},   {"#F0A", 0xFFFF00AAu},       {"#8F0a", 0x88FF00AAu},
        {" #FFFFFF ", 0xFFFFFFFFu}, {"#", std::nullopt},         {"#12345", std::nullopt},
        {"#123456789", std::nullopt}, {"#GG0000", std::nullopt}, {"FF000000", std::nullopt},
        {"#FF 0000", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto color = Markup::ParseSimpleColor(c.text);
        // Stopping here on a mismatch keeps the dereference of the expected value below valid.
        ASSERT_EQ(color.has_value(), c.argb.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(Markup::FormatColor(*color), Markup::FormatColor(Color::FromArgb(*c.argb))) << c.text;
        }
    }
}

TEST(MarkupText, AttributeValuesAreEscapedWhereverTheSpecialCharactersStand)
{
    const std::string run(20, 'x'); // past one block of the scan
    const struct
    {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"", ""},
        {"plain text, no escapes", "plain text, no escapes"},
        {"&<>\"\t\n\r", "&amp;&lt;&gt;&quot;&#9;&#10;&#13;"},
        {"a&b", "a&amp;b"},
        {run + "<" + run, run + "&lt;" + run},
        {run + run + "\"", run + run + "&quot;"},
        {"'apostrophes' stay", "'apostrophes' stay"},
        {"\xC3\xA9t\xC3\xA9 & caf\xC3\xA9", "\xC3\xA9t\xC3\xA9 &amp; caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        std::string out = "prefix:";
        // The text is added behind what the string already holds, so the prefix must survive.
        Markup::AppendEscaped(out, c.text);
        EXPECT_EQ(out, "prefix:" + c.escaped) << c.text;
    }
    // A special character at every place of texts a few blocks long, the
    // last ones included (the end of a text is looked at as one block).
    for (std::size_t size = 1; size <= 40; ++size) {
        // Moving one quote through every position reaches each block boundary and each length of
        // the remaining tail.
        for (std::size_t at = 0; at < size; ++at) {
            std::string text(size, 'x');
            text[at] = '"';
            // One character becomes the six of &quot;, so the result is five longer than the
            // input. Size 3 with the quote at 1 gives eight characters: x&quot;x.
            std::string expected(size - 1 + 6, 'x');
            expected.replace(at, 6, "&quot;");
            std::string out;
            Markup::AppendEscaped(out, text);
            ASSERT_EQ(out, expected) << size << " " << at;
        }
    }
}

} // namespace
