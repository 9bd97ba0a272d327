#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Xml/XmlNode.h"

namespace Platform::Printing {

class PrintTicketCapabilities;
class WorkflowPrintTicket;

// One option that the capabilities offer for a feature. Options of a ticket's
// feature find their XML node in the capabilities document of that ticket.
class PrintTicketOption
{
  public:
    // `capabilities` is the capabilities object the option belongs to; for an
    // option of a ticket's feature it is made from the ticket when first needed
    // and shared by the options of one feature object.
    PrintTicketOption(std::shared_ptr<const CapabilitiesModel> model, std::size_t featureIndex,
                      std::size_t optionIndex, std::shared_ptr<WorkflowPrintTicket> ticket,
                      std::shared_ptr<std::shared_ptr<PrintTicketCapabilities>> capabilities);

    // Local name and namespace URI; both empty for an unnamed option.
    std::string Name() const;
    std::string XmlNamespace() const;
    std::string DisplayName() const;
    // The option's psf:Option element in the capabilities document.
    Xml::XmlNode XmlNode();

    Xml::XmlNode GetPropertyNode(std::string_view name, std::string_view xmlNamespace);
    Xml::XmlNode GetScoredPropertyNode(std::string_view name, std::string_view xmlNamespace);
    // The value of the property / scored property, or null when the option has none.
    std::shared_ptr<PrintTicketValue> GetPropertyValue(std::string_view name,
                                                       std::string_view xmlNamespace) const;
    std::shared_ptr<PrintTicketValue> GetScoredPropertyValue(std::string_view name,
                                                             std::string_view xmlNamespace) const;

    // Engine internals.
    const CapabilitiesModel& Model() const { return *m_model; }
    const CapabilityFeature& Feature() const { return m_model->Features()[m_featureIndex]; }
    const CapabilityOption& Data() const { return Feature().Options[m_optionIndex]; }
    std::size_t OptionIndex() const { return m_optionIndex; }

  private:
    PrintTicketCapabilities& Capabilities();
    Xml::XmlNode PropertyNode(std::string_view name, std::string_view xmlNamespace, bool scored);

    std::shared_ptr<const CapabilitiesModel> m_model;
    std::size_t m_featureIndex;
    std::size_t m_optionIndex;
    std::shared_ptr<WorkflowPrintTicket> m_ticket;
    std::shared_ptr<std::shared_ptr<PrintTicketCapabilities>> m_capabilities;
};

} // namespace Platform::Printing
