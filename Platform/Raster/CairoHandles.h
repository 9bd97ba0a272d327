#pragma once

// Owning handles of cairo objects, for the sources that draw with cairo (it is
// not included by any public header).

#include <cairo.h>

#include <memory>

namespace Platform::Raster::Detail {

struct SurfaceDestroy
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct FontOptionsDestroy
{
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDestroy>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, FontOptionsDestroy>;

}  // namespace Platform::Raster::Detail
