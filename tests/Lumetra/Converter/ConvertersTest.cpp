/*
 * Checks the converters between stored settings and what controls show: marked-up text, opacity,
 * colours, style keys, radio groups and fonts. Most tests compare literal inputs with literal
 * results, and several also run the reverse conversion to show that a pair agrees. Much of the
 * coverage is about fallbacks, that is, what a missing value, an unknown name or a list of the
 * wrong length turns into. The last test joins two libraries by passing the option entries'
 * enumeration values through the converters as plain integers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Converter/Converters.h"
#include "Tasks/Shared/LocalizedPrintTicketOption.h"

namespace Lumetra::Converter {
namespace {

using Runs = std::vector<TextRun>;

TEST(ConvertersTest, MarkedUpTextBecomesRuns)
{
    struct Row
    {
        std::optional<std::string> Text;
        Runs Expected;
    };
    // Null gives one empty plain run, but an empty string gives no runs. A tag without its partner
    // stays as literal text, and &amp; is left undecoded while &quot;, &lt; and &gt; are decoded.
    const Row rows[] = {
        {std::nullopt, {{"", false}}},
        {"", {}},
        {"a<b>b</b>c", {{"a", false}, {"b", true}, {"c", false}}},
        {"<b>bold</b>", {{"bold", true}}},
        {"one<br>two", {{"one\ntwo", false}}},
        {"line\\nnext", {{"line\nnext", false}}},
        {"open <b>without close", {{"open <b>without close", false}}},
        {"&quot;x&quot; &lt;y&gt; &amp;", {{"\"x\" <y> &amp;", false}}},
        {"stray</b> then <b>bold</b>", {{"stray</b> then ", false}, {"bold", true}}},
    };
    for (const auto& row : rows) {
        // The input is printed on failure, since the loop would otherwise not show which row
        // broke.
        EXPECT_EQ(HtmlToTextInlineConverter::Convert(row.Text), row.Expected) << row.Text.value_or("(none)");
    }
    // Unlike Convert, StringToInline turns an empty string into one empty run.
    EXPECT_EQ(StringToInline(std::string()), (Runs{{"", false}}));
}

TEST(ConvertersTest, StyledTextEscapesPlainRunsSoTheyCannotAddMarkup)
{
    const auto runs = HtmlToTextInlineConverter::Convert(std::string("&lt;img src=x&gt; & <b>R&amp;D</b>"));
    // Convert decodes &lt; to < but keeps &amp; as it is. Escaping then turns the < back into
    // &lt;, and the kept R&amp;D into R&amp;amp;D, so the styled text displays the run's exact
    // characters.
    EXPECT_EQ(RunsToStyledText(runs), "&lt;img src=x&gt; &amp; <b>R&amp;amp;D</b>");
    EXPECT_EQ(RunsToStyledText({{"a\nb", false}}), "a<br>b");
}

TEST(ConvertersTest, OpacityColourAndListTables)
{
    EXPECT_EQ(BooleanToOpacity(true), 1.0);
    EXPECT_EQ(BooleanToOpacity(false), 0.3);
    EXPECT_EQ(BooleanToOpacity(std::nullopt), 0.3);
    EXPECT_TRUE(OpacityToBoolean(1.0));
    EXPECT_FALSE(OpacityToBoolean(0.3));

    // 12566463 is 0xBFBFBF, and 0xBF is 191, so the three channels are equal. The value 255 below
    // shows that the lowest byte is blue.
    EXPECT_EQ(IntToColorConverter::Convert(12566463), (Rgb{191, 191, 191}));
    EXPECT_EQ(IntToColorConverter::ConvertBackManual(Rgb{191, 191, 191}), 12566463);
    EXPECT_EQ(IntToColorConverter::Convert(255), (Rgb{0, 0, 255}));
    EXPECT_EQ(IntToColorConverter::Convert(std::nullopt), (Rgb{0, 0, 0}));
    // "X6" of a value beyond 24 bits has more digits; only the first six are read.
    EXPECT_EQ(IntToColorConverter::Convert(0x1234567), (Rgb{0x12, 0x34, 0x56}));

    EXPECT_EQ(BooleanToTextEnableColor(true, true), 0xFF000000u);
    EXPECT_EQ(BooleanToTextEnableColor(true, false), 0xFFFFFFFFu);
    EXPECT_EQ(BooleanToTextEnableColor(false, true), 0xE49B9B9Bu);

    EXPECT_EQ(ListToFour(std::vector<double>{1, 2, 3, 4}), (std::array<double, 4>{1, 2, 3, 4}));
    // A list that is one short is not padded: the result is four zeros, and 1, 2 and 3 are
    // dropped.
    EXPECT_EQ(ListToFour(std::vector<double>{1, 2, 3}), (std::array<double, 4>{0, 0, 0, 0}));
}

TEST(ConvertersTest, StyleAndColourKeysByTable)
{
    EXPECT_EQ(BooleanToStyleKey(true, "NumberTextBox"), "CustomErrorNumberTextBoxStyle");
    EXPECT_EQ(BooleanToStyleKey(false, "StringTextBox"), "CustomLengthTextBoxStlye");
    // An unknown control name gives the general text box key, even with the error flag set.
    EXPECT_EQ(BooleanToStyleKey(true, "Unknown"), "CustomTextBoxStyle");
    EXPECT_TRUE(StyleKeyToBoolean("CustomErrorPasswordBoxStyle", "StringPasswordBox"));
    EXPECT_FALSE(StyleKeyToBoolean("CustomPasswordBoxStyle", "StringPasswordBox"));
    EXPECT_EQ(BooleanToColorKey(true, "OutOfRangeMessageForeground"), "ErrorControlBorderBrushColor");
    EXPECT_EQ(BooleanToColorKey(std::nullopt, "Foreground"), "StandardControlForeGroundColor");
    EXPECT_TRUE(ColorKeyToBoolean("AccentControlForeGroundColor", "Foreground"));
}

TEST(ConvertersTest, RadioGroupsByEnumTable)
{
    // The number behind "ON" in QuietModeType; "USEDEVICESETTINGS" is 3.
    const int on = 2;
    EXPECT_TRUE(EnumToBoolean("QuietModeType", on, "ON"));
    EXPECT_FALSE(EnumToBoolean("QuietModeType", on, "USEDEVICESETTINGS"));
    EXPECT_FALSE(EnumToBoolean("QuietModeType", on, std::nullopt));
    EXPECT_FALSE(EnumToBoolean("QuietModeType", 0, "ON"));  // 0 is no member of this enum
    EXPECT_EQ(BooleanToEnum(true, "USEDEVICESETTINGS", "QuietModeType"), 3);
    EXPECT_EQ(BooleanToEnum(true, "ReducePaperCurl", "ImprovePrintOutputType"), 1);
    // An unchecked button yields no value rather than zero, so it cannot be mistaken for a choice.
    // A missing enum name also yields none.
    EXPECT_EQ(BooleanToEnum(false, "ON", "QuietModeType"), std::nullopt);
    EXPECT_EQ(BooleanToEnum(true, "ON", std::nullopt), std::nullopt);
    EXPECT_EQ(EnumMembers("Orientation").size(), 2u);
}

TEST(ConvertersTest, FontsByName)
{
    // A symbol font is withheld for "ComboBox" but returned when no parameter is given. The name
    // match is case-sensitive, so "wingdings" passes, while the parameter "Other" gives nothing
    // even for Arial.
    EXPECT_EQ(StringToFontFamily("Wingdings", "ComboBox"), std::nullopt);
    EXPECT_EQ(StringToFontFamily("Wingdings", std::nullopt), "Wingdings");
    EXPECT_EQ(StringToFontFamily("wingdings", "ComboBox"), "wingdings");
    EXPECT_EQ(StringToFontFamily("Arial", "Other"), std::nullopt);
    EXPECT_EQ(StringToFontFamily(std::nullopt, "ComboBox"), std::nullopt);
    EXPECT_EQ(SymbolFontNames().size(), 15u);
    EXPECT_EQ(EnumToFontWeight(static_cast<int>(FontWeightEnum::Bold)), 700);
    // A missing weight falls back to normal, 400.
    EXPECT_EQ(EnumToFontWeight(std::nullopt), 400);
    EXPECT_EQ(FontStyleToEnum(EnumToFontStyle(static_cast<int>(FontStyleEnum::Oblique))), FontStyleEnum::Oblique);
}

// A font-style entry of the option lists is drawn in the style its option
// names: the entry's FontStyle (the task library's enumeration) through the
// converter gives Qt's style of that name (0 normal, 1 italic, 2 oblique).
TEST(ConvertersTest, FontStyleEntriesDrawInTheirOwnStyle)
{
    const struct
    {
        const char* StyleName;
        int QtStyle;
        int QtWeight;
    } rows[] = {
        {"Regular", 0, 400},
        {"Italic", 1, 400},
        {"Bold", 0, 700},
        {"BoldItalic", 1, 700},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.StyleName);
        Tasks::Shared::LocalizedPrintTicketOption entry(row.StyleName, false);
        // The style name sets both fields: "BoldItalic" must end as style 1 and weight 700.
        entry.ChangeFontStyle(row.StyleName);
        // The entry's enumeration and the converter's are separate types, so values cross as int.
        // This holds only while both number their members alike.
        EXPECT_EQ(EnumToFontStyle(static_cast<int>(entry.FontStyle)), row.QtStyle);
        EXPECT_EQ(EnumToFontWeight(static_cast<int>(entry.FontWeight)), row.QtWeight);
        EXPECT_EQ(static_cast<int>(FontStyleToEnum(row.QtStyle)), static_cast<int>(entry.FontStyle));
    }
    // No row above produces Oblique, so it is checked directly. The 7 below matches no style and
    // falls back to 0.
    EXPECT_EQ(EnumToFontStyle(static_cast<int>(Tasks::Shared::FontStyleEnum::Oblique)), 2);
    EXPECT_EQ(EnumToFontStyle(7), 0);
}

}  // namespace
}  // namespace Lumetra::Converter
