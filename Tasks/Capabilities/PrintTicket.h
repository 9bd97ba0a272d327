#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

namespace Tasks {

// The job's print ticket on the workflow task's road.
class PrintTicket
{
  public:
    PrintTicket() = delete;

    // Makes the job's ticket printable before its pages are edited: the duplex
    // and booklet features are brought into agreement, then every invalid
    // option combination is repaired by the fixed retain priority, without
    // asking anyone. The rules, custom size ranges and defaults come from the
    // printer's PDC text, or, without one, from its attributes exactly as the
    // extension task builds them. A PDC text that is empty or does not parse
    // is logged and treated as no PDC. A feature that does not settle within
    // the repair loop's bound keeps its last option (logged). Returns the
    // same ticket, changed in place. Other failures (an unreadable rule of a
    // parsed PDC, a repair that finds no option) pass to the caller, with the
    // changes made so far kept.
    static Shared::IWorkflowPrintTicket&
    SetValidCombination(Shared::IWorkflowPrintTicket& ticket,
                        const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& attributes,
                        const std::optional<std::string>& pdcString);

    // PRINTING when that log category is switched on, NOTOUTPUT otherwise.
    static Shared::LogName OutputLogType();
};

} // namespace Tasks
