/*
 * Passes the job's arguments to the handler set before Start; the ticket file is read afresh on
 * each request.
 */
#include "Platform/Hosts/JobUISession.h"

#include <fstream>
#include <sstream>

namespace Platform::Hosts {

std::string PrintWorkflowJobUIPrinterJob::GetJobPrintTicket() const
{
    if (!m_arguments.TicketFile) {
        return {};
    }
    std::ifstream file(*m_arguments.TicketFile, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // The stream tests false when opening failed.
    return file ? text.str() : std::string();
}

void PrintWorkflowJobUISession::Start()
{
    if (m_started) {
        return;
    }
    // Set before the call, so a Start from inside the handler returns at once.
    m_started = true;
    if (m_pdlDataAvailable) {
        m_pdlDataAvailable(*this, std::make_shared<PrintWorkflowPdlDataAvailableEventArgs>(m_arguments));
    }
}

} // namespace Platform::Hosts
