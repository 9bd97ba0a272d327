#pragma once

// Moving the content of a source page into a canvas of another page (N-up and
// booklet cells, poster tiles) or of the same page (the top canvas of a
// composed sheet). The source visuals are cloned once; fonts, pictures and
// remote resource dictionaries are shared, not copied.
//
// A failing object-model call throws its Platform::Xps::XpsError.

#include <memory>

namespace Platform::Xps {
class Canvas;
class Factory;
class Page;
} // namespace Platform::Xps

namespace Tembrel {

// Where the source page's remote resource dictionary goes when the content
// leaves its page: onto the destination page (a poster tile of its own) or
// onto the new canvas (a cell of a sheet).
enum class DictionaryTarget
{
    Page,
    Canvas
};

// Clones the visuals of `source` into a new canvas. Without a top canvas yet,
// the new canvas is appended to the destination page and becomes the top
// canvas; otherwise it is a cell canvas appended to the top canvas. When source
// and destination are one page, the top canvas itself (its last visual) is not
// cloned. Canvases, glyph runs and paths are cloned; other visuals are skipped.
// A clip, path geometry or transform that a visual has only through a resource
// key keeps the key where it names the same object at the new place, and
// becomes a local copy otherwise; path brushes become local copies.
void MovePageContent(const Platform::Xps::Factory& factory, Platform::Xps::Page& source,
                     Platform::Xps::Page& destination, std::shared_ptr<Platform::Xps::Canvas>& topCanvas,
                     DictionaryTarget dictionaryTarget);

} // namespace Tembrel
