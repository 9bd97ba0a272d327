#include "Tembrel/LayoutMatrix.h"

#include <algorithm>
#include <cmath>

namespace Tembrel {

using Platform::Xps::Matrix;
using Platform::Xps::Size;

namespace {

// Entries this small after a composition are rounding left-overs of exact
// zeros (turned or mirrored matrices); they are written as 0.
constexpr double ComposeSnapLimit = 0x1p-19;

float ToXpsUnits(std::int32_t hundredthsOfMillimetre)
{
    return static_cast<float>(hundredthsOfMillimetre * 96.0 / 25.4 / 100.0);
}

// All six entries times the factor.
void ScaleEntries(Matrix& m, double factor)
{
    m.m11 = static_cast<float>(m.m11 * factor);
    m.m12 = static_cast<float>(m.m12 * factor);
    m.m21 = static_cast<float>(m.m21 * factor);
    m.m22 = static_cast<float>(m.m22 * factor);
    m.m31 = static_cast<float>(m.m31 * factor);
    m.m32 = static_cast<float>(m.m32 * factor);
}

// The printable width and height of a page of the given size.
struct PrintableArea
{
    double width;
    double height;
};

PrintableArea PrintableOf(const LayoutPlacement& p, Size size)
{
    const PageMargins& m = p.margins;
    return {static_cast<double>(size.width) - m.left - m.right,
            static_cast<double>(size.height) - m.top - m.bottom};
}

// Tile (column, row) of an N x N poster shows its part of the page enlarged N
// times about the top-left corner of the printable area.
void PlacePosterTile(Matrix& m, const LayoutPlacement& p, PrintableArea a)
{
    const double n = p.grid;
    const double left = p.margins.left;
    const double top = p.margins.top;
    ScaleEntries(m, n);
    m.m31 = static_cast<float>(left - 2 * n * left - p.column * a.width);
    m.m32 = static_cast<float>(top - 2 * n * top - p.row * a.height);
}

// The scale of an n x n grid of pages of the given size: the outer cells'
// printable edges meet the sheet's printable edges in the tighter direction.
double GridScale(const LayoutPlacement& p, Size size, PrintableArea a)
{
    const double n = p.grid;
    const double sx = a.width / ((n - 1) * size.width + a.width);
    const double sy = a.height / ((n - 1) * size.height + a.height);
    return std::min(sx, sy);
}

// Each cell of an n x n grid is the whole page scaled by s; the outer cells'
// printable edges meet the sheet's printable edges, and the space left over in
// the other direction is spread evenly. The space left over counts both
// margins of that direction (s (L + R) or s (T + B)): counting one margin twice
// pushed the last cells past the printable edge when the margins differ.
void PlaceGridCell(Matrix& m, const LayoutPlacement& p, Size size, PrintableArea a)
{
    const double n = p.grid;
    const double w = size.width;
    const double h = size.height;
    const double left = p.margins.left;
    const double top = p.margins.top;
    const double sx = a.width / ((n - 1) * w + a.width);
    const double sy = a.height / ((n - 1) * h + a.height);
    const double s = std::min(sx, sy);
    ScaleEntries(m, s);
    m.m31 = static_cast<float>(s * w * p.column + left - 2 * s * left);
    m.m32 = static_cast<float>(s * h * p.row + top - 2 * s * top);
    if (sy > sx) {
        m.m32 = static_cast<float>(m.m32 +
                                   (p.row + 0.5) * (a.height - n * s * h + s * (top + p.margins.bottom)) / n);
    } else {
        m.m31 = static_cast<float>(m.m31 + (p.column + 0.5) *
                                               (a.width - n * s * w + s * (left + p.margins.right)) / n);
    }
}

// A rectangle of the sheet that one page's printable area is fitted into.
struct CellArea
{
    double x;
    double y;
    double width;
    double height;
};

// Cell (column, row) of the n x n grid on the sheet of the given page size:
// the sheet's printable area less the gutters between the cells, in equal
// parts. The gutters are the margins of the sheet's own page at the grid's
// scale, so a page of that size fills its cell just as PlaceGridCell puts it.
CellArea GridCellArea(const LayoutPlacement& p, Size size, PrintableArea a)
{
    const double n = p.grid;
    const PageMargins& mg = p.margins;
    const double s = GridScale(p, size, a);
    const double gutterX = s * (mg.left + mg.right);
    const double gutterY = s * (mg.top + mg.bottom);
    const double width = (a.width - (n - 1) * gutterX) / n;
    const double height = (a.height - (n - 1) * gutterY) / n;
    return {mg.left + p.column * (width + gutterX), mg.top + p.row * (height + gutterY), width, height};
}

// One half of a sheet that is the page turned (H wide, W high): side by side
// for portrait pages, one above the other for landscape pages; the binding
// offset moves the halves apart from the fold. The gap at the outer edges is
// measured with the margin of the direction the halves lie in (T for portrait
// pages, L for landscape ones), the one the scale left room for; with the
// other margin the halves ran past the printable edges when the two differ.
void PlaceTwoUpHalf(Matrix& m, const LayoutPlacement& p, Size size, PrintableArea a)
{
    const double w = size.width;
    const double h = size.height;
    const PageMargins& mg = p.margins;
    const double offset = MicrometresToXpsUnits(p.bindingOffset);
    const bool second = p.column != 0;
    if (p.landscape == 0) {
        const double s = std::min(a.width / a.height, (a.height - mg.top) / (2 * a.width));
        const double gap = (a.height - mg.top - 2 * s * a.width) / 4;
        const double x = second ? h - s * a.width - mg.bottom - gap + offset : mg.top + gap - offset;
        ScaleEntries(m, s);
        m.m31 = static_cast<float>(x - 2 * s * mg.left);
        m.m32 = static_cast<float>((a.width - s * a.height) / 2 + mg.left - 2 * s * mg.top);
    } else {
        const double s = std::min(a.height / a.width, (a.width - mg.left) / (2 * a.height));
        const double gap = (a.width - mg.left - 2 * s * a.height) / 4;
        const double y = second ? w - s * a.height - mg.right - gap + offset : mg.left + gap - offset;
        ScaleEntries(m, s);
        m.m31 = static_cast<float>((a.height - s * a.width) / 2 + mg.top - 2 * s * mg.left);
        m.m32 = static_cast<float>(y - 2 * s * mg.top);
    }
}

// The half of the two-up sheet (the page of the given size turned) that
// PlaceTwoUpHalf centres its page in: the sheet's printable area less the
// room left at the fold (T for portrait pages, L for landscape ones), halved,
// and moved away from the fold by the binding offset.
CellArea TwoUpHalfArea(const LayoutPlacement& p, Size size, PrintableArea a)
{
    const PageMargins& mg = p.margins;
    const double offset = MicrometresToXpsUnits(p.bindingOffset);
    const bool second = p.column != 0;
    if (p.landscape == 0) {
        const double width = (a.height - mg.top) / 2;
        const double x = second ? size.height - mg.bottom - width + offset : mg.top - offset;
        return {x, mg.left, width, a.width};
    }
    const double height = (a.width - mg.left) / 2;
    const double y = second ? size.width - mg.right - height + offset : mg.left - offset;
    return {mg.top, y, a.height, height};
}

// The cell's own page, scaled to fit its printable area whole into the cell
// and centred there. With the preceding translation by (L, T): x to
// X + s (x - L), y to Y + s (y - T), (X, Y) where the printable area starts.
void PlaceFitted(Matrix& m, const LayoutPlacement& p, CellArea cell)
{
    const PrintableArea own = PrintableOf(p, p.pageSize);
    const double s = std::min(cell.width / own.width, cell.height / own.height);
    const double x = cell.x + (cell.width - s * own.width) / 2;
    const double y = cell.y + (cell.height - s * own.height) / 2;
    ScaleEntries(m, s);
    m.m31 = static_cast<float>(x - 2 * s * p.margins.left);
    m.m32 = static_cast<float>(y - 2 * s * p.margins.top);
}

// The cell holds a page of another size than the sheet's own page.
bool HasOwnPageSize(const LayoutPlacement& p, Size size)
{
    return p.pageSize.width > 0 && p.pageSize.height > 0 &&
           (p.pageSize.width != size.width || p.pageSize.height != size.height);
}

// With the preceding translation by (L, T): x to L + s (x - L), y to T + s (y - T).
void PlaceScaled(Matrix& m, const LayoutPlacement& p)
{
    const double s = p.scale;
    ScaleEntries(m, s);
    m.m31 = static_cast<float>(p.margins.left - 2 * s * p.margins.left);
    m.m32 = static_cast<float>(p.margins.top - 2 * s * p.margins.top);
}

void TurnQuarters(Matrix& m, std::uint8_t quarterTurns, Size size)
{
    const double w = size.width;
    const double h = size.height;
    const Matrix old = m;
    switch (quarterTurns) {
    case 1: // (x, y) goes to (H - y, x)
        m.m12 = old.m11;
        m.m21 = -old.m22;
        m.m11 = 0;
        m.m22 = 0;
        m.m31 = static_cast<float>(h - old.m32);
        m.m32 = old.m31;
        break;
    case 2:
        m.m11 = -old.m11;
        m.m22 = -old.m22;
        m.m31 = static_cast<float>(w - old.m31);
        m.m32 = static_cast<float>(h - old.m32);
        break;
    case 3: // (x, y) goes to (y, W - x)
        m.m12 = -old.m11;
        m.m21 = old.m22;
        m.m11 = 0;
        m.m22 = 0;
        m.m31 = old.m32;
        m.m32 = static_cast<float>(w - old.m31);
        break;
    default:
        break;
    }
}

float Snapped(float value)
{
    return std::fabs(static_cast<double>(value)) < ComposeSnapLimit ? 0.0f : value;
}

// The preceding matrix P applied first, then the built matrix A.
Matrix Compose(const Matrix& p, const Matrix& a)
{
    Matrix r;
    r.m11 = static_cast<float>(static_cast<double>(a.m21) * p.m12 + static_cast<double>(a.m11) * p.m11);
    r.m12 = static_cast<float>(static_cast<double>(a.m22) * p.m12 + static_cast<double>(a.m12) * p.m11);
    r.m21 = static_cast<float>(static_cast<double>(a.m21) * p.m22 + static_cast<double>(a.m11) * p.m21);
    r.m22 = static_cast<float>(static_cast<double>(a.m22) * p.m22 + static_cast<double>(a.m12) * p.m21);
    r.m31 =
        static_cast<float>(static_cast<double>(a.m21) * p.m32 + static_cast<double>(a.m11) * p.m31 + a.m31);
    r.m32 =
        static_cast<float>(static_cast<double>(a.m22) * p.m32 + static_cast<double>(a.m12) * p.m31 + a.m32);
    r.m12 = Snapped(r.m12);
    r.m21 = Snapped(r.m21);
    r.m31 = Snapped(r.m31);
    r.m32 = Snapped(r.m32);
    return r;
}

} // namespace

PageMargins ConvertMargins(const Margin& margin)
{
    return {ToXpsUnits(margin.Left), ToXpsUnits(margin.Top), ToXpsUnits(margin.Right),
            ToXpsUnits(margin.Bottom)};
}

double MicrometresToXpsUnits(std::int32_t micrometres)
{
    return micrometres * 96.0 / 25.4 / 1000.0;
}

Matrix TranslationMatrix(float x, float y)
{
    Matrix m;
    m.m31 = x;
    m.m32 = y;
    return m;
}

Matrix BuildLayoutMatrix(const LayoutPlacement& placement, Size size)
{
    Matrix m = placement.matrix;
    const PrintableArea area = PrintableOf(placement, size);
    const std::uint32_t kinds = placement.kinds;
    if (kinds & LayoutKind::Poster) {
        PlacePosterTile(m, placement, area);
    } else if (kinds & LayoutKind::NUpGrid) {
        if (HasOwnPageSize(placement, size)) {
            PlaceFitted(m, placement, GridCellArea(placement, size, area));
        } else {
            PlaceGridCell(m, placement, size, area);
        }
    } else if (kinds & LayoutKind::TwoUp) {
        if (HasOwnPageSize(placement, size)) {
            PlaceFitted(m, placement, TwoUpHalfArea(placement, size, area));
        } else {
            PlaceTwoUpHalf(m, placement, size, area);
        }
    } else if (kinds & LayoutKind::Scaling) {
        PlaceScaled(m, placement);
    }
    if (kinds & LayoutKind::BindingOffset) {
        const double offset = MicrometresToXpsUnits(placement.bindingOffset);
        if (placement.offsetEdge == 1) {
            m.m32 = static_cast<float>(m.m32 + offset);
        } else {
            m.m31 = static_cast<float>(m.m31 + offset);
        }
    }
    if (kinds & LayoutKind::Mirror) {
        m.m11 = -m.m11;
        m.m31 = static_cast<float>(static_cast<double>(size.width) - m.m31);
    }
    if (kinds & LayoutKind::QuarterTurns) {
        TurnQuarters(m, placement.quarterTurns, size);
    }
    if (placement.compose != 0) {
        m = Compose(placement.preceding, m);
    }
    return m;
}

} // namespace Tembrel
