#pragma once

// The model of a feature shown as a combo box (Qt-free). The option list is
// observable: the combo box binds to it.

#include "Lumetra/Base/ObservableVector.h"
#include "Lumetra/Models/BaseSelectionModel.h"

namespace Lumetra::Base::Model {

class BaseComboBoxModel : public BaseSelectionModel
{
public:
    ObservableVector<LocalizedPrintTicketOption> LocalizedOptions;

    std::optional<LocalizedPrintTicketOption> CreateSelectedOption() override;
    // The user's choice: selects entry `index` at once, then lets the constraint
    // checker write it (not awaited by the view model).
    virtual Task<> ChangeOption(int index, bool isExclusiveDetach);
    void SetDefaultOption() override;
    // 0 for an unsupported feature; the selected entry's position, -1 for none.
    virtual int SelectedIndex();
    int GetOptionsNum() const { return static_cast<int>(LocalizedOptions.size()); }
    // Replaces the option list (a page rebuilding a combo's list).
    void SetOptionList(std::vector<LocalizedPrintTicketOption> options) { ReplaceOptions(std::move(options)); }

protected:
    const char* LogClassName() const override { return "BaseComboBoxModel"; }
    void ReplaceOptions(std::vector<LocalizedPrintTicketOption> options) override;
};

}  // namespace Lumetra::Base::Model
