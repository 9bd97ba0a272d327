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
    Detail::TicketState& state = m_ticket->MutableState();
    Detail::TicketInitializer* initializer = state.FindInitializer(m_name);
    if (initializer == nullptr) {
        state.Initializers.push_back(Detail::TicketInitializer{m_name, std::nullopt});
        initializer = &state.Initializers.back();
    }
    if (!value) {
        initializer->Value.reset();
    } else {
        initializer->Value =
            Detail::TicketValueData{value->Type() == PrintTicketValueType::Integer, value->GetValueAsString()};
    }
    m_ticket->XmlNode(); // the document shows the change at once
}

} // namespace Platform::Printing
