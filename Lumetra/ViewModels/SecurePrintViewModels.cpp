/*
 * Drives the secure-print check box and the PIN box. The check box puts its own state texts into
 * the information and profile lines. The PIN box asks the PINPrint model whether it is usable and
 * whether a bad PIN counts, then ChangeErrorMessageVisibility updates the message and reports to
 * the page's OK button. The dialog is a separate path that leaves this state alone.
 */
#include "Lumetra/ViewModels/SecurePrintViewModels.h"

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

// The dialog's text keeps its line breaks as the two characters backslash and n.
std::string WithLineBreaks(const std::string& text)
{
    // The result is at most as long as the input, so one reservation is enough. The four
    // characters a\nb become three, with a real line break in the middle. A backslash at the end
    // of the text or before another character is copied as it stands.
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

// ------------------------------------------------------------------ check box

void PINPrintViewModel::NavigatedTo()
{
    if (!m_model->SupportFeature) {
        return;
    }
    SetDetailSettingPageButtonContent(QString::fromStdString(
        Tasks::Shared::Localization::GetInstance().LoadString("Settings", "Settings")));
    const std::string keyword = m_model->GetFeatureName();
    _onText = Tasks::Shared::Localization::GetInstance().LoadString(keyword, "On");
    _offText = Tasks::Shared::Localization::GetInstance().LoadString(keyword, "Off");
}

std::string PINPrintViewModel::GetInformationHeader()
{
    return m_model != nullptr && m_model->SupportFeature ? Content().toStdString() : std::string();
}

Base::ViewModel::InformationFeatureOptionItem
PINPrintViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto item = BaseCheckBoxViewModel::GetInformationFeatureOptionItem(isEnable);
    // The base class fills the item first; its DisplayText is then replaced, so the order of the
    // two steps matters.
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

// -------------------------------------------------------------------- PIN box

Models::PINPrint* PINPrintPassViewModel::PinPrintModel()
{
    // The model is looked up on first use and kept. A lookup that yields nothing, or a service of
    // another type, leaves null, and the next call tries again.
    if (_pinPrintModel == nullptr) {
        _pinPrintModel = dynamic_cast<Models::PINPrint*>(
            Models::ServiceLocator::GetControlInterfaceService("JobPasscode"));
    }
    return _pinPrintModel;
}

void PINPrintPassViewModel::SetInitProperty()
{
    BasePasswordBoxViewModel::SetInitProperty();
    if (m_model == nullptr || !m_model->SupportFeature) {
        return;
    }
    auto* pinPrint = PinPrintModel();
    // Without a PINPrint model the box counts as unchecked and stays disabled.
    SetIsEnable(pinPrint != nullptr && pinPrint->IsChecked());
    SetWarningHeader(QString::fromStdString(m_model->GetWarningMessage()));
}

void PINPrintPassViewModel::ChangeEnableProperty(bool isEnable)
{
    // The new state is set before the error check, because that check also sends the box's enabled
    // state to the page.
    SetIsEnable(isEnable);
    ChangeErrorMessageVisibility();
    if (!isEnable) {
        // The reveal button is released first and the visibility is then copied from it, which
        // keeps the two in step.
        SetRevealModeButtonIsChecked(false);
        SetIsPasswordVisible(RevealModeButtonIsChecked());
    }
}

void PINPrintPassViewModel::ChangeErrorMessageVisibility()
{
    // A PIN error counts only while secure print is offered and checked. With an invalid PIN and
    // the check box off, invalid is false, so the message goes away and OK is reported as valid.
    auto* pin = FeatureModel();
    auto* pinPrint = PinPrintModel();
    const bool invalid = pin != nullptr && pin->ErrorType != Models::PasswordErrorType::NotError &&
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
    // Without a dialog service the explanation is skipped and the call ends normally, leaving only
    // a log entry.
    if (dialogs == nullptr) {
        Base::LogUi(point, "no dialog service");
        co_return;
    }
    // The dialog service lays the dialog out right to left for such a language.
    co_await dialogs->ShowNoticeAsync(
        Tasks::Shared::Localization::GetInstance().LoadString("JobPasscode", "JobPasscode"),
        WithLineBreaks(Tasks::Shared::Localization::GetInstance().LoadString("Warning", "WrongPINMessage")),
        Tasks::Shared::Localization::GetInstance().LoadString("Settings", "Ok"));
    Base::LogUi(point, "end");
}

} // namespace Lumetra::ViewModels
