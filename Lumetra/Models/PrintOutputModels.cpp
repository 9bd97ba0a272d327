/*
 * Couples a check box with a level slider, and lets detail pages go back to the values they
 * started with. The two models of a pair look each other up in SetDependFunc and keep the pointer;
 * a change of the box then makes the level enable or disable its view model. InitModel has to run
 * on both before they are linked, because linking reads their SupportFeature. It also stores the
 * starting state, which SetOptionToInitOption writes back and SetInitOptionToCurrentOption
 * replaces.
 */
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
        // Stays empty when the ticket has no selected option, which a later reset treats as
        // unchecked.
        _initOption = SelectedOption ? IsCheckedToOption(IsChecked()) : std::nullopt;
    }
}

void LevelSwitchModel::SetDependFunc()
{
    if (!_levelModel) {
        _levelModel = FindLevelModel();
    }
}

void LevelSwitchModel::SetOption(const std::any& option)
{
    // The box's own state is written first, since the level reads IsChecked when it is told to
    // follow.
    BaseCheckBoxModel::SetOption(option);
    if (!_levelModel) {
        // The call is virtual, so for ReduceSmudge this late lookup can also hide the box.
        SetDependFunc();
    }
    if (_levelModel) {
        _levelModel->SetPropertyByDependFeature();
    }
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
    // The stored option is turned back into a check state by its name; no stored option gives
    // false.
    const bool isChecked = _initOption && _initOption->Name() == BoolToOptionName[true];
    Base::Forget(IsCheckedChanged(isChecked, false), "LevelSwitchModel.SetOptionToInitOption");
}

void ReduceSmudge::SetDependFunc()
{
    LevelSwitchModel::SetDependFunc();
    // The level's InitModel must have run by now, or its SupportFeature says nothing about the
    // printer. When no level model is found, the box is left as it is.
    if (_levelModel && !_levelModel->SupportFeature) {
        SupportFeature = false;
        SetViewModelVisible(ViewModelIns, false);
    }
}

SwitchedLevelModel* ReduceSmudge::FindLevelModel() const
{
    return GetFeatureModel<ReduceSmudgeLevel>();
}

SwitchedLevelModel* DensityAdjustment::FindLevelModel() const
{
    return GetFeatureModel<DensityAdjustmentLevel>();
}

void SwitchedLevelModel::SetDependFunc()
{
    // The lookup and the first update happen once; later calls do nothing after the box has been
    // found.
    if (!_switchModel) {
        _switchModel = FindSwitchModel();
        if (_switchModel) {
            SetPropertyByDependFeature();
        }
    }
}

void SwitchedLevelModel::SetPropertyByDependFeature()
{
    // SetDependFunc calls back into this method once it has found the box, so the update is still
    // made. If it finds none, it does not call back, and the recursion ends.
    if (!_switchModel) {
        SetDependFunc();
        return;
    }
    if (SupportFeature && _switchModel->SupportFeature && ViewModelIns) {
        // Comparing the two flags covers both kinds of level. With the box checked, the smudge
        // level (true) gets true == true and is enabled, while the density level (false) gets true
        // == false and is disabled.
        ViewModelIns->ChangeEnableProperty(_switchModel->IsChecked() == _isEnabledWhileChecked);
    }
}

void SwitchedLevelModel::SetInitOptionToCurrentOption()
{
    _initValue = Value;
}

void SwitchedLevelModel::SetOptionToInitOption()
{
    ChangeValue(_initValue, Value);
}

void ReduceSmudgeLevel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseSliderModel::InitModel(viewModel);
    if (!SupportFeature) {
        return;
    }
    LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "PageReduceSmudge", "ReduceLevel", PrintTicket::GetInstance().IsInkModel());
    // Zero counts as not given for each of the three values separately: a range of 0 to 9 becomes
    // 1 to 9, while limits of 2 and 7 stay.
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

LevelSwitchModel* ReduceSmudgeLevel::FindSwitchModel() const
{
    return GetFeatureModel<ReduceSmudge>();
}

// Does the whole setup itself, without the slider base's InitModel. A parameter in the ticket is
// used as it is; without one, the density feature decides whether it is created or the level is
// unsupported.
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
    // A parameter without a value reads as 0.
    Value = value ? value->GetValueAsInteger() : 0;
    // The range of the parameter definition comes first; the parameter node is asked only when
    // there is none.
    const auto range = Base::Model::ParamDefinitionRangeOf(ParameterName, XmlNamespace);
    std::tie(MinValue, MaxValue) =
        range ? *range : Base::Model::ParamNodeRangeOf(ParameterName, XmlNamespace);
    DefaultParam = defaultValue;
    Increment = 1;
    LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "PageDensityAdjustment", "PageDensityAdjustmentLevel", ticket.IsInkModel());
    // As a limit, zero means not given, but a default of 0 is kept, being the middle of -6 to 6.
    if (MinValue == 0) {
        MinValue = -6;
    }
    if (MaxValue == 0) {
        MaxValue = 6;
    }
    _initValue = Value;
}

LevelSwitchModel* DensityAdjustmentLevel::FindSwitchModel() const
{
    return GetFeatureModel<DensityAdjustment>();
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
    // With no option stored there is nothing to return to, and the selection stays.
    if (_initOption) {
        Base::Forget(ChangeOption(_initOption->Name()), "DetailRadioButtonModel.SetOptionToInitOption");
    }
}

} // namespace Lumetra::Models
