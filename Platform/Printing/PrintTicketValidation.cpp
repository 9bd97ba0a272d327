// Merge and validation of tickets against their capabilities, and the default
// ticket. Validation repairs a ticket so that it asks only for what the
// printer offers; every repair is recorded in a report for the hosts' logs.
// Invalid option combinations are not applied here: the app resolves them
// with its own constraint model; validation only reports the ones a ticket
// breaks.

#include <algorithm>
#include <limits>
#include <map>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Diagnostics/ProblemReport.h"
#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Text/NumberFormat.h"

namespace Platform::Printing {

namespace {

using Detail::DisplayQName;
using Detail::TicketState;

// The initializer value a definition starts with: integers need a default
// that parses; strings always get one ("" when the default is empty or
// missing); other data types get none.
std::optional<Detail::TicketValueData> DefaultValue(const CapabilityParameter& parameter)
{
    const std::string type = parameter.DataTypeName();
    const PrintSchemaProperty* defaultValue = parameter.FindFrameworkProperty("DefaultValue");
    if (type == "integer") {
        if (defaultValue == nullptr) {
            return std::nullopt;
        }
        // The text is rebuilt from the parsed number, so an integer default that leaves here is
        // known to parse again. ValidationPass relies on this when it dereferences the parse
        // result without a check. The range is not applied here; that is left to the pass.
        const std::optional<int32_t> value = Text::ParseInt32(defaultValue->Text);
        if (!value) {
            return std::nullopt;
        }
        return Detail::TicketValueData{true, std::to_string(*value)};
    }
    if (type == "string") {
        return Detail::TicketValueData{false, defaultValue != nullptr ? defaultValue->Text : std::string()};
    }
    return std::nullopt;
}

// Empty both when the property is absent and when its text is not a 32-bit integer. ValidationPass
// treats either case as having no bound.
std::optional<int32_t> IntegerProperty(const CapabilityParameter& parameter, std::string_view localName)
{
    const PrintSchemaProperty* property = parameter.FindFrameworkProperty(localName);
    if (property == nullptr) {
        return std::nullopt;
    }
    return Text::ParseInt32(property->Text);
}

// For report texts only. An unnamed option has no name to show, so its display name stands in to
// tell it from its siblings.
std::string OptionText(const CapabilityOption& option, const NamespaceTable& namespaces)
{
    if (!option.IsUnnamed()) {
        return DisplayQName(option.Name, namespaces);
    }
    return "(unnamed " + option.DisplayName + ")";
}

std::string TicketOptionText(const Detail::TicketOption& option, const NamespaceTable& namespaces)
{
    if (!option.Name.Empty()) {
        return DisplayQName(option.Name, namespaces);
    }
    // An unnamed ticket option is described by what it carries, for example "(unnamed ns:Width=100
    // ns:Height=200)".
    std::string text = "(unnamed";
    for (const PrintSchemaProperty& property : option.ScoredProperties) {
        text += " " + DisplayQName(property.Name, namespaces) + "=" + property.Text;
    }
    return text + ")";
}

// One validation pass over the content; returns the repairs made. Each
// capability feature and parameter gets at most one line of its own; what
// the ticket brings in any number (names the printer does not know) is
// reported once per kind with its count.
std::vector<std::string> ValidationPass(const CapabilitiesModel& model, TicketState& state)
{
    const NamespaceTable& names = model.Namespaces();
    // The read notes become the first lines of this report and are then reset, so the state handed
    // back does not carry them into a later pass. The explicit reset matters because a moved-from
    // object need not be empty.
    ProblemReport report = std::move(state.ReadNotes);
    state.ReadNotes = {};

    // Features: drop the unknown ones, repair the selections, add the missing ones.
    std::vector<Detail::TicketFeature> features;
    // Entries that survive are moved into `features`, which leaves husks in state.Features. From
    // here until the lists are put back at the end, only the new list may be searched.
    for (Detail::TicketFeature& feature : state.Features) {
        const std::optional<std::size_t> index = model.FeatureIndex(feature.Name);
        if (!index) {
            report.Add("feature not offered",
                       "feature " + DisplayQName(feature.Name, names) + " removed: not offered");
            continue;
        }
        const CapabilityFeature& capability = model.Features()[*index];
        std::optional<std::size_t> selected = Detail::SelectedOptionIndex(model, feature);
        // Reached when the feature has no option and also when its option matches none of the
        // offered ones; both take the capability's default and differ only in the report line.
        if (!selected) {
            selected = capability.DefaultIndex;
            const std::string defaultText = OptionText(capability.DefaultOption(), names);
            if (feature.Option) {
                report.Add("feature " + DisplayQName(feature.Name, names) + ": option " +
                           TicketOptionText(*feature.Option, names) + " replaced by " + defaultText);
            } else {
                report.Add("feature " + DisplayQName(feature.Name, names) + ": no option, " + defaultText +
                           " selected");
            }
        }
        // Done for matching selections as well: the ticket's option is replaced by the
        // capabilities' own form of it, so the scored properties end up exactly as offered. This
        // adds no report line.
        feature.Option = Detail::CanonicalOption(capability.Options[*selected]);
        features.push_back(std::move(feature));
    }
    for (const CapabilityFeature& capability : model.Features()) {
        // Looks in the repaired list, so a feature added here is one that the ticket did not bring
        // at all.
        const bool present =
            std::any_of(features.begin(), features.end(),
                        [&](const Detail::TicketFeature& f) { return f.Name == capability.Name; });
        if (!present) {
            report.Add("feature " + DisplayQName(capability.Name, names) + " added with " +
                       OptionText(capability.DefaultOption(), names));
            features.push_back(
                Detail::TicketFeature{capability.Name, Detail::CanonicalOption(capability.DefaultOption())});
        }
    }

    // Initializers: drop the unknown ones, repair integers, add the missing ones.
    std::vector<Detail::TicketInitializer> initializers;
    for (Detail::TicketInitializer& initializer : state.Initializers) {
        const CapabilityParameter* parameter = model.FindParameter(initializer.Name);
        const std::string displayName = DisplayQName(initializer.Name, names);
        if (parameter == nullptr) {
            report.Add("parameter not defined", "parameter " + displayName + " removed: not defined");
            continue;
        }
        // Values of a secret parameter (the PIN) are masked in every report line.
        const auto shown = [&](std::string_view text) {
            return LoggedValue(initializer.Name.LocalName, text);
        };
        const std::string type = parameter->DataTypeName();
        if (type == "integer") {
            // A missing value and a text that does not parse both leave `value` empty and share
            // the fallback below.
            std::optional<int32_t> value =
                initializer.Value ? Text::ParseInt32(initializer.Value->Text) : std::optional<int32_t>();
            if (!value) {
                const std::optional<Detail::TicketValueData> fallback = DefaultValue(*parameter);
                const std::string written =
                    initializer.Value ? "\"" + shown(initializer.Value->Text) + "\"" : "no value";
                // Without a usable default the initializer is dropped. The loop that adds missing
                // parameters will not bring it back, because it asks DefaultValue again and gets
                // the same empty answer.
                if (!fallback) {
                    report.Add("parameter " + displayName + ": " + written + " is not an integer, removed");
                    continue;
                }
                report.Add("parameter " + displayName + ": " + written + " is not an integer, default " +
                           shown(fallback->Text) + " used");
                value = Text::ParseInt32(fallback->Text);
            }
            const std::optional<int32_t> minimum = IntegerProperty(*parameter, "MinValue");
            const std::optional<int32_t> maximum = IntegerProperty(*parameter, "MaxValue");
            // Both bounds must exist and be in order, since std::clamp has undefined behaviour
            // when the low bound exceeds the high one. A single bound is not applied. With 1 and
            // 99 as bounds, 150 becomes 99 and is reported, while 50 passes without a line.
            if (minimum && maximum && *minimum <= *maximum) {
                const int32_t clamped = std::clamp(*value, *minimum, *maximum);
                if (clamped != *value) {
                    report.Add("parameter " + displayName + " clamped from " + shown(std::to_string(*value)) +
                               " to " + shown(std::to_string(clamped)));
                    value = clamped;
                }
            }
            // The dereference holds because `value` was parsed from the ticket or taken from a
            // default that parses; the remaining case has left the loop.
            initializer.Value = Detail::TicketValueData{true, std::to_string(*value)};
        } else if (type == "string" && initializer.Value) {
            // Strings are kept as they are (the empty text and a partly typed
            // PIN included); only the written type is made a string.
            if (initializer.Value->IsInteger) {
                report.Add("parameter " + displayName + ": integer value rewritten as a string");
                initializer.Value->IsInteger = false;
            }
        }
        // Parameters of other data types arrive here untouched, as do string parameters without a
        // value.
        initializers.push_back(std::move(initializer));
    }
    for (const CapabilityParameter& parameter : model.Parameters()) {
        const bool present =
            std::any_of(initializers.begin(), initializers.end(),
                        [&](const Detail::TicketInitializer& i) { return i.Name == parameter.Name; });
        if (present) {
            continue;
        }
        std::optional<Detail::TicketValueData> value = DefaultValue(parameter);
        // A parameter with no usable default is left out of the ticket and gets no report line.
        if (!value) {
            continue;
        }
        // A default outside the range is clamped like any other value.
        if (value->IsInteger) {
            // DefaultValue produces integer text only from a parsed number, so this parse cannot
            // come back empty.
            const int32_t number = *Text::ParseInt32(value->Text);
            const std::optional<int32_t> minimum = IntegerProperty(parameter, "MinValue");
            const std::optional<int32_t> maximum = IntegerProperty(parameter, "MaxValue");
            if (minimum && maximum && *minimum <= *maximum) {
                // With a default of 0 and a range of 1 to 999, the parameter is added as "1". The
                // line below shows the clamped value, and no separate clamping line is written.
                value->Text = std::to_string(std::clamp(number, *minimum, *maximum));
            }
        }
        report.Add("parameter " + DisplayQName(parameter.Name, names) + " added with \"" +
                   LoggedValue(parameter.Name.LocalName, value->Text) + "\"");
        initializers.push_back(Detail::TicketInitializer{parameter.Name, std::move(value)});
    }

    // Canonical order.
    const auto featureRank = [&](const Detail::TicketFeature& f) { return *model.FeatureIndex(f.Name); };
    // Entries take the order of the model, so a ticket listing C, A against a model of A, B, C
    // ends as A, B, C once B has been added. Reordering alone adds no report line and does not
    // count as a repair.
    std::stable_sort(features.begin(), features.end(),
                     [&](const auto& a, const auto& b) { return featureRank(a) < featureRank(b); });
    const auto parameterRank = [&](const Detail::TicketInitializer& i) {
        return *model.ParameterIndex(i.Name);
    };
    std::stable_sort(initializers.begin(), initializers.end(),
                     [&](const auto& a, const auto& b) { return parameterRank(a) < parameterRank(b); });
    state.Features = std::move(features);
    state.Initializers = std::move(initializers);
    // An empty result means that nothing was repaired and reading left no notes; Validate bases
    // its verdict on that.
    return report.Lines();
}

// Each entry of the overlay replaces the entry of its name, or is added after
// the others. Names are indexed first: a delta ticket may bring any number of
// distinct names.
template <class Entry> void MergeByName(std::vector<Entry>& merged, const std::vector<Entry>& overlay)
{
    // Maps a name to its position in `merged`. It holds positions, not pointers, because push_back
    // may move the entries.
    std::map<QName, std::size_t> index;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        index.try_emplace(merged[i].Name, i);
    }
    for (const Entry& entry : overlay) {
        // merged.size() is the position the entry will have if it is appended, so a name that
        // repeats within the overlay finds its earlier copy and replaces it. Merging B, C into A,
        // B gives A, then the overlay's B, then C.
        const auto [found, added] = index.try_emplace(entry.Name, merged.size());
        if (added) {
            merged.push_back(entry);
        } else {
            // The whole entry is replaced, not merged field by field: an overlay feature without
            // an option also discards the option the base had.
            merged[found->second] = entry;
        }
    }
}

// The capabilities' invalid combinations whose every option the ticket selects.
std::vector<InvalidCombination> BrokenCombinations(const CapabilitiesModel& model, const TicketState& state)
{
    std::vector<InvalidCombination> broken;
    for (const InvalidCombination& combination : model.InvalidCombinations()) {
        const bool selected = std::all_of(combination.begin(), combination.end(), [&](const auto& entry) {
            const auto feature =
                std::find_if(state.Features.begin(), state.Features.end(),
                             [&](const Detail::TicketFeature& f) { return f.Name == entry.Feature; });
            // A feature that the ticket does not list cannot complete a combination.
            if (feature == state.Features.end()) {
                return false;
            }
            // The ticket's option is resolved through the model first, and the name compared is
            // that of the capability option it matched.
            const std::optional<std::size_t> index = Detail::SelectedOptionIndex(model, *feature);
            const CapabilityFeature* capability = model.FindFeature(entry.Feature);
            return index && capability != nullptr && capability->Options[*index].Name == entry.Option;
        });
        if (selected) {
            broken.push_back(combination);
        }
    }
    return broken;
}

// Writes one log line per combination, in the form "ns:FeatureA = ns:OptionX, ns:FeatureB =
// ns:OptionY". It changes nothing in the ticket.
void LogBrokenCombinations(std::string_view function, const std::vector<InvalidCombination>& broken,
                           const NamespaceTable& names)
{
    for (const InvalidCombination& combination : broken) {
        std::string text;
        for (const InvalidCombinationEntry& entry : combination) {
            text += (text.empty() ? "" : ", ") + DisplayQName(entry.Feature, names) + " = " +
                    DisplayQName(entry.Option, names);
        }
        PlatformLog(function, "invalid combination selected (left to the app): " + text);
    }
}

void LogReport(std::string_view function, const std::vector<std::string>& report)
{
    for (const std::string& line : report) {
        PlatformLog(function, line);
    }
}

} // namespace

std::shared_ptr<WorkflowPrintTicket>
WorkflowPrintTicket::MergeAndValidateTicket(const std::shared_ptr<WorkflowPrintTicket>& delta)
{
    // Works on a copy, so neither this ticket nor the delta changes; the outcome is a new ticket
    // on the same capabilities model.
    TicketState merged = m_state;
    if (delta) {
        const TicketState& overlay = delta->State();
        MergeByName(merged.Features, overlay.Features);
        MergeByName(merged.Initializers, overlay.Initializers);
        // The copy already holds this ticket's notes, so the report covers what was dropped while
        // reading either one. This has to come before the pass, which consumes the notes.
        merged.ReadNotes.Append(overlay.ReadNotes);
    }
    std::vector<std::string> report = ValidationPass(*m_model, merged);
    LogReport("WorkflowPrintTicket.MergeAndValidateTicket", report);
    // Checked after the repairs, so a combination that arises only because a default was put in is
    // found too.
    std::vector<InvalidCombination> broken = BrokenCombinations(*m_model, merged);
    LogBrokenCombinations("WorkflowPrintTicket.MergeAndValidateTicket", broken, m_model->Namespaces());
    // `merged` is moved away here, so the report and the broken combinations have to be computed
    // before this point.
    std::shared_ptr<WorkflowPrintTicket> result = Create(m_model, std::move(merged));
    result->SetReport(std::move(report));
    result->SetBrokenCombinations(std::move(broken));
    return result;
}

WorkflowPrintTicketValidationResult WorkflowPrintTicket::Validate()
{
    // The repairs are made on a copy and discarded: the ticket's content and its read notes stay
    // as they were, and a second call on an unchanged ticket reports the same lines. Only the
    // stored report and combinations are replaced, and nothing is logged.
    TicketState copy = m_state;
    m_report = ValidationPass(*m_model, copy);
    m_brokenCombinations = BrokenCombinations(*m_model, copy);
    WorkflowPrintTicketValidationResult result;
    // Broken combinations do not affect the verdict; a ticket that needed no repair but selects
    // one still gets true and error 0.
    result.Validated = m_report.empty();
    result.ExtendedError = result.Validated ? 0 : TicketInvalidDataError;
    return result;
}

std::shared_ptr<WorkflowPrintTicket> CreateDefaultTicket(std::shared_ptr<const CapabilitiesModel> model)
{
    if (!model) {
        throw TicketError(TicketError::Code::InvalidArgument, "a ticket needs capabilities");
    }
    TicketState state;
    for (const CapabilityFeature& feature : model->Features()) {
        state.Features.push_back(
            Detail::TicketFeature{feature.Name, Detail::CanonicalOption(feature.DefaultOption())});
    }
    for (const CapabilityParameter& parameter : model->Parameters()) {
        if (std::optional<Detail::TicketValueData> value = DefaultValue(parameter)) {
            state.Initializers.push_back(Detail::TicketInitializer{parameter.Name, std::move(*value)});
        }
    }
    // The features and parameters were taken from the model in its own order, so what the pass can
    // still change is an integer default outside its range. A default of 0 with bounds 1 and 10
    // becomes 1 and gives a report line.
    std::vector<std::string> report = ValidationPass(*model, state);
    LogReport("WorkflowPrintTicket.CreateDefaultTicket", report);
    std::shared_ptr<WorkflowPrintTicket> ticket =
        WorkflowPrintTicket::Create(std::move(model), std::move(state));
    ticket->SetReport(std::move(report));
    return ticket;
}

} // namespace Platform::Printing
