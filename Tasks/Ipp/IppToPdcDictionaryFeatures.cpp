// Translation tables of the standard features and of the maker's features.
// Every row is version 0.

#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcTableRows.h"

#include <array>

namespace Tasks {

namespace {

// Rows in this file leave out the fourth field, so Version takes its default of 0. A reverse
// lookup in these tables therefore matches only when the caller passes version 0.
template <class T>
using Row = IppToPdcTableRows::Row<T>;

// Deduces T and N from the array. The shared builder takes a span, and deduction does not look
// through the conversion from array to span, so without this wrapper each table function would
// have to spell out its key type.
template <class T, std::size_t N>
IppToPdcDictionaryAlias<T> Build(const std::array<Row<T>, N>& rows)
{
    // T is given explicitly so that the array may convert to a span. Rows are added in array
    // order, and each call builds a new table.
    return IppToPdcTableRows::Build<T>(rows);
}

// ---- Standard features ----------------------------------------------------

// "print-color-mode-supported"
constexpr std::array kColorRows = std::to_array<Row<std::string>>({
    {"color", "Color", false},
    {"monochrome", "Monochrome", false},
});

// "print-quality-supported"; the quality options are the maker's.
constexpr std::array kQualityRows = std::to_array<Row<PRINTQUALITY>>({
    {PRINTQUALITY::DRAFT, "Draft", true},
    {PRINTQUALITY::NORMAL, "Normal", true},
    {PRINTQUALITY::HIGH, "High", true},
});

// "printer-resolution-supported" or "pwg-raster-document-resolution-supported",
// as (width, height).
constexpr std::array kResolutionRows = std::to_array<Row<ResolutionKey>>({
    {{300, 300}, "DPI300x300", true},
    {{600, 600}, "DPI600x600", true},
    {{2400, 600}, "DPI2400x600", true},
    {{1200, 1200}, "DPI1200x1200", true},
});

// "print-scaling-supported"
constexpr std::array kScalingRows = std::to_array<Row<std::string>>({
    {"none", "None", false},
    {"fit", "Fit", false},
    {"fill", "Fill", false},
});

// "sides-supported"
constexpr std::array kDuplexRows = std::to_array<Row<std::string>>({
    {"one-sided", "OneSided", false},
    {"two-sided-long-edge", "TwoSidedLongEdge", false},
    {"two-sided-short-edge", "TwoSidedShortEdge", false},
});

// "orientation-requested-supported"
constexpr std::array kOrientationRows = std::to_array<Row<ORIENTATION>>({
    {ORIENTATION::PORTRAIT, "Portrait", false},
    {ORIENTATION::LANDSCAPE, "Landscape", false},
});

// "finishings-supported"
constexpr std::array kFinishingsRows = std::to_array<Row<FINISHINGS>>({
    {FINISHINGS::NONE, "None", false},
    {FINISHINGS::STAPLE, "Staple", false},
    {FINISHINGS::JOGOFFSET, "JogOffset", false},
});

// "multiple-document-handling-supported"
constexpr std::array kCollateRows = std::to_array<Row<std::string>>({
    {"separate-documents-collated-copies", "Collated", false},
    {"separate-documents-uncollated-copies", "Uncollated", false},
});

// "presentation-direction-number-up"
constexpr std::array kNUpPresentationDirectionRows = std::to_array<Row<std::string>>({
    {"tobottom-toleft", "BottomLeft", false},
    {"tobottom-toright", "BottomRight", false},
    {"toleft-tobottom", "LeftBottom", false},
    {"toleft-totop", "LeftTop", false},
    {"toright-tobottom", "RightBottom", false},
    {"toright-totop", "RightTop", false},
    {"totop-toleft", "TopLeft", false},
    {"totop-toright", "TopRight", false},
});

// ---- The maker's features ---------------------------------------------------
// All of their options are the maker's, except those of the colour mode.

// "smi7316-bi-direction-supported"
constexpr std::array kBiDirectionalRows = std::to_array<Row<bool>>({
    {true, "BiDirectional", true},
    {false, "UniDirectional", true},
});

// "smi7316-reduce-smudge-supported"
constexpr std::array kReduceSmudgeRows = std::to_array<Row<REDUCESMUDGE>>({
    {REDUCESMUDGE::OFF, "Off", true},
    {REDUCESMUDGE::ON, "ReduceSmudge", true},
});

// "smi7316-density-supported": AUTO is the option "DensityAdjustment" and
// CUSTOM is "Off".
constexpr std::array kDensityAdjustmentRows = std::to_array<Row<DENSITYADJUSTMENT>>({
    {DENSITYADJUSTMENT::AUTO, "DensityAdjustment", true},
    {DENSITYADJUSTMENT::CUSTOM, "Off", true},
});

// "smi7316-reduce-uneven-lines-supported"
constexpr std::array kReduceUnevenLinesRows = std::to_array<Row<bool>>({
    {true, "ReduceUnevenLines", true},
    {false, "Off", true},
});

// "smi7316-economode-supported"
constexpr std::array kTonerSaveModeRows = std::to_array<Row<TONERSAVEMODE>>({
    {TONERSAVEMODE::OFF, "Off", true},
    {TONERSAVEMODE::ON, "TonerSaveMode", true},
});

// "smi7316-quiet-mode-supported"
constexpr std::array kQuietModeRows = std::to_array<Row<QUIETMODETYPE>>({
    {QUIETMODETYPE::OFF, "Off", true},
    {QUIETMODETYPE::ON, "On", true},
    {QUIETMODETYPE::AUTO, "Auto", true},
});

// "smi7316-color-mode-supported"; standard namespace.
constexpr std::array kColorModeRows = std::to_array<Row<COLORMODE>>({
    {COLORMODE::Normal, "Normal", false},
    {COLORMODE::Vivid, "Vivid", false},
    {COLORMODE::None, "None", false},
    {COLORMODE::Auto, "Auto", false},
});

// "smi7316-improve-gray-supported"
constexpr std::array kImproveGrayColorRows = std::to_array<Row<IMPROVEGRAYCOLOER>>({
    {IMPROVEGRAYCOLOER::IMPROVEGRAYCOLOR, "ImproveGrayColor", true},
    {IMPROVEGRAYCOLOER::OFF, "Off", true},
});

// "smi7316-enhance-black-supported"
constexpr std::array kEnhanceBlackPrintingRows = std::to_array<Row<ENHANCEBLACKPRINTING>>({
    {ENHANCEBLACKPRINTING::ENHANCEDBLACKPRINTING, "EnhanceBlackPrinting", true},
    {ENHANCEBLACKPRINTING::OFF, "Off", true},
});

// "smi7316-improve-print-output-supported"
constexpr std::array kImprovePrintOutputRows = std::to_array<Row<ImprovePrintOutputType>>({
    {ImprovePrintOutputType::Off, "Off", true},
    {ImprovePrintOutputType::ReducePaperCurl, "ReducePaperCurl", true},
    {ImprovePrintOutputType::ImproveTonerFixing, "ImproveTonerFixing", true},
    {ImprovePrintOutputType::Auto, "Auto", true},
});

// "smi7316-avoid-mailbox-full-supported"
constexpr std::array kAvoidMailBoxFullRows = std::to_array<Row<AVOIDMAILBOXFULL>>({
    {AVOIDMAILBOXFULL::OFF, "Off", true},
    {AVOIDMAILBOXFULL::ON, "AvoidMailBoxFull", true},
});

}  // namespace

// A keyword without a row gives no option; "monochrome" gives "Monochrome", or "psk:Monochrome"
// with the prefix.
IppToPdcDictionaryAlias<std::string> IppToPdcDictionary::ColorDictionary() { return Build(kColorRows); }
// The key is the IPP number: 5 is HIGH and gives "qvpsk:High". In reverse, "High" with version 0
// gives HIGH, but with version 1 it gives the number 0, which is no PRINTQUALITY member.
IppToPdcDictionaryAlias<PRINTQUALITY> IppToPdcDictionary::QualityDictionary() { return Build(kQualityRows); }
// Width comes first in the key, so (2400, 600) finds "DPI2400x600" while (600, 2400) has no row. A
// failed reverse lookup gives (0, 0), which is not a key of this table.
IppToPdcDictionaryAlias<ResolutionKey> IppToPdcDictionary::ResolutionDictionary()
{
    return Build(kResolutionRows);
}
// The keyword "none" has a row and gives the option "None"; an absent keyword has no row and gives
// no option at all.
IppToPdcDictionaryAlias<std::string> IppToPdcDictionary::ScalingDictionary() { return Build(kScalingRows); }
// Reverse lookups need the bare option name: "TwoSidedLongEdge" gives "two-sided-long-edge", but
// "psk:TwoSidedLongEdge" matches nothing.
IppToPdcDictionaryAlias<std::string> IppToPdcDictionary::DuplexDictionary() { return Build(kDuplexRows); }
// Only the values 3 and 4 have rows. The reverse orientations that IPP also defines, such as 5 for
// reverse-landscape, give no option.
IppToPdcDictionaryAlias<ORIENTATION> IppToPdcDictionary::OrientationDictionary()
{
    return Build(kOrientationRows);
}
// NONE is the number 3, so the 0 of a failed reverse lookup must not be read as "no finishing".
// The vendor flags here give "psk:Staple", unless the caller names the table "StapleDictionary",
// in which case the staple rule chooses the prefix.
IppToPdcDictionaryAlias<FINISHINGS> IppToPdcDictionary::FinishingsDictionary()
{
    return Build(kFinishingsRows);
}
// Only the two separate-documents keywords are translated; another IPP handling such as
// "single-document" gives no option.
IppToPdcDictionaryAlias<std::string> IppToPdcDictionary::CollateDictionary() { return Build(kCollateRows); }
// The option name keeps the order of the two directions in the keyword, so the pairs are not
// interchangeable: "tobottom-toleft" is "BottomLeft", while "toleft-tobottom" is "LeftBottom".
IppToPdcDictionaryAlias<std::string> IppToPdcDictionary::NUpPresentationDirectionDictionary()
{
    return Build(kNUpPresentationDirectionRows);
}

// The reverse lookup returns false both for "UniDirectional" and for a name without a row, so its
// result alone does not show whether the name was known.
IppToPdcDictionaryAlias<bool> IppToPdcDictionary::BiDirectionalDictionary() { return Build(kBiDirectionalRows); }
// The switched-on option carries the feature's name, not "On". OFF is 0, so a reverse lookup of
// "On" finds no row and comes back as OFF.
IppToPdcDictionaryAlias<REDUCESMUDGE> IppToPdcDictionary::ReduceSmudgeDictionary()
{
    return Build(kReduceSmudgeRows);
}
// AUTO is 0, so a reverse lookup that fails looks the same as a match on "DensityAdjustment";
// "Off" gives CUSTOM, which is 1.
IppToPdcDictionaryAlias<DENSITYADJUSTMENT> IppToPdcDictionary::DensityAdjustmentDictionary()
{
    return Build(kDensityAdjustmentRows);
}
// As the key is a bool, an unknown option name comes back as false, the same answer as "Off".
IppToPdcDictionaryAlias<bool> IppToPdcDictionary::ReduceUnevenLinesDictionary()
{
    return Build(kReduceUnevenLinesRows);
}
// Numbering starts at 1 here, unlike the smudge table: "Off" gives 1, and the 0 of a failed
// reverse lookup is neither OFF nor ON.
IppToPdcDictionaryAlias<TONERSAVEMODE> IppToPdcDictionary::TonerSaveModeDictionary()
{
    return Build(kTonerSaveModeRows);
}
// This table does use the plain name "On", giving 2, since the feature has a third state, "Auto",
// with the value 3.
IppToPdcDictionaryAlias<QUIETMODETYPE> IppToPdcDictionary::QuietModeDictionary()
{
    return Build(kQuietModeRows);
}
// Keyed by the COLORMODE number, whereas ColorDictionary is keyed by keywords. Its "None" is a
// real choice with the value 3, distinct from the 0 of a failed reverse lookup.
IppToPdcDictionaryAlias<COLORMODE> IppToPdcDictionary::ColorModeDictionary() { return Build(kColorModeRows); }
// The row for OFF comes second, which does not affect the result because the two option names
// differ.
IppToPdcDictionaryAlias<IMPROVEGRAYCOLOER> IppToPdcDictionary::ImproveGrayColorDictionary()
{
    return Build(kImproveGrayColorRows);
}
// The option name has no "D" after "Enhance", unlike the enumeration member. EnumText gives the
// member's spelling, so its text cannot be used for a reverse lookup in this table.
IppToPdcDictionaryAlias<ENHANCEBLACKPRINTING> IppToPdcDictionary::EnhanceBlackPrintingDictionary()
{
    return Build(kEnhanceBlackPrintingRows);
}
// Option names are unique only within a table: "Off" gives 1 here but 0 in the smudge table, so a
// reverse lookup must use the table of the option's own feature.
IppToPdcDictionaryAlias<ImprovePrintOutputType> IppToPdcDictionary::ImprovePrintOutputDictionary()
{
    return Build(kImprovePrintOutputRows);
}
// The value 2 gives "qvpsk:AvoidMailBoxFull" and 1 gives "qvpsk:Off".
IppToPdcDictionaryAlias<AVOIDMAILBOXFULL> IppToPdcDictionary::AvoidMailBoxFullDictionary()
{
    return Build(kAvoidMailBoxFullRows);
}

}  // namespace Tasks
