#pragma once

// The model of a feature shown as a check box: two of its options mean checked
// and unchecked (BoolToOptionName, filled by the derived model). Qt-free.

#include <map>

#include "Lumetra/Models/BaseSelectionModel.h"

namespace Lumetra::Base::Model {

class BaseCheckBoxModel : public BaseSelectionModel
{
public:
    std::map<bool, std::string> BoolToOptionName;

    // The user's choice: selects the mapped option at once, then lets the
    // constraint checker write it.
    virtual Task<> IsCheckedChanged(bool isChecked, bool isExclusiveDetach);
    void SetDefaultOption() override;
    bool IsChecked() const;
    std::optional<LocalizedPrintTicketOption> IsCheckedToOption(bool isChecked) const;
    bool OptionToIsChecked(const LocalizedPrintTicketOption& option) const;
    // One of the two mapped options (empty when not offered or nothing selected).
    std::any GetSelectedOption() override;

protected:
    const char* LogClassName() const override { return "BaseCheckBoxModel"; }
};

}  // namespace Lumetra::Base::Model
