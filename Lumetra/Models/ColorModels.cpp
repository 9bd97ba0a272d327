/*
 * Keeps the grey and black enhancements enabled or disabled to suit the colour mode and output
 * colour, and lets the detail page go back to its starting values. ColorMode writes its option and
 * then calls both enhancements, which read the two selections and tell only their view model.
 * Mode, slider and enhancement models each store a starting value at initialisation, which can be
 * renewed later and is applied again on Cancel.
 */
#include "Lumetra/Models/ColorModels.h"

#include "Lumetra/Base/Task.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/PrintTicket.h"

namespace Lumetra::Models {

void ColorMode::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseComboBoxModel::InitModel(viewModel);
    if (SupportFeature) {
        _initOption = SelectedOption;
    }
}

void ColorMode::SetDependFunc()
{
    if (!_improveGrayColorModel || !_enhanceBlackPrintingModel) {
        _improveGrayColorModel = GetFeatureModel<ImproveGrayColor>();
        _enhanceBlackPrintingModel = GetFeatureModel<EnhanceBlackPrinting>();
    }
}

void ColorMode::SetOption(const std::any& option)
{
    SetDependFunc();
    // The mode is written before the enhancements are called, because they read it from this
    // model's SelectedOption.
    BaseComboBoxModel::SetOption(option);
    if (_improveGrayColorModel) {
        _improveGrayColorModel->SetPropertyByDependFeature();
    }
    if (_enhanceBlackPrintingModel) {
        _enhanceBlackPrintingModel->SetPropertyByDependFeature();
    }
}

void ColorMode::SetInitOptionToCurrentOption()
{
    if (SupportFeature) {
        _initOption = SelectedOption;
    }
}

void ColorMode::SetOptionToInitOption()
{
    if (!SupportFeature) {
        return;
    }
    int index = -1;
    for (std::size_t i = 0; i < LocalizedOptions.size(); ++i) {
        // Compared by name to get an index, which ChangeOption needs; an empty stored option
        // matches nothing and leaves the selection alone.
        if (_initOption && LocalizedOptions[i].Name() == _initOption->Name()) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        return; // the option the page started with is no longer offered
    }
    Base::Forget(ChangeOption(index, false), "ColorMode.SetOptionToInitOption");
}

void BrightnessContrastModel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseSliderTextModel::InitModel(viewModel);
    // A bound of 0 counts as not given, and each bound is tested by itself.
    if (MinValue == 0) {
        MinValue = -20;
    }
    if (MaxValue == 0) {
        MaxValue = 20;
    }
    if (SupportFeature) {
        _initValue = Value;
    }
}

void BrightnessContrastModel::SetInitOptionToCurrentOption()
{
    if (SupportFeature) {
        _initValue = Value;
    }
}

void BrightnessContrastModel::SetOptionToInitOption()
{
    if (SupportFeature) {
        ChangeValue(_initValue, Value);
    }
}

void ColorEnhancementModel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseCheckBoxModel::InitModel(viewModel);
    if (SupportFeature) {
        _initOption = SelectedOption ? IsCheckedToOption(IsChecked()) : std::nullopt;
    }
}

void ColorEnhancementModel::SetDependFunc()
{
    if (!_colorModeModel || !_outputColorModel) {
        _colorModeModel = GetFeatureModel<ColorMode>();
        _outputColorModel = GetFeatureModel<OutputColor>();
        // The rule is called only when both models are found. It calls back here only when one is
        // missing, so the two methods cannot call each other endlessly.
        if (_colorModeModel && _outputColorModel) {
            SetPropertyByDependFeature();
        }
    }
}

void ColorEnhancementModel::SetPropertyByDependFeature()
{
    if (!SupportFeature) {
        return;
    }
    // Returns after the lookup because SetDependFunc has already applied the rule if it found both
    // models; if not, the control keeps its state.
    if (!_colorModeModel || !_outputColorModel) {
        SetDependFunc();
        return;
    }
    // The output colour counts only if the printer offers a colour option, so a monochrome-only
    // list does not decide. "Color" with mode "Auto" gives disabled; "Color" with an unsupported
    // mode gives enabled; when neither feature counts, the control stays enabled.
    const bool outputKnown = _outputColorModel->SupportFeature && _outputColorModel->ContainColorOption();
    const bool modeKnown = _colorModeModel->SupportFeature;
    const bool isColor =
        _outputColorModel->SelectedOption && _outputColorModel->SelectedOption->Name() == "Color";
    const bool isAuto = _colorModeModel->SelectedOption && _colorModeModel->SelectedOption->Name() == "Auto";
    bool enabled = true;
    if (outputKnown && modeKnown) {
        enabled = isColor && !isAuto;
    } else if (outputKnown) {
        enabled = isColor;
    } else if (modeKnown) {
        enabled = !isAuto;
    }
    if (ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(enabled);
    }
}

void ColorEnhancementModel::SetInitOptionToCurrentOption()
{
    if (SupportFeature) {
        _initOption = SelectedOption ? IsCheckedToOption(IsChecked()) : std::nullopt;
    }
}

void ColorEnhancementModel::SetOptionToInitOption()
{
    if (!SupportFeature) {
        return;
    }
    // An empty stored option counts as unchecked.
    const bool isChecked = _initOption && _initOption->Name() == BoolToOptionName[true];
    Base::Forget(IsCheckedChanged(isChecked, false), "ColorEnhancementModel.SetOptionToInitOption");
}

std::string TonerSaveMode::GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings)
{
    const auto found = settings.find(Featurename);
    if (found == settings.end()) {
        return {};
    }
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // such a value is treated like toner save being off.
    const auto* value = std::any_cast<bool>(&found->second);
    if (value == nullptr || !*value) {
        return {};
    }
    return PrintTicket::GetInstance().IsInkModel() ? std::string() : std::string("eco");
}

} // namespace Lumetra::Models
