#pragma once

// What a package needs before libgxps renders it. libgxps (0.3.2) takes a
// path's StrokeDashArray and StrokeDashOffset as lengths in page units, while
// XPS gives them in multiples of the stroke thickness: a dashed line of
// thickness 3 would come out with dashes a third of their length. The markup
// handed to libgxps therefore carries the dashes already multiplied by the
// thickness, which draws them at the length XPS means.
//
// libgxps also draws the tile of a VisualBrush opacity mask at the origin of
// the masked element's space, where a clip or the edge of the surface can cut
// it away with all the masked ink; such masks are moved onto a canvas whose
// origin lies where the page shows (GxpsVisualMasks.cpp).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Raster {

class MemFile;

// The markup with every Path's StrokeDashArray and StrokeDashOffset multiplied
// by its StrokeThickness; nothing when no path needs it (no dashes, thickness
// 1, or markup that is not XML, which libgxps then reports itself).
std::optional<std::string> ScaleStrokeDashes(std::string_view markup);

// The page markup with every element masked by a VisualBrush wrapped in a
// canvas that carries the mask, its origin in the middle of the area the
// clips leave visible; nothing when no element has such a mask (or the
// markup is not a FixedPage).
std::optional<std::string> MoveVisualMasks(std::string_view markup);

// The package as libgxps must read it: the same file when no part needs a
// change; otherwise a new memory file with every part whole, the dashes of
// every markup part scaled and the VisualBrush masks of every page moved. Throws XpsError (the reader's code
// for a damaged package).
std::shared_ptr<MemFile> PrepareForGxps(std::shared_ptr<MemFile> package);

} // namespace Platform::Raster
