#include <cairo-pdf.h>
#include "Platform/Raster/CairoHandles.h"

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "Platform/Pdl/Outputs.h"
#include "Platform/Pdl/RasterPages.h"
#include "Platform/Raster/GxpsDocument.h"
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

}  // namespace

void WritePdf(const Raster::GxpsDocument& document, const std::vector<PlannedPage>& plan, Xps::SequentialSink& out)
{
    StreamTarget target{out, nullptr, {}};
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
                                               cairo_status_to_string(cairo_surface_status(surface.get())) + ")");
        }
    };
    check("starting the document");
    Raster::Detail::ContextPtr cr(cairo_create(surface.get()));
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedPage& page = plan[i];
        if (page.source) {
            // A blank keeps the size of the page before it.
            size = PlacedSize(document, page);
            cairo_pdf_surface_set_size(surface.get(), size.width * kPointsPerUnit, size.height * kPointsPerUnit);
            cairo_save(cr.get());
            cairo_scale(cr.get(), kPointsPerUnit, kPointsPerUnit);
            TurnForPage(cr.get(), document, page);
            document.RenderPage(*page.source, cr.get());
            cairo_restore(cr.get());
        }
        cairo_show_page(cr.get());
        check(("writing output page " + std::to_string(i + 1)).c_str());
    }
    cr.reset();
    cairo_surface_finish(surface.get());
    target.Flush();
    check("finishing the document");
}

}  // namespace Platform::Pdl::Detail
