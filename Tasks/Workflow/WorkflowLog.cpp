/*
 * Each category function sends its own category through one filter, which asks the shared logger
 * for the current switch, so no state is kept here.
 */
#include "Tasks/Workflow/WorkflowLog.h"

#include "Tasks/Shared/DebugUtil.h"

namespace Tasks::WorkflowLog {

namespace {

Shared::LogName WhenOn(Shared::LogName category)
{
    return Shared::DebugUtil::GetInstance().IsOutputLogFile(category) ? category : Shared::LogName::NOTOUTPUT;
}

} // namespace

Shared::LogName OutputLogType()
{
    return WhenOn(Shared::LogName::PRINTING);
}
Shared::LogName BeforeXpsLogType()
{
    return WhenOn(Shared::LogName::XPSBEFOREPROCESSING);
}
Shared::LogName AfterXpsLogType()
{
    return WhenOn(Shared::LogName::XPSAFTERPROCESSING);
}
Shared::LogName PrintTicketLogType()
{
    return WhenOn(Shared::LogName::PRINTTICKET);
}
Shared::LogName PrintAttributeLogType()
{
    return WhenOn(Shared::LogName::PRINTATTRIBUTE);
}

// The logger is called even while PRINTING is off; the record then goes out under NOTOUTPUT.
void Write(std::string_view functionName, std::string_view reason)
{
    Shared::DebugUtil::GetInstance().WriteTextLogs(OutputLogType(), functionName, reason);
}

} // namespace Tasks::WorkflowLog
