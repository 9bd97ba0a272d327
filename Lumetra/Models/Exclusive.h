#pragma once

// The settings window's constraint checker: the printer's invalid combinations
// with their resolvers, the valid custom-size ranges and the current conflicts.
// Qt-free; a singleton of the service container.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Lumetra/Base/Task.h"
#include "Tasks/Constraints/CombinationEntry.h"
#include "Tasks/Constraints/PaperSizeTypes.h"
#include "Tasks/Constraints/ResolverItem.h"
#include "Tasks/Shared/LocalizedPrintTicketOption.h"
#include "Tasks/Shared/LogName.h"

namespace Lumetra::Models {

using InvalidCombination = std::pair<std::vector<Tasks::CombinationEntry>, Tasks::ResolverItem>;

class Exclusive
{
public:
    bool IsAutoResolve = true;
    // Nothing until the checker is filled from the printer's capabilities.
    std::optional<std::vector<InvalidCombination>> InvalidCombinations;
    std::vector<InvalidCombination> CurrentInvalidCombinations;
    std::optional<std::map<std::string, Tasks::CustomSizeRange>> CustomPaperSizeCapsItems;

    Tasks::Shared::LogName OutputLogType() const { return Tasks::Shared::LogName::USERINTERFACE; }

    // True for "CustomDefinedPaperSize" followed by an integer.
    static bool IsRegistedCustomPaperSize(std::string_view optionName);

    // The name without the namespace prefix that "^((qv)*psk|psf|ns000[0-3]):"
    // matches ("psk:", "qvpsk:", "psf:", "ns0000:" to "ns0003:"; "psf2:" stays).
    static std::string StripNamespacePrefix(const std::optional<std::string>& name);

    // The user chose an option of a feature. Without a conflict the option is
    // written through the feature's model (found by its keyword); the result is
    // always true.
    Base::Task<bool> ResolveInvalidCombinations(std::string featureName,
                                                std::optional<Tasks::Shared::LocalizedPrintTicketOption> option,
                                                bool isExclusiveDetach);

private:
    bool _customPaperUnitIsInch = true;
};

}  // namespace Lumetra::Models
