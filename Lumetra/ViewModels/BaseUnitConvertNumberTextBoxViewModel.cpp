#include "Lumetra/ViewModels/BaseUnitConvertNumberTextBoxViewModel.h"

#include <exception>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseUnitConvertNumberTextBoxModel.h"
#include "Lumetra/Models/NumberEntryText.h"

namespace Lumetra::Base::ViewModel {

BaseUnitConvertNumberTextBoxViewModel::BaseUnitConvertNumberTextBoxViewModel(QObject* parent)
    : BaseValueEntryViewModel(parent)
{}

BaseUnitConvertNumberTextBoxViewModel::~BaseUnitConvertNumberTextBoxViewModel() = default;

Model::ParameterEntryModel* BaseUnitConvertNumberTextBoxViewModel::EntryModel() const
{
    return const_cast<BaseUnitConvertNumberTextBoxViewModel*>(this)->Model();
}

DelegateCommand* BaseUnitConvertNumberTextBoxViewModel::UpSpinButtonClickCommand()
{
    if (_upSpinButtonClickCommand == nullptr) {
        _upSpinButtonClickCommand = new DelegateCommand([this] { UpSpinButtonClick(); });
        _upSpinButtonClickCommand->setParent(this);
    }
    return _upSpinButtonClickCommand;
}

DelegateCommand* BaseUnitConvertNumberTextBoxViewModel::DownSpinButtonClickCommand()
{
    if (_downSpinButtonClickCommand == nullptr) {
        _downSpinButtonClickCommand = new DelegateCommand([this] { DownSpinButtonClick(); });
        _downSpinButtonClickCommand->setParent(this);
    }
    return _downSpinButtonClickCommand;
}

void BaseUnitConvertNumberTextBoxViewModel::RefreshSpinButtons()
{
    auto* model = Model();
    SetIsUpSpinButtonEnabled(model != nullptr && model->GetSpinButtonEnabled(true));
    SetIsDownSpinButtonEnabled(model != nullptr && model->GetSpinButtonEnabled(false));
}

void BaseUnitConvertNumberTextBoxViewModel::BuildNumberFormatter()
{
    auto* model = Model();
    const bool isInch = model != nullptr && model->GetUnitIsInch();
    _numberFormatter.IntegerDigits = 1;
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
    if (_isVisible) {
        SetIsEnable(model->SupportFeature);
    }
    RefreshSpinButtons();
    SetOutOfRangeMessage(true);
    ChangeComponentStyleProperty(false);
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

void BaseUnitConvertNumberTextBoxViewModel::UpSpinButtonClick()
{
    LogUi("BaseUnitConvertNumberTextBoxViewModel.UpSpinButtonClick", "start");
    if (auto* model = Model()) {
        model->NoticeSpinButtonClicked(true);
    }
    LogUi("BaseUnitConvertNumberTextBoxViewModel.UpSpinButtonClick", "end");
}

void BaseUnitConvertNumberTextBoxViewModel::DownSpinButtonClick()
{
    LogUi("BaseUnitConvertNumberTextBoxViewModel.DownSpinButtonClick", "start");
    if (auto* model = Model()) {
        model->NoticeSpinButtonClicked(false);
    }
    LogUi("BaseUnitConvertNumberTextBoxViewModel.DownSpinButtonClick", "end");
}

void BaseUnitConvertNumberTextBoxViewModel::SetOutOfRangeMessage(bool isRangeMessage)
{
    auto* model = Model();
    if (isRangeMessage && model != nullptr) {
        const bool isInch = model->GetUnitIsInch();
        const int digits = isInch ? 2 : 1;
        const auto limit = [&](double value) {
            return Model::FormatPlain(Model::Decimal::FromDouble(value, 15).Truncate(digits));
        };
        SetOutOfRangeMessageText(QString::fromStdString(FillPlaceholders(
            LoadString("PageMediaSize", "OutOfRangeMessage"), {limit(model->MinValue), limit(model->MaxValue)})));
    } else {
        SetOutOfRangeMessageText(QString::fromStdString(LoadString("Settings", "NumericInputWarning")));
    }
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeOutOfRangeMessage(bool isRangeMessage)
{
    SetIsErrorColor(_isErrorValue || !isRangeMessage);
    SetOutOfRangeMessage(isRangeMessage);
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeToValidValue()
{
    if (!_isErrorValue) {
        return;
    }
    if (auto* model = Model()) {
        TextChanged(Model::FormatPlain(model->GetDispValueFromPrintTicketValue(model->RegistedValue)));
    }
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeNumberFormatter()
{
    BuildNumberFormatter();
    NumberFormatterChangeFromViewModel.Raise(this, ParamName());
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeToDefault()
{
    auto* model = Model();
    if (model != nullptr && model->SupportFeature) {
        model->SetOption(model->GetDispValueFromPrintTicketValue(model->DefaultParam));
    }
}

void BaseUnitConvertNumberTextBoxViewModel::NoticeValueChangedFromUI(const std::any&, const std::string& text)
{
    TextChanged(text);
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeOptionNoticeFromModel()
{
    auto* model = Model();
    if (model == nullptr) {
        return;
    }
    SetValue(QString::fromStdString(model->Value));
    RefreshSpinButtons();
    ChangeComponentStyleProperty(model->IsInValidInput(model->Value, model->GetUnitIsInch()));
}

void BaseUnitConvertNumberTextBoxViewModel::ChangePrintProfileNoticeFromModel()
{
    SendPrintProfileUpdate();
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
    ReportValidity(_isErrorValue);
}

InformationFeatureOptionItem
BaseUnitConvertNumberTextBoxViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto* model = Model();
    InformationFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    if (model == nullptr) {
        return item;
    }
    item.OptionNodeName = model->RegistedValue;
    item.DisplayText = model->RegistedValue;
    const bool enabled = isEnable.value_or(EffectiveIsEnable());
    const auto registed = Model::ParseWholeNumber(model->RegistedValue);
    const auto defaultValue = Model::ParseWholeNumber(model->DefaultParam);
    item.IsVisible = enabled && _isVisible &&
                     (IsInformationAreaDefaultVisibleFeature() ||
                      (!model->RegistedValue.empty() && !model->DefaultParam.empty() && registed != defaultValue));
    return item;
}

PrintProfileFeatureOptionItem
BaseUnitConvertNumberTextBoxViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    auto* model = Model();
    PrintProfileFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    if (model != nullptr) {
        item.OptionNodeName = model->GetValueForProfile();
        item.DisplayText = model->RegistedValue;
    }
    return item;
}

void BaseUnitConvertNumberTextBoxViewModel::ChangeComponentStyleProperty(bool isError)
{
    SetIsErrorValue(isError);
    SetIsErrorColor(isError);
    ReportValidity(isError);
}

std::optional<Model::Decimal> BaseUnitConvertNumberTextBoxViewModel::GetIncrementValue(const Model::Decimal& value)
{
    auto* model = Model();
    const std::int64_t factor = model != nullptr && model->GetUnitIsInch() ? 100 : 10;
    return value.FloorStep(factor, 1);
}

std::optional<Model::Decimal> BaseUnitConvertNumberTextBoxViewModel::GetDecrementValue(const Model::Decimal& value)
{
    auto* model = Model();
    const std::int64_t factor = model != nullptr && model->GetUnitIsInch() ? 100 : 10;
    return value.FloorStep(factor, -1);
}

bool BaseUnitConvertNumberTextBoxViewModel::IsApplicableViewModelFromHeader(const std::string& header)
{
    return HeaderMatches(header);
}

void BaseUnitConvertNumberTextBoxViewModel::NoticeTextBoxKeyDown(VirtualKey key)
{
    LogUi("BaseUnitConvertNumberTextBoxViewModel.NoticeNumberBoxKeyDown", "start");
    if (key == VirtualKey::Up) {
        UpSpinButtonClick();
    } else if (key == VirtualKey::Down) {
        DownSpinButtonClick();
    }
    LogUi("BaseUnitConvertNumberTextBoxViewModel.NoticeNumberBoxKeyDown", "end");
}

void BaseUnitConvertNumberTextBoxViewModel::NoticeValueChangingFromUI(const std::string& text)
{
    if (auto* model = Model()) {
        model->ChangingText(text);
    }
}

}  // namespace Lumetra::Base::ViewModel
