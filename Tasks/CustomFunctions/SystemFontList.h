#pragma once

// The installed font families as the settings user interface shows them: the
// English name of each family with its name in the language of the user's
// home region. The watermark and header/footer functions list through here.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Fonts {
class Catalog;
}

namespace Tasks::CustomFunctions {

// (English family name, localized family name), ascending by the English name
// in the culture-aware order; English names are unique.
using FontList = std::vector<std::pair<std::string, std::string>>;

struct RegionDefaultFont
{
    std::string_view region;
    std::string_view localizedFamily;
};

// regionDefaultFontValue: the home region's default font by its localized
// name; any other region has "Arial".
inline constexpr std::array<RegionDefaultFont, 5> regionDefaultFontValue = {{
    {"JP", "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF"}, // ＭＳ ゴシック
    {"CN", "\xE5\xAE\x8B\xE4\xBD\x93"},                                                  // 宋体
    {"TW", "\xE6\x96\xB0\xE7\xB4\xB0\xE6\x98\x8E\xE9\xAB\x94"},                          // 新細明體
    {"KR", "\xEB\xB0\x94\xED\x83\x95\xEC\xB2\xB4"},                                      // 바탕체
    {"TH", "Tahoma"},
}};
inline constexpr std::string_view OtherRegionDefaultFont = "Arial";

// The language texts of the home region are shown in: the region's row of
// the region table, "en-US" for a region the table does not hold.
std::string RegionLanguage(std::string_view region);

// The user's home region now ("" when the environment names none).
std::string HomeRegion();

// Lists every family of the catalogue with its name in the region's language,
// else its "en-us" name, else its first; a family whose English name ends in
// ".tmp" is left out.
FontList GetFontLibrary(const Platform::Fonts::Catalog& catalog, std::string_view region);

// The English name of the first entry whose localized name is `shownName`
// (exact comparison); `shownName` itself when none is.
std::string GetFontFamilyName(const FontList& fonts, std::string_view shownName);

// The English name of the region's default font, listed in the region's
// language; "Arial" when no installed family carries that localized name.
std::string GetFontNameDefaultOption(const Platform::Fonts::Catalog& catalog, std::string_view region);

} // namespace Tasks::CustomFunctions
