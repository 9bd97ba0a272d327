/*
 * Checks how MediaCollaboration turns a printer's IPP media attributes into a table of fixed sizes
 * and a table of custom size ranges, and then into rules about which paper size, media type and
 * tray cannot be combined. A test builds an attribute map, constructs the object from it and
 * compares tables, query answers or rules with hand-written values. The rules are derived from the
 * fixed entries together with the printer's lists of supported sizes, types and sources, so
 * changing one entry of the shared printer shifts the expected results of several tests. Rule
 * lists are compared as ordered vectors, and Update finally writes them into a capabilities
 * document.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "MediaAttributes.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Constraints/MediaCollaboration.h"

using namespace Lumetra::Testing::Media;
using Tasks::CombinationEntry;
using Tasks::MediaCollaboration;
using Tasks::MediaCollaborationCustomItem;
using Tasks::MediaCollaborationItem;
using Tasks::Shared::LogName;
using Combination = MediaCollaboration::Combination;

namespace {

// These are the Print Schema option names that the IPP keywords in the attributes are expected to
// become: "stationery" gives Plain, "stationery-lightweight" gives Thin, "main" gives Tray1 and
// "manual" gives Manual.
const std::string A4 = "psk:ISOA4";
const std::string Letter = "psk:NorthAmericaLetter";
const std::string A6 = "psk:ISOA6";
const std::string Plain = "psk:Plain";
const std::string Glossy = "psk:PhotographicGlossy";
const std::string Thin = "ns0000:Thin";
const std::string Hagaki = "qvpsk:QvPlainHagakiAddress";
const std::string Tray1 = "ns0000:Tray1";
const std::string Tray2 = "ns0000:Tray2";
const std::string Tray3 = "ns0000:Tray3";
const std::string Manual = "qvpsk:Manual";

// The builders list their entries in the order size, type, tray. Expected rules are compared entry
// by entry, and Update writes the entries in the same order, so swapping two of them here would
// break the equality checks.
Combination SizeBin(const std::string& size, const std::string& bin)
{
    return {{"psk:PageMediaSize", size}, {"psk:JobInputBin", bin}};
}
Combination TypeBin(const std::string& type, const std::string& bin)
{
    return {{"psk:PageMediaType", type}, {"psk:JobInputBin", bin}};
}
Combination SizeTypeBin(const std::string& size, const std::string& type, const std::string& bin)
{
    return {{"psk:PageMediaSize", size}, {"psk:PageMediaType", type}, {"psk:JobInputBin", bin}};
}
Combination SizeBorderless(const std::string& size)
{
    return {{"psk:PageMediaSize", size}, {"psk:PageBorderless", "psk:Borderless"}};
}

// Searches every entry of every rule and compares the option name alone, whatever its feature. A
// false result therefore means that no rule touches the option, in a pair or in a triple.
bool Mentions(const std::vector<Combination>& rules, const std::string& option)
{
    for (const auto& rule : rules) {
        for (const auto& entry : rule) {
            if (entry.Option == option) {
                return true;
            }
        }
    }
    return false;
}

class MediaCollaborationTest : public ::testing::Test
{
  protected:
    // Reading the attributes writes log records while the object is being constructed, so logging
    // has to be on before a test body builds its first MediaCollaboration.
    void SetUp() override { SwitchChangePrintQueueLogOn(); }
};

// Every kind of database entry, read into the two tables by hand-worked values
// (lengths times 10, a missing margin -10); the entries that cannot be used
// are left out, each with a log record, and construction does not fail.
TEST_F(MediaCollaborationTest, ReadsTheDatabaseIntoFixedAndCustomEntries)
{
    // Names and sizes belong together by position: "iso_a4_210x297mm" at index 0 goes with 21000 x
    // 29700 at index 0. The second name has the same size as A4, and the expected tables show that
    // entries of this size still come out as A4. Database entries are numbered from 0 in the log,
    // so the inverted range is entry 10.
    const auto attributes = Printer({
        {"media-supported",
         Keywords({"iso_a4_210x297mm", "om_twin_210x297mm", "om_unknown_100x100mm", "jpn_hagaki_100x148mm",
                   "custom_min_89x127mm", "custom_max_216x356mm", "na_letter_8.5x11in"})},
        // Letter (position 6) has no media-size-supported value.
        {"media-size-supported",
         Sizes({FixedSize(21000, 29700), FixedSize(21000, 29700), FixedSize(10000, 10000),
                FixedSize(10000, 14800), RangeSize(8900, 21600, 12700, 35600)})},
        {"media-col-database",
         Database({
             {FixedSize(21000, 29700), "stationery", "main", {{300, 300, 300, 300}}},
             {FixedSize(21000, 29700), "photographic-glossy", "tray-2", {{0, 0, 0, 0}}, "long-edge-first", 4},
             {FixedSize(10000, 10000), "stationery", "main", {{300, 300, 300, 300}}}, // name without option
             {FixedSize(21590, 27940), "stationery", "main", {{300, 300, 300, 300}}}, // letter: not indexed
             {FixedSize(10000, 14800), {}, {}, {}, {}, 7},                            // orientation 7 is 3
             {RangeSize(8900, 21600, 12700, 35600), "stationery", "main", {{500, 500, 500, 500}}},
             {IppAttributeMap{{"x-dimension", IppAttributeValue::CreateInteger(10000)},
                              {"y-dimension", IppAttributeValue::CreateRangeOfInteger({14800, 20000})}}},
             {{}, "stationery", "main"},                                                  // no media-size
             {IppAttributeMap{{"x-dimension", IppAttributeValue::CreateInteger(21000)}}}, // no y-dimension
             {FixedSize(21000, 29700), "stationery", "main", {{-100, 0, 0, 0}}},          // negative top
             {RangeSize(21600, 8900, 12700, 35600)},                                      // inverted range
             {RangeSize(8900, 300000000, 12700, 35600)}, // beyond 32 bits in µm
         })},
    });
    // A media-size of the wrong kind, added by hand.
    auto withBadKind = std::make_shared<IppAttributeMap>(*attributes);
    // The Entry helper takes a media-size as a collection, so the keyword variant is appended to a
    // copy of the array. It lands behind the twelve entries above and is therefore reported as
    // entry 12.
    std::vector<IppAttributeMap> database = withBadKind->at("media-col-database").GetCollectionArray();
    database.push_back({{"media-size", IppAttributeValue::CreateKeyword("iso_a4_210x297mm")}});
    withBadKind->insert_or_assign("media-col-database", IppAttributeValue::CreateCollectionArray(database));

    // The log keeps what was written earlier, so its length is noted before construction and the
    // search below covers only the records that this object adds.
    const std::size_t logBefore = ChangePrintQueueLog().size();
    const MediaCollaboration media(withBadKind, LogName::CHANGEPRINTERQUEUE);

    // Lengths arrive in hundredths of a millimetre and are stored in micrometres: 21000 becomes
    // 210000 and a margin of 300 becomes 3000. The top margin is the last of the four, which is
    // why the entry with top -100 ends in -10 while its other margins stay 0. An explicitly empty
    // feed orientation stays nullopt, whereas entries that don't give one expect
    // "short-edge-first".
    const std::vector<MediaCollaborationItem> fixed = {
        {A4, Plain, Tray1, 210000, 297000, 3000, 3000, 3000, 3000, "short-edge-first", 3},
        {A4, Glossy, Tray2, 210000, 297000, 0, 0, 0, 0, "long-edge-first", 4},
        {"psk:JapanHagakiPostcard", std::nullopt, std::nullopt, 100000, 148000, -10, -10, -10, -10,
         std::nullopt, 3},
        {A4, Plain, Tray1, 210000, 297000, 0, 0, 0, -10, "short-edge-first", 3},
    };
    EXPECT_EQ(media.GetMediaCollaboration(), fixed);
    // One ranged dimension is enough to move an entry into this table. The entry with x fixed at
    // 10000 and y from 14800 to 20000 gets 100000 as both minimum and maximum width, followed by
    // 148000 and 200000.
    const std::vector<MediaCollaborationCustomItem> custom = {
        {Plain, Tray1, 89000, 216000, 127000, 356000, 5000, 5000, 5000, 5000, "short-edge-first", 3},
        {std::nullopt, std::nullopt, 100000, 100000, 148000, 200000, -10, -10, -10, -10, "short-edge-first",
         3},
    };
    EXPECT_EQ(media.GetMediaCollaborationCustomSize(), custom);

    // Entry 11 fails on the conversion: 300000000 times 10 is 3000000000, above the 32-bit maximum
    // of 2147483647. The record ending in 4 agrees with the four fixed entries expected above.
    const std::string log = ChangePrintQueueLog().substr(logBefore);
    for (const char* record : {"entry 7 skipped: no media-size", "entry 8 skipped: no media-size",
                               "entry 9: negative media-top-margin -100 read as missing",
                               "entry 10 skipped: a media-size range whose minimum exceeds its maximum",
                               "entry 11 skipped: x-dimension 300000000 is too large", "media-size ignored",
                               "entry 12 skipped: no media-size", "MediaCollaboration:4"}) {
        EXPECT_NE(log.find(record), std::string::npos) << record << "\nin\n" << log;
    }
    EXPECT_EQ(log.find("entry 2 "), std::string::npos) << "a size without option is left out silently";
}

// A null map and attributes of an unexpected kind are both accepted by the constructor. With
// nothing readable there are no sizes, types or trays to combine, so the rule list is empty as
// well.
TEST_F(MediaCollaborationTest, AbsentOrWronglyTypedAttributesGiveEmptyTables)
{
    EXPECT_TRUE(MediaCollaboration(nullptr, LogName::CHANGEPRINTERQUEUE).GetMediaCollaboration().empty());
    const MediaCollaboration wrong(Printer({{"media-supported", IppAttributeValue::CreateInteger(3)},
                                            {"media-size-supported", Keywords({"a"})},
                                            {"media-col-database", Keywords({"b"})}}),
                                   LogName::CHANGEPRINTERQUEUE);
    EXPECT_TRUE(wrong.GetMediaCollaboration().empty());
    EXPECT_TRUE(wrong.GetMediaCollaborationCustomSize().empty());
    EXPECT_TRUE(wrong.GetInvalidCollaborationList(false, false).empty());
}

// The rule-derivation printer: A4 can be printed borderless in tray 1; tray 2
// takes only glossy A6; tray 3 has an entry without media type; the manual
// feed has no entry at all.
std::shared_ptr<const IppAttributeMap> InkjetPrinter(std::vector<std::string> mediaTypes,
                                                     std::vector<Entry> extraEntries = {},
                                                     bool a4Borderless = true)
{
    // The mediaTypes argument does not change these entries. A type that is listed as supported
    // but has no entry here is what produces type rules. The zero margins of the glossy A4 entry
    // are the only ones in this list, so a4Borderless alone decides whether the printer counts as
    // borderless, unless an extra entry brings zero margins of its own.
    std::vector<Entry> entries = {
        {FixedSize(21000, 29700), "stationery", "main", {{300, 300, 300, 300}}},
        {FixedSize(21000, 29700), "photographic-glossy", "main",
         a4Borderless ? std::array<int, 4>{0, 0, 0, 0} : std::array<int, 4>{300, 300, 300, 300}},
        {FixedSize(21590, 27940), "stationery", "main", {{300, 300, 300, 300}}},
        {FixedSize(10500, 14800), "photographic-glossy", "tray-2", {{300, 300, 300, 300}}},
        {FixedSize(21000, 29700), {}, "tray-3", {{300, 300, 300, 300}}},
    };
    entries.insert(entries.end(), extraEntries.begin(), extraEntries.end());
    // Sizes, types and sources are listed in the order in which the expected rules appear.
    // "manual" is listed without an entry, which forbids each size there, while "auto" and "photo"
    // are listed to show that they yield no rule.
    return Printer({
        {"media-supported", Keywords({"iso_a4_210x297mm", "na_letter_8.5x11in", "iso_a6_105x148mm"})},
        {"media-size-supported",
         Sizes({FixedSize(21000, 29700), FixedSize(21590, 27940), FixedSize(10500, 14800)})},
        {"media-type-supported", Keywords(std::move(mediaTypes))},
        {"media-source-supported", Keywords({"auto", "main", "tray-2", "tray-3", "manual", "photo"})},
        {"media-col-database", Database(entries)},
    });
}

// The lists follow the order of the database and name a value once: A4 has two entries for tray 1
// but appears a single time. Glossy is reported although this printer lists only "stationery" as
// supported, because these answers come from the entries and not from media-type-supported.
TEST_F(MediaCollaborationTest, QueriesAnswerFromTheFixedSizeEntries)
{
    const MediaCollaboration media(InkjetPrinter({"stationery"}), LogName::CHANGEPRINTERQUEUE);
    using Names = std::vector<std::optional<std::string>>;
    EXPECT_EQ(media.GetValidPaperSizeListWithInputBin(Tray1), (std::vector<std::string>{A4, Letter}));
    EXPECT_EQ(media.GetValidMediaTypeListWithInputBin(Tray1), (Names{Plain, Glossy}));
    // An entry without a media type is reported as nullopt and is not dropped, so callers have to
    // expect an empty element in the type lists.
    EXPECT_EQ(media.GetValidMediaTypeListWithInputBin(Tray3), (Names{std::nullopt}));
    EXPECT_EQ(media.GetValidMediaTypeListWithPaperSize(A4), (Names{Plain, Glossy, std::nullopt}));
    EXPECT_EQ(media.GetValidInputBinListWithPaperSize(A4), (Names{Tray1, Tray3}));
    EXPECT_EQ(media.GetValidPaperSizeListWithMediaType(Glossy), (std::vector<std::string>{A4, A6}));
    EXPECT_EQ(media.GetValidInputBinListWithMediaType(Glossy), (Names{Tray1, Tray2}));
    EXPECT_TRUE(media.GetValidPaperSizeListWithInputBin(Manual).empty());

    EXPECT_TRUE(media.IsSupportBorderless());
    EXPECT_TRUE(media.IsSupportBorderlessPaperSize(A4));
    EXPECT_TRUE(media.IsSupportBorderlessPaperSize("ISOA4")) << "a leading psk: is ignored";
    EXPECT_FALSE(media.IsSupportBorderlessPaperSize(Letter));
    EXPECT_FALSE(media.IsSupportBorderlessPaperSize(std::nullopt));
    // Letter and A6 have entries with margins of 300 only, so neither can be printed borderless.
    // A4 is absent from the list because one of its entries, the glossy one, has zero margins.
    EXPECT_EQ(media.GetInValidPaperSizeListWithBorderless(), (std::vector<std::string>{Letter, A6}));

    // With the last argument false, the glossy A4 entry has margins of 300 too, which are stored
    // as 3000. No entry with zero margins is left, so borderless support disappears for the whole
    // printer.
    const MediaCollaboration laser(InkjetPrinter({"stationery"}, {}, false), LogName::CHANGEPRINTERQUEUE);
    EXPECT_FALSE(laser.IsSupportBorderless());
    EXPECT_FALSE(laser.IsSupportBorderlessPaperSize(A4)) << "missing margins (-10) are not 0";
}

// Borderless rules come first, then the trays in the order of media-source-supported. Within a
// tray the order is sizes without an entry, types without an entry, then single pairs of size and
// type. For tray 1, A4 and Letter have entries, as do Plain and Glossy. Of their four pairs only
// Letter with Glossy has no entry, which gives the one rule with three parts. Pairs with A6 or
// Thin are not repeated, since a shorter rule already forbids them.
TEST_F(MediaCollaborationTest, DerivesTheRulesOfEachTrayInOrder)
{
    const MediaCollaboration media(
        InkjetPrinter({"stationery", "photographic-glossy", "stationery-lightweight"}),
        LogName::CHANGEPRINTERQUEUE);
    const std::vector<Combination> expected = {
        SizeBorderless(Letter),
        SizeBorderless(A6),
        // Tray 1: A6 never, thin paper never, glossy letter never.
        SizeBin(A6, Tray1),
        TypeBin(Thin, Tray1),
        SizeTypeBin(Letter, Glossy, Tray1),
        // Tray 2: glossy A6 only.
        SizeBin(A4, Tray2),
        SizeBin(Letter, Tray2),
        TypeBin(Plain, Tray2),
        TypeBin(Thin, Tray2),
        // Tray 3: A4 of any type; no entry names a type, so no type rules.
        SizeBin(Letter, Tray3),
        SizeBin(A6, Tray3),
        // Manual feed: no entry, so no size at all; "auto" and "photo" make no rule.
        SizeBin(A4, Manual),
        SizeBin(Letter, Manual),
        SizeBin(A6, Manual),
    };
    EXPECT_EQ(media.GetInvalidCollaborationList(false, false), expected);

    // The printer's own constraints cover borderless printing: no borderless rule.
    const std::vector<Combination> withoutBorderless(expected.begin() + 2, expected.end());
    EXPECT_EQ(media.GetInvalidCollaborationList(true, false), withoutBorderless);
}

// The two printers differ only in the zero margins of the glossy A4 entry. Without them the
// printer is treated as a laser printer, and the four exempt types make no rule although no entry
// names them.
TEST_F(MediaCollaborationTest, LaserPrintersTakeSomeMediaTypesFromEveryTray)
{
    const std::vector<std::string> types = {"stationery", "stationery-lightweight", "stationery-colored",
                                            "stationery-letterhead", "com.quorvel-recycled"};
    const MediaCollaboration laser(InkjetPrinter(types, {}, false), LogName::CHANGEPRINTERQUEUE);
    const auto laserRules = laser.GetInvalidCollaborationList(false, false);
    // Plain must still be mentioned, because tray 2 takes glossy A6 only. Without this check an
    // empty rule list would satisfy the loop below.
    EXPECT_TRUE(Mentions(laserRules, Plain));
    for (const char* exempt : {"ns0000:Thin", "ns0000:Colored", "ns0000:Letterhead", "qvpsk:QvRecycled"}) {
        EXPECT_FALSE(Mentions(laserRules, exempt)) << exempt;
    }
    // No size of this printer can be printed borderless, yet that does not produce a borderless
    // rule for each size. Such rules are expected only when at least one size supports it.
    EXPECT_FALSE(Mentions(laserRules, "psk:Borderless"));

    const MediaCollaboration inkjet(InkjetPrinter(types), LogName::CHANGEPRINTERQUEUE);
    const auto inkjetRules = inkjet.GetInvalidCollaborationList(false, false);
    for (const char* type : {"ns0000:Thin", "ns0000:Colored", "ns0000:Letterhead", "qvpsk:QvRecycled"}) {
        EXPECT_TRUE(Mentions(inkjetRules, type)) << type;
    }
}

// An inkjet printer that lists hagaki but has no hagaki entry and sends no
// constraints takes hagaki from tray 1; a hagaki entry or constraints end that.
TEST_F(MediaCollaborationTest, HagakiInTrayOneOnlyWithoutHagakiEntriesAndConstraints)
{
    const std::vector<std::string> types = {"stationery", "com.quorvel-hagaki-plain-addside"};
    auto contains = [](const std::vector<Combination>& rules, const Combination& rule) {
        return std::find(rules.begin(), rules.end(), rule) != rules.end();
    };

    const MediaCollaboration exempt(InkjetPrinter(types), LogName::CHANGEPRINTERQUEUE);
    const auto rules = exempt.GetInvalidCollaborationList(false, false);
    EXPECT_FALSE(contains(rules, TypeBin(Hagaki, Tray1)));
    // The exemption has to hold for the three-part rules too. Otherwise hagaki would count as
    // usable in tray 1 and then be forbidden there size by size.
    EXPECT_FALSE(contains(rules, SizeTypeBin(A4, Hagaki, Tray1)));
    EXPECT_TRUE(contains(rules, TypeBin(Hagaki, Tray2))) << "only tray 1 is exempt";

    // The second flag says that the printer sends constraints of its own. It alone brings the tray
    // 1 rule back, with the same attributes as before.
    EXPECT_TRUE(contains(exempt.GetInvalidCollaborationList(false, true), TypeBin(Hagaki, Tray1)))
        << "with the printer's constraints";

    // The added entry is for tray 2, yet it ends the exemption of tray 1: one hagaki entry
    // anywhere in the database means that the entries are taken at their word for each tray.
    const MediaCollaboration withEntry(
        InkjetPrinter(types, {{FixedSize(10500, 14800), "com.quorvel-hagaki-plain-addside", "tray-2"}}),
        LogName::CHANGEPRINTERQUEUE);
    EXPECT_TRUE(contains(withEntry.GetInvalidCollaborationList(false, false), TypeBin(Hagaki, Tray1)))
        << "with a hagaki entry in the database";
}

TEST_F(MediaCollaborationTest, ConstraintsThatStateATwoEntryRuleDropIt)
{
    const MediaCollaboration media(
        InkjetPrinter({"stationery", "photographic-glossy", "stationery-lightweight"}),
        LogName::CHANGEPRINTERQUEUE);
    // The first constraint holds both parts of the rule for A6 in tray 1, in another order and
    // with a third entry beside them, and that is enough to drop the rule. The second equals a
    // three-part rule, which stays, because only rules of two entries are dropped. The third holds
    // A4 without a tray, so the A4 rules for tray 2 and the manual feed stay.
    const std::vector<Combination> constraints = {
        {{"psk:JobInputBin", Tray1}, {"psk:PageMediaSize", A6}, {"psk:PageOutputColor", "psk:Color"}},
        SizeTypeBin(Letter, Glossy, Tray1),
        {{"psk:PageMediaSize", A4}}, // holds only the first entry of a rule
    };
    auto rules = media.GetInvalidCollaborationList(false, false);
    // The expected list is the full one minus a single rule, so this also checks that the order of
    // the remaining rules is kept.
    std::erase(rules, SizeBin(A6, Tray1));
    EXPECT_EQ(media.GetInvalidCollaborationExceptConstraint(constraints, false, false), rules);
}

TEST_F(MediaCollaborationTest, UpdateWritesEachRuleUnderTheInvalidCombinations)
{
    const std::string psf2 = "http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2";
    auto pdc =
        Platform::Xml::XmlDocument::Parse("<psf2:PrintDeviceCapabilities xmlns:psf2=\"" + psf2 +
                                          "\"><psf2:InvalidCombinations/></psf2:PrintDeviceCapabilities>");
    const MediaCollaboration media(
        InkjetPrinter({"stationery", "photographic-glossy", "stationery-lightweight"}),
        LogName::CHANGEPRINTERQUEUE);
    media.Update(pdc, {}, false, false);

    // The first child of the root is the InvalidCombinations element, and its children are the
    // rules that Update has added.
    const auto combinations = pdc.DocumentElement().FirstChild().ChildNodes();
    // This has to be an ASSERT, since the access to index 4 below is valid only if the rules were
    // written.
    ASSERT_EQ(combinations.size(), media.GetInvalidCollaborationList(false, false).size());
    EXPECT_NE(
        pdc.GetXml().find(
            "<psf2:InvalidCombination>"
            "<psf2:InvalidCombinationEntry psf2:feature=\"psk:PageMediaSize\" "
            "psf2:option=\"psk:NorthAmericaLetter\"/>"
            "<psf2:InvalidCombinationEntry psf2:feature=\"psk:PageMediaType\" "
            "psf2:option=\"psk:PhotographicGlossy\"/>"
            "<psf2:InvalidCombinationEntry psf2:feature=\"psk:JobInputBin\" psf2:option=\"ns0000:Tray1\"/>"
            "</psf2:InvalidCombination>"),
        std::string::npos)
        << pdc.GetXml();
    // Index 4 is the Letter, Glossy and tray 1 rule: two borderless rules and two pairs for tray 1
    // come before it.
    EXPECT_EQ(combinations[4].ChildNodes().size(), 3u);

    auto bare =
        Platform::Xml::XmlDocument::Parse("<psf2:PrintDeviceCapabilities xmlns:psf2=\"" + psf2 + "\"/>");
    // Update does not create the InvalidCombinations element itself. A capabilities document
    // without it makes the call throw, so callers need a document that already holds the element.
    EXPECT_THROW(media.Update(bare, {}, false, false), std::runtime_error);
}

} // namespace
