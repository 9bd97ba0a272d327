/*
 * Brings language tags and POSIX locale names to one spelling and works out which tables a lookup
 * should try. Text is cut at its separators, each subtag is checked and re-cased, and the first
 * bad one rejects the whole text. The locale functions strip the codeset and modifier, then pass
 * the rest to the same tag and region checks, so a locale and a tag for one language come out
 * alike. The fallback chain combines the list splitter, the tag check and the primary subtag.
 */
#include "Platform/Resources/LanguageTag.h"

#include <algorithm>
#include <cctype>

namespace Platform::Resources {
namespace {

constexpr std::size_t kLongestTag = 35;
constexpr std::size_t kLongestSubtag = 8;

bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Empty text fails, although std::all_of alone would accept it. This is what rejects the empty
// subtags in "en--US" and "en-".
bool AllOf(std::string_view text, bool (*test)(char))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

// The subtag in the case the tags are usually written in: a script (4
// letters after the first subtag) in title case, a region (2 letters) in
// upper case, everything else in lower case.
std::string SubtagCase(std::string_view subtag, bool first)
{
    std::string out(subtag);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    // The first subtag is skipped, so the language "en" is not taken for a region and stays in
    // lower case.
    if (!first && out.size() == 4 && AllOf(out, IsAsciiAlpha)) {
        out[0] = Upper(out[0]);
    } else if (!first && out.size() == 2 && AllOf(out, IsAsciiAlpha)) {
        std::transform(out.begin(), out.end(), out.begin(), Upper);
    }
    return out;
}

// The locale name without its codeset (".UTF-8") and modifier ("@euro").
std::string_view LocaleBody(std::string_view locale)
{
    // A missing mark is npos, the largest value, so min picks the nearer mark; with neither
    // present, substr keeps the whole name.
    return locale.substr(0, std::min(locale.find('.'), locale.find('@')));
}

} // namespace

std::optional<std::string> CanonicalLanguageTag(std::string_view text)
{
    if (text.empty() || text.size() > kLongestTag) {
        return std::nullopt;
    }
    std::string tag;
    std::size_t start = 0;
    while (true) {
        // With npos as the largest value, min gives the nearer separator, or npos at the last
        // subtag: "zh-hans_cn" stops at 2, 7 and npos.
        const std::size_t end = std::min(text.find('-', start), text.find('_', start));
        const std::string_view subtag = text.substr(start, end == std::string_view::npos ? end : end - start);
        const bool first = start == 0;
        const bool wellFormed =
            first ? subtag.size() >= 2 && subtag.size() <= kLongestSubtag && AllOf(subtag, IsAsciiAlpha)
                  : subtag.size() <= kLongestSubtag &&
                        AllOf(subtag, [](char c) { return IsAsciiAlpha(c) || IsAsciiDigit(c); });
        if (!wellFormed) {
            return std::nullopt;
        }
        if (!first) {
            tag += '-';
        }
        tag += SubtagCase(subtag, first);
        if (end == std::string_view::npos) {
            return tag;
        }
        // After a trailing separator start equals the text's size; substr then gives an empty
        // subtag, which the next round rejects.
        start = end + 1;
    }
}

std::string PrimaryLanguageSubtag(std::string_view tag)
{
    return std::string(tag.substr(0, tag.find('-')));
}

std::optional<std::string> LocaleLanguageTag(std::string_view locale)
{
    const std::string_view body = LocaleBody(locale);
    if (body == "C" || body == "POSIX") {
        return std::nullopt;
    }
    return CanonicalLanguageTag(body);
}

std::optional<std::string> LocaleTerritory(std::string_view locale)
{
    const std::string_view body = LocaleBody(locale);
    const std::size_t separator = body.find('_');
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    // Everything after the first "_" has to be the region: "ja_JP" passes "JP" on.
    return CanonicalRegion(body.substr(separator + 1));
}

std::optional<std::string> CanonicalRegion(std::string_view text)
{
    if (text.size() == 2 && AllOf(text, IsAsciiAlpha)) {
        return std::string{Upper(text[0]), Upper(text[1])};
    }
    if (text.size() == 3 && AllOf(text, IsAsciiDigit)) {
        return std::string(text);
    }
    return std::nullopt;
}

// The items are views into the argument and must not outlive its text. Empty items are kept, and
// empty input gives one empty item; the tag check in the callers drops them.
std::vector<std::string_view> SplitLanguageList(std::string_view language)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = language.find(';', start);
        if (end == std::string_view::npos) {
            items.push_back(language.substr(start));
            return items;
        }
        items.push_back(language.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> LanguageFallbackChain(std::string_view language)
{
    std::vector<std::string> chain;
    const auto add = [&](std::string tag) {
        // A tag already in the chain keeps its earlier place: "en-GB;en-US" gives en-GB, en,
        // en-US.
        if (std::find(chain.begin(), chain.end(), tag) == chain.end()) {
            chain.push_back(std::move(tag));
        }
    };
    for (const std::string_view item : SplitLanguageList(language)) {
        if (auto tag = CanonicalLanguageTag(item)) {
            add(*tag);
            add(PrimaryLanguageSubtag(*tag));
        }
    }
    // Added whatever the input held, so the chain is never empty.
    add(std::string(DefaultLanguageTag));
    return chain;
}

} // namespace Platform::Resources
