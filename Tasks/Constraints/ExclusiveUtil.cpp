/*
 * Checks a print ticket against the printer's forbidden option combinations and repairs it by
 * changing selected options. The rules come from the constraint resolvers by way of the media
 * collaboration, each as a combination of feature and option entries paired with a resolver that
 * may be empty. ResolveTicket drives the repair: it takes a snapshot of the selected options,
 * collects the rules broken for one feature at a time, picks one rule, changes one feature and
 * takes a new snapshot. A single priority list decides the order of the features, which broken
 * rule goes first and which feature of it gives way. The list of known broken rules is shared
 * between checking and repairing: the check appends to it, and the repair removes what it has
 * settled.
 */
#include "Tasks/Constraints/ExclusiveUtil.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>

#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Features/MultiplePage.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

namespace {

using Shared::DebugUtil;
using Shared::IPrintTicketFeature;
using Shared::IPrintTicketOption;
using Shared::LogName;

// The features that take part in validation, in this order, with their namespace.
struct ValidatedFeature
{
    std::string Name;
    std::string Namespace;
};

// The list is a function-local static, so the name and namespace strings are read on the first
// call and the same vector is returned afterwards. PAGEPOSTER has no entry of its own: its current
// value is read together with the N-up entry. A feature outside this list cannot be changed by
// ResolveInvalidCombination, which takes the namespace from here.
const std::vector<ValidatedFeature>& ValidatedFeatures()
{
    const std::string& psk = PrintSchema::PRINT_TICKET_SCHEMA;
    const std::string& qvpsk = PrintSchema::QVPRINT_TICKET_SCHEMA;
    static const std::vector<ValidatedFeature> features = {
        {FeatureName::DOCUMENTCOLLATE, psk},
        {FeatureName::JOBBINDALLDOCUMENTS, psk},
        {FeatureName::JOBDUPLEXALLDOCUMENT, psk},
        {FeatureName::JOBINPUTBIN, psk},
        {FeatureName::JOBSTAPLEALLDOCUMENTS, psk},
        {FeatureName::PAGEMEDIASIZE, psk},
        {FeatureName::PAGEMEDIATYPE, psk},
        {FeatureName::JOBDUPLEXBOOKLET, qvpsk},
        {FeatureName::JOBDUPLEXBOOKLETBINDTYPE, qvpsk},
        {FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY, psk},
        {FeatureName::JOBOUTPUTBIN, psk},
        {FeatureName::PAGEBORDERLESS, psk},
        {FeatureName::PAGESCALING, psk},
        {"PageHeaderFooter", qvpsk},
    };
    return features;
}

// Rules and tables are compared through this one form of a name. ResolveInvalidCombination also
// relies on it to give an empty string for a resolver that names no feature.
std::string Bare(const std::optional<std::string>& name)
{
    return DeviceCapabilities::GetCanonicalName(name);
}

// Only the entry's side is brought to the canonical form, so the caller must pass a feature name
// that already has it.
bool Holds(const ConstraintResolvers::Combination& combination, const std::string& feature)
{
    return std::any_of(combination.begin(), combination.end(),
                       [&](const CombinationEntry& entry) { return Bare(entry.Feature) == feature; });
}

// Both tests must hold for the same entry; a custom size option listed under another feature does
// not count.
bool NamesCustomSize(const ConstraintResolvers::Combination& combination)
{
    return std::any_of(combination.begin(), combination.end(), [](const CombinationEntry& entry) {
        return Bare(entry.Feature) == FeatureName::PAGEMEDIASIZE &&
               Bare(entry.Option) == FeatureName::CUSTOMMEDIASIZE;
    });
}

// The "start"/"end" records, for the job's and the settings window's categories only.
void Log(LogName category, const std::string& operation, const char* reason)
{
    // Other categories write nothing here. The messages about a skipped resolver and a stopped
    // repair go straight to DebugUtil and so do not depend on this condition.
    if ((category == LogName::PRINTING && ExclusiveUtil::IsOutputPrintLog()) ||
        (category == LogName::USERINTERFACE && ExclusiveUtil::IsOutputUserInterfaceLog())) {
        DebugUtil::GetInstance().WriteTextLogs(category, "ExclusiveUtil." + operation, reason);
    }
}

// The pointer refers into the given vector: it is invalid once that vector is reassigned, as
// ResolveTicket does after each repair. Null means the ticket does not hold the feature.
const ExclusiveUtil::CurrentParameter* Find(const ExclusiveUtil::CurrentParameters& current,
                                            const std::string& name)
{
    const auto found =
        std::find_if(current.begin(), current.end(),
                     [&](const ExclusiveUtil::CurrentParameter& p) { return p.Feature->Name() == name; });
    return found == current.end() ? nullptr : &*found;
}

// A missing parameter and a missing value both read as 0, which IsValidCombinations takes as "the
// ticket has no custom size".
std::int32_t CustomSizeParameter(Shared::IWorkflowPrintTicket& ticket, const std::string& name)
{
    const auto parameter = ticket.GetParameterInitializer(name, PrintSchema::PRINT_TICKET_SCHEMA);
    const auto value = parameter == nullptr ? nullptr : parameter->Value();
    return value == nullptr ? 0 : value->GetValueAsInteger();
}

// Returns the first match in the feature's own option order and passes over null entries. The
// option list itself must exist, as it is dereferenced unchecked.
std::shared_ptr<IPrintTicketOption> OptionWhere(const IPrintTicketFeature& feature,
                                                const std::function<bool(const IPrintTicketOption&)>& test)
{
    for (const auto& option : *feature.Options()) {
        if (option != nullptr && test(*option)) {
            return option;
        }
    }
    return nullptr;
}

// A null option throws instead of leaving the old selection, since the caller would otherwise
// count the rule as settled. The wanted name serves the message only.
void Select(IPrintTicketFeature& feature, const std::shared_ptr<IPrintTicketOption>& option,
            const std::string& wanted)
{
    if (option == nullptr) {
        throw std::runtime_error("ExclusiveUtil.ResolveInvalidCombination: the feature " + feature.Name() +
                                 " has no option " + wanted);
    }
    feature.SetSelectedOption(option);
}

// Sets N-up and poster together so that at most one of them differs from a single page.
// "SheetsPerPage4" gives N-up "1" and poster "SheetsPerPage4"; "Normal" gives "1" and
// "SheetsPerPage1"; "2in1" clears pages, matches the N-up option displayed as "2", and puts the
// poster back to "SheetsPerPage1". N-up is written first, so it has already changed if the poster
// option then turns out to be missing and Select throws.
void SelectNUp(Shared::IWorkflowPrintTicket& ticket, IPrintTicketFeature& nUp, const std::string& option)
{
    const auto poster = ticket.GetFeature(FeatureName::PAGEPOSTER, PrintSchema::PRINT_TICKET_SCHEMA);
    std::string pages = "1";
    std::string posterOption = "SheetsPerPage1";
    if (option.rfind("SheetsPerPage", 0) == 0) {
        posterOption = option;
    } else if (option != "Normal") {
        pages.clear();
    }
    Select(nUp,
           OptionWhere(nUp,
                       [&](const IPrintTicketOption& o) {
                           return pages.empty() ? o.DisplayName() + "in1" == option
                                                : o.DisplayName() == pages;
                       }),
           option);
    if (poster != nullptr) {
        Select(*poster, poster->GetOption(posterOption, PrintSchema::QVPRINT_TICKET_SCHEMA), posterOption);
    }
}

// The rank of a feature in the repair's choice of rule: its priority index,
// or after every listed feature when it has none.
int ChoiceRank(const std::vector<std::string>& priority, const std::string& name)
{
    const auto found = std::find(priority.begin(), priority.end(), name);
    // For a name that is not found this is the length of the list, 13 with the present priorities,
    // and so larger than the rank of any listed feature.
    return static_cast<int>(found - priority.begin());
}

} // namespace

// Takes the snapshot the checks work on, in the order of ValidatedFeatures. Features the ticket
// lacks are left out, but a feature that is present without a selected option throws. The snapshot
// does not follow later changes to the ticket and must be taken again after each one.
ExclusiveUtil::CurrentParameters
ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(Shared::IWorkflowPrintTicket& ticket)
{
    CurrentParameters current;
    for (const ValidatedFeature& validated : ValidatedFeatures()) {
        const auto feature = ticket.GetFeature(validated.Name, validated.Namespace);
        if (feature == nullptr) {
            continue;
        }
        if (validated.Name == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY) {
            MultiplePage::ValidationOptions combined;
            MultiplePage::GetSelectedOptionForValidation(ticket, feature, combined);
            // The combined options are keyed by feature, so they are searched by name to put N-up
            // before the poster whatever order the container has. The option name stored here is
            // the one worked out for validation, which the rule checks use for these two features
            // in place of the option's own name.
            const auto add = [&](const std::string& name) {
                for (const auto& [f, value] : combined) {
                    if (f->Name() == name) {
                        current.push_back({f, value.first, value.second});
                    }
                }
            };
            add(FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY);
            add(FeatureName::PAGEPOSTER);
            continue;
        }
        const auto option = feature->GetSelectedOption();
        if (option == nullptr) {
            throw std::runtime_error(
                "ExclusiveUtil.GetValidTargetFeaturesCurrentParameter: the ticket's feature " +
                validated.Name + " selects no option");
        }
        current.push_back({feature, option, option->Name()});
    }
    return current;
}

// Most worth keeping first: the paper size has index 0 and the input tray 12. Moving an entry
// changes three things at once: the order in which ResolveTicket visits the features, the broken
// rule that is repaired first, and the feature of a rule that gives way, which is looked for from
// the back. Validated features that are not listed, such as DOCUMENTCOLLATE, get no turn of their
// own in ResolveTicket.
std::vector<std::string> ExclusiveUtil::GetRetainValuePriorityFeatureList()
{
    return {FeatureName::PAGEMEDIASIZE,
            FeatureName::PAGEMEDIATYPE,
            FeatureName::PAGEBORDERLESS,
            FeatureName::JOBDUPLEXBOOKLET,
            FeatureName::JOBDUPLEXALLDOCUMENT,
            FeatureName::JOBOUTPUTBIN,
            FeatureName::JOBSTAPLEALLDOCUMENTS,
            FeatureName::JOBBINDALLDOCUMENTS,
            FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY,
            FeatureName::PAGEPOSTER,
            FeatureName::PAGESCALING,
            "PageHeaderFooter",
            FeatureName::JOBINPUTBIN};
}

// Works in two passes over the same resolvers: their raw combinations go through the media
// collaboration first, and the combinations it returns are then turned into the pairs of rule and
// resolver that the rest of this class takes.
std::vector<ExclusiveUtil::RulePair>
ExclusiveUtil::GetInvalidCombinations(const MediaCollaboration& mediaCollaboration,
                                      const ConstraintResolvers& constraintResolvers, LogName logName)
{
    Log(logName, "GetInvalidCombinations", "start");
    const auto mediaRules = mediaCollaboration.GetInvalidCollaborationExceptConstraint(
        constraintResolvers.GetInvalidCombinations(),
        constraintResolvers.SupportConstraintsBorderlessWithPaperSize(),
        constraintResolvers.IsExistConstraintsAttribute());
    auto rules = constraintResolvers.GetInvalidCombinationsList(mediaRules);
    Log(logName, "GetInvalidCombinations", "end");
    return rules;
}

std::optional<ExclusiveUtil::CustomSizeRangeMap>
ExclusiveUtil::GetValidCustomMediaSizeData(const ConstraintResolvers& constraintResolvers)
{
    return constraintResolvers.GetValidCutomMediaSizeData();
}

// Appends to known every newly found broken rule that involves the selected feature's current
// option. The result tells only whether something new was found: a rule already in known does not
// make it false, so true with a filled known is possible. A feature missing from the snapshot
// counts as valid. The snapshot must match the ticket, because the custom size is read from the
// ticket itself.
bool ExclusiveUtil::IsValidCombinations(Shared::IWorkflowPrintTicket& ticket,
                                        const std::vector<RulePair>& rules, std::vector<RulePair>& known,
                                        const std::optional<CustomSizeRangeMap>& ranges,
                                        const std::string& selectedFeature, const CurrentParameters& current)
{
    const CurrentParameter* selected = Find(current, selectedFeature);
    if (selected == nullptr) {
        return true;
    }
    const std::string selectedOption =
        selectedFeature == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY ||
                selectedFeature == FeatureName::PAGEPOSTER
            ? selected->OptionName
            : DeviceCapabilities::GetPdcOptionName(selected->Option->Name()).value_or("");
    // The options by the names the rules use: "_128x182mm" stands in a rule as
    // "JISB6" and "ByPassTray" as "MPTray", as for the selected option above.
    Platform::Text::OrderedMap<std::string, std::string> options;
    for (const CurrentParameter& parameter : current) {
        const std::string name = parameter.Feature->Name();
        options[name] = name == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY || name == FeatureName::PAGEPOSTER
                            ? parameter.OptionName
                            : DeviceCapabilities::GetPdcOptionName(parameter.Option->Name()).value_or("");
    }

    bool valid = true;
    // Only rules that name the selected option are looked at. A rule broken purely between other
    // features shows up when one of those is the selected feature.
    for (const RulePair& rule : GetInvalidCombinationFromFeature(rules, selectedFeature, selectedOption)) {
        const Combination& combination = rule.first;
        // The filter above already drops empty rules, since any_of is false for them; the guard
        // matters because the all_of below is true for an empty list and would report such a rule
        // as broken.
        if (combination.empty()) {
            continue;
        }
        // The ticket breaks the rule only when it selects every listed
        // option: a rule on a feature the ticket does not hold is kept.
        const bool matches =
            std::all_of(combination.begin(), combination.end(), [&](const CombinationEntry& entry) {
                const auto option = options.find(Bare(entry.Feature));
                return option != options.end() && option->second == Bare(entry.Option);
            });
        if (!matches) {
            continue;
        }
        // Two rules are the same when they have equal size and the same entries in any order, so
        // {A=1, B=2} equals {B=2, A=1}. The resolver is not compared. Without this test each
        // further round would add the same rule again.
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const RulePair& other) {
            return other.first.size() == combination.size() &&
                   std::all_of(combination.begin(), combination.end(), [&](const CombinationEntry& entry) {
                       return std::find(other.first.begin(), other.first.end(), entry) != other.first.end();
                   });
        });
        if (isKnown) {
            continue;
        }
        // A rule on the custom size is judged only with the ticket's custom
        // size at hand; a rule on other options holds whatever the ticket says
        // of a custom size (a printer without custom sizes has none).
        const std::int32_t width = CustomSizeParameter(ticket, "PageMediaSizeMediaSizeWidth");
        const std::int32_t height = CustomSizeParameter(ticket, "PageMediaSizeMediaSizeHeight");
        if ((width == 0 || height == 0) && NamesCustomSize(combination)) {
            continue;
        }
        // A rule that bars the custom size together with another option does not count while the
        // ticket's size lies in the range given for that option.
        if (IsCustomValidSize(ranges, combination, width, height)) {
            continue;
        }
        known.push_back(rule);
        valid = false;
    }
    return valid;
}

// True means that the rule must not be held against the ticket. A rule on borderless printing gets
// no such exemption, nor does one without the custom size, one without a second feature, or any
// rule when there are no ranges.
bool ExclusiveUtil::IsCustomValidSize(const std::optional<CustomSizeRangeMap>& ranges,
                                      const Combination& rule, std::int32_t width, std::int32_t height)
{
    if (!ranges.has_value() || ranges->empty() || Holds(rule, FeatureName::PAGEBORDERLESS)) {
        return false;
    }
    if (!NamesCustomSize(rule)) {
        return false;
    }
    const auto other = std::find_if(rule.begin(), rule.end(), [](const CombinationEntry& entry) {
        return Bare(entry.Feature) != FeatureName::PAGEMEDIASIZE;
    });
    if (other == rule.end()) {
        return false;
    }
    // The ranges are keyed by the option of the first entry that is not the paper size. An option
    // without a range sets no limit, so the size passes.
    const auto range = ranges->find(Bare(other->Option));
    if (range == ranges->end()) {
        return true;
    }
    const CustomSizeRange& size = range->second;
    // Both ends belong to the range. With widths from 100 to 300 and heights from 150 to 450, a
    // size of 100 by 450 passes and 99 by 450 does not.
    return size.WidthMin <= width && width <= size.WidthMax && size.HeightMin <= height &&
           height <= size.HeightMax;
}

// Narrows the rules to those that hold the most important feature found in any of them. Given
// {PAGEMEDIATYPE, JOBINPUTBIN} and {JOBSTAPLEALLDOCUMENTS, JOBINPUTBIN}, only the first is
// returned. The search ends at the first feature with a match, so no rule is copied twice. The
// result is empty when no rule holds a listed feature.
std::vector<ExclusiveUtil::RulePair>
ExclusiveUtil::GetResolveTargetCombinations(const std::vector<RulePair>& rules, LogName logName)
{
    Log(logName, "GetResolveTargetCombinations", "start");
    std::vector<RulePair> group;
    for (const std::string& feature : GetRetainValuePriorityFeatureList()) {
        std::copy_if(rules.begin(), rules.end(), std::back_inserter(group),
                     [&](const RulePair& rule) { return Holds(rule.first, feature); });
        if (!group.empty()) {
            break;
        }
    }
    Log(logName, "GetResolveTargetCombinations", "end");
    return group;
}

// Picks the rule whose features other than the selected one include the most important one. With
// PAGEMEDIASIZE selected, {PAGEMEDIASIZE, JOBSTAPLEALLDOCUMENTS} ranks 6 and beats {PAGEMEDIASIZE,
// JOBINPUTBIN} with 12. The rules must not be empty. A single rule is returned at once, without
// looking at its features.
ExclusiveUtil::RulePair ExclusiveUtil::GetResolveTargetCombination(const std::string& selectedFeature,
                                                                   const std::vector<RulePair>& rules,
                                                                   LogName logName)
{
    Log(logName, "GetResolveTargetCombination", "start");
    if (rules.empty()) {
        throw std::invalid_argument("ExclusiveUtil.GetResolveTargetCombination: no rule to choose from");
    }
    if (rules.size() < 2) {
        Log(logName, "GetResolveTargetCombination", "end");
        return rules.front();
    }
    const std::vector<std::string> priority = GetRetainValuePriorityFeatureList();
    // Throwing on an empty list is what lets high and low below read names.front().
    const auto others = [&](const RulePair& rule) {
        std::vector<std::string> names;
        for (const CombinationEntry& entry : rule.first) {
            if (Bare(entry.Feature) != selectedFeature) {
                names.push_back(Bare(entry.Feature));
            }
        }
        if (names.empty()) {
            throw std::invalid_argument(
                "ExclusiveUtil.GetResolveTargetCombination: a rule holds no feature but " + selectedFeature);
        }
        return names;
    };
    const auto high = [&](const std::vector<std::string>& names) {
        int rank = ChoiceRank(priority, names.front());
        for (const std::string& name : names) {
            rank = std::min(rank, ChoiceRank(priority, name));
        }
        return rank;
    };
    const auto low = [&](const std::vector<std::string>& names) {
        int rank = ChoiceRank(priority, names.front());
        for (const std::string& name : names) {
            rank = std::max(rank, ChoiceRank(priority, name));
        }
        return rank;
    };
    const RulePair* choice = &rules.front();
    for (const RulePair& candidate : rules) {
        const auto choiceNames = others(*choice);
        const auto candidateNames = others(candidate);
        const int choiceHigh = high(choiceNames);
        const int candidateHigh = high(candidateNames);
        // When the best ranks are equal, the rule whose least important feature ranks higher wins:
        // ranks 1 and 6 beat 1 and 12. With one other feature on each side there is nothing more
        // to compare. Both comparisons are strict, so a full tie keeps the earlier rule, and the
        // first candidate, compared with itself, changes nothing.
        if (candidateHigh < choiceHigh ||
            (candidateHigh == choiceHigh && (choiceNames.size() >= 2 || candidateNames.size() >= 2) &&
             low(candidateNames) < low(choiceNames))) {
            choice = &candidate;
        }
    }
    Log(logName, "GetResolveTargetCombination", "end");
    return *choice;
}

// Returns the smallest index among the names. Unlike in ChoiceRank, an unlisted name counts as -1,
// so one such name decides the result: JOBSTAPLEALLDOCUMENTS and JOBINPUTBIN give 6, and with
// DOCUMENTCOLLATE added they give -1.
int ExclusiveUtil::GetHighRetainValuePriorityFeatureIndex(const std::vector<std::string>& names)
{
    if (names.empty()) {
        throw std::invalid_argument("ExclusiveUtil.GetHighRetainValuePriorityFeatureIndex: no feature name");
    }
    const auto priority = GetRetainValuePriorityFeatureList();
    const auto index = [&](const std::string& name) {
        const auto found = std::find(priority.begin(), priority.end(), name);
        return found == priority.end() ? -1 : static_cast<int>(found - priority.begin());
    };
    int result = index(names.front());
    for (const std::string& name : names) {
        result = std::min(result, index(name));
    }
    return result;
}

// Returns the largest index among the names. Unlisted names count as -1 and so matter only when
// none of the names is listed.
int ExclusiveUtil::GetLowRetainValuePriorityFeatureIndex(const std::vector<std::string>& names)
{
    if (names.empty()) {
        throw std::invalid_argument("ExclusiveUtil.GetLowRetainValuePriorityFeatureIndex: no feature name");
    }
    const auto priority = GetRetainValuePriorityFeatureList();
    int result = -1;
    for (const std::string& name : names) {
        const auto found = std::find(priority.begin(), priority.end(), name);
        result = std::max(result, found == priority.end() ? -1 : static_cast<int>(found - priority.begin()));
    }
    return result;
}

// Walks the priorities from the back, so {PAGEMEDIASIZE, PAGEMEDIATYPE, JOBINPUTBIN} yields the
// JOBINPUTBIN entry. The entry is returned as the rule holds it, not in canonical form. A rule
// without a listed feature yields a default-constructed entry.
CombinationEntry ExclusiveUtil::GetLowRetainValuePriorityFeature(const RulePair& rule, LogName logName)
{
    Log(logName, "GetLowRetainValuePriorityFeature", "start");
    const auto priority = GetRetainValuePriorityFeatureList();
    for (auto name = priority.rbegin(); name != priority.rend(); ++name) {
        for (const CombinationEntry& entry : rule.first) {
            if (Bare(entry.Feature) == *name) {
                Log(logName, "GetLowRetainValuePriorityFeature", "end");
                return entry;
            }
        }
    }
    Log(logName, "GetLowRetainValuePriorityFeature", "end");
    return {};
}

namespace {

// Whether the feature's option, with the ticket's other current options, is
// one of the rules (every entry of the rule selected).
bool FormsRule(const std::string& feature, const std::string& option,
               const std::vector<ExclusiveUtil::RulePair>& rules, const ExclusiveUtil::CurrentParameters& current)
{
    std::map<std::string, std::string> options;
    for (const ExclusiveUtil::CurrentParameter& parameter : current) {
        const std::string name = parameter.Feature->Name();
        options[name] = name == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY || name == FeatureName::PAGEPOSTER
                            ? parameter.OptionName
                            : DeviceCapabilities::GetPdcOptionName(parameter.Option->Name()).value_or("");
    }
    // Must come after the loop, so that the candidate replaces the option the ticket has now. A
    // candidate without a mapped name is compared under its own.
    options[feature] = DeviceCapabilities::GetPdcOptionName(option).value_or(option);
    return std::any_of(rules.begin(), rules.end(), [&](const ExclusiveUtil::RulePair& rule) {
        // Rules that do not hold the feature are left out: no choice of its option could settle
        // them, and one of them being broken would make every candidate look bad.
        return Holds(rule.first, feature) &&
               std::all_of(rule.first.begin(), rule.first.end(), [&](const CombinationEntry& entry) {
                   const auto found = options.find(Bare(entry.Feature));
                   return found != options.end() && found->second == Bare(entry.Option);
               });
    });
}

} // namespace

// Collects the options that rules of the same kind as a conflict name for the feature. Same kind
// means the same features in the same order; the options are not compared. For a conflict
// {type=Envelope, tray=Tray1} and a further rule {type=Labels, tray=Tray2}, the tray list holds
// both Tray1 and Tray2, although only the first concerns the envelope. Each option is listed once,
// in the order of discovery.
std::vector<std::string> ExclusiveUtil::GetInvalidOptions(const std::string& feature,
                                                          const std::vector<Combination>& conflicts,
                                                          const std::vector<RulePair>& rules)
{
    std::vector<std::string> options;
    for (const Combination& conflict : conflicts) {
        if (!Holds(conflict, feature)) {
            continue;
        }
        for (const RulePair& rule : rules) {
            // The size is tested first because this form of std::equal takes no end for the second
            // range and would read past a shorter conflict.
            if (rule.first.size() != conflict.size() ||
                !std::equal(rule.first.begin(), rule.first.end(), conflict.begin(),
                            [](const CombinationEntry& a, const CombinationEntry& b) {
                                return a.Feature == b.Feature;
                            })) {
                continue;
            }
            for (const CombinationEntry& entry : rule.first) {
                if (Bare(entry.Feature) != feature) {
                    continue;
                }
                std::string option = Bare(entry.Option);
                if (std::find(options.begin(), options.end(), option) == options.end()) {
                    options.push_back(std::move(option));
                }
            }
        }
    }
    return options;
}

// Keeps the fallback if it is allowed, otherwise takes the first allowed option in the given
// order. With fallback Tray1, options Tray1, Tray2, Tray3, and Tray1 and Tray2 invalid, the result
// is Tray3. If nothing is allowed, the fallback comes back although it is invalid, so the result
// still has to be checked, as FallbackWithoutResolver does with FormsRule.
std::string ExclusiveUtil::GetFallbackOption(const std::string& fallback,
                                             const std::vector<std::string>& options,
                                             const std::vector<std::string>& invalid)
{
    const auto isInvalid = [&](const std::string& option) {
        return std::find(invalid.begin(), invalid.end(), option) != invalid.end();
    };
    if (!isInvalid(fallback)) {
        return fallback;
    }
    const auto valid = std::find_if_not(options.begin(), options.end(), isInvalid);
    return valid != options.end() ? *valid : fallback;
}

namespace {

// The ticket's feature of a validated feature's name; none when the ticket
// lacks it.
std::shared_ptr<Shared::IPrintTicketFeature> TicketFeature(Shared::IWorkflowPrintTicket& ticket,
                                                           const std::string& name)
{
    // The two calls for begin and end may be paired because ValidatedFeatures returns a reference
    // to one and the same vector.
    const auto validated = std::find_if(ValidatedFeatures().begin(), ValidatedFeatures().end(),
                                        [&](const ValidatedFeature& f) { return f.Name == name; });
    return validated == ValidatedFeatures().end() ? nullptr
                                                  : ticket.GetFeature(validated->Name, validated->Namespace);
}

} // namespace

// What a rule without resolver changes, and to what. The least important
// feature of the rule falls back to its default, or, when the same kind of
// rule rules that out (tray 1 for an envelope tray 1 does not hold), to the
// first option no such rule names, as the settings window offers. Nor may the
// fallback form another rule with what the ticket holds (a tray that takes
// the paper but not its media type): then the first option that forms none.
// When every option of that feature forms one, the next more important
// feature of the rule is tried the same way, the paper size aside (the user's
// paper is the last thing a repair changes); when none can, the first
// fallback stays.
std::pair<std::string, std::string> ExclusiveUtil::FallbackWithoutResolver(
    Shared::IWorkflowPrintTicket& ticket, const DefaultMap& defaults, const RulePair& rule,
    const std::vector<RulePair>& known, const std::vector<RulePair>& rules, const std::string& feature,
    const std::string& option)
{
    // N-up keeps its default; a feature the ticket lacks is the caller's to skip.
    if (feature == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY || feature == FeatureName::PAGEPOSTER ||
        TicketFeature(ticket, feature) == nullptr) {
        return {feature, option};
    }
    std::vector<Combination> conflicts;
    for (const RulePair& broken : known) {
        conflicts.push_back(broken.first);
    }
    // One snapshot serves the whole search: the ticket is not changed here, and candidates are
    // only tried out inside FormsRule.
    const CurrentParameters current = GetValidTargetFeaturesCurrentParameter(ticket);
    std::optional<std::pair<std::string, std::string>> first;
    const auto priority = GetRetainValuePriorityFeatureList();
    for (auto name = priority.rbegin(); name != priority.rend(); ++name) {
        // Before first is set, the paper size is still allowed, so a rule in which no other
        // feature can be tried can still fall back on it.
        if (!Holds(rule.first, *name) || *name == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY ||
            *name == FeatureName::PAGEPOSTER || (first && *name == priority.front())) {
            continue;
        }
        const auto target = TicketFeature(ticket, *name);
        const auto fallback = defaults.find(*name);
        // The caller has already looked up the default for its own feature and passes it as
        // option; any other feature needs an entry in defaults to be tried.
        if (target == nullptr || (fallback == defaults.end() && *name != feature)) {
            continue;
        }
        std::vector<std::string> names;
        for (const auto& candidate : *target->Options()) {
            names.push_back(candidate->Name());
        }
        std::string choice = GetFallbackOption(*name == feature ? option : Bare(fallback->second), names,
                                               GetInvalidOptions(*name, conflicts, rules));
        // Noted before the check, so that there is a result to return when every candidate of
        // every feature forms a rule.
        if (!first) {
            first.emplace(*name, choice);
        }
        if (!FormsRule(*name, choice, rules, current)) {
            return {*name, choice};
        }
        // Runs over all options, including those GetInvalidOptions named. Such an option can be
        // right here, because FormsRule counts a rule only when the ticket's other current options
        // complete it.
        const auto valid = std::find_if(names.begin(), names.end(), [&](const std::string& candidate) {
            return !FormsRule(*name, candidate, rules, current);
        });
        if (valid != names.end()) {
            return {*name, *valid};
        }
    }
    return first.value_or(std::make_pair(feature, option));
}

// Without the full rule list a rule that has no resolver simply gets the feature's default; the
// search for a better option is skipped.
bool ExclusiveUtil::ResolveInvalidCombination(Shared::IWorkflowPrintTicket& ticket,
                                              const DefaultMap& defaults, const RulePair& rule,
                                              std::vector<RulePair>& known, LogName logName)
{
    return ResolveInvalidCombination(ticket, defaults, rule, known, {}, logName);
}

// Settles one broken rule by changing one feature, with the duplex or the poster following where
// they depend on it. Returns true when the ticket was changed and false when it lacks the feature
// to change; an unknown feature, default or option throws. The rule must not refer to an element
// of known, which is pruned here; ResolveTicket passes a copy.
bool ExclusiveUtil::ResolveInvalidCombination(Shared::IWorkflowPrintTicket& ticket,
                                              const DefaultMap& defaults, const RulePair& rule,
                                              std::vector<RulePair>& known, const std::vector<RulePair>& rules,
                                              LogName logName)
{
    Log(logName, "ResolveInvalidCombination", "start");
    std::string feature = Bare(rule.second.FeatureName);
    std::string option = Bare(rule.second.Option);
    // An empty feature name marks a rule without a resolver. The least important feature then
    // gives way, and it must have a default even if the search further down settles on another
    // feature.
    const bool hasResolver = !feature.empty();
    if (!hasResolver) {
        feature = Bare(GetLowRetainValuePriorityFeature(rule, logName).Feature);
        const auto fallback = defaults.find(feature);
        if (fallback == defaults.end()) {
            throw std::runtime_error(
                "ExclusiveUtil.ResolveInvalidCombination: no default option of the feature " + feature);
        }
        option = Bare(fallback->second);
    }

    // A resolver's own choice is applied as given, even if it completes another rule; the next
    // check in ResolveTicket picks that up.
    if (!hasResolver && !rules.empty()) {
        std::tie(feature, option) =
            FallbackWithoutResolver(ticket, defaults, rule, known, rules, feature, option);
    }
    const auto validated = std::find_if(ValidatedFeatures().begin(), ValidatedFeatures().end(),
                                        [&](const ValidatedFeature& f) { return f.Name == feature; });
    if (validated == ValidatedFeatures().end()) {
        throw std::runtime_error("ExclusiveUtil.ResolveInvalidCombination: " + feature +
                                 " is no validated feature, cannot set it to " + option);
    }
    const auto target = ticket.GetFeature(validated->Name, validated->Namespace);
    if (target == nullptr) {
        // The printer's resolver names a feature this ticket does not offer
        // (one the printer's capabilities have not written yet): nothing to
        // change, and the rule is no longer counted as broken.
        DebugUtil::GetInstance().WriteTextLogs(logName, "ExclusiveUtil.ResolveInvalidCombination",
                                               "resolver skipped: the ticket has no feature " + feature +
                                                   " to set to " + option);
        std::erase(known, rule);
        Log(logName, "ResolveInvalidCombination", "end");
        return false;
    }

    if (feature == FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY) {
        SelectNUp(ticket, *target, option);
        // The N-up choice sets the poster as well: its rules are settled too.
        DeleteCurrentInvalidCombination(FeatureName::PAGEPOSTER, known);
    } else {
        // Rules and ticket may name an option differently, as "MPTray" and "ByPassTray" do, so the
        // rule's name is tried first and the ticket's name for it second.
        auto found = OptionWhere(*target, [&](const IPrintTicketOption& o) { return o.Name() == option; });
        if (found == nullptr) {
            const std::string ticketName = Bare(DeviceCapabilities::GetPrintTicketOptionName(option));
            found = OptionWhere(*target, [&](const IPrintTicketOption& o) { return o.Name() == ticketName; });
        }
        Select(*target, found, option);
        // Turning the booklet off also sets the duplex to one-sided. A ticket without that feature
        // or option is left as it is, without an error.
        if (feature == FeatureName::JOBDUPLEXBOOKLET && option == "None") {
            const auto duplex =
                ticket.GetFeature(FeatureName::JOBDUPLEXALLDOCUMENT, PrintSchema::PRINT_TICKET_SCHEMA);
            const auto oneSided =
                duplex == nullptr ? nullptr : duplex->GetOption("OneSided", PrintSchema::PRINT_TICKET_SCHEMA);
            if (oneSided != nullptr) {
                duplex->SetSelectedOption(oneSided);
            }
        }
    }
    // Every rule with the changed feature was judged on its old option, so all of them are
    // dropped, not only the one being settled. Any that still applies is found again by the next
    // check, provided it names the option selected there.
    DeleteCurrentInvalidCombination(feature, known);
    Log(logName, "ResolveInvalidCombination", "end");
    return true;
}

// Removes the rules that name the feature, whatever the option, from the caller's own vector and
// returns that same vector.
std::vector<ExclusiveUtil::RulePair>&
ExclusiveUtil::DeleteCurrentInvalidCombination(const std::string& feature, std::vector<RulePair>& rules)
{
    std::erase_if(rules, [&](const RulePair& rule) { return Holds(rule.first, feature); });
    return rules;
}

std::vector<ExclusiveUtil::Combination>&
ExclusiveUtil::DeleteCurrentInvalidCombination(const std::string& feature, std::vector<Combination>& rules)
{
    std::erase_if(rules, [&](const Combination& rule) { return Holds(rule, feature); });
    return rules;
}

// Feature and option must match within one entry. The result holds copies in the original order
// and is empty when nothing matches.
std::vector<ExclusiveUtil::RulePair>
ExclusiveUtil::GetInvalidCombinationFromFeature(const std::vector<RulePair>& rules,
                                                const std::string& feature, const std::string& option)
{
    std::vector<RulePair> result;
    std::copy_if(rules.begin(), rules.end(), std::back_inserter(result), [&](const RulePair& rule) {
        return std::any_of(rule.first.begin(), rule.first.end(), [&](const CombinationEntry& entry) {
            return Bare(entry.Feature) == feature && Bare(entry.Option) == option;
        });
    });
    return result;
}

// Gives each listed feature one turn, the most important first, and repeats check and repair
// within the turn until no broken rule is known or the round limit is reached. The ticket is
// changed in place, so repairs already made stay if a later one throws.
void ExclusiveUtil::ResolveTicket(Shared::IWorkflowPrintTicket& ticket, const std::vector<RulePair>& rules,
                                  const std::optional<CustomSizeRangeMap>& ranges, const DefaultMap& defaults,
                                  LogName logName)
{
    CurrentParameters current = GetValidTargetFeaturesCurrentParameter(ticket);
    // The rules whose resolver could not act on this ticket leave the check.
    std::vector<RulePair> active = rules;
    for (const std::string& feature : GetRetainValuePriorityFeatureList()) {
        if (Find(current, feature) == nullptr) {
            continue;
        }
        std::vector<RulePair> known;
        for (int round = 0;; ++round) {
            // The returned flag is not used, because it covers only newly found rules. Rules left
            // over from an earlier round of this turn are still in known, so the loop ends on
            // known being empty.
            IsValidCombinations(ticket, active, known, ranges, feature, current);
            if (known.empty()) {
                break;
            }
            // Two resolvers can undo each other's change and would otherwise keep the loop
            // running. With a limit of 3, rounds 0, 1 and 2 each make one repair, and round 3 only
            // checks again before it gives up on this feature.
            if (round == MaxResolveRounds) {
                DebugUtil::GetInstance().WriteTextLogs(
                    logName, "ExclusiveUtil.ResolveTicket",
                    "repair of " + feature + " stopped after " + std::to_string(MaxResolveRounds) +
                        " rounds, " + std::to_string(known.size()) + " broken rule(s) left as they stand");
                break;
            }
            const RulePair target =
                GetResolveTargetCombination(feature, GetResolveTargetCombinations(known, logName), logName);
            // False means that nothing was changed, so the next check would find the same rule
            // again. Taking it out of active prevents that, for the features still to come as
            // well.
            if (!ResolveInvalidCombination(ticket, defaults, target, known, active, logName)) {
                std::erase(active, target);
            }
            // The repair may have changed several features, so the whole snapshot is renewed
            // before the next check compares against it.
            current = GetValidTargetFeaturesCurrentParameter(ticket);
        }
    }
}

bool ExclusiveUtil::IsOutputUserInterfaceLog()
{
    return DebugUtil::GetInstance().IsOutputLogFile(LogName::USERINTERFACE);
}

bool ExclusiveUtil::IsOutputPrintLog()
{
    return DebugUtil::GetInstance().IsOutputLogFile(LogName::PRINTING);
}

} // namespace Tasks
