/*
 * Keeps the option list of a combo box, finds the entry that stands for the ticket's selection,
 * and turns a picked index into a selection. The list is held twice: m_options is what the code
 * here searches, LocalizedOptions is what the view observes, and ReplaceOptions sets both. A
 * user's pick goes through ResolveSelection, while the default goes straight to SetOption.
 */
#include "Lumetra/Models/BaseComboBoxModel.h"

#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/Exclusive.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"

namespace Lumetra::Base::Model {

void BaseComboBoxModel::ReplaceOptions(std::vector<LocalizedPrintTicketOption> options)
{
    // Copy first, move second: in the reverse order m_options would be filled from a moved-from
    // vector.
    m_options = options;
    LocalizedOptions.Reset(std::move(options));
}

std::optional<LocalizedPrintTicketOption> BaseComboBoxModel::CreateSelectedOption()
{
    const auto selected = Feature ? Feature->GetSelectedOption() : nullptr;
    if (selected) {
        const LocalizedPrintTicketOption* only = nullptr;
        int count = 0;
        for (const auto& entry : m_options) {
            if (entry.Name() == selected->Name() && entry.XmlNamespace() == selected->XmlNamespace()) {
                only = &entry;
                ++count;
            }
        }
        if (count == 1) {
            return *only;
        }
    }
    // Reached when the ticket selects nothing as well as when no entry or several entries match.
    // From here a non-empty list still yields an entry, at worst the front one, where the base
    // class can throw.
    LogUi("BaseComboBoxModel.CreateSelectedOption",
          std::string("exception:no single option named ") + (selected ? selected->Name() : std::string("(none)")));
    if (m_options.empty()) {
        return std::nullopt;
    }
    if (m_options.size() == 1) {
        return m_options.front();
    }
    if (selected) {
        for (const auto& entry : m_options) {
            auto copy = entry;
            if ((copy.DisplayName() == selected->DisplayName() || entry.Name() == selected->Name()) &&
                entry.XmlNamespace() == selected->XmlNamespace()) {
                return entry;
            }
        }
    }
    return m_options.front();
}

Task<> BaseComboBoxModel::ChangeOption(int index, bool isExclusiveDetach)
{
    if (index >= 0 && index < static_cast<int>(m_options.size())) {
        SelectedOption = m_options[static_cast<std::size_t>(index)];
    }
    co_await ResolveSelection(isExclusiveDetach);
}

void BaseComboBoxModel::SetDefaultOption()
{
    if (!SupportFeature) {
        return;
    }
    const std::string wanted = Models::Exclusive::StripNamespacePrefix(DefaultOption);
    if (auto entry = FindOption(wanted)) {
        SetOption(*entry);
    } else {
        // An empty any makes SetOption return without writing, so a default that is not in the
        // list leaves the current selection alone.
        SetOption(std::any());
    }
}

int BaseComboBoxModel::SelectedIndex()
{
    if (!SupportFeature) {
        return 0;
    }
    if (!SelectedOption) {
        return -1;
    }
    const std::string name = SelectedOption->Name();
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i].Name() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace Lumetra::Base::Model
