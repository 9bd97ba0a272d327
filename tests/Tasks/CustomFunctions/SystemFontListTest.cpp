/*
 * Checks the list of font families offered to the user as pairs: the English name first, then the
 * name shown for a region. The region code is turned into a language, that language picks the
 * shown name in the catalogue, and the English name stands in where the family has none in that
 * language. The way back, from a shown name to the English one, and the default font of a region
 * are checked on the same data. Catalogues come either from the shared test catalogue or from
 * NamedCatalog, which builds families out of names alone.
 */
#include <gtest/gtest.h>

#include "Platform/Text/FontTestCatalog.h"
#include "Tasks/CustomFunctions/SystemFontList.h"

namespace {

using namespace Tasks::CustomFunctions;
using Lumetra::Testing::Fonts::TestCatalog;
using Platform::Fonts::Catalog;
using Platform::Fonts::Family;
using Platform::Fonts::LocalizedNames;

// UTF-8 bytes of the name expected for region CN. The name expected for TW further down differs
// from it in one character, the third.
const std::string WqyZhCn = "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91";

// A catalogue of families given by their names only (nothing is opened).
Catalog NamedCatalog(std::vector<std::vector<LocalizedNames::Entry>> families)
{
    std::vector<Family> list;
    for (auto& names : families) {
        // The names are moved out of the by-value parameter, hence the non-const loop variable.
        // Each family gets one default-made face entry, so its list of faces is not empty.
        list.emplace_back(LocalizedNames(std::move(names)), std::vector<Platform::Fonts::FaceEntry>{{}});
    }
    return Catalog(std::move(list));
}

TEST(SystemFontList, PairsEnglishAndRegionalNames)
{
    FontList chinese = GetFontLibrary(*TestCatalog(), "CN");
    // Stops the test on a wrong count, because the lines below index the list directly.
    ASSERT_EQ(chinese.size(), 5u);
    EXPECT_EQ(chinese[0], (std::pair<std::string, std::string>{"DejaVu Sans", "DejaVu Sans"}));
    EXPECT_EQ(chinese[3], (std::pair<std::string, std::string>{"WenQuanYi Micro Hei", WqyZhCn}));
    FontList japanese = GetFontLibrary(*TestCatalog(), "JP");
    // The same family as entry 3 above: without a Japanese name it shows its English one.
    EXPECT_EQ(japanese[3].second, "WenQuanYi Micro Hei");
}

TEST(SystemFontList, SkipsTemporaryFamiliesUsesFirstNamesAndSortsByCulture)
{
    Catalog catalog = NamedCatalog({
        {{"en", "zeta"}},
        {{"en", "Alpha"}},
        {{"en", "Broken.tmp"}},
        {{"ja", "\xE3\x82\xA2"}}, // no English name: its first name on both sides
        {{"en", "beta"}, {"ja", "\xE3\x83\x99"}},
    });
    FontList list = GetFontLibrary(catalog, "JP");
    std::vector<std::string> english;
    for (const auto& [name, shown] : list) {
        english.push_back(name);
    }
    // The .tmp family is gone and the rest are in a new order, sorted by the first name of the
    // pair. The family without an English name is sorted by its Japanese one and comes after the
    // Latin names.
    EXPECT_EQ(english, (std::vector<std::string>{"Alpha", "beta", "zeta", "\xE3\x82\xA2"}));
    EXPECT_EQ(list[1].second, "\xE3\x83\x99");
    EXPECT_EQ(list[3].second, "\xE3\x82\xA2");

    // Looks up by the shown name and answers the English one. A name not in the list comes back
    // unchanged, the empty one too.
    EXPECT_EQ(GetFontFamilyName(list, "\xE3\x83\x99"), "beta");
    EXPECT_EQ(GetFontFamilyName(list, "Unknown"), "Unknown");
    EXPECT_EQ(GetFontFamilyName(list, ""), "");
}

TEST(SystemFontList, RegionDefaultFontIsFoundByItsLocalizedName)
{
    const std::string msGothic = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
    Catalog withGothic = NamedCatalog({{{"en", "MS Gothic"}, {"ja", msGothic}}, {{"en", "Arial"}}});
    // The Japanese default is matched by its Japanese name but answered by its English name. With
    // no such family in the catalogue, or for a region with another default, the answer is Arial.
    EXPECT_EQ(GetFontNameDefaultOption(withGothic, "JP"), "MS Gothic");
    EXPECT_EQ(GetFontNameDefaultOption(*TestCatalog(), "JP"), "Arial");
    EXPECT_EQ(GetFontNameDefaultOption(withGothic, "FR"), "Arial");
    EXPECT_EQ(GetFontNameDefaultOption(*TestCatalog(), "FR"), "Arial");
}

TEST(SystemFontList, RegionsListInTheirLanguageOrInEnglish)
{
    EXPECT_EQ(RegionLanguage("JP"), "ja-JP");
    EXPECT_EQ(RegionLanguage("CA"), "fr-CA");
    EXPECT_EQ(RegionLanguage("XX"), "en-US");
    EXPECT_EQ(RegionLanguage(""), "en-US");
    // Taiwan's language finds the traditional Chinese name; an unknown region the English one.
    EXPECT_EQ(GetFontLibrary(*TestCatalog(), "TW")[3].second,
              "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\x9B\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91");
    EXPECT_EQ(GetFontLibrary(*TestCatalog(), "XX")[3].second, "WenQuanYi Micro Hei");
    // Chinese regions' default fonts are not installed here.
    EXPECT_EQ(GetFontNameDefaultOption(*TestCatalog(), "CN"), "Arial");
}

} // namespace
