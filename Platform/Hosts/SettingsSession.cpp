/*
 * Opens a print ticket for editing and writes the edited one back to the file it came from.
 * Opening obtains the printer's capabilities, builds a default ticket from them and lays the text
 * of the origin file over it. The origin chosen then is where each later update goes, so both ends
 * of the session share one path. An update reaches the disk first and the session's own ticket
 * second, which leaves the session on its old ticket when writing fails.
 */
#include "Platform/Hosts/SettingsSession.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "Platform/Hosts/PrintHost.h"
#include "Platform/Hosts/PrinterData.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/CapabilitiesStore.h"

namespace Platform::Printing {

namespace fs = std::filesystem;

namespace {

// An unopenable file gives nullopt, while an empty one gives an empty string; Open treats the
// first as no ticket and hands the second to the parser.
std::optional<std::string> ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<const CapabilitiesModel> PrinterCapabilities(const Ipp::IppPrintDevice& printer)
{
    // Stays empty both when the name's data belong to another printer and when the store has
    // nothing to load; either way the printer itself is asked below.
    std::optional<CapabilitiesStore::Documents> stored;
    if (!Hosts::ForgetDataOfOtherPrinter(printer.PrinterName(), printer.PrinterUri())) {
        stored = CapabilitiesStore::Load(printer.PrinterName());
    }
    if (stored) {
        // The second document is optional in a stored pair, hence the pointer that may be null; a
        // generated pair has both.
        return LoadCapabilities(stored->pdc, stored->pdr ? &*stored->pdr : nullptr);
    }
    const auto attributes = printer.GetPrinterAttributes({});
    const BasePdc base = BasePdcGenerator::Generate(*attributes);
    return LoadCapabilities(base.pdc, &base.pdr);
}

} // namespace

std::shared_ptr<PrintSupportSettingsUISession>
PrintSupportSettingsUISession::Open(std::shared_ptr<Ipp::IppPrintDevice> printer,
                                    const std::optional<fs::path>& ticketFile)
{
    if (!printer) {
        throw std::invalid_argument("a settings session needs a printer");
    }
    auto session = std::make_shared<PrintSupportSettingsUISession>();
    const auto model = PrinterCapabilities(*printer);
    session->m_kind =
        ticketFile ? SettingsLaunchKind::JobPrintTicket : SettingsLaunchKind::UserDefaultPrintTicket;
    session->m_origin =
        ticketFile ? *ticketFile : fs::path(Hosts::UserDefaultTicketPath(printer->PrinterName()));
    // Stays null when no user-default ticket has been saved yet, which is a normal first start;
    // only a ticket file named by the caller must exist.
    std::shared_ptr<WorkflowPrintTicket> delta;
    const auto text = ReadText(session->m_origin);
    if (ticketFile && !text) {
        throw std::runtime_error("the ticket " + ticketFile->string() + " cannot be read");
    }
    if (text) {
        try {
            // A stored user-default ticket that does not parse fails the opening just as a job
            // ticket does; it is not silently replaced by the defaults.
            delta = ParseTicket(model, *text);
        } catch (const std::exception& error) {
            throw std::runtime_error("the ticket " + session->m_origin.string() +
                                     " is not a print ticket: " + error.what());
        }
    }
    session->m_ticket = CreateDefaultTicket(model)->MergeAndValidateTicket(delta);
    // The pointer is moved only here because the capabilities and the origin above are still read
    // through it.
    session->m_printer = std::move(printer);
    return session;
}

void PrintSupportSettingsUISession::UpdatePrintTicket(const std::shared_ptr<WorkflowPrintTicket>& ticket)
{
    if (!ticket) {
        throw std::invalid_argument("no ticket to update the session with");
    }
    const std::string text = SerializeTicket(*ticket);
    // A bare file name such as "job.xml" has no parent path, so the current folder is used. The
    // temporary file must share the origin's folder, since a rename replaces a file in one step
    // only within one file system.
    const fs::path folder = m_origin.has_parent_path() ? m_origin.parent_path() : fs::path(".");
    fs::create_directories(folder);
    // A temporary file of this commit's own: two windows of the same printer
    // (also two in one process) commit at once without writing into each other's
    // file, and the last rename wins with a whole ticket.
    std::string temporary = (folder / ("." + m_origin.filename().string() + ".XXXXXX.tmp")).string();
    // The 4 is the length of ".tmp", the suffix after the six X's. The call fills in the X's
    // inside the string itself, so the same variable names the real file for the rename and the
    // removal below.
    const int fd = ::mkstemps(temporary.data(), 4);
    if (fd < 0) {
        throw std::runtime_error("the ticket " + m_origin.string() + " cannot be written");
    }
    bool written = true;
    // One write may take only part of the text: if 4096 of 10000 bytes go out, the next call
    // starts at byte 4096. An interrupted call is repeated, and a result of zero counts as failure
    // so that the loop cannot spin.
    for (std::size_t done = 0; done < text.size() && written;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // The close comes first in the expression so that the descriptor is released even after a
    // failed write; an error reported by it also prevents the rename.
    written = ::close(fd) == 0 && written;
    std::error_code renamed;
    if (written) {
        fs::rename(temporary, m_origin, renamed);
    }
    if (!written || renamed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw std::runtime_error("the ticket " + m_origin.string() + " cannot be written");
    }
    // Reached only after the rename succeeded, so the session's ticket matches what was written.
    m_ticket = ticket;
}

} // namespace Platform::Printing
