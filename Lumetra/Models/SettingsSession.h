#pragma once

// The settings window's session over the platform's settings session, and its
// start: the printer to PrinterInfo, then the session to PrintTicket. Qt-free.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Lumetra/Models/PrintTicket.h"

namespace Platform::Printing {
class PrintSupportSettingsUISession;
}

namespace Lumetra::Models {

class PlatformSettingsSession final : public ISettingsSession
{
  public:
    explicit PlatformSettingsSession(
        std::shared_ptr<Platform::Printing::PrintSupportSettingsUISession> session);

    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> SessionPrintTicket() override;
    bool IsUserDefaultPrintTicket() const override;
    std::string PrinterName() const override;
    void UpdatePrintTicket(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket) override;
    std::shared_ptr<Platform::Ipp::IppPrintDevice> Printer() const override;

  private:
    std::shared_ptr<Platform::Printing::PrintSupportSettingsUISession> m_session;
};

// Opens the settings session of the printer (its URI and queue name) over the
// ticket file, or the printer's user-default ticket without one, and hands it
// to the window's models in the order they read it: the window's printer name,
// PrinterInfo, then PrintTicket. The reason as text when it cannot be opened.
std::optional<std::string> StartSettingsSession(const std::string& printerUri, const std::string& printerName,
                                                const std::optional<std::filesystem::path>& ticketFile);

} // namespace Lumetra::Models
