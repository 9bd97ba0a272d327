// Paper-size and media-type tables.

#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcTableRows.h"

#include <array>

namespace Tasks {

namespace {

using Row = IppToPdcTableRows::Row<std::string>;

// Key: the PWG self-describing media size name of "media-supported" and
// "media-default". Read in the forward direction only. The two 16K keywords
// differ in the case of one letter; both are version 0.
constexpr std::array kPaperSizeRows = std::to_array<Row>({
    // IPP keyword                  Name                                IsVendor
    {"iso_a4_210x297mm", "ISOA4", false},                                   // 1
    {"na_letter_8.5x11in", "NorthAmericaLetter", false},                    // 2
    {"na_legal_8.5x14in", "NorthAmericaLegal", false},                      // 3
    {"na_executive_7.25x10.5in", "NorthAmericaExecutive", false},           // 4
    {"iso_a5_148x210mm", "ISOA5", false},                                   // 5
    {"iso_a6_105x148mm", "ISOA6", false},                                   // 6
    {"jis_b5_182x257mm", "JISB5", false},                                   // 7
    {"na_index-3x5_3x5in", "Qv3x5", true},                                  // 8
    {"prc_16k_195x270mm", "Qv16K_195x270mm", true},                         // 9
    {"prc_16K_195x270mm", "Qv16K_195x270mm", true},                         // 10
    {"iso_b5_176x250mm", "ISOB5Envelope", false},                           // 11
    {"jis_b6_128x182mm", "JISB6", false},                                   // 12
    {"na_number-10_4.125x9.5in", "NorthAmericaNumber10Envelope", false},    // 13
    {"iso_dl_110x220mm", "ISODLEnvelope", false},                           // 14
    {"iso_c5_162x229mm", "ISOC5Envelope", false},                           // 15
    {"na_monarch_3.875x7.5in", "NorthAmericaMonarchEnvelope", false},       // 16
    {"om_a4-short_210x270mm", "Qv270mmPaper", true},                        // 17
    {"na_foolscap_8.5x13in", "OtherMetricFolio", false},                    // 18
    {"na_oficio_8.5x13.4in", "QvMexicanLegal", true},                       // 19
    {"om_india-legal_215x345mm", "QvIndiaLegal", true},                     // 20
    {"jpn_hagaki_100x148mm", "JapanHagakiPostcard", false},                 // 21
    {"jpn_you4_105x235mm", "JapanYou4Envelope", false},                     // 22
    {"jpn_chou4_90x205mm", "JapanChou4Envelope", false},                    // 23
    {"jpn_chou3_120x235mm", "JapanChou3Envelope", false},                   // 24
    {"iso_a3_297x420mm", "ISOA3", false},                                   // 25
    {"na_ledger_11x17in", "NorthAmericaTabloid", false},                    // 26
    {"jis_b4_257x364mm", "JISB4", false},                                   // 27
    {"jpn_kaku2_240x332mm", "JapanKaku2Envelope", false},                   // 28
    {"jpn_oufuku_148x200mm", "JapanDoubleHagakiPostcardRotated", false},    // 29
    {"na_index-4x6_4x6in", "NorthAmerica4x6", false},                       // 30
    {"oe_photo-l_3.5x5in", "JapanLPhoto", false},                           // 31
    {"na_5x7_5x7in", "Japan2LPhoto", false},                                // 32
    {"na_index-5x8_5x8in", "QvIndexCard", true},                            // 33
    {"iso_c6_114x162mm", "JapanYou2Envelope", false},                       // 34
    {"om_long-paper_210x900mm", "QvLongPaper_210x900mm", true},             // 35
    {"om_long-paper_297x900mm", "QvLongPaper_297x900mm", true},             // 36
    {"om_long-paper_297x1200mm", "QvLongPaper_297x1200mm", true},           // 37
});

// Key: a "media-type" keyword. The maker's media types come in up to three
// keyword forms, told apart by Version so that a job names the media type as
// the printer reported it.
constexpr std::array kMediaTypeRows = std::to_array<Row>({
    // IPP keyword                              Name                                  IsVendor Version
    {"stationery", "Plain", false, 0},                                                     // 1
    {"stationery-lightweight", "Thin", false, 0},                                          // 2
    {"stationery-heavyweight", "Thick", false, 0},                                         // 3
    {"labels", "Label", false, 0},                                                         // 4
    {"photographic-glossy", "PhotographicGlossy", false, 0},                               // 5
    {"stationery-colored", "Colored", false, 0},                                           // 6
    {"stationery-letterhead", "Letterhead", false, 0},                                     // 7
    {"stationery-bond", "QvBond", true, 0},                                                // 8
    {"envelope", "EnvelopePlain", false, 0},                                               // 9
    {"envelope-lightweight", "QvEnvelopeThin", true, 0},                                   // 10
    {"envelope-heavyweight", "QvEnvelopeThick", true, 0},                                  // 11
    {"cardstock", "QvCardStock", true, 0},                                                 // 12
    {"com.quorvel-thicker", "QvThicker", true, 0},                                         // 13
    {"com.quorvel-recycled", "QvRecycled", true, 0},                                       // 14
    {"com.quorvel.thicker", "QvThicker", true, 1},                                         // 15
    {"com.quorvel.recycled", "QvRecycled", true, 1},                                       // 16
    {"com.qv.thicker", "QvThicker", true, 2},                                              // 17
    {"com.qv.recycled", "QvRecycled", true, 2},                                            // 18
    {"stationery-inkjet", "QvInkjet", true, 0},                                            // 19
    {"com.quorvel-pg-24", "QvPG24PhotographicGlossy", true, 0},                            // 20
    {"com.quorvel.pg24", "QvPG24PhotographicGlossy", true, 1},                             // 21
    {"com.quorvel-pg24", "QvPG24PhotographicGlossy", true, 2},                             // 22
    {"com.quorvel-hagaki-plain-addside", "QvPlainHagakiAddress", true, 0},                 // 23
    {"com.quorvel.hagaki.plain.addside", "QvPlainHagakiAddress", true, 1},                 // 24
    {"com.quorvel-hagaki-plain-comside", "QvPlainHagakiMessage", true, 0},                 // 25
    {"com.quorvel.hagaki.plain.comside", "QvPlainHagakiMessage", true, 1},                 // 26
    {"com.quorvel-hagaki-inkjet-addside", "QvPhotographicMatteCardStockAddress", true, 0},  // 27
    {"com.quorvel.hagaki.inkjet.addside", "QvPhotographicMatteCardStockAddress", true, 1},  // 28
    {"com.quorvel-hagaki-inkjet-comside", "QvPhotographicMatteCardStockMessage", true, 0},  // 29
    {"com.quorvel.hagaki.inkjet.comside", "QvPhotographicMatteCardStockMessage", true, 1},  // 30
    {"com.quorvel-hagaki-glossy-addside", "QvPhotographicGlossyCardStockAddress", true, 0}, // 31
    {"com.quorvel.hagaki.glossy.addside", "QvPhotographicGlossyCardStockAddress", true, 1}, // 32
    {"com.quorvel-hagaki-glossy-comside", "QvPhotographicGlossyCardStockMessage", true, 0}, // 33
    {"com.quorvel.hagaki.glossy.comside", "QvPhotographicGlossyCardStockMessage", true, 1}, // 34
});

}  // namespace

// Option names cannot be worked out from the keyword: "iso_b5_176x250mm" is "ISOB5Envelope" and
// "iso_c6_114x162mm" is "JapanYou2Envelope". A new size therefore needs its own row, and a size
// without one gives no option, however close its dimensions are. Rows 9 and 10 share both name and
// version, so a reverse lookup of "Qv16K_195x270mm" would stop at row 9 and never return the
// spelling of row 10. The prefix follows the flag and not the "Qv" in the name, so a new maker's
// size needs the flag set as well.
IppToPdcDictionaryAlias<std::string> IppToPdcDictionary::PaperSizeDictionary()
{
    // The key type is written out because it cannot be deduced through the conversion from array
    // to span. The builder copies the text of all 37 rows into strings on each call, so code that
    // looks up many sizes does better to keep one table than to call this for each size. Version
    // is left out of the rows and is 0 throughout.
    return IppToPdcTableRows::Build<std::string>(kPaperSizeRows);
}

// A name alone does not identify a keyword here, so a caller must keep the option's Version with
// its Name for the way back. "QvThicker" with version 0 gives the keyword of row 13, with version
// 1 that of row 15 and with version 2 that of row 17; version 3 gives none. A version number is no
// fixed spelling style: version 2 shortens the maker's part in row 17 but only drops a hyphen in
// row 22. Each pair of name and version occurs once; a new row that repeated a pair would never be
// found in reverse, because the first match wins.
IppToPdcDictionaryAlias<std::string> IppToPdcDictionary::MediaTypeDictionary()
{
    // The vendor flags of these rows decide the prefix only in the two-argument
    // ToPdcNameWithPrefix, where "stationery-bond" gives "qvpsk:QvBond". When the caller passes
    // the name "MediaTypeDictionary", the prefix comes from the media-type rule, which is asked
    // with the keyword, and the row supplies just the option name. A change to a flag here
    // therefore does not reach those callers, and the rule has to be checked along with it. A
    // keyword without a row gives no name in either case, as the row is looked up before the rule
    // is asked.
    return IppToPdcTableRows::Build<std::string>(kMediaTypeRows);
}

}  // namespace Tasks
