/*
 * Checks how Localization picks a text: which table the language context leads to, which key a
 * feature and option lead to, and how counts are filled in. The LocalizationTest cases run on
 * small tables written to a temporary folder, whose texts mostly repeat their own key; the
 * LocalizationStringsTest cases run on the package's tables and hold them to rules such as
 * complete English and present placeholders. Both build a ResourceContext with Context, join it
 * with a StringResources to make a Localization, and compare the loaded texts. The last test
 * covers the region-to-language table by itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Resources/ResourceContext.h"
#include "Platform/Resources/StringResources.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/LocalizationKeys.h"
#include "Tasks/Shared/LocalizedOptionFixture.h"
#include "Tasks/Shared/RegionToLanguage.h"
#include "common/TestEnvironment.h"

using namespace Tasks::Shared;
using Lumetra::Testing::TemporaryFolder;
using Lumetra::Testing::WriteFile;
using Platform::Resources::ResourceContext;
using Platform::Resources::StringResources;

namespace {

// An argument left out leaves its key out of the context altogether instead of storing an empty
// value, which is how the cases reach the defaults for language and region.
ResourceContext Context(std::optional<std::string> language, std::optional<std::string> region = std::nullopt)
{
    std::map<std::string, std::string> values;
    if (language) {
        values.emplace("Language", *language);
    }
    if (region) {
        values.emplace("homeregion", *region);
    }
    return ResourceContext(std::move(values));
}

// Tables whose texts name the key they come from, so that each case shows
// which key was read.
class LocalizationTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The gaps are deliberate. Settings has no Cancel, Empty is present but blank, Draft has a
        // laser text and no ink text, and Thin/Ink exists to show that the plain Thin key is read
        // instead.
        WriteFile(m_root / "en-US.yml", R"(Settings:
  Ok: en OK
  None: en None
  Empty: ''
Application:
  LayoutDirection: LTR
PageMediaType:
  Plain/Ink: Plain/Ink
  Plain/Laser: Plain/Laser
  PhotographicGlossy/Ink: PhotographicGlossy/Ink
  PhotographicGlossy/Laser: PhotographicGlossy/Laser
  Plain: Plain without variant
  Thin: Thin
  Thin/Ink: Thin/Ink is never read
PageOutputColor:
  PageOutputColor: title without variant
  PageOutputColor/Ink: title/Ink
  PageOutputColor/Laser: title/Laser
PageOutputQuality:
  Draft/Laser: Draft/Laser
JobNUpAllDocumentsContiguously:
  JobNUpAllDocumentsContiguously: N-up title %d
  Normal: Normal %d
  Nin1: '%d in 1 (%d)'
PagePoster:
  PagePoster: Poster title %d
  Normal: Poster normal %d
  Poster: '%d x %d'
)");
        // This table holds two texts and claims right-to-left, so the tests can tell that
        // completeness and direction are judged by the table and not by the language's name.
        WriteFile(m_root / "ja-JP.yml", "Settings:\n  None: ja None\nApplication:\n  LayoutDirection: RTL\n");
        WriteFile(m_root / "ar.yml", "Application:\n  LayoutDirection: rtl\n");
    }

    Localization Make(std::optional<std::string> language,
                      std::optional<std::string> region = std::nullopt) const
    {
        return Localization(Context(std::move(language), std::move(region)), m_resources);
    }

    // Must stay declared before m_resources, whose initializer takes this folder's path; members
    // are initialized in the order of declaration.
    TemporaryFolder m_root{"lumetra-localization"};
    // Built with the fixture, before SetUp has written the tables, so the tests rely on the tables
    // being read after construction.
    std::shared_ptr<StringResources> m_resources = std::make_shared<StringResources>(m_root.Path());
};

TEST_F(LocalizationTest, MissingAndEmptyTextsReadAsUndefined)
{
    const Localization localization = Make("en-US");
    EXPECT_EQ(localization.LoadString("Settings", "Ok"), "en OK");
    // Three ways to have no text give the same marker: a key missing from its map, a key with an
    // empty text, and a map that does not exist. A caller cannot tell them apart.
    EXPECT_EQ(localization.LoadString("Settings", "Cancel"), "[Undefined!]");
    EXPECT_EQ(localization.LoadString("Settings", "Empty"), "[Undefined!]");
    EXPECT_EQ(localization.LoadString("Nowhere", "Ok"), "[Undefined!]");
    // The third argument is joined to the key with a slash, so this reads the key "Plain/Laser".
    EXPECT_EQ(localization.LoadString("PageMediaType", "Plain", "Laser"), "Plain/Laser");
    // Neither the ja-JP table nor the English one has this key, so naming a language gives the
    // same marker.
    EXPECT_EQ(localization.LoadSpecificString("Settings", "Cancel", "ja-JP"), "[Undefined!]");
}

TEST_F(LocalizationTest, ModelTypeVariantsAndNumberTexts)
{
    struct Case
    {
        const char* feature;
        const char* option;
        bool inkjet;
        const char* expected;
    };
    // The option selects the key and, for counts, also fills the text. For N-up, "4" reads Nin1,
    // '%d in 1 (%d)', and puts 4 in both places. For a poster, "9" reads Poster, '%d x %d', and
    // puts in the square root 3 twice; 8 is no square, so its root appears with all its decimals.
    // An option equal to the feature's name reads the title, where "%d" stays unfilled.
    const Case cases[] = {
        // Texts with an ink and a laser variant.
        {"PageMediaType", "Plain", true, "Plain/Ink"},
        {"PageMediaType", "Plain", false, "Plain/Laser"},
        {"PageMediaType", "PhotographicGlossy", false, "PhotographicGlossy/Laser"},
        {"PageMediaType", "Thin", true, "Thin"}, // no switch: the plain key whatever the flag
        {"PageOutputColor", "PageOutputColor", true, "title/Ink"},
        {"PageOutputColor", "PageOutputColor", false, "title/Laser"},
        {"PageOutputQuality", "Draft", true, "[Undefined!]"}, // the ink variant is missing
        {"pagemediatype", "Plain", true, "[Undefined!]"},     // names compare case-sensitively
        // N-up: "1" reads Normal, other counts Nin1, every "%d" filled.
        {"JobNUpAllDocumentsContiguously", "1", false, "Normal 1"},
        {"JobNUpAllDocumentsContiguously", "4", false, "4 in 1 (4)"},
        {"JobNUpAllDocumentsContiguously", "16", true, "16 in 1 (16)"},
        {"JobNUpAllDocumentsContiguously", "JobNUpAllDocumentsContiguously", true, "N-up title %d"},
        {"JobNUpAllDocumentsContiguously", "", true, "[Undefined!]"},
        // Poster: "1" reads Normal with 1, a sheet count its square root.
        {"PagePoster", "1", true, "Poster normal 1"},
        {"PagePoster", "4", true, "2 x 2"},
        {"PagePoster", "9", true, "3 x 3"},
        {"PagePoster", "16", false, "4 x 4"},
        {"PagePoster", "25", false, "5 x 5"},
        {"PagePoster", "8", false, "2.8284271247461903 x 2.8284271247461903"},
        {"PagePoster", "PagePoster", true, "Poster title %d"},
    };
    const Localization localization = Make("en-US");
    for (const Case& c : cases) {
        EXPECT_EQ(localization.LoadStringWithModelType(c.feature, c.option, c.inkjet), c.expected)
            << c.feature << " / \"" << c.option << "\" " << (c.inkjet ? "ink" : "laser");
    }
    // Apart from the title, a poster option has to be an unsigned number from its first character
    // to its last. A word before the digits, a minus sign or a trailing letter throws, whereas an
    // unknown N-up option such as "" reads as the undefined marker.
    for (const char* option : {"SheetsPerPage4", "-4", "4x"}) {
        EXPECT_THROW(localization.LoadStringWithModelType("PagePoster", option, true), std::invalid_argument)
            << option;
    }
}

TEST_F(LocalizationTest, WarningMessagesNameTheOptionExceptForFourteenFeatures)
{
    for (const std::string_view feature : LocalizationKeys::FeaturesWithoutOptionInWarning) {
        EXPECT_FALSE(Localization::IsOptionNameVisibleForWarningMessage(std::string(feature))) << feature;
    }
    // Pins the length of the list, since the loop above would pass just as well on a list that had
    // lost entries or was empty.
    EXPECT_EQ(std::size(LocalizationKeys::FeaturesWithoutOptionInWarning), 14u);
    EXPECT_FALSE(Localization::IsOptionNameVisibleForWarningMessage("DocumentCollate"));
    EXPECT_FALSE(Localization::IsOptionNameVisibleForWarningMessage("PageHeaderFooter"));
    EXPECT_TRUE(Localization::IsOptionNameVisibleForWarningMessage("PageMediaSize"));
    // Names are compared with their case, so this spelling is not on the list and the option is
    // shown, as it is when no feature is given at all.
    EXPECT_TRUE(Localization::IsOptionNameVisibleForWarningMessage("documentcollate"));
    EXPECT_TRUE(Localization::IsOptionNameVisibleForWarningMessage(std::nullopt));
}

TEST_F(LocalizationTest, LanguageRegionAndReadingDirectionComeFromTheContext)
{
    struct Case
    {
        std::optional<std::string> language;
        std::optional<std::string> region;
        const char* expectedLanguage;
        const char* expectedRegion;
        bool rightToLeft;
    };
    // Without a context the result is "en" and "US". From a list the first language counts, and it
    // is cut at its first hyphen: "zh-Hans-CN;en-US" gives "zh". The region comes from its own key
    // alone, so that same row yields "US" and not the CN inside the tag. Plain "ja" does not pick
    // up the ja-JP table and so is not right-to-left.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "en", "US", false},
        {"zh-Hans-CN", "CN", "zh", "CN", false},
        {"zh-Hans-CN;en-US", std::nullopt, "zh", "US", false},
        {"ja", "JP", "ja", "JP", false},
        {"ja-JP", "JP", "ja", "JP", true},  // its table says RTL
        {"ar-AE", "AE", "ar", "AE", false}, // "rtl" in lower case is not RTL
    };
    for (const Case& c : cases) {
        const Localization localization = Make(c.language, c.region);
        EXPECT_EQ(localization.GetLanguage(), c.expectedLanguage) << c.language.value_or("-");
        EXPECT_EQ(localization.GetCountryRegion(), c.expectedRegion) << c.language.value_or("-");
        // Despite its name the method is used here for its result, which is true for
        // right-to-left.
        EXPECT_EQ(localization.SetFlowDirection(), c.rightToLeft) << c.language.value_or("-");
    }
}

TEST_F(LocalizationTest, SpecificLanguageLeavesTheStoredLanguageInForce)
{
    const Localization localization = Make("en-US");
    // The language is given for this one call. The plain load after it must still use the language
    // the object was made with, and the second pair checks the same in the other direction.
    EXPECT_EQ(localization.LoadSpecificString("Settings", "None", "ja-JP"), "ja None");
    EXPECT_EQ(localization.LoadString("Settings", "None"), "en None");
    const Localization japanese = Make("ja-JP");
    EXPECT_EQ(japanese.LoadSpecificString("Settings", "None", "en-US"), "en None");
    EXPECT_EQ(japanese.LoadString("Settings", "None"), "ja None");
}

TEST_F(LocalizationTest, OptionTextsFollowTheFeaturesOrderUnderCapabilitiesNames)
{
    WriteFile(m_root / "en-US.yml",
              "PageMediaSize:\n  ISOA4: A4\n  JISB6: B6\nJobInputBin:\n  AutoSelect: Auto\n"
              "  MPTray: Multipurpose tray\n");
    // This test replaces the en-US table, so it makes a StringResources of its own after the write
    // instead of relying on what m_resources may have read.
    const Localization localization(Context("en-US"), std::make_shared<StringResources>(m_root.Path()));
    const Lumetra::Testing::LocalizedOptionCapabilities capabilities;
    // The third size has no text in the table above. It keeps its place as the marker instead of
    // being dropped, so the texts stay in step with the feature's options.
    EXPECT_EQ(localization.GetLocalizedPrintTicketOptions(*capabilities.Feature("PageMediaSize")),
              (std::vector<std::string>{"A4", "B6", "[Undefined!]"}));
    EXPECT_EQ(localization.GetLocalizedPrintTicketOptions(*capabilities.Feature("JobInputBin")),
              (std::vector<std::string>{"Auto", "Multipurpose tray"}));
}

// A title worded for the printer's kind: the document-position page and its
// information-area line name the adjustment by the printer's kind.
TEST(LocalizationStringsTest, TitlesWithAnInkAndALaserWordingFollowThePrintersKind)
{
    // Uses the package's tables, so the wordings expected below are the ones users see; a change
    // of wording in en-US.yml has to be made here too.
    const Localization english(Context("en-US", "US"),
                               std::make_shared<StringResources>(StringResources::PackageStringsFolder()));
    EXPECT_EQ(
        english.LoadStringWithModelType("DocumentPositionAdjustment", "DocumentPositionAdjustment", true),
        "Print position adjustment");
    EXPECT_EQ(
        english.LoadStringWithModelType("DocumentPositionAdjustment", "DocumentPositionAdjustment", false),
        "Image position adjustment");
    EXPECT_EQ(english.LoadStringWithModelType("PageOutputColor", "PageOutputColor", true),
              "Color / grayscale");
}

// A language is offered only when its tables give every English text: the
// fixture's ja-JP table has two of them, a fr table (for fr-CA) all.
TEST_F(LocalizationTest, OnlyLanguagesWithEveryTextAreOffered)
{
    // A full copy of the English table makes French complete; what the texts say does not matter
    // for being offered.
    WriteFile(m_root / "fr.yml", Lumetra::Testing::ReadFile(m_root / "en-US.yml"));
    // The first language in the list whose table is complete wins: "ja-JP;fr-CA" passes over ja-JP
    // and gives "fr-CA". The tag comes back as it was asked for, although its table is named fr.
    // When none qualifies, or the list is empty, the answer is "en-US".
    const std::pair<const char*, const char*> cases[] = {
        {"ja-JP", "en-US"},      {"ja-JP;en-US", "en-US"}, {"fr-CA", "fr-CA"},
        {"ja-JP;fr-CA", "fr-CA"}, {"de-DE", "en-US"},       {"en-US", "en-US"},
        {"", "en-US"},
    };
    for (const auto& [given, offered] : cases) {
        EXPECT_EQ(Localization::OfferedLanguages(given, *m_resources), offered) << given;
    }
    // The table does have a Japanese text for None, yet the process object reads the English one,
    // because an incomplete language is replaced as a whole and not text by text. Naming ja-JP in
    // a single call still reaches its table.
    const Localization process = Localization::ForProcess(Context("ja-JP", "JP"), m_resources);
    EXPECT_EQ(process.LoadString("Settings", "None"), "en None");
    EXPECT_EQ(process.GetLanguage(), "en");
    EXPECT_EQ(process.GetCountryRegion(), "JP") << "the region stays the user's";
    EXPECT_EQ(process.LoadSpecificString("Settings", "None", "ja-JP"), "ja None");
}

// The package's own tables.
TEST(LocalizationStringsTest, EnglishHoldsEveryTextTheCodeNamesAndEveryOtherLanguagesKey)
{
    const StringResources resources(StringResources::PackageStringsFolder());
    const auto english = resources.Identifiers("en-US");
    // A set, because the loops below look up each identifier, a pair of map name and key.
    const std::set<std::pair<std::string, std::string>> englishIds(english.begin(), english.end());
    for (const auto& id : NamedStringResources()) {
        EXPECT_TRUE(englishIds.count(id)) << id.first << "/" << id.second << " is missing from en-US.yml";
        const auto text = resources.GetString(id.first, id.second, "en-US");
        // The text is tested for presence before it is dereferenced; an empty one counts as
        // missing, since loading it would show the undefined marker.
        EXPECT_TRUE(text && !text->empty()) << id.first << "/" << id.second << " is empty in en-US.yml";
    }
    for (const auto& id : resources.Identifiers("ja-JP")) {
        EXPECT_TRUE(englishIds.count(id))
            << id.first << "/" << id.second << " of ja-JP.yml is not in en-US.yml";
    }
    // Without this, an absent or empty ja-JP table would let the loop above pass without checking
    // anything.
    EXPECT_FALSE(resources.Identifiers("ja-JP").empty());
}

// The texts the app fills in carry their placeholders in every shipped
// language: a table without it would show the bare sentence (the text box's
// "too long" message without its maximum length).
TEST(LocalizationStringsTest, TextsThatAreFilledInCarryTheirPlaceholdersInEveryLanguage)
{
    struct Row
    {
        const char* map;
        const char* key;
        const char* placeholder;
        // The least number of times the placeholder has to occur; a table may use it more often.
        std::size_t count;
    };
    const Row rows[] = {
        {"TextBoxError", "OutOfRange", "%d", 1},
        {"PageMediaSize", "OutOfRangeMessage", "%s", 2},
        {"Settings", "Page", "%d", 1},
        {"JobNUpAllDocumentsContiguously", "Normal", "%d", 1},
        {"JobNUpAllDocumentsContiguously", "Nin1", "%d", 1},
        {"PagePoster", "Poster", "%d", 1},
        {"Help", "JobNUpPresentationDirection1", "%d", 1},
        {"WarningDialog", "DeleteTitle", "%s", 1},
        {"WarningDialog", "ExportSucceed", "%d", 1},
        {"PrinterApp", "HowToUseMessage", "%s", 1},
        {"pLRInstallPopUp", "PreferenceAdvertisement", "%s", 1},
        {"pLRInstallPopUp", "Waiting", "%s", 1},
        {"pLRInstallPopUp", "Title", "%s", 1},
        {"pLRInstallPopUp", "Message", "%s", 1},
        {"pLRInstallPopUp", "EnhancePrintScanDescription", "%s", 1},
        {"pLRInstallPopUp", "PrinterManagementDescription", "%s", 1},
    };
    const StringResources resources(StringResources::PackageStringsFolder());
    std::vector<std::string> languages;
    // The languages are taken from the table files themselves, so a newly added table is checked
    // without a change here.
    for (const auto& entry : std::filesystem::directory_iterator(resources.Folder())) {
        if (entry.path().extension() == ".yml") {
            languages.push_back(entry.path().stem().string());
        }
    }
    // Guards against a wrong or nearly empty folder, where the loops below would check little or
    // nothing.
    ASSERT_GE(languages.size(), 2u);
    for (const std::string& language : languages) {
        const auto own = resources.Identifiers(language);
        const std::set<std::pair<std::string, std::string>> ids(own.begin(), own.end());
        for (const Row& row : rows) {
            // English holds every text; another language only the ones it translates.
            if (language != "en-US" && !ids.count({row.map, row.key})) {
                continue;
            }
            const auto text = resources.GetString(row.map, row.key, language);
            // Ends the test on a missing text, because the search below dereferences it.
            ASSERT_TRUE(text) << language << ": " << row.map << "/" << row.key;
            std::size_t found = 0;
            // Counts occurrences that do not overlap. The step of 2 is the length of "%d" and
            // "%s", so a placeholder of another length needs another step. In "%d x %d" the finds
            // are at 0 and 5, the search from 7 ends it, and the count is 2.
            for (auto at = text->find(row.placeholder); at != std::string::npos;
                 at = text->find(row.placeholder, at + 2)) {
                ++found;
            }
            EXPECT_GE(found, row.count) << language << ": " << row.map << "/" << row.key << " \"" << *text
                                        << "\" lacks " << row.placeholder;
        }
    }
}

TEST(LocalizationStringsTest, LanguageSwitchesBetweenEnglishAndJapanese)
{
    const auto resources = std::make_shared<StringResources>(StringResources::PackageStringsFolder());
    const Localization english(Context("en-US", "US"), resources);
    const Localization japanese(Context("ja-JP", "JP"), resources);
    struct Case
    {
        const char* feature;
        const char* option;
        bool inkjet;
        const char* english;
        const char* japanese;
    };
    // Each row reads the same key in both languages, so it shows the choice of key as well as the
    // language. Plain differs by the printer's kind in both tables, and the counts are filled into
    // the wording of each language.
    const Case cases[] = {
        {"JobNUpAllDocumentsContiguously", "1", true, "Normal (1 page per sheet)", "標準 (1 ページ/枚)"},
        {"JobNUpAllDocumentsContiguously", "4", true, "4 in 1", "4 in 1"},
        {"PagePoster", "1", false, "Normal (1 sheet per page)", "標準 (1 枚/ページ)"},
        {"PagePoster", "9", false, "3 x 3 sheets", "3 x 3 枚"},
        {"PageMediaType", "Plain", true, "Plain paper", "普通紙"},
        {"PageMediaType", "Plain", false, "Plain / recycled paper", "普通紙・再生紙"},
        {"DocumentCollate", "DocumentCollate", false, "Collate", "部単位で印刷"},
        {"PageBorderless", "PageBorderless", true, "Borderless", "フチなし印刷"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(english.LoadStringWithModelType(c.feature, c.option, c.inkjet), c.english) << c.feature;
        EXPECT_EQ(japanese.LoadStringWithModelType(c.feature, c.option, c.inkjet), c.japanese) << c.feature;
    }
    // Every warning feature has its own Japanese title.
    for (const std::string_view feature : LocalizationKeys::FeaturesWithoutOptionInWarning) {
        const std::string name(feature);
        // Equal texts would mean that the Japanese title is missing and English was read in its
        // place, or that both read as the undefined marker.
        EXPECT_NE(japanese.LoadString(name, name), english.LoadString(name, name)) << name;
    }
    EXPECT_EQ(english.LoadString("Settings", "Cancel"), "Cancel");
    EXPECT_EQ(japanese.LoadString("Settings", "Cancel"), "キャンセル");
    // The English object can read a Japanese text for one call, and the line after it shows that
    // its own language still holds.
    EXPECT_EQ(english.LoadSpecificString("Settings", "None", "ja-JP"), "なし");
    EXPECT_EQ(english.LoadString("Settings", "None"), "None");
    // The shipped Japanese table is not right-to-left, unlike the ja-JP table written for the
    // fixture.
    EXPECT_FALSE(japanese.SetFlowDirection());
    // A language without a table of its own reads English.
    EXPECT_EQ(Localization(Context("de-DE"), resources).LoadString("Settings", "Cancel"), "Cancel");
}

// The process shows one language: every shipped language whose table lacks
// texts is not offered, and the window reads English throughout.
TEST(LocalizationStringsTest, TheProcessShowsEveryTextInOneLanguage)
{
    const auto resources = std::make_shared<StringResources>(StringResources::PackageStringsFolder());
    const auto english = resources->Identifiers("en-US");
    for (const auto& entry : std::filesystem::directory_iterator(StringResources::PackageStringsFolder())) {
        const std::string tag = entry.path().stem().string();
        SCOPED_TRACE(tag);
        const Localization process = Localization::ForProcess(Context(tag, "JP"), resources);
        // Asks about one tag at a time, so the answer is either that tag or "en-US".
        const std::string offered = Localization::OfferedLanguages(tag, *resources);
        if (offered == "en-US") {
            for (const auto& [map, key] : english) {
                // Compares each text with the one read expressly from English. A single text taken
                // from the incomplete table would show up here, with its map and key in the
                // message.
                EXPECT_EQ(process.LoadString(map, key), process.LoadSpecificString(map, key, "en-US"))
                    << map << "/" << key;
            }
        } else {
            EXPECT_EQ(offered, tag);
            // An offered language has to match English in its number of identifiers, or some texts
            // would come from the wrong table.
            EXPECT_EQ(resources->Identifiers(tag).size(), english.size()) << "offered with texts missing";
        }
    }
}

TEST(LocalizationStringsTest, ProcessInstanceReadsThePackageTables)
{
    Localization& instance = Localization::GetInstance();
    // Repeated calls give the same object, which the static loaders below are compared with.
    EXPECT_EQ(&instance, &Localization::GetInstance());
    EXPECT_EQ(Localization::LoadOKString(), "OK");
    EXPECT_EQ(Localization::LoadCancelString(), instance.LoadString("Settings", "Cancel"));
    // The comparison above would also hold if both sides were the undefined marker, so that is
    // ruled out separately.
    EXPECT_NE(Localization::LoadCancelString(), "[Undefined!]");
}

TEST(RegionToLanguageTest, ThirtyFourRegionsInTheirOrder)
{
    const RegionToLanguage table;
    const auto& map = table.GetRegionToLanguage();
    // A second, temporary table object hands out the very same map, so the rows are shared between
    // objects and a reference to them does not depend on the object it was asked from.
    EXPECT_EQ(&map, &RegionToLanguage().GetRegionToLanguage());
    ASSERT_EQ(map.size(), 34u);
    // The order of the rows is part of the contract: US comes first and AE last. A container
    // sorted by region code would put AE before US.
    EXPECT_EQ(map.begin()->first, "US");
    EXPECT_EQ(map.begin()->second, "en-US");
    EXPECT_EQ(std::prev(map.end())->first, "AE");
    EXPECT_EQ(std::prev(map.end())->second, "ar-AE");
    // Samples in which the language cannot be guessed from the region code alone; CA, for one,
    // leads to French.
    const std::pair<const char*, const char*> rows[] = {{"JP", "ja-JP"}, {"CA", "fr-CA"}, {"VN", "vi-VN"},
                                                        {"NO", "no-NO"}, {"UA", "uk-UA"}, {"RS", "sr-RS"}};
    for (const auto& [region, language] : rows) {
        // Stops before the next line would dereference the end iterator.
        ASSERT_NE(map.find(std::string(region)), map.end()) << region;
        EXPECT_EQ(map.find(std::string(region))->second, language) << region;
    }
    // Lookup wants the exact two-letter code in capitals. Lower case, a longer code, an empty text
    // and a region without a row are simply not found.
    for (const char* absent : {"jp", "AU", "", "USA"}) {
        EXPECT_EQ(map.find(std::string(absent)), map.end()) << absent;
    }
}

} // namespace
