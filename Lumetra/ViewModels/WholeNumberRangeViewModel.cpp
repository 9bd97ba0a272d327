/*
 * Carries a whole number and its range from the model to the control's properties and out again as
 * list items. ShowModelRange copies the model's values into the view model, and the two item
 * builders then read that copy, not the model's current value.
 */
#include "Lumetra/ViewModels/WholeNumberRangeViewModel.h"

#include "Lumetra/Models/ParameterEntryModel.h"

namespace Lumetra::Base::ViewModel {

WholeNumberRangeViewModel::WholeNumberRangeViewModel(QObject* parent) : BaseValueEntryViewModel(parent) {}

WholeNumberRangeViewModel::~WholeNumberRangeViewModel() = default;

Model::ParameterEntryModel* WholeNumberRangeViewModel::EntryModel() const
{
    // The implicit conversion to the base pointer needs the complete derived model type.
    return RangeModel();
}

bool WholeNumberRangeViewModel::ShowModelRange()
{
    if (!SupportedOrHidden()) {
        return false;
    }
    auto* model = RangeModel();
    SetHeader(QString::fromStdString(model->LocalizedFeatureName));
    SetValue(model->Value);
    SetMaximum(model->MaxValue);
    SetMinimum(model->MinValue);
    return true;
}

void WholeNumberRangeViewModel::ChangeToDefault()
{
    // The default goes to the model only; _value is not assigned here. Without a model nothing
    // happens.
    if (auto* model = RangeModel()) {
        model->SetOption(model->DefaultParam);
    }
}

InformationFeatureOptionItem WholeNumberRangeViewModel::GetInformationFeatureOptionItem(std::optional<bool>)
{
    const auto* model = RangeModel();
    // Without a model the item carries no default.
    return NumberInformationItem(_value, _isVisible && _isEnable && IsInformationAreaDefaultVisibleFeature(),
                                 model != nullptr ? std::optional<double>(model->DefaultParam) : std::nullopt);
}

PrintProfileFeatureOptionItem WholeNumberRangeViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    return NumberProfileItem(_value);
}

bool WholeNumberRangeViewModel::IsApplicableViewModelFromHeader(const std::string& header)
{
    return HeaderMatches(header);
}

}  // namespace Lumetra::Base::ViewModel
