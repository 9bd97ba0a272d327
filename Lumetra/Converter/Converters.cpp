/*
 * Maps view-model values to what the pages draw (text runs, opacities, resource keys, fonts,
 * colours) and, for several of them, back again. Marked-up text passes through StringToInline,
 * which splits it into runs and decodes them, and then RunsToStyledText, which escapes the runs
 * and writes fresh tags. Flags and radio buttons are resolved by exact, case-sensitive lookup in
 * constant tables that both directions share, so one table edit changes both. Missing or unknown
 * input leads to a fallback value, not an exception. Nothing is kept between calls except tables
 * that never change.
 */
#include "Lumetra/Converter/Converters.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Views/Logic/LinkText.h"

namespace Lumetra::Converter {

using Base::LogUi;

namespace {

// Copies the stretches between matches into a new string in one pass. Inserted text is not
// searched again, so a replacement that contains the pattern cannot loop. The pattern must not be
// empty, or the search would never advance.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start).append(to);
        start = at + from.size();
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}


struct KeyPair
{
    std::string_view Key;
    std::string_view ForTrue;
    std::string_view ForFalse;
};

constexpr KeyPair kColorTable[] = {
    {"Foreground", "AccentControlForeGroundColor", "StandardControlForeGroundColor"},
    {"OutOfRangeMessageForeground", "ErrorControlBorderBrushColor", "TextForeGroundlightColor"},
};
constexpr std::string_view kColorFallback = "StandardControlForeGroundColor";

constexpr KeyPair kStyleTable[] = {
    {"TextBox", "CustomErrorTextBoxStyle", "CustomTextBoxStyle"},
    {"NumberTextBox", "CustomErrorNumberTextBoxStyle", "CustomNumberTextBoxStyle"},
    {"StringTextBox", "CustomLengthErrorTextBoxStlye", "CustomLengthTextBoxStlye"},
    {"StringPasswordBox", "CustomErrorPasswordBoxStyle", "CustomPasswordBoxStyle"},
};
constexpr std::string_view kStyleFallback = "CustomTextBoxStyle";

// The array size is deduced, so rows can be added without touching a count. The returned pointer
// refers to a constant table and stays valid; null means a missing or unlisted key.
template <std::size_t N>
const KeyPair* FindKey(const KeyPair (&table)[N], const std::optional<std::string>& key)
{
    if (!key) {
        return nullptr;
    }
    for (const auto& row : table) {
        if (row.Key == *key) {
            return &row;
        }
    }
    return nullptr;
}

// A missing flag is not the same as false. For "OutOfRangeMessageForeground", false gives
// "TextForeGroundlightColor", while a missing flag gives the fallback
// "StandardControlForeGroundColor".
template <std::size_t N>
std::string KeyFor(const KeyPair (&table)[N], std::string_view fallback, std::optional<bool> value,
                   const std::optional<std::string>& key)
{
    const KeyPair* row = FindKey(table, key);
    if (!value || row == nullptr) {
        return std::string(fallback);
    }
    return std::string(*value ? row->ForTrue : row->ForFalse);
}

struct EnumTableRow
{
    std::string_view Key;
    std::vector<EnumMember> Members;
};

// Built on the first call and kept until the program ends, which is why EnumMembers can hand out
// references into it. The numbers are option values and not flags: "AutomaticallyCentered" has ON
// as 0 and OFF as 1, and "QuietModeType" starts at 2.
const std::vector<EnumTableRow>& EnumTable()
{
    static const std::vector<EnumTableRow> table = {
        {"Orientation", {{"PORTRAIT", 0}, {"LANDSCAPE", 1}}},
        {"Unit", {{"MM", 0}, {"INCH", 1}}},
        {"DuplexBookletUnit", {{"MM", 0}, {"INCH", 1}}},
        {"HeaderFooterPositionY", {{"TOP", 0}, {"BOTTOM", 1}}},
        {"HeaderFooterBackground", {{"TRANSPARENT", 0}, {"OPAQUE", 1}}},
        {"AutomaticallyCentered", {{"ON", 0}, {"OFF", 1}}},
        {"ImprovePrintOutputType",
         {{"Off", 0}, {"ReducePaperCurl", 1}, {"ImproveTonerFixing", 2}, {"UseDeviceSettings", 3}}},
        {"QuietModeType", {{"ON", 2}, {"USEDEVICESETTINGS", 3}}},
        {"DocumentPositionAdjustmentUnit", {{"MM", 0}, {"INCH", 1}}},
    };
    return table;
}

}  // namespace

// Line breaks are replaced before the entities, so "&lt;br&gt;" ends as the visible text "<br>"
// and not as a break. Convert calls this after cutting out the bold parts, so "&lt;b&gt;" likewise
// stays text.
std::string HtmlToTextInlineConverter::ReplaceHtmlEntities(std::string text)
{
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, "<br>", "\n");
    ReplaceAll(text, "&quot;", "\"");
    ReplaceAll(text, "&lt;", "<");
    ReplaceAll(text, "&gt;", ">");
    return text;
}

// Each round takes the plain text before a bold part, then the bold part, then drops both. For
// "a<b>b</b>c", open is 1 and close is 5: "a" is plain, the one character at 4 is bold, nine
// characters are dropped and "c" is left as a plain run.
std::vector<TextRun> HtmlToTextInlineConverter::Convert(const std::optional<std::string>& value)
{
    if (!value) {
        return {TextRun{}};
    }
    std::vector<TextRun> runs;
    std::string_view rest = *value;
    while (!rest.empty()) {
        const std::size_t open = rest.find("<b>");
        // The closing tag is looked for after the opening one, so a stray "</b>"
        // before it stays in the plain text.
        const std::size_t close = open == std::string_view::npos ? open : rest.find("</b>", open + 3);
        // Without a complete pair the rest is one plain run, and an unclosed "<b>" stays in it as
        // text.
        if (open == std::string_view::npos || close == std::string_view::npos) {
            runs.push_back({ReplaceHtmlEntities(std::string(rest)), false});
            return runs;
        }
        if (open > 0) {
            runs.push_back({ReplaceHtmlEntities(std::string(rest.substr(0, open))), false});
        }
        runs.push_back({ReplaceHtmlEntities(std::string(rest.substr(open + 3, close - open - 3))), true});
        rest.remove_prefix(close + 4);
    }
    return runs;
}

// Differs from Convert only for an empty text, which gives one empty run here, so callers always
// get at least one run.
std::vector<TextRun> StringToInline(const std::optional<std::string>& value)
{
    if (!value || value->empty()) {
        return {TextRun{}};
    }
    auto runs = HtmlToTextInlineConverter::Convert(value);
    if (runs.empty()) {
        runs.push_back(TextRun{});
    }
    return runs;
}

std::string RunsToStyledText(const std::vector<TextRun>& runs)
{
    std::string out;
    for (const auto& run : runs) {
        // Escaping has to come before the tags are added; the other way round, the bold tags
        // themselves would be shown as text.
        const std::string text = Views::EscapeStyledText(run.Text);
        if (run.Bold) {
            out.append("<b>").append(text).append("</b>");
        } else {
            out.append(text);
        }
    }
    return out;
}

double BooleanToOpacity(std::optional<bool> value)
{
    // A missing value counts as false and looks disabled.
    return value.value_or(false) ? 1.0 : 0.3;
}

bool OpacityToBoolean(std::optional<double> value)
{
    // An exact comparison is enough because BooleanToOpacity returns the literal 1.0; 0.99 gives
    // false.
    return value && *value == 1.0;
}

std::uint32_t BooleanToTextEnableColor(std::optional<bool> value, bool lightTheme)
{
    // The theme matters only for enabled text; false and missing share one grey.
    if (value.value_or(false)) {
        return lightTheme ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return 0xE49B9B9Bu;
}

std::string BooleanToColorKey(std::optional<bool> value, const std::optional<std::string>& key)
{
    return KeyFor(kColorTable, kColorFallback, value, key);
}

std::string BooleanToStyleKey(std::optional<bool> value, const std::optional<std::string>& key)
{
    return KeyFor(kStyleTable, kStyleFallback, value, key);
}

// False covers three cases: an unlisted key, the table's entry for false, and any other resource.
// It therefore does not prove that the resource belongs to the key.
bool ColorKeyToBoolean(const std::string& resourceKey, const std::optional<std::string>& key)
{
    const KeyPair* row = FindKey(kColorTable, key);
    return row != nullptr && row->ForTrue == resourceKey;
}

bool StyleKeyToBoolean(const std::string& resourceKey, const std::optional<std::string>& key)
{
    const KeyPair* row = FindKey(kStyleTable, key);
    return row != nullptr && row->ForTrue == resourceKey;
}

const std::vector<EnumMember>& EnumMembers(std::string_view key)
{
    static const std::vector<EnumMember> none;
    for (const auto& row : EnumTable()) {
        if (row.Key == key) {
            return row.Members;
        }
    }
    return none;
}

// For "QuietModeType" and value 3, the parameter "USEDEVICESETTINGS" gives true and "ON" gives
// false. Value 0 is no member there, so it is logged. An unknown enumKey has no members and ends
// the same way.
bool EnumToBoolean(std::string_view enumKey, int value, const std::optional<std::string>& parameter)
{
    constexpr std::string_view function = "EnumToBooleanConverter.Convert";
    if (!parameter) {
        LogUi(function, "notConvertToBoolean : parameter is not string");
        return false;
    }
    const auto& members = EnumMembers(enumKey);
    const bool defined =
        std::any_of(members.begin(), members.end(), [&](const EnumMember& m) { return m.Value == value; });
    if (!defined) {
        LogUi(function, "notConvertToBoolean : not Defined to Enum");
        return false;
    }
    // A parameter that names no member of the enum matches nothing.
    return std::any_of(members.begin(), members.end(),
                       [&](const EnumMember& m) { return m.Name == *parameter && m.Value == value; });
}

// Here language carries the table key of the enum, such as "Unit". An unchecked button yields
// nothing, so that only the newly checked button of a group supplies a value.
std::optional<int> BooleanToEnum(std::optional<bool> value, const std::optional<std::string>& parameter,
                                 const std::optional<std::string>& language)
{
    constexpr std::string_view function = "EnumToBooleanConverter.ConvertBack";
    if (!parameter || !language) {
        LogUi(function, "notConvertToEnum : parameter is not string");
        return std::nullopt;
    }
    const auto& members = EnumMembers(*language);
    if (!value.value_or(false) || members.empty()) {
        LogUi(function, "notConvertToEnum");
        return std::nullopt;
    }
    for (const auto& member : members) {
        if (member.Name == *parameter) {
            return member.Value;
        }
    }
    LogUi(function, "notConvertToEnum");
    return std::nullopt;
}

// An empty optional equals no number, so a missing value falls through both tests to 0.
int EnumToFontStyle(std::optional<int> value)
{
    if (value == static_cast<int>(FontStyleEnum::Italic)) {
        return 1;
    }
    if (value == static_cast<int>(FontStyleEnum::Oblique)) {
        return 2;
    }
    return 0;
}

FontStyleEnum FontStyleToEnum(std::optional<int> qtStyle)
{
    if (qtStyle == 1) {
        return FontStyleEnum::Italic;
    }
    if (qtStyle == 2) {
        return FontStyleEnum::Oblique;
    }
    return FontStyleEnum::Normal;
}

int EnumToFontWeight(std::optional<int> value)
{
    return value == static_cast<int>(FontWeightEnum::Bold) ? 700 : 400;
}

// Only exactly 700 is bold; 600 becomes Normal, and EnumToFontWeight would then return 400.
FontWeightEnum FontWeightToEnum(std::optional<int> weight)
{
    return weight == 700 ? FontWeightEnum::Bold : FontWeightEnum::Normal;
}

// Names are compared whole, so each numbered variant such as "Wingdings 2" needs its own entry.
const std::vector<std::string>& SymbolFontNames()
{
    static const std::vector<std::string> names = {
        "Wingdings 3",    "Wingdings 2",          "Wingdings",  "Webdings",          "Bookshelf Symbol 7",
        "Marlett",        "MT Extra",             "MS Reference Specialty", "MS Outlook", "Tera Special",
        "Segoe MDL2 Assets", "Segoe Fluent Icons", "Segoe UI Symbol", "Segoe UI Emoji", "Symbol",
    };
    return names;
}

// "Wingdings" without a parameter comes back unchanged; with "ComboBox" it gives nothing, while
// "Arial" is still returned. With any other parameter, every name gives nothing.
std::optional<std::string> StringToFontFamily(const std::optional<std::string>& value,
                                              const std::optional<std::string>& parameter)
{
    if (!value) {
        return std::nullopt;
    }
    if (!parameter) {
        return *value;
    }
    if (*parameter != "ComboBox") {
        return std::nullopt;
    }
    const auto& symbols = SymbolFontNames();
    if (std::find(symbols.begin(), symbols.end(), *value) != symbols.end()) {
        return std::nullopt;
    }
    return *value;
}

Rgb IntToColorConverter::Convert(std::optional<std::int32_t> value)
{
    if (!value) {
        return {};
    }
    // "X6": at least six upper-case digits of the 32-bit pattern; only the first
    // six are read, so larger or negative values do not map to their low 24 bits.
    char digits[16];
    // 255 gives "0000FF", so only blue is set. 0x1234567 gives seven digits and is read as 12, 34,
    // 56. -1 gives "FFFFFFFF" and is read as white. Eight digits are the most a 32-bit value
    // needs, and the padding to six ensures that all three pairs exist.
    std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(static_cast<std::uint32_t>(*value)));
    auto pair = [&](int at) { return static_cast<std::uint8_t>(std::stoi(std::string(digits + at, 2), nullptr, 16)); };
    return Rgb{pair(0), pair(2), pair(4)};
}

// Undoes Convert for values from 0 to 0xFFFFFF; Red 0x12, Green 0x34, Blue 0x56 give 0x123456.
// Values outside that range do not come back unchanged.
std::int32_t IntToColorConverter::ConvertBackManual(const Rgb& color)
{
    return (static_cast<std::int32_t>(color.Red) << 16) | (static_cast<std::int32_t>(color.Green) << 8) |
           static_cast<std::int32_t>(color.Blue);
}

std::array<double, 4> ListToFour(const std::optional<std::vector<double>>& value)
{
    // A list of three or five numbers is rejected as a whole, not padded or cut.
    if (!value || value->size() != 4) {
        return {0, 0, 0, 0};
    }
    return {(*value)[0], (*value)[1], (*value)[2], (*value)[3]};
}

}  // namespace Lumetra::Converter
