/*
 * Opens the platform's settings session for a printer and puts it behind the interface that the
 * models use. StartSettingsSession builds the device, opens the session over it, publishes the
 * printer's name and the device, and last hands the wrapped session to PrintTicket. The wrapper's
 * methods forward to the session it shares and keep no other state. An exception on the way is
 * logged and comes back to the caller as text.
 */
#include "Lumetra/Models/SettingsSession.h"

#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageState.h"
#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Hosts/SettingsSession.h"
#include "Platform/Ipp/IppPrintDevice.h"

namespace Lumetra::Models {

using Platform::Printing::PrintSupportSettingsUISession;

PlatformSettingsSession::PlatformSettingsSession(std::shared_ptr<PrintSupportSettingsUISession> session)
    : m_session(std::move(session))
{}

std::shared_ptr<Platform::Printing::WorkflowPrintTicket> PlatformSettingsSession::SessionPrintTicket()
{
    return m_session->SessionPrintTicket();
}

bool PlatformSettingsSession::IsUserDefaultPrintTicket() const
{
    return m_session->LaunchKind() == Platform::Printing::SettingsLaunchKind::UserDefaultPrintTicket;
}

std::string PlatformSettingsSession::PrinterName() const
{
    return m_session->Printer()->PrinterName();
}

void PlatformSettingsSession::UpdatePrintTicket(
    const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket)
{
    m_session->UpdatePrintTicket(ticket);
}

std::shared_ptr<Platform::Ipp::IppPrintDevice> PlatformSettingsSession::Printer() const
{
    return m_session->Printer();
}

std::optional<std::string> StartSettingsSession(const std::string& printerUri, const std::string& printerName,
                                                const std::optional<std::filesystem::path>& ticketFile)
{
    Base::LogUi("SettingsSession.Start", "start");
    try {
        auto device = std::make_shared<Platform::Ipp::IppPrintDevice>(printerUri, printerName);
        // Opening comes before the models are touched, so when it throws they still hold the
        // printer and session they had before.
        auto session = PrintSupportSettingsUISession::Open(device, ticketFile);
        ViewModels::SettingActivatedMainPageState::SetSavePrinterName(device->PrinterName());
        PrinterInfo::GetInstance().SetInstance(device);
        PrintTicket::GetInstance().SetPrintTicket(
            std::make_shared<PlatformSettingsSession>(std::move(session)));
    } catch (const std::exception& error) {
        // The URI is masked because this text goes both to the log and to the caller.
        const std::string reason =
            "the settings of " + Platform::MaskUriPassword(printerUri) + " cannot be opened: " + error.what();
        Base::LogUi("SettingsSession.Start", reason);
        return reason;
    }
    Base::LogUi("SettingsSession.Start", "end");
    return std::nullopt;
}

} // namespace Lumetra::Models
