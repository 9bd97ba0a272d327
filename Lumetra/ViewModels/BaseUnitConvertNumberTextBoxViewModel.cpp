/*
 * Runs a length box whose unit, inches or millimetres, is asked of the model whenever it matters.
 * The unit decides the number format, the step of the spin buttons and the digits in the range
 * message, and these have to agree. Typed text goes to the model, and
 * ChangeOptionNoticeFromModel() brings the value back and judges it again in the current unit.
 * Stored values are in print-ticket form and are converted to the displayed unit before they are
 * put into the box.
 */
#include "Lumetra/ViewModels/BaseUnitConvertNumberTextBoxViewModel.h"

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseUnitConvertNumberTextBoxModel.h"
#include "Lumetra/Models/NumberEntryText.h"

namespace Lumetra::Base::ViewModel {

BaseUnitConvertNumberTextBoxViewModel::BaseUnitConvertNumberTextBoxViewModel(QObject* parent)
    : NumberTextEntryViewModel(parent)
{}

BaseUnitConvertNumberTextBoxViewModel::~BaseUnitConvertNumberTextBoxViewModel() = default;

Model::NumberTextEntryModel* BaseUnitConvertNumberTextBoxViewModel::TextEntryModel() const
{
    return const_cast<BaseUnitConvertNumberTextBoxViewModel*>(this)->Model();
}

void BaseUnitConvertNumberTextBoxViewModel::BuildNumberFormatter()
{
    auto* model = Model();
    const bool isInch = model != nullptr && model->GetUnitIsInch();
    _numberFormatter.IntegerDigits = 1;
    // Inches use two decimals in steps of 0.01, millimetres one decimal in steps of 0.1; without a
    // model the millimetre format applies. The factors 100 and 10 in GetIncrementValue() and
    // GetDecrementValue() must match these steps.
    _numberFormatter.FractionDigits = isInch ? 2 : 1;
    _numberFormatter.Increment = isInch ? 0.01 : 0.1;
}

void BaseUnitConvertNumberTextBoxViewModel::SetInitProperty()
{
    auto* model = Model();
    if (model == nullptr) {
        return;
    }
    SetHeader(QString::fromStdString(model->LocalizedFeatureName));
    SetValue(QString::fromStdString(model->Value));
    SetIsVisible(model->SupportFeature);
    // The enabled state is touched only for a visible box, so a hidden one keeps the state it had.
    if (_isVisible) {
        SetIsEnable(model->SupportFeature);
    }
    RefreshSpinButtons();
    SetOutOfRangeMessage(true);
    ChangeComponentStyleProperty(false);
    // Only fills the formatter; the event that announces a new format is raised by
    // ChangeNumberFormatter().
    BuildNumberFormatter();
}

void BaseUnitConvertNumberTextBoxViewModel::TextChanged(const std::string& text)
{
    auto* model = Model();
    if (model == nullptr) {
        return;
    }
    LogUi("BaseUnitConvertNumberTextBoxViewModel.ValueChanged", "start");
    WhileDisabled([&] { model->ChangeText(text); });
    LogUi("BaseUnitConvertNumberTextBoxViewModel.ValueChanged", "end");
}

void BaseUnitConvertNumberTextBoxViewModel::SetOutOfRangeMessage(bool isRangeMessage)
{
    auto* model = Model();
    // Without a model there are no limits to quote, so a request for the range message falls back
    // to the general numeric warning.
    if (isRangeMessage && model != nullptr) {
        const bool isInch = model->GetUnitIsInch();
        const int digits = isInch ? 2 : 1;
        // Each bound is cut on the decimal the double stands for: a range converted
        // between the units carries binary error (203.19999999999998 for 203.2).
        const auto limit = [&](double value) {
            // The digits are cut, not rounded: a maximum of 8.268 inches reads 8.26, whereas 8.27
            // would lie beyond the limit.
            return Model::FormatPlain(Model::Decimal::FromDoubleSignificant(value).Truncate(digits));
        };
        // The placeholders are filled from left to right, so the text must name the minimum before
        // the maximum.
        SetOutOfRangeMessageText(QString::fromStdString(FillPlaceholders(
            LoadString("PageMediaSize", "OutOfRangeMessage"), {limit(model->MinValue), limit(model->MaxValue)})));
    } else {
        SetOutOfRangeMessageText(QString::fromStdString(LoadString("Settings", "NumericInputWarning")));
    }
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeToValidValue()
{
    // A valid entry is left alone; only a box in error goes back to the model's registered value.
    if (!_isErrorValue) {
        return;
    }
    if (auto* model = Model()) {
        // The registered value is converted to the displayed unit and then sent the same way as
        // typed text, so the model handles it like any other entry.
        TextChanged(Model::FormatPlain(model->GetDispValueFromPrintTicketValue(model->RegistedValue)));
    }
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeNumberFormatter()
{
    BuildNumberFormatter();
    // Raised after the rebuild, so a listener that calls GetDecimalFormmat() gets the new format.
    NumberFormatterChangeFromViewModel.Raise(this, ParamName());
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeToDefault()
{
    auto* model = Model();
    if (model != nullptr && model->SupportFeature) {
        model->SetOption(model->GetDispValueFromPrintTicketValue(model->DefaultParam));
    }
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeOptionNoticeFromModel()
{
    auto* model = Model();
    if (model == nullptr) {
        return;
    }
    SetValue(QString::fromStdString(model->Value));
    RefreshSpinButtons();
    // Validity is worked out from both the text and the unit, so the same text can change its
    // error state when the unit changes.
    ChangeComponentStyleProperty(model->IsInValidInput(model->Value, model->GetUnitIsInch()));
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
    ReportValidity(_isErrorValue);
}

PrintProfileFeatureOptionItem
BaseUnitConvertNumberTextBoxViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    auto* model = Model();
    PrintProfileFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    if (model != nullptr) {
        // Neither field is the text in the box: the node takes the model's profile value and the
        // display text the registered value.
        item.OptionNodeName = model->GetValueForProfile();
        item.DisplayText = model->RegistedValue;
    }
    return item;
}

std::optional<Model::Decimal> BaseUnitConvertNumberTextBoxViewModel::GetIncrementValue(const Model::Decimal& value)
{
    auto* model = Model();
    // The factor is the number of steps in one unit: 100 for 0.01 inch, 10 for 0.1 millimetre. The
    // second argument of FloorStep() gives the direction, 1 here and -1 for the decrement.
    const std::int64_t factor = model != nullptr && model->GetUnitIsInch() ? 100 : 10;
    return value.FloorStep(factor, 1);
}

std::optional<Model::Decimal> BaseUnitConvertNumberTextBoxViewModel::GetDecrementValue(const Model::Decimal& value)
{
    auto* model = Model();
    const std::int64_t factor = model != nullptr && model->GetUnitIsInch() ? 100 : 10;
    return value.FloorStep(factor, -1);
}

void BaseUnitConvertNumberTextBoxViewModel::NoticeTextBoxKeyDown(VirtualKey key)
{
    LogUi("BaseUnitConvertNumberTextBoxViewModel.NoticeNumberBoxKeyDown", "start");
    NumberTextEntryViewModel::NoticeTextBoxKeyDown(key);
    LogUi("BaseUnitConvertNumberTextBoxViewModel.NoticeNumberBoxKeyDown", "end");
}

}  // namespace Lumetra::Base::ViewModel
