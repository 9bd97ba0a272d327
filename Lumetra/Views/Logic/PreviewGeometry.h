#pragma once

// The geometry of the job preview page: fitting the rendered page into the
// preview area, the three zoom factors and the buttons that reach them,
// centring the zoomed page, dragging it, and shortening the title to the
// window. Zoom factors are in the units of 0.5, 1.0 and 2.0, where the fitted
// view holds FitToScreenScaling. Qt-free.

#include <functional>
#include <optional>
#include <string>

namespace Lumetra::Views::Logic {

// The scale of the fitted view and the divisor of the zoom steps.
inline constexpr double FitToScreenScaling = 4.0;

enum class ZoomStep
{
    Step050 = 2,
    Step100 = 4,
    Step200 = 8
};

// The step's value divided by FitToScreenScaling: 0.5, 1.0, 2.0.
double ZoomStepToScalingRate(ZoomStep step);

struct Margins
{
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

struct Size
{
    double Width = 0;
    double Height = 0;
};

// The zoom factor at which the whole page (`image`, in pixels with its frame)
// fits the area less the panel's margins.
double FitToScreenScalingRate(Size area, Margins panel, Size image);

// The next zoom factor. From the fitted view the fit rate chooses; from a
// panned or zoomed view the current scale does.
double ZoomInScale(bool fitted, double fitRate, double currentScale);
double ZoomOutScale(bool fitted, double fitRate, double currentScale);

struct ZoomButtons
{
    bool ZoomIn = false;
    bool ZoomOut = false;
    bool FitToScreen = false;
};

// The buttons of the fitted view (Fit enabled exactly when the view is not
// fitted, as after a drag).
ZoomButtons FittedZoomButtons(double fitRate, bool isNotFitToScreen);
// The buttons of a zoomed view by its scale; another scale keeps `current`'s
// zoom buttons. Fit as above.
ZoomButtons ZoomedZoomButtons(double scale, bool isNotFitToScreen, ZoomButtons current);

// Opacity of a button: 1.0 enabled, 0.5 disabled.
inline double ButtonOpacity(bool enabled)
{
    return enabled ? 1.0 : 0.5;
}

// The page frame's thickness as text: "1" fitted, else 3 / scale ("6", "3", "1.5").
std::string FrameThickness(bool fitted, double scale);

// The width of the page shown at `scale` with automatic size.
double ShownPageWidth(double imageWidth, double scale);
// The horizontal offset that centres the shown page in the free width (the
// title bar's width less the page list and the panel's margins); 0 when the
// page is as wide as that or wider.
double CenteringOffset(double imageWidth, double scale, double titleBarWidth, double pageListWidth,
                       Margins panel);

// The render control's size in the fitted view; nothing is automatic.
struct FittedSize
{
    std::optional<double> Width;
    std::optional<double> Height;
};
FittedSize FitRule(bool sizeIsAutomatic, Size actual, Size area, Margins panel);

// The pointer drag of the page: the translation at press, the first position
// seen (none until the first move), and the translation of a later move.
struct Drag
{
    double OriginalX = 0;
    double OriginalY = 0;
    std::optional<double> StartX;
    std::optional<double> StartY;
};
// Records the start point on the first move and gives nothing; later moves give
// the translation.
std::optional<Size> DragTranslation(Drag& drag, double x, double y);

// The title: `name` + `suffix` while it fits under `windowWidth` - 202 as
// `measure` sees it; else the name loses one more character per round,
// followed by "...", until it fits or only its first character is left. Names
// of one or two characters are never shortened. Lengths count UTF-16 units.
std::u16string ShortenTitle(const std::u16string& name, const std::u16string& suffix, double windowWidth,
                            const std::function<double(const std::u16string&)>& measure);

}  // namespace Lumetra::Views::Logic
