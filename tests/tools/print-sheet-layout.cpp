// Development tool (not shipped): prints where the imposition engine puts the
// pages of a document for given settings, sheet by sheet: every cell's
// placement, matrix and clip, the sheet's clip and transform, the border lines
// or cut-out marks and the size of the output page. Lengths are printed in XPS
// units (1/96 inch); matrices as {m11, m12, m21, m22, m31, m32}.
//
//   print-sheet-layout [OPTION]...
//
//   --page WxH            page size in millimetres (default 210x297)
//   --landscape           the document's pages are landscape (default: wider than high)
//   --portrait            the document's pages are portrait
//   --pages N             pages in the document (default: one sheet's worth)
//   --sheet N             print only the N-th output page (1-based)
//   --margins T,B,L,R     page margins in millimetres
//   --nup N               pages per sheet
//   --order ORDER         right-down, down-right, left-down or down-left
//   --border KIND         solid or broken border lines between N-up cells
//   --booklet             booklet
//   --from-right          the booklet's pages run from the right or bottom edge
//   --divide N            sheets per sub-booklet
//   --gutter MM           booklet gutter
//   --poster N            N x N poster tiles per page
//   --cut-lines           poster cut-out marks
//   --scale PERCENT       custom scaling (25 to 400)
//   --fit WxH             fit to paper of that size in millimetres
//   --offset MM           two-sided binding offset
//   --edge long|short     binding edge of the offset (default long)
//   --side left|right     side the offset moves away from (default left or top)
//   --mirror, --reverse, --clockwise, --anticlockwise, --even-180
//   --background AARRGGBB colour beneath every output page
//
// Exit status 2 for a wrong command line, 1 when a sheet cannot be laid out.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Xps/XpsError.h"
#include "Tembrel/MatrixTransfer.h"
#include "Tembrel/SheetMarks.h"
#include "tools/LayoutToolArguments.h"

namespace {

using namespace Tembrel;
using Platform::Xps::Matrix;
using Platform::Xps::Rect;
using Platform::Xps::Size;

// Opens the layout query to the tool.
class LayoutPrinter : public MatrixTransfer
{
  public:
    using MatrixTransfer::GetSheetLayout;
};

using namespace Lumetra::Tools;

struct Settings
{
    LayoutSettings layout;
    Size pageMillimetres{210, 297};
    std::optional<std::uint32_t> pages;
    std::optional<std::uint32_t> sheet;
};

std::optional<Settings> ParseArguments(int argc, char** argv)
{
    Settings s;
    auto layout = ParseLayoutArguments(
        argc, argv, {},
        {{"--page",
          [&](std::string_view v) { return (s.pageMillimetres = Dimensions(v).value_or(Size{})).width > 0; }},
         {"--pages", [&](std::string_view v) { return (s.pages = Count(v)).has_value(); }},
         {"--sheet", [&](std::string_view v) { return (s.sheet = Count(v)).has_value() && *s.sheet > 0; }}});
    if (!layout || !layout->operands.empty()) {
        return std::nullopt;
    }
    s.layout = std::move(*layout);
    ApplyFitToPaper(s.layout, s.pageMillimetres);
    return s;
}

// One output page: the index the composition is called with and the source pages on it.
struct OutputPage
{
    std::uint32_t index = 1;
    std::vector<std::int32_t> pages; // 0-based; -1 for a blank booklet half
};

// The output pages of a document of `pages` pages, in the order they are composed.
std::vector<OutputPage> OutputPages(const MatrixTransfer& transfer, std::uint32_t pages,
                                    std::uint32_t posterSize)
{
    std::vector<OutputPage> out;
    if (transfer.IsBooklet()) {
        for (const auto& booklet : transfer.GetBookletPagePair(pages)) {
            for (const auto& [first, second] : booklet) {
                out.push_back({static_cast<std::uint32_t>(first + 1), {first, second}});
            }
        }
    } else if (transfer.IsLayout()) {
        const auto [perSheet, sheets] = transfer.GetNUpAreaInfo(pages);
        for (std::uint32_t s = 0; s < sheets; ++s) {
            OutputPage sheet{s * perSheet + 1, {}};
            for (std::uint32_t p = s * perSheet; p < pages && p < (s + 1) * perSheet; ++p) {
                sheet.pages.push_back(static_cast<std::int32_t>(p));
            }
            out.push_back(sheet);
        }
    } else {
        const std::uint32_t tiles = transfer.IsPoster() ? posterSize * posterSize : 1;
        for (std::uint32_t p = 0; p < pages; ++p) {
            for (std::uint32_t t = 0; t < tiles; ++t) {
                out.push_back({p * tiles + t + 1, {static_cast<std::int32_t>(p)}});
            }
        }
    }
    return out;
}

std::string Text(const Matrix& m)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "{%.6g, %.6g, %.6g, %.6g, %.4f, %.4f}", m.m11, m.m12, m.m21, m.m22,
                  m.m31, m.m32);
    return buffer;
}

std::string Text(const Rect& r)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.4f, %.4f, %.4f, %.4f)", r.x, r.y, r.width, r.height);
    return buffer;
}

std::string Text(Size s)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f x %.4f", s.width, s.height);
    return buffer;
}

std::string KindsText(std::uint32_t kinds)
{
    static const std::pair<std::uint32_t, const char*> names[] = {
        {LayoutKind::Poster, "poster"},        {LayoutKind::NUpGrid, "grid"},
        {LayoutKind::TwoUp, "two-up"},         {LayoutKind::Scaling, "scaling"},
        {LayoutKind::BindingOffset, "offset"}, {LayoutKind::Mirror, "mirror"},
        {LayoutKind::QuarterTurns, "turns"},
    };
    std::string text;
    for (const auto& [bit, name] : names) {
        if (kinds & bit) {
            text += text.empty() ? name : std::string("+") + name;
        }
    }
    return text.empty() ? "none" : text;
}

void PrintMarks(const SheetLayout& layout)
{
    std::vector<MarkLine> lines;
    if (layout.marks == SheetMarkKind::BorderLines) {
        std::printf("  border lines (%s), %u columns x %u rows over %s\n",
                    layout.borderLine == NUpBorderLine::BreakLine ? "broken" : "solid", layout.markColumns,
                    layout.markRows, Text(layout.markArea).c_str());
        lines = BorderLineSegments(layout.markArea, layout.markColumns, layout.markRows);
    } else if (layout.marks == SheetMarkKind::CutOutMarks) {
        std::printf("  cut-out marks over %s\n", Text(layout.markArea).c_str());
        lines = CutOutMarkSegments(layout.markArea);
    }
    for (const MarkLine& line : lines) {
        std::printf("    line (%.4f, %.4f) to (%.4f, %.4f)\n", line.from.x, line.from.y, line.to.x,
                    line.to.y);
    }
}

void PrintLayout(std::size_t number, const OutputPage& page, const SheetLayout& layout)
{
    std::printf("output page %zu: index %u, pages", number, page.index);
    for (std::int32_t p : page.pages) {
        if (p < 0) {
            std::printf(" blank");
        } else {
            std::printf(" %d", p + 1);
        }
    }
    std::printf("\n");
    if (layout.untouched) {
        std::printf("  nothing to edit; size %s\n", Text(layout.outputSize).c_str());
        return;
    }
    std::printf("  %s%s%s\n", layout.composed ? "composed into a top canvas" : "visuals edited in place",
                layout.twoUp ? ", two-up sheet" : "", layout.laterTile ? ", later poster tile" : "");
    if (layout.scaled) {
        std::printf("  fitted to %s\n", Text(layout.scaledSize).c_str());
    }
    std::size_t cellPage = 0;
    for (std::size_t i = 0; i < layout.cells.size(); ++i) {
        const CellLayout& cell = layout.cells[i];
        while (cellPage < page.pages.size() && page.pages[cellPage] < 0) {
            ++cellPage;
        }
        if (layout.composed && cellPage < page.pages.size()) {
            std::printf("  cell %zu (page %d):", i, page.pages[cellPage++] + 1);
        } else {
            std::printf("  %s:", layout.composed ? "cell" : "every visual");
        }
        const LayoutPlacement& p = cell.placement;
        std::printf(" %s", KindsText(p.kinds).c_str());
        if (p.kinds & (LayoutKind::Poster | LayoutKind::NUpGrid)) {
            std::printf(" column %u row %u of %u", p.column, p.row, p.grid);
        } else if (p.kinds & LayoutKind::TwoUp) {
            std::printf(" half %u", p.column);
        } else if (p.kinds & LayoutKind::Scaling) {
            std::printf(" factor %.6f", p.scale);
        }
        std::printf("\n    matrix %s\n", cell.transform ? Text(*cell.transform).c_str() : "none");
        std::printf("    clip %s\n", cell.clip ? Text(*cell.clip).c_str() : "none");
    }
    if (layout.composed) {
        std::printf("  sheet %u of size %s, clip %s\n", layout.sheetNumber, Text(layout.sheetSize).c_str(),
                    Text(layout.sheetClip).c_str());
        std::printf("  sheet matrix %s\n",
                    layout.sheetTransform ? Text(*layout.sheetTransform).c_str() : "none");
        PrintMarks(layout);
    }
    if (layout.background != 0) {
        std::printf("  background #%08X\n", layout.background);
    }
    std::printf("  output size %s\n", Text(layout.outputSize).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const auto settings = ParseArguments(argc, argv);
    if (!settings) {
        std::fprintf(stderr,
                     "usage: %s [--page WxH] [--nup N --order ORDER] [--booklet] [--poster N] "
                     "[--scale PERCENT | --fit WxH] [--offset MM] ... (see the source)\n",
                     argv[0]);
        return 2;
    }
    LayoutPrinter transfer;
    transfer.SetXpsEditOption(settings->layout.option);
    const Size page{MillimetresToXpsUnits(settings->pageMillimetres.width),
                    MillimetresToXpsUnits(settings->pageMillimetres.height)};
    const bool landscape = settings->layout.landscape.value_or(page.width > page.height);
    const auto nUp = transfer.GetNUpAreaInfo(1).first;
    const std::uint32_t pages = settings->pages.value_or(transfer.IsBooklet() ? 4 : std::max(nUp, 1u));
    const auto posterSize = static_cast<std::uint32_t>(settings->layout.option.posterSettings.oneInNxNPages);
    const auto outputs = OutputPages(transfer, pages, posterSize);
    std::printf("page %s (%s), %u pages, %zu output pages\n", Text(page).c_str(),
                landscape ? "landscape" : "portrait", pages, outputs.size());
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (settings->sheet && *settings->sheet != i + 1) {
            continue;
        }
        const OutputPage& output = outputs[i];
        std::vector<Size> others;
        for (std::size_t k = 1; k < output.pages.size(); ++k) {
            if (output.pages[k] >= 0) {
                others.push_back(page);
            }
        }
        try {
            PrintLayout(i + 1, output, transfer.GetSheetLayout({page, output.index, landscape, others}));
        } catch (const Platform::Xps::XpsError& error) {
            std::fprintf(stderr, "output page %zu: %s\n", i + 1, error.what());
            return 1;
        }
    }
    return 0;
}
