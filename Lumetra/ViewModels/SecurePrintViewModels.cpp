#include "Lumetra/ViewModels/SecurePrintViewModels.h"

#include <exception>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/ServiceLocator.h"

namespace Lumetra::ViewModels {

namespace {

template <class M> M* ContainerModel()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

// The dialog's text keeps its line breaks as the two characters backslash and n.
std::string WithLineBreaks(std::string text)
{
    for (auto at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

} // namespace

// ------------------------------------------------------------------ check box

PINPrintViewModel::PINPrintViewModel() = default;

void PINPrintViewModel::NoticeOnNavigatedTo()
{
    try {
        _model = ContainerModel<Models::PINPrint>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
        if (_model->SupportFeature) {
            SetDetailSettingPageButtonContent(
                QString::fromStdString(Base::LoadString("Settings", "Settings")));
            const std::string keyword = _model->GetFeatureName();
            _onText = Base::LoadString(keyword, "On");
            _offText = Base::LoadString(keyword, "Off");
        }
    } catch (const std::exception& error) {
        Base::LogUi("PINPrintViewModel.NoticeOnNavigatedTo", error.what());
    }
}

Base::DelegateCommand* PINPrintViewModel::DetailSettingPageButtonClickCommand()
{
    if (_detailSettingPageButtonClickCommand == nullptr) {
        _detailSettingPageButtonClickCommand =
            new Base::DelegateCommand([this] { MoveDetailSettingPage(); }, "PINPrintViewModel");
        _detailSettingPageButtonClickCommand->setParent(this);
    }
    return _detailSettingPageButtonClickCommand;
}

void PINPrintViewModel::MoveDetailSettingPage()
{
    Base::LogUi("PINPrintViewModel.MoveDetailSettingPage", "start");
    MoveDetailSettingPageFromViewModel.Raise(this, DetailPageName);
    Base::LogUi("PINPrintViewModel.MoveDetailSettingPage", "end");
}

std::string PINPrintViewModel::GetInformationHeader()
{
    return _model != nullptr && _model->SupportFeature ? Content().toStdString() : std::string();
}

Base::ViewModel::InformationFeatureOptionItem
PINPrintViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseCheckBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    item.DisplayText = StateText();
    return item;
}

Base::ViewModel::PrintProfileFeatureOptionItem
PINPrintViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseCheckBoxViewModel::GetPrintProfileFeatureOptionItem(isEnable);
    item.DisplayText = StateText();
    return item;
}

void PINPrintViewModel::SetOptionToInitOption()
{
    if (_model != nullptr) {
        _model->SetOptionToInitOption();
    }
}

void PINPrintViewModel::SetInitOptionToCurrentOption()
{
    if (_model != nullptr) {
        _model->SetInitOptionToCurrentOption();
    }
}

// -------------------------------------------------------------------- PIN box

PINPrintPassViewModel::PINPrintPassViewModel() = default;

Models::PINPrint* PINPrintPassViewModel::PinPrintModel()
{
    if (_pinPrintModel == nullptr) {
        _pinPrintModel = dynamic_cast<Models::PINPrint*>(
            Models::ServiceLocator::GetControlInterfaceService("JobPasscode"));
    }
    return _pinPrintModel;
}

void PINPrintPassViewModel::NoticeOnNavigatedTo()
{
    try {
        _model = ContainerModel<Models::PINPrintPass>();
        if (_model == nullptr) {
            return;
        }
        _model->InitModel(this);
        SetInitProperty();
    } catch (const std::exception& error) {
        Base::LogUi("PINPrintPassViewModel.NoticeOnNavigatedTo", error.what());
    }
}

void PINPrintPassViewModel::SetInitProperty()
{
    BasePasswordBoxViewModel::SetInitProperty();
    if (_model == nullptr || !_model->SupportFeature) {
        return;
    }
    auto* pinPrint = PinPrintModel();
    SetIsEnable(pinPrint != nullptr && pinPrint->IsChecked());
    SetWarningHeader(QString::fromStdString(_model->GetWarningMessage()));
}

void PINPrintPassViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
    ChangeErrorMessageVisibility();
    if (!isEnable) {
        SetRevealModeButtonIsChecked(false);
        SetIsPasswordVisible(RevealModeButtonIsChecked());
    }
}

void PINPrintPassViewModel::ChangeErrorMessageVisibility()
{
    auto* pinPrint = PinPrintModel();
    const bool invalid = _model != nullptr && _model->ErrorType != Models::PasswordErrorType::NotError &&
                         pinPrint != nullptr && pinPrint->SupportFeature && pinPrint->IsChecked();
    SetIsPINCodeInValid(invalid);
    // While the model works the box is disabled for the moment; the report gives
    // the state the box returns to.
    OKButtonEnableChangeNotice(
        Models::DisableOKApplyButton(!invalid, EffectiveIsEnable(), ParamName(), this));
}

void PINPrintPassViewModel::ShowSecureInvalidMessageForOKButton()
{
    Base::Forget(ShowSecureInvalidMessageForOKButtonAsync(),
                 "PINPrintPassViewModel.ShowSecureInvalidMessageForOKButton");
}

Base::Task<> PINPrintPassViewModel::ShowSecureInvalidMessageForOKButtonAsync()
{
    static constexpr const char* point =
        "PINPrintPassViewModel.ShowSecureInvalidMessageForOKButton(override)";
    Base::LogUi(point, "start");
    auto* dialogs = Models::ServiceLocator::Instance().GetService<Base::IDialogService>();
    if (dialogs == nullptr) {
        Base::LogUi(point, "no dialog service");
        co_return;
    }
    // The dialog service lays the dialog out right to left for such a language.
    co_await dialogs->ShowNoticeAsync(Base::LoadString("JobPasscode", "JobPasscode"),
                                      WithLineBreaks(Base::LoadString("Warning", "WrongPINMessage")),
                                      Base::LoadString("Settings", "Ok"));
    Base::LogUi(point, "end");
}

void PINPrintPassViewModel::SetOptionToInitOption()
{
    if (_model != nullptr) {
        _model->SetOptionToInitOption();
    }
}

void PINPrintPassViewModel::SetInitOptionToCurrentOption()
{
    if (_model != nullptr) {
        _model->SetInitOptionToCurrentOption();
    }
}

} // namespace Lumetra::ViewModels
