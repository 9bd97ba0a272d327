#pragma once

// A print ticket of one printer, with the object model of the platform's
// print-ticket interface: features with their selected options, parameter
// initializers, the capabilities of the ticket, merge and validation.
//
// The ticket's document (XmlNode) is always in the engine's canonical form:
// a psf:PrintTicket root declaring every prefix of the namespace table, one
// psf:Feature per selected feature, then one psf:ParameterInit per
// initializer, names written with the engine's prefixes. Every setter changes
// the ticket at once; objects taken from the ticket read it on every call.
//
// A ticket and the objects taken from it are used by one thread at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Printing/PrintTicketFixedFeatures.h"
#include "Platform/Printing/PrintTicketState.h"
#include "Platform/Printing/PrintTicketTypes.h"
#include "Platform/Xml/XmlDocument.h"

namespace Platform::Printing {

class PrintTicketCapabilities;
class PrintTicketFeature;
class PrintTicketParameterInitializer;

class WorkflowPrintTicket : public std::enable_shared_from_this<WorkflowPrintTicket>
{
  public:
    // A ticket with this content over the model; not validated.
    static std::shared_ptr<WorkflowPrintTicket> Create(std::shared_ptr<const CapabilitiesModel> model,
                                                       Detail::TicketState state);

    std::string Name() const { return "PrintTicket"; }
    std::string XmlNamespace() const;
    // The ticket document (the same document object for the ticket's life).
    Xml::XmlDocument XmlNode();

    std::shared_ptr<PrintTicketCapabilities> GetCapabilities();

    // DocumentBindingFeature() … PageResolutionFeature(): see PrintTicketFixedFeatures.h.
    LUMETRA_PRINT_TICKET_FIXED_FEATURES(LUMETRA_DECLARE_FIXED_FEATURE)

    // The feature when the ticket selects it and the capabilities offer it;
    // null otherwise. A new object on every call.
    std::shared_ptr<PrintTicketFeature> GetFeature(std::string_view name, std::string_view xmlNamespace);
    // The initializer of that name, or null.
    std::shared_ptr<PrintTicketParameterInitializer> GetParameterInitializer(std::string_view name,
                                                                             std::string_view xmlNamespace);
    // Creates or replaces the initializer; never validates.
    std::shared_ptr<PrintTicketParameterInitializer>
    SetParameterInitializerAsInteger(std::string_view name, std::string_view xmlNamespace, int32_t value);
    std::shared_ptr<PrintTicketParameterInitializer>
    SetParameterInitializerAsString(std::string_view name, std::string_view xmlNamespace,
                                    std::string_view value);

    // A new, validated ticket: this ticket with the features and initializers
    // of `delta` (may be null) laid over it. Changes neither ticket.
    std::shared_ptr<WorkflowPrintTicket>
    MergeAndValidateTicket(const std::shared_ptr<WorkflowPrintTicket>& delta);
    // Whether the ticket is valid as it is; the ticket is not changed. The
    // repairs a validation would make are in LastValidationReport().
    WorkflowPrintTicketValidationResult Validate();
    // What the last validation of this ticket repaired (for a ticket returned
    // by MergeAndValidateTicket or CreateDefaultTicket: what making it repaired).
    // A problem the ticket repeats is one line with its count; the PIN is masked.
    const std::vector<std::string>& LastValidationReport() const { return m_report; }
    // The invalid combinations of the capabilities that the ticket broke at
    // its last validation, in capabilities order. They are reported, not
    // repaired, and do not make the ticket invalid: the app resolves them.
    const std::vector<InvalidCombination>& LastBrokenCombinations() const { return m_brokenCombinations; }

    // Re-reads the ticket document after a caller changed it through XmlNode().
    void NotifyXmlChanged();

    // Engine internals, used by the objects taken from the ticket.
    const std::shared_ptr<const CapabilitiesModel>& Model() const { return m_model; }
    const Detail::TicketState& State() const { return m_state; }
    // Selects the option of a feature, adding the feature when the ticket has
    // none of that name; the document shows the change at once.
    void SelectOption(const QName& feature, Detail::TicketOption option);
    // Sets the value of an initializer (none: no psf:Value), adding the
    // initializer when the ticket has none of that name; the document shows the
    // change at once.
    void SetInitializerValue(const QName& name, std::optional<Detail::TicketValueData> value);
    // The psf:Feature / psf:ParameterInit element of a name; null when absent.
    Xml::XmlNode FeatureElement(const QName& name);
    Xml::XmlNode InitializerElement(const QName& name);
    void SetReport(std::vector<std::string> report) { m_report = std::move(report); }
    void SetBrokenCombinations(std::vector<InvalidCombination> broken)
    {
        m_brokenCombinations = std::move(broken);
    }

    WorkflowPrintTicket(std::shared_ptr<const CapabilitiesModel> model, Detail::TicketState state);

  private:
    // An element of the written document, with its item's place in the
    // canonical order (capability order; names the model lacks after them).
    struct WrittenElement
    {
        QName Name;
        std::size_t Order;
        Xml::XmlNode Element;
    };

    void SyncDocument();
    // Whether a changed item can be written into the document in place, giving
    // the same document as writing it all again.
    bool CanWriteInPlace(bool namesInTable) const;
    std::shared_ptr<PrintTicketParameterInitializer>
    SetInitializer(std::string_view name, std::string_view xmlNamespace, Detail::TicketValueData value);

    std::shared_ptr<const CapabilitiesModel> m_model;
    Detail::TicketState m_state;
    Xml::XmlDocument m_document;
    bool m_documentStale = true;
    // The root last written, and whether it declares prefixes for namespaces
    // outside the table (their numbers follow the order of the whole document).
    Xml::XmlNode m_root;
    bool m_extraPrefixes = false;
    std::vector<WrittenElement> m_featureElements;
    std::vector<WrittenElement> m_initializerElements;
    std::vector<std::string> m_report;
    std::vector<InvalidCombination> m_brokenCombinations;
};

// The ticket that selects every feature's default option and initializes
// every parameter with its default value, validated once.
std::shared_ptr<WorkflowPrintTicket> CreateDefaultTicket(std::shared_ptr<const CapabilitiesModel> model);

// A ticket read from XML text (any prefixes, any order), not validated. What
// cannot be used is dropped and noted for the next validation. Throws
// TicketError(Format) with the parser's message when the text is not XML.
std::shared_ptr<WorkflowPrintTicket> ParseTicket(std::shared_ptr<const CapabilitiesModel> model,
                                                 std::string_view xml);

// The ticket's canonical document as compact UTF-8 text.
std::string SerializeTicket(WorkflowPrintTicket& ticket);

} // namespace Platform::Printing
