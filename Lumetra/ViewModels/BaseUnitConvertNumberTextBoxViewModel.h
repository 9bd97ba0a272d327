#pragma once

// The view model of a length typed into a text box with spin buttons, in
// millimetres or inches. QtCore.

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/ViewModels/BaseValueEntryViewModel.h"

namespace Lumetra::Base::Model {
class BaseUnitConvertNumberTextBoxModel;
}

namespace Lumetra::Base::ViewModel {

// The number format of a length box: fraction digits and rounding increment.
struct DecimalFormatter
{
    int IntegerDigits = 1;
    int FractionDigits = 1;
    double Increment = 0.1;  // rounded half up
};

class BaseUnitConvertNumberTextBoxViewModel : public BaseValueEntryViewModel,
                                              public ITextBoxKeyTarget,
                                              public IHeaderApplicable,
                                              public ITextChangingTarget,
                                              public IRegistedValueRestorable
{
    Q_OBJECT
    Q_PROPERTY(QString Value READ Value WRITE SetValue NOTIFY ValueChanged)
    Q_PROPERTY(
        QString OutOfRangeMessage READ OutOfRangeMessage WRITE SetOutOfRangeMessageText NOTIFY OutOfRangeMessageChanged)
    Q_PROPERTY(bool IsErrorValue READ IsErrorValue WRITE SetIsErrorValue NOTIFY IsErrorValueChanged)
    Q_PROPERTY(bool IsErrorColor READ IsErrorColor WRITE SetIsErrorColor NOTIFY IsErrorColorChanged)
    Q_PROPERTY(bool IsUpSpinButtonEnabled READ IsUpSpinButtonEnabled WRITE SetIsUpSpinButtonEnabled NOTIFY
                   IsUpSpinButtonEnabledChanged)
    Q_PROPERTY(bool IsDownSpinButtonEnabled READ IsDownSpinButtonEnabled WRITE SetIsDownSpinButtonEnabled NOTIFY
                   IsDownSpinButtonEnabledChanged)
    Q_PROPERTY(QObject* UpSpinButtonClickCommand READ UpSpinButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* DownSpinButtonClickCommand READ DownSpinButtonClickCommand CONSTANT)

public:
    explicit BaseUnitConvertNumberTextBoxViewModel(QObject* parent = nullptr);
    ~BaseUnitConvertNumberTextBoxViewModel() override;

    virtual Model::BaseUnitConvertNumberTextBoxModel* Model() = 0;
    virtual bool IsInformationAreaDefaultVisibleFeature() = 0;

    const QString& Value() const { return _value; }
    void SetValue(const QString& value) { SetPropetyEverytime(_value, value, "Value"); }
    const QString& OutOfRangeMessage() const { return _outOfRangeMessage; }
    void SetOutOfRangeMessageText(const QString& value) { SetProperty(_outOfRangeMessage, value, "OutOfRangeMessage"); }
    bool IsErrorValue() const { return _isErrorValue; }
    void SetIsErrorValue(const bool& value) { SetProperty(_isErrorValue, value, "IsErrorValue"); }
    bool IsErrorColor() const { return _isErrorColor; }
    void SetIsErrorColor(const bool& value) { SetProperty(_isErrorColor, value, "IsErrorColor"); }
    bool IsUpSpinButtonEnabled() const { return _isUpSpinButtonEnabled; }
    void SetIsUpSpinButtonEnabled(const bool& value)
    {
        SetPropetyEverytime(_isUpSpinButtonEnabled, value, "IsUpSpinButtonEnabled");
    }
    bool IsDownSpinButtonEnabled() const { return _isDownSpinButtonEnabled; }
    void SetIsDownSpinButtonEnabled(const bool& value)
    {
        SetPropetyEverytime(_isDownSpinButtonEnabled, value, "IsDownSpinButtonEnabled");
    }
    DelegateCommand* UpSpinButtonClickCommand();
    DelegateCommand* DownSpinButtonClickCommand();

    virtual void SetInitProperty();
    virtual void TextChanged(const std::string& text);
    void UpSpinButtonClick();
    void DownSpinButtonClick();
    virtual void ChangeOutOfRangeMessage(bool isRangeMessage);
    void ChangeToValidValue();
    void ChangeNumberFormatter();
    const DecimalFormatter& GetDecimalFormmat() const { return _numberFormatter; }

    void ChangeToDefault() override;
    void NoticeValueChangedFromUI(const std::any& value, const std::string& text) override;
    void ChangeOptionNoticeFromModel() override;
    void ChangePrintProfileNoticeFromModel() override;
    void ChangeEnableProperty(bool isEnable) override;
    InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    void ChangeComponentStyleProperty(bool isError) override;
    void SetOutOfRangeMessage(bool isRangeMessage) override;
    bool ErrorValueState() const override { return _isErrorValue; }
    void SetErrorColorState(bool isErrorColor) override { SetIsErrorColor(isErrorColor); }
    std::optional<Model::Decimal> GetIncrementValue(const Model::Decimal& value) override;
    std::optional<Model::Decimal> GetDecrementValue(const Model::Decimal& value) override;

    bool IsApplicableViewModelFromHeader(const std::string& header) override;
    void NoticeTextBoxKeyDown(VirtualKey key) override;
    void NoticeValueChangingFromUI(const std::string& text) override;
    void ChangeRegistedValue() override { ChangeToValidValue(); }

    // Raised with the parameter name when the number format changed (the unit).
    Event<BaseUnitConvertNumberTextBoxViewModel*, const std::string&> NumberFormatterChangeFromViewModel;

Q_SIGNALS:
    void ValueChanged();
    void OutOfRangeMessageChanged();
    void IsErrorValueChanged();
    void IsErrorColorChanged();
    void IsUpSpinButtonEnabledChanged();
    void IsDownSpinButtonEnabledChanged();

protected:
    const char* LogClassName() const override { return "BaseUnitConvertNumberTextBoxViewModel"; }
    Model::ParameterEntryModel* EntryModel() const override;
    void RefreshSpinButtons();
    void BuildNumberFormatter();

private:
    QString _value;
    QString _outOfRangeMessage;
    bool _isErrorValue = false;
    bool _isErrorColor = false;
    bool _isUpSpinButtonEnabled = false;
    bool _isDownSpinButtonEnabled = false;
    DelegateCommand* _upSpinButtonClickCommand = nullptr;
    DelegateCommand* _downSpinButtonClickCommand = nullptr;
    DecimalFormatter _numberFormatter;
};

}  // namespace Lumetra::Base::ViewModel
