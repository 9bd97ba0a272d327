/*
 * Exposes a slider, and a slider paired with a text box, to the user interface as Qt properties. A
 * concrete class supplies the model and the tick count, and SetInitProperty() then fills the
 * properties from them. User input goes to the model through the command and the Notice...FromUI
 * members, while the Change... members bring model changes back. The text class routes
 * SliderModel() to its own Model(), so the inherited slider code and the text code work on one
 * model.
 */
#pragma once

// The view models of a slider and of a slider with a text box. QtCore.

#include <QtCore/QVariantMap>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/ViewModels/WholeNumberRangeViewModel.h"

namespace Lumetra::Base::Model {
class BaseSliderModel;
class BaseSliderTextModel;
}  // namespace Lumetra::Base::Model

namespace Lumetra::Base::ViewModel {

class BaseSliderViewModel : public WholeNumberRangeViewModel
{
    Q_OBJECT
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement NOTIFY IncrementChanged)
    Q_PROPERTY(int TickFrequency READ TickFrequency WRITE SetTickFrequency NOTIFY TickFrequencyChanged)
    Q_PROPERTY(QObject* SliderValueChangedCommand READ SliderValueChangedCommand CONSTANT)

public:
    explicit BaseSliderViewModel(QObject* parent = nullptr);
    ~BaseSliderViewModel() override;

    // The model the slider shows (a slider-with-text model for that kind).
    virtual Model::BaseSliderModel* SliderModel() = 0;
    // Counts the ticks at both ends of the range; a result of 1 or less gives a TickFrequency of
    // 0.
    virtual int GetTickNum() = 0;

    double Increment() const { return _increment; }
    void SetIncrement(const double& value) { SetProperty(_increment, value, "Increment"); }
    // The distance between neighbouring ticks in whole units of the slider's value, not the number
    // of ticks.
    int TickFrequency() const { return _tickFrequency; }
    void SetTickFrequency(const int& value) { SetProperty(_tickFrequency, value, "TickFrequency"); }
    // Its parameter is a QVariantMap {"OldValue", "NewValue"} (the slider's move).
    DelegateCommandT<QVariantMap>* SliderValueChangedCommand();

    // Must not run from this class's constructor: it reaches SliderModel() and GetTickNum(), which
    // are pure virtual here and exist only once the derived class is built.
    virtual void SetInitProperty();
    // Takes the new value first and the old one second, the reverse of the order in which the
    // command's map is described.
    virtual void ValueChanged(double newValue, double oldValue);

    void NoticeValueChangedFromUI(const std::any& value, const std::string& text) override;
    void ChangeOptionNoticeFromModel() override;
    void ChangePrintProfileNoticeFromModel() override;
    void ChangeEnableProperty(bool isEnable) override;
    // The plain slider stores no error flag and only reports it; the text class overrides this to
    // keep the flag as well.
    void ChangeComponentStyleProperty(bool isError) override { ReportValidity(isError); }

Q_SIGNALS:
    void IncrementChanged();
    void TickFrequencyChanged();

protected:
    // Supplies the prefix of the log entries, so the shared ValueChanged() logs under the name of
    // the class that overrides this.
    const char* LogClassName() const override { return "BaseSliderViewModel"; }
    Model::WholeNumberEntryModel* RangeModel() const override;

    double _increment = 0;
    int _tickFrequency = 0;

private:
    // Null until SliderValueChangedCommand() is first read; afterwards owned through its QObject
    // parent, so it needs no delete here.
    DelegateCommandT<QVariantMap>* _sliderValueChangedCommand = nullptr;
};

class BaseSliderTextViewModel : public BaseSliderViewModel, public ITextBoxKeyTarget, public ITextChangingTarget
{
    Q_OBJECT
    Q_PROPERTY(QString ValueText READ ValueText WRITE SetValueText NOTIFY ValueTextChanged)
    Q_PROPERTY(bool IsErrorValue READ IsErrorValue WRITE SetIsErrorValue NOTIFY IsErrorValueChanged)

public:
    explicit BaseSliderTextViewModel(QObject* parent = nullptr);
    ~BaseSliderTextViewModel() override;

    virtual Model::BaseSliderTextModel* Model() = 0;
    // Defined in the .cpp because turning a BaseSliderTextModel pointer into a BaseSliderModel
    // pointer needs the complete types, which are only forward declared in this header.
    Model::BaseSliderModel* SliderModel() override;
    virtual bool IsSignApplied() = 0;

    const QString& ValueText() const { return _valueText; }
    void SetValueText(const QString& value) { SetPropetyEverytime(_valueText, value, "ValueText"); }
    bool IsErrorValue() const { return _isErrorValue; }
    void SetIsErrorValue(const bool& value) { SetProperty(_isErrorValue, value, "IsErrorValue"); }

    void SetInitProperty() override;
    void ValueChanged(double newValue, double oldValue) override;
    // With an increment of 5, a value of 20 becomes 25, or 15 in the function below. Neither
    // applies a limit, so the result can lie outside the slider's range.
    double GetIncrementValue(double value) override { return value + _increment; }
    double GetDecrementValue(double value) override { return value - _increment; }

    void NoticeValueChangedFromUI(const std::any& value, const std::string& text) override;
    void ChangeOptionNoticeFromModel() override;
    void ChangeEnableProperty(bool isEnable) override;
    void ChangeComponentStyleProperty(bool isError) override;
    bool ErrorValueState() const override { return _isErrorValue; }
    void NoticeTextBoxKeyDown(VirtualKey key) override;
    void NoticeValueChangingFromUI(const std::string& text) override;

Q_SIGNALS:
    void ValueTextChanged();
    void IsErrorValueChanged();

protected:
    const char* LogClassName() const override { return "BaseSliderTextViewModel"; }

private:
    QString _valueText;
    // Remembers the last error state so that ChangeEnableProperty() can report it again when only
    // the enabled state changes.
    bool _isErrorValue = false;
};

}  // namespace Lumetra::Base::ViewModel
