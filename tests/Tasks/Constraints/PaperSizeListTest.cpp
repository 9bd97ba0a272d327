/*
 * Tests PaperSizeList by building it from hand-made printer attributes and comparing its paper
 * sizes, custom ranges, lookups and defaults with tables of expected values. Attribute values go
 * in as hundredths of a millimetre and come out as micrometres, so 21000 becomes 210000. Most
 * tests pass their attributes through Build, while the static functions are called directly with
 * an attribute map or a string. The fixture turns on the change-print-queue log, which two tests
 * read back. That log is shared, so those tests look only at the text added since they started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MediaAttributes.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"

using namespace Lumetra::Testing::Media;
using Tasks::CustomPaperSizeCaps;
using Tasks::CustomSizeRange;
using Tasks::FEEDDIRECTION;
using Tasks::LoadedPaper;
using Tasks::Margin;
using Tasks::MediaCollaboration;
using Tasks::PaperSizeItem;
using Tasks::PaperSizeList;
using Tasks::Shared::LogName;

namespace {

constexpr auto Short = FEEDDIRECTION::ShortEdgeFirst;
constexpr auto Long = FEEDDIRECTION::LongEdgeFirst;
// Margins are in micrometres, in the order top, bottom, left, right. The value 3000 is what a
// database margin of 300 becomes.
const Margin k3mm{3000, 3000, 3000, 3000};
const Margin kNone{0, 0, 0, 0};

// The media object lives only until this function returns, while the list is used long afterwards.
// A PaperSizeList that kept a reference to it would be left dangling.
PaperSizeList Build(const std::shared_ptr<const IppAttributeMap>& attributes)
{
    const MediaCollaboration media(attributes, LogName::CHANGEPRINTERQUEUE);
    return PaperSizeList(attributes, media, LogName::CHANGEPRINTERQUEUE);
}

class PaperSizeListTest : public ::testing::Test
{
  protected:
    void SetUp() override { SwitchChangePrintQueueLogOn(); }
};

// One printer and the entries it must produce. mediaSupported and sizeSupported belong together by
// position: the name at index 1 has its size at index 1.
struct StandardSizeCase
{
    const char* what;
    std::vector<std::string> mediaSupported;
    std::vector<IppAttributeMap> sizeSupported;
    // Several entries may describe the same size; their margins are then merged into one item. A
    // size with no entry here yields no item.
    std::vector<Entry> database;
    std::vector<PaperSizeList::PaperSizeItemPair> expected;
};

// Sizes are given in hundredths of a millimetre, so letter's 21590 x 27940 must come out as 215900
// x 279400.
const IppAttributeMap kA4 = FixedSize(21000, 29700);
const IppAttributeMap kLetter = FixedSize(21590, 27940);
const std::string kA4Name = "iso_a4_210x297mm";
const std::string kLetterName = "na_letter_8.5x11in";

// The expected A4 entry. isDefault is true unless told otherwise because the table's printers name
// A4 in media-default; the margin, borderless flag and feed direction are what the cases vary.
PaperSizeList::PaperSizeItemPair A4Item(Margin margin, bool borderless, FEEDDIRECTION feed = Short,
                                        bool isDefault = true)
{
    return {kA4Name, PaperSizeItem("ISOA4", 210000, 297000, feed, margin, false, isDefault, borderless)};
}

// media-default is A4 throughout.
const StandardSizeCase kStandardSizeCases[] = {
    {"a size without database entry and a custom name make no entry",
     {kA4Name, "custom_min_89x127mm", kLetterName},
     {kA4, RangeSize(8900, 21590, 12700, 35560), kLetter},
     {{kA4, {}, {}, {{300, 300, 300, 300}}}},
     {A4Item(k3mm, false)}},
    {"the largest margin of each side; one entry with four zero margins makes the size borderless",
     {kA4Name},
     {kA4},
     {{kA4, {}, {}, {{300, 100, 0, 0}}}, {kA4, {}, {}, {{0, 0, 0, 0}}}, {kA4, {}, {}, {{0, 250, 0, 50}}}},
     {A4Item(Margin{3000, 2500, 0, 500}, true)}},
    {"missing margins count as 0 but are not borderless", {kA4Name}, {kA4}, {{kA4}}, {A4Item(kNone, false)}},
    {"names past the end of media-size-supported are ignored",
     {kA4Name, kLetterName},
     {kA4},
     {{kA4, {}, {}, {{300, 300, 300, 300}}}, {kLetter, {}, {}, {{300, 300, 300, 300}}}},
     {A4Item(k3mm, false)}},
    {"the first entry's feed direction: another keyword, or none, is long edge first",
     {kA4Name, kLetterName},
     {kA4, kLetter},
     {{kA4, {}, "main", {{300, 300, 300, 300}}, "long-edge-first"},
      {kA4, {}, "tray-2", {{300, 300, 300, 300}}, "short-edge-first"},
      {kLetter, {}, "main", {{300, 300, 300, 300}}, {}, 4}},
     {A4Item(k3mm, false, Long),
      {kLetterName, PaperSizeItem("NorthAmericaLetter", 215900, 279400, Long, k3mm, false, false, false)}}},
    {"a name listed twice gives two entries",
     {kA4Name, kA4Name},
     {kA4, kA4},
     {{kA4, {}, {}, {{300, 300, 300, 300}}}},
     {A4Item(k3mm, false), A4Item(k3mm, false)}},
};

// Runs each table row through Build. In the margin row the three A4 entries give top max(300, 0,
// 0), bottom max(100, 0, 250), left 0 and right max(0, 0, 50), hence 3000, 2500, 0 and 500. The
// size is still borderless, because the middle entry has four zeros, even though the merged
// margins are not zero.
TEST_F(PaperSizeListTest, StandardSizesComeFromTheDatabaseEntriesOfEachName)
{
    for (const auto& c : kStandardSizeCases) {
        const auto list = Build(Printer({{"media-supported", Keywords(c.mediaSupported)},
                                         {"media-size-supported", Sizes(c.sizeSupported)},
                                         {"media-col-database", Database(c.database)},
                                         {"media-default", Keywords({kA4Name})}}));
        // Only the item list is filtered. The name and size lists must return the printer's values
        // unchanged, so a name dropped from the items, such as letter without a database entry,
        // still appears in the name list.
        EXPECT_EQ(list.GetPaperSizeItemList(), c.expected) << c.what;
        EXPECT_EQ(list.GetPaperSizeNameList(), c.mediaSupported) << c.what;
        EXPECT_EQ(list.GetPaperSizeSizeList(), c.sizeSupported) << c.what;
    }
}

TEST_F(PaperSizeListTest, ModelTestsAndLookupsScanTheEntries)
{
    // Letter comes before A4 here, so the millimetre result cannot come from the first size and
    // has to follow media-default. A4 is also the only size with four zero margins, which alone
    // makes the whole list support borderless.
    const auto list = Build(Printer({
        {"media-supported", Keywords({kLetterName, kA4Name, "iso_a3_297x420mm"})},
        {"media-size-supported", Sizes({kLetter, kA4, FixedSize(29700, 42000)})},
        {"media-col-database", Database({{kLetter, {}, {}, {{300, 300, 300, 300}}},
                                         {kA4, {}, {}, {{0, 0, 0, 0}}},
                                         {FixedSize(29700, 42000), {}, {}, {{300, 300, 300, 300}}}})},
        {"media-default", Keywords({kA4Name})},
    }));
    EXPECT_TRUE(list.IsMmModel());
    EXPECT_TRUE(list.IsA3Model());
    EXPECT_TRUE(list.IsSupportBorderless());
    // The order is minimum width, maximum width, minimum height, maximum height, each taken
    // separately over all sizes: 210000 from A4, 297000 and 420000 from A3, 279400 from letter. No
    // single paper has to have both minimums.
    EXPECT_EQ(list.GetPaperSizeItemSupportRange(), (CustomSizeRange{210000, 297000, 279400, 420000}));

    // A lookup needs both dimensions, and both must match exactly. A missing width finds nothing
    // even though a size with that height exists.
    const auto found = list.GetPaperSizeItemFromSize(210000, 297000);
    EXPECT_EQ(found.first, kA4Name);
    ASSERT_TRUE(found.second.has_value());
    EXPECT_EQ(found.second->PdcName, "ISOA4");
    EXPECT_EQ(list.GetPaperSizeItemFromSize(297000, 210000).first, std::nullopt) << "no swapping";
    EXPECT_EQ(list.GetPaperSizeItemFromSize(std::nullopt, 297000).second, std::nullopt);

    // LoadedPaper takes its name from the list entry with the same dimensions. A size that is not
    // in the list leaves the name empty and the feed direction at short edge first.
    const LoadedPaper loaded(215900, 279400, list);
    EXPECT_EQ(loaded.PdcName, "NorthAmericaLetter");
    EXPECT_EQ(loaded.FeedDirection, Short);
    const LoadedPaper unknown(100, 100, list);
    EXPECT_EQ(unknown.PdcName, std::nullopt);
    EXPECT_EQ(unknown.FeedDirection, Short);
    EXPECT_FALSE(unknown.IsVnd);

    // This printer offers only A4 but has no media-default, so the result shows that the model
    // test does not look at the supported sizes. Its database entry has no margins, which must not
    // count as borderless.
    const auto letterDefault = Build(Printer({{"media-supported", Keywords({kA4Name})},
                                              {"media-size-supported", Sizes({kA4})},
                                              {"media-col-database", Database({{kA4}})}}));
    EXPECT_FALSE(letterDefault.IsMmModel()) << "without media-default the default is letter";
    EXPECT_FALSE(letterDefault.IsA3Model());
    EXPECT_FALSE(letterDefault.IsSupportBorderless());
}

// The printer of the custom-size cases: letter and A4 with 3 mm margins, one
// general custom range 76.2..215.9 x 127..355.6 mm.
std::shared_ptr<const IppAttributeMap>
CustomPrinter(std::vector<IppAttributeMap::value_type> extra,
              std::vector<std::string> names = {"custom_min_76.2x127mm", "custom_max_215.9x355.6mm"},
              std::vector<IppAttributeMap> ranges = {RangeSize(7620, 21590, 12700, 35560)},
              std::vector<Entry> database = {})
{
    // The extra names and ranges go after letter and A4 in both lists, so the first custom name
    // and the first range share index 2. Adding to one list ahead of the standard sizes without
    // the other would pair letter or A4 with the wrong size.
    std::vector<std::string> media = {kLetterName, kA4Name};
    media.insert(media.end(), names.begin(), names.end());
    std::vector<IppAttributeMap> sizes = {kLetter, kA4};
    sizes.insert(sizes.end(), ranges.begin(), ranges.end());
    // The letter and A4 entries are appended after the caller's, so a case can put its own
    // database entries in front of them.
    database.push_back({kLetter, {}, {}, {{300, 300, 300, 300}}});
    database.push_back({kA4, {}, {}, {{300, 300, 300, 300}}});
    auto map = std::make_shared<IppAttributeMap>(IppAttributeMap{
        {"media-supported", Keywords(media)},
        {"media-size-supported", Sizes(sizes)},
        {"media-col-database", Database(database)},
    });
    // An extra attribute replaces a base attribute of the same name instead of being ignored.
    for (auto& [name, value] : extra) {
        map->insert_or_assign(name, value);
    }
    return map;
}

// Adding this attribute is enough to switch custom sizes on for CustomPrinter, whose standard
// sizes have 3 mm margins and are not borderless.
const IppAttributeMap::value_type kPdf{
    "document-format-supported",
    IppAttributeValue::CreateMimeMediaArray({"image/pwg-raster", "application/pdf"})};

// Builds one margin attribute, for example media-top-margin-supported, with values in hundredths
// of a millimetre: 420 is expected back as 4200 micrometres.
IppAttributeMap::value_type MarginsSupported(const std::string& side, std::vector<std::int32_t> values)
{
    return {"media-" + side + "-margin-supported", IppAttributeValue::CreateIntegerArray(std::move(values))};
}

// Separates two answers: whether custom sizes are supported, and whether there are caps for them.
// The plain printer lists custom names and a range and still gets neither. The last printer has
// PDF but no range, so it is supported and yet has no caps value at all.
TEST_F(PaperSizeListTest, CustomSizesNeedBorderlessPdfOrAMakerAttribute)
{
    const auto none = Build(CustomPrinter({}));
    EXPECT_FALSE(none.IsCustomMediaSizeSupported());
    EXPECT_FALSE(none.GetCustomPaperSizeCapsList().has_value());

    const auto maker =
        Build(CustomPrinter({{"smi7316-economode-supported", IppAttributeValue::CreateEnumArray({3, 4})}}));
    EXPECT_TRUE(maker.IsCustomMediaSizeSupported());
    const auto makerDefaultOnly =
        Build(CustomPrinter({{"smi7316-economode-default", IppAttributeValue::CreateEnum(3)}}));
    EXPECT_FALSE(makerDefaultOnly.IsCustomMediaSizeSupported()) << "only \"-supported\" names count";

    const auto noRange = Build(CustomPrinter({kPdf}, {"custom_min_76.2x127mm"}, {}));
    EXPECT_TRUE(noRange.IsCustomMediaSizeSupported());
    EXPECT_FALSE(noRange.GetCustomPaperSizeCapsList().has_value()) << "no range: no caps";
}

// One custom-size printer and its expected caps. The extra attributes and database entries are
// handed to CustomPrinter, which adds the letter and A4 data around them.
struct CustomCapsCase
{
    const char* what;
    std::vector<IppAttributeMap::value_type> extra;
    std::vector<Entry> database;
    std::vector<CustomPaperSizeCaps> expected;
};

// The printer's own range after the 148 mm floor: the minimums 76.2 and 127 mm both rise to
// 148000, while the maximums 215.9 and 355.6 mm stay as they are.
const CustomSizeRange k148{148000, 215900, 148000, 355600};

// Margins come from database entries if their range equals the adjusted one, then from the four
// margin attributes if all are present, and otherwise are 3 mm. In the database case top is
// max(500, 200), giving 5000, and left is max(400, 600), giving 6000; bottom and right are 0 and
// become 3000. The 1 mm attributes are not used there, nor is the entry with the unadjusted range.
// A zero read from a margin attribute, by contrast, stays 0.
const CustomCapsCase kCustomCapsCases[] = {
    {"no margin attributes: 3 mm", {kPdf}, {}, {CustomPaperSizeCaps("", k148, k3mm, true)}},
    {"margins from the four margin attributes, first value, micrometres",
     {kPdf, MarginsSupported("top", {420, 0}), MarginsSupported("bottom", {500}),
      MarginsSupported("left", {300}), MarginsSupported("right", {0})},
     {},
     {CustomPaperSizeCaps("", k148, Margin{4200, 5000, 3000, 0}, true)}},
    {"three of the four margin attributes: 3 mm",
     {kPdf, MarginsSupported("top", {420}), MarginsSupported("bottom", {500}),
      MarginsSupported("left", {300})},
     {},
     {CustomPaperSizeCaps("", k148, k3mm, true)}},
    {"a negative margin attribute reads as 3 mm",
     {kPdf, MarginsSupported("top", {-420}), MarginsSupported("bottom", {500}),
      MarginsSupported("left", {300}), MarginsSupported("right", {300})},
     {},
     {CustomPaperSizeCaps("", k148, Margin{3000, 5000, 3000, 3000}, true)}},
    {"database entries of exactly the adjusted range: largest margin, below 1 µm is 3 mm",
     {kPdf, MarginsSupported("top", {100}), MarginsSupported("bottom", {100}),
      MarginsSupported("left", {100}), MarginsSupported("right", {100})},
     {{RangeSize(14800, 21590, 14800, 35560), {}, {}, {{500, 0, 400, 0}}},
      {RangeSize(14800, 21590, 14800, 35560), {}, {}, {{200, 0, 600, 0}}},
      {RangeSize(7620, 21590, 12700, 35560), {}, {}, {{900, 900, 900, 900}}}}, // the printer's own range
     {CustomPaperSizeCaps("", k148, Margin{5000, 3000, 6000, 3000}, true)}},
    {"an A6 printer keeps its own minimum",
     {kPdf},
     {{FixedSize(10500, 14800), {}, {}, {{300, 300, 300, 300}}}},
     {CustomPaperSizeCaps("", CustomSizeRange{76200, 215900, 127000, 355600}, k3mm, true)}},
};

TEST_F(PaperSizeListTest, TheGeneralCustomRangeAndItsMargins)
{
    for (const auto& c : kCustomCapsCases) {
        std::vector<std::string> names = {"custom_min_76.2x127mm", "custom_max_215.9x355.6mm"};
        std::vector<IppAttributeMap> ranges = {RangeSize(7620, 21590, 12700, 35560)};
        // The text "A6" in a case's description is what adds the A6 size, so rewording that
        // description changes the printer under test.
        if (std::string(c.what).find("A6") != std::string::npos) {
            // Name and size are both inserted at the front to keep the two lists in step: A6 lands
            // at index 2 in both, and the custom minimum and its range move to index 3 together.
            names.insert(names.begin(), "iso_a6_105x148mm");
            ranges.insert(ranges.begin(), FixedSize(10500, 14800));
        }
        const auto list = Build(CustomPrinter(c.extra, names, ranges, c.database));
        // Must stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(list.GetCustomPaperSizeCapsList().has_value()) << c.what;
        EXPECT_EQ(*list.GetCustomPaperSizeCapsList(), c.expected) << c.what;
    }
}

// Ranges are handed to complete minimum and maximum pairs in the order the pairs appear, not by
// the index of a name. The leading custom_min_89x127mm has no maximum, so it uses up no range and
// the first range goes to tray-1. There 89 x 127 mm is raised to 148 x 148 mm.
TEST_F(PaperSizeListTest, PerTrayRangesPairNamesWithRangesInOrder)
{
    const std::vector<std::string> names = {"custom_min_89x127mm", "custom_min.tray-1_89x127mm",
                                            "custom_max.tray-1_216x356mm", "custom_min.by-pass-tray_70x148mm",
                                            "custom_max.by-pass-tray_216x900mm"};
    const auto oneRange = Build(CustomPrinter({kPdf}, names, {RangeSize(8900, 21600, 12700, 35600)}));
    ASSERT_TRUE(oneRange.GetCustomPaperSizeCapsList().has_value());
    EXPECT_EQ(*oneRange.GetCustomPaperSizeCapsList(),
              (std::vector<CustomPaperSizeCaps>{CustomPaperSizeCaps(
                  "tray-1", CustomSizeRange{148000, 216000, 148000, 356000}, k3mm, true)}))
        << "the second pair has no range";

    const auto twoRanges = Build(CustomPrinter(
        {kPdf}, names, {RangeSize(8900, 21600, 12700, 35600), RangeSize(7000, 21600, 14800, 90000)}));
    ASSERT_TRUE(twoRanges.GetCustomPaperSizeCapsList().has_value());
    EXPECT_EQ(*twoRanges.GetCustomPaperSizeCapsList(),
              (std::vector<CustomPaperSizeCaps>{
                  CustomPaperSizeCaps("tray-1", CustomSizeRange{148000, 216000, 148000, 356000}, k3mm, true),
                  CustomPaperSizeCaps("by-pass-tray", CustomSizeRange{148000, 216000, 148000, 900000}, k3mm,
                                      false)}));
    // Letter and A4 alone span 210000 to 215900 by 279400 to 297000. The tray ranges lower both
    // minimums to 148000 and raise the maximums to 216000 and 900000.
    EXPECT_EQ(twoRanges.GetPaperSizeItemSupportRange(), (CustomSizeRange{148000, 216000, 148000, 900000}))
        << "the standard sizes widened by both ranges";

    const auto unpaired = Build(CustomPrinter({kPdf}, {"custom_min_89x127mm", "custom_min.tray-1_89x127mm"},
                                              {RangeSize(8900, 21600, 12700, 35600)}));
    // The caps value is present but empty here, unlike the printer without any range, which has no
    // value. Callers have to handle both.
    ASSERT_TRUE(unpaired.GetCustomPaperSizeCapsList().has_value());
    EXPECT_TRUE(unpaired.GetCustomPaperSizeCapsList()->empty()) << "a minimum name without its maximum";
}

// A range that holds no size at all (minimum above maximum, also after the
// 148 mm floor) gives no caps and does not widen the overall range.
TEST_F(PaperSizeListTest, AnEmptyCustomRangeIsLeftOutWithALogRecord)
{
    // Remembers the log's length, since earlier tests may have written to the same log; only the
    // text after this point is searched.
    const std::size_t before = ChangePrintQueueLog().size();
    // The minimum of 216 x 356 mm lies above the maximum of 89 x 127 mm from the start. The
    // overall range must stay that of letter and A4.
    const auto inverted = Build(CustomPrinter({kPdf}, {"custom_min_216x356mm", "custom_max_89x127mm"},
                                              {RangeSize(21600, 8900, 35600, 12700)}));
    ASSERT_TRUE(inverted.GetCustomPaperSizeCapsList().has_value());
    EXPECT_TRUE(inverted.GetCustomPaperSizeCapsList()->empty());
    EXPECT_EQ(inverted.GetPaperSizeItemSupportRange(), (CustomSizeRange{210000, 215900, 279400, 297000}));

    // This range is valid as the printer states it, but the floor lifts its minimum to 148 x 148
    // mm, above the maximum of 100 x 140 mm. The log record below therefore shows the raised
    // minimum, not 50 x 50.
    const auto belowFloor = Build(CustomPrinter({kPdf}, {"custom_min_50x50mm", "custom_max_100x140mm"},
                                                {RangeSize(5000, 10000, 5000, 14000)}));
    ASSERT_TRUE(belowFloor.GetCustomPaperSizeCapsList().has_value());
    EXPECT_TRUE(belowFloor.GetCustomPaperSizeCapsList()->empty());

    const std::string log = ChangePrintQueueLog().substr(before);
    EXPECT_NE(log.find("minimum above maximum (216000x356000-89000x127000)"), std::string::npos) << log;
    EXPECT_NE(log.find("minimum above maximum (148000x148000-100000x140000)"), std::string::npos) << log;
}

// Each attribute has a type its reader does not expect, such as integers where keywords belong.
// Building must still succeed, treat each one as absent and leave a record naming it, so that a
// badly behaved printer can be diagnosed from the log.
TEST_F(PaperSizeListTest, MalformedAttributesGiveTheFallbacksAndLogRecords)
{
    const std::size_t before = ChangePrintQueueLog().size();
    const auto list = Build(Printer({
        {"media-supported", IppAttributeValue::CreateIntegerArray({1, 2})},
        {"media-size-supported", Keywords({"iso_a4_210x297mm"})},
        {"media-col-database", Keywords({"x"})},
        {"media-default", IppAttributeValue::CreateInteger(4)},
        {"document-format-supported", IppAttributeValue::CreateInteger(5)},
    }));
    EXPECT_TRUE(list.GetPaperSizeItemList().empty());
    EXPECT_TRUE(list.GetPaperSizeNameList().empty());
    EXPECT_FALSE(list.GetCustomPaperSizeCapsList().has_value());
    const std::string log = ChangePrintQueueLog().substr(before);
    for (const char* record :
         {"media-supported ignored", "media-size-supported ignored", "media-col-database ignored",
          "media-default ignored", "document-format-supported ignored", "PaperSizeList:0"}) {
        EXPECT_NE(log.find(record), std::string::npos) << record << "\nin\n" << log;
    }

    // Null attributes are accepted and act like a printer that reports nothing. With no entries
    // there is no overall range to return, so the optional is empty rather than a range of zeros.
    const auto empty = Build(nullptr);
    EXPECT_TRUE(empty.GetPaperSizeItemList().empty());
    EXPECT_FALSE(empty.GetPaperSizeItemSupportRange().has_value());
    EXPECT_FALSE(empty.IsMmModel());
}

// Covers the functions that work without a list. The option and the millimetre answer must agree:
// an unknown name falls back to letter and so is not a millimetre model, even though
// om_unknown_1x1mm itself ends in mm.
TEST(PaperSizeListStaticTest, DefaultsFollowMediaDefault)
{
    struct Case
    {
        std::optional<std::string> mediaDefault;
        const char* option;
        bool mm;
    };
    for (const Case& c :
         {Case{"iso_a4_210x297mm", "ISOA4", true}, Case{"na_legal_8.5x14in", "NorthAmericaLegal", false},
          Case{"om_unknown_1x1mm", "NorthAmericaLetter", false},
          Case{std::nullopt, "NorthAmericaLetter", false}}) {
        // The row without a default leaves the attribute out of the map altogether, which differs
        // from the wrongly typed attribute checked after the loop.
        const auto attributes =
            c.mediaDefault ? Printer({{"media-default", Keywords({*c.mediaDefault})}}) : Printer({});
        EXPECT_EQ(PaperSizeList::GetMediaSizeDefaultOption(attributes), c.option)
            << c.mediaDefault.value_or("-");
        EXPECT_EQ(PaperSizeList::IsMmModelFromAttribute(attributes), c.mm) << c.mediaDefault.value_or("-");
    }
    EXPECT_EQ(PaperSizeList::GetMediaSizeDefaultOption(nullptr), "NorthAmericaLetter");
    EXPECT_FALSE(PaperSizeList::IsMmModelFromAttribute(
        Printer({{"media-default", IppAttributeValue::CreateInteger(1)}})));
    EXPECT_EQ(PaperSizeList::GetBorderlessDefaultOption(), "None");
    EXPECT_EQ(PaperSizeList::GetCustomUnitDefaultOption(), "UnitMm");
    // Comparing vectors also fixes the order of the envelope names, not just which ones are
    // present.
    EXPECT_EQ(
        PaperSizeList::EnvelopeMediaSizeList(),
        (std::vector<std::string>{"ISOC5Envelope", "ISODLEnvelope", "NorthAmericaNumber10Envelope",
                                  "NorthAmericaMonarchEnvelope", "JapanChou3Envelope", "JapanChou4Envelope",
                                  "JapanYou2Envelope", "JapanYou4Envelope", "JapanKaku2Envelope"}));
}

TEST(PaperSizeListStaticTest, TrayNamesAndUserDefinedOptionNames)
{
    // The tray name is the text between "custom_min." and the next underscore, so
    // custom_min.by-pass-tray_a_b gives by-pass-tray. A maximum name, a name without a tray or one
    // without the closing underscore gives an empty string.
    const std::pair<const char*, const char*> trays[] = {
        {"custom_min.tray-1_89x127mm", "tray-1"},
        {"custom_min.by-pass-tray_a_b", "by-pass-tray"},
        {"custom_max.tray-1_216x356mm", ""},
        {"custom_min_89x127mm", ""},
        {"custom_min.tray-1", ""},
        {"", ""},
    };
    for (const auto& [name, tray] : trays) {
        EXPECT_EQ(PaperSizeList::ExtractTrayName(name), tray) << name;
    }

    // A registered name is the fixed prefix at the very start followed by an integer. Spaces and a
    // sign around the number are accepted, as in " -3 ", but a missing number, a letter, other
    // text before the prefix or 99999999999, which is too large for 32 bits, is refused.
    const std::pair<std::optional<std::string>, bool> names[] = {
        {"CustomDefinedPaperSize12", true},
        {"CustomDefinedPaperSize -3 ", true},
        {"CustomDefinedPaperSize", false},
        {"CustomDefinedPaperSizeA", false},
        {"qvpsk:CustomDefinedPaperSize12", false},
        {"CustomDefinedPaperSize99999999999", false},
        {std::nullopt, false},
    };
    for (const auto& [name, registered] : names) {
        EXPECT_EQ(PaperSizeList::IsRegistedCustomPaperSize(name), registered) << name.value_or("none");
    }
}

} // namespace
