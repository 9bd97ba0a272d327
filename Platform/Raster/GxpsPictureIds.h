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
// program's own definition first. That definition (GxpsPictureIds.cpp) hands
// every call on to cairo; while a GxpsPictureIds lives on the calling thread,
// it first gives a picture (an RGB or ARGB image surface, or a part of one)
// that has no unique id yet the id of its pixels: the SHA-256 digest of its
// size, format and rows. Equal pixels get equal ids, so cairo writes each
// distinct picture once; nothing is kept here, and what cairo keeps of an id
// goes with its surface.

namespace Platform::Raster {

class GxpsPictureIds
{
  public:
    GxpsPictureIds();
    ~GxpsPictureIds();
    GxpsPictureIds(const GxpsPictureIds&) = delete;
    GxpsPictureIds& operator=(const GxpsPictureIds&) = delete;

    // Whether pictures made on this thread now get their ids.
    static bool Active();
};

}  // namespace Platform::Raster
