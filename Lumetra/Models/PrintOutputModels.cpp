#include "Lumetra/Models/PrintOutputModels.h"

#include <tuple>

#include "Lumetra/Base/Task.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

void LevelSwitchModel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseCheckBoxModel::InitModel(viewModel);
    if (SupportFeature) {
        _initOption = SelectedOption ? IsCheckedToOption(IsChecked()) : std::nullopt;
    }
}

void LevelSwitchModel::SetOption(const std::any& option)
{
    BaseCheckBoxModel::SetOption(option);
    if (!LevelModel()) {
        SetDependFunc();
    }
    FollowLevel();
}

void LevelSwitchModel::SetInitOptionToCurrentOption()
{
    _initOption = SelectedOption ? IsCheckedToOption(IsChecked()) : std::nullopt;
}

void LevelSwitchModel::SetOptionToInitOption()
{
    if (!SupportFeature) {
        return;
    }
    const bool isChecked = _initOption && _initOption->Name() == BoolToOptionName[true];
    Base::Forget(IsCheckedChanged(isChecked, false), "LevelSwitchModel.SetOptionToInitOption");
}

void ReduceSmudge::SetDependFunc()
{
    if (!_reduceSmudgeLevelModel) {
        _reduceSmudgeLevelModel = GetFeatureModel<ReduceSmudgeLevel>();
    }
    if (_reduceSmudgeLevelModel && !_reduceSmudgeLevelModel->SupportFeature) {
        SupportFeature = false;
        SetViewModelVisible(ViewModelIns, false);
    }
}

Base::Model::BaseSliderModel* ReduceSmudge::LevelModel() const
{
    return _reduceSmudgeLevelModel;
}

void ReduceSmudge::FollowLevel()
{
    if (_reduceSmudgeLevelModel) {
        _reduceSmudgeLevelModel->SetPropertyByDependFeature();
    }
}

void DensityAdjustment::SetDependFunc()
{
    if (!_densityAdjustmentLevelModel) {
        _densityAdjustmentLevelModel = GetFeatureModel<DensityAdjustmentLevel>();
    }
}

Base::Model::BaseSliderModel* DensityAdjustment::LevelModel() const
{
    return _densityAdjustmentLevelModel;
}

void DensityAdjustment::FollowLevel()
{
    if (_densityAdjustmentLevelModel) {
        _densityAdjustmentLevelModel->SetPropertyByDependFeature();
    }
}

void ReduceSmudgeLevel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseSliderModel::InitModel(viewModel);
    if (!SupportFeature) {
        return;
    }
    LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "PageReduceSmudge", "ReduceLevel", PrintTicket::GetInstance().IsInkModel());
    if (MinValue == 0) {
        MinValue = 1;
    }
    if (MaxValue == 0) {
        MaxValue = 9;
    }
    if (DefaultParam == 0) {
        DefaultParam = 5;
    }
    _initValue = Value;
}

void ReduceSmudgeLevel::SetDependFunc()
{
    if (!_reduceSmudgeModel) {
        _reduceSmudgeModel = GetFeatureModel<ReduceSmudge>();
        if (_reduceSmudgeModel) {
            SetPropertyByDependFeature();
        }
    }
}

void ReduceSmudgeLevel::SetPropertyByDependFeature()
{
    if (!_reduceSmudgeModel) {
        SetDependFunc();
        return;
    }
    if (SupportFeature && _reduceSmudgeModel->SupportFeature && ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(_reduceSmudgeModel->IsChecked());
    }
}

void ReduceSmudgeLevel::SetInitOptionToCurrentOption()
{
    _initValue = Value;
}

void ReduceSmudgeLevel::SetOptionToInitOption()
{
    ChangeValue(_initValue, Value);
}

void DensityAdjustmentLevel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(ParameterName, XmlNamespace);
    const auto densityFeature = ticket.GetFeature("PageDensityAdjustment", XmlNamespace);
    const std::int32_t defaultValue = Base::Model::DefaultParamOf(ParameterName).value_or(0);
    if (!Feature) {
        if (!densityFeature) {
            SupportFeature = false;
            return;
        }
        Feature = ticket.SetParameterInitializer(ParameterName, XmlNamespace, defaultValue);
        if (!Feature) {
            SupportFeature = false;
            return;
        }
    }
    SupportFeature = true;
    const auto value = Feature->Value();
    Value = value ? value->GetValueAsInteger() : 0;
    const auto range = Base::Model::ParamDefinitionRangeOf(ParameterName, XmlNamespace);
    std::tie(MinValue, MaxValue) =
        range ? *range : Base::Model::ParamNodeRangeOf(ParameterName, XmlNamespace);
    DefaultParam = defaultValue;
    Increment = 1;
    LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "PageDensityAdjustment", "PageDensityAdjustmentLevel", ticket.IsInkModel());
    if (MinValue == 0) {
        MinValue = -6;
    }
    if (MaxValue == 0) {
        MaxValue = 6;
    }
    _initValue = Value;
}

void DensityAdjustmentLevel::SetDependFunc()
{
    if (!_densityAdjustmentModel) {
        _densityAdjustmentModel = GetFeatureModel<DensityAdjustment>();
        if (_densityAdjustmentModel) {
            SetPropertyByDependFeature();
        }
    }
}

void DensityAdjustmentLevel::SetPropertyByDependFeature()
{
    if (!_densityAdjustmentModel) {
        SetDependFunc();
        return;
    }
    if (SupportFeature && _densityAdjustmentModel->SupportFeature && ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(!_densityAdjustmentModel->IsChecked());
    }
}

void DensityAdjustmentLevel::SetInitOptionToCurrentOption()
{
    _initValue = Value;
}

void DensityAdjustmentLevel::SetOptionToInitOption()
{
    ChangeValue(_initValue, Value);
}

void DetailRadioButtonModel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseRadioButtonModel::InitModel(viewModel);
    if (SupportFeature) {
        _initOption = SelectedOption;
    }
}

void DetailRadioButtonModel::SetInitOptionToCurrentOption()
{
    _initOption = SelectedOption;
}

void DetailRadioButtonModel::SetOptionToInitOption()
{
    if (_initOption) {
        Base::Forget(ChangeOption(_initOption->Name()), "DetailRadioButtonModel.SetOptionToInitOption");
    }
}

} // namespace Lumetra::Models
