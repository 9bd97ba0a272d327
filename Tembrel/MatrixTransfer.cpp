/*
 * Turns one job's settings record into an edit state, a set of flag bits plus the values behind
 * them, and answers from it how the document's pages group into sheets. SetXpsEditOption writes
 * the state; the questions asked here and GetSheetLayout only read it, so before the options are
 * set they work from defaults with no flag on. Font families are settled once, while the header,
 * footer and watermark records are converted, and GetFontResource works from those same records.
 * Sheet counts and page pairs come from a page count alone, without touching a page.
 */
#include "Tembrel/MatrixTransfer.h"

#include <algorithm>

#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsResources.h"
#include "Tembrel/DocumentDecorations.h"
#include "Tembrel/EmbeddedFonts.h"

namespace Tembrel {

namespace {

// Both limits are percentages and are themselves accepted; a custom rate of 24 or 401 leaves
// scaling off instead of being pulled to the nearest limit.
constexpr std::uint32_t LowestScalingRate = 25;
constexpr std::uint32_t HighestScalingRate = 400;
// A sheet holds at most 25 cells (a 5 x 5 grid); more pages per sheet would
// land off the sheet.
constexpr std::int32_t MostPagesPerSheet = 25;
// The poster size is kept in 8 bits; a larger one would wrap to a size of 0 or 1.
constexpr std::int32_t LargestPosterSize = 255;

// The requested and the chosen font family are handed to a trace point that
// writes nothing; it marks where a family choice can be followed.
void TraceFontFamily(const char* /*format*/, const std::string& /*family*/) {}

void TraceFontFamilyChoice(const std::string& requested, const std::string& chosen)
{
    TraceFontFamily("fontFamily from UI:%s", requested);
    TraceFontFamily("valid fontFamily:%s", chosen);
}

void SetFlag(std::uint32_t& flags, std::uint32_t flag, bool on)
{
    if (on) {
        flags |= flag;
    } else {
        flags &= ~flag;
    }
}

// Decides whether scaling is switched on at all. GetSheetLayout divides by the page width and
// height without a test of its own, so a fit to paper with a zero among its four sizes has to be
// refused here. Equal source and target sizes are refused too, since they would scale by 1.
bool ScalingTakesEffect(const ScalingOption& scaling)
{
    switch (scaling.scalingOptionType) {
    case ScalingOptionType::FitToPaper: {
        const PaperSizeInfo& size = scaling.paperSizeInfo;
        const bool allSizesGiven = size.fitToPageWidth != 0 && size.fitToPageHeight != 0 &&
                                   size.pageWidth != 0 && size.pageHeight != 0;
        return allSizesGiven &&
               (size.fitToPageHeight != size.pageHeight || size.fitToPageWidth != size.pageWidth);
    }
    case ScalingOptionType::CustomSquare:
        return scaling.scalingRate >= LowestScalingRate && scaling.scalingRate <= HighestScalingRate;
    default:
        return false;
    }
}

} // namespace

MatrixTransfer::MatrixTransfer() : MatrixTransfer(SystemFontContext()) {}

// The decorator is built from the member and not from the parameter, which has already been moved
// from at that point. Members are initialised in the order of their declaration, so m_fontContext
// has to stay declared ahead of m_decorations.
MatrixTransfer::MatrixTransfer(FontContext fontContext)
    : m_fontContext(std::move(fontContext)), m_fontResources(std::make_unique<FontResourceMap>()),
      m_imageResources(std::make_unique<ImageResourceMap>()),
      m_decorations(std::make_unique<DocumentDecorations>(m_fontContext))
{}

MatrixTransfer::~MatrixTransfer() = default;

void MatrixTransfer::SetXPSFactory(const std::shared_ptr<Platform::Xps::Factory>& factory)
{
    m_factory = factory.get();
}

// Works through the settings part by part, each part setting or clearing its own bit in
// m_editFlags. A two-sided offset and a booklet cannot both be on, because twoSidedBookletOption
// holds a single value; that is what lets them share m_bindingOffset.
void MatrixTransfer::SetXpsEditOption(const XpsEditOption& option)
{
    SetFlag(m_editFlags, EditFlag::Mirror, option.isMirrorPrint);

    if (option.isReversePrint || option.isRotate90DegreesClockwise || option.isEvenPage180Degrees ||
        option.isRotate90DegreesAntiClockwise) {
        m_editFlags |= EditFlag::Rotate;
        // Counts clockwise quarter turns in 8 bits. One anticlockwise turn alone wraps 0 to 255,
        // and 255 % 4 is 3, the same position reached clockwise; the wrap does no harm because 256
        // is a multiple of 4. Reverse plus clockwise gives 3, reverse plus anticlockwise gives 1.
        std::uint8_t turns = 0;
        if (option.isReversePrint) {
            turns = 2;
        }
        if (option.isRotate90DegreesClockwise) {
            ++turns;
        }
        if (option.isRotate90DegreesAntiClockwise) {
            --turns;
        }
        m_quarterTurns = turns % 4;
        // Kept apart from the turn count because it depends on the page or sheet number, which is
        // known only when GetSheetLayout runs. On its own it still sets the Rotate bit, with 0
        // turns for odd pages.
        m_evenPageTurn = option.isEvenPage180Degrees ? 1 : 0;
    } else {
        m_editFlags &= ~EditFlag::Rotate;
    }

    if (ScalingTakesEffect(option.scalingOption)) {
        m_editFlags |= EditFlag::Scaling;
        m_scaling = option.scalingOption;
    } else {
        m_editFlags &= ~EditFlag::Scaling;
    }

    const TwoSidedSettings& twoSided = option.twoSidedSettings;
    if (option.twoSidedBookletOption == TwoSidedBookletOption::TwoSided && twoSided.offset != 0) {
        m_editFlags |= EditFlag::BindingOffset;
        const auto offset = static_cast<std::int32_t>(twoSided.offset);
        // The binding side becomes an edge (0 long, 1 short) and a sign: left or top is positive,
        // right or bottom negative. An offset of 5000 at the short right edge is stored as edge 1
        // and -5000.
        switch (twoSided.twoSidedType) {
        case TwoSidedType::LongEdge_RightOrBottom:
            m_offsetEdge = 0;
            m_bindingOffset = -offset;
            break;
        case TwoSidedType::ShortEdge_LeftOrTop:
            m_offsetEdge = 1;
            m_bindingOffset = offset;
            break;
        case TwoSidedType::ShortEdge_RightOrBottom:
            m_offsetEdge = 1;
            m_bindingOffset = -offset;
            break;
        default: // LongEdge_LeftOrTop and values outside the enumeration
            m_offsetEdge = 0;
            m_bindingOffset = offset;
            break;
        }
    } else {
        m_editFlags &= ~EditFlag::BindingOffset;
    }

    if (option.twoSidedBookletOption == TwoSidedBookletOption::Booklet) {
        const BookletSettings& booklet = option.bookletSettings;
        // The booklet offset goes into the shared field without the BindingOffset bit:
        // GetSheetLayout hands it to the booklet's cells instead of shifting the whole sheet.
        m_bindingOffset = static_cast<std::int32_t>(booklet.offset);
        // Zero sheets per booklet makes GetBookletPagePair treat the whole document as one
        // booklet.
        m_subBookletSheets = static_cast<std::uint8_t>(booklet.divideCount);
        m_bookletFromRight = booklet.twoSidedType == TwoSidedType::LongEdge_RightOrBottom ||
                                     booklet.twoSidedType == TwoSidedType::ShortEdge_RightOrBottom
                                 ? 1
                                 : 0;
        m_editFlags |= EditFlag::Booklet;
    } else {
        m_editFlags &= ~EditFlag::Booklet;
    }

    const NUpSettings& nUp = option.nUpSettings;
    if (nUp.nUpNum > 1 && nUp.nUpNum <= MostPagesPerSheet) {
        m_editFlags |= EditFlag::NUp;
        m_nUpCount = static_cast<std::uint8_t>(nUp.nUpNum);
        m_nUpOrder = static_cast<std::uint8_t>(nUp.pageOrder);
        m_borderLine = static_cast<std::uint8_t>(nUp.borderLine);
    } else {
        m_editFlags &= ~EditFlag::NUp;
        // Clearing the bit is not enough: GetNUpAreaInfo and the sheet numbering in GetSheetLayout
        // go by this count alone.
        m_nUpCount = 0;
    }

    const PosterSettings& poster = option.posterSettings;
    if (poster.oneInNxNPages > 1 && poster.oneInNxNPages <= LargestPosterSize) {
        m_editFlags |= EditFlag::Poster;
        m_posterSize = static_cast<std::uint8_t>(poster.oneInNxNPages);
        m_cutOutLines = poster.isCutOutLine ? 1 : 0;
    } else {
        m_editFlags &= ~EditFlag::Poster;
        m_posterSize = 0;
        // GetSheetLayout tests this value without looking at the Poster bit, so it has to be zero
        // whenever the poster is off.
        m_cutOutLines = 0;
    }

    if (option.headerFooter.isHeaderFooter) {
        m_editFlags |= EditFlag::HeaderFooter;
        m_headerFooter = ConvertHeaderFooterInterfaceToEidtorData(option.headerFooter);
    } else {
        m_editFlags &= ~EditFlag::HeaderFooter;
    }

    // Two records share this one bit, so it is cleared once up front and either record may set it.
    // Clearing it in the second record's else branch would switch off a watermark the first had
    // just turned on.
    m_editFlags &= ~EditFlag::Watermark;
    if (option.waterMark.isWaterMark) {
        m_editFlags |= EditFlag::Watermark;
        m_waterMark = ConvertWaterMarkInterfaceToEidtorData(option.waterMark);
    } else {
        m_waterMark.enabled = false;
    }
    if (option.waterMark1stPage.isWaterMark) {
        m_editFlags |= EditFlag::Watermark;
        m_waterMark1stPage = ConvertWaterMarkInterfaceToEidtorData(option.waterMark1stPage);
    } else {
        m_waterMark1stPage.enabled = false;
    }

    // A colour value of 0 means no background.
    m_backgroundColor = option.specialOptions.backgroundColor;
    SetFlag(m_editFlags, EditFlag::Background, m_backgroundColor != 0);

    m_margin = option.margin;
    // Both sides must be given; otherwise the empty size tells GetSheetLayout to lay sheets out
    // from the page's own size.
    m_paper = option.paperWidth > 0 && option.paperHeight > 0
                  ? Platform::Xps::Size{static_cast<float>(MicrometresToXpsUnits(
                                            static_cast<std::int32_t>(option.paperWidth))),
                                        static_cast<float>(MicrometresToXpsUnits(
                                            static_cast<std::int32_t>(option.paperHeight)))}
                  : Platform::Xps::Size{0, 0};
}

HeaderFooterInfo
MatrixTransfer::ConvertHeaderFooterInterfaceToEidtorData(const HeaderFooterSettings& settings)
{
    HeaderFooterInfo info;
    info.enabled = settings.isHeaderFooter;
    info.fontStyle = static_cast<std::uint8_t>(settings.textInfo.fontStyle);
    info.fontSize = settings.textInfo.fontSize;
    info.text = settings.textInfo.text;
    info.fontFamily = settings.textInfo.fontFamily;
    info.fontColor = settings.textInfo.fontColor;
    info.position = static_cast<std::uint8_t>(settings.position);
    info.backgroundColor = settings.backgroundColor;
    // The text has to be in the record by now, since the family is looked up together with it.
    GetValidFontFamily(m_fontContext, info.fontFamily, info.text);
    TraceFontFamilyChoice(settings.textInfo.fontFamily, info.fontFamily);
    return info;
}

WaterMarkInfo MatrixTransfer::ConvertWaterMarkInterfaceToEidtorData(const WaterMarkSettings& settings)
{
    WaterMarkInfo info;
    info.enabled = settings.isWaterMark;
    info.bringToFront = settings.isBringToFront;
    info.outlineText = settings.isInOutlineText;
    info.angle = settings.angle;
    info.originX = settings.originX;
    info.originY = settings.originY;
    info.isText = settings.type == WaterMarkType::Text;
    // The type decides which fields are filled; the others keep their defaults. A type other than
    // None and Text is taken as a picture.
    switch (settings.type) {
    case WaterMarkType::None:
        info.isNone = true;
        break;
    case WaterMarkType::Text: {
        const TextFontInfo& text = settings.textSettings;
        info.text = text.text;
        info.fontFamily = text.fontFamily;
        info.fontStyle = static_cast<std::uint8_t>(text.fontStyle);
        info.fontSize = text.fontSize;
        info.fontColor = text.fontColor;
        GetValidFontFamily(m_fontContext, info.fontFamily, info.text);
        TraceFontFamilyChoice(text.fontFamily, info.fontFamily);
        break;
    }
    default: {
        const WaterMarkImage& image = settings.imageSettings;
        info.imageFile = image.imageFile;
        info.dpiX = image.dpiX;
        info.dpiY = image.dpiY;
        info.width = image.width;
        info.height = image.height;
        info.scalingRate = image.scalingRate;
        // The settings give transparency and the record holds opacity: 30 becomes 70.
        info.opacityPercent = static_cast<std::uint8_t>(100 - image.transparency);
        break;
    }
    }
    return info;
}

std::vector<Platform::Xps::Bytes> MatrixTransfer::GetFontResource() const
{
    // The qualified name is needed because the member function hides the free function of the same
    // name.
    return ::Tembrel::GetFontResource(m_fontContext, m_headerFooter, m_waterMark, m_waterMark1stPage);
}

bool MatrixTransfer::IsBooklet() const
{
    return (m_editFlags & EditFlag::Booklet) != 0;
}

bool MatrixTransfer::IsLayout() const
{
    // A poster does not count here, although GetSheetLayout groups it with these two: its tiles
    // are edited as each page arrives, not at the end of the document.
    return (m_editFlags & (EditFlag::Booklet | EditFlag::NUp)) != 0;
}

bool MatrixTransfer::IsPoster() const
{
    return (m_editFlags & EditFlag::Poster) != 0;
}

std::pair<std::uint32_t, std::uint32_t> MatrixTransfer::GetNUpAreaInfo(std::uint32_t pageCount) const
{
    const std::uint32_t perSheet = m_nUpCount;
    if (perSheet == 0) {
        return {0, 0};
    }
    // Rounds up, so a partly filled last sheet counts: 10 pages at 4 per sheet give 2 + 1 = 3.
    // Testing the remainder avoids the overflow that adding perSheet - 1 first could cause.
    return {perSheet, pageCount / perSheet + (pageCount % perSheet != 0 ? 1 : 0)};
}

MatrixTransfer::BookletPagePairs MatrixTransfer::GetBookletPagePair(std::uint32_t pageCount) const
{
    BookletPagePairs booklets;
    const std::uint32_t sheets = m_subBookletSheets;
    const std::uint32_t perBooklet = 4 * sheets;
    std::uint32_t fullBooklets = 0;
    std::uint32_t remainder = pageCount;
    // With no sheet count perBooklet is 0 and must not be divided by; all pages then stay in the
    // remainder and form one booklet.
    if (sheets != 0) {
        fullBooklets = pageCount / perBooklet;
        remainder = pageCount % perBooklet;
    }
    for (std::uint32_t k = 0; k < fullBooklets; ++k) {
        const std::uint32_t base = k * perBooklet;
        auto& pairs = booklets.emplace_back();
        // Each sheet has two sides, hence two pairs per sheet, taken from both ends inwards. With
        // 2 sheets the first booklet gives (0, 7), (1, 6), (2, 5), (3, 4), and the second starts
        // at (8, 15).
        for (std::uint32_t i = 0; i < 2 * sheets; ++i) {
            pairs.emplace_back(static_cast<std::int32_t>(base + i),
                               static_cast<std::int32_t>(base + perBooklet - 1 - i));
        }
    }

    // The last, short booklet is padded with blanks at its end to a multiple of
    // four pages; a pair whose two pages would both be blank is left out.
    const std::uint32_t base = fullBooklets * perBooklet;
    // Turns the remainder into the number of leading pages that face a blank: 1 becomes 3, 3
    // becomes 1, while 0 and 2 stay. Five pages give (0, -1), (1, -1), (2, -1), then (3, 4). The
    // minimum matters for a single page, which has just one pair, (0, -1).
    std::uint32_t blanks = remainder % 4;
    if (blanks % 2 == 1) {
        blanks = std::min(blanks ^ 2u, remainder);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (std::uint32_t i = 0; i < blanks; ++i) {
        pairs.emplace_back(static_cast<std::int32_t>(base + i), BlankBookletPairValue);
    }
    if (remainder != 0) {
        const std::uint32_t last = base + remainder - 1;
        // The pages left after the blank pairs are even in number, so none is lost in the halving:
        // 7 pages leave 6, joined as (1, 6), (2, 5), (3, 4).
        const std::uint32_t joined = (remainder - blanks) / 2;
        for (std::uint32_t j = 0; j < joined; ++j) {
            pairs.emplace_back(static_cast<std::int32_t>(base + blanks + j),
                               static_cast<std::int32_t>(last - j));
        }
    }
    // Without this test a document that fills its booklets exactly, or has no pages, would end
    // with an empty booklet.
    if (!pairs.empty()) {
        booklets.push_back(std::move(pairs));
    }
    return booklets;
}

} // namespace Tembrel
