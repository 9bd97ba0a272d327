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
#include "Lumetra/ViewModels/BaseCheckBoxViewModel.h"
#include "Lumetra/ViewModels/BasePasswordBoxViewModel.h"

namespace Lumetra::ViewModels {

class PINPrintViewModel final : public Base::ViewModel::BaseCheckBoxViewModel,
                                public Base::ViewModel::IDetailSettingViewModel,
                                public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString DetailSettingPageButtonContent READ DetailSettingPageButtonContent WRITE
                   SetDetailSettingPageButtonContent NOTIFY DetailSettingPageButtonContentChanged)
    Q_PROPERTY(QObject* DetailSettingPageButtonClickCommand READ DetailSettingPageButtonClickCommand CONSTANT)

  public:
    static inline const std::string DetailPageName = "SecurePrintSettingPage";

    PINPrintViewModel();

    Base::Model::BaseCheckBoxModel* Model() override { return _model; }
    void NoticeOnNavigatedTo() override;

    const QString& DetailSettingPageButtonContent() const { return _detailSettingPageButtonContent; }
    void SetDetailSettingPageButtonContent(const QString& value)
    {
        SetProperty(_detailSettingPageButtonContent, value, "DetailSettingPageButtonContent");
    }
    // Made on first read; opens the secure-print page.
    Base::DelegateCommand* DetailSettingPageButtonClickCommand();
    void MoveDetailSettingPage();

    // The check box's text while the printer offers secure print, else "".
    std::string GetInformationHeader() override;
    // The lines name the state with the feature's own "On" and "Off" texts.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    Base::ViewModel::PrintProfileFeatureOptionItem
    GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;

    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

    // Raised with this view model and the page to open; the page showing the
    // button moves there.
    Base::Event<Base::ViewModel::IViewModel*, const std::string&> MoveDetailSettingPageFromViewModel;

  Q_SIGNALS:
    void DetailSettingPageButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "PINPrintViewModel"; }

  private:
    const std::string& StateText() const { return IsChecked() ? _onText : _offText; }

    Models::PINPrint* _model = nullptr;
    Base::DelegateCommand* _detailSettingPageButtonClickCommand = nullptr;
    QString _detailSettingPageButtonContent;
    std::string _onText;
    std::string _offText;
};

class PINPrintPassViewModel final : public Base::ViewModel::BasePasswordBoxViewModel,
                                    public Base::ViewModel::IDetailSettingViewModel,
                                    public Models::IPINPrintPassErrorDisplay
{
    Q_OBJECT
    Q_PROPERTY(
        bool IsPINCodeInValid READ IsPINCodeInValid WRITE SetIsPINCodeInValid NOTIFY IsPINCodeInValidChanged)
    Q_PROPERTY(QString WarningHeader READ WarningHeader WRITE SetWarningHeader NOTIFY WarningHeaderChanged)

  public:
    PINPrintPassViewModel();

    Base::Model::BasePasswordBoxModel* Model() override { return _model; }
    bool IsDetailSettingPageFeature() override { return true; }
    void NoticeOnNavigatedTo() override;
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

    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

  Q_SIGNALS:
    void IsPINCodeInValidChanged();
    void WarningHeaderChanged();

  protected:
    const char* LogClassName() const override { return "PINPrintPassViewModel"; }

  private:
    Models::PINPrint* PinPrintModel();

    Models::PINPrintPass* _model = nullptr;
    Models::PINPrint* _pinPrintModel = nullptr;
    bool _isPINCodeInValid = false;
    QString _warningHeader;
};

} // namespace Lumetra::ViewModels
