#pragma once

// What a package needs before libgxps renders it. libgxps (0.3.2) takes a
// path's StrokeDashArray and StrokeDashOffset as lengths in page units, while
// XPS gives them in multiples of the stroke thickness: a dashed line of
// thickness 3 would come out with dashes a third of their length. The markup
// handed to libgxps therefore carries the dashes already multiplied by the
// thickness, which draws them at the length XPS means.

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

// The package as libgxps must read it: the same file when no part needs a
// change; otherwise a new memory file with every part whole and the dashes of
// every markup part scaled. Throws XpsError (the reader's code for a damaged
// package).
std::shared_ptr<MemFile> PrepareForGxps(std::shared_ptr<MemFile> package);

}  // namespace Platform::Raster
