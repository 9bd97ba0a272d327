/*
 * Renders the same page twice, plain and decorated, and compares the two pixel by pixel. The
 * watermark and the footer are measured and drawn into the page's visuals, then the boxes they
 * should cover are computed from font metrics and the measured text widths. Each differing pixel
 * must fall in one of those boxes, and each box must hold enough of them to show that its
 * decoration was drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Tembrel/DecorationDrawing.h"
#include "Tembrel/DecorationTestSupport.h"
#include "Tembrel/EmbeddedFonts.h"
#include "Tembrel/XpsPageHeaderFooter.h"
#include "Tembrel/XpsPageWatermarker.h"

namespace {

using namespace Tembrel;
using namespace Lumetra::Testing::Decorations;
namespace Xps = Platform::Xps;

// Compares the first three bytes of a four-byte pixel and leaves out the fourth. A channel may be
// off by up to 24, so 200 against 224 is equal and 200 against 225 is not. The offset comes from
// a's stride alone, so both bitmaps must have the same layout.
bool Differs(const Platform::Imaging::Bitmap& a, const Platform::Imaging::Bitmap& b, int x, int y)
{
    const std::size_t at = static_cast<std::size_t>(y) * a.stride + static_cast<std::size_t>(x) * 4;
    for (int c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int>(a.pixels[at + c]) - static_cast<int>(b.pixels[at + c])) > 24) {
            return true;
        }
    }
    return false;
}

// A real page (an OpenXPS flyer with its own embedded fonts and photo) gets a
// footer and a text watermark: its rendering changes inside their boxes only.
TEST(RealPageDecoration, DecorationsChangeARealPageOnlyWhereTheyAre)
{
    auto flyer = Lumetra::Testing::RealDataDir() / "xps" / "openxps-flyer-a4.oxps";
    ASSERT_TRUE(std::filesystem::exists(flyer)) << flyer << " is missing";
    Xps::Factory factory;
    auto context = TestFontContext();
    // Each call opens the file anew, so the page rendered as the original is never the object that
    // gets decorated.
    auto load = [&] {
        auto package = factory.CreatePackageFromFile(flyer);
        return package->GetDocumentSequence()->GetDocuments().at(0)->GetPageReferences().at(0)->GetPage();
    };
    Lumetra::Testing::TemporaryFolder before, after;
    auto original = Render(factory, *load(), before);

    auto page = load();
    const Xps::Size size = page->GetPageDimensions();
    HeaderFooterInfo footer =
        HeaderRecord(u"Printed by Lumetra \U0001F600", "DejaVu Sans", 0, 5 /* BottomCenter */, 10);
    footer.backgroundColor = 0xFFFFFF80;
    WaterMarkInfo mark = TextWatermarkRecord(u"SAMPLE", "DejaVu Sans", 72);
    mark.fontColor = 0xFFFF0000;

    auto streams = GetFontResource(context, footer, mark, {});
    // Entry 0 serves the footer and entry 1 the watermark. Both ask for the same family, so they
    // must share one stream.
    ASSERT_EQ(streams[0], streams[1]);
    FontResourceMap fonts;
    std::shared_ptr<Xps::FontResource> hf, wm;
    ASSERT_EQ(GetFontPart(factory, footer.fontFamily, "HF", streams[0], fonts, hf), 0);
    ASSERT_EQ(GetFontPart(factory, mark.fontFamily, "WM", streams[1], fonts, wm), 0);

    XpsPageWatermarker marker(context);
    marker.SetFactory(&factory);
    // Measure comes before Draw, and its text width is needed again below for the expected box.
    ASSERT_EQ(marker.Measure(mark), 0);
    ASSERT_EQ(marker.Draw(mark, size, wm, page->GetVisuals()), 0);
    XpsPageHeaderFooter drawer(context);
    drawer.SetFactory(&factory);
    ASSERT_EQ(drawer.Measure(footer), 0);
    ASSERT_EQ(drawer.Draw(footer, size, hf, page->GetVisuals()), 0);
    auto decorated = Render(factory, *page, after);
    // Must hold before the loop, because Differs uses one offset for both bitmaps.
    ASSERT_EQ(decorated.pixels.size(), original.pixels.size());

    const double em72 = EmSizeOf(72), em10 = EmSizeOf(10);
    // A line is (1901 + 483) / 2048 = 1.164 em high, so the mark reaches 0.582 em above and below
    // the page centre.
    const double markHalf = (1901 + 483) * em72 / 2048 / 2;
    // The footer's width comes in pieces; their sum is what gets centred on the page.
    float footerWidth = 0;
    for (float w : drawer.Widths()) {
        footerWidth += w;
    }
    // The footer's box reaches from its ascent to the bottom edge (no margins here).
    const double footerTop = size.height - (1901 + 483) * em10 / 2048;
    std::vector<Box> boxes = {
        {size.width / 2 - marker.TextWidth() / 2, size.height / 2 - markHalf,
         size.width / 2 + marker.TextWidth() / 2, size.height / 2 + markHalf},
        {(size.width - footerWidth) / 2, footerTop, (size.width + footerWidth) / 2, size.height},
    };
    std::vector<std::size_t> changed(boxes.size(), 0);
    for (int y = 0; y < static_cast<int>(original.height); ++y) {
        for (int x = 0; x < static_cast<int>(original.width); ++x) {
            if (!Differs(original, decorated, x, y)) {
                continue;
            }
            bool inside = false;
            for (std::size_t b = 0; b < boxes.size(); ++b) {
                // Two pixels of slack allow for antialiased edges and glyphs that reach slightly
                // past their measured width.
                if (boxes[b].Contains(x, y, 2)) {
                    inside = true;
                    ++changed[b];
                }
            }
            // A fatal check stops at the first stray pixel instead of reporting thousands.
            ASSERT_TRUE(inside) << "the page changed outside the decorations at (" << x << ", " << y << ")";
        }
    }
    // Without these lower bounds the test would also pass if nothing had been drawn.
    EXPECT_GT(changed[0], 500u);
    EXPECT_GT(changed[1], 100u);
}

} // namespace
