#pragma once

// Secure (PIN) printing on the Advanced tab and its detail page: the on/off check
// box with its detail-page button, and the PIN box, usable only while the check
// box is checked. An invalid PIN shows a message under the box, keeps the page's
// OK disabled and is explained in a dialog when OK is pressed. The PIN itself is
// never logged. QtCore.

#include <QtCore/QString>

#include <optional>
#include <string>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/SecurePrint.h"
#include "Lumetra/ViewModels/OptionViewModel.h"

namespace Lumetra::ViewModels {

inline constexpr OptionRow kPINPrintRow{false, false, "SecurePrintSettingPage"};
inline constexpr OptionRow kPINPrintPassRow{false, true, nullptr};

class PINPrintViewModel final
    : public DetailOptionViewModel<OptionCheckBoxViewModel, Models::PINPrint, kPINPrintRow>,
      public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT

  public:
    // The check box's text while the printer offers secure print, else "".
    std::string GetInformationHeader() override;
    // The lines name the state with the feature's own "On" and "Off" texts.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    Base::ViewModel::PrintProfileFeatureOptionItem
    GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;

  protected:
    const char* LogClassName() const override { return "PINPrintViewModel"; }
    // The detail button's text and the state texts, while secure print is offered.
    void NavigatedTo() override;

  private:
    const std::string& StateText() const { return IsChecked() ? _onText : _offText; }

    std::string _onText;
    std::string _offText;
};

class PINPrintPassViewModel final
    : public DetailOptionViewModel<OptionPasswordBoxViewModel, Models::PINPrintPass, kPINPrintPassRow>,
      public Models::IPINPrintPassErrorDisplay
{
    Q_OBJECT
    Q_PROPERTY(
        bool IsPINCodeInValid READ IsPINCodeInValid WRITE SetIsPINCodeInValid NOTIFY IsPINCodeInValidChanged)
    Q_PROPERTY(QString WarningHeader READ WarningHeader WRITE SetWarningHeader NOTIFY WarningHeaderChanged)

  public:
    // Enabled only while secure print is checked.
    void SetInitProperty() override;

    bool IsPINCodeInValid() const { return _isPINCodeInValid; }
    void SetIsPINCodeInValid(const bool& value) { SetProperty(_isPINCodeInValid, value, "IsPINCodeInValid"); }
    const QString& WarningHeader() const { return _warningHeader; }
    void SetWarningHeader(const QString& value) { SetProperty(_warningHeader, value, "WarningHeader"); }

    // The check box enabled or disabled the box; disabling also hides the
    // characters again.
    void ChangeEnableProperty(bool isEnable) override;
    // Shows the invalid-PIN message while secure print is on and the PIN is not
    // valid, and tells the page's OK button.
    void ChangeErrorMessageVisibility() override;
    // The invalid-PIN dialog; it changes nothing.
    void ShowSecureInvalidMessageForOKButton() override;
    Base::Task<> ShowSecureInvalidMessageForOKButtonAsync();

  Q_SIGNALS:
    void IsPINCodeInValidChanged();
    void WarningHeaderChanged();

  protected:
    const char* LogClassName() const override { return "PINPrintPassViewModel"; }

  private:
    Models::PINPrint* PinPrintModel();

    Models::PINPrint* _pinPrintModel = nullptr;
    bool _isPINCodeInValid = false;
    QString _warningHeader;
};

} // namespace Lumetra::ViewModels
