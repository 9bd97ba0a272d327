/*
 * Turns fixed tables of option keywords and display names into maps, one table for each print
 * feature. The tables are arrays of string view pairs fixed at compile time; a public method
 * passes its table to Build, which copies the rows into a new map and returns it by value. No
 * mutable state is shared, so calls need no order or locking. To change a name or add an option,
 * edit the table row alone.
 */
#include "Tasks/Shared/PdcToSpecificationsDictionary.h"

#include <span>
#include <string_view>
#include <utility>

namespace Tasks::Shared {
namespace {

using Row = std::pair<std::string_view, std::string_view>;

// Keywords must stay unique within a table because each becomes a map key; names may repeat. Here
// the names of Staple and JogOffset carry "On/Off", so they name the setting and not its state.
constexpr Row kFinishings[] = {
    {"None", "None"},
    {"Staple", "Staple On/Off"},
    {"JogOffset", "Offset On/Off"},
};

constexpr Row kOrientation[] = {
    {"Portrait", "Portrait"},
    {"Landscape", "Landscape"},
};

// The single-sided option reads "None" here, the same name kFinishings gives for no finishing, so
// a name means something only together with its feature.
constexpr Row kDuplex[] = {
    {"OneSided", "None"},
    {"TwoSidedLongEdge", "Long Edge"},
    {"TwoSidedShortEdge", "Short Edge"},
};

// "High" becomes "Best"; the other two names equal their keywords.
constexpr Row kQuality[] = {
    {"Draft", "Draft"},
    {"Normal", "Normal"},
    {"High", "Best"},
};

constexpr Row kColor[] = {
    {"Color", "Color"},
    {"Monochrome", "Monochrome"},
    {"Grayscale", "Grayscale"},
};

// The automatic choice has the keyword "Auto" here but "AutoSelect" in kInputBin, though both give
// "Auto Select". A keyword of one feature must not be looked up in the other's map.
constexpr Row kOutputBin[] = {
    {"Auto", "Auto Select"},
    {"Standard", "Standard Output Tray"},
    {"Mailbox1", "Mailbox1"},
    {"Mailbox2", "Mailbox2"},
    {"Mailbox3", "Mailbox3"},
    {"Mailbox4", "Mailbox4"},
    {"SFoutput", "SF Output Tray"},
    {"FaceDown", "FaceDown"},
    {"FaceUp", "FaceUp"},
};

constexpr Row kInputBin[] = {
    {"AutoSelect", "Auto Select"},
    {"Manual", "Manual"},
    {"MPTray", "MP Tray"},
    {"Tray1", "Tray1"},
    {"Tray2", "Tray2"},
    {"Tray3", "Tray3"},
    {"Tray4", "Tray4"},
    {"Tray5", "Tray5"},
};

// Names are not unique: both QvPG24 keywords give the same name, so this table cannot be reversed
// to find a keyword from a name.
constexpr Row kMediaType[] = {
    {"Plain", "Plain Paper"},
    {"Thin", "Thin Paper"},
    {"Thick", "Thick paper"},
    {"Label", "Label"},
    {"PhotographicGlossy", "Glossy Paper"},
    {"Colored", "Colored Paper"},
    {"Letterhead", "Letterhead"},
    {"QvBond", "Bond Paper"},
    {"EnvelopePlain", "Envelopes"},
    {"QvEnvelopeThin", "Env.Thin"},
    {"QvEnvelopeThick", "Env.Thick"},
    {"QvCardStock", "ハガキ"},
    {"QvThicker", "Thicker Paper"},
    {"QvRecycled", "Recycled Paper"},
    {"QvInkjet", "Inkjet Paper"},
    {"QvPG24PhotographicGlossy", "Quorvel PG24 Photo Paper"},
    {"QvPG24PhotographicGlossy2", "Quorvel PG24 Photo Paper"},
    {"QvPlainHagakiAddress", "普通紙はがき 宛名面"},
    {"QvPlainHagakiMessage", "普通紙はがき 通信面"},
    {"QvPhotographicMatteCardStockAddress", "インクジェット紙はがき 宛名面"},
    {"QvPhotographicMatteCardStockMessage", "インクジェット紙はがき 通信面"},
    {"QvPhotographicGlossyCardStockAddress", "インクジェット写真用はがき 宛名面"},
    {"QvPhotographicGlossyCardStockMessage", "インクジェット写真用はがき 通信面"},
};

// "ISOB5Envelope" gives the bare "B5" while "JISB5" gives "JIS B5", so the prefix tells the two
// sizes apart. The name of "JapanHagakiPostcard" also appears in kMediaType, for "QvCardStock".
constexpr Row kPaperSize[] = {
    {"ISOA4", "A4"},
    {"NorthAmericaLetter", "Letter"},
    {"NorthAmericaLegal", "Legal"},
    {"NorthAmericaExecutive", "Executive"},
    {"ISOA5", "A5"},
    {"ISOA6", "A6"},
    {"JISB5", "JIS B5"},
    {"Qv3x5", "3x5"},
    {"Qv16K_195x270mm", "16K(195x270mm)"},
    {"ISOB5Envelope", "B5"},
    {"JISB6", "JIS B6"},
    {"NorthAmericaNumber10Envelope", "Com-10"},
    {"ISODLEnvelope", "DL Envelope"},
    {"ISOC5Envelope", "C5 Envelope"},
    {"NorthAmericaMonarchEnvelope", "Monarch Envelope"},
    {"Qv270mmPaper", "270mm Paper"},
    {"OtherMetricFolio", "Folio"},
    {"QvMexicanLegal", "Mexican Legal"},
    {"QvIndiaLegal", "india Legal"},
    {"JapanHagakiPostcard", "ハガキ"},
    {"JapanYou4Envelope", "洋形 4 号封筒"},
    {"JapanChou4Envelope", "長形 4 号封筒"},
    {"JapanChou3Envelope", "長形 3 号封筒"},
    {"ISOA3", "A3"},
    {"NorthAmericaTabloid", "Ledger"},
    {"JISB4", "JIS B4"},
    {"JapanKaku2Envelope", "角形 2 号封筒"},
    {"JapanDoubleHagakiPostcardRotated", "往復ハガキ"},
    {"NorthAmerica4x6", "4x6(ポストカード)"},
    {"JapanLPhoto", "3.5x5(L判)"},
    {"Japan2LPhoto", "5x7(2L判)"},
    {"QvIndexCard", "5x8(インデックスカード)"},
    {"JapanYou2Envelope", "洋形 2 号封筒"},
    {"QvLongPaper_210x900mm", "210 x 900 mm"},
    {"QvLongPaper_297x900mm", "297 x 900 mm"},
    {"QvLongPaper_297x1200mm", "297 x 1200 mm"},
};

// The span takes its length from the array passed in, so one function serves tables of different
// sizes, and a new row needs no count updated.
PdcToSpecificationsDictionary::Table Build(std::span<const Row> rows)
{
    PdcToSpecificationsDictionary::Table table;
    table.reserve(rows.size());
    for (const auto& [keyword, name] : rows) {
        // The rows only view string literals; the std::string copies give the map its own text.
        table.insert({std::string(keyword), std::string(name)});
    }
    return table;
}

}  // namespace

// All these methods return the same type, so the compiler would not notice a method paired with
// the wrong table.
PdcToSpecificationsDictionary::Table PdcToSpecificationsDictionary::FinishingsDictionary() { return Build(kFinishings); }
PdcToSpecificationsDictionary::Table PdcToSpecificationsDictionary::OrientationDictionary() { return Build(kOrientation); }
PdcToSpecificationsDictionary::Table PdcToSpecificationsDictionary::DuplexDictionary() { return Build(kDuplex); }
PdcToSpecificationsDictionary::Table PdcToSpecificationsDictionary::QualityDictionary() { return Build(kQuality); }
PdcToSpecificationsDictionary::Table PdcToSpecificationsDictionary::ColorDictionary() { return Build(kColor); }
PdcToSpecificationsDictionary::Table PdcToSpecificationsDictionary::OutputBinDictionary() { return Build(kOutputBin); }
PdcToSpecificationsDictionary::Table PdcToSpecificationsDictionary::InputBinDictionary() { return Build(kInputBin); }
PdcToSpecificationsDictionary::Table PdcToSpecificationsDictionary::MediaTypeDictionary() { return Build(kMediaType); }
PdcToSpecificationsDictionary::Table PdcToSpecificationsDictionary::PaperSizeDictionary() { return Build(kPaperSize); }

}  // namespace Tasks::Shared
