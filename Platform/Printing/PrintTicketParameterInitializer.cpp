/*
 * Acts as a live view of one ticket parameter: it keeps the ticket and a name, and every read or
 * write looks the entry up again by that name. No pointer into the ticket's lists outlives a call,
 * so an entry that has been removed reads as null.
 */
#include "Platform/Printing/PrintTicketParameterInitializer.h"

#include "Platform/Printing/WorkflowPrintTicket.h"

namespace Platform::Printing {

PrintTicketParameterInitializer::PrintTicketParameterInitializer(std::shared_ptr<WorkflowPrintTicket> ticket,
                                                                 QName name)
    : m_ticket(std::move(ticket)), m_name(std::move(name))
{}

Xml::XmlNode PrintTicketParameterInitializer::XmlNode()
{
    return m_ticket->InitializerElement(m_name);
}

std::shared_ptr<PrintTicketValue> PrintTicketParameterInitializer::Value() const
{
    const Detail::TicketInitializer* initializer = m_ticket->State().FindInitializer(m_name);
    if (initializer == nullptr || !initializer->Value) {
        return nullptr;
    }
    return Detail::MakeValue(*initializer->Value);
}

void PrintTicketParameterInitializer::SetValue(const std::shared_ptr<PrintTicketValue>& value)
{
    // Stays empty for a null `value`, and that empty optional is what tells the ticket to drop the
    // stored value.
    std::optional<Detail::TicketValueData> data;
    if (value) {
        data = Detail::TicketValueData{value->Type() == PrintTicketValueType::Integer,
                                       value->GetValueAsString()};
    }
    m_ticket->SetInitializerValue(m_name, std::move(data));
}

} // namespace Platform::Printing
