/*
 * Turns IPP keywords and enum values into option names, keys, display texts and PDR keys. Look-ups
 * go to the tables first; a keyword without a row can still get a name made from its own
 * characters, while an enum value without a row gets no option. KeywordKey and EnumKey run the
 * same path as the options themselves, so a default marked by key meets the option it belongs to.
 * The functions keep no state, and their character tests are plain ASCII, so the results do not
 * depend on the locale.
 */
#include "Platform/Printing/BasePdcNames.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "Platform/Printing/PrintSchemaNamespaces.h"

namespace Platform::Printing::BasePdcDetail {

namespace Ns = PrintSchemaNamespaces;

// Fixed ranges rather than std::isalpha, whose answer follows the C locale and which is undefined
// for negative char values.
bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Works byte by byte, so a two-byte UTF-8 character becomes two underscores. Different texts can
// end up equal: "a b" and "a_b" both give "a_b".
std::string ToNcName(std::string_view text)
{
    std::string name;
    name.reserve(text.size() + 1);
    for (char c : text) {
        name.push_back(IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '-' || c == '_' ? c : '_');
    }
    // An NCName may not begin with a digit, "-" or ".", so "4x6" becomes "_4x6".
    if (!name.empty() && !IsAsciiLetter(name.front()) && name.front() != '_') {
        name.insert(name.begin(), '_');
    }
    return name;
}

// Separators are dropped and runs of them count as one. ToNcName comes last because joining can
// leave a digit in front: "2-hole" gives "2Hole", then "_2Hole". A keyword of separators alone
// gives an empty name, which KeywordOption treats as no name.
std::string PascalName(std::string_view keyword)
{
    std::string name;
    bool startOfPiece = true;
    for (char c : keyword) {
        if (c == '-' || c == '_' || c == '.') {
            startOfPiece = true;
            continue;
        }
        name.push_back(startOfPiece ? AsciiUpper(c) : c);
        startOfPiece = false;
    }
    return ToNcName(name);
}

// Unlike PascalName this keeps ".", so a decimal number in a keyword stays readable.
std::string WordsText(std::string_view keyword)
{
    std::string text;
    bool startOfWord = true;
    for (char c : keyword) {
        if (c == '-' || c == '_') {
            startOfWord = true;
            continue;
        }
        // The blank is written before a later word, not after a word, so leading, trailing and
        // doubled separators leave no stray blanks.
        if (startOfWord && !text.empty()) {
            text.push_back(' ');
        }
        text.push_back(startOfWord ? AsciiUpper(c) : c);
        startOfWord = false;
    }
    return text;
}

namespace {

// A length in hundredths of a millimetre as millimetres, without trailing
// zeros: 12000 -> "120", 10160 -> "101.6", 9842 -> "98.42".
std::string MillimetreText(std::int32_t hundredths)
{
    std::string text = std::to_string(hundredths / 100);
    const int fraction = hundredths % 100;
    if (fraction != 0) {
        // The tenths digit is written even when it is 0: a fraction of 5 gives ".05", one of 60
        // gives ".6".
        text += "." + std::to_string(fraction / 10);
        if (fraction % 10 != 0) {
            text += std::to_string(fraction % 10);
        }
    }
    return text;
}

// A number written with digits and at most one ".", as a PWG size name holds it.
std::optional<double> Decimal(std::string_view text)
{
    // Keeps out signs, exponents, "inf" and "nan", which from_chars would accept. An empty text
    // passes this test and is refused by from_chars.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return IsAsciiDigit(c) || c == '.'; })) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at a second point, so "1.2.3" is refused because its end is not reached.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Takes the part after the last "_", strips the unit and compares the two numbers with the real
// size before trusting them as text.
std::string SizeText(std::string_view keyword, std::int32_t width, std::int32_t height)
{
    const auto underscore = keyword.rfind('_');
    std::string_view size = underscore == std::string_view::npos ? keyword : keyword.substr(underscore + 1);
    for (std::string_view unit : {std::string_view("mm"), std::string_view("in")}) {
        if (size.size() > unit.size() && size.substr(size.size() - unit.size()) == unit) {
            const auto numbers = size.substr(0, size.size() - unit.size());
            const auto x = numbers.find('x');
            // Without an "x", or with numbers that do not parse, the loop runs out and the
            // keyword's words are used.
            if (x == std::string_view::npos) {
                continue;
            }
            const auto nameWidth = Decimal(numbers.substr(0, x));
            const auto nameHeight = Decimal(numbers.substr(x + 1));
            if (!nameWidth || !nameHeight) {
                continue;
            }
            // Names round their numbers, so they give the size to a millimetre.
            const double scale = unit == "mm" ? 100.0 : 2540.0;
            // Both sides are compared in hundredths of a millimetre, with 100 (1 mm) of tolerance.
            // "5x7in" gives 12700 and 17780, so it fits a size of 12700 x 17780 and reads "5 x 7
            // in".
            if (std::abs(*nameWidth * scale - width) <= 100.0 &&
                std::abs(*nameHeight * scale - height) <= 100.0) {
                return std::string(numbers.substr(0, x)) + " x " + std::string(numbers.substr(x + 1)) + " " +
                       std::string(unit);
            }
            return MillimetreText(width) + " x " + MillimetreText(height) + " mm";
        }
    }
    return WordsText(keyword);
}

// The fixed texts are searched first, so their text wins for a name found in both tables, such as
// psk:AutoSelect.
std::optional<std::string> TableText(const QName& name)
{
    for (const auto& table : {Tables::FixedTexts(), Tables::MediaTypeTexts()}) {
        for (const auto& entry : table) {
            if (entry.Name.Prefix == name.Prefix && entry.Name.Local == name.Local) {
                return std::string(entry.Text);
            }
        }
    }
    return std::nullopt;
}

QName ToQName(const Tables::QualifiedName& name)
{
    return {std::string(name.Prefix), std::string(name.Local)};
}

// A name without a table text is shown as its bare local name.
std::string FixedText(std::string_view prefix, std::string_view local)
{
    return TableText(QName{std::string(prefix), std::string(local)}).value_or(std::string(local));
}

FeatureDraft FixedOptions(std::initializer_list<std::string_view> locals)
{
    FeatureDraft draft;
    for (auto local : locals) {
        OptionDraft option;
        option.Name = QName{"psk", std::string(local)};
        // The key is the prefixed name, such as "psk:None"; callers mark a default by passing that
        // same text.
        option.Key = option.Name.Text();
        option.Display = FixedText("psk", local);
        draft.Add(std::move(option));
    }
    return draft;
}

std::optional<OptionDraft> KeywordOption(std::string_view keyword,
                                         std::span<const Tables::KeywordEntry> table, bool generic)
{
    std::optional<QName> name;
    for (const auto& entry : table) {
        if (entry.Keyword == keyword) {
            name = ToQName(entry.Option);
            break;
        }
    }
    // With generic false, a keyword without a row gives no option.
    if (!name && generic) {
        auto local = PascalName(keyword);
        if (!local.empty()) {
            name = QName{"ns0000", std::move(local)};
        }
    }
    if (!name) {
        return std::nullopt;
    }
    OptionDraft option;
    option.Key = name->Text();
    option.Name = *name;
    // The text is looked up by option name, not by keyword: "stationery" becomes psk:Plain and
    // reads "Plain paper". A generic name can meet a table text too: "thin" becomes ns0000:Thin
    // and reads "Thin paper".
    option.Display = TableText(*name).value_or(WordsText(keyword));
    return option;
}

// There is no generic name for a number. The entry's keyword serves for the text alone: staple
// value 28 has no table text and reads "Staple Dual Left".
std::optional<OptionDraft> EnumOption(std::int32_t value, std::span<const Tables::EnumEntry> table)
{
    for (const auto& entry : table) {
        if (entry.Value == value) {
            OptionDraft option;
            option.Name = ToQName(entry.Option);
            option.Key = option.Name.Text();
            option.Display = TableText(option.Name).value_or(WordsText(entry.Keyword));
            return option;
        }
    }
    return std::nullopt;
}

// Pass the same table and generic flag as for the options, otherwise the key may match none of
// them.
std::string KeywordKey(std::string_view keyword, std::span<const Tables::KeywordEntry> table, bool generic)
{
    auto option = KeywordOption(keyword, table, generic);
    return option ? option->Key : std::string();
}

std::string EnumKey(std::int32_t value, std::span<const Tables::EnumEntry> table)
{
    auto option = EnumOption(value, table);
    return option ? option->Key : std::string();
}

std::string ResourceKey(const QName& name)
{
    std::string_view uri = Ns::UriOfPrefix(name.Prefix);
    const auto scheme = uri.find("://");
    // The 3 skips "://" itself; a URI without it is used whole.
    if (scheme != std::string_view::npos) {
        uri.remove_prefix(scheme + 3);
    }
    return std::string(uri) + "/" + name.Local;
}

} // namespace Platform::Printing::BasePdcDetail
