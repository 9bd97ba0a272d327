/*
 * Holds the constant tables that tie IPP keywords and enum numbers to option names and option
 * names to English texts, and hands them out as spans. A keyword or number leads to a name, and
 * the name leads to a text in a separate table, so features that share an option share its text.
 * Paper sizes are the exception and carry their text in the same row. The look-ups scan from the
 * top and stop at the first match, so a second row with the same key would have no effect.
 * BitsPerPixelOfColorMode is a look-up with a fallback of its own.
 */
#include "Platform/Printing/BasePdcTables.h"

#include <iterator>

namespace Platform::Printing::BasePdcTables {

namespace {

// The columns are the PWG keyword, the local name and the text; PaperSizeName supplies the "psk"
// prefix. The whole keyword must match, dimensions included; a size without a row gets a name in
// ns0000 and a text from SizeText. Keep the names distinct: if two keywords shared one,
// MediaSupportedSizes would offer just the first of them that the printer lists.
constexpr PaperSizeEntry kPaperSizes[] = {
    {"iso_a3_297x420mm", "ISOA3", "A3"},
    {"iso_a4_210x297mm", "ISOA4", "A4"},
    {"iso_a5_148x210mm", "ISOA5", "A5"},
    {"iso_a6_105x148mm", "ISOA6", "A6"},
    {"iso_b5_176x250mm", "ISOB5Envelope", "B5 envelope"},
    {"iso_c5_162x229mm", "ISOC5Envelope", "C5 envelope"},
    {"iso_c6_114x162mm", "JapanYou2Envelope", "C6 envelope"},
    {"iso_dl_110x220mm", "ISODLEnvelope", "DL envelope"},
    {"jis_b4_257x364mm", "JISB4", "B4 (JIS)"},
    {"jis_b5_182x257mm", "JISB5", "B5 (JIS)"},
    {"jis_b6_128x182mm", "JISB6", "B6 (JIS)"},
    {"na_letter_8.5x11in", "NorthAmericaLetter", "Letter"},
    {"na_legal_8.5x14in", "NorthAmericaLegal", "Legal"},
    {"na_executive_7.25x10.5in", "NorthAmericaExecutive", "Executive"},
    {"na_ledger_11x17in", "NorthAmericaTabloid", "Tabloid"},
    {"na_foolscap_8.5x13in", "OtherMetricFolio", "Folio"},
    {"na_number-10_4.125x9.5in", "NorthAmericaNumber10Envelope", "Envelope #10"},
    {"na_monarch_3.875x7.5in", "NorthAmericaMonarchEnvelope", "Monarch envelope"},
    {"na_index-4x6_4x6in", "NorthAmerica4x6", "4 x 6 in"},
    {"na_5x7_5x7in", "Japan2LPhoto", "5 x 7 in"},
    {"oe_photo-l_3.5x5in", "JapanLPhoto", "3.5 x 5 in"},
    {"jpn_hagaki_100x148mm", "JapanHagakiPostcard", "Postcard"},
    {"jpn_oufuku_148x200mm", "JapanDoubleHagakiPostcardRotated", "Double postcard"},
    {"jpn_chou3_120x235mm", "JapanChou3Envelope", "Chou #3 envelope"},
    {"jpn_chou4_90x205mm", "JapanChou4Envelope", "Chou #4 envelope"},
    {"jpn_you4_105x235mm", "JapanYou4Envelope", "You #4 envelope"},
    {"jpn_kaku2_240x332mm", "JapanKaku2Envelope", "Kaku #2 envelope"},
};

// The ns0000 rows replace the generic name: "stationery-lightweight" becomes Thin, not
// StationeryLightweight. A new row also needs an entry in kMediaTypeTexts, or its text falls back
// to the keyword's words.
constexpr KeywordEntry kMediaTypes[] = {
    {"stationery", {"psk", "Plain"}},
    {"stationery-lightweight", {"ns0000", "Thin"}},
    {"stationery-heavyweight", {"ns0000", "Thick"}},
    {"stationery-colored", {"ns0000", "Colored"}},
    {"stationery-letterhead", {"ns0000", "Letterhead"}},
    {"labels", {"psk", "Label"}},
    {"envelope", {"psk", "EnvelopePlain"}},
    {"envelope-window", {"psk", "EnvelopeWindow"}},
    {"cardstock", {"psk", "CardStock"}},
    {"photographic", {"psk", "Photographic"}},
    {"photographic-glossy", {"psk", "PhotographicGlossy"}},
    {"photographic-high-gloss", {"psk", "PhotographicHighGloss"}},
    {"photographic-matte", {"psk", "PhotographicMatte"}},
    {"photographic-satin", {"psk", "PhotographicSatin"}},
    {"photographic-semi-gloss", {"psk", "PhotographicSemiGloss"}},
    {"transparency", {"psk", "Transparency"}},
    {"auto", {"psk", "AutoSelect"}},
};

// Keyed by option name, prefix included, so a name changed in kMediaTypes must change here too.
// TableText searches this table after kFixedTexts, so the text shown for psk:AutoSelect is the one
// there; editing the row here alone changes nothing on screen.
constexpr TextEntry kMediaTypeTexts[] = {
    {{"psk", "Plain"}, "Plain paper"},
    {{"ns0000", "Thin"}, "Thin paper"},
    {{"ns0000", "Thick"}, "Thick paper"},
    {{"ns0000", "Colored"}, "Colored paper"},
    {{"ns0000", "Letterhead"}, "Letterhead"},
    {{"psk", "Label"}, "Labels"},
    {{"psk", "EnvelopePlain"}, "Envelope"},
    {{"psk", "EnvelopeWindow"}, "Window envelope"},
    {{"psk", "CardStock"}, "Card stock"},
    {{"psk", "Photographic"}, "Photo paper"},
    {{"psk", "PhotographicGlossy"}, "Glossy photo paper"},
    {{"psk", "PhotographicHighGloss"}, "High-gloss photo paper"},
    {{"psk", "PhotographicMatte"}, "Matte photo paper"},
    {{"psk", "PhotographicSatin"}, "Satin photo paper"},
    {{"psk", "PhotographicSemiGloss"}, "Semi-gloss photo paper"},
    {{"psk", "Transparency"}, "Transparency"},
    {{"psk", "AutoSelect"}, "Automatic"},
};

// Texts of features and of their options in one list. A name has one text wherever it appears:
// psk:None serves both borderless printing and scaling, so rewording it changes both. The
// positioned staple options have no row and are shown by the words of their keyword, such as
// "Staple Top Left".
constexpr TextEntry kFixedTexts[] = {
    {{"psk", "PageMediaSize"}, "Paper size"},
    {{"psk", "PageMediaType"}, "Paper type"},
    {{"psk", "PageBorderless"}, "Borderless"},
    {{"psk", "JobInputBin"}, "Paper source"},
    {{"psk", "JobOutputBin"}, "Output bin"},
    {{"psk", "PageOutputColor"}, "Color mode"},
    {{"psk", "PageOutputQuality"}, "Print quality"},
    {{"psk", "PageResolution"}, "Resolution"},
    {{"psk", "PageOrientation"}, "Orientation"},
    {{"psk", "JobDuplexAllDocumentsContiguously"}, "Two-sided printing"},
    {{"psk", "JobCopiesAllDocuments"}, "Copies"},
    {{"psk", "DocumentCollate"}, "Collate"},
    {{"psk", "JobNUpAllDocumentsContiguously"}, "Pages per sheet"},
    {{"ns0000", "JobNUpPresentationDirection"}, "Page order on the sheet"},
    {{"psk", "PageScaling"}, "Scaling"},
    {{"psk", "JobPageOrder"}, "Page order"},
    {{"psk", "JobStapleAllDocuments"}, "Staple"},
    {{"psk11", "JobPasscode"}, "PIN printing"},
    {{"psk11", "JobPasscodeString"}, "PIN"},
    {{"psk", "None"}, "None"},
    {{"psk", "Borderless"}, "Borderless"},
    {{"psk", "Color"}, "Color"},
    {{"psk", "Monochrome"}, "Monochrome"},
    {{"psk", "Draft"}, "Draft"},
    {{"psk", "Normal"}, "Normal"},
    {{"psk", "High"}, "High"},
    {{"psk", "Portrait"}, "Portrait"},
    {{"psk", "Landscape"}, "Landscape"},
    {{"psk", "ReverseLandscape"}, "Landscape, rotated"},
    {{"psk", "ReversePortrait"}, "Portrait, rotated"},
    {{"psk", "OneSided"}, "One-sided"},
    {{"psk", "TwoSidedLongEdge"}, "Two-sided, long edge"},
    {{"psk", "TwoSidedShortEdge"}, "Two-sided, short edge"},
    {{"psk", "Collated"}, "Collated"},
    {{"psk", "Uncollated"}, "Uncollated"},
    {{"psk", "Standard"}, "Front to back"},
    {{"psk", "Reverse"}, "Back to front"},
    {{"psk", "Off"}, "Off"},
    {{"psk", "On"}, "On"},
    {{"psk", "RightBottom"}, "Right, then down"},
    {{"psk", "BottomRight"}, "Down, then right"},
    {{"psk", "LeftBottom"}, "Left, then down"},
    {{"psk", "BottomLeft"}, "Down, then left"},
    {{"psk", "RightTop"}, "Right, then up"},
    {{"psk", "TopRight"}, "Up, then right"},
    {{"psk", "LeftTop"}, "Left, then up"},
    {{"psk", "TopLeft"}, "Up, then left"},
    {{"psk", "AutoSelect"}, "Automatic"},
};

// Other color modes have no row; KeywordOption gives them an option just when its caller allows
// generic names.
constexpr KeywordEntry kColorModes[] = {
    {"color", {"psk", "Color"}},
    {"monochrome", {"psk", "Monochrome"}},
};

// "auto" needs a row to become the standard psk:AutoSelect instead of ns0000:Auto. Other trays can
// take the generic name: "main" gives ns0000:Main and "tray-1" gives ns0000:Tray1.
constexpr KeywordEntry kInputBins[] = {
    {"auto", {"psk", "AutoSelect"}},
};

// Without this row a generic look-up would name the option ns0000:None, apart from the psk:None
// that has a text.
constexpr KeywordEntry kScalingModes[] = {
    {"none", {"psk", "None"}},
};

// The texts come from kFixedTexts by option name: "two-sided-long-edge" reads "Two-sided, long
// edge", not the keyword's own words.
constexpr KeywordEntry kSides[] = {
    {"one-sided", {"psk", "OneSided"}},
    {"two-sided-long-edge", {"psk", "TwoSidedLongEdge"}},
    {"two-sided-short-edge", {"psk", "TwoSidedShortEdge"}},
};

// The keywords speak of separate documents, yet the options are plain collation. "single-document"
// has no row, as it maps to neither of the two.
constexpr KeywordEntry kDocumentHandlings[] = {
    {"separate-documents-collated-copies", {"psk", "Collated"}},
    {"separate-documents-uncollated-copies", {"psk", "Uncollated"}},
};

// The keyword gives the direction of filling first and the step to the next row or column second,
// and the names keep that order. "toright-tobottom" fills a row to the right and then moves down,
// hence RightBottom and the text "Right, then down". Swapping the halves means a different layout,
// BottomRight.
constexpr KeywordEntry kPresentationDirections[] = {
    {"toright-tobottom", {"psk", "RightBottom"}},
    {"tobottom-toright", {"psk", "BottomRight"}},
    {"toleft-tobottom", {"psk", "LeftBottom"}},
    {"tobottom-toleft", {"psk", "BottomLeft"}},
    {"toright-totop", {"psk", "RightTop"}},
    {"totop-toright", {"psk", "TopRight"}},
    {"toleft-totop", {"psk", "LeftTop"}},
    {"totop-toleft", {"psk", "TopLeft"}},
};

// The numbers are the IPP "print-quality" enum values. The last column is used when the option
// name has no table text; these three have one.
constexpr EnumEntry kQualities[] = {
    {3, {"psk", "Draft"}, "draft"},
    {4, {"psk", "Normal"}, "normal"},
    {5, {"psk", "High"}, "high"},
};

// The IPP "orientation-requested" values. Note that 5 is reverse landscape and 6 reverse portrait,
// so the numbers do not follow the turn of the page. A value outside 3 to 6 gives no option.
constexpr EnumEntry kOrientations[] = {
    {3, {"psk", "Portrait"}, "portrait"},
    {4, {"psk", "Landscape"}, "landscape"},
    {5, {"psk", "ReverseLandscape"}, "reverse-landscape"},
    {6, {"psk", "ReversePortrait"}, "reverse-portrait"},
};

// IPP "finishings" values that staple. 4 is a staple without a stated position and has its name in
// ns0000; the others state a corner or an edge. Numbers without a row, such as 3 for no finishing,
// give no option through EnumOption. The last column supplies the text shown, since these names
// have no table text: 20 reads "Staple Top Left".
constexpr EnumEntry kStaples[] = {
    {4, {"ns0000", "Staple"}, "staple"},
    {20, {"psk", "StapleTopLeft"}, "staple-top-left"},
    {21, {"psk", "StapleBottomLeft"}, "staple-bottom-left"},
    {22, {"psk", "StapleTopRight"}, "staple-top-right"},
    {23, {"psk", "StapleBottomRight"}, "staple-bottom-right"},
    {28, {"psk", "StapleDualLeft"}, "staple-dual-left"},
    {29, {"psk", "StapleDualTop"}, "staple-dual-top"},
    {30, {"psk", "StapleDualRight"}, "staple-dual-right"},
    {31, {"psk", "StapleDualBottom"}, "staple-dual-bottom"},
};

// Used inside this file alone. BitsPerPixelOfColorMode is the one reader, so a color mode without
// a row gets the fallback and not an empty result.
struct BitsPerPixelEntry
{
    std::string_view ColorMode;
    BitsPerPixel Bits;
};

constexpr BitsPerPixelEntry kBitsPerPixel[] = {
    {"monochrome", {1, 8}},
    {"process-monochrome", {1, 8}},
    {"bi-level", {1, 1}},
};
// Given to modes without a row, which covers "color" as well as keywords unknown here.
constexpr BitsPerPixel kOtherColorModeBits{24, 24};

// Page counts for one side of a sheet, as in IPP "number-up", in ascending order.
constexpr std::int32_t kNumberUpChoices[] = {1, 2, 4, 6, 8, 9, 16, 25};

// An attribute that is read but not listed here would be absent from the answer to a request made
// from this list, and would be treated as one the printer lacks. Add a name here together with the
// code that reads it. SupportedMargins puts its four names together from parts, so a search for
// "media-top-margin-supported" does not lead to that code. IPP printers return
// "media-col-database" when it is asked for by name, not as part of a request for all attributes.
constexpr std::string_view kRequestedAttributes[] = {
    "media-supported",
    "media-col-database",
    "media-default",
    "media-col-default",
    "media-size-supported",
    "media-top-margin-supported",
    "media-bottom-margin-supported",
    "media-left-margin-supported",
    "media-right-margin-supported",
    "media-type-supported",
    "media-source-supported",
    "output-bin-supported",
    "output-bin-default",
    "print-color-mode-supported",
    "print-color-mode-default",
    "document-format-supported",
    "pwg-raster-document-type-supported",
    "pwg-raster-document-resolution-supported",
    "print-quality-supported",
    "print-quality-default",
    "printer-resolution-supported",
    "printer-resolution-default",
    "orientation-requested-supported",
    "orientation-requested-default",
    "sides-supported",
    "sides-default",
    "copies-supported",
    "copies-default",
    "multiple-document-handling-supported",
    "multiple-document-handling-default",
    "number-up-supported",
    "number-up-default",
    "presentation-direction-number-up-supported",
    "presentation-direction-number-up-default",
    "print-scaling-supported",
    "print-scaling-default",
    "finishings-supported",
    "finishings-default",
    "job-password-supported",
    "job-password-repertoire-supported",
};

}  // namespace

// The arrays have static storage, so the spans and the string views inside them stay valid for the
// whole run. The span takes its length from the array; a new row needs no count changed.
std::span<const PaperSizeEntry> PaperSizes() { return kPaperSizes; }
std::span<const KeywordEntry> MediaTypes() { return kMediaTypes; }
std::span<const TextEntry> MediaTypeTexts() { return kMediaTypeTexts; }
// TableText searches this table before MediaTypeTexts, which decides the text of a name held by
// both.
std::span<const TextEntry> FixedTexts() { return kFixedTexts; }
std::span<const KeywordEntry> ColorModes() { return kColorModes; }
std::span<const KeywordEntry> InputBins() { return kInputBins; }
std::span<const KeywordEntry> ScalingModes() { return kScalingModes; }
std::span<const KeywordEntry> Sides() { return kSides; }
std::span<const KeywordEntry> DocumentHandlings() { return kDocumentHandlings; }
std::span<const KeywordEntry> PresentationDirections() { return kPresentationDirections; }
std::span<const EnumEntry> Qualities() { return kQualities; }
std::span<const EnumEntry> Orientations() { return kOrientations; }
std::span<const EnumEntry> Staples() { return kStaples; }
std::span<const std::int32_t> NumberUpChoices() { return kNumberUpChoices; }
std::span<const std::string_view> RequestedAttributes() { return kRequestedAttributes; }

// The comparison is exact and respects case. "bi-level" gives {1, 1}, while "color", an unknown
// mode and an empty text give {24, 24}, so the caller has no failure to handle.
BitsPerPixel BitsPerPixelOfColorMode(std::string_view colorMode)
{
    for (const auto& entry : kBitsPerPixel) {
        if (entry.ColorMode == colorMode) {
            return entry.Bits;
        }
    }
    return kOtherColorModeBits;
}

}  // namespace Platform::Printing::BasePdcTables
