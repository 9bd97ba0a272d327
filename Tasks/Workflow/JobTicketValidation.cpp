/*
 * Repairs the job's ticket in place through PrintTicket::SetValidCombination; paper size, margins
 * and orientation are read afterwards and so see the repaired choices.
 */
#include "Tasks/Workflow/JobTicketValidation.h"

#include "Tasks/Capabilities/PrintTicket.h"

namespace Tasks {

void ValidateJobTicket(Shared::IWorkflowPrintTicket& ticket,
                       const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
                       const std::optional<std::string>& pdcString)
{
    PrintTicket::SetValidCombination(ticket, attributes, pdcString);
}

} // namespace Tasks
