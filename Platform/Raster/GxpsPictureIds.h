#pragma once

// Pictures that a document draws again are written once into a PDF.
//
// libgxps (0.3.2) decodes a picture each time a page draws it, into a new
// cairo image surface, and draws it through a pattern made for that surface
// (or for a part of it, the brush's viewbox). cairo's PDF surface writes one
// image for each surface it is given, so a picture that every page shows was
// written once per page. It writes a surface once, however, for all surfaces
// that carry the same CAIRO_MIME_TYPE_UNIQUE_ID.
//
// libgxps offers no hook for the pictures it makes: the one place where a
// decoded picture passes out of it is its call of cairo's
// cairo_pattern_create_for_surface, which the dynamic linker resolves to the
// executable's definition before cairo's own, whichever module loaded
// libgxps. That definition (GxpsPictureIds.cpp) hands every call on to cairo;
// a call from libgxps first gives its picture (an RGB or ARGB image surface,
// or a part of one), when it has no unique id yet, the id of its pixels: the
// SHA-256 digest of its size, format and rows. Equal pixels get equal ids, so
// cairo writes each distinct picture once. Nothing is kept here; what cairo
// keeps of an id goes with the PDF surface, and cairo drops the id of a
// surface that is drawn on afterwards. Other targets than a PDF (the raster
// outputs, a preview) take no notice of the ids.
//
// A program that links the platform library with libgxps has the definition
// when it draws PDF pages (UsePictureIds) and exports it, as libgxps names it;
// the app's executable, which leaves drawing to the modules it loads, links
// and exports it by name (Lumetra/CMakeLists.txt). It calls cairo through the
// libcairo that is loaded, so the executable need not link cairo.

namespace Platform::Raster {

// Does nothing: naming it links GxpsPictureIds.cpp, and with it the
// definition above, into what draws PDF pages (a member of a static library
// is linked only when something names it).
void UsePictureIds();

} // namespace Platform::Raster
