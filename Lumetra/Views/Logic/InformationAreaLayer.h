#pragma once

// What a layer of the information area's result picture shows, read from the
// layer's name ("Photo_Landscape_Color_ShortEdgeL_4in1L", "Frame_Portrait_2in1LR",
// "Frame_Portrait_eco" ...), so that every name the area composes has a picture
// without a file of its own. Qt-free.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumetra::Views::Logic {

enum class LayerKind
{
    Document, // the sheet and the pages on it
    Frame,    // the sheet's outline marks: page borders and order, binding, fold, poster cuts
    Eco,      // the toner or ink saving mark
};

enum class SheetEdge
{
    None,
    Left,
    Right,
    Top,
    Bottom,
};

enum class PageContent
{
    Text,          // lines of text (a document, or no document kind)
    Photo,         // a picture
    TextAndPhoto,  // text above a picture
};

struct InformationAreaLayer
{
    LayerKind Kind = LayerKind::Document;
    // The sheet as drawn: two pages per sheet (and a booklet) turn the page's
    // orientation.
    bool Landscape = false;
    PageContent Content = PageContent::Text;
    bool Color = false;
    // Two-sided or booklet printing: the sheet has a printed back.
    bool TwoSided = false;
    // The bound edge of a two-sided sheet, or the fold's side of a booklet.
    SheetEdge BindingEdge = SheetEdge::None;
    bool Booklet = false;
    // The pages the sheet holds (a frame with more than four draws the grid of
    // four, as the document layer does, and names the number).
    int PagesPerSheet = 1;
    // The pages on the sheet: a grid, and for each page in reading order the
    // index of its cell (cells counted row by row from the top left).
    int Columns = 1;
    int Rows = 1;
    std::vector<int> Order{0};
    // A poster: the sheet is cut into PosterSide x PosterSide parts (0: none).
    int PosterSide = 0;
};

// The layer a name describes; nothing for a name the information area never
// composes.
std::optional<InformationAreaLayer> ParseInformationAreaLayer(std::string_view name);

} // namespace Lumetra::Views::Logic
