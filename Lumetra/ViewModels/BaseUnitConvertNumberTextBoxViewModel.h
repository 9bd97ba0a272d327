#pragma once

// The view model of a length typed into a text box with spin buttons, in
// millimetres or inches. QtCore.

#include "Lumetra/ViewModels/NumberTextEntryViewModel.h"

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

class BaseUnitConvertNumberTextBoxViewModel : public NumberTextEntryViewModel
{
    Q_OBJECT

public:
    explicit BaseUnitConvertNumberTextBoxViewModel(QObject* parent = nullptr);
    ~BaseUnitConvertNumberTextBoxViewModel() override;

    virtual Model::BaseUnitConvertNumberTextBoxModel* Model() = 0;

    virtual void SetInitProperty();
    void TextChanged(const std::string& text) override;
    void ChangeToValidValue();
    void ChangeNumberFormatter() override;
    const DecimalFormatter& GetDecimalFormmat() const { return _numberFormatter; }

    void ChangeToDefault() override;
    void ChangeOptionNoticeFromModel() override;
    void ChangeEnableProperty(bool isEnable) override;
    PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    void SetOutOfRangeMessage(bool isRangeMessage) override;
    std::optional<Model::Decimal> GetIncrementValue(const Model::Decimal& value) override;
    std::optional<Model::Decimal> GetDecrementValue(const Model::Decimal& value) override;

    void NoticeTextBoxKeyDown(VirtualKey key) override;
    void ChangeRegistedValue() override { ChangeToValidValue(); }

    // Raised with the parameter name when the number format changed (the unit).
    Event<BaseUnitConvertNumberTextBoxViewModel*, const std::string&> NumberFormatterChangeFromViewModel;

protected:
    const char* LogClassName() const override { return "BaseUnitConvertNumberTextBoxViewModel"; }
    Model::NumberTextEntryModel* TextEntryModel() const override;
    void BuildNumberFormatter();

private:
    DecimalFormatter _numberFormatter;
};

}  // namespace Lumetra::Base::ViewModel
