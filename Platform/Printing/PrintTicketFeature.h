#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Xml/XmlNode.h"

namespace Platform::Printing {

class PrintTicketCapabilities;
class WorkflowPrintTicket;

// A feature of a ticket (selected option read from and written to the ticket)
// or of a capabilities object (read-only; its selected option is the default).
class PrintTicketFeature
{
  public:
    PrintTicketFeature(std::shared_ptr<const CapabilitiesModel> model, std::size_t featureIndex,
                       std::shared_ptr<WorkflowPrintTicket> ticket,
                       std::shared_ptr<PrintTicketCapabilities> capabilities);

    std::string Name() const;
    std::string XmlNamespace() const;
    std::string DisplayName() const;
    // The feature's element in the ticket document (capabilities document for
    // a capabilities feature); null when the ticket no longer has it.
    Xml::XmlNode XmlNode();
    PrintTicketFeatureSelectionType SelectionType() const;
    // Every option the capabilities offer, in their order; the same list for
    // the life of this object.
    const std::vector<std::shared_ptr<PrintTicketOption>>& Options() const { return m_options; }
    // The first option of that name and namespace; null otherwise (an unnamed
    // option is never found by name).
    std::shared_ptr<PrintTicketOption> GetOption(std::string_view name, std::string_view xmlNamespace) const;
    // The capability option the ticket selects; null when it selects none that
    // the capabilities know.
    std::shared_ptr<PrintTicketOption> GetSelectedOption() const;
    // Selects the option in the ticket at once. The option must be an option of
    // this feature (from any object of the same printer); otherwise, for a null
    // option and on a capabilities feature, throws TicketError.
    void SetSelectedOption(const std::shared_ptr<PrintTicketOption>& option);

  private:
    const CapabilityFeature& Data() const { return m_model->Features()[m_featureIndex]; }

    std::shared_ptr<const CapabilitiesModel> m_model;
    std::size_t m_featureIndex;
    std::shared_ptr<WorkflowPrintTicket> m_ticket;
    std::shared_ptr<PrintTicketCapabilities> m_capabilities;
    std::vector<std::shared_ptr<PrintTicketOption>> m_options;
};

} // namespace Platform::Printing
