#pragma once

// The view model of the secure-print PIN box with its reveal button. The PIN is
// never logged. QtCore.

#include "Lumetra/ViewModels/BaseValueEntryViewModel.h"

namespace Lumetra::Base::Model {
class BasePasswordBoxModel;
}

namespace Lumetra::Base::ViewModel {

class BasePasswordBoxViewModel : public BaseValueEntryViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString Password READ Password WRITE SetPassword NOTIFY PasswordChanged)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength NOTIFY MaxLengthChanged)
    Q_PROPERTY(bool RevealModeButtonIsChecked READ RevealModeButtonIsChecked WRITE SetRevealModeButtonIsChecked NOTIFY
                   RevealModeButtonIsCheckedChanged)
    Q_PROPERTY(bool IsPasswordVisible READ IsPasswordVisible WRITE SetIsPasswordVisible NOTIFY IsPasswordVisibleChanged)

public:
    explicit BasePasswordBoxViewModel(QObject* parent = nullptr);
    ~BasePasswordBoxViewModel() override;

    virtual Model::BasePasswordBoxModel* Model() = 0;
    virtual void ShowSecureInvalidMessageForOKButton() = 0;

    const QString& Password() const { return _password; }
    void SetPassword(const QString& value) { SetPropetyEverytime(_password, value, "Password"); }
    int MaxLength() const { return _maxLength; }
    void SetMaxLength(const int& value) { SetProperty(_maxLength, value, "MaxLength"); }
    bool RevealModeButtonIsChecked() const { return _revealModeButtonIsChecked; }
    // Also sets IsPasswordVisible.
    void SetRevealModeButtonIsChecked(const bool& value);
    bool IsPasswordVisible() const { return _isPasswordVisible; }
    void SetIsPasswordVisible(const bool& value) { SetProperty(_isPasswordVisible, value, "IsPasswordVisible"); }

    virtual void SetInitProperty();
    // The typed password; gives the accepted one.
    std::string PasswordChanged(const std::string& password);
    // Invokable from the page: the box's text changed.
    Q_INVOKABLE QString PasswordTyped(const QString& password);

    void ChangeToDefault() override;
    void NoticeValueChangedFromUI(const std::any& value, const std::string& text) override;
    void ChangeOptionNoticeFromModel() override;
    void ChangePrintProfileNoticeFromModel() override {}
    void ChangeEnableProperty(bool isEnable) override;
    InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    void ChangeComponentStyleProperty(bool isError) override { ReportValidity(isError); }

    // Raised with the parameter name when the model changed the password, so that
    // the page puts it into its box.
    Event<BasePasswordBoxViewModel*, const std::string&> PasswordChangeFromViewModel;

Q_SIGNALS:
    void PasswordChanged();
    void MaxLengthChanged();
    void RevealModeButtonIsCheckedChanged();
    void IsPasswordVisibleChanged();

protected:
    const char* LogClassName() const override { return "BasePasswordBoxViewModel"; }
    Model::ParameterEntryModel* EntryModel() const override;

private:
    QString _password;
    int _maxLength = 0;
    bool _revealModeButtonIsChecked = false;
    bool _isPasswordVisible = false;
};

}  // namespace Lumetra::Base::ViewModel
