#pragma once

// The content of one print ticket as the engine keeps it: the selected option
// of each feature and the value of each parameter initializer. Internal to
// Platform/Printing; the ticket document is written from it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Diagnostics/ProblemReport.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/PrintTicketValue.h"

namespace Platform::Printing::Detail {

struct TicketOption
{
    QName Name;                                        // empty: unnamed
    std::vector<PrintSchemaProperty> ScoredProperties; // as the ticket carries them
};

struct TicketFeature
{
    QName Name;
    std::optional<TicketOption> Option; // empty when the feature has no psf:Option
};

struct TicketValueData
{
    bool IsInteger = false; // written as xsd:integer, else xsd:string
    std::string Text;
};

struct TicketInitializer
{
    QName Name;
    std::optional<TicketValueData> Value; // empty when there is no psf:Value
};

struct TicketState
{
    std::vector<TicketFeature> Features;
    std::vector<TicketInitializer> Initializers;
    // What reading the ticket text dropped or could not use; reported by the
    // next validation of this ticket.
    ProblemReport ReadNotes;

    TicketFeature* FindFeature(const QName& name);
    const TicketFeature* FindFeature(const QName& name) const;
    TicketInitializer* FindInitializer(const QName& name);
    const TicketInitializer* FindInitializer(const QName& name) const;
};

// The ticket option that selects a capability option: its name, or for an
// unnamed option a copy of its scored properties.
TicketOption CanonicalOption(const CapabilityOption& option);

// Index of the capability option the ticket feature selects, if any.
std::optional<std::size_t> SelectedOptionIndex(const CapabilitiesModel& model, const TicketFeature& feature);

std::shared_ptr<PrintTicketValue> MakeValue(const TicketValueData& value);
std::shared_ptr<PrintTicketValue> MakePropertyValue(const PrintSchemaProperty& property,
                                                    const NamespaceTable& namespaces);

// "prefix:local" with the engine's prefix for the namespace, or "{uri}local"
// for a namespace outside the table (report texts only).
std::string DisplayQName(const QName& name, const NamespaceTable& namespaces);

} // namespace Platform::Printing::Detail
