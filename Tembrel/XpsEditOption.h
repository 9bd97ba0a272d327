#pragma once

// The page-editing settings of one print job, as one value record. The task
// library fills it from the job's ticket and settings files, the XPS document
// component passes it on unchanged, and the imposition engine reads it once per
// document. Data only: no behaviour belongs here, and this header needs nothing
// beyond the standard library, so the task library includes it without linking
// the engine.
//
// Conventions:
// - A record built by value has every field zero, false, empty or None; a part
//   that is "off" is recognised from its own values (a zero count, a false flag,
//   a type None); there is no separate switch.
// - Colours are 32-bit ARGB words (alpha in the top byte, then red, green, blue).
// - Units: page margins in hundredths of a millimetre; binding offsets in
//   micrometres; font sizes in points; watermark positions in half-percent of the
//   page; rates in percent.
// - Text that the engine measures and draws is UTF-16 (std::u16string), since
//   glyph mappings and surrogate pairs are counted in UTF-16 units; font family
//   names and file paths are UTF-8. An empty string means "none".

#include <cstdint>
#include <string>

namespace Tembrel {

enum class TwoSidedBookletOption : std::int32_t {
    None = 0,
    TwoSided = 1,
    Booklet = 2,
};

enum class TwoSidedType : std::int32_t {
    LongEdge_LeftOrTop = 0,
    LongEdge_RightOrBottom = 1,
    ShortEdge_LeftOrTop = 2,
    ShortEdge_RightOrBottom = 3,
};

enum class NUpPageOrder : std::int32_t {
    RightThenDown = 0,
    DownThenRight = 1,
    LeftThenDown = 2,
    DownThenLeft = 3,
};

enum class NUpBorderLine : std::int32_t {
    None = 0,
    SolidLine = 1,
    BreakLine = 2,
};

enum class ScalingOptionType : std::int32_t {
    None = 0,
    FitToPaper = 1,
    CustomSquare = 2,
};

// Bit 2 means bottom; the low two bits give left 0, centre 1, right 2 (there is no 3).
enum class HeaderFooterPosition : std::int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6,
};

// Bit 0 italic, bit 1 bold. The name is spelled this way in every deliverable.
enum class FontSytle : std::int32_t {
    Regular = 0,
    Italic = 1,
    Bold = 2,
    ItalicAndBold = 3,
};

enum class WaterMarkType : std::int32_t {
    None = 0,
    Text = 1,
    Image = 2,
};

// Booklet layout; read only when twoSidedBookletOption is Booklet.
struct BookletSettings
{
    // The engine distinguishes only whether pages run from the right or bottom
    // edge (LongEdge_RightOrBottom, ShortEdge_RightOrBottom) or not.
    TwoSidedType twoSidedType = TwoSidedType::LongEdge_LeftOrTop;
    // Sheets per sub-booklet (sub-booklets of divideCount x 4 pages); 0 makes the
    // whole document one booklet. Held in 8 bits: above 255 is not supported.
    std::uint32_t divideCount = 0;
    std::uint32_t offset = 0;  // binding offset (gutter), micrometres
};

// Binding offset of two-sided printing; read only when twoSidedBookletOption is TwoSided.
struct TwoSidedSettings
{
    TwoSidedType twoSidedType = TwoSidedType::LongEdge_LeftOrTop;
    std::uint32_t offset = 0;  // micrometres; 0 means no offset whatever the binding
};

// All four in one unit; only their ratios matter. FitToPaper takes effect only
// when all four are non-zero and the fit-to size differs from the page size.
struct PaperSizeInfo
{
    std::uint32_t pageWidth = 0;
    std::uint32_t pageHeight = 0;
    std::uint32_t fitToPageWidth = 0;
    std::uint32_t fitToPageHeight = 0;
};

struct ScalingOption
{
    ScalingOptionType scalingOptionType = ScalingOptionType::None;
    PaperSizeInfo paperSizeInfo;
    // Percent for CustomSquare; honoured from 25 to 400 inclusive, any other
    // value switches scaling off.
    std::uint32_t scalingRate = 0;
};

struct NUpSettings
{
    // Pages per sheet; on from 2 upwards (2, 4, 9, 16, 25 are laid out); 1 is
    // one page per sheet. Held in 8 bits: above 255 is not supported.
    std::int32_t nUpNum = 0;
    NUpPageOrder pageOrder = NUpPageOrder::RightThenDown;
    NUpBorderLine borderLine = NUpBorderLine::None;
};

struct PosterSettings
{
    // N of the N x N sheets one page is spread over; on from 2 upwards. Held in
    // 8 bits: above 255 is not supported.
    std::int32_t oneInNxNPages = 0;
    bool isCutOutLine = false;
};

struct TextFontInfo
{
    // UTF-16, surrogate pairs allowed (in a header or footer a high surrogate at
    // the very end is an error).
    std::u16string text;
    // Family as the user chose it; a family that is not installed is replaced
    // by the default family of the user's locale.
    std::string fontFamily;
    FontSytle fontStyle = FontSytle::Regular;
    std::uint16_t fontSize = 0;   // points
    std::uint32_t fontColor = 0;  // ARGB
};

struct HeaderFooterSettings
{
    bool isHeaderFooter = false;
    std::uint32_t backgroundColor = 0;  // ARGB box behind the text; painted only when alpha is not 0
    HeaderFooterPosition position = HeaderFooterPosition::TopLeft;
    TextFontInfo textInfo;
};

struct WaterMarkImage
{
    // Full path of a PNG file the process can read; an empty path is an error.
    std::string imageFile;
    double dpiX = 0;
    double dpiY = 0;
    std::uint32_t width = 0;   // pixels
    std::uint32_t height = 0;  // pixels
    // Printed size in percent of the natural size (pixels x 96 / resolution).
    std::uint16_t scalingRate = 0;
    // 0 … 100: the opacity is (100 - transparency) / 100, halved when
    // isBringToFront is false.
    std::uint8_t transparency = 0;
};

struct WaterMarkSettings
{
    bool isWaterMark = false;
    // Full opacity; when false the watermark is drawn at half opacity (it always
    // lies over the page content).
    bool isBringToFront = false;
    bool isInOutlineText = false;
    std::uint8_t originX = 0;  // centre at originX / 200 of the page width (100 is the middle)
    std::uint8_t originY = 0;  // centre at originY / 200 of the page height
    // Degrees; positive turns the text anticlockwise as seen on the page.
    std::int16_t angle = 0;
    WaterMarkType type = WaterMarkType::None;
    TextFontInfo textSettings;     // read when type is Text
    WaterMarkImage imageSettings;  // read when type is Image
};

// Hundredths of a millimetre.
struct Margin
{
    std::int32_t Top = 0;
    std::int32_t Bottom = 0;
    std::int32_t Left = 0;
    std::int32_t Right = 0;
};

struct SpecialOptions
{
    std::uint32_t backgroundColor = 0;  // ARGB beneath every output page; 0 means none
};

// Every page-editing setting of a job.
struct XpsEditOption
{
    TwoSidedBookletOption twoSidedBookletOption = TwoSidedBookletOption::None;
    BookletSettings bookletSettings;
    TwoSidedSettings twoSidedSettings;
    ScalingOption scalingOption;
    NUpSettings nUpSettings;
    PosterSettings posterSettings;
    HeaderFooterSettings headerFooter;
    WaterMarkSettings waterMark;         // every page (but the first when waterMark1stPage is on)
    WaterMarkSettings waterMark1stPage;  // the first page of the job
    Margin margin;
    bool isMirrorPrint = false;
    bool isReversePrint = false;
    bool isRotate90DegreesClockwise = false;
    bool isEvenPage180Degrees = false;
    bool isRotate90DegreesAntiClockwise = false;
    SpecialOptions specialOptions;
    // The paper the job prints on, in micrometres (the ticket's size): N-up,
    // two-up and booklet sheets are laid out on it and each page is fitted
    // into its own cell. Zero when not known: a sheet is then laid out on the
    // size of its first page.
    std::uint32_t paperWidth = 0;
    std::uint32_t paperHeight = 0;
};

}  // namespace Tembrel
