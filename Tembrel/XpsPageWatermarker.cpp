/*
 * Draws a watermark, either turned text or a scaled picture, centred on a point given as a share
 * of the page. For text, Measure must run before Draw with the same info, because Draw takes the
 * text width and metrics from it; a picture needs no measuring. SetFactory comes before Draw in
 * both cases, and the finished canvas goes on top of the visuals already in the collection.
 */
#include "Tembrel/XpsPageWatermarker.h"

#include <array>

#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/DecorationDrawing.h"
#include "Tembrel/SheetMarks.h"

namespace Tembrel {
namespace {

namespace Xps = Platform::Xps;
namespace Codes = Platform::Xps::Codes;

// The eight runs of an outlined text, moved by one unit in the text's own
// direction; a white run without offset goes on top.
constexpr std::array<Xps::Point, 8> OutlineOffsets = {{
    {1, 0},
    {-1, 0},
    {0, 1},
    {0, -1},
    {0.707f, 0.707f},
    {-0.707f, 0.707f},
    {0.707f, -0.707f},
    {-0.707f, -0.707f},
}};
// Covers the middle of the eight shifted runs, so that only a rim about one unit wide shows in the
// font colour.
constexpr std::uint32_t OpaqueWhite = 0xFFFFFFFFu;

} // namespace

XpsPageWatermarker::XpsPageWatermarker(FontContext context) : m_context(std::move(context)) {}

Xps::HResult XpsPageWatermarker::SetFactory(const Xps::Factory* factory)
{
    return StoreFactory(factory);
}

Xps::HResult XpsPageWatermarker::Measure(const WaterMarkInfo& info)
{
    // Returns without touching the width or metrics of an earlier text.
    if (!info.isText) {
        return Codes::S_OK_;
    }
    return Guarded("XpsPageWatermarker::Measure", [&]() -> HResult {
        PreparedFont prepared;
        // Passes no text, unlike the header and footer line: only the metrics, face and locale are
        // used here, and the text is drawn as one run without glyph indices of its own.
        if (HResult result = PrepareFont(m_context, info.fontFamily, info.fontStyle, nullptr, prepared)) {
            return result;
        }
        m_metrics = prepared.metrics;
        m_fontFaceIndex = 0;
        m_textWidth = prepared.face->LayoutWidth(info.text, EmSizeOf(info.fontSize), prepared.locale);
        return Codes::S_OK_;
    });
}

Xps::HResult XpsPageWatermarker::Draw(const WaterMarkInfo& info, Xps::Size pageSize,
                                      const std::shared_ptr<Xps::Resource>& resource,
                                      Xps::Collection<Xps::Visual>& visuals)
{
    if (!m_factory) {
        return Codes::E_POINTER_;
    }
    // Tested before the resource, so a watermark that is off succeeds even with a null resource.
    if (info.isNone) {
        return Codes::S_OK_;
    }
    std::shared_ptr<Xps::FontResource> font;
    std::shared_ptr<Xps::ImageResource> image;
    if (info.isText) {
        font = std::dynamic_pointer_cast<Xps::FontResource>(resource);
        if (!font) {
            Platform::PlatformLog("XpsPageWatermarker::Draw",
                                  "text watermark skipped: no embedded font for \"" + info.fontFamily + "\"");
            return Codes::S_OK_;
        }
    } else {
        image = std::dynamic_pointer_cast<Xps::ImageResource>(resource);
        // Unlike text without a font, a picture without its image resource is an error for the
        // caller.
        if (!image) {
            Platform::PlatformLog("XpsPageWatermarker::Draw",
                                  "picture watermark " + info.imageFile + ": no image resource");
            return Codes::E_INVALIDARG_;
        }
    }
    return Guarded("XpsPageWatermarker::Draw", [&]() -> HResult {
        auto canvas = m_factory->CreateCanvas();
        auto& target = canvas->GetVisuals();
        // An originX of 50 on a page 800 wide gives 200. The point is the centre of the mark, so a
        // mark near an edge can reach beyond the page.
        const float cx = info.originX / 200.0f * pageSize.width;
        const float cy = info.originY / 200.0f * pageSize.height;

        if (info.isText) {
            GlyphRunParameters run;
            run.text = info.text;
            run.emSize = EmSizeOf(info.fontSize);
            run.fontStyle = info.fontStyle;
            run.color = info.fontColor;
            run.turned = true;
            run.angle = info.angle;
            run.position = {cx, cy};
            run.textWidth = m_textWidth;
            run.metrics = m_metrics;
            if (!info.outlineText) {
                run.opacity = info.bringToFront ? 1.0f : 0.5f;
                AddGlyphRun(*m_factory, run, font, target);
            } else {
                // The nine overlapping runs share a canvas so that opacity applies once to the
                // finished outline. Set on each run instead, half opacity would let the coloured
                // runs show through the white one.
                auto inner = m_factory->CreateCanvas();
                for (const auto& offset : OutlineOffsets) {
                    run.offset = offset;
                    AddGlyphRun(*m_factory, run, font, inner->GetVisuals());
                }
                // The loop leaves its last offset in the run; without this reset the white text
                // would sit off centre and the rim would be uneven.
                run.offset = {0, 0};
                run.color = OpaqueWhite;
                AddGlyphRun(*m_factory, run, font, inner->GetVisuals());
                inner->SetOpacity(info.bringToFront ? 1.0f : 0.5f);
                target.Append(inner);
            }
        } else {
            // A picture 960 pixels wide at 192 dpi and 50 percent gives 960 * 96 * 0.5 / 192 = 240
            // units.
            const double scale = info.scalingRate / 100.0;
            // The product of pixels and 96 is taken in unsigned 32-bit arithmetic.
            const double w = static_cast<std::uint32_t>(info.width * 96u) * scale / info.dpiX;
            const double h = static_cast<std::uint32_t>(info.height * 96u) * scale / info.dpiY;
            // Moves back by half the size from the centre: with cx 400 and a width of 240 the left
            // edge is at 280.
            const Xps::Rect viewport{static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2),
                                     static_cast<float>(w), static_cast<float>(h)};
            // The natural size, without scalingRate. The brush maps this box onto the viewport and
            // so does the scaling: in the example above, 480 units shrink to 240.
            const Xps::Rect viewbox{0, 0, static_cast<float>(info.width * 96.0 / info.dpiX),
                                    static_cast<float>(info.height * 96.0 / info.dpiY)};
            auto brush = m_factory->CreateImageBrush(image, viewbox, viewport);
            // Uses the same rectangle as the brush's viewport, so the path shows the picture
            // exactly once, neither cut nor repeated.
            auto path = CreateRectanglePath(*m_factory, viewport);
            // The factor turns percent into a fraction and halves it when the mark is not brought
            // to front: 80 becomes 0.8 or 0.4.
            brush->SetOpacity(static_cast<float>(info.opacityPercent * (info.bringToFront ? 0.01 : 0.005)));
            path->SetFillBrushLocal(brush);
            target.Append(path);
        }
        // Added only when complete, so an exception above leaves the page without a partial
        // watermark.
        visuals.Append(canvas);
        return Codes::S_OK_;
    });
}

} // namespace Tembrel
