/*
 * Does the arithmetic of the preview page without holding state of its own. The fit rate from
 * FitToScreenScalingRate drives the zoom choice and the buttons while the view is fitted; once
 * zoomed, the current scale does. A drag keeps its state in the caller's Drag.
 */
#include "Lumetra/Views/Logic/PreviewGeometry.h"

#include <algorithm>
#include <sstream>

namespace Lumetra::Views::Logic {

double ZoomStepToScalingRate(ZoomStep step)
{
    return static_cast<double>(static_cast<int>(step)) / FitToScreenScaling;
}

namespace {

Size Available(Size area, Margins panel)
{
    return {area.Width - panel.Left - panel.Right, area.Height - panel.Top - panel.Bottom};
}

}  // namespace

double FitToScreenScalingRate(Size area, Margins panel, Size image)
{
    if (image.Width <= 0 || image.Height <= 0) {
        return 0;
    }
    const Size available = Available(area, panel);
    // The tighter direction decides. An image of 1600 x 1000 in a free area of 800 x 600 gives 4 *
    // min(0.5, 0.6) = 2.0, and ShownPageWidth turns that back into 800.
    return FitToScreenScaling * std::min(available.Width / image.Width, available.Height / image.Height);
}

double ZoomInScale(bool fitted, double fitRate, double currentScale)
{
    if (fitted) {
        // Picks the first step above the fit rate, up to 2.0: 0.7 leads to 1.0 and 1.3 to 2.0.
        if (fitRate < 0.5) {
            return 0.5;
        }
        return fitRate < 1.0 ? 1.0 : 2.0;
    }
    // Exact comparison works because 0.5, 1.0 and 2.0 have exact binary forms.
    return currentScale == 0.5 ? 1.0 : 2.0;
}

double ZoomOutScale(bool fitted, double fitRate, double currentScale)
{
    if (fitted) {
        if (fitRate >= 2.0) {
            return 2.0;
        }
        return fitRate >= 1.0 ? 1.0 : 0.5;
    }
    return currentScale == 2.0 ? 1.0 : 0.5;
}

ZoomButtons FittedZoomButtons(double fitRate, bool isNotFitToScreen)
{
    ZoomButtons buttons;
    if (fitRate > 0.5) {
        buttons.ZoomIn = fitRate < 2.0;
        buttons.ZoomOut = true;
    } else {
        buttons.ZoomIn = true;
        buttons.ZoomOut = false;
    }
    buttons.FitToScreen = isNotFitToScreen;
    return buttons;
}

ZoomButtons ZoomedZoomButtons(double scale, bool isNotFitToScreen, ZoomButtons current)
{
    ZoomButtons buttons = current;
    if (scale == 1.0) {
        buttons.ZoomIn = true;
        buttons.ZoomOut = true;
    } else if (scale == 2.0) {
        buttons.ZoomIn = false;
        buttons.ZoomOut = true;
    } else if (scale == 0.5) {
        buttons.ZoomIn = true;
        buttons.ZoomOut = false;
    }
    buttons.FitToScreen = isNotFitToScreen;
    return buttons;
}

std::string FrameThickness(bool fitted, double scale)
{
    if (fitted || scale <= 0) {
        return "1";
    }
    std::ostringstream text;
    text << 3.0 / scale;
    return text.str();
}

double ShownPageWidth(double imageWidth, double scale)
{
    return imageWidth * scale / FitToScreenScaling;
}

double CenteringOffset(double imageWidth, double scale, double titleBarWidth, double pageListWidth,
                       Margins panel)
{
    const double shown = ShownPageWidth(imageWidth, scale);
    // With a title bar of 1000, a list of 200 and side margins of 20 each, 760 is free; a page
    // shown 400 wide is moved by 180.
    const double free = titleBarWidth - pageListWidth - panel.Left - panel.Right;
    return shown < free ? (free - shown) * 0.5 : 0;
}

FittedSize FitRule(bool sizeIsAutomatic, Size actual, Size area, Margins panel)
{
    const Size available = Available(area, panel);
    if (sizeIsAutomatic) {
        return {std::nullopt, available.Height};
    }
    // Compares the aspect ratios by cross-multiplying, which avoids a division by a zero size. 400
    // x 200 in 800 x 600 gives 160000 <= 240000, so the width is bound.
    if (actual.Height * available.Width <= actual.Width * available.Height) {
        return {available.Width, std::nullopt};
    }
    return {std::nullopt, available.Height};
}

std::optional<Size> DragTranslation(Drag& drag, double x, double y)
{
    // The start point is never cleared here, so each new drag needs a fresh one.
    if (!drag.StartX || !drag.StartY) {
        drag.StartX = x;
        drag.StartY = y;
        return std::nullopt;
    }
    return Size{drag.OriginalX + x - *drag.StartX, drag.OriginalY + y - *drag.StartY};
}

std::u16string ShortenTitle(const std::u16string& name, const std::u16string& suffix, double windowWidth,
                            const std::function<double(const std::u16string&)>& measure)
{
    const double limit = windowWidth - 202;
    std::u16string title = name + suffix;
    for (std::size_t k = 1; measure(title) >= limit; ++k) {
        // Stops before the unsigned length below could wrap; the title may then still be too wide.
        if (name.size() <= k + 1) {
            break;
        }
        // Cuts from the full name each round, so the dots appear once. The first round drops two
        // characters: "report" becomes "repo...", then "rep...".
        title = name.substr(0, name.size() - k - 1) + u"..." + suffix;
    }
    return title;
}

}  // namespace Lumetra::Views::Logic
