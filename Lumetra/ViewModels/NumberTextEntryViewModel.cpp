/*
 * Passes input from a number box on to its model and turns the model's state into what the page
 * shows. Typed text, button clicks and the Up and Down keys go to the model, committed text goes
 * to TextChanged, and RefreshSpinButtons, ChangeOutOfRangeMessage and ChangeComponentStyleProperty
 * write the displayed state. TextEntryModel may give null, so the methods here check it before
 * they use it.
 */
#include "Lumetra/ViewModels/NumberTextEntryViewModel.h"

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/ParameterEntryModel.h"

namespace Lumetra::Base::ViewModel {

NumberTextEntryViewModel::NumberTextEntryViewModel(QObject* parent) : BaseValueEntryViewModel(parent) {}

NumberTextEntryViewModel::~NumberTextEntryViewModel() = default;

Model::ParameterEntryModel* NumberTextEntryViewModel::EntryModel() const
{
    return TextEntryModel();
}

DelegateCommand* NumberTextEntryViewModel::UpSpinButtonClickCommand()
{
    // Created at the first read and kept, because the property is declared CONSTANT and must give
    // the same object each time. The parent set below makes this view model the owner, which
    // deletes the command with itself.
    if (_upSpinButtonClickCommand == nullptr) {
        _upSpinButtonClickCommand = new DelegateCommand([this] { UpSpinButtonClick(); });
        _upSpinButtonClickCommand->setParent(this);
    }
    return _upSpinButtonClickCommand;
}

DelegateCommand* NumberTextEntryViewModel::DownSpinButtonClickCommand()
{
    if (_downSpinButtonClickCommand == nullptr) {
        _downSpinButtonClickCommand = new DelegateCommand([this] { DownSpinButtonClick(); });
        _downSpinButtonClickCommand->setParent(this);
    }
    return _downSpinButtonClickCommand;
}

void NumberTextEntryViewModel::RefreshSpinButtons()
{
    auto* model = TextEntryModel();
    // Without a model both buttons are disabled.
    SetIsUpSpinButtonEnabled(model != nullptr && model->GetSpinButtonEnabled(true));
    SetIsDownSpinButtonEnabled(model != nullptr && model->GetSpinButtonEnabled(false));
}

void NumberTextEntryViewModel::UpSpinButtonClick()
{
    const std::string log = std::string(LogClassName()) + ".UpSpinButtonClick";
    LogUi(log, "start");
    if (auto* model = TextEntryModel()) {
        model->NoticeSpinButtonClicked(true);
    }
    LogUi(log, "end");
}

void NumberTextEntryViewModel::DownSpinButtonClick()
{
    const std::string log = std::string(LogClassName()) + ".DownSpinButtonClick";
    LogUi(log, "start");
    if (auto* model = TextEntryModel()) {
        model->NoticeSpinButtonClicked(false);
    }
    LogUi(log, "end");
}

void NumberTextEntryViewModel::ChangeOutOfRangeMessage(bool isRangeMessage)
{
    // The error colour can be set without the error itself: with _isErrorValue false, an argument
    // of false still turns the colour on while the error flag stays false.
    SetIsErrorColor(_isErrorValue || !isRangeMessage);
    SetOutOfRangeMessage(isRangeMessage);
}

void NumberTextEntryViewModel::NoticeValueChangedFromUI(const std::any&, const std::string& text)
{
    TextChanged(text);
}

void NumberTextEntryViewModel::ChangePrintProfileNoticeFromModel()
{
    SendPrintProfileUpdate();
}

InformationFeatureOptionItem NumberTextEntryViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto* model = TextEntryModel();
    InformationFeatureOptionItem item;
    item.FeatureNodeName = ParamName();
    if (model == nullptr) {
        // Without a model the item carries the feature name alone.
        return item;
    }
    item.OptionNodeName = model->RegistedValue;
    item.DisplayText = model->RegistedValue;
    const bool enabled = isEnable.value_or(EffectiveIsEnable());
    const auto registed = Model::ParseWholeNumber(model->RegistedValue);
    const auto defaultValue = Model::ParseWholeNumber(model->DefaultParam);
    // The stored value and the default are compared as parsed numbers. Stored 5 with default 1 is
    // listed; 1 with default 1, or an empty default, is listed only for a feature that is visible
    // by default. A disabled or hidden box is not listed in either case.
    item.IsVisible = enabled && _isVisible &&
                     (IsInformationAreaDefaultVisibleFeature() ||
                      (!model->RegistedValue.empty() && !model->DefaultParam.empty() && registed != defaultValue));
    return item;
}

void NumberTextEntryViewModel::ChangeComponentStyleProperty(bool isError)
{
    SetIsErrorValue(isError);
    SetIsErrorColor(isError);
    ReportValidity(isError);
}

bool NumberTextEntryViewModel::IsApplicableViewModelFromHeader(const std::string& header)
{
    return HeaderMatches(header);
}

void NumberTextEntryViewModel::NoticeTextBoxKeyDown(VirtualKey key)
{
    // The arrow keys run the same methods as the buttons; other keys do nothing.
    if (key == VirtualKey::Up) {
        UpSpinButtonClick();
    } else if (key == VirtualKey::Down) {
        DownSpinButtonClick();
    }
}

void NumberTextEntryViewModel::NoticeValueChangingFromUI(const std::string& text)
{
    if (auto* model = TextEntryModel()) {
        model->ChangingText(text);
    }
}

}  // namespace Lumetra::Base::ViewModel
