#pragma once

// The models of a value in a number box: a whole number, or a length with
// micrometres in the ticket and millimetres or inches on screen (Qt-free).

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Models/ParameterEntryModel.h"

namespace Lumetra::Base::Model {

class BaseNumberBoxModel : public WholeNumberEntryModel
{
public:
    ~BaseNumberBoxModel() override;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    // A whole value is written; a fraction or an empty box (NaN) writes the
    // previous text's number.
    virtual void ChangeValue(double value, const std::string& previousText);
    void SetOption(const std::any& value) override;
};

class BaseUnitConvertNumberBoxModel : public ParameterEntryModel
{
public:
    ~BaseUnitConvertNumberBoxModel() override;

    virtual bool GetUnitIsInch() = 0;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    virtual void ChangeValue(double value, const std::string& previousText);
    // The value must be a double in the display unit.
    void SetOption(const std::any& value) override;
    void SetDefaultOption() override;
    void SetDependFunc() override {}
    virtual void SetPropertyByDependFeature() {}
    double GetDispValueFromPrintTicketValue(std::int32_t ticketValue);
    std::int32_t GetPrintTicketValueFromDispValue(double displayValue);

    std::string GetDefaultOptionName() override { return std::to_string(DefaultParam); }

    std::int32_t DefaultParam = 0;
    bool _isUnitInch = false;
    double Value = 0;
    double MaxValue = 0;
    double MinValue = 0;
    double Multiple = 0;
};

}  // namespace Lumetra::Base::Model
