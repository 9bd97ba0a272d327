#pragma once

// What a value-entry model (number, slider, text and password models) says to
// its view model beyond IViewModel: the validity of the text, which message the
// box shows, the error colour, and the unit-converting steps. Qt-free.

#include <optional>

#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/NumberEntryText.h"

namespace Lumetra::Base::ViewModel {

class IValueEntryViewModel : public IViewModel
{
public:
    // The box's validity: the error state and the report that enables OK.
    virtual void ChangeComponentStyleProperty(bool isError) = 0;
    // The range message (true) or the input hint (false).
    virtual void SetOutOfRangeMessage(bool isRangeMessage) { (void)isRangeMessage; }
    virtual bool ErrorValueState() const { return false; }
    virtual void SetErrorColorState(bool isErrorColor) { (void)isErrorColor; }
    // The next value of a spin step in the display unit (unit-converting boxes).
    virtual std::optional<Model::Decimal> GetIncrementValue(const Model::Decimal& value)
    {
        (void)value;
        return std::nullopt;
    }
    virtual std::optional<Model::Decimal> GetDecrementValue(const Model::Decimal& value)
    {
        (void)value;
        return std::nullopt;
    }
    // The unit-converting number box stops following its value while the model
    // writes a default.
    virtual void SetAutoValueValidState(bool isValid) { (void)isValid; }
    // Rebuilds the number format after the display unit changed (unit-converting
    // boxes; their own ChangeNumberFormatter overrides this).
    virtual void ChangeNumberFormatter() {}
};

}  // namespace Lumetra::Base::ViewModel
