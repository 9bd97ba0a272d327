// The translation tables: each holds exactly its rows, in order, and every read
// builds a table of its own.

#include "Tasks/Ipp/IppToPdcDictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tasks {
namespace {

// One expected table row. It is a template because the tables are keyed by strings, enums, bools
// and ResolutionKey. The rows below are filled by position, so the order of the fields matters:
// `{"tray-1", "Tray1", false, 1}` is key, name, vendor flag, version.
template <class T>
struct ExpectedRow
{
    T Key;
    std::string Name;
    bool IsVendor;
    // Tables whose names need no second version can leave this out; their rows are then still
    // checked against version 0.
    std::int32_t Version = 0;
};

// Compares by position and not by lookup, so two swapped rows fail even when the table holds the
// right entries. Each field has its own non-fatal check, so one run reports every field that
// differs.
template <class T>
void ExpectRows(const char* tableName, const IppToPdcDictionaryAlias<T>& table,
                const std::vector<ExpectedRow<T>>& expected)
{
    SCOPED_TRACE(tableName);
    // This must be fatal: the loop reads expected[index] without a bounds check, and a longer
    // table would run past the end. The return leaves only this helper, so the calling test still
    // goes on to its next table.
    ASSERT_EQ(table.size(), expected.size());
    std::size_t index = 0;
    for (const auto& [key, option] : table) {
        const ExpectedRow<T>& row = expected[index];
        // Rows are counted from 1 in failure messages, so "row 1" is the first row of the list in
        // the test.
        SCOPED_TRACE("row " + std::to_string(index + 1));
        EXPECT_EQ(key, row.Key);
        EXPECT_EQ(option.Name, row.Name);
        EXPECT_EQ(option.IsVendor, row.IsVendor);
        EXPECT_EQ(option.Version, row.Version);
        ++index;
    }
}

using Text = ExpectedRow<std::string>;

TEST(IppToPdcDictionaryTest, PaperAndMediaTablesHoldTheirRowsInOrder)
{
    // The names can't be worked out from the keywords, which is why each is spelled out:
    // `iso_c6_114x162mm` gives JapanYou2Envelope and `na_ledger_11x17in` gives
    // NorthAmericaTabloid. The two 16K keys differ only in the case of one letter and are still
    // separate rows, so keys are case-sensitive. Both have the same name and version 0, so the way
    // back from the option can't tell which one the printer reported.
    ExpectRows<std::string>("PaperSize", IppToPdcDictionary::PaperSizeDictionary(), {
        {"iso_a4_210x297mm", "ISOA4", false, 0},
        {"na_letter_8.5x11in", "NorthAmericaLetter", false, 0},
        {"na_legal_8.5x14in", "NorthAmericaLegal", false, 0},
        {"na_executive_7.25x10.5in", "NorthAmericaExecutive", false, 0},
        {"iso_a5_148x210mm", "ISOA5", false, 0},
        {"iso_a6_105x148mm", "ISOA6", false, 0},
        {"jis_b5_182x257mm", "JISB5", false, 0},
        {"na_index-3x5_3x5in", "Qv3x5", true, 0},
        {"prc_16k_195x270mm", "Qv16K_195x270mm", true, 0},
        {"prc_16K_195x270mm", "Qv16K_195x270mm", true, 0},
        {"iso_b5_176x250mm", "ISOB5Envelope", false, 0},
        {"jis_b6_128x182mm", "JISB6", false, 0},
        {"na_number-10_4.125x9.5in", "NorthAmericaNumber10Envelope", false, 0},
        {"iso_dl_110x220mm", "ISODLEnvelope", false, 0},
        {"iso_c5_162x229mm", "ISOC5Envelope", false, 0},
        {"na_monarch_3.875x7.5in", "NorthAmericaMonarchEnvelope", false, 0},
        {"om_a4-short_210x270mm", "Qv270mmPaper", true, 0},
        {"na_foolscap_8.5x13in", "OtherMetricFolio", false, 0},
        {"na_oficio_8.5x13.4in", "QvMexicanLegal", true, 0},
        {"om_india-legal_215x345mm", "QvIndiaLegal", true, 0},
        {"jpn_hagaki_100x148mm", "JapanHagakiPostcard", false, 0},
        {"jpn_you4_105x235mm", "JapanYou4Envelope", false, 0},
        {"jpn_chou4_90x205mm", "JapanChou4Envelope", false, 0},
        {"jpn_chou3_120x235mm", "JapanChou3Envelope", false, 0},
        {"iso_a3_297x420mm", "ISOA3", false, 0},
        {"na_ledger_11x17in", "NorthAmericaTabloid", false, 0},
        {"jis_b4_257x364mm", "JISB4", false, 0},
        {"jpn_kaku2_240x332mm", "JapanKaku2Envelope", false, 0},
        {"jpn_oufuku_148x200mm", "JapanDoubleHagakiPostcardRotated", false, 0},
        {"na_index-4x6_4x6in", "NorthAmerica4x6", false, 0},
        {"oe_photo-l_3.5x5in", "JapanLPhoto", false, 0},
        {"na_5x7_5x7in", "Japan2LPhoto", false, 0},
        {"na_index-5x8_5x8in", "QvIndexCard", true, 0},
        {"iso_c6_114x162mm", "JapanYou2Envelope", false, 0},
        {"om_long-paper_210x900mm", "QvLongPaper_210x900mm", true, 0},
        {"om_long-paper_297x900mm", "QvLongPaper_297x900mm", true, 0},
        {"om_long-paper_297x1200mm", "QvLongPaper_297x1200mm", true, 0},
    });
    // Several keywords can share one option name, and the version keeps them apart: QvThicker
    // stands in three rows with versions 0, 1 and 2. A version has meaning only together with its
    // name and doesn't mark one spelling style across the table. Giving two rows of one name the
    // same version would lose the way back to one of the keywords. In this table and the paper
    // table the vendor flag is true exactly for the names that start with Qv.
    ExpectRows<std::string>("MediaType", IppToPdcDictionary::MediaTypeDictionary(), {
        {"stationery", "Plain", false, 0},
        {"stationery-lightweight", "Thin", false, 0},
        {"stationery-heavyweight", "Thick", false, 0},
        {"labels", "Label", false, 0},
        {"photographic-glossy", "PhotographicGlossy", false, 0},
        {"stationery-colored", "Colored", false, 0},
        {"stationery-letterhead", "Letterhead", false, 0},
        {"stationery-bond", "QvBond", true, 0},
        {"envelope", "EnvelopePlain", false, 0},
        {"envelope-lightweight", "QvEnvelopeThin", true, 0},
        {"envelope-heavyweight", "QvEnvelopeThick", true, 0},
        {"cardstock", "QvCardStock", true, 0},
        {"com.quorvel-thicker", "QvThicker", true, 0},
        {"com.quorvel-recycled", "QvRecycled", true, 0},
        {"com.quorvel.thicker", "QvThicker", true, 1},
        {"com.quorvel.recycled", "QvRecycled", true, 1},
        {"com.qv.thicker", "QvThicker", true, 2},
        {"com.qv.recycled", "QvRecycled", true, 2},
        {"stationery-inkjet", "QvInkjet", true, 0},
        {"com.quorvel-pg-24", "QvPG24PhotographicGlossy", true, 0},
        {"com.quorvel.pg24", "QvPG24PhotographicGlossy", true, 1},
        {"com.quorvel-pg24", "QvPG24PhotographicGlossy", true, 2},
        {"com.quorvel-hagaki-plain-addside", "QvPlainHagakiAddress", true, 0},
        {"com.quorvel.hagaki.plain.addside", "QvPlainHagakiAddress", true, 1},
        {"com.quorvel-hagaki-plain-comside", "QvPlainHagakiMessage", true, 0},
        {"com.quorvel.hagaki.plain.comside", "QvPlainHagakiMessage", true, 1},
        {"com.quorvel-hagaki-inkjet-addside", "QvPhotographicMatteCardStockAddress", true, 0},
        {"com.quorvel.hagaki.inkjet.addside", "QvPhotographicMatteCardStockAddress", true, 1},
        {"com.quorvel-hagaki-inkjet-comside", "QvPhotographicMatteCardStockMessage", true, 0},
        {"com.quorvel.hagaki.inkjet.comside", "QvPhotographicMatteCardStockMessage", true, 1},
        {"com.quorvel-hagaki-glossy-addside", "QvPhotographicGlossyCardStockAddress", true, 0},
        {"com.quorvel.hagaki.glossy.addside", "QvPhotographicGlossyCardStockAddress", true, 1},
        {"com.quorvel-hagaki-glossy-comside", "QvPhotographicGlossyCardStockMessage", true, 0},
        {"com.quorvel.hagaki.glossy.comside", "QvPhotographicGlossyCardStockMessage", true, 1},
    });
}

TEST(IppToPdcDictionaryTest, BinTablesHoldTheirRowsInOrder)
{
    // `main` and `tray-1` are both Tray1, with versions 0 and 1, so a printer that reports either
    // gets its own keyword back. Manual is a vendor option though its name has no Qv prefix, so
    // the flag can't be derived from the name and has to be stated in each row.
    ExpectRows<std::string>("InputBin", IppToPdcDictionary::InputBinDictionary(), {
        {"auto", "AutoSelect", false, 0},
        {"manual", "Manual", true, 0},
        {"by-pass-tray", "MPTray", false, 0},
        {"main", "Tray1", false, 0},
        {"tray-1", "Tray1", false, 1},
        {"tray-2", "Tray2", false, 0},
        {"tray-3", "Tray3", false, 0},
        {"tray-4", "Tray4", false, 0},
        {"tray-5", "Tray5", false, 0},
    });
    // The same keyword can mean something else here than in the input table: `tray-1` gives
    // Standard and not Tray1, and `auto` gives Auto and not AutoSelect. A lookup therefore has to
    // use the table of its own feature.
    ExpectRows<std::string>("OutputBin", IppToPdcDictionary::OutputBinDictionary(), {
        {"auto", "Auto", false, 0},
        {"tray-1", "Standard", true, 0},
        {"mailbox-1", "Mailbox1", false, 0},
        {"mailbox-2", "Mailbox2", false, 0},
        {"mailbox-3", "Mailbox3", false, 0},
        {"mailbox-4", "Mailbox4", false, 0},
        {"top", "SFoutput", true, 0},
        {"face-down", "FaceDown", false, 0},
        {"face-up", "FaceUp", false, 0},
    });
}

TEST(IppToPdcDictionaryTest, StandardFeatureTablesHoldTheirRowsInOrder)
{
    // From here on the rows leave out the version, which makes it 0.
    ExpectRows<std::string>("Color", IppToPdcDictionary::ColorDictionary(),
                            {{"color", "Color", false}, {"monochrome", "Monochrome", false}});
    // The quality and resolution rows are vendor options, while the other tables in this test hold
    // only standard ones.
    ExpectRows<PRINTQUALITY>("Quality", IppToPdcDictionary::QualityDictionary(),
                             {{PRINTQUALITY::DRAFT, "Draft", true},
                              {PRINTQUALITY::NORMAL, "Normal", true},
                              {PRINTQUALITY::HIGH, "High", true}});
    // The key is a pair, and the name keeps its order: `{2400, 600}` gives DPI2400x600. Swapping
    // the two numbers would make a different key.
    ExpectRows<ResolutionKey>("Resolution", IppToPdcDictionary::ResolutionDictionary(),
                              {{{300, 300}, "DPI300x300", true},
                               {{600, 600}, "DPI600x600", true},
                               {{2400, 600}, "DPI2400x600", true},
                               {{1200, 1200}, "DPI1200x1200", true}});
    ExpectRows<std::string>("Scaling", IppToPdcDictionary::ScalingDictionary(),
                            {{"none", "None", false}, {"fit", "Fit", false}, {"fill", "Fill", false}});
    ExpectRows<std::string>("Duplex", IppToPdcDictionary::DuplexDictionary(),
                            {{"one-sided", "OneSided", false},
                             {"two-sided-long-edge", "TwoSidedLongEdge", false},
                             {"two-sided-short-edge", "TwoSidedShortEdge", false}});
    ExpectRows<ORIENTATION>("Orientation", IppToPdcDictionary::OrientationDictionary(),
                            {{ORIENTATION::PORTRAIT, "Portrait", false},
                             {ORIENTATION::LANDSCAPE, "Landscape", false}});
    ExpectRows<FINISHINGS>("Finishings", IppToPdcDictionary::FinishingsDictionary(),
                           {{FINISHINGS::NONE, "None", false},
                            {FINISHINGS::STAPLE, "Staple", false},
                            {FINISHINGS::JOGOFFSET, "JogOffset", false}});
    ExpectRows<std::string>("Collate", IppToPdcDictionary::CollateDictionary(),
                            {{"separate-documents-collated-copies", "Collated", false},
                             {"separate-documents-uncollated-copies", "Uncollated", false}});
    // Both parts of the keyword count, and so does their order: `tobottom-toleft` gives
    // BottomLeft, while `toleft-tobottom` gives LeftBottom. The eight rows pair each of the four
    // directions with the two at right angles to it.
    ExpectRows<std::string>("NUpPresentationDirection", IppToPdcDictionary::NUpPresentationDirectionDictionary(),
                            {{"tobottom-toleft", "BottomLeft", false},
                             {"tobottom-toright", "BottomRight", false},
                             {"toleft-tobottom", "LeftBottom", false},
                             {"toleft-totop", "LeftTop", false},
                             {"toright-tobottom", "RightBottom", false},
                             {"toright-totop", "RightTop", false},
                             {"totop-toleft", "TopLeft", false},
                             {"totop-toright", "TopRight", false}});
}

// Names are unique only within a table at best: Off appears in most of these, so an option name
// says nothing without the feature it belongs to.
TEST(IppToPdcDictionaryTest, MakerFeatureTablesHoldTheirRowsInOrder)
{
    // The true row comes first although false sorts lower, so this expects the order of the rows
    // as written and not a sorted one.
    ExpectRows<bool>("BiDirectional", IppToPdcDictionary::BiDirectionalDictionary(),
                     {{true, "BiDirectional", true}, {false, "UniDirectional", true}});
    ExpectRows<REDUCESMUDGE>("ReduceSmudge", IppToPdcDictionary::ReduceSmudgeDictionary(),
                             {{REDUCESMUDGE::OFF, "Off", true}, {REDUCESMUDGE::ON, "ReduceSmudge", true}});
    // The enum names are no guide to the option names here: AUTO gives the name of the feature,
    // and CUSTOM gives Off.
    ExpectRows<DENSITYADJUSTMENT>("DensityAdjustment", IppToPdcDictionary::DensityAdjustmentDictionary(),
                                  {{DENSITYADJUSTMENT::AUTO, "DensityAdjustment", true},
                                   {DENSITYADJUSTMENT::CUSTOM, "Off", true}});
    ExpectRows<bool>("ReduceUnevenLines", IppToPdcDictionary::ReduceUnevenLinesDictionary(),
                     {{true, "ReduceUnevenLines", true}, {false, "Off", true}});
    ExpectRows<TONERSAVEMODE>("TonerSaveMode", IppToPdcDictionary::TonerSaveModeDictionary(),
                              {{TONERSAVEMODE::OFF, "Off", true}, {TONERSAVEMODE::ON, "TonerSaveMode", true}});
    // Unlike the on/off tables around it, this one names its on state On and not after the
    // feature, since it has a third state, Auto.
    ExpectRows<QUIETMODETYPE>("QuietMode", IppToPdcDictionary::QuietModeDictionary(),
                              {{QUIETMODETYPE::OFF, "Off", true},
                               {QUIETMODETYPE::ON, "On", true},
                               {QUIETMODETYPE::AUTO, "Auto", true}});
    // The only table in this test whose rows are not vendor options.
    ExpectRows<COLORMODE>("ColorMode", IppToPdcDictionary::ColorModeDictionary(),
                          {{COLORMODE::Normal, "Normal", false},
                           {COLORMODE::Vivid, "Vivid", false},
                           {COLORMODE::None, "None", false},
                           {COLORMODE::Auto, "Auto", false}});
    // Off is the last row here and in the next table, but the first in the one after, so the place
    // of Off has to be checked for each table.
    ExpectRows<IMPROVEGRAYCOLOER>("ImproveGrayColor", IppToPdcDictionary::ImproveGrayColorDictionary(),
                                  {{IMPROVEGRAYCOLOER::IMPROVEGRAYCOLOR, "ImproveGrayColor", true},
                                   {IMPROVEGRAYCOLOER::OFF, "Off", true}});
    ExpectRows<ENHANCEBLACKPRINTING>("EnhanceBlackPrinting", IppToPdcDictionary::EnhanceBlackPrintingDictionary(),
                                     {{ENHANCEBLACKPRINTING::ENHANCEDBLACKPRINTING, "EnhanceBlackPrinting", true},
                                      {ENHANCEBLACKPRINTING::OFF, "Off", true}});
    ExpectRows<ImprovePrintOutputType>("ImprovePrintOutput", IppToPdcDictionary::ImprovePrintOutputDictionary(),
                                       {{ImprovePrintOutputType::Off, "Off", true},
                                        {ImprovePrintOutputType::ReducePaperCurl, "ReducePaperCurl", true},
                                        {ImprovePrintOutputType::ImproveTonerFixing, "ImproveTonerFixing", true},
                                        {ImprovePrintOutputType::Auto, "Auto", true}});
    ExpectRows<AVOIDMAILBOXFULL>("AvoidMailBoxFull", IppToPdcDictionary::AvoidMailBoxFullDictionary(),
                                 {{AVOIDMAILBOXFULL::OFF, "Off", true},
                                  {AVOIDMAILBOXFULL::ON, "AvoidMailBoxFull", true}});
}

// Callers may change the table they get; the next reader still gets the rows.
TEST(IppToPdcDictionaryTest, EachReadBuildsATableOfItsOwn)
{
    // Both tables are read before the change, so the checks below cover a table that already
    // exists as well as one read afterwards.
    auto first = IppToPdcDictionary::InputBinDictionary();
    const auto second = IppToPdcDictionary::InputBinDictionary();
    first.Add("tray-6", PdcOption("Tray6", false, 0));

    // Nine rows plus the added one. The second table must stay at nine, which shows that the two
    // don't share storage.
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(second.size(), 9u);
    EXPECT_FALSE(second.ContainsKey("tray-6"));
    // A fresh read must not see the added key either; it would if Add reached rows kept between
    // reads.
    EXPECT_FALSE(IppToPdcDictionary::InputBinDictionary().ContainsKey("tray-6"));

    auto quality = IppToPdcDictionary::QualityDictionary();
    // The cast makes a key that none of the three rows uses. It has to be a new one, because Add
    // throws on a key that is already there.
    quality.Add(static_cast<PRINTQUALITY>(6), PdcOption("Photo", true, 0));
    EXPECT_EQ(IppToPdcDictionary::QualityDictionary().size(), 3u);
}

TEST(IppToPdcDictionaryTest, AddingAKeyTwiceIsRefusedAndKeepsTheTable)
{
    auto table = IppToPdcDictionary::DuplexDictionary();
    // The option differs from the stored one on purpose: if Add overwrote the row before throwing,
    // the name check below would find Other instead of OneSided.
    EXPECT_THROW(table.Add("one-sided", PdcOption("Other", false, 0)), std::invalid_argument);
    // Fatal, because the next line dereferences the pointer that Find returns.
    ASSERT_NE(table.Find("one-sided"), nullptr);
    EXPECT_EQ(table.Find("one-sided")->Name, "OneSided");
    EXPECT_EQ(table.size(), 3u);

    auto finishings = IppToPdcDictionary::FinishingsDictionary();
    // EXPECT_THROW would check only the type, and the message matters here too, so the exception
    // is caught by hand. The option added equals the one already stored for STAPLE, so a repeated
    // key is refused even when nothing would change.
    try {
        finishings.Add(FINISHINGS::STAPLE, PdcOption("Staple", false, 0));
        // Reached only if Add returns normally. Without it, an accepted duplicate would skip the
        // catch block and the test would pass.
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const std::invalid_argument& error) {
        // The message has to give the enum key by its name, STAPLE; a bare number would fail this
        // check. The full text is printed on failure.
        EXPECT_NE(std::string(error.what()).find("STAPLE"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace Tasks
