#pragma once

// The value converters of the pages, as plain functions (Qt-free). QML reaches
// them through the Converters singleton (ConverterBridge); the tables are tested
// here without a window.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tasks/Shared/LocalizedPrintTicketOption.h"

namespace Lumetra::Converter {

// ---- Text runs from lightly marked-up text ("<b>…</b>", "<br>", "\n", entities)

struct TextRun
{
    std::string Text;
    bool Bold = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct HtmlToTextInlineConverter
{
    // Plain and bold runs; a missing value gives one empty run, an empty text none.
    static std::vector<TextRun> Convert(const std::optional<std::string>& value);
    // "\\n" and "<br>" to a line break, then "&quot;", "&lt;", "&gt;"; "&amp;" stays.
    static std::string ReplaceHtmlEntities(std::string text);
};

// StringToInlineConverter: the runs of a non-empty text, or one empty run.
std::vector<TextRun> StringToInline(const std::optional<std::string>& value);

// The runs as Qt's StyledText, every run's text HTML-escaped first, so that a
// "<" or "&" in a run (after entity replacement) shows as itself and never
// becomes markup of its own; bold runs in <b>, line breaks as <br>.
std::string RunsToStyledText(const std::vector<TextRun>& runs);

// ---- Booleans

double BooleanToOpacity(std::optional<bool> value);      // 1.0 or 0.3
bool OpacityToBoolean(std::optional<double> value);      // exactly 1.0 gives true

// ARGB of the text colour of an enabled (black on a light theme, white on a dark
// one) or disabled (translucent grey E49B9B9B) text.
std::uint32_t BooleanToTextEnableColor(std::optional<bool> value, bool lightTheme);

// The resource key of a colour or a style for a flag, by the table key; the
// fallback key when the value is not a flag or the key is not in the table.
std::string BooleanToColorKey(std::optional<bool> value, const std::optional<std::string>& key);
std::string BooleanToStyleKey(std::optional<bool> value, const std::optional<std::string>& key);
// ConvertBack: true when the key is in the table and the given resource is the
// table's entry for true.
bool ColorKeyToBoolean(const std::string& resourceKey, const std::optional<std::string>& key);
bool StyleKeyToBoolean(const std::string& resourceKey, const std::optional<std::string>& key);

// ---- Enumerations of radio-button groups

struct EnumMember
{
    std::string_view Name;
    int Value;
};

// The members of the option enum of a table key ("QuietModeType" and the like);
// empty for an unknown key.
const std::vector<EnumMember>& EnumMembers(std::string_view key);

// Convert: whether the value (a member of the enum of `enumKey`) is the member the
// parameter names. A parameter that is not a text, or a value that is no member,
// is logged and gives false.
bool EnumToBoolean(std::string_view enumKey, int value, const std::optional<std::string>& parameter);
// ConvertBack: the member that the parameter names, for a checked button (true)
// of the group of the converter-language key; nothing (the binding writes
// nothing) otherwise, logged.
std::optional<int> BooleanToEnum(std::optional<bool> value, const std::optional<std::string>& parameter,
                                 const std::optional<std::string>& language);

// ---- Fonts

// The font style and weight of an option entry are the task library's own
// enumerations (LocalizedPrintTicketOption's FontStyle and FontWeight).
using Tasks::Shared::FontStyleEnum;
using Tasks::Shared::FontWeightEnum;
// The font style of a FontStyleEnum value, as Qt's QFont::Style number (0 normal,
// 1 italic, 2 oblique); anything else is normal. And back.
int EnumToFontStyle(std::optional<int> value);
FontStyleEnum FontStyleToEnum(std::optional<int> qtStyle);
// The font weight (700 bold, 400 otherwise), and back.
int EnumToFontWeight(std::optional<int> value);
FontWeightEnum FontWeightToEnum(std::optional<int> weight);

// The family to draw a font name in: the name itself, or nothing for the control
// font ("ControlFontFamily"): always when the value is not a text or the parameter
// is not "ComboBox" (when given), and in the font list ("ComboBox") for the symbol
// fonts, whose glyphs would not show their names.
std::optional<std::string> StringToFontFamily(const std::optional<std::string>& value,
                                              const std::optional<std::string>& parameter);
const std::vector<std::string>& SymbolFontNames();

// ---- Colours, rectangles

struct Rgb
{
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
struct IntToColorConverter
{
    // Red, green and blue are the first, second and third pairs of the value's
    // "X6" hexadecimal text; not an integer gives black.
    static Rgb Convert(std::optional<std::int32_t> value);
    static std::int32_t ConvertBackManual(const Rgb& color);
};

// An observable list of exactly four numbers as x, y, width, height (or left, top,
// right, bottom); anything else gives four zeros. The way back is the identity.
std::array<double, 4> ListToFour(const std::optional<std::vector<double>>& value);

}  // namespace Lumetra::Converter
