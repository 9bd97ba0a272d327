/*
 * Supplies the lookups and conversions that work on a ticket's plain content: finding entries by
 * name, relating a ticket feature to the capability option it selects, and turning stored text
 * into value objects or report text. Nothing here reports an error; a failed lookup gives null or
 * an empty optional, and callers decide on the repair.
 */
#include "Platform/Printing/PrintTicketState.h"

#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Text/NumberFormat.h"

namespace Platform::Printing::Detail {

// The first entry with the name wins. The pointer refers into the vector, so it must not be kept
// across a change to the list.
TicketFeature* TicketState::FindFeature(const QName& name)
{
    for (TicketFeature& feature : Features) {
        if (feature.Name == name) {
            return &feature;
        }
    }
    return nullptr;
}

const TicketFeature* TicketState::FindFeature(const QName& name) const
{
    // The cast is sound because the non-const overload changes nothing, and the result is handed
    // out as const again.
    return const_cast<TicketState*>(this)->FindFeature(name);
}

TicketInitializer* TicketState::FindInitializer(const QName& name)
{
    for (TicketInitializer& initializer : Initializers) {
        if (initializer.Name == name) {
            return &initializer;
        }
    }
    return nullptr;
}

const TicketInitializer* TicketState::FindInitializer(const QName& name) const
{
    return const_cast<TicketState*>(this)->FindInitializer(name);
}

TicketOption CanonicalOption(const CapabilityOption& option)
{
    TicketOption result;
    result.Name = option.Name;
    // Scored properties are copied for named options too; unscored ones are left out.
    for (const PrintSchemaProperty& property : option.Properties) {
        if (property.Scored) {
            result.ScoredProperties.push_back(property);
        }
    }
    return result;
}

std::optional<std::size_t> SelectedOptionIndex(const CapabilitiesModel& model, const TicketFeature& feature)
{
    // An empty result can mean no option, an unknown feature or no matching option.
    if (!feature.Option) {
        return std::nullopt;
    }
    const std::optional<std::size_t> featureIndex = model.FeatureIndex(feature.Name);
    if (!featureIndex) {
        return std::nullopt;
    }
    return model.MatchOption(*featureIndex, feature.Option->Name, feature.Option->ScoredProperties);
}

std::shared_ptr<PrintTicketValue> MakeValue(const TicketValueData& value)
{
    if (value.IsInteger) {
        // Text marked as an integer that does not parse falls through and is returned as a string
        // value.
        if (std::optional<int32_t> number = Text::ParseInt32(value.Text)) {
            return PrintTicketValue::FromInteger(*number);
        }
    }
    return PrintTicketValue::FromString(value.Text);
}

std::shared_ptr<PrintTicketValue> MakePropertyValue(const PrintSchemaProperty& property,
                                                    const NamespaceTable& namespaces)
{
    if (property.IsParameterRef()) {
        // A reference is shown with the engine's own prefix where the table has one; otherwise its
        // original text is kept.
        if (property.QNameValue && !namespaces.PrefixOf(property.QNameValue->Namespace).empty()) {
            return PrintTicketValue::FromUnknown(
                std::string(namespaces.PrefixOf(property.QNameValue->Namespace)) + ":" +
                property.QNameValue->LocalName);
        }
        return PrintTicketValue::FromUnknown(property.Text);
    }
    return MakeValue(TicketValueData{property.IsInteger(), property.Text});
}

std::string DisplayQName(const QName& name, const NamespaceTable& namespaces)
{
    if (name.Empty()) {
        return "(unnamed)";
    }
    const std::string_view prefix = namespaces.PrefixOf(name.Namespace);
    if (!prefix.empty()) {
        return std::string(prefix) + ":" + name.LocalName;
    }
    if (name.Namespace.empty()) {
        return name.LocalName;
    }
    return "{" + name.Namespace + "}" + name.LocalName;
}

} // namespace Platform::Printing::Detail
