#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Text/OrderedMap.h"
#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

namespace Tasks {

class MediaCollaboration;

// Checks a print ticket against the printer's invalid combinations (the
// constraint model's rules with their resolvers, the media rules without) and
// repairs it, changing one feature per broken rule by a fixed retain priority:
// the most important features keep the user's choice longest.
//
// Rule names carry their namespace prefix, ticket names do not; the two are
// compared by the bare name, exactly. Stateless.
class ExclusiveUtil
{
  public:
    using Combination = ConstraintResolvers::Combination;
    using RulePair = ConstraintResolvers::RulePair;
    using CustomSizeRangeMap = ConstraintResolvers::CustomSizeRangeMap;
    // Bare feature name -> its default option name.
    using DefaultMap = Platform::Text::OrderedMap<std::string, std::string>;

    // A validated feature with its selected option and the name the checker
    // uses for it (the combined N-up and poster value for those two).
    struct CurrentParameter
    {
        std::shared_ptr<Shared::IPrintTicketFeature> Feature;
        std::shared_ptr<Shared::IPrintTicketOption> Option;
        std::string OptionName;
    };
    // In the order of the validated features; found by feature name.
    using CurrentParameters = std::vector<CurrentParameter>;

    ExclusiveUtil() = delete;

    // The validated features of the ticket with their options. Throws
    // std::runtime_error for a feature (N-up aside) that selects nothing.
    static CurrentParameters GetValidTargetFeaturesCurrentParameter(Shared::IWorkflowPrintTicket& ticket);
    // A new list of the 13 feature names, most important first.
    static std::vector<std::string> GetRetainValuePriorityFeatureList();
    // The constraint model's rules with their resolvers, then the media rules.
    static std::vector<RulePair> GetInvalidCombinations(const MediaCollaboration& mediaCollaboration,
                                                        const ConstraintResolvers& constraintResolvers,
                                                        Shared::LogName logName);
    static std::optional<CustomSizeRangeMap>
    GetValidCustomMediaSizeData(const ConstraintResolvers& constraintResolvers);

    // Appends to known every related rule that the ticket breaks (selects
    // every option it lists) and that is not known yet; true when it appended
    // none. A selected feature that is
    // not among the current parameters is valid. A rule on the custom size
    // counts only when the ticket gives its width and height, and not when
    // that size lies in the range of the rule's tray or duplex mode.
    static bool IsValidCombinations(Shared::IWorkflowPrintTicket& ticket, const std::vector<RulePair>& rules,
                                    std::vector<RulePair>& known,
                                    const std::optional<CustomSizeRangeMap>& ranges,
                                    const std::string& selectedFeature, const CurrentParameters& current);
    // The ticket's custom size (micrometres) lies in the range of the rule's
    // tray or duplex mode, so the rule on custom size and that option holds.
    static bool IsCustomValidSize(const std::optional<CustomSizeRangeMap>& ranges, const Combination& rule,
                                  std::int32_t width, std::int32_t height);
    // The rules that hold the most important feature that any of them holds.
    static std::vector<RulePair> GetResolveTargetCombinations(const std::vector<RulePair>& rules,
                                                              Shared::LogName logName);
    // The rule to repair first for the selected feature: the one whose other
    // features are the most important. A feature off the priority list ranks
    // after every listed one here, so a rule on such a feature is not repaired
    // before a rule on a listed one. Throws std::invalid_argument for an empty
    // list.
    static RulePair GetResolveTargetCombination(const std::string& selectedFeature,
                                                const std::vector<RulePair>& rules, Shared::LogName logName);
    // The smallest and the largest priority index of the names, -1 for a name
    // off the priority list. Throw std::invalid_argument for an empty list.
    static int GetHighRetainValuePriorityFeatureIndex(const std::vector<std::string>& names);
    static int GetLowRetainValuePriorityFeatureIndex(const std::vector<std::string>& names);
    // The entry of the least important feature of the rule (changed when the
    // rule has no resolver); an entry of two empty names when none is listed.
    static CombinationEntry GetLowRetainValuePriorityFeature(const RulePair& rule, Shared::LogName logName);
    // Sets the resolver's option (or the default of the least important
    // feature) in the ticket and removes from known every rule that holds the
    // changed feature; true. When the ticket does not hold that feature the
    // rule is only removed from known, with a log record; false. Throws
    // std::runtime_error when the feature is not a validated one, the option
    // is not in the ticket's feature, or the feature has no default.
    static bool ResolveInvalidCombination(Shared::IWorkflowPrintTicket& ticket, const DefaultMap& defaults,
                                          const RulePair& rule, std::vector<RulePair>& known,
                                          Shared::LogName logName);
    // The same, and a rule without resolver whose least important feature's
    // default is itself ruled out (GetInvalidOptions over the broken rules of
    // that feature and `rules`) takes the feature's first option that is not,
    // as the settings window's conflict resolution does.
    static bool ResolveInvalidCombination(Shared::IWorkflowPrintTicket& ticket, const DefaultMap& defaults,
                                          const RulePair& rule, std::vector<RulePair>& known,
                                          const std::vector<RulePair>& rules, Shared::LogName logName);
    // The feature and option a rule without resolver changes, starting from
    // the least important feature and its default (ResolveInvalidCombination).
    static std::pair<std::string, std::string>
    FallbackWithoutResolver(Shared::IWorkflowPrintTicket& ticket, const DefaultMap& defaults,
                            const RulePair& rule, const std::vector<RulePair>& known,
                            const std::vector<RulePair>& rules, const std::string& feature,
                            const std::string& option);
    // The options (bare names) of the feature that the rules of the same shape
    // as one of the conflicts that hold the feature name: the same number of
    // entries with the same features, as written, at every position. Each
    // once, in order of first appearance.
    static std::vector<std::string> GetInvalidOptions(const std::string& feature,
                                                      const std::vector<Combination>& conflicts,
                                                      const std::vector<RulePair>& rules);
    // What a feature without resolver falls back to: its default, unless that
    // is one of the invalid options; then the first of the feature's options
    // that is not (the default when every option is).
    static std::string GetFallbackOption(const std::string& fallback, const std::vector<std::string>& options,
                                         const std::vector<std::string>& invalid);
    // Removes, in place, every rule that holds the feature (bare name).
    static std::vector<RulePair>& DeleteCurrentInvalidCombination(const std::string& feature,
                                                                  std::vector<RulePair>& rules);
    static std::vector<Combination>& DeleteCurrentInvalidCombination(const std::string& feature,
                                                                     std::vector<Combination>& rules);
    // The rules that hold the feature with the option (bare names), in order.
    static std::vector<RulePair> GetInvalidCombinationFromFeature(const std::vector<RulePair>& rules,
                                                                  const std::string& feature,
                                                                  const std::string& option);

    // The repair loop of a job: each priority feature of the ticket in turn,
    // most important first, repaired until it breaks no rule. A feature is
    // given at most MaxResolveRounds repairs; a loop that does not settle by
    // then (a resolver that changes a feature no rule holds, two resolvers that
    // undo each other) ends with the ticket as it stands and a log record.
    static void ResolveTicket(Shared::IWorkflowPrintTicket& ticket, const std::vector<RulePair>& rules,
                              const std::optional<CustomSizeRangeMap>& ranges, const DefaultMap& defaults,
                              Shared::LogName logName);
    static constexpr int MaxResolveRounds = 32;

    static bool IsOutputUserInterfaceLog();
    static bool IsOutputPrintLog();
};

} // namespace Tasks
