/*
 * Connects a whole number box and a length box to their models. A typed number arrives through
 * NoticeValueChangedFromUI and an arrow key through NoticeNumberBoxKeyDown; both end in
 * ValueChanged, which hands the number and a text to the model and does not set _value itself. The
 * stored value is read back from the model in ChangeOptionNoticeFromModel. Model() is asked afresh
 * at each use, and a null result makes the code skip the work or fall back to millimetres.
 */
#include "Lumetra/ViewModels/BaseNumberBoxViewModel.h"

#include <cmath>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseNumberBoxModel.h"
#include "Lumetra/Models/NumberEntryText.h"

namespace Lumetra::Base::ViewModel {

BaseNumberBoxViewModel::BaseNumberBoxViewModel(QObject* parent) : WholeNumberRangeViewModel(parent) {}

BaseNumberBoxViewModel::~BaseNumberBoxViewModel() = default;

// Gives the base class the same model that Model() returns. Model() is not const, hence the
// const_cast; the conversion to the base pointer compiles only because the full model type is
// included here.
Model::WholeNumberEntryModel* BaseNumberBoxViewModel::RangeModel() const
{
    return const_cast<BaseNumberBoxViewModel*>(this)->Model();
}

void BaseNumberBoxViewModel::SetInitProperty()
{
    // When ShowModelRange gives false, visibility and enabled state are left as that call left
    // them.
    if (ShowModelRange()) {
        SetIsVisible(true);
        SetIsEnable(true);
    }
}

void BaseNumberBoxViewModel::ValueChanged(double value, const std::string& previousText)
{
    auto* model = Model();
    if (model == nullptr) {
        return;
    }
    LogUi("BaseNumberBoxViewModel.ValueChanged", "start");
    // The model decides what becomes of the number. This method never stores it, so a refused
    // entry leaves _value as it was unless the model sends a notice.
    WhileDisabled([&] { model->ChangeValue(value, previousText); });
    LogUi("BaseNumberBoxViewModel.ValueChanged", "end");
}

void BaseNumberBoxViewModel::NoticeValueChangedFromUI(const std::any& value, const std::string& text)
{
    LogUi("BaseNumberBoxViewModel.NoticeValueChangedFromUI", "start");
    const auto* number = std::any_cast<double>(&value);
    // The pointer form of any_cast gives null unless the value holds exactly a double; an int or
    // an empty value does not count. NaN then goes to the model, so it still receives the text.
    ValueChanged(number != nullptr ? *number : std::nan(""), text);
    LogUi("BaseNumberBoxViewModel.NoticeValueChangedFromUI", "end");
}

void BaseNumberBoxViewModel::ChangeOptionNoticeFromModel()
{
    if (auto* model = Model()) {
        // Only the value is reread here; unlike the length box below, the bounds are not
        // refreshed.
        SetValue(model->Value);
    }
}

void BaseNumberBoxViewModel::ChangePrintProfileNoticeFromModel()
{
    if (auto* model = Model()) {
        SetValue(model->Value);
    }
}

void BaseNumberBoxViewModel::NoticeNumberBoxKeyDown(VirtualKey key)
{
    LogUi("BaseNumberBoxViewModel.NoticeNumberBoxKeyDown", "start");
    // Taken before the step, because the model may change _value while ValueChanged runs.
    const std::string previous = Model::FormatPlain(_value);
    // A step is skipped when the value already equals the bound in that direction. Keys other than
    // Up and Down do nothing.
    if (key == VirtualKey::Down && _value != _minimum) {
        ValueChanged(GetDecrementValue(_value), previous);
    } else if (key == VirtualKey::Up && _value != _maximum) {
        ValueChanged(GetIncrementValue(_value), previous);
    }
    LogUi("BaseNumberBoxViewModel.NoticeNumberBoxKeyDown", "end");
}

BaseUnitConvertNumberBoxViewModel::BaseUnitConvertNumberBoxViewModel(QObject* parent) : BaseValueEntryViewModel(parent)
{}

BaseUnitConvertNumberBoxViewModel::~BaseUnitConvertNumberBoxViewModel() = default;

Model::ParameterEntryModel* BaseUnitConvertNumberBoxViewModel::EntryModel() const
{
    return const_cast<BaseUnitConvertNumberBoxViewModel*>(this)->Model();
}

// Inches get two decimals and a step of 0.01, millimetres one decimal and 0.1. These must match
// the factors 100 and 10 in GetIncrementValue and GetDecrementValue. A null model counts as
// millimetres.
void BaseUnitConvertNumberBoxViewModel::BuildNumberFormatter()
{
    auto* model = Model();
    const bool isInch = model != nullptr && model->GetUnitIsInch();
    _numberFormatter.IntegerDigits = 1;
    _numberFormatter.FractionDigits = isInch ? 2 : 1;
    _numberFormatter.Increment = isInch ? 0.01 : 0.1;
}

void BaseUnitConvertNumberBoxViewModel::SetInitProperty()
{
    auto* model = Model();
    if (model == nullptr || !model->SupportFeature) {
        // Leaves early with only the visibility changed: header, value, range and formatter keep
        // their former contents.
        SetIsVisible(false);
        return;
    }
    SetHeader(QString::fromStdString(model->LocalizedFeatureName));
    SetValue(model->Value);
    SetMaximum(model->MaxValue);
    SetMinimum(model->MinValue);
    SetIsVisible(true);
    SetIsEnable(true);
    BuildNumberFormatter();
}

void BaseUnitConvertNumberBoxViewModel::ValueChanged(double value, const std::string& previousText)
{
    auto* model = Model();
    if (model == nullptr) {
        return;
    }
    LogUi("BaseUnitConvertNumberBoxViewModel.ValueChanged", "start");
    WhileDisabled([&] { model->ChangeValue(value, previousText); });
    LogUi("BaseUnitConvertNumberBoxViewModel.ValueChanged", "end");
}

// Counts in whole steps and rounds before dividing, so binary fractions do not pile up. In inches
// 0.29 * 100 is slightly under 29; adding 1 and rounding gives 30, so the result is 0.3. A value
// between steps lands on one: 2.54 mm becomes 25.4 + 1, rounds to 26 and gives 2.6.
double BaseUnitConvertNumberBoxViewModel::GetIncrementValue(double value)
{
    auto* model = Model();
    const double factor = model != nullptr && model->GetUnitIsInch() ? 100 : 10;
    return std::round(value * factor + 1) / factor;
}

// Mirrors GetIncrementValue: 2.54 mm becomes 25.4 - 1, rounds to 24 and gives 2.4.
double BaseUnitConvertNumberBoxViewModel::GetDecrementValue(double value)
{
    auto* model = Model();
    const double factor = model != nullptr && model->GetUnitIsInch() ? 100 : 10;
    return std::round(value * factor - 1) / factor;
}

void BaseUnitConvertNumberBoxViewModel::ChangeNumberFormatter()
{
    // Has to come before the event, so that a handler calling GetDecimalFormmat gets the format of
    // the new unit.
    BuildNumberFormatter();
    NumberFormatterChangeFromViewModel.Raise(this, ParamName());
}

void BaseUnitConvertNumberBoxViewModel::ChangeToDefault()
{
    if (auto* model = Model()) {
        model->SetDefaultOption();
    }
}

void BaseUnitConvertNumberBoxViewModel::NoticeValueChangedFromUI(const std::any& value, const std::string& text)
{
    LogUi("BaseUnitConvertNumberBoxViewModel.NoticeValueChangedFromUI", "start");
    const auto* number = std::any_cast<double>(&value);
    ValueChanged(number != nullptr ? *number : std::nan(""), text);
    LogUi("BaseUnitConvertNumberBoxViewModel.NoticeValueChangedFromUI", "end");
}

void BaseUnitConvertNumberBoxViewModel::ChangeOptionNoticeFromModel()
{
    if (auto* model = Model()) {
        // The bounds go in before the value, so code that reacts to the new value finds the
        // matching range.
        SetMaximum(model->MaxValue);
        SetMinimum(model->MinValue);
        SetValue(model->Value);
    }
}

// The optional argument is ignored; the object's own visible and enabled state is used. A QVariant
// that was never set converts to 0, and the default is passed on only when there is a model.
InformationFeatureOptionItem BaseUnitConvertNumberBoxViewModel::GetInformationFeatureOptionItem(std::optional<bool>)
{
    const auto* model = Model();
    return NumberInformationItem(_value.toDouble(), _isVisible && _isEnable && IsInformationAreaDefaultVisibleFeature(),
                                 model != nullptr ? std::optional<double>(model->DefaultParam) : std::nullopt);
}

PrintProfileFeatureOptionItem BaseUnitConvertNumberBoxViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    return NumberProfileItem(_value.toDouble());
}

bool BaseUnitConvertNumberBoxViewModel::IsApplicableViewModelFromHeader(const std::string& header)
{
    return HeaderMatches(header);
}

void BaseUnitConvertNumberBoxViewModel::NoticeNumberBoxKeyDown(VirtualKey key)
{
    LogUi("BaseUnitConvertNumberBoxViewModel.NoticeNumberBoxKeyDown", "start");
    const double value = _value.toDouble();
    const std::string previous = Model::FormatPlain(value);
    // The flag is false just while the step is handed to the model and is set to true afterwards,
    // whatever it was before. It drops even when the key or a bound means that no step follows.
    SetIsAutoValueValid(false);
    if (key == VirtualKey::Down && value != _minimum) {
        ValueChanged(GetDecrementValue(value), previous);
    } else if (key == VirtualKey::Up && value != _maximum) {
        ValueChanged(GetIncrementValue(value), previous);
    }
    SetIsAutoValueValid(true);
    LogUi("BaseUnitConvertNumberBoxViewModel.NoticeNumberBoxKeyDown", "end");
}

}  // namespace Lumetra::Base::ViewModel
