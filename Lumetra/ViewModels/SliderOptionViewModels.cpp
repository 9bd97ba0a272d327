/*
 * Fits slider rows to their page: header text, preview pictures, tick count and the places of two
 * labels. When the width changes, the free function picks the view model by tag, and that one
 * shifts its label margins by the difference and notifies the page.
 */
#include "Lumetra/ViewModels/SliderOptionViewModels.h"

#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

// -------------------------------------------------------- brightness, contrast

BrightnessContrastViewModel::BrightnessContrastViewModel() = default;

BrightnessContrastViewModel::~BrightnessContrastViewModel() = default;

void BrightnessContrastViewModel::NavigatedTo()
{
    if (!m_model->SupportFeature) {
        // The page names the row also without the parameter.
        const std::string keyword = m_model->GetParamName();
        SetHeader(
            QString::fromStdString(Tasks::Shared::Localization::GetInstance().LoadString(keyword, keyword)));
    }
}

void BrightnessContrastViewModel::AdjustRectanglePosition(double widthChange)
{
    // A slider without a range (its parameter is not offered) has no ticks to
    // follow: its labels keep their places.
    const double range = _maximum - _minimum;
    // The step is the width change divided by a quarter of the range. From -4 to 4 the range is 8,
    // so 40 more in width gives 40 / 2 = 20: the second label's left margin shrinks by 20 and the
    // fourth's grows by 20. The shifts add up over calls, so each width change must be passed
    // exactly once.
    const double step = range != 0 ? widthChange / (range * 0.25) : 0;
    _position2ItemMargin = {_position2ItemMargin.value(0) - step, 0, 0, 0};
    OnPropertyChanged("Position2ItemMargin");
    _position4ItemMargin = {_position4ItemMargin.value(0) + step, 0, 0, 0};
    OnPropertyChanged("Position4ItemMargin");
}

void ContrastViewModel::NavigatedTo()
{
    // The base call comes first so that the header is also set when the parameter is not offered.
    BrightnessContrastViewModel::NavigatedTo();
    QStringList sources;
    for (int picture = 1; picture <= 5; ++picture) {
        sources.append(QStringLiteral("ms-appx:///Assets/Common/preview_contrast_%1.svg").arg(picture));
    }
    _imageSources = sources;
    OnPropertyChanged("ImageSources");
}

void AdjustRectanglePositions(BrightnessViewModel* brightness, ContrastViewModel* contrast,
                              double previousWidth, double newWidth, const std::string& tag)
{
    // Negative when the page gets narrower, which moves the labels back. An unknown tag or a null
    // view model changes nothing.
    const double widthChange = newWidth - previousWidth;
    if (tag == "JobBrightness" && brightness != nullptr) {
        brightness->AdjustRectanglePosition(widthChange);
    } else if (tag == "JobContrast" && contrast != nullptr) {
        contrast->AdjustRectanglePosition(widthChange);
    }
}

// ------------------------------------------------------------------- levels

LevelSliderViewModel::LevelSliderViewModel() = default;

LevelSliderViewModel::~LevelSliderViewModel() = default;

int LevelSliderViewModel::GetTickNum()
{
    // Each bound is cut towards zero before subtracting: -2.5 to 2.5 gives 2 - (-2) = 4, not 5.
    return static_cast<int>(_maximum) - static_cast<int>(_minimum);
}

} // namespace Lumetra::ViewModels
