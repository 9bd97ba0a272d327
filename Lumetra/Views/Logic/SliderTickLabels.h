#pragma once

// The tick labels under the graphics page's brightness and contrast sliders: what
// they read and when a change of the slider's width moves them. Qt-free.

#include <string>
#include <vector>

namespace Lumetra::Views {

// The values under the ticks of a slider from `minimum` to `maximum` with
// `tickCount` ticks spread evenly (the ends included), lowest first, written
// without trailing zeros and with "." as decimal separator ("-10", "-2.5", "0").
// With fewer than two ticks the ends are named (once when they are equal).
std::vector<std::string> TickLabelTexts(double minimum, double maximum, int tickCount);

// Whether a slider whose rendered width went from `previousWidth` to `newWidth`
// moves its tick labels: not on its first layout, when it grows from width 0,
// and not when it collapses to 0 (it is then laid out anew when it returns).
bool MovesTickLabels(double previousWidth, double newWidth);

}  // namespace Lumetra::Views
