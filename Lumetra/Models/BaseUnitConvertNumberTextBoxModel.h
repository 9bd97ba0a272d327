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

#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/ParameterEntryModel.h"

namespace Lumetra::Base::Model {

class BaseUnitConvertNumberTextBoxModel : public NumberTextEntryModel
{
public:
    // Takes the committed value's text in place of SetOption.
    using SetOptionHandler = std::function<void(const std::string&)>;

    ~BaseUnitConvertNumberTextBoxModel() override;

    virtual bool GetUnitIsInch() = 0;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    virtual void ChangeText(const std::string& text, const SetOptionHandler& handler = {});
    void ChangingText(const std::string& text) override;
    virtual bool IsInValidInput(const std::string& text, bool isInch);
    bool IsNumericInput(const std::string& text) override;
    // A double or an int32 (display values), a display text (suffix "_import"
    // marks an imported value); anything else stands for Value.
    void SetOption(const std::any& value) override;
    void NoticeSpinButtonClicked(bool isUp) override;
    bool GetSpinButtonEnabled(bool isUp) override;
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

    bool _isUnitInch = false;
    std::optional<std::string> InputingValue;
    double MaxValue = 0;
    double MinValue = 0;
    std::int32_t _maxValueInPrintTicket = 0;
    std::int32_t _minValueInPrintTicket = 0;

protected:
    int Digits(bool isInch) const { return isInch ? 2 : 1; }
    std::string FormatDisplay(double value);
};

}  // namespace Lumetra::Base::Model
