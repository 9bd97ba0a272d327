#pragma once

// The model of a length typed into a text box with spin buttons: micrometres in
// the ticket, millimetres with one decimal or inches with two on screen
// (Qt-free). Typing never writes the ticket; the committed text does.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/NumberEntryText.h"

namespace Platform::Printing {
class PrintTicketParameterInitializer;
}

namespace Lumetra::Base::ViewModel {
class IViewModel;
class IValueEntryViewModel;
}  // namespace Lumetra::Base::ViewModel

namespace Lumetra::Base::Model {

class BaseUnitConvertNumberTextBoxModel : public IModel
{
public:
    // Takes the committed value's text in place of SetOption.
    using SetOptionHandler = std::function<void(const std::string&)>;

    ~BaseUnitConvertNumberTextBoxModel() override;

    virtual std::string GetParamName() = 0;
    virtual std::string GetXmlNamespace() = 0;
    virtual bool GetUnitIsInch() = 0;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    virtual void ChangeText(const std::string& text, const SetOptionHandler& handler = {});
    virtual void ChangingText(const std::string& text);
    virtual bool IsInValidInput(const std::string& text, bool isInch);
    virtual bool IsNumericInput(const std::string& text);
    // A double or an int32 (display values), a display text (suffix "_import"
    // marks an imported value); anything else stands for Value.
    void SetOption(const std::any& value) override;
    virtual void NoticeSpinButtonClicked(bool isUp);
    bool GetSpinButtonEnabled(bool isUp);
    void SetDefaultOption() override;
    void SetDependFunc() override {}
    virtual void SetPropertyByDependFeature() {}

    // Ticket micrometres (text) to the display unit; records the unit.
    virtual double GetDispValueFromPrintTicketValue(const std::string& ticketValue);
    virtual double GetDispValueFromPrintTicketValue(const std::string& ticketValue, bool isInch);
    // A display text to ticket micrometres.
    virtual std::int32_t GetPrintTicketValueFromDispValue(const std::string& displayValue);
    // Cut toward zero to one decimal (millimetres) or two (inches).
    std::optional<Decimal> RowndDownValue(const Decimal& value, bool isInch);
    // "F2" for inches, "F1" for millimetres.
    std::string GetDecimalNum();
    // The value a print profile stores ("0" for a zero value).
    std::string GetValueForProfile();

    bool IsApplicableFeature(const std::optional<std::string>& featureName) const;
    const std::string& GetValue() const { return Value; }
    const std::string& GetRegistedValue() const { return RegistedValue; }

    std::any GetSelectedOption() override { return {}; }
    std::string GetFeatureDisplayName() override { return LocalizedFeatureName; }
    std::string GetDefaultOptionName() override { return DefaultParam; }
    std::vector<std::string> GetOptionNames() override { return {}; }
    bool GetSupportFeature() override { return SupportFeature; }

    std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer> Feature;
    std::string DefaultParam;
    ViewModel::IViewModel* ViewModelIns = nullptr;
    bool _isUnitInch = false;
    bool SupportFeature = false;
    std::string LocalizedFeatureName;
    std::string Value;
    std::string RegistedValue;
    std::optional<std::string> InputingValue;
    double MaxValue = 0;
    double MinValue = 0;
    std::int32_t _maxValueInPrintTicket = 0;
    std::int32_t _minValueInPrintTicket = 0;

protected:
    ViewModel::IValueEntryViewModel* EntryViewModel() const;
    int Digits(bool isInch) const { return isInch ? 2 : 1; }
    std::string FormatDisplay(double value);
};

}  // namespace Lumetra::Base::Model
