#include "Platform/Raster/CairoHandles.h"
#include <cairo-pdf.h>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "Platform/Pdl/Outputs.h"
#include "Platform/Pdl/RasterPages.h"
#include "Platform/Raster/GxpsDocument.h"
#include "Platform/Raster/GxpsPictureIds.h"
#include "Platform/Xps/XpsError.h"

namespace Platform::Pdl::Detail {

namespace {

// cairo writes through a C callback, in many small pieces: they are
// gathered into blocks for the sink. The sink's exception is kept and thrown
// again once cairo has returned.
struct StreamTarget
{
    static constexpr std::size_t kBlock = 64 * 1024;

    Xps::SequentialSink& sink;
    std::exception_ptr failure;
    std::vector<std::byte> pending;

    void Flush()
    {
        if (!pending.empty() && !failure) {
            try {
                sink.Write(pending);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        pending.clear();
    }
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length)
{
    auto* target = static_cast<StreamTarget*>(closure);
    const auto* bytes = reinterpret_cast<const std::byte*>(data);
    target->pending.insert(target->pending.end(), bytes, bytes + length);
    if (target->pending.size() >= StreamTarget::kBlock) {
        target->Flush();
    }
    return target->failure ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

constexpr double kPointsPerUnit = 72.0 / 96.0;

} // namespace

void WritePdf(const Raster::GxpsDocument& document, const std::vector<PlannedPage>& plan,
              Xps::SequentialSink& out, std::uint64_t keptBound)
{
    StreamTarget target{out, nullptr, {}};
    // A picture that several pages (or places) show is written once.
    Raster::UsePictureIds();
    Xps::Size size = document.PageCount() > 0 ? document.PageSize(0) : Xps::Size{816, 1056};
    Raster::Detail::SurfacePtr surface(cairo_pdf_surface_create_for_stream(
        &WriteToSink, &target, size.width * kPointsPerUnit, size.height * kPointsPerUnit));
    cairo_pdf_surface_restrict_to_version(surface.get(), CAIRO_PDF_VERSION_1_5);
    auto check = [&](const char* step) {
        if (target.failure) {
            std::rethrow_exception(target.failure);
        }
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            Xps::Fail(Xps::Codes::E_FAIL_, std::string("PDF output: cairo failed while ") + step + " (" +
                                               cairo_status_to_string(cairo_surface_status(surface.get())) +
                                               ")");
        }
    };
    check("starting the document");
    Raster::Detail::ContextPtr cr(cairo_create(surface.get()));
    // A page that comes again is drawn once into a recording surface, which
    // every place of the page paints: cairo writes a surface it has written
    // once as one form that each of those pages names, so the drawing and
    // its PDF stream are made once.
    RepeatedPages<Raster::Detail::SurfacePtr> repeated(plan, keptBound);
    auto draw = [&](cairo_t* context, const PlannedPage& page) {
        cairo_save(context);
        cairo_scale(context, kPointsPerUnit, kPointsPerUnit);
        TurnForPage(context, document, page);
        document.RenderPage(*page.source, context);
        cairo_restore(context);
    };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedPage& page = plan[i];
        if (page.source) {
            // A blank keeps the size of the page before it.
            size = PlacedSize(document, page);
            cairo_pdf_surface_set_size(surface.get(), size.width * kPointsPerUnit,
                                       size.height * kPointsPerUnit);
            const auto* kept = repeated.Find(i);
            if (kept == nullptr && repeated.Repeats(i) && repeated.Room() >= 1) {
                const cairo_rectangle_t extents{0, 0, size.width * kPointsPerUnit,
                                                size.height * kPointsPerUnit};
                Raster::Detail::SurfacePtr recording(
                    cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
                {
                    Raster::Detail::ContextPtr recorder(cairo_create(recording.get()));
                    draw(recorder.get(), page);
                }
                if (cairo_surface_status(recording.get()) != CAIRO_STATUS_SUCCESS) {
                    Xps::Fail(Xps::Codes::E_FAIL_,
                              "PDF output: cairo failed while recording output page " +
                                  std::to_string(i + 1) + " (" +
                                  cairo_status_to_string(cairo_surface_status(recording.get())) + ")");
                }
                repeated.Keep(i, std::move(recording), 1);
                kept = repeated.Find(i);
            }
            if (kept != nullptr) {
                cairo_save(cr.get());
                cairo_set_source_surface(cr.get(), kept->get(), 0, 0);
                cairo_paint(cr.get());
                cairo_restore(cr.get());
            } else {
                draw(cr.get(), page);
            }
        }
        cairo_show_page(cr.get());
        check(("writing output page " + std::to_string(i + 1)).c_str());
        repeated.Done(i);
    }
    cr.reset();
    cairo_surface_finish(surface.get());
    target.Flush();
    check("finishing the document");
}

} // namespace Platform::Pdl::Detail
