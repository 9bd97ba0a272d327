/*
 * Draws one page into a premultiplied bitmap through cairo. A page of the object model is first
 * written as a one-page package into a MemFile and reopened as a GxpsDocument, then takes the same
 * path as a page of an opened package. That path checks the request, makes a surface, sets the
 * modes and scale, draws, and copies the pixels out. An XpsError from writing, opening or drawing
 * is raised again as E_FAIL with the step put in front of its text.
 */
#include "Platform/Raster/Rasterizer.h"

#include "Platform/Raster/CairoHandles.h"

#include <cstring>
#include <memory>
#include <string>

#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Raster/MemFile.h"
#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageWriter.h"
#include "Platform/Xps/XpsPage.h"

namespace Platform::Raster {

namespace {

using Xps::Codes::E_FAIL_;


// Every failure of a render is E_FAIL; the message keeps the underlying reason.
template <class Action>
auto AsRenderFailure(const std::string& what, Action&& action)
{
    // Catches XpsError alone; other exceptions, such as std::bad_alloc, pass through unchanged.
    // Returning the call directly lets the same template serve actions that return nothing.
    try {
        return action();
    } catch (const Xps::XpsError& error) {
        Xps::Fail(E_FAIL_, what + ": " + error.what());
    }
}

}  // namespace

void ApplyRenderingModes(cairo_t* cr, RenderingMode nonText, RenderingMode text)
{
    cairo_set_antialias(cr, nonText == RenderingMode::Aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    Detail::FontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(),
                                     text == RenderingMode::Aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    // With hinting off, glyph shapes and advances scale evenly with the resolution instead of
    // snapping to whole pixels.
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options.get());
}

Bitmap Render(const GxpsDocument& document, std::size_t index, const RenderRequest& request)
{
    const std::string what = "rendering page " + std::to_string(index + 1) + " at " +
                             std::to_string(request.widthPx) + " x " + std::to_string(request.heightPx) + " pixels";
    // Written as !(dpi > 0) so that NaN is refused too.
    if (request.widthPx == 0 || request.heightPx == 0 || !(request.dpi > 0)) {
        Xps::Fail(E_FAIL_, what + ": the size and the resolution must be above 0");
    }
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass. 16384 x 16384 is
    // exactly the limit and is accepted.
    if (std::uint64_t{request.widthPx} * request.heightPx > kMaxRenderPixels || request.widthPx > INT32_MAX / 4) {
        Xps::Fail(E_FAIL_, what + ": more than " + std::to_string(kMaxRenderPixels) + " pixels");
    }
    Detail::SurfacePtr surface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(request.widthPx), static_cast<int>(request.heightPx)));
    // cairo reports failure through the surface's status, not a null pointer, so this also catches
    // sizes within the pixel limit that cairo refuses.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        Xps::Fail(E_FAIL_, what + ": cairo cannot make the surface (" +
                               cairo_status_to_string(cairo_surface_status(surface.get())) + ")");
    }
    {
        Detail::ContextPtr cr(cairo_create(surface.get()));
        ApplyRenderingModes(cr.get(), request.nonText, request.text);
        // XPS lengths are 1/96 inch. At 300 dpi the scale is 3.125, so a page 816 units wide
        // covers 2550 pixels.
        const double scale = static_cast<double>(request.dpi) / 96.0;
        cairo_scale(cr.get(), scale, scale);
        AsRenderFailure(what, [&] { document.RenderPage(index, cr.get()); });
    }
    // Finishes pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface.get());

    Bitmap bitmap;
    bitmap.width = request.widthPx;
    bitmap.height = request.heightPx;
    bitmap.stride = static_cast<std::uint32_t>(cairo_image_surface_get_stride(surface.get()));
    bitmap.dpi = request.dpi;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Copied because the surface owns its memory and goes when this function returns. Rows keep
    // cairo's stride, so readers must step by `stride`.
    bitmap.pixels.assign(data, data + std::size_t{bitmap.stride} * bitmap.height);
    return bitmap;
}

Bitmap Render(const Xps::Page& page, const RenderRequest& request)
{
    const auto file = std::make_shared<MemFile>("rendered page");
    AsRenderFailure("writing the page " + page.GetPartName().Str() + " for rendering", [&] {
        Xps::WriterOptions options;
        options.interleaving = false;
        // The sink is the memory file itself; the writer only borrows it.
        std::shared_ptr<Xps::SequentialSink> sink(file, file.get());
        auto writer = Xps::Factory().CreatePackageWriter(sink, options);
        writer->StartNewDocument(Xps::PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
        writer->AddPage(page);
        // Must precede the opening below, which reads the finished package. MemFile::Close does
        // nothing, so the file stays readable.
        writer->Close();
    });
    const GxpsDocument document =
        AsRenderFailure("opening the page " + page.GetPartName().Str(), [&] { return GxpsDocument::Open(file); });
    // The package holds just this page, so the index is 0 and messages from this step say "page
    // 1".
    return Render(document, 0, request);
}

}  // namespace Platform::Raster
