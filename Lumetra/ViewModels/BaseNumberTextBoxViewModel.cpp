/*
 * Moves text between a whole number text box and its model, and keeps spin buttons, error state
 * and messages in step with it. Typed text goes to the model through TextChanged, which then
 * updates the information area and the print profile; a change in the model comes back through
 * ChangeOptionNoticeFromModel. The model keeps the shown text in Value and a separate
 * RegistedValue, which is used for recovery and for the profile.
 */
#include "Lumetra/ViewModels/BaseNumberTextBoxViewModel.h"

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Models/BaseNumberTextBoxModel.h"

namespace Lumetra::Base::ViewModel {

BaseNumberTextBoxViewModel::BaseNumberTextBoxViewModel(QObject* parent) : NumberTextEntryViewModel(parent) {}

BaseNumberTextBoxViewModel::~BaseNumberTextBoxViewModel() = default;

Model::NumberTextEntryModel* BaseNumberTextBoxViewModel::TextEntryModel() const
{
    return const_cast<BaseNumberTextBoxViewModel*>(this)->Model();
}

void BaseNumberTextBoxViewModel::SetInitProperty()
{
    if (!SupportedOrHidden()) {
        return;
    }
    auto* model = Model();
    SetHeader(QString::fromStdString(model->LocalizedFeatureName));
    SetValue(QString::fromStdString(model->Value));
    SetIsVisible(true);
    SetIsEnable(true);
    RefreshSpinButtons();
    // Starts without an error mark, whatever the loaded value is; validity is next judged when the
    // model sends a notice.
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
    // Both reports have to follow the model change, or they would carry the old text.
    SendInformationAreaUpdate();
    ChangePrintProfileNoticeFromModel();
}

void BaseNumberTextBoxViewModel::SetOutOfRangeMessage(bool isRangeMessage)
{
    auto* model = Model();
    // With a range of 1 to 999 the placeholders receive "1" and "999". Without a model there is no
    // range to name, so the general input warning is used even if the range message was asked for.
    if (isRangeMessage && model != nullptr) {
        SetOutOfRangeMessageText(QString::fromStdString(
            FillPlaceholders(LoadString("PageMediaSize", "OutOfRangeMessage"),
                             {std::to_string(model->MinValue), std::to_string(model->MaxValue)})));
    } else {
        SetOutOfRangeMessageText(QString::fromStdString(LoadString("Settings", "DecimalInputWarning")));
    }
}

void BaseNumberTextBoxViewModel::ChangeToValidValue()
{
    if (_isErrorValue) {
        if (auto* model = Model()) {
            // Sends the registered value down the same path as typed text, so the model and both
            // reports are updated as well.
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

void BaseNumberTextBoxViewModel::ChangeOptionNoticeFromModel()
{
    auto* model = Model();
    if (model == nullptr) {
        return;
    }
    SetValue(QString::fromStdString(model->Value));
    RefreshSpinButtons();
    // Judged on the model's own Value, the same text that was just shown.
    ChangeComponentStyleProperty(model->IsInValidInput(model->Value));
    SendInformationAreaUpdate();
}

void BaseNumberTextBoxViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
    ReportValidity(_isErrorValue);
    SendInformationAreaUpdate(isEnable);
}

PrintProfileFeatureOptionItem BaseNumberTextBoxViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    auto* model = Model();
    PrintProfileFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    if (model != nullptr) {
        // Takes RegistedValue rather than Value, since Value can hold text that IsInValidInput
        // rejects. Without a model only the node name is filled.
        item.OptionNodeName = model->RegistedValue;
        item.DisplayText = model->RegistedValue;
    }
    return item;
}

}  // namespace Lumetra::Base::ViewModel
