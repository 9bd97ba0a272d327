#include "Lumetra/Views/Logic/SliderTickLabels.h"

#include <charconv>
#include <cmath>

namespace Lumetra::Views {

namespace {

// Two decimals at most; the process's locale plays no part.
std::string NumberText(double value)
{
    double rounded = std::round(value * 100.0) / 100.0;
    if (rounded == 0.0) {
        rounded = 0.0;  // no "-0"
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 2);
    std::string written(text, result.ptr);
    while (written.ends_with('0')) {
        written.pop_back();
    }
    if (written.ends_with('.')) {
        written.pop_back();
    }
    return written;
}

}  // namespace

std::vector<std::string> TickLabelTexts(double minimum, double maximum, int tickCount)
{
    if (tickCount < 2) {
        if (minimum == maximum) {
            return {NumberText(minimum)};
        }
        return {NumberText(minimum), NumberText(maximum)};
    }
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(tickCount));
    const double spacing = (maximum - minimum) / (tickCount - 1);
    for (int tick = 0; tick < tickCount; ++tick) {
        // The last tick is the maximum itself, not a sum that missed it.
        texts.push_back(NumberText(tick == tickCount - 1 ? maximum : minimum + spacing * tick));
    }
    return texts;
}

bool MovesTickLabels(double previousWidth, double newWidth)
{
    return previousWidth != 0.0 && newWidth != 0.0;
}

}  // namespace Lumetra::Views
