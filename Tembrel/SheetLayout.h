#pragma once

// The geometry of one output page, as plain data, before any page is touched:
// which matrix and clip each cell gets, how the whole sheet is clipped, turned
// and marked, and the size of the output page. MatrixTransfer computes it from
// its edit state (MatrixTransfer::GetSheetLayout); the composition applies it
// to the object model.

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Xps/XpsTypes.h"
#include "Tembrel/LayoutMatrix.h"
#include "Tembrel/XpsEditOption.h"

namespace Tembrel {

// One output page to lay out.
struct SheetRequest
{
    // Size of the (first) source page: the sheet is laid out from it.
    Platform::Xps::Size pageSize;
    // 1-based: the page number of a plain page, the number of the first page
    // of an N-up sheet or booklet pair, or the poster tile index.
    std::uint32_t index = 1;
    // The document's pages are landscape (from the print ticket).
    bool landscape = false;
    // The sizes of the further source pages on the sheet, in order (N-up: the
    // following pages; booklet: the pair's second page unless it is blank).
    std::vector<Platform::Xps::Size> otherPageSizes;
};

enum class SheetMarkKind
{
    None,
    BorderLines,
    CutOutMarks
};

// What one cell receives.
struct CellLayout
{
    // The placement the matrix was built from. On the direct path the caller
    // builds each visual's own matrix from it, with that visual's existing
    // transform as the preceding matrix (ForVisual).
    LayoutPlacement placement;
    // The size the matrix is built for (the new size when the page is scaled).
    Platform::Xps::Size matrixSize;
    // The cell's local transform, when it gets one.
    std::optional<Platform::Xps::Matrix> transform;
    // The cell's local clip (the printable area of the page), when it gets one.
    std::optional<Platform::Xps::Rect> clip;

    // The transform of one visual of a direct-path page whose own transform
    // (if any) is `existing`.
    Platform::Xps::Matrix ForVisual(const std::optional<Platform::Xps::Matrix>& existing) const;
};

struct SheetLayout
{
    // Nothing to edit: the page stays as it is.
    bool untouched = false;
    // The content moves into a top canvas, one cell per source page; otherwise
    // the page's own visuals are the cells (mirror, rotation, background only).
    bool composed = false;
    // A poster tile other than the first of its page: its content is already
    // one canvas.
    bool laterTile = false;
    // Laid out by the booklet geometry (a booklet sheet or a 2-up sheet).
    bool twoUp = false;
    // Fit to paper: the page takes scaledSize before it is turned.
    bool scaled = false;
    Platform::Xps::Size scaledSize;
    PageMargins margins;

    // Composed: one per source page on the sheet. Direct: one, for every visual.
    std::vector<CellLayout> cells;

    // Composed only: the top canvas's clip (the sheet's printable area) and
    // transform (binding offset, mirror, quarter turns).
    Platform::Xps::Rect sheetClip;
    Platform::Xps::Size sheetSize;
    std::optional<Platform::Xps::Matrix> sheetTransform;
    std::uint32_t sheetNumber = 0; // 1-based, for the binding offset's side and the even-page turn

    // Composed only: the lines drawn over the cells.
    SheetMarkKind marks = SheetMarkKind::None;
    Platform::Xps::Rect markArea;
    std::uint32_t markColumns = 0;
    std::uint32_t markRows = 0;
    NUpBorderLine borderLine = NUpBorderLine::None;

    // The size of the output page.
    Platform::Xps::Size outputSize;
    // ARGB painted beneath everything; none when 0.
    std::uint32_t background = 0;
};

} // namespace Tembrel
