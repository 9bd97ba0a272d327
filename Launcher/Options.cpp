/*
 * Looks up option values in the argument list, splits comma-separated form names and compares
 * words without regard to ASCII case.
 */
#include "Launcher/Options.h"

#include <algorithm>

namespace Launcher {

namespace {

// An argument is measured up to this many characters when it is compared with
// an option's prefix alone.
constexpr std::size_t MaxCountedLength = 26000;

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::optional<std::string> GetOptionValue(const Arguments& arguments, std::string_view prefix,
                                          std::size_t first)
{
    for (std::size_t index = first; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (!argument.starts_with(prefix)) {
            continue;
        }
        // An argument longer than the prefix carries its own value: "/Forms=A,B" gives "A,B". A
        // bare prefix takes the next argument instead.
        if (std::min(argument.size(), MaxCountedLength) != prefix.size()) {
            return argument.substr(prefix.size());
        }
        // A next argument starting with '/' counts as another option, so there is no value.
        if (index + 1 >= arguments.size() || arguments[index + 1].starts_with('/')) {
            return std::nullopt;
        }
        return arguments[index + 1];
    }
    return std::nullopt;
}

std::vector<std::string> SplitFormNames(std::string_view forms)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    // Empty names between commas are kept but a trailing comma adds none: "A,,B," gives "A", ""
    // and "B".
    while (start < forms.size()) {
        const std::size_t comma = forms.find(',', start);
        if (comma == std::string_view::npos) {
            names.emplace_back(forms.substr(start));
            break;
        }
        names.emplace_back(forms.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

bool EqualsIgnoringCase(std::string_view argument, std::string_view word)
{
    // The sizes are compared first because std::equal reads as many characters of word as argument
    // has.
    return argument.size() == word.size() &&
           std::equal(argument.begin(), argument.end(), word.begin(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

} // namespace Launcher
