#pragma once

// The one place where the workflow road makes the job's ticket printable
// before its pages are edited (invalid option combinations repaired by the
// retain priority, from the PDC or the printer's attributes).

#include <memory>
#include <optional>
#include <string>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"

namespace Tasks {

void ValidateJobTicket(Shared::IWorkflowPrintTicket& ticket,
                       const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
                       const std::optional<std::string>& pdcString);

} // namespace Tasks
