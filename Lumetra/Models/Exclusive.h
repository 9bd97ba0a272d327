#pragma once

// The settings window's constraint checker: the printer's invalid combinations
// with their resolvers, the valid custom-size ranges and the current conflicts.
// Every option change is checked against the options shown; a change that
// conflicts with nothing is written into the ticket, a conflicting one is
// recorded and resolved through the conflict dialog, one resolution choice per
// feature taking part. Qt-free; a singleton of the service container, used on
// the window's thread.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/Task.h"
#include "Platform/Text/OrderedMap.h"
#include "Tasks/Constraints/CombinationEntry.h"
#include "Tasks/Constraints/PaperSizeTypes.h"
#include "Tasks/Constraints/ResolverItem.h"
#include "Tasks/Shared/LocalizedPrintTicketOption.h"
#include "Tasks/Shared/LogName.h"

namespace Lumetra::Base::Model {
class IModel;
}

namespace Lumetra::Models {

using InvalidCombination = std::pair<std::vector<Tasks::CombinationEntry>, Tasks::ResolverItem>;
using CustomSizeRangeMap = Platform::Text::OrderedMap<std::string, Tasks::CustomSizeRange>;
using Base::ResolverMethod;

class Exclusive
{
  public:
    bool IsAutoResolve = true;
    // Nothing until the checker is filled from the printer's capabilities.
    std::optional<std::vector<InvalidCombination>> InvalidCombinations;
    std::vector<InvalidCombination> CurrentInvalidCombinations;
    // Keyed by a two-sided mode ("Duplex", "Booklet") or by a text holding an
    // input bin's option name.
    std::optional<CustomSizeRangeMap> CustomPaperSizeCapsItems;

    // A chain of conflict dialogs, each resolution raising the next, ends after
    // this many with the ticket as it stands (and a log record).
    static constexpr int MaxResolveRounds = 8;

    // Writing in a category that is off writes nothing.
    Tasks::Shared::LogName OutputLogType() const { return Tasks::Shared::LogName::USERINTERFACE; }

    // The dialogs the conflict resolution asks; without one, a conflict stays
    // recorded and the ticket as it stands.
    void SetDialogService(Base::IDialogService* dialogs) { m_dialogs = dialogs; }

    // Loads the combinations and ranges once per process.
    void InitExclusive();
    void GetInvalidCombinationsAndResolvers();

    // A feature model's newly selected option: written into the ticket through the
    // feature's model when it conflicts with nothing shown, else recorded and,
    // unless the caller commits later (isExclusiveDetach), resolved through the
    // conflict dialog. Yields true.
    Base::Task<bool>
    ResolveInvalidCombinations(std::string featureName,
                               std::optional<Tasks::Shared::LocalizedPrintTicketOption> option,
                               bool isExclusiveDetach);
    // True when the new option of the feature forms no invalid combination with
    // the options shown; forgets the feature's earlier conflicts and records the
    // new ones (combinations and custom sizes out of range).
    bool IsInvalidNotExist(const std::string& featureName,
                           const std::optional<Tasks::Shared::LocalizedPrintTicketOption>& option);
    // The pairs of InvalidCombinations with an entry of that feature and option
    // (names compared without their prefixes); nothing before they are loaded.
    std::optional<std::vector<InvalidCombination>>
    GetExtractedInvalidCombinations(const std::string& featureName, const std::string& optionName) const;
    // The features other than featureName that the candidates name, each with
    // its feature model (null when the keyword has none), in order of first
    // appearance; nothing when there is none.
    std::optional<std::vector<std::pair<std::string, Base::Model::IModel*>>>
    GetExclusiveRelationshipFeatures(const std::string& featureName,
                                     const std::vector<InvalidCombination>& candidates) const;
    // The option name under which a feature's current choice is looked up.
    std::optional<std::string> GetCheckOptionName(const std::string& featureName,
                                                  Base::Model::IModel* model) const;
    // The enable state of the control the model drives; false without one.
    static bool IsViewModelEnable(Base::Model::IModel* model);
    // The feature model of a feature that combinations name. The poster has no
    // model of its own: its choices are the multiple-page model's.
    static Base::Model::IModel* GetFeatureModel(const std::string& featureName);
    // The custom paper width and height write their own parameters.
    static bool IsCustomMediaSizeParameterName(std::string_view name);

    // True for "CustomDefinedPaperSize" followed by an integer.
    static bool IsRegistedCustomPaperSize(std::string_view optionName);

    // The name without the namespace prefix that "^((qv)*psk|psf|ns000[0-3]):"
    // matches ("psk:", "qvpsk:", "psf:", "ns0000:" to "ns0003:"; "psf2:" stays).
    static std::string StripNamespacePrefix(const std::optional<std::string>& name);

    // Asks the user how to resolve the current conflicts and applies the choice;
    // nothing without a conflict.
    Base::Task<> CommitResolveInvalidCombinations();
    // The conflict dialog's request for the current conflicts, without showing
    // it; nothing when there is no conflict (OK and Apply commit at once).
    std::optional<Base::ConflictDialogRequest> NotExistInvalidCombinationsAsync();
    // Applies a choice: forgets the conflicts of the features it changes, writes
    // their new options, then the kept option. Nothing for no choice.
    void Resolve(const ResolverMethod* method);

    // One choice per feature of the current conflicts, in the order the
    // conflicts name them.
    std::vector<ResolverMethod> GetResolverMethodItems();
    // Stable by the retain priority, then renumbered; the first is checked.
    static std::vector<ResolverMethod> ChangeToPriorityOrder(std::vector<ResolverMethod> methods);
    static Base::ConflictDialogRequest CreateErrorMessage(std::vector<ResolverMethod> methods);
    // The options of the feature that invalid combinations of the shape of a
    // current conflict hold.
    std::vector<std::string> GetInvalidOptions(const std::string& featureName) const;
    // The paper to fall back to: the printer's original default paper when the
    // window-only settings keep one, else the model's default.
    static std::string SetMediaSizeDefaultOption(Base::Model::IModel* model);
    // N-up option names as the texts name them: "Normal" is one page, a
    // "SheetsPerPage<n>" option the poster n, else the name without "in1".
    static std::pair<std::string, std::string> UpdateNUpFeature(const std::string& feature,
                                                                const std::string& option);
    // The valid custom-size range text, or "" without a range.
    std::string CreateCustomValidSizeMessage();
    // Fills the "%s" placeholders in order; surplus placeholders stay, surplus
    // values are ignored.
    static std::string ReplacePlaceholdersInCustomSizeErrorTemplate(std::string text,
                                                                    const std::vector<std::string>& values);

  private:
    // The custom size of the paper shown and its unit; range checks of an
    // option change.
    bool CheckCustomSizeRanges(const std::string& featureName, bool result);
    // The unit of the custom size being entered.
    bool SelectedUnitIsInch();

    bool _customPaperUnitIsInch = true;
    Base::IDialogService* m_dialogs = nullptr;
    int m_commitDepth = 0;
};

} // namespace Lumetra::Models
