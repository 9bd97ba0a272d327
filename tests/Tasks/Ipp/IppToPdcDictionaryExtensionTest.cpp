// Forward and reverse lookups over the translation tables.

#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcDictionaryExtension.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tasks {
namespace {

using Ext = IppToPdcDictionaryExtension;

// Follows keys that have a row through the forward lookups. The vendor flag of the row decides the
// prefix: qvpsk for the maker's options and psk for those of the Print Schema.
TEST(IppToPdcDictionaryExtensionTest, ForwardLookupsOfPresentKeys)
{
    const auto toner = IppToPdcDictionary::TonerSaveModeDictionary();
    // The bare name comes without a prefix. Code that writes the name into a document needs the
    // variant with the prefix, because the bare name does not tell which of the two namespaces it
    // belongs to.
    EXPECT_EQ(Ext::ToPdcName(toner, TONERSAVEMODE::ON), "TonerSaveMode");
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(toner, TONERSAVEMODE::ON), "qvpsk:TonerSaveMode");
    EXPECT_TRUE(Ext::IsVendor(toner, TONERSAVEMODE::ON));

    const auto duplex = IppToPdcDictionary::DuplexDictionary();
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(duplex, "two-sided-long-edge"), "psk:TwoSidedLongEdge");
    EXPECT_FALSE(Ext::IsVendor(duplex, "two-sided-long-edge"));
    EXPECT_TRUE(Ext::ContainsKey(duplex, "one-sided"));

    // Quality and resolution options are the maker's, colour mode options are not.
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(IppToPdcDictionary::QualityDictionary(), PRINTQUALITY::DRAFT), "qvpsk:Draft");
    EXPECT_EQ(Ext::ToPdcNameWithPrefix(IppToPdcDictionary::ColorModeDictionary(), COLORMODE::Vivid), "psk:Vivid");

    const auto resolution = IppToPdcDictionary::ResolutionDictionary();
    // The key is an ordered pair. 2400 by 600 has a row while 600 by 2400 has none, so swapping
    // the two numbers loses the option.
    EXPECT_EQ(Ext::ToPdcName(resolution, ResolutionKey{2400, 600}), "DPI2400x600");
    EXPECT_EQ(Ext::ToPdcName(resolution, ResolutionKey{600, 2400}), std::nullopt);

    // The three parts are the name, the vendor flag and the version. The version is 1 because more
    // than one keyword leads to this name; "com.quorvel-pg24" is version 2 of it.
    EXPECT_EQ(Ext::ToPdcOption(IppToPdcDictionary::MediaTypeDictionary(), "com.quorvel.pg24"),
              PdcOption("QvPG24PhotographicGlossy", true, 1));
}

// A value without a row gives no option, no name and a false vendor flag; an
// absent keyword likewise, and never a bare prefix.
TEST(IppToPdcDictionaryExtensionTest, MissingAndAbsentKeysGiveEmptyResults)
{
    const auto duplex = IppToPdcDictionary::DuplexDictionary();
    // Four ways to miss: the beginning of a real keyword, a real keyword in other case, an empty
    // text, and no keyword at all.
    for (const std::optional<std::string>& key :
         std::vector<std::optional<std::string>>{"two-sided", "One-Sided", "", std::nullopt}) {
        SCOPED_TRACE(key.value_or("<absent>"));
        EXPECT_EQ(Ext::ToPdcName(duplex, key), std::nullopt);
        EXPECT_EQ(Ext::ToPdcOption(duplex, key), std::nullopt);
        EXPECT_EQ(Ext::ToPdcNameWithPrefix(duplex, key), std::nullopt);
        // The extra dictionary name makes no difference to a failed lookup. With either of the
        // names tried here the result stays empty.
        EXPECT_EQ(Ext::ToPdcNameWithPrefix(duplex, key, "MediaTypeDictionary"), std::nullopt);
        EXPECT_EQ(Ext::ToPdcNameWithPrefix(duplex, key, "SomeDictionary"), std::nullopt);
        EXPECT_FALSE(Ext::IsVendor(duplex, key));
        // ContainsKey is asked with a plain key, so the absent keyword has nothing to pass and is
        // left out.
        if (key.has_value()) {
            EXPECT_FALSE(Ext::ContainsKey(duplex, *key));
        }
    }

    const auto colors = IppToPdcDictionary::ColorDictionary();
    // Keywords that have no row in the colour table. They are not mapped to the nearest option, so
    // a caller has to expect an empty result for them.
    for (const char* keyword : {"auto", "auto-monochrome", "process-monochrome"}) {
        EXPECT_EQ(Ext::ToPdcName(colors, keyword), std::nullopt) << keyword;
    }
    const auto scaling = IppToPdcDictionary::ScalingDictionary();
    for (const char* keyword : {"auto", "auto-fit"}) {
        EXPECT_EQ(Ext::ToPdcName(scaling, keyword), std::nullopt) << keyword;
    }
    EXPECT_EQ(Ext::ToPdcName(IppToPdcDictionary::CollateDictionary(), "single-document"), std::nullopt);

    const auto toner = IppToPdcDictionary::TonerSaveModeDictionary();
    // The cast makes an enumeration value for which the table has no row. The lookup has to treat
    // such a number as missing, as it does an unknown keyword.
    EXPECT_EQ(Ext::ToPdcName(toner, static_cast<TONERSAVEMODE>(3)), std::nullopt);
    EXPECT_FALSE(Ext::IsVendor(toner, static_cast<TONERSAVEMODE>(3)));
}

// The reverse lookup matches the bare name exactly and the version; without a
// match it gives the key type's default.
TEST(IppToPdcDictionaryExtensionTest, ReverseLookupOfEnumerationAndBooleanTables)
{
    const auto toner = IppToPdcDictionary::TonerSaveModeDictionary();
    EXPECT_EQ(Ext::ToIppValue(toner, "TonerSaveMode", 0), TONERSAVEMODE::ON);
    EXPECT_EQ(Ext::ToIppValue(toner, "Off", 0), TONERSAVEMODE::OFF);
    // Each entry differs from the row "TonerSaveMode" version 0 in one respect: the case, an added
    // prefix, the version, or no name at all.
    for (const auto& [name, version] : std::vector<std::pair<std::optional<std::string>, int>>{
             {"tonersavemode", 0}, {"qvpsk:TonerSaveMode", 0}, {"TonerSaveMode", 1}, {std::nullopt, 0}}) {
        SCOPED_TRACE(name.value_or("<absent>") + " v" + std::to_string(version));
        // Compared as an integer because the default of an enumeration is the value 0, whether or
        // not an enumerator stands for it.
        EXPECT_EQ(static_cast<int>(Ext::ToIppValue(toner, name, version)), 0);
    }

    const auto biDirectional = IppToPdcDictionary::BiDirectionalDictionary();
    EXPECT_TRUE(Ext::ToIppValue(biDirectional, "BiDirectional", 0));
    EXPECT_FALSE(Ext::ToIppValue(biDirectional, "UniDirectional", 0));
    // The default for a boolean key is false, the same answer as for "UniDirectional". A caller
    // cannot tell an unknown name from that option by the result.
    EXPECT_FALSE(Ext::ToIppValue(biDirectional, "NoSuchOption", 0));

    // 0 is REDUCESMUDGE's OFF: a failed lookup looks like the row named "Off".
    const auto smudge = IppToPdcDictionary::ReduceSmudgeDictionary();
    EXPECT_EQ(Ext::ToIppValue(smudge, "NoSuchOption", 0), REDUCESMUDGE::OFF);
    EXPECT_EQ(Ext::ToIppValue(smudge, "Off", 0), REDUCESMUDGE::OFF);
    EXPECT_EQ(Ext::ToIppValue(smudge, "ReduceSmudge", 0), REDUCESMUDGE::ON);

    // Density: "Off" is CUSTOM and "DensityAdjustment" is AUTO, not the reverse.
    const auto density = IppToPdcDictionary::DensityAdjustmentDictionary();
    EXPECT_EQ(Ext::ToIppValue(density, "Off", 0), DENSITYADJUSTMENT::CUSTOM);
    EXPECT_EQ(Ext::ToIppValue(density, "DensityAdjustment", 0), DENSITYADJUSTMENT::AUTO);

    EXPECT_EQ(Ext::ToIppValue(IppToPdcDictionary::ResolutionDictionary(), "DPI2400x600", 0), (ResolutionKey{2400, 600}));
    // The swapped name has no row, so the result is the default key with both numbers 0. A caller
    // can recognise that as a failed lookup.
    EXPECT_EQ(Ext::ToIppValue(IppToPdcDictionary::ResolutionDictionary(), "DPI600x2400", 0), (ResolutionKey{0, 0}));
    EXPECT_EQ(Ext::ToIppValue(IppToPdcDictionary::FinishingsDictionary(), "Staple", 0), FINISHINGS::STAPLE);
    // This table has keywords as keys, and the result is the keyword text itself.
    EXPECT_EQ(Ext::ToIppValue(IppToPdcDictionary::NUpPresentationDirectionDictionary(), "RightBottom", 0),
              "toright-tobottom");
}

// One reverse lookup in a keyword table: the option name and version to look for, and the keyword
// expected back. An absent keyword means that no row may match.
struct ReverseCase
{
    const char* Name;
    int Version;
    std::optional<std::string> Keyword;
};

// For keyword tables a failed lookup is an absent value and not an empty text. It can thus be told
// from any row, unlike in the enumeration and boolean tables, where the default may equal a real
// key.
void ExpectReverse(const IppToPdcDictionaryAlias<std::string>& table, const std::vector<ReverseCase>& cases)
{
    for (const ReverseCase& c : cases) {
        EXPECT_EQ(Ext::ToIppValue(table, c.Name, c.Version), c.Keyword) << c.Name << " v" << c.Version;
    }
}

// Alternative keywords of one option are told apart by their version, so that
// a job names a media type or tray as the printer reported it.
TEST(IppToPdcDictionaryExtensionTest, ReverseLookupOfKeywordTablesHonoursVersions)
{
    // "QvThicker" has three keywords under versions 0, 1 and 2. Version 3 gives nothing, so the
    // lookup does not fall back to a lower version. "psk:Plain" fails because a prefix is not
    // stripped from the name.
    ExpectReverse(IppToPdcDictionary::MediaTypeDictionary(), {
                                                                  {"QvThicker", 0, "com.quorvel-thicker"},
                                                                  {"QvThicker", 1, "com.quorvel.thicker"},
                                                                  {"QvThicker", 2, "com.qv.thicker"},
                                                                  {"QvThicker", 3, std::nullopt},
                                                                  {"QvPG24PhotographicGlossy", 2, "com.quorvel-pg24"},
                                                                  {"QvPlainHagakiAddress", 1, "com.quorvel.hagaki.plain.addside"},
                                                                  {"QvPlainHagakiAddress", 2, std::nullopt},
                                                                  {"Plain", 0, "stationery"},
                                                                  {"psk:Plain", 0, std::nullopt},
                                                              });
    // Two keywords, differing only in the case of one letter, share "Qv16K_195x270mm" and version
    // 0. The one with the small k is returned, since the earlier row wins.
    ExpectReverse(IppToPdcDictionary::PaperSizeDictionary(), {
                                                                  {"Qv16K_195x270mm", 0, "prc_16k_195x270mm"},
                                                                  {"ISOA4", 0, "iso_a4_210x297mm"},
                                                                  {"ISOA4", 1, std::nullopt},
                                                              });
    // "main" and "tray-1" both stand for Tray1 and are kept apart by versions 0 and 1. The
    // automatic choice is called "AutoSelect" in this table, so "Auto" finds nothing.
    ExpectReverse(IppToPdcDictionary::InputBinDictionary(), {
                                                                 {"Tray1", 0, "main"},
                                                                 {"Tray1", 1, "tray-1"},
                                                                 {"Tray2", 1, std::nullopt},
                                                                 {"AutoSelect", 0, "auto"},
                                                                 {"MPTray", 0, "by-pass-tray"},
                                                                 {"Auto", 0, std::nullopt},
                                                             });
    // Here it is "AutoSelect" that finds nothing. "tray-1" belongs to the option "Standard", so a
    // name has to be looked up in the table of the same bin direction it came from.
    ExpectReverse(IppToPdcDictionary::OutputBinDictionary(), {
                                                                  {"SFoutput", 0, "top"},
                                                                  {"Standard", 0, "tray-1"},
                                                                  {"Mailbox2", 0, "mailbox-2"},
                                                                  {"Mailbox2", 1, std::nullopt},
                                                                  {"Standard", 1, std::nullopt},
                                                                  {"AutoSelect", 0, std::nullopt},
                                                              });

    // Both keywords of a media type give the same option name.
    const auto media = IppToPdcDictionary::MediaTypeDictionary();
    // The version is not part of the bare name. Whoever needs the original keyword again must take
    // the whole option from ToPdcOption and keep its version, or the reverse lookup may return the
    // other spelling.
    EXPECT_EQ(Ext::ToPdcName(media, "com.quorvel-recycled"), "QvRecycled");
    EXPECT_EQ(Ext::ToPdcName(media, "com.quorvel.recycled"), "QvRecycled");
}

// Keywords are neither folded in case nor parsed for their size. A spelling is found only if it
// has a row of its own.
TEST(IppToPdcDictionaryExtensionTest, KeywordsAreComparedExactly)
{
    const auto paper = IppToPdcDictionary::PaperSizeDictionary();
    EXPECT_EQ(Ext::ToPdcOption(paper, "prc_16k_195x270mm"), PdcOption("Qv16K_195x270mm", true, 0));
    // The capital K is found because it has its own row with an equal option, not because case is
    // ignored. The next check, with the capital PRC, has no such row and fails.
    EXPECT_EQ(Ext::ToPdcOption(paper, "prc_16K_195x270mm"), PdcOption("Qv16K_195x270mm", true, 0));
    EXPECT_EQ(Ext::ToPdcName(paper, "PRC_16K_195x270mm"), std::nullopt);
    EXPECT_EQ(Ext::ToPdcName(paper, "ISO_A4_210x297mm"), std::nullopt);
    // A keyword for the lower limit of custom sizes is no paper size of its own and has no row.
    EXPECT_EQ(Ext::ToPdcName(paper, "custom_min_76.2x127mm"), std::nullopt);
    // The option name cannot be derived from the text of the keyword. The C6 size gives a Japanese
    // envelope name and the foolscap size a folio name, so such pairs must come from the table.
    EXPECT_EQ(Ext::ToPdcName(paper, "iso_c6_114x162mm"), "JapanYou2Envelope");
    EXPECT_EQ(Ext::ToPdcName(paper, "na_foolscap_8.5x13in"), "OtherMetricFolio");
    EXPECT_EQ(Ext::ToPdcName(paper, "na_oficio_8.5x13.4in"), "QvMexicanLegal");
    EXPECT_EQ(Ext::ToPdcName(paper, "na_index-3x5_3x5in"), "Qv3x5");

    // "stationery-letterhead" is a plain Print Schema row in the table.
    EXPECT_EQ(Ext::ToPdcOption(IppToPdcDictionary::MediaTypeDictionary(), "stationery-letterhead"),
              PdcOption("Letterhead", false, 0));

    // Trays and bins beyond the rows are not translated; "auto" and "tray-1"
    // mean different things in the two bin tables.
    const auto input = IppToPdcDictionary::InputBinDictionary();
    const auto output = IppToPdcDictionary::OutputBinDictionary();
    // Each of these is tried in both tables, so adding a row for one of them to either table fails
    // here.
    for (const char* keyword : {"tray-6", "mailbox-5", "stacker-1", "photo"}) {
        EXPECT_EQ(Ext::ToPdcName(input, keyword), std::nullopt) << keyword;
        EXPECT_EQ(Ext::ToPdcName(output, keyword), std::nullopt) << keyword;
    }
    EXPECT_EQ(Ext::ToPdcName(input, "auto"), "AutoSelect");
    EXPECT_EQ(Ext::ToPdcName(output, "auto"), "Auto");
    EXPECT_EQ(Ext::ToPdcName(input, "tray-1"), "Tray1");
    EXPECT_EQ(Ext::ToPdcName(output, "tray-1"), "Standard");
}

// Vendor rows: the only maker option of the input bins is "manual", of the
// output bins "tray-1" and "top"; in the paper and media tables exactly the
// names beginning "Qv".
TEST(IppToPdcDictionaryExtensionTest, VendorFlagsOfTheKeywordTables)
{
    std::vector<std::string> inputVendor;
    // The vendor keys are collected first and compared as a list afterwards. A flag that is
    // missing and a flag too many both show up, with the keyword in the failure text.
    for (const auto& [key, option] : IppToPdcDictionary::InputBinDictionary()) {
        if (option.IsVendor) {
            inputVendor.push_back(key);
        }
    }
    EXPECT_EQ(inputVendor, (std::vector<std::string>{"manual"}));

    std::vector<std::string> outputVendor;
    // Keys are collected in row order, so the expected list also fixes that "tray-1" stands before
    // "top".
    for (const auto& [key, option] : IppToPdcDictionary::OutputBinDictionary()) {
        if (option.IsVendor) {
            outputVendor.push_back(key);
        }
    }
    EXPECT_EQ(outputVendor, (std::vector<std::string>{"tray-1", "top"}));

    // Both tables have text keys and therefore one type, which the braced list needs.
    for (const auto& table : {IppToPdcDictionary::PaperSizeDictionary(), IppToPdcDictionary::MediaTypeDictionary()}) {
        for (const auto& [key, option] : table) {
            // The check works both ways: a flagged row without the "Qv" beginning fails, and so
            // does a "Qv" name without the flag. The output bins do not follow this rule, since
            // "top" is a vendor row named "SFoutput".
            EXPECT_EQ(option.IsVendor, option.Name.starts_with("Qv")) << key;
        }
    }
}

// Every row of every table: the forward lookups give its option, and the
// reverse lookup of its name and version gives its key back, or the key of the
// earlier row with that name and version.
template <class T>
void ExpectRowsRoundTrip(const char* tableName, const IppToPdcDictionaryAlias<T>& table)
{
    SCOPED_TRACE(tableName);
    // Without this an empty table would pass, as the loop would check nothing.
    ASSERT_FALSE(table.empty());
    for (const auto& [key, option] : table) {
        // Adds the key to each failure text, because the checks below are the same for each row.
        SCOPED_TRACE(KeyText(key));
        EXPECT_EQ(Ext::ToPdcOption(table, key), option);
        EXPECT_EQ(Ext::ToPdcName(table, key), option.Name);
        EXPECT_EQ(Ext::IsVendor(table, key), option.IsVendor);
        // The parentheses are needed: without them the name would be added to the "psk:" branch
        // only, and a vendor row would be expected to give just "qvpsk:".
        EXPECT_EQ(Ext::ToPdcNameWithPrefix(table, key), (option.IsVendor ? "qvpsk:" : "psk:") + option.Name);
        // Finds the key that the reverse lookup has to return. The scan starts at the top and
        // stops at the first row with the same name and version, which is the row itself at the
        // latest. For "prc_16K_195x270mm" it stops at the earlier row "prc_16k_195x270mm".
        T first = key;
        for (const auto& [earlier, earlierOption] : table) {
            if (earlierOption.Name == option.Name && earlierOption.Version == option.Version) {
                first = earlier;
                break;
            }
        }
        // Ties the result to the row order. Moving one of two rows with equal name and version
        // changes which keyword is returned, though the forward lookups stay the same.
        EXPECT_EQ(Ext::ToIppValue(table, option.Name, option.Version), first);
    }
}

// The tables are named one by one because their key types differ: texts, enumerations, booleans
// and pairs of numbers. A new table is covered only after it gets a line here.
TEST(IppToPdcDictionaryExtensionTest, EveryRowOfEveryTableRoundTrips)
{
    ExpectRowsRoundTrip("PaperSize", IppToPdcDictionary::PaperSizeDictionary());
    ExpectRowsRoundTrip("MediaType", IppToPdcDictionary::MediaTypeDictionary());
    ExpectRowsRoundTrip("InputBin", IppToPdcDictionary::InputBinDictionary());
    ExpectRowsRoundTrip("OutputBin", IppToPdcDictionary::OutputBinDictionary());
    ExpectRowsRoundTrip("Color", IppToPdcDictionary::ColorDictionary());
    ExpectRowsRoundTrip("Quality", IppToPdcDictionary::QualityDictionary());
    // The key is a pair of numbers, so finding the first row depends on both being carried through
    // the copy and the comparison.
    ExpectRowsRoundTrip("Resolution", IppToPdcDictionary::ResolutionDictionary());
    ExpectRowsRoundTrip("Scaling", IppToPdcDictionary::ScalingDictionary());
    ExpectRowsRoundTrip("Duplex", IppToPdcDictionary::DuplexDictionary());
    ExpectRowsRoundTrip("Orientation", IppToPdcDictionary::OrientationDictionary());
    ExpectRowsRoundTrip("Finishings", IppToPdcDictionary::FinishingsDictionary());
    ExpectRowsRoundTrip("Collate", IppToPdcDictionary::CollateDictionary());
    ExpectRowsRoundTrip("NUpPresentationDirection", IppToPdcDictionary::NUpPresentationDirectionDictionary());
    ExpectRowsRoundTrip("BiDirectional", IppToPdcDictionary::BiDirectionalDictionary());
    // For the row "Off" the key equals the default of the type, so a match and a failed lookup
    // look alike in the reverse check. The forward checks still prove that the row is there.
    ExpectRowsRoundTrip("ReduceSmudge", IppToPdcDictionary::ReduceSmudgeDictionary());
    ExpectRowsRoundTrip("DensityAdjustment", IppToPdcDictionary::DensityAdjustmentDictionary());
    ExpectRowsRoundTrip("ReduceUnevenLines", IppToPdcDictionary::ReduceUnevenLinesDictionary());
    ExpectRowsRoundTrip("TonerSaveMode", IppToPdcDictionary::TonerSaveModeDictionary());
    ExpectRowsRoundTrip("QuietMode", IppToPdcDictionary::QuietModeDictionary());
    ExpectRowsRoundTrip("ColorMode", IppToPdcDictionary::ColorModeDictionary());
    ExpectRowsRoundTrip("ImproveGrayColor", IppToPdcDictionary::ImproveGrayColorDictionary());
    ExpectRowsRoundTrip("EnhanceBlackPrinting", IppToPdcDictionary::EnhanceBlackPrintingDictionary());
    ExpectRowsRoundTrip("ImprovePrintOutput", IppToPdcDictionary::ImprovePrintOutputDictionary());
    ExpectRowsRoundTrip("AvoidMailBoxFull", IppToPdcDictionary::AvoidMailBoxFullDictionary());
}

}  // namespace
}  // namespace Tasks
