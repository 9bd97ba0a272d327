/*
 * Presents one option, found by its feature and option index in the shared model. Names and
 * property values are read straight from the model and need nothing else. XML nodes come from a
 * capabilities object, which is obtained on first need and kept in a slot that the options of a
 * feature share.
 */
#include "Platform/Printing/PrintTicketOption.h"

#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketState.h"
#include "Platform/Printing/WorkflowPrintTicket.h"

namespace Platform::Printing {

PrintTicketOption::PrintTicketOption(std::shared_ptr<const CapabilitiesModel> model, std::size_t featureIndex,
                                     std::size_t optionIndex, std::shared_ptr<WorkflowPrintTicket> ticket,
                                     std::shared_ptr<std::shared_ptr<PrintTicketCapabilities>> capabilities)
    : m_model(std::move(model)), m_featureIndex(featureIndex), m_optionIndex(optionIndex),
      m_ticket(std::move(ticket)), m_capabilities(std::move(capabilities))
{}

std::string PrintTicketOption::Name() const
{
    return Data().Name.LocalName;
}

std::string PrintTicketOption::XmlNamespace() const
{
    return Data().Name.Namespace;
}

std::string PrintTicketOption::DisplayName() const
{
    return Data().DisplayName;
}

// Returns the shared capabilities object, obtaining it on the first call. The outer pointer is the
// slot shared with sibling options; the inner one is the object itself and may still be null.
PrintTicketCapabilities& PrintTicketOption::Capabilities()
{
    if (!m_capabilities) {
        m_capabilities = std::make_shared<std::shared_ptr<PrintTicketCapabilities>>();
    }
    // Has to be a reference: the assignment below then fills the slot for all options that share
    // it, where a copy would be lost on return.
    std::shared_ptr<PrintTicketCapabilities>& capabilities = *m_capabilities;
    if (!capabilities) {
        // An option of a ticket's feature: the capabilities of that ticket.
        capabilities = m_ticket ? m_ticket->GetCapabilities() : PrintTicketCapabilities::Create(m_model, {});
    }
    return *capabilities;
}

// Looks the element up by index because an unnamed option has no name to search for.
Xml::XmlNode PrintTicketOption::XmlNode()
{
    return Capabilities().OptionElement(m_featureIndex, m_optionIndex);
}

Xml::XmlNode PrintTicketOption::PropertyNode(std::string_view name, std::string_view xmlNamespace,
                                             bool scored)
{
    // QName takes the namespace first, while the methods here take the name first, so the two are
    // swapped on purpose.
    return Capabilities().OptionPropertyElement(m_featureIndex, m_optionIndex,
                                                QName{std::string(xmlNamespace), std::string(name)}, scored);
}

Xml::XmlNode PrintTicketOption::GetPropertyNode(std::string_view name, std::string_view xmlNamespace)
{
    return PropertyNode(name, xmlNamespace, false);
}

Xml::XmlNode PrintTicketOption::GetScoredPropertyNode(std::string_view name, std::string_view xmlNamespace)
{
    return PropertyNode(name, xmlNamespace, true);
}

// A plain property of the option comes first. Only DisplayName has a fallback: an option without
// that property still returns the text the model settled on, for example its local name. Other
// unknown names give null.
std::shared_ptr<PrintTicketValue> PrintTicketOption::GetPropertyValue(std::string_view name,
                                                                      std::string_view xmlNamespace) const
{
    const QName wanted{std::string(xmlNamespace), std::string(name)};
    if (const PrintSchemaProperty* property = Data().FindProperty(wanted, false)) {
        return Detail::MakePropertyValue(*property, m_model->Namespaces());
    }
    if (wanted == QName{std::string(PrintSchemaNamespaces::PskUri), "DisplayName"}) {
        return PrintTicketValue::FromString(Data().DisplayName);
    }
    return nullptr;
}

// Has no fallback. A name that the option carries only as a plain property gives null here, just
// as a scored one is not found by GetPropertyValue.
std::shared_ptr<PrintTicketValue>
PrintTicketOption::GetScoredPropertyValue(std::string_view name, std::string_view xmlNamespace) const
{
    const QName wanted{std::string(xmlNamespace), std::string(name)};
    if (const PrintSchemaProperty* property = Data().FindProperty(wanted, true)) {
        return Detail::MakePropertyValue(*property, m_model->Namespaces());
    }
    return nullptr;
}

} // namespace Platform::Printing
