/*
 * Declares the abstract layer between BaseValueEntryViewModel and the concrete number boxes. A
 * derived class supplies its model through TextEntryModel, decides in TextChanged what committed
 * text does, and says whether its item is listed at the default value. The setters pass the
 * property's name as text, so renaming a property has to cover that text too.
 */
#pragma once

// What the view models of a number typed into a text box with spin buttons share
// (whole numbers and lengths): the text, the range message and error state, the
// spin buttons with their commands and keys, and the information-area item.
// QtCore.

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/ViewModels/BaseValueEntryViewModel.h"

namespace Lumetra::Base::Model {
// Declared only, as this header handles the model by pointer; the conversion to
// ParameterEntryModel in EntryModel needs the full type and so sits in the .cpp.
class NumberTextEntryModel;
}

namespace Lumetra::Base::ViewModel {

class NumberTextEntryViewModel : public BaseValueEntryViewModel,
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
    explicit NumberTextEntryViewModel(QObject* parent = nullptr);
    ~NumberTextEntryViewModel() override;

    // True lists the item in the information area even when the value equals its default; the box
    // must still be enabled and visible.
    virtual bool IsInformationAreaDefaultVisibleFeature() = 0;

    const QString& Value() const { return _value; }
    // Uses SetPropetyEverytime, as the spin button setters do, whereas the message and error
    // setters use SetProperty; keep the two kinds apart when changing a setter.
    void SetValue(const QString& value) { SetPropetyEverytime(_value, value, "Value"); }
    const QString& OutOfRangeMessage() const { return _outOfRangeMessage; }
    void SetOutOfRangeMessageText(const QString& value) { SetProperty(_outOfRangeMessage, value, "OutOfRangeMessage"); }
    bool IsErrorValue() const { return _isErrorValue; }
    // Records the error itself; IsErrorColor can be true without it, as ChangeOutOfRangeMessage
    // shows.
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
    // The command belongs to this view model, so callers must not delete it.
    DelegateCommand* UpSpinButtonClickCommand();
    DelegateCommand* DownSpinButtonClickCommand();

    // The committed text.
    virtual void TextChanged(const std::string& text) = 0;
    void UpSpinButtonClick();
    void DownSpinButtonClick();
    virtual void ChangeOutOfRangeMessage(bool isRangeMessage);

    // Only the text is used; the value argument is ignored.
    void NoticeValueChangedFromUI(const std::any& value, const std::string& text) override;
    void ChangePrintProfileNoticeFromModel() override;
    InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    // Sets the error flag and its colour together and reports the validity last, when both are
    // already updated.
    void ChangeComponentStyleProperty(bool isError) override;
    bool ErrorValueState() const override { return _isErrorValue; }
    // Changes the colour alone and leaves the error flag as it is.
    void SetErrorColorState(bool isErrorColor) override { SetIsErrorColor(isErrorColor); }

    // Routing from the page.
    bool IsApplicableViewModelFromHeader(const std::string& header) override;
    void NoticeTextBoxKeyDown(VirtualKey key) override;
    void NoticeValueChangingFromUI(const std::string& text) override;

Q_SIGNALS:
    void ValueChanged();
    void OutOfRangeMessageChanged();
    void IsErrorValueChanged();
    void IsErrorColorChanged();
    void IsUpSpinButtonEnabledChanged();
    void IsDownSpinButtonEnabledChanged();

protected:
    // The model of the box (the derived view model's Model()).
    virtual Model::NumberTextEntryModel* TextEntryModel() const = 0;
    // Final, so that the base class and this one work on the same model: derived classes override
    // TextEntryModel instead.
    Model::ParameterEntryModel* EntryModel() const final;
    // Asks the model about both directions. Nothing in this class calls it, so a derived class has
    // to do so after a change that may affect the buttons.
    void RefreshSpinButtons();

    QString _value;
    QString _outOfRangeMessage;
    bool _isErrorValue = false;
    bool _isErrorColor = false;
    bool _isUpSpinButtonEnabled = false;
    bool _isDownSpinButtonEnabled = false;

private:
    DelegateCommand* _upSpinButtonClickCommand = nullptr;
    DelegateCommand* _downSpinButtonClickCommand = nullptr;
};

}  // namespace Lumetra::Base::ViewModel
