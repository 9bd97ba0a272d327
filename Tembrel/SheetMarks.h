#pragma once

// What is drawn on a sheet besides the pages: the N-up border lines between
// cells, the poster cut-out marks, the clip rectangles of cells and sheets and
// the background fill. The lines are plain data first (for tests and tools);
// the Append functions turn them into object-model paths.
//
// A failing object-model call throws its Platform::Xps::XpsError; the
// collection is changed only when everything was built.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Xps/XpsTypes.h"
#include "Tembrel/XpsEditOption.h"

namespace Platform::Xps {
class Factory;
class Geometry;
class Path;
class Visual;
template <class T> class Collection;
} // namespace Platform::Xps

namespace Tembrel {

// One stroked line of a mark.
struct MarkLine
{
    Platform::Xps::Point from;
    Platform::Xps::Point to;
};

// 0.08 mm.
inline constexpr float BorderLineThickness = 0.30236602f;
// Dash and gap of a broken border line, in multiples of the thickness.
inline constexpr float BorderLineDash = 6.387482f;
inline constexpr float CutOutMarkThickness = 0.32f;

// The inner lines of a grid of columns x rows cells over the rectangle: the
// rows - 1 horizontal lines first, then the columns - 1 vertical ones; no frame.
std::vector<MarkLine> BorderLineSegments(Platform::Xps::Rect area, std::uint32_t columns, std::uint32_t rows);
// The twelve cut-out marks of a poster tile: an L at each corner, then a short
// mark in the middle of each edge (left, right, top, bottom).
std::vector<MarkLine> CutOutMarkSegments(Platform::Xps::Rect area);

// A closed, filled figure from (x, y) through (x, y + h), (x + w, y + h) and
// (x + w, y).
std::shared_ptr<Platform::Xps::Geometry> CreateClipRectangle(const Platform::Xps::Factory& factory,
                                                             Platform::Xps::Rect area);
// A path whose local geometry is that rectangle.
std::shared_ptr<Platform::Xps::Path> CreateRectanglePath(const Platform::Xps::Factory& factory,
                                                         Platform::Xps::Rect area);
// A rectangle over the whole page filled with the ARGB colour, inserted
// beneath every other visual of the collection.
void InsertBackgroundFill(const Platform::Xps::Factory& factory,
                          Platform::Xps::Collection<Platform::Xps::Visual>& visuals, Platform::Xps::Size page,
                          std::uint32_t argb);
// The border lines as one opaque black path (dashed for BreakLine), appended.
void AppendBorderLines(const Platform::Xps::Factory& factory,
                       Platform::Xps::Collection<Platform::Xps::Visual>& visuals, Platform::Xps::Rect area,
                       std::uint32_t columns, std::uint32_t rows, NUpBorderLine kind);
// The cut-out marks as one opaque black path, appended.
void AppendCutOutMarks(const Platform::Xps::Factory& factory,
                       Platform::Xps::Collection<Platform::Xps::Visual>& visuals, Platform::Xps::Rect area);

} // namespace Tembrel
