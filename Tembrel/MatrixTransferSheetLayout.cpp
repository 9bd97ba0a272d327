// MatrixTransfer::GetSheetLayout: where each cell of an output page goes and
// how the whole sheet is clipped, turned and marked, from the edit state.

#include "Tembrel/MatrixTransfer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Text/NumberFormat.h"
#include "Platform/Xps/XpsError.h"

namespace Tembrel {

using Platform::Xps::Matrix;
using Platform::Xps::Rect;
using Platform::Xps::Size;

namespace {

constexpr std::uint32_t LayoutFlags = EditFlag::Booklet | EditFlag::NUp | EditFlag::Poster;
// With one of these on, the content is gathered into cell canvases and the sheet as a whole is
// clipped, turned and marked. Mirror, Rotate and Background alone do not need that; the page's
// single cell then carries the mirroring and the turn itself.
constexpr std::uint32_t ComposedFlags =
    LayoutFlags | EditFlag::Scaling | EditFlag::BindingOffset | EditFlag::HeaderFooter | EditFlag::Watermark;
// Cells are clipped to their page's printable area for these parts only; scaling or decorations
// alone leave the cell unclipped.
constexpr std::uint32_t ClippedFlags = EditFlag::BindingOffset | LayoutFlags;
constexpr std::uint32_t SheetTransformFlags = EditFlag::Mirror | EditFlag::Rotate | EditFlag::BindingOffset;

// Cells per row and column of an N-up sheet; counts the grid was not made for
// go into the largest grid.
std::uint32_t GridSize(std::uint32_t pagesPerSheet)
{
    // A count of 2 does not reach this function, as both callers handle two-up sheets first. A
    // count of 6 goes into the 5 x 5 grid and leaves 19 cells empty.
    switch (pagesPerSheet) {
    case 4:
        return 2;
    case 9:
        return 3;
    case 16:
        return 4;
    default:
        return 5;
    }
}

// For a two-up sheet this is all that matters of the order: with two cells, going down first or
// across first comes to the same.
bool RunsFromRight(std::uint8_t order)
{
    const auto value = static_cast<NUpPageOrder>(order);
    return value == NUpPageOrder::LeftThenDown || value == NUpPageOrder::DownThenLeft;
}

// Column and row of the k-th cell of an n x n grid in the presentation order.
void PlaceInGrid(LayoutPlacement& placement, std::uint32_t k, std::uint32_t n, std::uint8_t order)
{
    // k counts from 0 and has to stay below n * n, or the cell falls outside the grid. For n = 3
    // and k = 5 the column and row are (1, 2) down then right, (0, 1) left then down, (1, 2) down
    // then left and (2, 1) right then down.
    switch (static_cast<NUpPageOrder>(order)) {
    case NUpPageOrder::DownThenRight:
        placement.column = k / n;
        placement.row = k % n;
        break;
    case NUpPageOrder::LeftThenDown:
        placement.column = n - 1 - k % n;
        placement.row = k / n;
        break;
    case NUpPageOrder::DownThenLeft:
        placement.column = n - 1 - k / n;
        placement.row = k % n;
        break;
    default: // RightThenDown
        placement.column = k % n;
        placement.row = k / n;
        break;
    }
}

std::string SizeText(double width, double height)
{
    return Platform::Text::FormatFixed(width, 2) + " x " + Platform::Text::FormatFixed(height, 2);
}

// A page of no size has nothing to turn or place.
void CheckPageSize(Size size)
{
    // Infinite and NaN sizes are refused along with zero and negative ones, before they can spread
    // into the matrices.
    if (!(std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0)) {
        Platform::Xps::Fail(Platform::Xps::Codes::E_INVALIDARG_, "cannot lay out a page of size " +
                                                                     SizeText(size.width, size.height) +
                                                                     ": the page size must be positive");
    }
}

// Cells, tiles and scaled pages are sized by their printable area; an empty
// one would give infinite or negative scales.
void CheckPrintableArea(Size size, const PageMargins& m, const char* what)
{
    const double width = static_cast<double>(size.width) - m.left - m.right;
    const double height = static_cast<double>(size.height) - m.top - m.bottom;
    // An area of exactly zero is refused as well: a width of 100 with margins of 60 and 40 fails.
    if (!(width > 0 && height > 0)) {
        Platform::Xps::Fail(
            Platform::Xps::Codes::E_INVALIDARG_,
            std::string("cannot lay out ") + what + " of size " + SizeText(size.width, size.height) +
                ": its printable area " + SizeText(width, height) + " is empty (margins left " +
                Platform::Text::FormatFixed(m.left, 2) + ", top " + Platform::Text::FormatFixed(m.top, 2) +
                ", right " + Platform::Text::FormatFixed(m.right, 2) + ", bottom " +
                Platform::Text::FormatFixed(m.bottom, 2) + ")");
    }
}

// The comparison is exact, so a page that is off by a fraction counts as a different size and is
// fitted into its cell by its own measurements.
bool SameSize(Size a, Size b)
{
    return a.width == b.width && a.height == b.height;
}

Rect PrintableArea(Size size, const PageMargins& m)
{
    return {m.left, m.top, static_cast<float>(static_cast<double>(size.width) - m.left - m.right),
            static_cast<float>(static_cast<double>(size.height) - m.top - m.bottom)};
}

} // namespace

Matrix CellLayout::ForVisual(const std::optional<Matrix>& existing) const
{
    // Works on a copy, so one cell can serve several visuals. A visual's own matrix takes the
    // place of the preceding matrix stored in the placement.
    LayoutPlacement visual = placement;
    if (existing.has_value()) {
        visual.preceding = *existing;
        visual.compose = 1;
    }
    return BuildLayoutMatrix(visual, matrixSize);
}

// Settles the sheet size first, then places one cell per source page, and last derives the clip,
// transform, marks and output size of the whole sheet. It changes no member, so the same request
// gives the same layout until the settings change.
SheetLayout MatrixTransfer::GetSheetLayout(const SheetRequest& request) const
{
    SheetLayout layout;
    Size size = request.pageSize;
    layout.outputSize = size;
    // Returns before the size checks, so a job without edits is not refused for an odd page size.
    if (m_editFlags == 0) {
        layout.untouched = true;
        return layout;
    }

    const std::uint32_t flags = m_editFlags;
    const PageMargins margins = ConvertMargins(m_margin);
    layout.margins = margins;
    const bool laidOut = (flags & LayoutFlags) != 0;
    CheckPageSize(size);
    // N-up, two-up and booklet sheets are the job's paper when it is known:
    // every page, the first one too, is fitted into its own cell. A two-up
    // sheet is laid out from the paper as its pages stand (it is turned), a
    // grid from the paper as the first page stands.
    const bool onPaper = laidOut && (flags & EditFlag::Poster) == 0 && m_paper.width > 0 && m_paper.height > 0;
    if (onPaper) {
        const bool twoUp = (flags & EditFlag::Booklet) != 0 || ((flags & EditFlag::NUp) != 0 && m_nUpCount == 2);
        const bool landscapeSheet = twoUp ? request.landscape : size.width > size.height;
        // Sorting the two sides makes the result independent of which way round the job gave its
        // paper.
        const float shorter = std::min(m_paper.width, m_paper.height);
        const float longer = std::max(m_paper.width, m_paper.height);
        size = landscapeSheet ? Size{longer, shorter} : Size{shorter, longer};
    }
    if (laidOut || (flags & EditFlag::Scaling) != 0) {
        CheckPrintableArea(size, margins, "a page");
    }
    const std::uint32_t posterSize = m_posterSize;
    // Tiles are numbered on through the document, N * N per page. For N = 2 the indices 1 and 5
    // are first tiles, while 2, 3 and 4 are later ones. The test for at least 2 also keeps a size
    // of 0 away from the modulo.
    layout.laterTile = laidOut && posterSize >= 2 && request.index % (posterSize * posterSize) != 1;
    layout.composed = (flags & ComposedFlags) != 0;
    layout.twoUp = (flags & EditFlag::Booklet) != 0 || ((flags & EditFlag::NUp) != 0 && m_nUpCount == 2);
    const bool oddIndex = request.index % 2 == 1;

    // Every source page moved onto the sheet becomes one cell canvas.
    const std::size_t cellCount = layout.composed ? 1 + request.otherPageSizes.size() : 1;
    for (std::size_t i = 0; i < cellCount; ++i) {
        CellLayout cell;
        LayoutPlacement& p = cell.placement;
        const bool otherPage = i >= 1;
        // A later page of another size or orientation keeps its own shape: it
        // is fitted whole into the cell the sheet's layout gives it.
        const Size ownSize = otherPage ? request.otherPageSizes[i - 1] : request.pageSize;
        // The first page was checked above unless the paper took the place of its size; then its
        // own printable area still has to be tested, like that of each further page.
        if (otherPage || onPaper) {
            CheckPageSize(ownSize);
            if (laidOut) {
                CheckPrintableArea(ownSize, margins, "a page");
            }
        }
        if (laidOut || (flags & EditFlag::Scaling) != 0) {
            p.margins = margins;
            p.preceding = TranslationMatrix(margins.left, margins.top);
            p.compose = 1;
        }
        if (laidOut) {
            if (flags & EditFlag::Poster) {
                p.kinds |= LayoutKind::Poster;
                // The index is 1-based. For N = 3, index 6 lands in column 2, row 1. The second
                // modulo in the row drops the tiles of earlier pages, so index 10 starts again at
                // column 0, row 0.
                p.column = (request.index - 1) % posterSize;
                p.row = ((request.index - 1) / posterSize) % posterSize;
                p.grid = posterSize;
            } else if (flags & EditFlag::Booklet) {
                p.kinds |= LayoutKind::TwoUp;
                // Each of the three conditions swaps the two halves. In a booklet that does not
                // run from the right, the pair with index 1 puts its first page in column 1 and
                // the joining page in column 0; at index 2 it is the other way round, as needed
                // for the back of the sheet.
                p.column = (otherPage ? 1u : 0u) ^ m_bookletFromRight ^ (oddIndex ? 1u : 0u);
                p.landscape = request.landscape ? 1 : 0;
                p.bindingOffset = m_bindingOffset;
            } else if (m_nUpCount == 2) {
                p.kinds |= LayoutKind::TwoUp;
                p.column = (otherPage ? 1u : 0u) ^ (RunsFromRight(m_nUpOrder) ? 1u : 0u);
                p.landscape = request.landscape ? 1 : 0;
            } else {
                p.kinds |= LayoutKind::NUpGrid;
                p.grid = GridSize(m_nUpCount);
                PlaceInGrid(p, static_cast<std::uint32_t>(i), p.grid, m_nUpOrder);
            }
            // Posters are left out because each tile is a cut-out of its own page. On a known
            // paper the first page can differ from the sheet size too.
            if ((p.kinds & (LayoutKind::TwoUp | LayoutKind::NUpGrid)) != 0 && !SameSize(ownSize, size)) {
                p.pageSize = ownSize;
            }
        } else if (flags & EditFlag::Scaling) {
            // Reached only without a booklet, N-up or poster, so a layout takes precedence over
            // scaling.
            p.kinds |= LayoutKind::Scaling;
            if (m_scaling.scalingOptionType == ScalingOptionType::FitToPaper) {
                const PaperSizeInfo& paper = m_scaling.paperSizeInfo;
                double sx = static_cast<double>(paper.fitToPageWidth) / paper.pageWidth;
                double sy = static_cast<double>(paper.fitToPageHeight) / paper.pageHeight;
                // When the page is wider than it is high, its width runs along the paper's height,
                // so the two ratios change places.
                if (size.width > size.height) {
                    std::swap(sx, sy);
                }
                const Size scaled{static_cast<float>(size.width * sx), static_cast<float>(size.height * sy)};
                CheckPrintableArea(scaled, margins, "a page fitted to paper");
                // The margins keep their size, so the scale comes from the printable areas, and
                // the smaller ratio fits both ways. A page of 800 x 1000 going to 400 x 500 with
                // margins of 20 gives 360 / 760 = 0.474 and 460 / 960 = 0.479; 0.474 is used, not
                // 0.5.
                p.scale = std::min((static_cast<double>(scaled.width) - margins.left - margins.right) /
                                       (static_cast<double>(size.width) - margins.left - margins.right),
                                   (static_cast<double>(scaled.height) - margins.top - margins.bottom) /
                                       (static_cast<double>(size.height) - margins.top - margins.bottom));
                // Only a fit to paper changes the output page's size; a custom rate scales the
                // content and leaves the page as it is.
                layout.scaled = true;
                layout.scaledSize = scaled;
            } else {
                p.scale = m_scaling.scalingRate / 100.0;
            }
        }
        // A composed sheet is mirrored and turned as a whole further down; doing it here as well
        // would apply both twice.
        if (!layout.composed) {
            if (flags & EditFlag::Mirror) {
                p.kinds |= LayoutKind::Mirror;
            }
            if (flags & EditFlag::Rotate) {
                p.kinds |= LayoutKind::QuarterTurns;
                // XOR with 2 adds a half turn within 0 to 3: 0 and 2 change places, and so do 1
                // and 3.
                p.quarterTurns = m_quarterTurns ^ (m_evenPageTurn != 0 && !oddIndex ? 2 : 0);
            }
        }
        cell.matrixSize = layout.scaled ? layout.scaledSize : size;
        // When the binding offset is the only edit, the shift belongs to the sheet transform and
        // the cell needs no matrix.
        if ((flags & ~EditFlag::BindingOffset) != 0) {
            cell.transform = BuildLayoutMatrix(p, cell.matrixSize);
        }
        if ((flags & ClippedFlags) != 0) {
            // Measured on the page's own size, not the sheet's, so a page of another size is cut
            // at its own margins.
            cell.clip = PrintableArea(ownSize, margins);
        }
        layout.cells.push_back(cell);
    }

    if (layout.scaled) {
        size = layout.scaledSize;
    }
    if (layout.composed) {
        const Rect printable = PrintableArea(size, margins);
        layout.sheetClip = printable;
        layout.sheetSize = size;
        // Two-up pages lie crosswise on the sheet, so x and y trade places. A printable area of
        // (10, 20, 780, 960) on 800 x 1000 becomes (20, 10, 960, 780) on 1000 x 800.
        if (layout.twoUp) {
            layout.sheetClip = {printable.y, printable.x, printable.height, printable.width};
            layout.sheetSize = {size.height, size.width};
        }
        // For N-up the index is the number of the sheet's first page: with 4 per sheet, 1, 5 and 9
        // give sheets 1, 2 and 3.
        layout.sheetNumber = m_nUpCount != 0 ? request.index / m_nUpCount + 1 : request.index;
        if ((flags & SheetTransformFlags) != 0) {
            const bool evenSheet = layout.sheetNumber % 2 == 0;
            LayoutPlacement sheet;
            if (flags & EditFlag::BindingOffset) {
                sheet.kinds |= LayoutKind::BindingOffset;
                // A two-up sheet and a landscape page each exchange the long and the short edge;
                // together they cancel out.
                sheet.offsetEdge = (layout.twoUp ? 1 : 0) ^ m_offsetEdge ^ (request.landscape ? 1 : 0);
                // On the back of a sheet the bound edge lies on the opposite side, so even sheets
                // shift the other way: 5000 on sheet 1, -5000 on sheet 2.
                sheet.bindingOffset = evenSheet ? -m_bindingOffset : m_bindingOffset;
            }
            if (flags & EditFlag::Mirror) {
                sheet.kinds |= LayoutKind::Mirror;
            }
            if (flags & EditFlag::Rotate) {
                sheet.kinds |= LayoutKind::QuarterTurns;
                sheet.quarterTurns = m_quarterTurns ^ (m_evenPageTurn != 0 && evenSheet ? 2 : 0);
            }
            layout.sheetTransform = BuildLayoutMatrix(sheet, layout.sheetSize);
        }
        // The N-up bit is tested as well because m_borderLine is not reset when N-up is switched
        // off.
        if (static_cast<NUpBorderLine>(m_borderLine) != NUpBorderLine::None && (flags & EditFlag::NUp) != 0) {
            layout.marks = SheetMarkKind::BorderLines;
            layout.borderLine = static_cast<NUpBorderLine>(m_borderLine);
            if (m_nUpCount == 2) {
                // Landscape pages are stacked, one column by two rows; portrait pages stand side
                // by side.
                layout.markColumns = request.landscape ? 1 : 2;
                layout.markRows = request.landscape ? 2 : 1;
            } else {
                layout.markColumns = layout.markRows = GridSize(m_nUpCount);
            }
            layout.markArea = layout.sheetClip;
        } else if (m_cutOutLines != 0) {
            layout.marks = SheetMarkKind::CutOutMarks;
            layout.markArea = layout.sheetClip;
        }
    }

    // A two-up sheet and an odd number of quarter turns each exchange width and height, so both
    // together leave the size as it was. The extra half turn of even pages makes no difference
    // here.
    if (layout.twoUp != (m_quarterTurns % 2 == 1)) {
        std::swap(size.width, size.height);
    }
    layout.outputSize = size;
    if ((flags & EditFlag::Background) != 0) {
        layout.background = m_backgroundColor;
    }
    return layout;
}

} // namespace Tembrel
