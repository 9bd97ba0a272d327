// The namespace rules of media type, input bin, output bin and staple options,
// and the prefixed-name lookup that reaches them by table name.

#include "Tasks/Features/InputBinList.h"
#include "Tasks/Features/MediaTypeList.h"
#include "Tasks/Features/OptionNamespace.h"
#include "Tasks/Features/OutputBinList.h"
#include "Tasks/Features/StapleList.h"
#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tasks {
namespace {

// The three addresses are written out here and not taken from the functions under test, so a
// changed address in the code makes the comparisons fail.
const std::string kPsk = "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
const std::string kIpp = "http://schemas.microsoft.com/windows/2018/04/printing/printschemakeywords/Ipp";
const std::string kMaker = "http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords";

// A row states only the expected prefix; the matching address is derived from it by UriOf, so the
// two cannot disagree within a row.
struct NamespaceCase
{
    const char* Keyword;
    const char* Prefix;
};

// Any prefix other than "psk:" and "ns0000:" gives the maker's address. A mistyped prefix in a row
// would still be caught, because the prefix is compared as well.
std::string UriOf(const std::string& prefix)
{
    return prefix == "psk:" ? kPsk : prefix == "ns0000:" ? kIpp : kMaker;
}

// Rule is a template parameter so that each list's static function can be passed directly. It has
// to accept a keyword and return an OptionNamespace, whose first half is the address and second
// half the prefix.
template <class Rule>
void ExpectNamespaces(const char* ruleName, Rule rule, const std::vector<NamespaceCase>& cases)
{
    for (const NamespaceCase& c : cases) {
        SCOPED_TRACE(std::string(ruleName) + " " + c.Keyword);
        const OptionNamespace ns = rule(c.Keyword);
        EXPECT_EQ(ns.second, c.Prefix);
        EXPECT_EQ(ns.first, UriOf(c.Prefix));
    }
}

TEST(OptionNamespaceTest, MediaTypeRule)
{
    // Closely related keywords fall into three namespaces: "stationery" is psk,
    // "stationery-letterhead" is ns0000 and "stationery-bond" is qvpsk. The rule therefore cannot
    // work from a common beginning. A keyword without a row gets psk, and so does one that differs
    // from a row only in case.
    ExpectNamespaces("media type", &MediaTypeList::GetMediaTypeNamespace,
                     {
                         {"stationery-lightweight", "ns0000:"},
                         {"stationery-heavyweight", "ns0000:"},
                         {"stationery-colored", "ns0000:"},
                         {"stationery-letterhead", "ns0000:"},
                         {"stationery", "psk:"},
                         {"labels", "psk:"},
                         {"stationery-bond", "qvpsk:"},
                         {"com.quorvel-thicker", "qvpsk:"},
                         {"com.qv.recycled", "qvpsk:"},
                         {"transparency", "psk:"},           // no row
                         {"Stationery-Letterhead", "psk:"},  // exact comparison
                     });
}

TEST(OptionNamespaceTest, InputBinRule)
{
    // The fallback here is ns0000, not psk as for media types. "Auto" shows it: it does not match
    // the row "auto", which gives psk, and so ends up with the prefix of an unknown bin.
    ExpectNamespaces("input bin", &InputBinList::GetInputBinNamespace,
                     {
                         {"auto", "psk:"},
                         {"manual", "qvpsk:"},
                         {"main", "ns0000:"},
                         {"tray-1", "ns0000:"},
                         {"by-pass-tray", "ns0000:"},
                         {"photo", "ns0000:"},  // no row
                         {"Auto", "ns0000:"},
                     });
}

TEST(OptionNamespaceTest, OutputBinRuleNeverGivesThePrintSchemaKeywords)
{
    // The same keyword can have another namespace than in the input-bin rule: "auto" is ns0000
    // here and psk there, and "tray-1" is qvpsk here and ns0000 there. The rules cannot share one
    // table.
    ExpectNamespaces("output bin", &OutputBinList::GetOutputBinNamespace,
                     {
                         {"tray-1", "qvpsk:"},
                         {"top", "qvpsk:"},
                         {"auto", "ns0000:"},
                         {"face-down", "ns0000:"},
                         {"mailbox-4", "ns0000:"},
                         {"stacker-1", "ns0000:"},  // no row
                     });
}

TEST(OptionNamespaceTest, StapleRule)
{
    // STAPLE belongs to the IPP keywords, while NONE and JOGOFFSET belong to the Print Schema
    // ones, so values of the same enumeration are divided between two namespaces.
    EXPECT_EQ(StapleList::GetStapleNamespace(FINISHINGS::STAPLE), IppKeywordsNamespace());
    EXPECT_EQ(StapleList::GetStapleNamespace(FINISHINGS::NONE), PrintSchemaKeywordsNamespace());
    EXPECT_EQ(StapleList::GetStapleNamespace(FINISHINGS::JOGOFFSET), PrintSchemaKeywordsNamespace());
    // A finishings value without a row is no maker option.
    EXPECT_EQ(StapleList::GetStapleNamespace(static_cast<FINISHINGS>(20)), IppKeywordsNamespace());
    // Anything that is not a finishings value: Print Schema keywords.
    EXPECT_EQ(StapleList::GetStapleNamespace(4), PrintSchemaKeywordsNamespace());
    // The type of the key decides before its value does. The text "staple" and the plain integer 4
    // are not FINISHINGS values, so they get psk, where FINISHINGS::STAPLE gets ns0000.
    EXPECT_EQ(StapleList::GetStapleNamespace(std::string("staple")), PrintSchemaKeywordsNamespace());
    EXPECT_EQ(StapleList::GetStapleNamespace(ORIENTATION::PORTRAIT), PrintSchemaKeywordsNamespace());

    // The assertions above compare the rule only with these three functions. Here the functions
    // themselves are held against the written-out pairs, which gives those comparisons their
    // meaning.
    EXPECT_EQ(PrintSchemaKeywordsNamespace(), (OptionNamespace{kPsk, "psk:"}));
    EXPECT_EQ(IppKeywordsNamespace(), (OptionNamespace{kIpp, "ns0000:"}));
    EXPECT_EQ(MakerKeywordsNamespace(), (OptionNamespace{kMaker, "qvpsk:"}));
}

using Ext = IppToPdcDictionaryExtension;

// An absent DictionaryName means the caller names no table. An absent Expected means the lookup
// gives no name at all, which is different from a name with a fallback prefix.
struct PrefixedCase
{
    const char* Keyword;
    std::optional<std::string> DictionaryName;
    std::optional<std::string> Expected;
};

// The table and the dictionary name are passed separately and need not belong together; the tests
// below use that to show which of the two supplies the option name and which the prefix.
void ExpectPrefixed(const IppToPdcDictionaryAlias<std::string>& table, const std::vector<PrefixedCase>& cases)
{
    for (const PrefixedCase& c : cases) {
        // An absent dictionary name is printed as "<absent>", so a failing row with no name can be
        // told from one with an empty name.
        EXPECT_EQ(Ext::ToPdcNameWithPrefix(table, c.Keyword, c.DictionaryName), c.Expected)
            << c.Keyword << " / " << c.DictionaryName.value_or("<absent>");
    }
}

// The named rule chooses the prefix; the option name still comes from the
// table given. Names are compared exactly, and any other name (or none) falls
// back to the vendor flag.
TEST(OptionNamespaceTest, PrefixedNameByDictionaryName)
{
    // "tray-2" becomes ns0000:Tray2 under the exact name, but psk:Tray2 when the name starts with
    // a small letter or is missing. "tray-9" has no row in the table, so the result is empty even
    // though the rule itself has a fallback prefix for unknown bins.
    ExpectPrefixed(IppToPdcDictionary::InputBinDictionary(), {
                                                                  {"auto", "InputBinDictionary", "psk:AutoSelect"},
                                                                  {"tray-2", "InputBinDictionary", "ns0000:Tray2"},
                                                                  {"manual", "InputBinDictionary", "qvpsk:Manual"},
                                                                  {"tray-2", "inputBinDictionary", "psk:Tray2"},
                                                                  {"tray-2", std::nullopt, "psk:Tray2"},
                                                                  {"tray-9", "InputBinDictionary", std::nullopt},
                                                              });
    // "PaperSizeDictionary" selects no rule here, so "stationery-letterhead" drops from ns0000 to
    // psk while its option name stays Letterhead. "transparency" would get psk from the rule, but
    // without a row there is no name to put the prefix on.
    ExpectPrefixed(IppToPdcDictionary::MediaTypeDictionary(),
                   {
                       {"stationery-letterhead", "MediaTypeDictionary", "ns0000:Letterhead"},
                       {"stationery", "MediaTypeDictionary", "psk:Plain"},
                       {"com.quorvel.thicker", "MediaTypeDictionary", "qvpsk:QvThicker"},
                       {"stationery-letterhead", "PaperSizeDictionary", "psk:Letterhead"},
                       {"transparency", "MediaTypeDictionary", std::nullopt},
                   });
    // The option name need not resemble the keyword: "top" is listed as SFoutput. The name has to
    // come from the table and cannot be formed from the keyword.
    ExpectPrefixed(IppToPdcDictionary::OutputBinDictionary(), {
                                                                   {"auto", "OutputBinDictionary", "ns0000:Auto"},
                                                                   {"top", "OutputBinDictionary", "qvpsk:SFoutput"},
                                                                   {"auto", "", "psk:Auto"},
                                                               });
    // The rule reads its own table: output-bin keywords through the input-bin
    // rule take the input-bin prefixes.
    ExpectPrefixed(IppToPdcDictionary::OutputBinDictionary(), {
                                                                   {"auto", "InputBinDictionary", "psk:Auto"},
                                                                   {"tray-1", "InputBinDictionary", "ns0000:Standard"},
                                                               });

    // This table is keyed by the enumeration and not by strings, so it cannot go through
    // ExpectPrefixed and is checked call by call.
    const auto finishings = IppToPdcDictionary::FinishingsDictionary();
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(finishings, FINISHINGS::STAPLE, "StapleDictionary"), "ns0000:Staple");
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(finishings, FINISHINGS::NONE, "StapleDictionary"), "psk:None");
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(finishings, FINISHINGS::JOGOFFSET, "StapleDictionary"), "psk:JogOffset");
    // The table's own name is not the name of a rule. Only "StapleDictionary" selects the staple
    // rule, so the same key gives psk:Staple here and ns0000:Staple above.
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(finishings, FINISHINGS::STAPLE, "FinishingsDictionary"), "psk:Staple");
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(finishings, FINISHINGS::STAPLE, "stapleDictionary"), "psk:Staple");
    // The staple rule has an answer for 20, the IPP namespace, but the table has no row for it. A
    // missing row outweighs the rule, and the result is empty.
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(finishings, static_cast<FINISHINGS>(20), "StapleDictionary"), std::nullopt);
    // An enumeration key reaches a keyword rule by its member name.
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(finishings, FINISHINGS::STAPLE, "OutputBinDictionary"), "ns0000:Staple");
}

TEST(OptionNamespaceTest, UseIppAttributesAppendOnlyMissingNames)
{
    // The list starts with a name already in it, and that name must still appear only once, in its
    // old place, after all four calls.
    std::vector<std::string> list = {"media-col-default"};
    std::vector<std::string>& same = MediaTypeList::GetUseIppAttributes(list);
    // The returned reference is the caller's own list, extended in place, so calls can be chained
    // and no copy has to be assigned back.
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list, (std::vector<std::string>{"media-col-default", "media-type-supported"}));

    // The same list goes through the other three in turn. Each call adds its names behind those
    // already present, so the expected order below is the order of the calls.
    InputBinList::GetUseIppAttributes(list);
    OutputBinList::GetUseIppAttributes(list);
    StapleList::GetUseIppAttributes(list);
    EXPECT_EQ(list, (std::vector<std::string>{"media-col-default", "media-type-supported", "media-source-supported",
                                              "media-source", "media-col-ready", "output-bin-supported",
                                              "output-bin-default", "finishings-supported", "finishings-default"}));
}

}  // namespace
}  // namespace Tasks
