#pragma once

// The workflow task's log: the categories it writes in, each its own name
// while the logger has it switched on, else NOTOUTPUT (read at each use).

#include <exception>
#include <string_view>

#include "Tasks/Shared/LogName.h"

namespace Tasks::WorkflowLog {

Shared::LogName OutputLogType();         // PRINTING
Shared::LogName BeforeXpsLogType();      // XPSBEFOREPROCESSING
Shared::LogName AfterXpsLogType();       // XPSAFTERPROCESSING
Shared::LogName PrintTicketLogType();    // PRINTTICKET
Shared::LogName PrintAttributeLogType(); // PRINTATTRIBUTE

// One record in the category PRINTING.
void Write(std::string_view functionName, std::string_view reason);

} // namespace Tasks::WorkflowLog
