#include "Lumetra/ViewModels/SliderOptionViewModels.h"

#include <exception>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/Models/ServiceLocator.h"

namespace Lumetra::ViewModels {

namespace {

template <class M> M* ContainerModel()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

template <class Model> Base::Model::IDetailSettingModel* AsDetail(Model* model)
{
    return dynamic_cast<Base::Model::IDetailSettingModel*>(model);
}

} // namespace

// -------------------------------------------------------- brightness, contrast

BrightnessContrastViewModel::BrightnessContrastViewModel(std::string keyword) : _keyword(std::move(keyword))
{}

BrightnessContrastViewModel::~BrightnessContrastViewModel() = default;

void BrightnessContrastViewModel::NoticeOnNavigatedTo()
{
    try {
        _model = ResolveModel();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
        if (!_model->SupportFeature) {
            // The page names the row also without the parameter.
            SetHeader(QString::fromStdString(Base::LoadString(_keyword, _keyword)));
        }
        AfterNavigatedTo();
    } catch (const std::exception& error) {
        Base::LogUi(std::string(LogClassName()) + ".NoticeOnNavigatedTo", error.what());
    }
}

void BrightnessContrastViewModel::AdjustRectanglePosition(double widthChange)
{
    // A slider without a range (its parameter is not offered) has no ticks to
    // follow: its labels keep their places.
    const double range = _maximum - _minimum;
    const double step = range != 0 ? widthChange / (range * 0.25) : 0;
    _position2ItemMargin = {_position2ItemMargin.value(0) - step, 0, 0, 0};
    OnPropertyChanged("Position2ItemMargin");
    _position4ItemMargin = {_position4ItemMargin.value(0) + step, 0, 0, 0};
    OnPropertyChanged("Position4ItemMargin");
}

void BrightnessContrastViewModel::SetOptionToInitOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetOptionToInitOption();
    }
}

void BrightnessContrastViewModel::SetInitOptionToCurrentOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetInitOptionToCurrentOption();
    }
}

BrightnessViewModel::BrightnessViewModel() : BrightnessContrastViewModel("JobBrightness") {}

Base::Model::BaseSliderTextModel* BrightnessViewModel::ResolveModel()
{
    return ContainerModel<Models::Brightness>();
}

ContrastViewModel::ContrastViewModel() : BrightnessContrastViewModel("JobContrast") {}

Base::Model::BaseSliderTextModel* ContrastViewModel::ResolveModel()
{
    return ContainerModel<Models::Contrast>();
}

void ContrastViewModel::AfterNavigatedTo()
{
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
    return static_cast<int>(_maximum) - static_cast<int>(_minimum);
}

void LevelSliderViewModel::NoticeOnNavigatedTo()
{
    try {
        _model = ResolveModel();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
    } catch (const std::exception& error) {
        Base::LogUi(std::string(LogClassName()) + ".NoticeOnNavigatedTo", error.what());
    }
}

void LevelSliderViewModel::SetOptionToInitOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetOptionToInitOption();
    }
}

void LevelSliderViewModel::SetInitOptionToCurrentOption()
{
    if (auto* detail = AsDetail(_model)) {
        detail->SetInitOptionToCurrentOption();
    }
}

DensityAdjustmentLevelViewModel::DensityAdjustmentLevelViewModel() = default;

Base::Model::BaseSliderModel* DensityAdjustmentLevelViewModel::ResolveModel()
{
    return ContainerModel<Models::DensityAdjustmentLevel>();
}

ReduceSmudgeLevelViewModel::ReduceSmudgeLevelViewModel() = default;

Base::Model::BaseSliderModel* ReduceSmudgeLevelViewModel::ResolveModel()
{
    return ContainerModel<Models::ReduceSmudgeLevel>();
}

} // namespace Lumetra::ViewModels
