#pragma once

// A settings session over a real printer, as the settings window gets one: the
// printer (ippeveprinter with an attribute file) runs, `lumetra extension` builds
// and stores its capabilities and writes its device file, and the session's
// ticket is the default ticket of the stored capabilities, handed to the
// window's ticket access.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Lumetra/Models/PrintTicket.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "common/TestPrinter.h"

namespace Lumetra::Testing {

class PrinterSettingsSession final : public Models::ISettingsSession
{
  public:
    PrinterSettingsSession(std::string name, std::shared_ptr<Platform::Printing::WorkflowPrintTicket> ticket)
        : m_name(std::move(name)), Ticket(std::move(ticket))
    {}
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> SessionPrintTicket() override { return Ticket; }
    bool IsUserDefaultPrintTicket() const override { return false; }
    std::string PrinterName() const override { return m_name; }
    void UpdatePrintTicket(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket) override
    {
        Committed = ticket;
    }

  private:
    std::string m_name;

  public:
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> Ticket;
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> Committed;
};

// The capabilities of the printer of the attribute file, as the extension stores
// them under `name`. The printer runs only while they are made.
inline std::shared_ptr<const Platform::Printing::CapabilitiesModel>
StoredCapabilities(const std::filesystem::path& profile, const std::string& name)
{
    TestPrinter printer(profile);
    std::ostringstream errors;
    const int status = Platform::Hosts::RunExtensionCommand(
        {"--printer", printer.Uri(), "--printer-name", name},
        [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors);
    if (status != 0) {
        throw std::runtime_error("extension failed for " + profile.string() + ": " + errors.str());
    }
    auto stored = Platform::Printing::CapabilitiesStore::Load(name);
    if (!stored) {
        throw std::runtime_error("no capabilities stored for " + name);
    }
    return Platform::Printing::LoadCapabilities(stored->pdc, stored->pdr ? &*stored->pdr : nullptr);
}

// The printer's name in tests run over several printers: own and real
// printers' attribute files may share a file name.
inline std::string PrinterName(const std::filesystem::path& profile)
{
    const auto own = TestPrinter::OwnProfiles();
    const bool isOwn = std::find(own.begin(), own.end(), profile) != own.end();
    return std::string(isOwn ? "Own " : "Real ") + profile.stem().string();
}

// The capabilities of each printer, made once per test program.
inline std::shared_ptr<const Platform::Printing::CapabilitiesModel>
CapabilitiesOf(const std::filesystem::path& profile)
{
    static std::map<std::filesystem::path, std::shared_ptr<const Platform::Printing::CapabilitiesModel>> made;
    auto& capabilities = made[profile];
    if (!capabilities) {
        capabilities = StoredCapabilities(profile, PrinterName(profile));
    }
    return capabilities;
}

// The same, with the capabilities document changed by `edit` before it is read
// (features a printer of the project does not offer, added to a real printer's).
inline std::shared_ptr<const Platform::Printing::CapabilitiesModel>
StoredCapabilities(const std::filesystem::path& profile, const std::string& name,
                   const std::function<std::string(std::string)>& edit)
{
    StoredCapabilities(profile, name);
    auto stored = Platform::Printing::CapabilitiesStore::Load(name);
    const auto pdc = Platform::Xml::XmlDocument::Parse(edit(stored->pdc.GetXml()));
    return Platform::Printing::LoadCapabilities(pdc, stored->pdr ? &*stored->pdr : nullptr);
}

// A new session with the default ticket of the capabilities, taken over by the
// process's ticket access.
inline std::shared_ptr<PrinterSettingsSession>
OpenSettingsSession(const std::shared_ptr<const Platform::Printing::CapabilitiesModel>& capabilities,
                    const std::string& name)
{
    auto session =
        std::make_shared<PrinterSettingsSession>(name, Platform::Printing::CreateDefaultTicket(capabilities));
    auto& ticket = Models::PrintTicket::GetInstance();
    ticket.Reset();
    ticket.SetPrintTicket(session);
    return session;
}

} // namespace Lumetra::Testing
