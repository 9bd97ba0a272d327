/*
 * Selects a radio button's option by name for the user or by default, leaving storage, lookup and
 * ticket writing to the base class.
 */
#include "Lumetra/Models/BaseRadioButtonModel.h"

#include "Lumetra/Models/Exclusive.h"
#include "Platform/Printing/PrintTicketOption.h"

namespace Lumetra::Base::Model {

Task<> BaseRadioButtonModel::ChangeOption(const std::string& optionName)
{
    SelectedOption = FindOption(optionName);
    co_await ResolveSelection(false);
}

void BaseRadioButtonModel::SetDefaultOption()
{
    if (!SupportFeature) {
        return;
    }
    const std::string wanted = Models::Exclusive::StripNamespacePrefix(DefaultOption);
    // Compares the name of the source option, not the entry's own, and passes over entries that
    // have no source option.
    for (const auto& option : m_options) {
        if (option.SrcOption() && option.SrcOption()->Name() == wanted) {
            SetOption(option);
            return;
        }
    }
    SetOption(std::any());
}

}  // namespace Lumetra::Base::Model
