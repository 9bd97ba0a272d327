/*
 * Connects a text box to its model and decides which error text is shown beside it. Typed text
 * goes to the model through TextChanged() or ChangingText(), and ChangeOptionNoticeFromModel()
 * copies the model's value back. An error state passes through ChangeComponentStyleProperty(),
 * which updates the message and its visibility and then reports the validity. The visible error
 * text depends on the error flag, the visibility and the enabled state together, so it is worked
 * out again when these change.
 */
#include "Lumetra/ViewModels/BaseTextBoxViewModel.h"

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"

namespace Lumetra::Base::ViewModel {

namespace {

// Fills only the first "%d": "up to %d" with 32 becomes "up to 32". A text without the marker
// comes back unchanged.
std::string ReplaceMaxLength(std::string text, int maxLength)
{
    const auto at = text.find("%d");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(maxLength));
    }
    return text;
}

}  // namespace

BaseTextBoxViewModel::BaseTextBoxViewModel(QObject* parent) : BaseValueEntryViewModel(parent)
{
    // The texts are loaded once, at construction. An error type that is not listed here ends up
    // with an empty message in SetIsErrorValueOrLength().
    _errorValueMessages = {
        {Model::ErrorType::NotError, std::string()},
        {Model::ErrorType::OutOfRange, LoadString("TextBoxError", "OutOfRange")},
        {Model::ErrorType::EmptyInput, LoadString("TextBoxError", "EmptyInput")},
        {Model::ErrorType::AlreadyExist, LoadString("TextBoxError", "AlreadyExist")},
        {Model::ErrorType::NotSupportFileFormat, LoadString("WarningDialog", "NotSupportFormatTitle")},
        {Model::ErrorType::OutOfRangeNotVisibleNumber, LoadString("TextBoxError", "MaxLengthError")},
    };
}

BaseTextBoxViewModel::~BaseTextBoxViewModel() = default;

Model::ParameterEntryModel* BaseTextBoxViewModel::EntryModel() const
{
    return const_cast<BaseTextBoxViewModel*>(this)->Model();
}

void BaseTextBoxViewModel::SetIsErrorValueOrLength(const bool& value)
{
    SetProperty(_isErrorValueOrLength, value, "IsErrorValueOrLength");
    // An error is shown only for a box that is visible and enabled; the flag itself is kept either
    // way.
    SetIsErrorTextVisible(_isVisible && EffectiveIsEnable() && value);
    auto* model = Model();
    // The text follows the model's ErrorType, not the flag passed in, so the model must have set
    // ErrorType before this is called.
    const auto message = _errorValueMessages.find(model != nullptr ? model->ErrorType : Model::ErrorType::NotError);
    SetOutOfRangeMessege(message != _errorValueMessages.end() ? QString::fromStdString(message->second) : QString());
}

void BaseTextBoxViewModel::SetInitProperty()
{
    auto* model = Model();
    if (model == nullptr || !model->SupportFeature) {
        SetIsVisible(false);
        // The box has just been hidden, so this comes out false and no error text stays behind.
        SetIsErrorTextVisible(_isVisible && EffectiveIsEnable() && _isErrorValueOrLength);
        SetIsEnable(false);
        return;
    }
    SetHeader(QString::fromStdString(model->LocalizedFeatureName));
    SetValue(QString::fromStdString(model->Value));
    SetMaxLength(model->MaxLength);
    SetIsVisible(true);
    SetIsErrorTextVisible(_isVisible && EffectiveIsEnable() && _isErrorValueOrLength);
    SetIsEnable(true);
    // Called with false, this leaves the error text hidden whatever the earlier line computed from
    // an old flag.
    SetIsErrorValueOrLength(false);
    auto& outOfRange = _errorValueMessages[Model::ErrorType::OutOfRange];
    // Needs the SetMaxLength() call above, since _maxLength supplies the number in the message.
    outOfRange = ReplaceMaxLength(outOfRange, _maxLength);
}

std::string BaseTextBoxViewModel::TextChanged(const std::string& text)
{
    if (auto* model = Model()) {
        WhileDisabled([&] { model->ChangeText(text); });
    }
    // Gives the box's value as it stands after the model call, which can differ from the text
    // passed in. Without a model it is the previous value.
    return _value.toStdString();
}

void BaseTextBoxViewModel::ChangeToDefault()
{
    if (auto* model = Model()) {
        model->SetOption(model->DefaultParam);
    }
}

void BaseTextBoxViewModel::NoticeValueChangedFromUI(const std::any&, const std::string& text)
{
    TextChanged(text);
}

void BaseTextBoxViewModel::ChangeOptionNoticeFromModel()
{
    if (auto* model = Model()) {
        SetValue(QString::fromStdString(model->Value));
    }
}

void BaseTextBoxViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
    // The flag is unchanged, but the error text's visibility and the validity report both depend
    // on the enabled state, so they are redone after SetIsEnable().
    ChangeComponentStyleProperty(_isErrorValueOrLength);
}

InformationFeatureOptionItem BaseTextBoxViewModel::GetInformationFeatureOptionItem(std::optional<bool>)
{
    auto* model = Model();
    InformationFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    if (model == nullptr) {
        return item;
    }
    item.OptionNodeName = model->Value;
    item.DisplayText = model->Value;
    // Unless the feature is shown by default, the item appears only for a value that differs from
    // the default, with neither of them empty: default "A" and value "B" is shown, "A" and "A" is
    // not.
    item.IsVisible = _isEnable && _isVisible &&
                     (IsInformationAreaDefaultVisibleFeature() ||
                      (!model->Value.empty() && !model->DefaultParam.empty() && model->Value != model->DefaultParam));
    return item;
}

PrintProfileFeatureOptionItem BaseTextBoxViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    auto* model = Model();
    PrintProfileFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    if (model != nullptr) {
        item.OptionNodeName = model->Value;
        item.DisplayText = model->Value;
    }
    return item;
}

void BaseTextBoxViewModel::ChangeComponentStyleProperty(bool isError)
{
    SetIsErrorValueOrLength(isError);
    ReportValidity(isError);
}

bool BaseTextBoxViewModel::IsApplicableViewModelFromHeader(const std::string& header)
{
    return HeaderMatches(header);
}

void BaseTextBoxViewModel::NoticeValueChangingFromUI(const std::string& text)
{
    if (auto* model = Model()) {
        model->ChangingText(text);
    }
}

}  // namespace Lumetra::Base::ViewModel
