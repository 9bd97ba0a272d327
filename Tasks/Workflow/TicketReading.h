#pragma once

// The one reading of a job ticket that every step of the road makes: the
// name of the option a feature selects.

#include <optional>
#include <string>

#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"

namespace Tasks::TicketReading {

// The name of the selected option of the feature; none when the ticket lacks
// the feature or it selects nothing.
inline std::optional<std::string>
SelectedName(Shared::IWorkflowPrintTicket& ticket, const std::string& feature,
             const std::string& xmlNamespace = PrintSchema::PRINT_TICKET_SCHEMA)
{
    auto found = ticket.GetFeature(feature, xmlNamespace);
    auto option = found ? found->GetSelectedOption() : nullptr;
    return option ? std::optional<std::string>(option->Name()) : std::nullopt;
}

} // namespace Tasks::TicketReading
