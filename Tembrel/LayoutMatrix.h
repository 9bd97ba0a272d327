#pragma once

// The affine matrices of page composition: the matrix that places one cell on
// a sheet (a scaled page, an N-up cell, a booklet or 2-up half, a poster tile)
// and the one that turns a whole sheet (binding offset, mirror, quarter turns).
//
// Lengths are XPS units (1/96 inch). Matrices map (x, y) to
// (x m11 + y m21 + m31, x m12 + y m22 + m32). Every value is computed in double
// precision from float inputs and each matrix entry is stored as a float after
// each stage, so the numbers match those the composition has always written.

#include <cstdint>

#include "Platform/Xps/XpsTypes.h"
#include "Tembrel/EditFlags.h"
#include "Tembrel/XpsEditOption.h"

namespace Tembrel {

// Page margins in XPS units.
struct PageMargins
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Hundredths of a millimetre to XPS units, computed in double and stored as float.
PageMargins ConvertMargins(const Margin& margin);
// Micrometres to XPS units (signed).
double MicrometresToXpsUnits(std::int32_t micrometres);

// The steps a placement takes, named by what they do to the matrix.
namespace LayoutKind {
inline constexpr std::uint32_t Mirror = EditFlag::Mirror;
inline constexpr std::uint32_t QuarterTurns = EditFlag::Rotate;
inline constexpr std::uint32_t Scaling = EditFlag::Scaling;
inline constexpr std::uint32_t BindingOffset = EditFlag::BindingOffset;
inline constexpr std::uint32_t TwoUp = EditFlag::Booklet;
inline constexpr std::uint32_t NUpGrid = EditFlag::NUp;
inline constexpr std::uint32_t Poster = EditFlag::Poster;
} // namespace LayoutKind

// What one matrix is built from.
struct LayoutPlacement
{
    Platform::Xps::Matrix matrix;    // the matrix being built; identity at the start
    Platform::Xps::Matrix preceding; // applied before the built matrix when compose is set
    PageMargins margins;
    std::uint32_t kinds = 0;        // LayoutKind bits
    std::uint32_t column = 0;       // poster or grid column, or the two-up half (0 first, 1 second)
    std::uint32_t row = 0;          // poster or grid row
    std::uint32_t grid = 0;         // N of the poster or n of the grid
    double scale = 1;               // scaling factor
    std::int32_t bindingOffset = 0; // micrometres
    std::uint8_t landscape = 0;     // the two-up sheet holds landscape pages
    std::uint8_t offsetEdge = 0;    // 0 shift along x, 1 along y
    std::uint8_t compose = 0;       // combine with the preceding matrix
    std::uint8_t quarterTurns = 0;  // clockwise, 0 … 3
    // N-up grid and two-up: the size of the cell's own page when it differs
    // from the size the sheet is laid out from; empty when it is the same.
    Platform::Xps::Size pageSize;
};

// The translation by (x, y).
Platform::Xps::Matrix TranslationMatrix(float x, float y);

// Builds the placement's matrix for a page (or sheet) of the given size: the
// first kind step that applies (poster, N-up grid, two-up, scaling), then the
// binding offset, the mirror, the quarter turns and the composition with the
// preceding matrix. An N-up or two-up cell whose page has a size of its own
// (placement.pageSize) is laid out on the sheet of the given size and its page
// fitted into the cell whole. The numbers are taken as they are: the caller
// makes sure the sizes and their printable areas are not empty.
Platform::Xps::Matrix BuildLayoutMatrix(const LayoutPlacement& placement, Platform::Xps::Size size);

} // namespace Tembrel
