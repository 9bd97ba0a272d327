/*
 * Keeps the secure print check box and its PIN in step and writes both to the print ticket.
 * Switching the check box writes its state first and then calls the PIN model, which enables or
 * disables its box and, when secure print is on, validates and writes the stored text again. The
 * two models look each other up lazily through SetDependFunc. Each also keeps a snapshot, taken at
 * initialisation or by SetInitOptionToCurrentOption, which SetOptionToInitOption restores.
 */
#include "Lumetra/Models/SecurePrint.h"

#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/CopiesCollate.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

void PINPrint::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseCheckBoxModel::InitModel(viewModel);
    if (SupportFeature) {
        _initOption = IsCheckedToOption(IsChecked());
    }
}

void PINPrint::SetDependFunc()
{
    if (!_pinPrintPassModel || !_collateModel) {
        _pinPrintPassModel = GetFeatureModel<PINPrintPass>();
        _collateModel = GetFeatureModel<Collate>();
    }
}

void PINPrint::SetOption(const std::any& option)
{
    // The state must be written before the followers run, because the PIN model reads IsChecked()
    // to decide whether its box is enabled.
    BaseCheckBoxModel::SetOption(option);
    if (!_pinPrintPassModel) {
        SetDependFunc();
    }
    if (_pinPrintPassModel) {
        _pinPrintPassModel->SetPropertyByDependFeature();
    }
    if (_collateModel) {
        _collateModel->SetPropertyByDependFeature();
    }
}

void PINPrint::SetInitOptionToCurrentOption()
{
    if (SupportFeature) {
        _initOption = IsCheckedToOption(IsChecked());
    }
}

void PINPrint::SetOptionToInitOption()
{
    if (!SupportFeature) {
        return;
    }
    // Without a snapshot the check box is restored to off.
    const bool isChecked = _initOption && _initOption->Name() == BoolToOptionName[true];
    Base::Forget(IsCheckedChanged(isChecked, false), "PINPrint.SetOptionToInitOption");
}

void PINPrintPass::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(Paramname, XmlNamespace);
    if (!Feature) {
        // A ticket that has the JobPasscode feature but no PIN parameter gets one with an empty
        // text; without the feature the PIN is unsupported.
        if (ticket.GetFeature("JobPasscode", XmlNamespace)) {
            Feature = ticket.SetParameterInitializer(Paramname, XmlNamespace, std::string());
        }
        if (!Feature) {
            SupportFeature = false;
            return;
        }
    }
    SupportFeature = true;
    const auto value = Feature->Value();
    Password = value ? value->GetValueAsString() : std::string();
    LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "JobPasscode", "PIN", ticket.IsInkModel());
    const auto range = Base::Model::ParamDefinitionRangeOf(Paramname, XmlNamespace);
    // With no range the required length is 0, so only an empty text passes the check while secure
    // print is on.
    MaxLength = range ? range->first : 0;
    DefaultParam = Base::Model::DefaultParamTextOf(Paramname).value_or(std::string());
    _initValue = Password;
    // Runs last because finding the check box inside it can write Password back through
    // ChangePassword, which needs Password and MaxLength already set.
    CheckValidSecurePass(Password, false);
}

void PINPrintPass::SetDependFunc()
{
    // The secure-print state is applied on every call, not only when the check
    // box's model is first found: the PIN box's view model sets itself up after
    // the validation of its initialisation has already found it.
    if (!_pinPrint) {
        _pinPrint = GetFeatureModel<PINPrint>();
    }
    if (_pinPrint) {
        SetPropertyByDependFeature();
    }
}

void PINPrintPass::SetPropertyByDependFeature()
{
    // SetDependFunc calls this method again once it has found the check box, so the work is left
    // to that call; if it finds nothing, nothing is changed.
    if (!_pinPrint) {
        SetDependFunc();
        return;
    }
    if (!SupportFeature || !_pinPrint->SupportFeature) {
        return;
    }
    const bool isChecked = _pinPrint->IsChecked();
    if (ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(isChecked);
    }
    // Turning secure print off only disables the box; the text is neither cleared nor written.
    if (isChecked) {
        ChangePassword(Password);
    }
}

bool PINPrintPass::CheckValidSecurePass(const std::string& password, bool /*isCompleteCheck*/)
{
    constexpr const char* logPoint = "PINPrintPass.CheckValidSecurePass";
    Base::LogUi(logPoint, "start");
    if (!_pinPrint) {
        SetDependFunc();
    }
    if (!SupportFeature) {
        Base::LogUi(logPoint, "NotSupportFeature");
        ErrorType = PasswordErrorType::NotError;
        Base::LogUi(logPoint, "end");
        return false;
    }
    if (!_pinPrint || !_pinPrint->IsChecked()) {
        Base::LogUi(logPoint, "IsNotChecked");
        ErrorType = PasswordErrorType::NotError;
        Base::LogUi(logPoint, "end");
        return true;
    }
    bool digits = true;
    for (const char c : password) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
    }
    // A text that is too long also counts as NotEnoughLength. With MaxLength 4, "12a4" gives
    // NotNumeric, "123" and "12345" give NotEnoughLength, and "1234" gives NotError.
    const bool length = static_cast<std::int64_t>(password.size()) == MaxLength;
    if (!digits) {
        ErrorType = PasswordErrorType::NotNumeric;
    } else if (length) {
        ErrorType = PasswordErrorType::NotError;
    } else {
        ErrorType = PasswordErrorType::NotEnoughLength;
    }
    Base::LogUi(logPoint, "end");
    return digits && length;
}

void PINPrintPass::ChangePassword(const std::string& password)
{
    CheckValidSecurePass(password, false);
    if (auto* display = dynamic_cast<IPINPrintPassErrorDisplay*>(ViewModelIns)) {
        display->ChangeErrorMessageVisibility();
    }
    if (ErrorType == PasswordErrorType::NotNumeric) {
        SetOption(PreviousPassword);
        return;
    }
    // A text of the wrong length is still stored and written; ErrorType alone marks it.
    PreviousPassword = password;
    SetOption(password);
}

void PINPrintPass::SetInitOptionToCurrentOption()
{
    _initValue = Password;
}

void PINPrintPass::SetOptionToInitOption()
{
    ChangePassword(_initValue);
}

} // namespace Lumetra::Models
