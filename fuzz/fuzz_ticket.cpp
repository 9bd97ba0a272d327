// A print ticket from arbitrary bytes against a fixed printer (the PDC and PDR
// of tests/fixtures/tickets): parsed, validated, merged over the default
// ticket and written out. A validated ticket must itself be valid, and its
// text must parse back to a ticket that is valid and writes the same text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"

using namespace Platform::Printing;
using Lumetra::Fuzz::Expect;

namespace {

std::shared_ptr<const CapabilitiesModel> g_model;
std::shared_ptr<WorkflowPrintTicket> g_default;

// A ticket that came out of a validation: valid as it is, and its text reads
// back into the same ticket.
void CheckValidated(WorkflowPrintTicket& ticket)
{
    Expect(ticket.Validate().Validated, "a validated ticket does not validate again");
    const std::string text = SerializeTicket(ticket);
    std::shared_ptr<WorkflowPrintTicket> again;
    try {
        again = ParseTicket(g_model, text);
    } catch (const TicketError& e) {
        Lumetra::Fuzz::Broken(std::string("the text of a validated ticket does not parse: ") + e.what());
    }
    Expect(again->Validate().Validated, "the text of a validated ticket reads back as an invalid ticket");
    Expect(SerializeTicket(*again) == text, "the text of a validated ticket reads back as another ticket");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Lumetra::Fuzz::PrepareEnvironment();
    const auto tickets = Lumetra::Fuzz::FixturesDir() / "tickets";
    const auto pdc = Platform::Xml::XmlDocument::FromFile(tickets / "final-pdc.xml");
    const auto pdr = Platform::Xml::XmlDocument::FromFile(tickets / "final-pdr.xml");
    g_model = LoadCapabilities(pdc, &pdr);
    g_default = CreateDefaultTicket(g_model);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::shared_ptr<WorkflowPrintTicket> ticket;
    try {
        ticket = ParseTicket(g_model, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const TicketError&) {
        return 0;
    }
    (void)ticket->Validate();
    (void)SerializeTicket(*ticket);

    auto merged = g_default->MergeAndValidateTicket(ticket);
    CheckValidated(*merged);
    auto alone = ticket->MergeAndValidateTicket(nullptr);
    CheckValidated(*alone);
    return 0;
}
