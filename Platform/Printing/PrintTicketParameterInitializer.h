#pragma once

#include <memory>
#include <string>

#include "Platform/Printing/PrintTicketTypes.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Xml/XmlNode.h"

namespace Platform::Printing {

class WorkflowPrintTicket;

// The value a ticket gives a parameter; reads and writes the ticket at once.
class PrintTicketParameterInitializer
{
  public:
    PrintTicketParameterInitializer(std::shared_ptr<WorkflowPrintTicket> ticket, QName name);

    std::string Name() const { return m_name.LocalName; }
    std::string XmlNamespace() const { return m_name.Namespace; }
    // The psf:ParameterInit element; null when the ticket no longer has it.
    Xml::XmlNode XmlNode();
    // Null when the initializer has no value (or is no longer in the ticket).
    std::shared_ptr<PrintTicketValue> Value() const;
    // Replaces the value (Integer values are written as xsd:integer, others as
    // xsd:string); null removes it.
    void SetValue(const std::shared_ptr<PrintTicketValue>& value);

  private:
    std::shared_ptr<WorkflowPrintTicket> m_ticket;
    QName m_name;
};

} // namespace Platform::Printing
