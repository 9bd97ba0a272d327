#pragma once

// The model of a whole-number ticket parameter typed into a text box with spin
// buttons (Qt-free). Value is what the box shows (maybe invalid), RegistedValue
// what the ticket holds.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Models/ParameterEntryModel.h"

namespace Lumetra::Base::Model {

class BaseNumberTextBoxModel : public NumberTextEntryModel
{
public:
    ~BaseNumberTextBoxModel() override;

    virtual void InitModel(ViewModel::IViewModel* viewModel);
    // The committed text (also every accepted keystroke and spin click).
    virtual void ChangeText(const std::string& text);
    void ChangingText(const std::string& text) override;
    virtual bool IsInValidInput(const std::string& text);
    bool IsNumericInput(const std::string& text) override;
    // A double (its integer part), an int32, a text; anything else stands for Value.
    void SetOption(const std::any& value) override;
    void NoticeSpinButtonClicked(bool isUp) override;
    bool GetSpinButtonEnabled(bool isUp) override;
    void SetDefaultOption() override;

    std::int32_t MaxValue = 0;
    std::int32_t MinValue = 0;
    std::int32_t Multiple = 0;

protected:
    void TellViewModel();
    void SetParameterInitializerToPrintTicket(const std::string& text);
};

}  // namespace Lumetra::Base::Model
