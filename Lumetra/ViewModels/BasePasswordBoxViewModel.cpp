/*
 * Passes a typed password to the model and shows the one the model holds. PasswordTyped and
 * NoticeValueChangedFromUI both lead to PasswordChanged, while ChangeOptionNoticeFromModel copies
 * the model's password into _password and then tells the page.
 */
#include "Lumetra/ViewModels/BasePasswordBoxViewModel.h"

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseTextBoxModel.h"

namespace Lumetra::Base::ViewModel {

BasePasswordBoxViewModel::BasePasswordBoxViewModel(QObject* parent) : BaseValueEntryViewModel(parent) {}

BasePasswordBoxViewModel::~BasePasswordBoxViewModel() = default;

Model::ParameterEntryModel* BasePasswordBoxViewModel::EntryModel() const
{
    return const_cast<BasePasswordBoxViewModel*>(this)->Model();
}

// Works one way only: the button drives the visibility, but calling SetIsPasswordVisible directly
// leaves the button state alone.
void BasePasswordBoxViewModel::SetRevealModeButtonIsChecked(const bool& value)
{
    SetProperty(_revealModeButtonIsChecked, value, "RevealModeButtonIsChecked");
    SetIsPasswordVisible(value);
}

void BasePasswordBoxViewModel::SetInitProperty()
{
    if (!SupportedOrHidden()) {
        return;
    }
    auto* model = Model();
    SetHeader(QString::fromStdString(model->LocalizedFeatureName));
    SetPassword(QString::fromStdString(model->Password));
    SetMaxLength(model->MaxLength);
    SetIsVisible(true);
    SetIsEnable(true);
}

// The argument is never stored here. _password changes only through SetPassword, so the result is
// whatever the model's notice left there during the call, or the former password if the model sent
// none or is null.
std::string BasePasswordBoxViewModel::PasswordChanged(const std::string& password)
{
    // The password itself is never logged.
    LogUi("BasePasswordBoxViewModel.PasswordChanged", "start");
    if (auto* model = Model()) {
        WhileDisabled([&] { model->ChangePassword(password); });
    }
    LogUi("BasePasswordBoxViewModel.PasswordChanged", "end");
    return _password.toStdString();
}

QString BasePasswordBoxViewModel::PasswordTyped(const QString& password)
{
    return QString::fromStdString(PasswordChanged(password.toStdString()));
}

void BasePasswordBoxViewModel::ChangeToDefault()
{
    auto* model = Model();
    if (model != nullptr && model->SupportFeature) {
        // Unlike the length box, this resets only a supported feature.
        model->SetOption(model->DefaultParam);
    }
}

// Only the text counts; the typed value is ignored.
void BasePasswordBoxViewModel::NoticeValueChangedFromUI(const std::any&, const std::string& text)
{
    PasswordChanged(text);
}

void BasePasswordBoxViewModel::ChangeOptionNoticeFromModel()
{
    if (auto* model = Model()) {
        SetPassword(QString::fromStdString(model->Password));
    }
    // Raised after _password is set, so a handler that reads Password() gets the new one. It is
    // raised even when there is no model.
    PasswordChangeFromViewModel.Raise(this, ParamName());
}

void BasePasswordBoxViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
}

InformationFeatureOptionItem BasePasswordBoxViewModel::GetInformationFeatureOptionItem(std::optional<bool>)
{
    InformationFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    item.OptionNodeName = _password.toStdString();
    item.DisplayText = _password.toStdString();
    // Fixed at false, whatever the box's state or the argument says.
    item.IsVisible = false;
    return item;
}

PrintProfileFeatureOptionItem BasePasswordBoxViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    PrintProfileFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    item.OptionNodeName = _password.toStdString();
    item.DisplayText = _password.toStdString();
    return item;
}

}  // namespace Lumetra::Base::ViewModel
