/*
 * Checks where headers, footers and watermarks are placed by reading the drawn visuals, without
 * rendering a page. DrawHeader and DrawWatermark each run the whole sequence of font subset, font
 * part, Measure and Draw on a fresh blank page and hand back the canvas that Draw added. The tests
 * then compare glyph origins, transforms, opacity and visual counts with values worked out from
 * the measured widths and the font's ascent and descent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/DecorationDrawing.h"
#include "Tembrel/DecorationTestSupport.h"
#include "Tembrel/XpsPageHeaderFooter.h"
#include "Tembrel/XpsPageWatermarker.h"

namespace {

using namespace Tembrel;
using namespace Lumetra::Testing::Decorations;
namespace Xps = Platform::Xps;

// What one header or footer draws, with the font resource of its own subset.
struct Drawn
{
    std::shared_ptr<Xps::Canvas> canvas;
    std::vector<float> widths;
    float textWidth = 0;
};

Drawn DrawHeader(const HeaderFooterInfo& info, float margin)
{
    // The checks here are EXPECT ones, since an ASSERT cannot be used in a function that returns a
    // value.
    Xps::Factory factory;
    auto context = TestFontContext();
    auto streams = GetFontResource(context, info, {}, {});
    FontResourceMap fonts;
    std::shared_ptr<Xps::FontResource> font;
    EXPECT_EQ(GetFontPart(factory, info.fontFamily, "HF", streams[0], fonts, font), 0);
    XpsPageHeaderFooter drawer(context);
    drawer.SetFactory(&factory);
    // Right and bottom get twice the margin of left and top, so a drawer that takes the wrong
    // side's margin ends up at a different place.
    drawer.SetMargins(margin, margin, 2 * margin, 2 * margin);
    EXPECT_EQ(drawer.Measure(info), 0);
    auto page = BlankPage(factory);
    EXPECT_EQ(drawer.Draw(info, Letter, font, page->GetVisuals()), 0);
    Drawn drawn;
    drawn.canvas = std::dynamic_pointer_cast<Xps::Canvas>(page->GetVisuals().at(0));
    drawn.widths = drawer.Widths();
    for (float w : drawn.widths) {
        drawn.textWidth += w;
    }
    return drawn;
}

HeaderFooterInfo Line(std::uint8_t position, std::uint8_t style = 0, std::uint32_t background = 0)
{
    // The text is eight characters in nine UTF-16 units, because the emoji is a surrogate pair.
    HeaderFooterInfo info = HeaderRecord(u"Page \U0001F600 1", "DejaVu Sans", style, position, 12);
    info.backgroundColor = background;
    return info;
}

Xps::Point FirstOrigin(const Drawn& drawn)
{
    // Visuals that are not glyph runs, such as a background box, are passed over.
    for (std::size_t i = 0; i < drawn.canvas->GetVisuals().size(); ++i) {
        if (auto glyphs = std::dynamic_pointer_cast<Xps::Glyphs>(drawn.canvas->GetVisuals().at(i))) {
            return glyphs->GetOrigin();
        }
    }
    ADD_FAILURE() << "no glyph run";
    return {};
}

TEST(DecoratorGeometry, HeaderAndFooterStartWhereTheirPositionSays)
{
    const float margin = 20;
    const float em = EmSizeOf(12); // 16
    EXPECT_EQ(em, 16);
    // At an em of 16 these are about 14.85 and 3.77. With the margin of 20, a top baseline lies at
    // 34.85 and a bottom one at 1056 - 3.77 - 40 = 1012.23.
    const float ascent = 1901 * em / 2048, descent = 483 * em / 2048;
    struct Row
    {
        std::uint8_t position;
        std::uint8_t style;
        float expectedX; // from the text width t (and the last width w for italic)
        float expectedY;
        const char* name;
    };
    // Measured once and used for all rows, because the widths depend on neither the position nor
    // the italic style.
    Drawn plain = DrawHeader(Line(0), margin);
    const float t = plain.textWidth;
    ASSERT_EQ(plain.widths.size(), 8u); // the surrogate pair is one character
    // Italic text on the right is placed as if it were half its last character wider, so it starts
    // that much further left.
    const float italicT = t + plain.widths.back() / 2;
    Row rows[] = {
        {0, 0, margin, margin + ascent, "TopLeft"},
        {1, 0, (Letter.width - t) / 2, margin + ascent, "TopCenter"},
        {2, 0, Letter.width - t - 2 * margin, margin + ascent, "TopRight"},
        {4, 0, margin, Letter.height - descent - 2 * margin, "BottomLeft"},
        {5, 0, (Letter.width - t) / 2, Letter.height - descent - 2 * margin,
         "BottomCenter (margins play no part)"},
        {6, 0, Letter.width - t - 2 * margin, Letter.height - descent - 2 * margin, "BottomRight"},
        {6, 1, Letter.width - italicT - 2 * margin, Letter.height - descent - 2 * margin,
         "BottomRight italic"},
    };
    for (const auto& row : rows) {
        Drawn drawn = DrawHeader(Line(row.position, row.style), margin);
        Xps::Point origin = FirstOrigin(drawn);
        EXPECT_NEAR(origin.x, row.expectedX, 1e-3) << row.name;
        EXPECT_NEAR(origin.y, row.expectedY, 1e-3) << row.name;
    }
    // Each character advances by its own width.
    auto second = std::dynamic_pointer_cast<Xps::Glyphs>(plain.canvas->GetVisuals().at(1));
    // Index 1 is the second character, since this line has no background box in front of its runs.
    EXPECT_NEAR(second->GetOrigin().x, margin + plain.widths[0], 1e-3);
}

TEST(DecoratorGeometry, BackgroundBoxOnlyWithAlpha)
{
    // The high byte of the colour is its alpha. At 0 there are just the eight glyph runs; even an
    // alpha of 1 adds a path, and it comes first so that the text is painted over it.
    EXPECT_EQ(DrawHeader(Line(0, 0, 0x00FF0000), 10).canvas->GetVisuals().size(), 8u);
    Drawn boxed = DrawHeader(Line(0, 0, 0x01FF0000), 10);
    ASSERT_EQ(boxed.canvas->GetVisuals().size(), 9u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Xps::Path>(boxed.canvas->GetVisuals().at(0)));
}

std::shared_ptr<Xps::Canvas> DrawWatermark(const WaterMarkInfo& info, float* width = nullptr)
{
    Xps::Factory factory;
    auto context = TestFontContext();
    auto streams = GetFontResource(context, {}, info, {});
    FontResourceMap fonts;
    std::shared_ptr<Xps::FontResource> font;
    EXPECT_EQ(GetFontPart(factory, info.fontFamily, "WM", streams[1], fonts, font), 0);
    XpsPageWatermarker marker(context);
    marker.SetFactory(&factory);
    EXPECT_EQ(marker.Measure(info), 0);
    auto page = BlankPage(factory);
    EXPECT_EQ(marker.Draw(info, Letter, font, page->GetVisuals()), 0);
    // The measured width is handed out only to callers that ask for it, as the marker itself ends
    // with this function.
    if (width) {
        *width = marker.TextWidth();
    }
    return std::dynamic_pointer_cast<Xps::Canvas>(page->GetVisuals().at(0));
}

WaterMarkInfo Text(std::int16_t angle, bool outline, bool front)
{
    WaterMarkInfo info = TextWatermarkRecord(u"CONFIDENTIAL", "DejaVu Sans", 36);
    info.fontColor = 0xFF808080;
    info.angle = angle;
    info.outlineText = outline;
    info.bringToFront = front;
    return info;
}

TEST(DecoratorGeometry, TextWatermarkIsCentredAndTurnedAnticlockwise)
{
    float width = 0;
    auto canvas = DrawWatermark(Text(45, false, false), &width);
    auto glyphs = std::dynamic_pointer_cast<Xps::Glyphs>(canvas->GetVisuals().at(0));
    ASSERT_TRUE(glyphs);
    const float em = EmSizeOf(36);
    EXPECT_NEAR(glyphs->GetOrigin().x, -width / 2, 1e-3);
    // The origin is relative to the text's centre. The baseline lies (ascent - descent) / 2 below
    // it, here 709 * 48 / 2048, about 16.6, which puts the middle of the line height at 0; the
    // transform then moves that point to the page centre.
    EXPECT_NEAR(glyphs->GetOrigin().y, (1901.0 - 483.0) / 2 * em / 2048, 1e-3);
    EXPECT_FLOAT_EQ(glyphs->GetOpacity(), 0.5f);
    Xps::Matrix m = glyphs->GetTransformLocal()->GetMatrix();
    EXPECT_NEAR(m.m11, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(m.m12, -std::sqrt(0.5), 1e-6); // x to the right goes up the page
    EXPECT_NEAR(m.m21, std::sqrt(0.5), 1e-6);
    EXPECT_FLOAT_EQ(m.m31, Letter.width / 2);
    EXPECT_FLOAT_EQ(m.m32, Letter.height / 2);

    // 90 degrees: the cosine is 0 exactly.
    auto upright =
        std::dynamic_pointer_cast<Xps::Glyphs>(DrawWatermark(Text(90, false, true))->GetVisuals().at(0));
    // Compared without tolerance: a cosine taken from a rounded pi would leave a tiny value other
    // than 0 and fail here.
    EXPECT_EQ(upright->GetTransformLocal()->GetMatrix().m11, 0.0f);
    EXPECT_FLOAT_EQ(upright->GetOpacity(), 1.0f);
}

TEST(DecoratorGeometry, OutlinedTextIsEightColouredRunsUnderAWhiteOne)
{
    auto canvas = DrawWatermark(Text(0, true, false));
    ASSERT_EQ(canvas->GetVisuals().size(), 1u);
    auto inner = std::dynamic_pointer_cast<Xps::Canvas>(canvas->GetVisuals().at(0));
    ASSERT_TRUE(inner);
    // The opacity sits on the inner canvas, so the nine overlapping runs fade as one picture and
    // the coloured ones do not show through the white one.
    EXPECT_FLOAT_EQ(inner->GetOpacity(), 0.5f);
    ASSERT_EQ(inner->GetVisuals().size(), 9u);
    auto first = std::dynamic_pointer_cast<Xps::Glyphs>(inner->GetVisuals().at(0));
    auto last = std::dynamic_pointer_cast<Xps::Glyphs>(inner->GetVisuals().at(8));
    // The first coloured run is shifted one unit to the right of the white run, which is drawn
    // last and so lies on top.
    EXPECT_NEAR(first->GetOrigin().x - last->GetOrigin().x, 1.0, 1e-4);
    auto white = std::dynamic_pointer_cast<Xps::SolidColorBrush>(last->GetFillBrushLocal());
    ASSERT_TRUE(white);
    EXPECT_EQ(white->GetColor().red, 255);
    EXPECT_EQ(white->GetColor().alpha, 255);
}

TEST(DecoratorGeometry, EmptyAndVeryLongTexts)
{
    // An empty header text has no subset: its slot stays empty and nothing is drawn.
    HeaderFooterInfo empty = Line(0);
    empty.text.clear();
    EXPECT_FALSE(GetFontResource(TestFontContext(), empty, {}, {})[HeaderFooterSlot]);

    // 10,000 characters: one glyph run each for the header, one run for the watermark.
    HeaderFooterInfo longLine = Line(0);
    longLine.text = std::u16string(10'000, u'w');
    Drawn drawn = DrawHeader(longLine, 10);
    // Without a background box the count is exactly one visual for each character.
    EXPECT_EQ(drawn.canvas->GetVisuals().size(), 10'000u);
    WaterMarkInfo longMark = Text(30, false, true);
    longMark.text = std::u16string(10'000, u'W');
    float width = 0;
    auto canvas = DrawWatermark(longMark, &width);
    EXPECT_EQ(canvas->GetVisuals().size(), 1u);
    // A loose lower bound of one unit a character, enough to show that the whole text was
    // measured.
    EXPECT_GT(width, 10'000.0f);
}

} // namespace
