/*
 * Draws headers, footers and text watermarks onto blank pages and checks the result as pixels,
 * glyph runs or log records. The usual path is to cut a font subset for the text with
 * GetFontResource, turn its stream into a font part with GetFontPart, then let the drawer Measure
 * the text before it Draws into the page's visuals. Finished pages go through the shared Render
 * and CheckInk helpers, or through the in-process rasteriser where styles are compared. Other
 * tests pin what happens when a font or glyph cannot be found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <numbers>
#include <tuple>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Raster/RasterTestSupport.h"
#include "Platform/Text/FontFace.h"
#include "Tembrel/DecorationDrawing.h"
#include "Tembrel/DecorationTestSupport.h"
#include "Tembrel/EmbeddedFonts.h"
#include "Tembrel/MatrixTransferProbe.h"
#include "Tembrel/XpsPageHeaderFooter.h"
#include "Tembrel/XpsPageWatermarker.h"

namespace {

using namespace Tembrel;
using namespace Lumetra::Testing::Decorations;
namespace Xps = Platform::Xps;

constexpr std::uint8_t Italic = 1;
constexpr std::uint8_t Bold = 2;

// Collects platform log records as "function: reason" for as long as it lives. The sink holds this
// object's address, so the destructor takes it off before the strings go. It sets a null sink
// rather than an earlier one, so two captures must not overlap.
struct LogCapture
{
    LogCapture()
    {
        Platform::SetPlatformLogSink([this](std::string_view function, std::string_view reason) {
            std::lock_guard lock(mutex);
            records.push_back(std::string(function) + ": " + std::string(reason));
        });
    }
    ~LogCapture() { Platform::SetPlatformLogSink(nullptr); }
    std::mutex mutex;
    std::vector<std::string> records;
};

// The glyph runs among the visuals, canvases searched through.
std::size_t GlyphsIn(Xps::Collection<Xps::Visual>& visuals)
{
    // A canvas adds what it holds, at whatever depth, and other visuals such as a background path
    // add nothing.
    std::size_t count = 0;
    for (const auto& visual : visuals) {
        if (visual->Type() == Xps::ObjectType::Glyphs) {
            ++count;
        } else if (auto canvas = std::dynamic_pointer_cast<Xps::Canvas>(visual)) {
            count += GlyphsIn(canvas->GetVisuals());
        }
    }
    return count;
}

// The box a header or footer line covers: from its start x over the text
// width, from ascent above to descent below the baseline.
Box LineBox(const XpsPageHeaderFooter& drawer, const HeaderFooterInfo& info, float x, float baseline)
{
    float width = 0;
    for (float w : drawer.Widths()) {
        width += w;
    }
    // An 18 point line has an em of 24, so its ascent is 1901 * 24 / 2048, about 22.3, and its
    // descent about 5.7.
    const double em = EmSizeOf(info.fontSize);
    const double ascent = 1901 * em / 2048, descent = 483 * em / 2048; // DejaVu's Windows metrics
    // Slanting pushes the tops of the glyphs past their advance widths, so an italic box gets a
    // quarter em more on the right: 6 units at an em of 24.
    return {x, baseline - ascent, x + width + ((info.fontStyle & Italic) ? em * 0.25 : 0),
            baseline + descent};
}

TEST(DecorationRender, HeaderFooterAndTextWatermarkInkOnlyTheirBoxes)
{
    Xps::Factory factory;
    auto context = TestFontContext();
    Lumetra::Testing::TemporaryFolder folder;
    auto page = BlankPage(factory);
    const float margin = 48;

    // A bold header with a surrogate pair, an italic CJK footer, a text watermark.
    auto header = HeaderRecord(u"Top H\u00E9 \U0001F600", "DejaVu Sans", Bold, 1 /* TopCenter */);
    auto footer = HeaderRecord(u"\u9875\u811A Page", "WenQuanYi Micro Hei", Italic, 6 /* BottomRight */);
    auto watermark = TextWatermarkRecord(u"DRAFT", "DejaVu Serif");

    FontResourceMap fonts;
    std::vector<Box> boxes;
    for (const auto* info : {&header, &footer}) {
        auto streams = GetFontResource(context, *info, {}, {});
        ASSERT_TRUE(streams[HeaderFooterSlot]);
        std::shared_ptr<Xps::FontResource> font;
        ASSERT_EQ(GetFontPart(factory, info->fontFamily, "HF", streams[HeaderFooterSlot], fonts, font), 0);
        XpsPageHeaderFooter drawer(context);
        drawer.SetFactory(&factory);
        drawer.SetMargins(margin, margin, margin, margin);
        ASSERT_EQ(drawer.Measure(*info), 0);
        ASSERT_EQ(drawer.Draw(*info, Letter, font, page->GetVisuals()), 0);
        float width = 0;
        for (float w : drawer.Widths()) {
            width += w;
        }
        // A centred line starts at half the free width, whatever the side margins. Its baseline
        // lies one ascent below the top margin, at about 48 + 22.3 = 70.3, so the box begins at y
        // 48.
        if (info == &header) {
            const double em = EmSizeOf(info->fontSize);
            boxes.push_back(LineBox(drawer, *info, (Letter.width - width) / 2, margin + 1901 * em / 2048));
        } else {
            // WenQuanYi's own metrics; the box is taken from the face.
            auto face = context.catalog->FindFamily(info->fontFamily)->OpenFace(0);
            auto m = face->Metrics();
            const double em = EmSizeOf(info->fontSize);
            const double a = m.ascent * em / m.designUnitsPerEm, d = m.descent * em / m.designUnitsPerEm;
            // Right-aligned italic text starts half the width of its last character further left,
            // 7 units for a last width of 14. Without the same shift here the box would begin to
            // the right of the first glyph.
            width += drawer.Widths().back() / 2; // italic placement
            const double x = Letter.width - width - margin, baseline = Letter.height - d - margin;
            boxes.push_back({x, baseline - a, x + width + em * 0.25, baseline + d});
        }
    }

    auto streams = GetFontResource(context, {}, watermark, {});
    std::shared_ptr<Xps::FontResource> font;
    ASSERT_EQ(GetFontPart(factory, watermark.fontFamily, "WM", streams[WatermarkSlot], fonts, font), 0);
    XpsPageWatermarker marker(context);
    marker.SetFactory(&factory);
    ASSERT_EQ(marker.Measure(watermark), 0);
    ASSERT_EQ(marker.Draw(watermark, Letter, font, page->GetVisuals()), 0);
    const double em = EmSizeOf(watermark.fontSize);
    auto serif = context.catalog->FindFamily("DejaVu Serif")->OpenFace(0)->Metrics();
    // Half the line height, so the box reaches equally far above and below the page centre at
    // (408, 528). The text box is centred there, not the baseline.
    const double half = (serif.ascent + serif.descent) * em / serif.designUnitsPerEm / 2;
    boxes.push_back({Letter.width / 2 - marker.TextWidth() / 2, Letter.height / 2 - half,
                     Letter.width / 2 + marker.TextWidth() / 2, Letter.height / 2 + half});

    auto rendering = Render(factory, *page, folder);
    ASSERT_EQ(rendering.width, 816u);
    // Ink outside the three boxes fails, and so does a box without ink, which catches a decoration
    // that is misplaced as well as one that was never drawn.
    EXPECT_EQ(CheckInk(rendering, boxes, 2.0), "");
}

TEST(DecorationRender, SurrogatePairOfABoldHeaderNamesTheGlyphOfTheEmbeddedRegularFace)
{
    Xps::Factory factory;
    auto context = TestFontContext();
    auto header = HeaderRecord(u"\U0001F600", "DejaVu Sans", Bold, 0);
    auto streams = GetFontResource(context, header, {}, {});
    ASSERT_TRUE(streams[HeaderFooterSlot]);
    FontResourceMap fonts;
    std::shared_ptr<Xps::FontResource> font;
    ASSERT_EQ(GetFontPart(factory, header.fontFamily, "HF", streams[HeaderFooterSlot], fonts, font), 0);

    XpsPageHeaderFooter drawer(context);
    drawer.SetFactory(&factory);
    ASSERT_EQ(drawer.Measure(header), 0);
    auto page = BlankPage(factory);
    ASSERT_EQ(drawer.Draw(header, Letter, font, page->GetVisuals()), 0);
    // The drawing is one canvas whose first visual is the run of the pair. In its indices, (2:1)
    // says that two UTF-16 units make one glyph, and the number after it is the glyph id.
    auto canvas = std::dynamic_pointer_cast<Xps::Canvas>(page->GetVisuals().at(0));
    auto glyphs = std::dynamic_pointer_cast<Xps::Glyphs>(canvas->GetVisuals().at(0));
    ASSERT_TRUE(glyphs);
    // 5857 in the regular face, which the subset is cut from; 5837 would be
    // the bold face's id and another glyph of the subset.
    EXPECT_EQ(glyphs->GetIndices().value_or(""), "(2:1)5857");
    EXPECT_EQ(glyphs->GetStyleSimulations(), Xps::StyleSimulations::Bold);

    // The embedded subset holds that glyph at that id.
    Lumetra::Testing::TemporaryFolder folder;
    auto path = folder / "subset.ttf";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Face opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(streams[0]->data()),
               static_cast<std::streamsize>(streams[0]->size()));
    Platform::Fonts::Face subset(Platform::Fonts::FontFile{path, 0, false});
    // Subsetting has to keep the ids of the source face, because the page names glyphs by those
    // ids.
    EXPECT_EQ(subset.GlyphIndices(std::vector<char32_t>{0x1F600}), (std::vector<std::uint16_t>{5857}));
}

TEST(DecorationRender, TrailingHighSurrogateOrMissingFamilyFailsTheMeasure)
{
    // Two kinds of failure are kept apart: a text cut inside a surrogate pair or an empty family
    // name gives E_INVALIDARG_, while a family or locale that cannot be found gives S_FALSE_.
    auto context = TestFontContext();
    XpsPageHeaderFooter drawer(context);
    Xps::Factory factory;
    drawer.SetFactory(&factory);
    EXPECT_EQ(drawer.Measure(HeaderRecord(u"ab\xD83D", "DejaVu Sans", 0, 0)), Xps::Codes::E_INVALIDARG_);
    EXPECT_EQ(drawer.Measure(HeaderRecord(u"ab", "", 0, 0)), Xps::Codes::E_INVALIDARG_);
    EXPECT_EQ(drawer.Measure(HeaderRecord(u"ab", "Arial", 0, 0)), S_FALSE_);
    Tembrel::FontContext noLocale{context.catalog, [] { return std::optional<std::string>(); }};
    XpsPageHeaderFooter withoutLocale(noLocale);
    EXPECT_EQ(withoutLocale.Measure(HeaderRecord(u"ab", "DejaVu Sans", 0, 0)), S_FALSE_);
}

TEST(DecorationRender, ATextWatermarkWithoutItsFontIsSkippedWithALogRecord)
{
    // The part step succeeds without making a font, and Draw then answers 0 but adds no visual. A
    // caller therefore learns from the log, not from the return code, that the mark was left out.
    Xps::Factory factory;
    auto context = TestFontContext();
    auto watermark = TextWatermarkRecord(u"DRAFT", "No Such Family");
    // The family is not installed: no subset, an empty slot, no font part.
    auto streams = GetFontResource(context, {}, watermark, {});
    EXPECT_FALSE(streams[WatermarkSlot]);
    FontResourceMap fonts;
    std::shared_ptr<Xps::FontResource> font;
    EXPECT_EQ(GetFontPart(factory, watermark.fontFamily, "WM", streams[WatermarkSlot], fonts, font), 0);
    EXPECT_FALSE(font);
    EXPECT_TRUE(fonts.empty());

    // Capturing starts after the font lookup, so whatever that logs stays out of the exact count
    // of one below.
    LogCapture log;
    XpsPageWatermarker marker(context);
    marker.SetFactory(&factory);
    // Measure needs an installed family to succeed; after that the null font alone decides what
    // Draw does.
    watermark.fontFamily = "DejaVu Sans";
    ASSERT_EQ(marker.Measure(watermark), 0);
    auto page = BlankPage(factory);
    EXPECT_EQ(marker.Draw(watermark, Letter, font, page->GetVisuals()), 0);
    EXPECT_EQ(page->GetVisuals().size(), 0u);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_NE(log.records[0].find("text watermark skipped"), std::string::npos) << log.records[0];

    // The page is still written and renders blank.
    Lumetra::Testing::TemporaryFolder folder;
    auto rendering = Render(factory, *page, folder);
    // With no boxes given, every inked pixel is a fault, so an empty answer means a blank page.
    EXPECT_EQ(CheckInk(rendering, {}, 0), "");
}

// A decoration whose text no installed family covers cannot be drawn: the
// page is edited without it, a log record says so, and the job goes on (a
// text watermark used to fail the page while a header was left out).
TEST(DecorationRender, ADecorationNoInstalledFamilyCoversIsLeftOutWithALogRecord)
{
    // No test font has a glyph for U+FFFF; "Arial" is not installed there either.
    const std::u16string uncovered = u"A\uFFFF";
    struct Case
    {
        const char* name;
        void (*set)(XpsEditOption&, const std::u16string&);
        const char* logged;
    };
    const Case cases[] = {
        {"watermark of all pages",
         [](XpsEditOption& o, const std::u16string& text) {
             o.waterMark.isWaterMark = true;
             o.waterMark.type = WaterMarkType::Text;
             o.waterMark.textSettings = {text, "Arial", FontSytle::Regular, 48, 0xFF0000FFu};
         },
         "text watermark skipped"},
        {"first-page watermark",
         [](XpsEditOption& o, const std::u16string& text) {
             o.waterMark1stPage.isWaterMark = true;
             o.waterMark1stPage.type = WaterMarkType::Text;
             o.waterMark1stPage.textSettings = {text, "No Such Family", FontSytle::Bold, 48, 0xFF0000FFu};
         },
         "first-page text watermark skipped"},
        {"header",
         [](XpsEditOption& o, const std::u16string& text) {
             o.headerFooter.isHeaderFooter = true;
             o.headerFooter.textInfo = {text, "Arial", FontSytle::Regular, 12, 0xFF000000u};
         },
         "header or footer skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XpsEditOption option;
        c.set(option, uncovered);
        Lumetra::Testing::Tembrel::MatrixTransferProbe transfer(option);
        const auto factory = std::make_shared<Xps::Factory>();
        transfer.SetXPSFactory(factory);
        // In place before the fonts are cut, so that records from that step and from the page edit
        // are both caught.
        LogCapture log;
        const auto streams = transfer.GetFontResource();
        auto page = BlankPage(*factory);
        Xps::Size size = page->GetPageDimensions();
        EXPECT_EQ(transfer.EditXpsPage(size, 1, false, {}, streams, page), Xps::Codes::S_OK_);
        EXPECT_EQ(GlyphsIn(page->GetVisuals()), 0u);
        // The cause and the consequence must both be logged, in whatever order and among whatever
        // other records.
        const bool noCover = std::any_of(log.records.begin(), log.records.end(), [](const std::string& r) {
            return r.find("no installed family covers its text") != std::string::npos;
        });
        const bool skipped = std::any_of(log.records.begin(), log.records.end(), [&](const std::string& r) {
            return r.find(c.logged) != std::string::npos;
        });
        EXPECT_TRUE(noCover && skipped) << ::testing::PrintToString(log.records);
    }
}

// A bold or an italic header embeds the regular face and asks for the style
// through the glyph runs' simulation: through the rasteriser (and so every
// output that renders pages) it prints bold and italic, not regular.
TEST(DecorationRender, BoldAndItalicHeadersPrintBoldAndItalic)
{
    Xps::Factory factory;
    auto context = TestFontContext();
    struct Drawn
    {
        std::size_t ink = 0;
        double lean = 0; // mean x of the ink high on the stems less that low on them
    };
    // Draws the text in one style, counts its inked pixels and compares two rows of its stems. The
    // checks inside are EXPECT ones because a failing ASSERT returns without a value, which a
    // lambda returning Drawn cannot do.
    auto draw = [&](std::uint8_t style) {
        auto info = HeaderRecord(u"Illl", "DejaVu Sans", style, 0 /* TopLeft */, 36);
        auto page = BlankPage(factory);
        FontResourceMap fonts;
        auto streams = GetFontResource(context, info, {}, {});
        std::shared_ptr<Xps::FontResource> font;
        EXPECT_EQ(GetFontPart(factory, info.fontFamily, "HF", streams[HeaderFooterSlot], fonts, font), 0);
        XpsPageHeaderFooter drawer(context);
        drawer.SetFactory(&factory);
        drawer.SetMargins(48, 48, 48, 48);
        EXPECT_EQ(drawer.Measure(info), 0);
        EXPECT_EQ(drawer.Draw(info, Letter, font, page->GetVisuals()), 0);
        const auto bitmap = Platform::Raster::Render(*page, {96.0f, 816, 1056});
        const double em = EmSizeOf(info.fontSize);
        const auto baseline = static_cast<std::uint32_t>(48 + 1901 * em / 2048);
        Drawn drawn;
        auto meanX = [&](std::uint32_t y) {
            double sum = 0, count = 0;
            for (std::uint32_t x = 0; x < 400; ++x) {
                if (Lumetra::Testing::Raster::Alpha(bitmap, x, y) > 64) {
                    sum += x;
                    ++count;
                }
            }
            // A row without ink gives 0 instead of a division by zero.
            return count > 0 ? sum / count : 0.0;
        };
        for (std::uint32_t y = 0; y < baseline + 20; ++y) {
            for (std::uint32_t x = 0; x < 400; ++x) {
                drawn.ink += Lumetra::Testing::Raster::Alpha(bitmap, x, y) > 64 ? 1 : 0;
            }
        }
        // With an em of 48 the baseline is row 92, and the rows compared are 92 - 28 = 64 and 92 -
        // 4 = 88. Upright stems have the same mean x in both; slanted ones lie further right in
        // the upper row, which makes the lean positive.
        drawn.lean = meanX(baseline - static_cast<std::uint32_t>(em * 0.6)) -
                     meanX(baseline - static_cast<std::uint32_t>(em * 0.1));
        return drawn;
    };
    const Drawn regular = draw(0);
    ASSERT_GT(regular.ink, 300u);
    EXPECT_NEAR(regular.lean, 0, 1.5);
    // About 20 degrees over half the em size: some 9 pixels.
    const double italicLean = std::tan(20 * std::numbers::pi / 180) * EmSizeOf(36) * 0.5;
    const std::tuple<const char*, std::uint8_t, bool, bool> styles[] = {
        {"bold", Bold, true, false},
        {"italic", Italic, false, true},
        {"bold italic", Bold | Italic, true, true},
    };
    for (const auto& [name, style, bold, italic] : styles) {
        SCOPED_TRACE(name);
        const Drawn drawn = draw(style);
        // Bold must add more than a tenth: 1000 regular pixels call for over 1100. The plain
        // italic style has no ink check.
        if (bold) {
            EXPECT_GT(drawn.ink, regular.ink * 1.1);
        }
        EXPECT_NEAR(drawn.lean, italic ? italicLean : 0.0, 2.0);
    }
}

TEST(DecorationRender, TheSubsetRendersLikeTheWholeFont)
{
    // The same two runs are drawn with the full font and with its subset, and the pixels must be
    // identical. That holds only if the subset keeps both outlines and glyph ids, since 5857 is
    // written for both.
    Xps::Factory factory;
    const std::u16string text = u"H\u00E9 \U0001F600";
    auto file = TestFontContext().catalog->FindFamily("DejaVu Sans")->FaceAt(0).file;
    auto subset = Platform::Fonts::Subset(file, text);
    ASSERT_TRUE(subset);
    std::string whole = Lumetra::Testing::ReadFile(file.path);

    std::vector<Platform::Imaging::Bitmap> renderings;
    for (auto bytes : {Xps::MakeBytes(whole.data(), whole.size()), Xps::MakeBytes(std::move(*subset))}) {
        auto font = factory.CreateFontResource(bytes, Xps::FontEmbedding::Normal,
                                               Xps::PartUri::Parse("/Resources/Fonts/font.odttf"));
        auto page = BlankPage(factory, {300, 120});
        GlyphRunParameters run;
        run.emSize = 40;
        run.color = 0xFF000000;
        run.text = u"H\u00E9 ";
        run.position = {10, 50};
        AddGlyphRun(factory, run, font, page->GetVisuals());
        run.text = u"\U0001F600";
        run.glyphIndex = 5857;
        run.position = {10, 100};
        AddGlyphRun(factory, run, font, page->GetVisuals());
        // Each round gets its own folder, because Render writes fixed file names and the second
        // round could otherwise read the first one's picture.
        Lumetra::Testing::TemporaryFolder folder;
        renderings.push_back(Render(factory, *page, folder));
    }
    ASSERT_EQ(renderings[0].pixels.size(), renderings[1].pixels.size());
    // Two failed renderings would both be empty and so equal; this check keeps the comparison
    // below from passing on nothing.
    EXPECT_NE(CheckInk(renderings[0], {}, 0), ""); // something was drawn
    EXPECT_EQ(renderings[0].pixels, renderings[1].pixels);
}
} // namespace
