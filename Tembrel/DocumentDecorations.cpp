/*
 * Draws a watermark or a header or footer on a list of target pages. Each method first gets the
 * resource it draws with, a font part or a picture, then sets up one drawer, measures the record
 * once and draws it on the targets in order. The resource maps in the decoration context are
 * shared between calls, so a font part or picture made for one decoration is found again by the
 * next. The first result other than S_OK ends the work and is returned.
 */
#include "Tembrel/DocumentDecorations.h"

#include "Platform/Diagnostics/PlatformLog.h"

#include "Tembrel/DecorationDrawing.h"
#include "Tembrel/EmbeddedFonts.h"
#include "Tembrel/XpsPageHeaderFooter.h"
#include "Tembrel/XpsPageWatermarker.h"

namespace Tembrel {

using namespace Platform::Xps;

namespace {

// A slot past the end reads as null, which GetFontPart treats like a subset that was not made.
Bytes StreamAt(const std::vector<Bytes>& streams, std::size_t slot)
{
    return slot < streams.size() ? streams[slot] : nullptr;
}

} // namespace

DocumentDecorations::DocumentDecorations(FontContext context) : m_context(std::move(context)) {}

// A record that is not text is drawn as a picture. Neither enabled nor isNone is looked at here,
// so whether to draw at all is settled by the caller.
HResult DocumentDecorations::DrawWatermark(const DecorationContext& context, const WaterMarkInfo& info,
                                           WatermarkRecord record,
                                           const std::vector<DecorationTarget>& targets)
{
    std::shared_ptr<Resource> resource;
    if (info.isText) {
        // Tag and slot must change together: the tag becomes part of the font part's name, and
        // GetFontPart finds existing parts by that name. With one tag for both records, the
        // first-page text would get the other watermark's font.
        const bool firstPage = record == WatermarkRecord::FirstPage;
        std::shared_ptr<FontResource> font;
        const HResult result =
            GetFontPart(context.factory, info.fontFamily, firstPage ? "WM1" : "WM",
                        StreamAt(context.fontStreams, firstPage ? FirstPageWatermarkSlot : WatermarkSlot),
                        context.fontResources, font);
        if (result != Codes::S_OK_) {
            return result;
        }
        // No subset: no installed family covers the text, or the text is
        // empty. The page goes on without this watermark.
        if (!font) {
            Platform::PlatformLog("DocumentDecorations::DrawWatermark",
                                  std::string(firstPage ? "first-page " : "") +
                                      "text watermark skipped: no embedded font for \"" + info.fontFamily +
                                      "\"");
            return Codes::S_OK_;
        }
        resource = font;
    } else {
        std::shared_ptr<ImageResource> image;
        const HResult result =
            GetImageResource(context.factory, info.imageFile, context.imageResources, image);
        if (result != Codes::S_OK_) {
            return result;
        }
        resource = image;
    }
    // One drawer serves all targets, so its measurements are made before the loop and reused. A
    // failure on one target stops the loop, and what was drawn on earlier targets stays there.
    XpsPageWatermarker drawer(m_context);
    HResult result = drawer.SetFactory(&context.factory);
    if (result == Codes::S_OK_) {
        result = drawer.Measure(info);
    }
    for (std::size_t i = 0; result == Codes::S_OK_ && i < targets.size(); ++i) {
        result = drawer.Draw(info, targets[i].pageSize, resource, *targets[i].visuals);
    }
    return result;
}

HResult DocumentDecorations::DrawHeaderFooter(const DecorationContext& context, const HeaderFooterInfo& info,
                                              const std::vector<DecorationTarget>& targets)
{
    std::shared_ptr<FontResource> font;
    HResult result =
        GetFontPart(context.factory, info.fontFamily, "HF", StreamAt(context.fontStreams, HeaderFooterSlot),
                    context.fontResources, font);
    if (result != Codes::S_OK_) {
        return result;
    }
    XpsPageHeaderFooter drawer(m_context);
    result = drawer.SetFactory(&context.factory);
    // The margins go in before Measure, and in the order left, top, right, bottom.
    drawer.SetMargins(context.margins.left, context.margins.top, context.margins.right,
                      context.margins.bottom);
    if (result == Codes::S_OK_) {
        result = drawer.Measure(info);
    }
    for (std::size_t i = 0; result == Codes::S_OK_ && i < targets.size(); ++i) {
        result = drawer.Draw(info, targets[i].pageSize, font, *targets[i].visuals);
    }
    return result;
}

} // namespace Tembrel
