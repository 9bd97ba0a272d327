#include "Lumetra/Views/Logic/WatermarkPreviewPlacement.h"

namespace Lumetra::Views {

namespace {

// The page's centre and the units one position step moves along each side.
constexpr double kShortSideCentre = 54.0;
constexpr double kLongSideCentre = 75.0;
constexpr double kShortSideStep = 0.54;
constexpr double kLongSideStep = 0.75;

PreviewMargin PlaceByHalfSize(bool portrait, double halfWidth, double halfHeight, int x, int y)
{
    if (portrait) {
        return {kShortSideCentre - halfWidth + x * kShortSideStep, kLongSideCentre - halfHeight - y * kLongSideStep};
    }
    return {kLongSideCentre - halfWidth + x * kLongSideStep, kShortSideCentre - halfHeight - y * kShortSideStep};
}

}  // namespace

PreviewMargin PlaceWatermarkElement(bool portrait, double width, double height, int x, int y)
{
    return PlaceByHalfSize(portrait, width * 0.5, height * 0.5, x, y);
}

PreviewMargin PlaceWatermarkPicture(bool portrait, double pictureWidth, double pictureHeight, int scaling, int x,
                                    int y)
{
    const double factor = 50.0 * scaling * 0.01 * 0.5;
    return PlaceByHalfSize(portrait, pictureWidth / 400.0 * factor, pictureHeight / 400.0 * factor, x, y);
}

std::optional<PreviewMargin> PlaceHeaderFooterText(std::string_view positionX, bool top, bool bottom, double width,
                                                   double height)
{
    double left = 0;
    if (positionX == "Left") {
        left = 2.0;
    } else if (positionX == "Center") {
        left = 53.0 - width * 0.5;
    } else if (positionX == "Right") {
        left = 106.0 - width;
    } else {
        return std::nullopt;
    }
    if (bottom) {
        return PreviewMargin{left, 147.0 - height};
    }
    if (top) {
        return PreviewMargin{left, 3.0};
    }
    return std::nullopt;
}

std::optional<int> ListKeyStep(ListKey key, int selectedIndex, int count)
{
    switch (key) {
    case ListKey::Down:
        return selectedIndex + 1 < count ? selectedIndex + 1 : selectedIndex;
    case ListKey::Up:
        return selectedIndex > 0 ? selectedIndex - 1 : selectedIndex;
    case ListKey::Other:
        break;
    }
    return std::nullopt;
}

}  // namespace Lumetra::Views
