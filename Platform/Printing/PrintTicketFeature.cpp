/*
 * Presents one feature of the model in one of two modes. With a ticket, the selection is read from
 * the ticket's state on each call and written back to it; without one, the object is read-only and
 * shows the default option. Names and options come from the shared model, and nothing about the
 * selection is stored here, so changes made elsewhere in the ticket show at the next call.
 */
#include "Platform/Printing/PrintTicketFeature.h"

#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketState.h"
#include "Platform/Printing/WorkflowPrintTicket.h"

namespace Platform::Printing {

PrintTicketFeature::PrintTicketFeature(std::shared_ptr<const CapabilitiesModel> model,
                                       std::size_t featureIndex, std::shared_ptr<WorkflowPrintTicket> ticket,
                                       std::shared_ptr<PrintTicketCapabilities> capabilities)
    : m_model(std::move(model)), m_featureIndex(featureIndex), m_ticket(std::move(ticket)),
      m_capabilities(std::move(capabilities))
{
    const std::size_t count = Data().Options.size();
    // One slot is shared by all options of this feature. When it starts out empty, the first
    // option that needs the capabilities fills it for its siblings, so they are not obtained once
    // per option.
    auto sharedCapabilities = std::make_shared<std::shared_ptr<PrintTicketCapabilities>>(m_capabilities);
    m_options.reserve(count);
    // Options are created in model order, so an option index from the model is also an index into
    // m_options.
    for (std::size_t i = 0; i < count; ++i) {
        m_options.push_back(
            std::make_shared<PrintTicketOption>(m_model, m_featureIndex, i, m_ticket, sharedCapabilities));
    }
}

std::string PrintTicketFeature::Name() const
{
    return Data().Name.LocalName;
}

std::string PrintTicketFeature::XmlNamespace() const
{
    return Data().Name.Namespace;
}

std::string PrintTicketFeature::DisplayName() const
{
    return Data().DisplayName;
}

Xml::XmlNode PrintTicketFeature::XmlNode()
{
    if (m_ticket) {
        return m_ticket->FeatureElement(Data().Name);
    }
    // A feature made without a ticket must have been given a capabilities object, since it is used
    // here unchecked.
    return m_capabilities->FeatureElement(m_featureIndex);
}

PrintTicketFeatureSelectionType PrintTicketFeature::SelectionType() const
{
    return Data().SelectionType;
}

std::shared_ptr<PrintTicketOption> PrintTicketFeature::GetOption(std::string_view name,
                                                                 std::string_view xmlNamespace) const
{
    const QName wanted{std::string(xmlNamespace), std::string(name)};
    // Unnamed options carry an empty name, so an empty request would otherwise match the first of
    // them.
    if (wanted.Empty()) {
        return nullptr;
    }
    for (const std::shared_ptr<PrintTicketOption>& option : m_options) {
        if (option->Data().Name == wanted) {
            return option;
        }
    }
    return nullptr;
}

std::shared_ptr<PrintTicketOption> PrintTicketFeature::GetSelectedOption() const
{
    if (!m_ticket) {
        return m_options[Data().DefaultIndex];
    }
    const Detail::TicketFeature* feature = m_ticket->State().FindFeature(Data().Name);
    if (feature == nullptr) {
        return nullptr;
    }
    // The ticket holds option data, not an index, so the selection is matched against the model
    // each time.
    const std::optional<std::size_t> index = Detail::SelectedOptionIndex(*m_model, *feature);
    if (!index) {
        return nullptr;
    }
    return m_options[*index];
}

// All checks come before the ticket is touched, so a call that throws leaves the selection as it
// was.
void PrintTicketFeature::SetSelectedOption(const std::shared_ptr<PrintTicketOption>& option)
{
    if (!m_ticket) {
        throw TicketError(TicketError::Code::ReadOnly, "the features of capabilities are read-only");
    }
    if (!option) {
        throw TicketError(TicketError::Code::InvalidArgument,
                          "no option given for feature " + Data().Name.LocalName);
    }
    // The option may come from another feature object or capabilities object of
    // the same printer: it qualifies when it is an option of this feature.
    std::optional<std::size_t> index;
    // The feature names are compared first because an option of another feature could have an
    // equal name or equal scored values. The match then translates the option into an index of
    // this model, whichever object it came from.
    if (option->Feature().Name == Data().Name) {
        Detail::TicketOption wanted = Detail::CanonicalOption(option->Data());
        index = m_model->MatchOption(m_featureIndex, wanted.Name, wanted.ScoredProperties);
    }
    if (!index) {
        throw TicketError(TicketError::Code::InvalidArgument,
                          "the option is not an option of feature " + Data().Name.LocalName);
    }
    // Writes this model's own option at the matched index, not the caller's object.
    m_ticket->SelectOption(Data().Name, Detail::CanonicalOption(Data().Options[*index]));
}

} // namespace Platform::Printing
