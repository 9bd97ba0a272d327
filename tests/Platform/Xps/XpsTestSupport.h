/*
 * Judges XPS packages through libgxps, a reader independent of the library under test. A package
 * is either inspected for its document counts, page counts and page sizes, or one of its pages is
 * drawn through cairo into a plain pixel array that a second rendering can be compared with.
 * Failures of libgxps are returned as text in the result's error field, so callers look there
 * before they use the other fields; the comparison does this itself. Each inspection or rendering
 * opens the file anew and releases its objects before returning, so calls share no state.
 */
#pragma once

// Helpers of the XPS tests: rendering with libgxps, comparing renderings, and
// building raw ZIP archives and small packages item by item.

#include <cairo.h>
#include <gio/gio.h>
#include <libgxps/gxps.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageGenerator.h"

namespace Lumetra::Testing::Xps {

// Pixels are stored row by row without padding, so pixel (x, y) is at y * width + x. When the file
// or page cannot be opened the array is empty; when only drawing fails, it is filled and the error
// is set as well.
struct Rendering
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // ARGB32, premultiplied, over white
    std::string error;
};

// The two vectors run in parallel, with one entry per document opened. If a document fails to open
// they end before it and are shorter than the document count, so the error has to be checked
// before indexing by that count.
struct GxpsFileInfo
{
    int documents = 0;
    std::vector<int> pagesPerDocument;
    std::vector<std::vector<std::pair<double, double>>> pageSizes;
    std::string error;
};

inline GxpsFileInfo InspectWithGxps(const std::filesystem::path& path)
{
    GxpsFileInfo info;
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    GXPSFile* xps = gxps_file_new(file, &error);
    // The GXPSFile keeps its own reference to the GFile, so this one is dropped at once, for
    // success and failure alike.
    g_object_unref(file);
    if (!xps) {
        info.error = error ? error->message : "cannot open";
        // The message was copied into a std::string just before, because clearing frees it.
        g_clear_error(&error);
        return info;
    }
    info.documents = static_cast<int>(gxps_file_get_n_documents(xps));
    for (int d = 0; d < info.documents; ++d) {
        GXPSDocument* document = gxps_file_get_document(xps, static_cast<guint>(d), &error);
        if (!document) {
            info.error = error ? error->message : "cannot open document";
            g_clear_error(&error);
            // Leaving the loop instead of the function lets the release of the file below still
            // run.
            break;
        }
        int pages = static_cast<int>(gxps_document_get_n_pages(document));
        info.pagesPerDocument.push_back(pages);
        std::vector<std::pair<double, double>> sizes;
        for (int p = 0; p < pages; ++p) {
            gdouble width = 0, height = 0;
            gxps_document_get_page_size(document, static_cast<guint>(p), &width, &height);
            sizes.emplace_back(width, height);
        }
        info.pageSizes.push_back(sizes);
        g_object_unref(document);
    }
    g_object_unref(xps);
    return info;
}

// Renders one page at 96 dpi (scale 1) onto white; with `aliased`, shapes and
// text are drawn without edge shades, as the printer raster is.
inline Rendering RenderWithGxps(const std::filesystem::path& path, int documentIndex, int pageIndex,
                                double scale = 1.0, bool aliased = false)
{
    Rendering out;
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    GXPSFile* xps = gxps_file_new(file, &error);
    g_object_unref(file);
    if (!xps) {
        out.error = error ? error->message : "cannot open";
        g_clear_error(&error);
        return out;
    }
    GXPSDocument* document = gxps_file_get_document(xps, static_cast<guint>(documentIndex), &error);
    GXPSPage* page = document ? gxps_document_get_page(document, static_cast<guint>(pageIndex), &error) : nullptr;
    if (!page) {
        out.error = error ? error->message : "cannot open page";
        g_clear_error(&error);
        if (document) {
            g_object_unref(document);
        }
        g_object_unref(xps);
        return out;
    }
    gdouble width = 0, height = 0;
    gxps_page_get_size(page, &width, &height);
    // Rounding up keeps a partly covered last column or row: a width of 793.7 at scale 1 gives 794
    // pixels.
    out.width = static_cast<int>(std::ceil(width * scale));
    out.height = static_cast<int>(std::ceil(height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
    cairo_t* cr = cairo_create(surface);
    // A new ARGB32 surface is transparent. Painting it white first makes untouched pixels
    // 0xFFFFFFFF, the value CompareRenderings takes as not inked.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    if (aliased) {
        // Cairo takes the smoothing of shapes from the context and that of text from the font
        // options, so both have to be switched off.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    }
    // A failed drawing does not return early: the objects below still need releasing, and the
    // error text marks the result as unusable.
    if (!gxps_page_render(page, cr, &error)) {
        out.error = error ? error->message : "cannot render";
        g_clear_error(&error);
    }
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Rows are copied one at a time because the stride may be larger than width * 4; the
        // padding is left behind.
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width)], data + y * stride,
                    static_cast<std::size_t>(out.width) * 4);
    }
    cairo_surface_destroy(surface);
    g_object_unref(page);
    g_object_unref(document);
    g_object_unref(xps);
    return out;
}

// Two renderings by libgxps: equal sizes, at most 0.1 % of the pixels differ by
// more than 8 levels in a channel. Returns a description of the difference, or
// nothing when they match.
inline std::optional<std::string> CompareRenderings(const Rendering& a, const Rendering& b)
{
    // This check comes first because two files that both fail to open would otherwise agree in
    // size, 0 x 0.
    if (!a.error.empty() || !b.error.empty()) {
        return "render error: " + a.error + " / " + b.error;
    }
    if (a.width != b.width || a.height != b.height) {
        return "sizes differ: " + std::to_string(a.width) + "x" + std::to_string(a.height) + " vs " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    }
    std::size_t differing = 0;
    std::size_t inked = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] != 0xFFFFFFFFu) {
            ++inked;
        }
        // The four channels include alpha. A channel going from 0xFF to 0xF7 differs by 8 and
        // passes, to 0xF6 by 9 and counts; the break counts a pixel once however many channels
        // differ.
        for (int shift = 0; shift < 32; shift += 8) {
            int ca = static_cast<int>((a.pixels[i] >> shift) & 0xFF);
            int cb = static_cast<int>((b.pixels[i] >> shift) & 0xFF);
            if (std::abs(ca - cb) > 8) {
                ++differing;
                break;
            }
        }
    }
    // Two blank pages would match perfectly and prove nothing, so a reference without any mark is
    // reported as a difference.
    if (inked == 0) {
        return std::string("the reference rendering is blank");
    }
    // Multiplying avoids rounding. On 816 x 1056 = 861696 pixels, 861 differing ones give 861000
    // and match, while 862 give 862000 and do not.
    if (differing * 1000 > a.pixels.size()) {
        return std::to_string(differing) + " of " + std::to_string(a.pixels.size()) + " pixels differ";
    }
    return std::nullopt;
}

// Round trip of a package through the object model and the writer.
inline void RoundTrip(const std::filesystem::path& input, const std::filesystem::path& output,
                      Platform::Xps::WriterOptions options = {})
{
    CopyPackage(input, std::make_shared<Platform::Xps::FileSink>(output), std::move(options));
}

}  // namespace Lumetra::Testing::Xps
