/*
 * Declares two number box view models that differ in where their state lives: the whole number one
 * inherits value and range from its base class, the length one holds them itself together with a
 * number format. Both are abstract, since a concrete class has to supply Model(). Setup is a
 * separate call to SetInitProperty after construction, because a pure virtual Model() cannot be
 * used from these constructors.
 */
#pragma once

// The view models of a number box (whole numbers) and of a length number box in
// millimetres or inches. QtCore.

#include <QtCore/QVariant>

#include "Lumetra/ViewModels/BaseUnitConvertNumberTextBoxViewModel.h"
#include "Lumetra/ViewModels/BaseValueEntryViewModel.h"
#include "Lumetra/ViewModels/WholeNumberRangeViewModel.h"

namespace Lumetra::Base::Model {
// Forward declarations are enough for the pointers here. RangeModel and EntryModel convert them to
// base class pointers, which needs the complete types, so those bodies have to stay in the source
// file.
class BaseNumberBoxModel;
class BaseUnitConvertNumberBoxModel;
}  // namespace Lumetra::Base::Model

namespace Lumetra::Base::ViewModel {

// Value, bounds and stepping come from WholeNumberRangeViewModel; this class adds the route from
// typed numbers and arrow keys to the model.
class BaseNumberBoxViewModel : public WholeNumberRangeViewModel, public INumberBoxKeyTarget
{
    Q_OBJECT

public:
    explicit BaseNumberBoxViewModel(QObject* parent = nullptr);
    ~BaseNumberBoxViewModel() override;

    // May return null; the callers in this class check for it or pass it on to the base class.
    virtual Model::BaseNumberBoxModel* Model() = 0;

    virtual void SetInitProperty();
    virtual void ValueChanged(double value, const std::string& previousText);

    void NoticeValueChangedFromUI(const std::any& value, const std::string& text) override;
    void ChangeOptionNoticeFromModel() override;
    void ChangePrintProfileNoticeFromModel() override;
    void ChangeEnableProperty(bool isEnable) override { SetIsEnable(isEnable); }
    void ChangeComponentStyleProperty(bool isError) override { ReportValidity(isError); }
    void NoticeNumberBoxKeyDown(VirtualKey key) override;

protected:
    const char* LogClassName() const override { return "BaseNumberBoxViewModel"; }
    Model::WholeNumberEntryModel* RangeModel() const override;
};

// Holds a length as a QVariant plus its range, and steps it by 0.1 mm or 0.01 inch depending on
// the unit the model reports.
class BaseUnitConvertNumberBoxViewModel : public BaseValueEntryViewModel, public INumberBoxKeyTarget
{
    Q_OBJECT
    Q_PROPERTY(QVariant Value READ Value WRITE SetValue NOTIFY ValueChanged)
    Q_PROPERTY(double Maximum READ Maximum WRITE SetMaximum NOTIFY MaximumChanged)
    Q_PROPERTY(double Minimum READ Minimum WRITE SetMinimum NOTIFY MinimumChanged)
    Q_PROPERTY(bool IsAutoValueValid READ IsAutoValueValid WRITE SetIsAutoValueValid NOTIFY IsAutoValueValidChanged)

public:
    explicit BaseUnitConvertNumberBoxViewModel(QObject* parent = nullptr);
    ~BaseUnitConvertNumberBoxViewModel() override;

    virtual Model::BaseUnitConvertNumberBoxModel* Model() = 0;
    // Combined by "and" with the visible and enabled state when the information item is built, so
    // false here overrides both.
    virtual bool IsInformationAreaDefaultVisibleFeature() = 0;

    const QVariant& Value() const { return _value; }
    void SetValue(const QVariant& value) { SetPropetyEverytime(_value, value, "Value"); }
    double Maximum() const { return _maximum; }
    void SetMaximum(const double& value) { SetPropetyEverytime(_maximum, value, "Maximum"); }
    double Minimum() const { return _minimum; }
    void SetMinimum(const double& value) { SetPropetyEverytime(_minimum, value, "Minimum"); }
    bool IsAutoValueValid() const { return _isAutoValueValid; }
    void SetIsAutoValueValid(const bool& value) { SetProperty(_isAutoValueValid, value, "IsAutoValueValid"); }

    virtual void SetInitProperty();
    // Shares its name with the parameterless signal below. The property's NOTIFY means the signal;
    // a connect by member pointer has to pick the overload explicitly.
    virtual void ValueChanged(double value, const std::string& previousText);
    double GetIncrementValue(double value);
    double GetDecrementValue(double value);
    void ChangeNumberFormatter();
    // Returns a reference to the member, so a caller that keeps it sees later unit changes; copy
    // it to keep one state.
    const DecimalFormatter& GetDecimalFormmat() const { return _numberFormatter; }

    void ChangeToDefault() override;
    void NoticeValueChangedFromUI(const std::any& value, const std::string& text) override;
    void ChangeOptionNoticeFromModel() override;
    // Deliberately empty: a print profile notice does not reload the length, whereas the whole
    // number box rereads its value then.
    void ChangePrintProfileNoticeFromModel() override {}
    void ChangeEnableProperty(bool isEnable) override { SetIsEnable(isEnable); }
    InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    void ChangeComponentStyleProperty(bool isError) override { ReportValidity(isError); }
    void SetAutoValueValidState(bool isValid) override { SetIsAutoValueValid(isValid); }
    bool IsApplicableViewModelFromHeader(const std::string& header) override;
    void NoticeNumberBoxKeyDown(VirtualKey key) override;

    // Raised with the parameter name when the number format changed (the unit).
    Event<BaseUnitConvertNumberBoxViewModel*, const std::string&> NumberFormatterChangeFromViewModel;

Q_SIGNALS:
    void ValueChanged();
    void MaximumChanged();
    void MinimumChanged();
    void IsAutoValueValidChanged();

protected:
    const char* LogClassName() const override { return "BaseUnitConvertNumberBoxViewModel"; }
    Model::ParameterEntryModel* EntryModel() const override;
    void BuildNumberFormatter();

private:
    QVariant _value;
    double _maximum = 0;
    double _minimum = 0;
    bool _isAutoValueValid = true;
    // Filled by BuildNumberFormatter, not by the constructor, so it has its type's defaults until
    // SetInitProperty or ChangeNumberFormatter has run.
    DecimalFormatter _numberFormatter;
};

}  // namespace Lumetra::Base::ViewModel
