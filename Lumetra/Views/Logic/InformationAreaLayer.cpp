/*
 * Turns a layer name into the description a drawing routine needs. ParseInformationAreaLayer
 * splits the name at underscores, takes the first part as the kind, and lets ReadBinding and
 * ReadPages fill the rest of one shared layer. These helpers may have written some fields before
 * they return false, so the parser drops the whole layer on any failure.
 */
#include "Lumetra/Views/Logic/InformationAreaLayer.h"

#include <charconv>
#include <cmath>

namespace Lumetra::Views::Logic {

namespace {

// Gives at least one part, and an empty one between two adjacent underscores: "Frame__eco" yields
// "Frame", "" and "eco".
std::vector<std::string_view> Split(std::string_view name)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = name.find('_', start);
        parts.push_back(name.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

std::optional<int> Number(std::string_view text)
{
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number of 1 or more. "4x" fails because parsing stops before the
    // end, "0" fails the lower bound, and a value too large for int sets the error.
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

SheetEdge EdgeOfLetter(char letter)
{
    switch (letter) {
    case 'L':
        return SheetEdge::Left;
    case 'R':
        return SheetEdge::Right;
    case 'T':
        return SheetEdge::Top;
    case 'B':
        return SheetEdge::Bottom;
    default:
        return SheetEdge::None;
    }
}

// "LongEdgeL", "ShortEdgeT", "LeftBinding" ...
bool ReadBinding(std::string_view part, InformationAreaLayer& layer)
{
    struct Booklet
    {
        std::string_view Name;
        SheetEdge Edge;
    };
    static constexpr Booklet kBooklets[] = {{"LeftBinding", SheetEdge::Left},
                                            {"RightBinding", SheetEdge::Right},
                                            {"TopBinding", SheetEdge::Top},
                                            {"BottomBinding", SheetEdge::Bottom}};
    for (const auto& booklet : kBooklets) {
        if (part == booklet.Name) {
            layer.TwoSided = true;
            layer.Booklet = true;
            layer.BindingEdge = booklet.Edge;
            return true;
        }
    }
    // "LongEdgeL" has 9 characters and "ShortEdgeT" has 10, the last being the edge letter. A bare
    // "ShortEdge" also has 9, but its final 'e' maps to None, so it is refused below.
    if ((part.starts_with("LongEdge") || part.starts_with("ShortEdge")) &&
        (part.size() == 9 || part.size() == 10)) {
        layer.TwoSided = true;
        layer.BindingEdge = EdgeOfLetter(part.back());
        return layer.BindingEdge != SheetEdge::None;
    }
    return false;
}

// Cells in reading order for the direction code ("L", "R", "T", or a pair).
std::vector<int> CellOrder(int columns, int rows, std::string_view direction)
{
    // For a grid of 2 x 2, "R" gives 1, 0, 3, 2 and "RB" gives 1, 3, 0, 2. A code matching neither
    // test runs row by row from the left, so ReadPages checks the code with IsDirection first.
    const bool columnFirst = direction == "T" || direction == "TB" || direction == "LB" || direction == "RB";
    const bool rightToLeft = direction == "R" || direction == "RL" || direction == "RB";
    std::vector<int> order;
    if (columnFirst) {
        for (int c = 0; c < columns; ++c) {
            const int column = rightToLeft ? columns - 1 - c : c;
            for (int row = 0; row < rows; ++row) {
                order.push_back(row * columns + column);
            }
        }
    } else {
        for (int row = 0; row < rows; ++row) {
            for (int c = 0; c < columns; ++c) {
                order.push_back(row * columns + (rightToLeft ? columns - 1 - c : c));
            }
        }
    }
    return order;
}

bool IsDirection(std::string_view code)
{
    for (const std::string_view known : {"", "L", "R", "T", "LR", "RL", "TB", "LB", "RB"}) {
        if (code == known) {
            return true;
        }
    }
    return false;
}

// "1in1", "2in1", "2in1L", "4in1T", "9in1LR", "1in3x3".
bool ReadPages(std::string_view part, bool pageLandscape, InformationAreaLayer& layer)
{
    const auto in = part.find("in");
    if (in == std::string_view::npos) {
        return false;
    }
    const auto pages = Number(part.substr(0, in));
    std::string_view rest = part.substr(in + 2);
    if (!pages) {
        return false;
    }
    // A poster such as "1in3x3" is one page over equal sides. A missing or bad second side is an
    // empty optional, which differs from the valid first one and so is refused too. PagesPerSheet
    // and the grid keep their defaults.
    if (const auto cross = rest.find('x'); cross != std::string_view::npos) {
        const auto side = Number(rest.substr(0, cross));
        if (*pages != 1 || !side || Number(rest.substr(cross + 1)) != side) {
            return false;
        }
        layer.Landscape = pageLandscape;
        layer.PosterSide = *side;
        return true;
    }
    if (!rest.starts_with('1')) {
        return false;
    }
    const std::string_view direction = rest.substr(1);
    if (!IsDirection(direction)) {
        return false;
    }
    layer.PagesPerSheet = *pages;
    // Two pages go side by side on the sheet turned.
    layer.Landscape = *pages == 2 ? !pageLandscape : pageLandscape;
    // A portrait page with "2in1RL" gets a landscape sheet of 2 columns and 1 row, with order 1,
    // 0. A landscape page gets a portrait sheet of 1 column and 2 rows.
    if (*pages == 1) {
        layer.Columns = layer.Rows = 1;
    } else if (*pages == 2) {
        layer.Columns = layer.Landscape ? 2 : 1;
        layer.Rows = layer.Landscape ? 1 : 2;
    } else {
        // "9in1LR" keeps 9 in PagesPerSheet while Order holds four cells, so loops over the cells
        // must go by Order or the grid, not by the page count.
        layer.Columns = layer.Rows = 2;
    }
    layer.Order = CellOrder(layer.Columns, layer.Rows, direction);
    return true;
}

} // namespace

std::optional<InformationAreaLayer> ParseInformationAreaLayer(std::string_view name)
{
    const auto parts = Split(name);
    InformationAreaLayer layer;
    // This check comes first because parts[1] and parts[2] are read below without another size
    // test.
    if (parts.size() < 3 || parts[1].empty()) {
        return std::nullopt;
    }
    const bool pageLandscape = parts[1].find("Landscape") != std::string_view::npos;
    layer.Landscape = pageLandscape;
    if (parts[0] == "Frame") {
        // Tested before the page part, since "eco" holds no page count and ReadPages would refuse
        // it.
        if (parts.size() == 3 && parts[2] == "eco") {
            layer.Kind = LayerKind::Eco;
            return layer;
        }
        layer.Kind = LayerKind::Frame;
        // The binding is optional and sits before the page part: three parts mean none, four mean
        // parts[2] must be one.
        if (parts.size() == 4 && !ReadBinding(parts[2], layer)) {
            return std::nullopt;
        }
        if (parts.size() > 4 || !ReadPages(parts.back(), pageLandscape, layer)) {
            return std::nullopt;
        }
        return layer;
    }
    if (parts.size() != 4 && parts.size() != 5) {
        return std::nullopt;
    }
    layer.Kind = LayerKind::Document;
    // Any other first part leaves the content at Text.
    if (parts[0] == "Photo") {
        layer.Content = PageContent::Photo;
    } else if (parts[0] == "DocPhoto") {
        layer.Content = PageContent::TextAndPhoto;
    }
    if (parts[2] != "Color" && parts[2] != "Mono") {
        return std::nullopt;
    }
    layer.Color = parts[2] == "Color";
    if (parts.size() == 5 && !ReadBinding(parts[3], layer)) {
        return std::nullopt;
    }
    // Only a Frame layer may describe a poster; "1in2x2" in a document name is refused.
    if (!ReadPages(parts.back(), pageLandscape, layer) || layer.PosterSide != 0) {
        return std::nullopt;
    }
    return layer;
}

} // namespace Lumetra::Views::Logic
