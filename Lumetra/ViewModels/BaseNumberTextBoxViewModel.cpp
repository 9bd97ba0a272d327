#include "Lumetra/ViewModels/BaseNumberTextBoxViewModel.h"

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseNumberTextBoxModel.h"
#include "Lumetra/Models/NumberEntryText.h"

namespace Lumetra::Base::ViewModel {

BaseNumberTextBoxViewModel::BaseNumberTextBoxViewModel(QObject* parent) : BaseValueEntryViewModel(parent) {}

BaseNumberTextBoxViewModel::~BaseNumberTextBoxViewModel() = default;

Model::ParameterEntryModel* BaseNumberTextBoxViewModel::EntryModel() const
{
    return const_cast<BaseNumberTextBoxViewModel*>(this)->Model();
}

DelegateCommand* BaseNumberTextBoxViewModel::UpSpinButtonClickCommand()
{
    if (_upSpinButtonClickCommand == nullptr) {
        _upSpinButtonClickCommand = new DelegateCommand([this] { UpSpinButtonClick(); });
        _upSpinButtonClickCommand->setParent(this);
    }
    return _upSpinButtonClickCommand;
}

DelegateCommand* BaseNumberTextBoxViewModel::DownSpinButtonClickCommand()
{
    if (_downSpinButtonClickCommand == nullptr) {
        _downSpinButtonClickCommand = new DelegateCommand([this] { DownSpinButtonClick(); });
        _downSpinButtonClickCommand->setParent(this);
    }
    return _downSpinButtonClickCommand;
}

void BaseNumberTextBoxViewModel::RefreshSpinButtons()
{
    auto* model = Model();
    SetIsUpSpinButtonEnabled(model != nullptr && model->GetSpinButtonEnabled(true));
    SetIsDownSpinButtonEnabled(model != nullptr && model->GetSpinButtonEnabled(false));
}

void BaseNumberTextBoxViewModel::SetInitProperty()
{
    auto* model = Model();
    if (model == nullptr || !model->SupportFeature) {
        SetIsVisible(false);
        SetIsEnable(false);
        return;
    }
    SetHeader(QString::fromStdString(model->LocalizedFeatureName));
    SetValue(QString::fromStdString(model->Value));
    SetIsVisible(true);
    SetIsEnable(true);
    RefreshSpinButtons();
    ChangeComponentStyleProperty(false);
    SetOutOfRangeMessage(true);
}

void BaseNumberTextBoxViewModel::TextChanged(const std::string& text)
{
    auto* model = Model();
    if (model == nullptr) {
        return;
    }
    WhileDisabled([&] { model->ChangeText(text); });
    SendInformationAreaUpdate();
    ChangePrintProfileNoticeFromModel();
}

void BaseNumberTextBoxViewModel::UpSpinButtonClick()
{
    LogUi("BaseNumberTextBoxViewModel.UpSpinButtonClick", "start");
    if (auto* model = Model()) {
        model->NoticeSpinButtonClicked(true);
    }
    LogUi("BaseNumberTextBoxViewModel.UpSpinButtonClick", "end");
}

void BaseNumberTextBoxViewModel::DownSpinButtonClick()
{
    LogUi("BaseNumberTextBoxViewModel.DownSpinButtonClick", "start");
    if (auto* model = Model()) {
        model->NoticeSpinButtonClicked(false);
    }
    LogUi("BaseNumberTextBoxViewModel.DownSpinButtonClick", "end");
}

void BaseNumberTextBoxViewModel::SetOutOfRangeMessage(bool isRangeMessage)
{
    auto* model = Model();
    if (isRangeMessage && model != nullptr) {
        SetOutOfRangeMessageText(QString::fromStdString(
            FillPlaceholders(LoadString("PageMediaSize", "OutOfRangeMessage"),
                             {std::to_string(model->MinValue), std::to_string(model->MaxValue)})));
    } else {
        SetOutOfRangeMessageText(QString::fromStdString(LoadString("Settings", "DecimalInputWarning")));
    }
}

void BaseNumberTextBoxViewModel::ChangeOutOfRangeMessage(bool isRangeMessage)
{
    SetIsErrorColor(_isErrorValue || !isRangeMessage);
    SetOutOfRangeMessage(isRangeMessage);
}

void BaseNumberTextBoxViewModel::ChangeToValidValue()
{
    if (_isErrorValue) {
        if (auto* model = Model()) {
            TextChanged(model->RegistedValue);
        }
    }
}

void BaseNumberTextBoxViewModel::ChangeToDefault()
{
    if (auto* model = Model()) {
        model->SetOption(model->DefaultParam);
    }
}

void BaseNumberTextBoxViewModel::NoticeValueChangedFromUI(const std::any&, const std::string& text)
{
    TextChanged(text);
}

void BaseNumberTextBoxViewModel::ChangeOptionNoticeFromModel()
{
    auto* model = Model();
    if (model == nullptr) {
        return;
    }
    SetValue(QString::fromStdString(model->Value));
    RefreshSpinButtons();
    ChangeComponentStyleProperty(model->IsInValidInput(model->Value));
    SendInformationAreaUpdate();
}

void BaseNumberTextBoxViewModel::ChangePrintProfileNoticeFromModel()
{
    SendPrintProfileUpdate();
}

void BaseNumberTextBoxViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
    ReportValidity(_isErrorValue);
    SendInformationAreaUpdate(isEnable);
}

InformationFeatureOptionItem BaseNumberTextBoxViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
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

PrintProfileFeatureOptionItem BaseNumberTextBoxViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    auto* model = Model();
    PrintProfileFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    if (model != nullptr) {
        item.OptionNodeName = model->RegistedValue;
        item.DisplayText = model->RegistedValue;
    }
    return item;
}

void BaseNumberTextBoxViewModel::ChangeComponentStyleProperty(bool isError)
{
    SetIsErrorValue(isError);
    SetIsErrorColor(isError);
    ReportValidity(isError);
}

bool BaseNumberTextBoxViewModel::IsApplicableViewModelFromHeader(const std::string& header)
{
    return HeaderMatches(header);
}

void BaseNumberTextBoxViewModel::NoticeTextBoxKeyDown(VirtualKey key)
{
    if (key == VirtualKey::Up) {
        UpSpinButtonClick();
    } else if (key == VirtualKey::Down) {
        DownSpinButtonClick();
    }
}

void BaseNumberTextBoxViewModel::NoticeValueChangingFromUI(const std::string& text)
{
    if (auto* model = Model()) {
        model->ChangingText(text);
    }
}

}  // namespace Lumetra::Base::ViewModel
