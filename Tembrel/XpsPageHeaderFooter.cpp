/*
 * Places a single header or footer line on a page and draws it character by character into one
 * canvas. Measure stores the widths, font metrics and glyph indices that Draw reads, so it has to
 * run first with the same info; without widths Draw appends a canvas with no characters. Draw also
 * needs the factory from SetFactory, while the margins stay zero unless SetMargins has set them.
 */
#include "Tembrel/XpsPageHeaderFooter.h"

#include <limits>

#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/DecorationDrawing.h"
#include "Tembrel/SheetMarks.h"

namespace Tembrel {
namespace {

namespace Xps = Platform::Xps;
namespace Codes = Platform::Xps::Codes;

constexpr std::uint8_t BottomBit = 4;
constexpr std::uint8_t ItalicBit = 1;

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The characters of the text, a surrogate pair kept together.
std::vector<std::u16string> Characters(const std::u16string& text)
{
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A high surrogate that ends the text or has no low surrogate after it becomes a character
        // of its own, as does a lone low one, so no unit is lost.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            out.push_back(text.substr(i, 2));
            ++i;
        } else {
            out.push_back(text.substr(i, 1));
        }
    }
    return out;
}

} // namespace

XpsPageHeaderFooter::XpsPageHeaderFooter(FontContext context) : m_context(std::move(context)) {}

Xps::HResult XpsPageHeaderFooter::SetFactory(const Xps::Factory* factory)
{
    return StoreFactory(factory);
}

void XpsPageHeaderFooter::SetMargins(float left, float top, float right, float bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
}

Xps::HResult XpsPageHeaderFooter::Measure(const HeaderFooterInfo& info)
{
    return Guarded("XpsPageHeaderFooter::Measure", [&]() -> HResult {
        PreparedFont prepared;
        // A failure returns before any member is assigned, so the results of an earlier Measure
        // remain in place.
        if (HResult result = PrepareFont(m_context, info.fontFamily, info.fontStyle, &info.text, prepared)) {
            return result;
        }
        m_metrics = prepared.metrics;
        m_glyphIndices = prepared.glyphIndices;
        m_fontFaceIndex = 0;
        const float emSize = EmSizeOf(info.fontSize);
        auto characters = Characters(info.text);
        // Drops the widths of an earlier call. The size comes from the font's code points and the
        // loop runs over Characters, so it stops at the shorter of the two.
        m_widths.assign(prepared.codePoints.size(), 0.0f);
        for (std::size_t i = 0; i < characters.size() && i < m_widths.size(); ++i) {
            // The character or pair padded with NULs to four units, as it is laid out alone.
            std::u16string padded = characters[i];
            padded.resize(4, u'\0');
            m_widths[i] = prepared.face->LayoutWidth(padded, emSize, prepared.locale);
        }
        return Codes::S_OK_;
    });
}

Xps::HResult XpsPageHeaderFooter::Draw(const HeaderFooterInfo& info, Xps::Size pageSize,
                                       const std::shared_ptr<Xps::Resource>& resource,
                                       Xps::Collection<Xps::Visual>& visuals)
{
    if (!m_factory) {
        return Codes::E_POINTER_;
    }
    auto font = std::dynamic_pointer_cast<Xps::FontResource>(resource);
    // A null resource and one that is not a font both end here; the result is success and the
    // collection stays untouched.
    if (!font) {
        Platform::PlatformLog("XpsPageHeaderFooter::Draw",
                              "header or footer skipped: no embedded font for \"" + info.fontFamily + "\"");
        return Codes::S_OK_;
    }
    return Guarded("XpsPageHeaderFooter::Draw", [&]() -> HResult {
        const auto [left, top, right, bottom] = m_margins;
        const float emSize = EmSizeOf(info.fontSize);
        // Keeps the divisions below defined when designUnitsPerEm is zero. With 2000 units per em,
        // an ascent of 1800 at em size 20 gives 18.
        const float u = m_metrics.designUnitsPerEm ? m_metrics.designUnitsPerEm : 1;
        const float ascent = m_metrics.ascent * emSize / u;
        const float descent = m_metrics.descent * emSize / u;

        auto canvas = m_factory->CreateCanvas();
        auto& target = canvas->GetVisuals();
        // This is the baseline, not the top of the text. With page height 1000, bottom margin 40
        // and descent 5 it is 955, so the box ends at 960, exactly on the margin.
        const float y = (info.position & BottomBit) ? pageSize.height - descent - bottom : top + ascent;
        float textWidth = 0;
        for (float width : m_widths) {
            textWidth += width;
        }
        // An italic line counts half of its last character extra. If that character is 8 wide, the
        // box grows by 4, right-aligned text starts 4 further left and centred text 2.
        if ((info.fontStyle & ItalicBit) && !m_widths.empty()) {
            textWidth += m_widths.back() / 2;
        }
        float x = left;
        // The low two bits choose the side whatever the edge: BottomRight is 6, and 6 & 3 is 2,
        // which takes the default branch.
        switch (info.position & 3) {
        case 0:
            break;
        case 1:
            x = (pageSize.width - textWidth) / 2;
            break;
        default:
            x = pageSize.width - textWidth - right;
            break;
        }
        // A value above 0x00FFFFFF has a non-zero alpha byte. The box must be appended before the
        // characters, because later visuals are painted over earlier ones.
        if (!m_widths.empty() && info.backgroundColor > 0x00FFFFFFu) {
            auto box = CreateRectanglePath(*m_factory, {x, y - ascent, textWidth, ascent + descent});
            box->SetFillBrushLocal(
                m_factory->CreateSolidColorBrush(Xps::Color::FromArgb(info.backgroundColor)));
            target.Append(box);
        }
        auto characters = Characters(info.text);
        // Splits the text just as Measure did, so index i means the same character in the widths
        // and the glyph indices.
        for (std::size_t i = 0; i < characters.size() && i < m_widths.size(); ++i) {
            GlyphRunParameters run;
            run.text = characters[i];
            run.emSize = emSize;
            run.fontStyle = info.fontStyle;
            run.color = info.fontColor;
            run.position = {x, y};
            // Only a surrogate pair takes its measured glyph index; a single unit leaves the run's
            // glyphIndex at its default.
            if (characters[i].size() == 2 && i < m_glyphIndices.size()) {
                run.glyphIndex = m_glyphIndices[i];
            }
            AddGlyphRun(*m_factory, run, font, target);
            x += m_widths[i];
        }
        // Appended last, so an exception while the canvas is being built leaves the page's visuals
        // unchanged.
        visuals.Append(canvas);
        return Codes::S_OK_;
    });
}

} // namespace Tembrel
