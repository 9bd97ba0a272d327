#pragma once

// What a composed sheet should look like, rendered with libgxps and cairo from
// the source pages: each page drawn through its cell's matrix and clip, then
// through the sheet's matrix and clip, onto white. The sheet the engine wrote,
// rendered by libgxps, is compared with it (Platform/Xps/XpsTestSupport.h).

#include <cairo.h>
#include <gio/gio.h>
#include <libgxps/gxps.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Xps/XpsTestSupport.h"
#include "Platform/Xps/XpsTypes.h"
#include "Tembrel/SheetMarks.h"

namespace Lumetra::Testing::Tembrel {

using Lumetra::Testing::Xps::Rendering;

// One page of a shared document, as libgxps numbers it.
struct SourcePage
{
    std::filesystem::path file;
    int document = 0;
    int page = 0;
};

// Where one source page lands on the sheet.
struct PlacedPage
{
    SourcePage source;
    Platform::Xps::Matrix cell;
    std::optional<Platform::Xps::Rect> cellClip;
};

struct ExpectedSheet
{
    Platform::Xps::Size size; // of the output page
    std::vector<PlacedPage> pages;
    std::optional<Platform::Xps::Matrix> sheetTransform;
    std::optional<Platform::Xps::Rect> sheetClip;
    Platform::Xps::Size sheetSpace; // the sheet's own size, for the background
    std::uint32_t background = 0;   // ARGB, none when 0
    // Black lines over the cells, in the sheet's own space.
    std::vector<::Tembrel::MarkLine> marks;
    float markThickness = 0;
    float markDash = 0; // dash and gap in multiples of the thickness; solid when 0
};

template <class T> struct GObjectDeleter
{
    void operator()(T* object) const { g_object_unref(object); }
};
template <class T> using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

inline cairo_matrix_t CairoMatrix(const Platform::Xps::Matrix& m)
{
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.m11, m.m12, m.m21, m.m22, m.m31, m.m32);
    return matrix;
}

// Draws the page onto the context; an empty text when it worked.
inline std::string DrawSourcePage(cairo_t* cr, const SourcePage& source)
{
    GError* error = nullptr;
    GFile* file = g_file_new_for_path(source.file.c_str());
    GObjectPtr<GXPSFile> xps(gxps_file_new(file, &error));
    g_object_unref(file);
    GObjectPtr<GXPSDocument> document(
        xps ? gxps_file_get_document(xps.get(), static_cast<guint>(source.document), &error) : nullptr);
    GObjectPtr<GXPSPage> page(
        document ? gxps_document_get_page(document.get(), static_cast<guint>(source.page), &error) : nullptr);
    if (!page || !gxps_page_render(page.get(), cr, &error)) {
        std::string text =
            source.file.filename().string() + ": " + (error ? error->message : "cannot render");
        g_clear_error(&error);
        return text;
    }
    return {};
}

inline void ClipTo(cairo_t* cr, const Platform::Xps::Rect& r)
{
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
}

// The sheet rendered at `scale` (1 = 96 dpi), like RenderWithGxps renders a page.
inline Rendering RenderExpectedSheet(const ExpectedSheet& sheet, double scale)
{
    Rendering out;
    out.width = static_cast<int>(std::ceil(sheet.size.width * scale));
    out.height = static_cast<int>(std::ceil(sheet.size.height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    if (sheet.sheetTransform) {
        const cairo_matrix_t matrix = CairoMatrix(*sheet.sheetTransform);
        cairo_transform(cr, &matrix);
    }
    if (sheet.sheetClip) {
        ClipTo(cr, *sheet.sheetClip);
    }
    if (sheet.background != 0) {
        const std::uint32_t c = sheet.background;
        cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                              (c >> 24) / 255.0);
        cairo_rectangle(cr, 0, 0, sheet.sheetSpace.width, sheet.sheetSpace.height);
        cairo_fill(cr);
    }
    for (const PlacedPage& placed : sheet.pages) {
        cairo_save(cr);
        const cairo_matrix_t matrix = CairoMatrix(placed.cell);
        cairo_transform(cr, &matrix);
        if (placed.cellClip) {
            ClipTo(cr, *placed.cellClip);
        }
        const std::string error = DrawSourcePage(cr, placed.source);
        if (!error.empty()) {
            out.error = error;
        }
        cairo_restore(cr);
    }
    if (!sheet.marks.empty()) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, sheet.markThickness);
        if (sheet.markDash > 0) {
            const double dash = static_cast<double>(sheet.markDash) * sheet.markThickness;
            const double pattern[] = {dash, dash};
            cairo_set_dash(cr, pattern, 2, 0);
        }
        for (const auto& line : sheet.marks) {
            cairo_move_to(cr, line.from.x, line.from.y);
            cairo_line_to(cr, line.to.x, line.to.y);
        }
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width)],
                    data + y * stride, static_cast<std::size_t>(out.width) * 4);
    }
    cairo_surface_destroy(surface);
    return out;
}

} // namespace Lumetra::Testing::Tembrel
