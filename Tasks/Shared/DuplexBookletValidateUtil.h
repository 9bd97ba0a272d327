#pragma once

// Brings the ticket's two two-sided choices back into agreement: the standard
// psk:JobDuplexAllDocumentsContiguously leads, the maker's qvpsk:JobDuplexBooklet
// and its binding edge qvpsk:JobDuplexBookletBindType follow, and a booklet
// drops N-up and poster. The ticket is not changed: the result is a list of
// option changes that the caller applies in order.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Text/OrderedMap.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/ValidateFeatureOption.h"

namespace Platform::Printing {
class WorkflowPrintTicket;
}

namespace Tasks::Shared {

class DuplexBookletValidateUtil
{
  public:
    // (bind-type option name, is portrait) → {picture of the binding, edge name}.
    using OptionToImageSourceMap =
        Platform::Text::OrderedMap<std::pair<std::string, bool>, std::vector<std::string>>;

    static std::vector<ValidateFeatureOption> ValidateDuplexBooklet(IWorkflowPrintTicket& ticket);
    static std::vector<ValidateFeatureOption>
    ValidateDuplexBooklet(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket);
    // `duplexOption` and `duplexBookletOption` are the selected option names of
    // the two features (none when nothing is selected).
    static std::vector<ValidateFeatureOption>
    ValidateDuplexBookletBindType(IWorkflowPrintTicket& ticket, std::vector<ValidateFeatureOption> changes,
                                  const std::optional<std::string>& duplexOption,
                                  const std::optional<std::string>& duplexBookletOption, bool isNupChanged);
    static const OptionToImageSourceMap& GetOptionToImageSourceDic();
};

} // namespace Tasks::Shared
