#pragma once

// Where the watermark and header-and-footer pages place their preview text or
// picture on the miniature page, and how the watermark list moves its
// selection with the arrow keys. Qt-free.
//
// The miniature page is 108 by 150 units upright and 150 by 108 lying. A
// watermark position runs from -100 to 100 on each axis: (0, 0) puts the
// element's centre on the page's centre, ±100 reaches the page's edges, and a
// positive vertical position moves the element up.

#include <optional>
#include <string_view>

namespace Lumetra::Views {

// The element's top-left corner on the miniature page (its margin).
struct PreviewMargin
{
    double Left = 0;
    double Top = 0;
    bool operator==(const PreviewMargin&) const = default;
};

// A watermark element of the given rendered size whose centre sits at the
// watermark position (x, y).
PreviewMargin PlaceWatermarkElement(bool portrait, double width, double height, int x, int y);

// The picture of a stored watermark on the edit page: its preview size comes
// from the picture's pixel size (400 pixels are 50 units at 100 %) and the
// record's scaling in percent, its centre from the record's position.
PreviewMargin PlaceWatermarkPicture(bool portrait, double pictureWidth, double pictureHeight, int scaling, int x,
                                    int y);

// The header-and-footer text of the given size: at the top or the bottom of
// the page, and at its left, centre or right by the horizontal option's name
// ("Left", "Center", "Right"). Nothing for another name: the text stays where
// it is. With both positions given the bottom one holds.
std::optional<PreviewMargin> PlaceHeaderFooterText(std::string_view positionX, bool top, bool bottom, double width,
                                                   double height);

enum class ListKey
{
    Up,
    Down,
    Other,
};

// The watermark list's arrow keys: Down selects the next entry unless the
// selected one is the last, Up the previous unless it is the first; both keys
// are taken by the list either way (the selection stays and keeps the focus).
// Nothing for other keys, which the list handles as every control does.
std::optional<int> ListKeyStep(ListKey key, int selectedIndex, int count);

}  // namespace Lumetra::Views
