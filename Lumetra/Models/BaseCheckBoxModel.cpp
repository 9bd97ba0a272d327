/*
 * Translates between a check box state and the two options named in BoolToOptionName, comparing
 * source option names. A choice goes from flag to name to an entry of m_options, becomes
 * SelectedOption, and is then resolved by the base class. The map must be filled first; while it
 * is empty every state reads as unchecked and no option is found.
 */
#include "Lumetra/Models/BaseCheckBoxModel.h"

#include "Platform/Printing/PrintTicketOption.h"

namespace Lumetra::Base::Model {

Task<> BaseCheckBoxModel::IsCheckedChanged(bool isChecked, bool isExclusiveDetach)
{
    // Set before the resolving step, which takes no option argument. Without a matching option the
    // selection becomes empty.
    SelectedOption = IsCheckedToOption(isChecked);
    co_await ResolveSelection(isExclusiveDetach);
}

void BaseCheckBoxModel::SetDefaultOption()
{
    if (SupportFeature) {
        SetOption(DefaultOption ? std::any(*DefaultOption) : std::any());
    }
}

bool BaseCheckBoxModel::IsChecked() const
{
    if (!SelectedOption || !SelectedOption->SrcOption()) {
        return false;
    }
    const std::string name = SelectedOption->SrcOption()->Name();
    for (const auto& [checked, optionName] : BoolToOptionName) {
        if (optionName == name) {
            return checked;
        }
    }
    return false;
}

std::optional<LocalizedPrintTicketOption> BaseCheckBoxModel::IsCheckedToOption(bool isChecked) const
{
    const auto mapped = BoolToOptionName.find(isChecked);
    if (mapped == BoolToOptionName.end()) {
        return std::nullopt;
    }
    for (const auto& option : m_options) {
        if (option.SrcOption() && option.SrcOption()->Name() == mapped->second) {
            return option;
        }
    }
    return std::nullopt;
}

bool BaseCheckBoxModel::OptionToIsChecked(const LocalizedPrintTicketOption& option) const
{
    // An entry without a source option is matched by its own name instead.
    const std::string name = option.SrcOption() ? option.SrcOption()->Name() : option.Name();
    for (const auto& [checked, optionName] : BoolToOptionName) {
        if (optionName == name) {
            return checked;
        }
    }
    return false;
}

std::any BaseCheckBoxModel::GetSelectedOption()
{
    if (!SelectedOption) {
        return {};
    }
    // A selected option outside the map reads as unchecked, so the unchecked option is returned in
    // its place.
    const auto option = IsCheckedToOption(IsChecked());
    return option ? std::any(*option) : std::any();
}

}  // namespace Lumetra::Base::Model
