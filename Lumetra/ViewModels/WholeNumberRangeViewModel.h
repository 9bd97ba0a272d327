#pragma once

// What the view models of a whole number in a number box or a slider share: the
// value with its range, the default, the header check and the items for the
// information area and the print-profile page. QtCore.

#include "Lumetra/ViewModels/BaseValueEntryViewModel.h"

namespace Lumetra::Base::Model {
class WholeNumberEntryModel;
}

namespace Lumetra::Base::ViewModel {

class WholeNumberRangeViewModel : public BaseValueEntryViewModel, public virtual IHeaderApplicable
{
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue NOTIFY ValueChanged)
    Q_PROPERTY(double Maximum READ Maximum WRITE SetMaximum NOTIFY MaximumChanged)
    Q_PROPERTY(double Minimum READ Minimum WRITE SetMinimum NOTIFY MinimumChanged)

public:
    explicit WholeNumberRangeViewModel(QObject* parent = nullptr);
    ~WholeNumberRangeViewModel() override;

    virtual bool IsInformationAreaDefaultVisibleFeature() = 0;

    double Value() const { return _value; }
    void SetValue(const double& value) { SetPropetyEverytime(_value, value, "Value"); }
    double Maximum() const { return _maximum; }
    void SetMaximum(const double& value) { SetProperty(_maximum, value, "Maximum"); }
    double Minimum() const { return _minimum; }
    void SetMinimum(const double& value) { SetProperty(_minimum, value, "Minimum"); }

    virtual double GetIncrementValue(double value) { return value + 1; }
    virtual double GetDecrementValue(double value) { return value - 1; }

    void ChangeToDefault() override;
    InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    bool IsApplicableViewModelFromHeader(const std::string& header) override;

Q_SIGNALS:
    void ValueChanged();
    void MaximumChanged();
    void MinimumChanged();

protected:
    // The model of the control (the derived view model's model).
    virtual Model::WholeNumberEntryModel* RangeModel() const = 0;
    Model::ParameterEntryModel* EntryModel() const final;
    // Shows the model's header, value and range; without the feature the control
    // is hidden and disabled instead (false).
    bool ShowModelRange();

    double _value = 0;
    double _maximum = 0;
    double _minimum = 0;
};

}  // namespace Lumetra::Base::ViewModel
