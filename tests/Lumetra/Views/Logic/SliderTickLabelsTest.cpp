// The tick labels under the graphics page's sliders: the values they name, and
// which width changes of a slider move them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lumetra/Views/Logic/SliderTickLabels.h"

namespace Lumetra::Views {
namespace {

TEST(SliderTickLabelsTest, FiveTicksNameTheEndsTheQuarterPointsAndTheMiddle)
{
    struct Row
    {
        double Minimum;
        double Maximum;
        int Ticks;
        std::vector<std::string> Texts;
    };
    const Row rows[] = {
        {-10, 10, 5, {"-10", "-5", "0", "5", "10"}},
        {-20, 20, 5, {"-20", "-10", "0", "10", "20"}},
        // Quarter points between whole numbers keep their fraction.
        {-5, 5, 5, {"-5", "-2.5", "0", "2.5", "5"}},
        {0, 3, 5, {"0", "0.75", "1.5", "2.25", "3"}},
        // A third of the range is rounded to two decimals; the last tick is the
        // maximum itself.
        {0, 1, 4, {"0", "0.33", "0.67", "1"}},
        // No range (the parameter is not offered): every tick names the one value,
        // and no tick reads "-0".
        {0, 0, 5, {"0", "0", "0", "0", "0"}},
        {-0.001, 0.001, 3, {"0", "0", "0"}},
        {3, 3, 1, {"3"}},
        {1, 9, 1, {"1", "9"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Minimum) + ".." + std::to_string(row.Maximum));
        EXPECT_EQ(TickLabelTexts(row.Minimum, row.Maximum, row.Ticks), row.Texts);
    }
}

TEST(SliderTickLabelsTest, OnlyAResizeOfALaidOutSliderMovesTheLabels)
{
    struct Row
    {
        double Previous;
        double New;
        bool Moves;
    };
    const Row rows[] = {
        {300, 340, true}, {340, 300, true}, {300, 300, true},
        // The first layout grows the slider from nothing.
        {0, 300, false},
        // A collapsed slider is laid out anew when it returns.
        {300, 0, false},  {0, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Previous) + " -> " + std::to_string(row.New));
        EXPECT_EQ(MovesTickLabels(row.Previous, row.New), row.Moves);
    }
}

} // namespace
} // namespace Lumetra::Views
