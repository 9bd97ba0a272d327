#include "Tasks/CustomFunctions/HomeRegion.h"

#include <cctype>
#include <cstdlib>

namespace Tasks::CustomFunctions {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// "ja_JP.UTF-8@mod" -> "JP"; empty when the locale names no territory.
std::string LocaleTerritory(const std::string& locale)
{
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string::npos) {
        return {};
    }
    std::string territory;
    for (std::size_t i = underscore + 1;
         i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i) {
        territory.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i]))));
    }
    return territory;
}

} // namespace

std::string HomeRegion()
{
    if (std::string region = Environment("LUMETRA_HOME_REGION"); !region.empty()) {
        return region;
    }
    for (const char* name : {"LC_ALL", "LANG"}) {
        if (std::string territory = LocaleTerritory(Environment(name)); !territory.empty()) {
            return territory;
        }
    }
    return "US";
}

std::string EnglishFontFamilyName(const std::string& shownName)
{
    // Without the system font list every name is taken as the English one.
    return shownName;
}

std::string RegionDefaultFontFamilyName()
{
    return "Arial";
}

} // namespace Tasks::CustomFunctions
