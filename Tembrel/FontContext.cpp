#include "Tembrel/FontContext.h"

#include <clocale>
#include <cstdlib>

namespace Tembrel {

std::optional<std::string> LocaleNameFromPosix(std::string_view posix)
{
    constexpr std::size_t MaxLocaleName = 85;
    auto end = posix.find_first_of(".@");
    std::string_view base = posix.substr(0, end);
    if (base.empty() || base == "C" || base == "POSIX") {
        return std::string("en-US");
    }
    if (base.size() > MaxLocaleName) {
        return std::nullopt;
    }
    std::string name(base);
    for (char& c : name) {
        if (c == '_') {
            c = '-';
        }
    }
    return name;
}

FontContext SystemFontContext()
{
    FontContext context;
    context.catalog = Platform::Fonts::Catalog::System();
    context.userLocale = []() -> std::optional<std::string> {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value && *value) {
                return LocaleNameFromPosix(value);
            }
        }
        return LocaleNameFromPosix("");
    };
    return context;
}

} // namespace Tembrel
