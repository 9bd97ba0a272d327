// The keyword tables over the keywords that real printers report: every keyword
// with a row leads back to itself through its option name and version (so a
// job names a paper, media type or tray as its printer did), and a keyword
// without a row gives no option name under any namespace rule.

#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"

#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Tasks {
namespace {

using Ext = IppToPdcDictionaryExtension;

// The keyword values of the one-line "ATTR keyword|name <attribute> ..." entries
// of an ippeveprinter attribute file.
std::map<std::string, std::vector<std::string>> ReadKeywordAttributes(const std::filesystem::path& file)
{
    // Lines for the same attribute add to one list. A file that can't be opened gives an empty
    // map, since the first getline fails.
    std::map<std::string, std::vector<std::string>> attributes;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string attr, type, name, rest;
        fields >> attr >> type >> name;
        // Blank lines and entries of other types stop here, as their fields don't match.
        if (attr != "ATTR" || (type != "keyword" && type != "name")) {
            continue;
        }
        std::getline(fields, rest);
        std::vector<std::string>& values = attributes[name];
        std::string value;
        bool quoted = false;
        // Commas split only outside quotes. Quotes are dropped, and so are blanks outside them: `
        // one, "two, three"` gives `one` and `two, three`.
        for (char c : rest) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                values.push_back(value);
                value.clear();
            } else if (quoted || (c != ' ' && c != '\t')) {
                value += c;
            }
        }
        // No comma follows the last value, so it is stored after the loop.
        if (!value.empty()) {
            values.push_back(value);
        }
    }
    return attributes;
}

struct KeywordTable
{
    const char* Attribute;
    std::function<IppToPdcDictionaryAlias<std::string>()> Table;
    // Null passes no dictionary name to ToPdcNameWithPrefix.
    const char* DictionaryName;
};

TEST(IppToPdcDictionaryRealPrintersTest, ReportedKeywordsRoundTripOrStayUntranslated)
{
    const std::vector<KeywordTable> tables = {
        {"media-supported", &IppToPdcDictionary::PaperSizeDictionary, nullptr},
        {"media-type-supported", &IppToPdcDictionary::MediaTypeDictionary, "MediaTypeDictionary"},
        {"media-source-supported", &IppToPdcDictionary::InputBinDictionary, "InputBinDictionary"},
        {"output-bin-supported", &IppToPdcDictionary::OutputBinDictionary, "OutputBinDictionary"},
        {"sides-supported", &IppToPdcDictionary::DuplexDictionary, nullptr},
        {"print-color-mode-supported", &IppToPdcDictionary::ColorDictionary, nullptr},
        {"print-scaling-supported", &IppToPdcDictionary::ScalingDictionary, nullptr},
        {"multiple-document-handling-supported", &IppToPdcDictionary::CollateDictionary, nullptr},
    };

    int printers = 0;
    int translated = 0;
    // A missing directory makes the iterator throw, which fails the test. The order of files is
    // unspecified, so no check depends on it.
    for (const auto& entry : std::filesystem::directory_iterator(Lumetra::Testing::RealDataDir() / "printers")) {
        if (entry.path().extension() != ".conf") {
            continue;
        }
        ++printers;
        const auto attributes = ReadKeywordAttributes(entry.path());
        for (const KeywordTable& t : tables) {
            const auto values = attributes.find(t.Attribute);
            // A printer need not report each attribute, so a missing one is skipped and not
            // counted as a failure.
            if (values == attributes.end()) {
                continue;
            }
            const auto table = t.Table();
            for (const std::string& keyword : values->second) {
                SCOPED_TRACE(entry.path().filename().string() + " " + t.Attribute + " " + keyword);
                const std::optional<PdcOption> option = Ext::ToPdcOption(table, keyword);
                const std::optional<std::string> dictionaryName =
                    t.DictionaryName ? std::optional<std::string>(t.DictionaryName) : std::nullopt;
                // A keyword without a row has no way back to test, but the prefixed lookup must
                // agree that there is none.
                if (!option.has_value()) {
                    EXPECT_EQ(Ext::ToPdcNameWithPrefix(table, keyword, dictionaryName), std::nullopt);
                    continue;
                }
                ++translated;
                // The name alone isn't enough: `main` and `tray-1` both give Tray1, and only
                // versions 0 and 1 tell them apart.
                const std::optional<std::string> back = Ext::ToIppValue(table, option->Name, option->Version);
                // Fatal, because the next check dereferences the result; a failure ends the whole
                // test, not just this keyword.
                ASSERT_TRUE(back.has_value());
                // Only the two spellings of the 16K size share a name and version.
                EXPECT_EQ(*back, keyword == "prc_16K_195x270mm" ? "prc_16k_195x270mm" : keyword);

                const std::optional<std::string> prefixed = Ext::ToPdcNameWithPrefix(table, keyword, dictionaryName);
                ASSERT_TRUE(prefixed.has_value());
                // Only the part after the prefix is compared, such as `:ISOA4`, so the namespace
                // itself isn't pinned here.
                EXPECT_TRUE(prefixed->ends_with(":" + option->Name)) << *prefixed;
            }
        }
    }
    // Without these floors the test would pass having checked nothing, for instance if no .conf
    // file were found or no keyword matched a row.
    EXPECT_GE(printers, 7);
    EXPECT_GT(translated, 100);
}

}  // namespace
}  // namespace Tasks
