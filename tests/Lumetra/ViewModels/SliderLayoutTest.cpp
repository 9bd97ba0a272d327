// The tick labels under the brightness and contrast sliders: the labels at the
// second and fourth tick move with the slider's width by a quarter of the width
// change per unit of the range, and the graphics page hands a width change to the
// slider named by its tag.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <cmath>
#include <string>
#include <vector>

#include "Lumetra/ViewModels/SliderOptionViewModels.h"

namespace Lumetra::ViewModels {
namespace {

double Left(const QList<double>& margin)
{
    return margin.value(0);
}

bool RestAreZero(const QList<double>& margin)
{
    return margin.size() == 4 && margin[1] == 0 && margin[2] == 0 && margin[3] == 0;
}

TEST(SliderLayoutTest, WidthChangesMoveTheInnerLabelsByTheStepOfTheRange)
{
    struct Row
    {
        const char* Case;
        double Minimum;
        double Maximum;
        std::vector<std::pair<double, double>> Widths; // previous, new
        double Position2Left;
        double Position4Left;
    };
    const Row rows[] = {
        // 40 pixels over a range of 40: a step of 4.
        {"widened 300 to 340", -20, 20, {{300, 340}}, -34, 34},
        {"narrowed 340 to 300", -20, 20, {{340, 300}}, -26, 26},
        {"no change", -20, 20, {{300, 300}}, -30, 30},
        // The steps add up over calls, and a return to the first width undoes them.
        {"widened twice", -20, 20, {{300, 340}, {340, 380}}, -38, 38},
        {"there and back", -20, 20, {{300, 340}, {340, 300}}, -30, 30},
        {"range of 10", -5, 5, {{300, 310}}, -34, 34},
        {"range of 20 from 0", 0, 20, {{200, 250}}, -40, 40},
        // Without a range (the parameter is not offered) the labels stay.
        {"no range", 0, 0, {{300, 340}}, -30, 30},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        BrightnessViewModel brightness;
        brightness.SetMinimum(row.Minimum);
        brightness.SetMaximum(row.Maximum);
        EXPECT_EQ(brightness.Position2ItemMargin(), (QList<double>{-30, 0, 0, 0}));
        EXPECT_EQ(brightness.Position4ItemMargin(), (QList<double>{30, 0, 0, 0}));
        QSignalSpy second(&brightness, &BrightnessViewModel::Position2ItemMarginChanged);
        QSignalSpy fourth(&brightness, &BrightnessViewModel::Position4ItemMarginChanged);
        for (const auto& [previous, next] : row.Widths) {
            AdjustRectanglePositions(&brightness, nullptr, previous, next, "JobBrightness");
        }
        EXPECT_TRUE(std::isfinite(Left(brightness.Position2ItemMargin())));
        EXPECT_DOUBLE_EQ(Left(brightness.Position2ItemMargin()), row.Position2Left);
        EXPECT_DOUBLE_EQ(Left(brightness.Position4ItemMargin()), row.Position4Left);
        EXPECT_TRUE(RestAreZero(brightness.Position2ItemMargin()));
        EXPECT_TRUE(RestAreZero(brightness.Position4ItemMargin()));
        // Every call gives both labels a new margin, also an unchanged one.
        EXPECT_EQ(second.count(), static_cast<int>(row.Widths.size()));
        EXPECT_EQ(fourth.count(), static_cast<int>(row.Widths.size()));
    }
}

TEST(SliderLayoutTest, TheGraphicsPageMovesOnlyTheSliderItsTagNames)
{
    struct Row
    {
        const char* Tag;
        bool MovesBrightness;
        bool MovesContrast;
    };
    const Row rows[] = {
        {"JobBrightness", true, false},  {"JobContrast", false, true},
        {"JobColorMode", false, false},  {"", false, false},
        {"jobbrightness", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Tag);
        BrightnessViewModel brightness;
        ContrastViewModel contrast;
        for (BrightnessContrastViewModel* slider : {static_cast<BrightnessContrastViewModel*>(&brightness),
                                                    static_cast<BrightnessContrastViewModel*>(&contrast)}) {
            slider->SetMinimum(-20);
            slider->SetMaximum(20);
        }
        AdjustRectanglePositions(&brightness, &contrast, 300, 340, row.Tag);
        EXPECT_DOUBLE_EQ(Left(brightness.Position2ItemMargin()), row.MovesBrightness ? -34 : -30);
        EXPECT_DOUBLE_EQ(Left(brightness.Position4ItemMargin()), row.MovesBrightness ? 34 : 30);
        EXPECT_DOUBLE_EQ(Left(contrast.Position2ItemMargin()), row.MovesContrast ? -34 : -30);
        EXPECT_DOUBLE_EQ(Left(contrast.Position4ItemMargin()), row.MovesContrast ? 34 : 30);
    }
}

TEST(SliderLayoutTest, ADensityRangeOfMinusSixToSixHasTwelveTicks)
{
    DensityAdjustmentLevelViewModel density;
    density.SetMinimum(-6);
    density.SetMaximum(6);
    EXPECT_EQ(density.GetTickNum(), 12);
    ReduceSmudgeLevelViewModel smudge;
    smudge.SetMinimum(1);
    smudge.SetMaximum(9.9);
    EXPECT_EQ(smudge.GetTickNum(), 8);
}

} // namespace
} // namespace Lumetra::ViewModels
