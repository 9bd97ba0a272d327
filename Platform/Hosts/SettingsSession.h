#pragma once

// The settings session of a printer, the stand-in for the print dialog's: the
// ticket the settings window edits and where it goes back to. Without a ticket
// file the session edits the printer's stored user-default ticket (which the
// print host lays over every job's default ticket); with one it edits that
// job ticket.

#include <filesystem>
#include <memory>
#include <optional>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/WorkflowPrintTicket.h"

namespace Platform::Printing {

enum class SettingsLaunchKind
{
    UserDefaultPrintTicket,
    JobPrintTicket,
};

class PrintSupportSettingsUISession
{
  public:
    // The printer's capabilities come from the store (those of another printer
    // of the same name are not taken), else from the base pair generated from
    // the printer's attributes; the session ticket is the default ticket with
    // the stored user-default ticket, or the ticket file, laid over it. Throws
    // std::runtime_error when the printer has no stored capabilities and does
    // not answer, or the ticket file is not a ticket.
    static std::shared_ptr<PrintSupportSettingsUISession>
    Open(std::shared_ptr<Ipp::IppPrintDevice> printer,
         const std::optional<std::filesystem::path>& ticketFile);

    const std::shared_ptr<WorkflowPrintTicket>& SessionPrintTicket() const { return m_ticket; }
    SettingsLaunchKind LaunchKind() const { return m_kind; }
    const std::shared_ptr<Ipp::IppPrintDevice>& Printer() const { return m_printer; }
    // The file the ticket goes back to.
    const std::filesystem::path& Origin() const { return m_origin; }

    // Serialises the ticket into its origin, replacing the file as one (a new
    // file renamed over it), so a reader never sees half a ticket.
    void UpdatePrintTicket(const std::shared_ptr<WorkflowPrintTicket>& ticket);

  private:
    std::shared_ptr<Ipp::IppPrintDevice> m_printer;
    std::shared_ptr<WorkflowPrintTicket> m_ticket;
    SettingsLaunchKind m_kind = SettingsLaunchKind::UserDefaultPrintTicket;
    std::filesystem::path m_origin;
};

} // namespace Platform::Printing
