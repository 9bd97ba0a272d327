// The slider view models over the project's printers: the brightness and contrast
// rows keep their names without the parameter, contrast always offers its five
// pictures, the tick geometry follows the range, and the graphics page's width
// changes move the labels by the step of the printer's range.
#include <gtest/gtest.h>

#include <string>

#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/ViewModels/OptionViewModelSession.h"
#include "Tasks/Shared/Localization.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

using Lumetra::Testing::OptionViewModelSession;
using Lumetra::Testing::TestPrinter;

class SliderViewModelsPrinterTest : public Lumetra::Testing::OptionViewModelSessionTest
{
  protected:
    // Opens the session for the printer named by the test parameter. It has to come first, because
    // the tests fetch their view models and models from that session.
    void SetUp() override { Open(); }
};

TEST_P(SliderViewModelsPrinterTest, BrightnessAndContrastKeepTheirNamesAndFollowTheirRange)
{
    auto* brightness = OptionViewModelSession::Get<BrightnessViewModel>();
    auto* contrast = OptionViewModelSession::Get<ContrastViewModel>();
    struct Row
    {
        BrightnessContrastViewModel* Slider;
        bool Offered;
        // Serves three purposes: the trace label, the tag that picks the slider to move, and both
        // map and key of the localized name.
        const char* Keyword;
    };
    const Row rows[] = {
        {brightness, OptionViewModelSession::Model<Models::Brightness>()->SupportFeature, "JobBrightness"},
        {contrast, OptionViewModelSession::Model<Models::Contrast>()->SupportFeature, "JobContrast"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Keyword);
        EXPECT_EQ(row.Slider->IsVisible(), row.Offered);
        EXPECT_FALSE(row.Slider->Header().isEmpty());
        EXPECT_EQ(row.Slider->GetTickNum(), 5);
        // Without the parameter there is no range to check, but the row must still carry its
        // localized name. The tick count of five was already checked above, as it does not depend
        // on the range.
        if (!row.Offered) {
            EXPECT_EQ(row.Slider->Header().toStdString(),
                      Tasks::Shared::Localization::GetInstance().LoadString(row.Keyword, row.Keyword));
            continue;
        }
        const double range = row.Slider->Maximum() - row.Slider->Minimum();
        // Stops the test here, because the range is a divisor in the margin checks below.
        ASSERT_GT(range, 0);
        // Five labels: the minimum, the quarter points and the maximum.
        EXPECT_EQ(row.Slider->TickFrequency(), static_cast<int>(range) / 4);
        // Widening the slider from 300 to 340 pixels moves the inner labels by
        // 40 / (range / 4) each, apart.
        AdjustRectanglePositions(brightness, contrast, 300, 340, row.Keyword);
        // The margins start at -30 and 30. A range of 40 gives a step of 40 / 10 = 4, hence -34
        // and 34. The second row also starts from 30, because the tag moved only the first row's
        // slider.
        EXPECT_DOUBLE_EQ(row.Slider->Position2ItemMargin().value(0), -30 - 40 / (range * 0.25));
        EXPECT_DOUBLE_EQ(row.Slider->Position4ItemMargin().value(0), 30 + 40 / (range * 0.25));
    }
    const QStringList pictures{
        "ms-appx:///Assets/Common/preview_contrast_1.svg", "ms-appx:///Assets/Common/preview_contrast_2.svg",
        "ms-appx:///Assets/Common/preview_contrast_3.svg", "ms-appx:///Assets/Common/preview_contrast_4.svg",
        "ms-appx:///Assets/Common/preview_contrast_5.svg"};
    // Outside the loop, so it holds for printers without contrast too. The comparison covers the
    // order of the pictures as well as their names.
    EXPECT_EQ(contrast->ImageSources(), pictures);
}

TEST_P(SliderViewModelsPrinterTest, LevelSlidersHaveOneTickPerUnit)
{
    struct Row
    {
        LevelSliderViewModel* Slider;
        bool Offered;
        const char* Name;
    };
    const Row rows[] = {
        {OptionViewModelSession::Get<DensityAdjustmentLevelViewModel>(),
         OptionViewModelSession::Model<Models::DensityAdjustmentLevel>()->SupportFeature, "density"},
        {OptionViewModelSession::Get<ReduceSmudgeLevelViewModel>(),
         OptionViewModelSession::Model<Models::ReduceSmudgeLevel>()->SupportFeature, "reduce smudge"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.Slider->IsVisible(), row.Offered);
        if (!row.Offered) {
            continue;
        }
        // Each bound is cut to a whole number before the subtraction: 1.5 to 9.4 gives 9 - 1 = 8,
        // while cutting the difference of 7.9 would give 7.
        const int ticks = static_cast<int>(row.Slider->Maximum()) - static_cast<int>(row.Slider->Minimum());
        EXPECT_EQ(row.Slider->GetTickNum(), ticks);
        // One tick would divide by zero, so one or none gives 0. The division is in whole numbers:
        // 2 ticks give 2, and 12 ticks give 12 / 11 = 1.
        EXPECT_EQ(row.Slider->TickFrequency(), ticks > 1 ? ticks / (ticks - 1) : 0);
    }
}

// Runs both tests once for each of the three printers, six runs in all; the name becomes the
// parameter of the session.
INSTANTIATE_TEST_SUITE_P(OwnPrinters, SliderViewModelsPrinterTest,
                         ::testing::Values("a4-mono-laser", "letter-colour-laser",
                                           "photo-inkjet-borderless"));

} // namespace
} // namespace Lumetra::ViewModels
