/*
 * Checks how language tags, locale names and environment variables turn into the language and
 * region used for picking string tables. The first three tests call free functions on fixed text:
 * one canonicalises a single tag, two split a locale name, and one expands a list of tags into the
 * order in which tables are tried. The last test covers the step before that, where the process
 * environment becomes qualifier values. Because the environment is shared by the whole process,
 * that test clears the variables before each row and restores them after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Resources/LanguageTag.h"
#include "Platform/Resources/ResourceContext.h"

using namespace Platform::Resources;

namespace {

// Typed as an optional string, not std::nullopt, so that it fits the table rows, the comparisons
// and both branches of the conditional expression in the last test.
const std::optional<std::string> None;

TEST(LanguageTagTest, TagsAreWrittenInTheirUsualCaseAndIllFormedOnesNameNoTable)
{
    struct Case
    {
        const char* text;
        std::optional<std::string> expected;
    };
    // Case and separator are repaired, so "ja_JP" and "ja-jp" both become "ja-JP", while a
    // malformed tag is refused as a whole: "en-US.yml" gives no value, not "en-US". This matters
    // because the result ends up in a file name.
    const Case cases[] = {
        {"en-US", "en-US"},
        {"ja-jp", "ja-JP"},
        {"ja_JP", "ja-JP"},
        {"zh-hans-cn", "zh-Hans-CN"},
        {"es-419", "es-419"},
        {"ja", "ja"},
        {"", None},
        {"j", None},        // primary subtag too short
        {"../en-US", None}, // path characters
        {"en/US", None},
        {"en-US.yml", None},
        {"en--US", None}, // empty subtag
        {"en-", None},
        {"en-abcdefghi", None},                         // subtag longer than 8
        {"en-US-aaaaaaaa-bbbbbbbb-cccccccc-ddd", None}, // 36 characters
        {"e1-US", None},                                // digit in the primary subtag
        {"ja-JP\n", None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanonicalLanguageTag(c.text), c.expected) << "\"" << c.text << "\"";
    }
}

TEST(LanguageTagTest, LocaleNamesGiveLanguageAndTerritory)
{
    struct Case
    {
        const char* locale;
        std::optional<std::string> language;
        std::optional<std::string> territory;
    };
    // The codeset after "." and the modifier after "@" leave no trace in either result:
    // "en_US.UTF-8@mod" gives "en-US" and "US". A language may stand without a territory, as in
    // "fr", but "C" and "POSIX" name neither.
    const Case cases[] = {
        {"ja_JP.UTF-8", "ja-JP", "JP"},
        {"de_DE@euro", "de-DE", "DE"},
        {"en_US.UTF-8@mod", "en-US", "US"},
        {"fr", "fr", None},
        {"C", None, None},
        {"C.UTF-8", None, None},
        {"POSIX", None, None},
        {"x_Y.UTF-8", None, None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocaleLanguageTag(c.locale), c.language) << c.locale;
        EXPECT_EQ(LocaleTerritory(c.locale), c.territory) << c.locale;
    }
}

TEST(LanguageTagTest, FallbackChainTriesEachTagThenItsPrimarySubtagThenEnglish)
{
    EXPECT_EQ(LanguageFallbackChain("ja-JP"), (std::vector<std::string>{"ja-JP", "ja", "en-US"}));
    // The chain finishes one list item before it starts the next, so "zh" comes before "fr-CA".
    // The primary subtag follows directly, with no "zh-Hans" step between.
    EXPECT_EQ(LanguageFallbackChain("zh-Hans-CN;fr-CA"),
              (std::vector<std::string>{"zh-Hans-CN", "zh", "fr-CA", "fr", "en-US"}));
    EXPECT_EQ(LanguageFallbackChain("en-GB"), (std::vector<std::string>{"en-GB", "en", "en-US"}));
    // The closing "en-US" is added only when the chain lacks it. Here it is already first, so the
    // result ends with "en".
    EXPECT_EQ(LanguageFallbackChain("en-US"), (std::vector<std::string>{"en-US", "en"}));
    // Ill-formed items are skipped, never turned into file names.
    EXPECT_EQ(LanguageFallbackChain("../../etc/passwd;ja-JP"),
              (std::vector<std::string>{"ja-JP", "ja", "en-US"}));
    EXPECT_EQ(LanguageFallbackChain(""), (std::vector<std::string>{"en-US"}));
}

// Sets the locale variables for one test and restores them afterwards.
class ScopedEnvironment
{
  public:
    ScopedEnvironment()
    {
        // Saves in the order of Names, so that the destructor can pair m_saved[i] with Names[i].
        // The value is copied before unsetenv, which may invalidate the pointer from getenv. A
        // null pointer is kept as nullopt, so an unset variable is not restored as an empty one.
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        for (std::size_t i = 0; i < std::size(Names); ++i) {
            if (m_saved[i]) {
                ::setenv(Names[i], m_saved[i]->c_str(), 1);
            } else {
                ::unsetenv(Names[i]);
            }
        }
    }
    // Restores nothing by itself: a variable missing from Names would keep its value after the
    // test.
    static void Set(const char* name, const char* value) { ::setenv(name, value, 1); }

  private:
    static constexpr const char* Names[] = {"LUMETRA_LANGUAGE", "LUMETRA_HOME_REGION", "LC_ALL",
                                            "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

TEST(ResourceContextTest, QualifiersComeFromTheAppVariablesElseTheLocale)
{
    struct Case
    {
        const char* language; // LUMETRA_LANGUAGE
        const char* region;   // LUMETRA_HOME_REGION
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::optional<std::string> expectedLanguage;
        std::optional<std::string> expectedRegion;
    };
    // LC_ALL outranks the other locale variables even when it names no language: "C.UTF-8" there
    // hides LANG's "ja_JP.UTF-8". With LC_ALL unset, the language comes from LC_MESSAGES but the
    // region from LANG, hence "ja-JP" with "GB". A refused app variable does not fall back to the
    // locale either: "USA" gives no region although LANG says "en_US".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, nullptr, None, None},
        {"ja-jp", "jp", "de_DE.UTF-8", nullptr, nullptr, "ja-JP", "JP"},
        {"zh-Hans-CN;en-US", nullptr, nullptr, nullptr, "fr_CA.UTF-8", "zh-Hans-CN;en-US", "CA"},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "en_GB.UTF-8", "ja-JP", "GB"},
        {nullptr, nullptr, "de_AT.UTF-8", "ja_JP.UTF-8", "en_GB.UTF-8", "de-AT", "AT"},
        {nullptr, nullptr, "C.UTF-8", nullptr, "ja_JP.UTF-8", None, None},
        // Ill-formed values are left out: the reader's defaults apply.
        {"../../x", "J/P", nullptr, nullptr, nullptr, None, None},
        {"../x;ko-KR", "USA", nullptr, nullptr, "en_US.UTF-8", "ko-KR", None},
    };
    for (const Case& c : cases) {
        // Lives for one row, so a variable that the next row leaves null is really unset there.
        ScopedEnvironment environment;
        const std::pair<const char*, const char*> settings[] = {{"LUMETRA_LANGUAGE", c.language},
                                                                {"LUMETRA_HOME_REGION", c.region},
                                                                {"LC_ALL", c.lcAll},
                                                                {"LC_MESSAGES", c.lcMessages},
                                                                {"LANG", c.lang}};
        for (const auto& [name, value] : settings) {
            if (value != nullptr) {
                ScopedEnvironment::Set(name, value);
            }
        }
        const auto values = ResourceContext::GetForCurrentView().QualifierValues();
        const auto get = [&](const char* qualifier) -> std::optional<std::string> {
            const auto found = values.find(qualifier);
            // A missing qualifier reads as None, so rows that expect None require the entry to be
            // absent, not present with an empty text.
            return found == values.end() ? None : std::optional<std::string>(found->second);
        };
        EXPECT_EQ(get("Language"), c.expectedLanguage) << (c.language ? c.language : "-");
        EXPECT_EQ(get("homeregion"), c.expectedRegion) << (c.region ? c.region : "-");
    }
}

} // namespace
