#include "Tasks/Workflow/JobTicketValidation.h"

#include "Tasks/Workflow/WorkflowLog.h"

namespace Tasks {

void ValidateJobTicket(Shared::IWorkflowPrintTicket&,
                       const std::shared_ptr<const Platform::Ipp::IppAttributeMap>&,
                       const std::optional<std::string>&)
{
    // The job's combination repair is linked in here when it exists; until
    // then the ticket goes on as the print system validated it against the
    // printer's capabilities.
    WorkflowLog::Write("PrintTicket.SetValidCombination", "not available: the ticket is used as validated");
}

} // namespace Tasks
