/*
 * Pairs each font family's English name with its name in the region's language, and leads from a
 * localized name back to the English one. GetFontLibrary collects the pairs in a map that sorts
 * them and drops repeats; GetFontFamilyName scans a finished list, while GetFontNameDefaultOption
 * builds its own. A localized name is found only in a list built for that name's language, so list
 * and name must belong to the same region.
 */
#include "Tasks/CustomFunctions/SystemFontList.h"

#include <algorithm>
#include <map>

#include "Platform/Resources/ResourceContext.h"
#include "Platform/Text/CultureCompare.h"
#include "Platform/Text/FontCatalog.h"
#include "Tasks/Shared/RegionToLanguage.h"

namespace Tasks::CustomFunctions {
namespace {

struct CultureLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        int order = Platform::Text::CompareCulture(a, b);
        // Names the collation calls equal still differ: keep both, in byte order.
        return order != 0 ? order < 0 : a < b;
    }
};

bool EndsWith(std::string_view text, std::string_view tail)
{
    // The length test comes first: for a text shorter than the tail the subtraction would wrap
    // around and substr would throw.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

std::string RegionLanguage(std::string_view region)
{
    const auto& table = Tasks::Shared::RegionToLanguage().GetRegionToLanguage();
    auto found = table.find(std::string(region));
    return found != table.end() ? found->second : std::string("en-US");
}

std::string HomeRegion()
{
    using Platform::Resources::ResourceContext;
    // Held by value, because the context it comes from is a temporary that is gone after this
    // statement.
    const auto values = ResourceContext::GetForCurrentView().QualifierValues();
    auto region = values.find(ResourceContext::HomeRegionQualifier);
    return region != values.end() ? region->second : std::string();
}

FontList GetFontLibrary(const Platform::Fonts::Catalog& catalog, std::string_view region)
{
    const std::string language = RegionLanguage(region);
    std::map<std::string, std::string, CultureLess> table;
    for (std::size_t i = 0; i < catalog.FamilyCount(); ++i) {
        const auto& names = catalog.FamilyAt(i).Names();
        auto localized = names.Find(language);
        auto english = names.Find("en-us");
        if (!localized) {
            localized = english;
        }
        // Index 0 stands in for a missing en-us name, so the .tmp test and the key then use the
        // family's first name.
        const std::string& englishName = names.StringAt(english.value_or(0));
        if (EndsWith(englishName, ".tmp")) {
            continue;
        }
        // Two families of one English name: the first listed stays.
        table.emplace(englishName, names.StringAt(localized.value_or(0)));
    }
    return FontList(table.begin(), table.end());
}

std::string GetFontFamilyName(const FontList& fonts, std::string_view shownName)
{
    for (const auto& [english, localized] : fonts) {
        if (localized == shownName) {
            return english;
        }
    }
    return std::string(shownName);
}

std::string GetFontNameDefaultOption(const Platform::Fonts::Catalog& catalog, std::string_view region)
{
    std::string_view wanted = OtherRegionDefaultFont;
    for (const auto& row : regionDefaultFontValue) {
        if (row.region == region) {
            wanted = row.localizedFamily;
        }
    }
    // KR looks for 바탕체 among the localized names and returns that family's English name; a region
    // without a row looks for Arial.
    for (const auto& [english, localized] : GetFontLibrary(catalog, region)) {
        if (localized == wanted) {
            return english;
        }
    }
    return std::string(OtherRegionDefaultFont);
}

} // namespace Tasks::CustomFunctions
