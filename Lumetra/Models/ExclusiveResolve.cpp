// The conflict resolution of the constraint checker: one choice per feature of
// the current conflicts (keep that feature's option, change the others), ordered
// by the retain priority, asked through the conflict dialog and applied.
#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <map>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseCheckBoxModel.h"
#include "Lumetra/Models/CustomPaperSize.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/FeatureNameAndNamespaces.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

namespace {

using Tasks::Shared::Localization;
using Tasks::Shared::LocalizedPrintTicketOption;

// The cast takes a pointer, so a selection that is empty or of another type gives a null pointer
// instead of an exception, and the caller sees it as no selection. The option is returned by value
// because the std::any it sits in ends with this call.
std::optional<LocalizedPrintTicketOption> SelectedOf(Base::Model::IModel* model)
{
    if (model == nullptr) {
        return std::nullopt;
    }
    const std::any selected = model->GetSelectedOption();
    if (const auto* option = std::any_cast<LocalizedPrintTicketOption>(&selected)) {
        return *option;
    }
    return std::nullopt;
}

// A model without a selection, or no model at all, gives an empty text, so callers need no check
// of their own.
std::string SelectedDisplayName(Base::Model::IModel* model)
{
    auto selected = SelectedOf(model);
    return selected ? selected->DisplayName() : std::string();
}

bool IsPaperFeature(const std::string& feature)
{
    return feature == "PageMediaSize" || feature == "PageFitMediaSize";
}

} // namespace

std::pair<std::string, std::string> Exclusive::UpdateNUpFeature(const std::string& feature,
                                                                const std::string& option)
{
    if (option == "Normal") {
        return {feature, "1"};
    }
    constexpr std::string_view poster = "SheetsPerPage";
    if (option.starts_with(poster)) {
        const std::string_view count = std::string_view(option).substr(poster.size());
        int sheets = 0;
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), sheets);
        // All characters after the prefix must form a number that fits an int; from_chars stops at
        // the first one it can't use, hence the test of the end position. "SheetsPerPage4" gives
        // {"PagePoster", "4"}, whatever feature was passed in. The digits are returned as written,
        // not the parsed value.
        if (!count.empty() && error == std::errc() && end == count.data() + count.size()) {
            return {"PagePoster", std::string(count)};
        }
    }
    // The cut goes by length alone, three characters for "in1": "16in1" becomes "16". A name of
    // three characters or fewer is returned whole.
    if (option.size() > 3) {
        return {feature, option.substr(0, option.size() - 3)};
    }
    return {feature, option};
}

std::string Exclusive::ReplacePlaceholdersInCustomSizeErrorTemplate(std::string text,
                                                                    const std::vector<std::string>& values)
{
    // Each search starts again from the start of the text.
    for (const auto& value : values) {
        const auto at = text.find("%s");
        if (at == std::string::npos) {
            break;
        }
        // Putting the value in removes its placeholder, so the next search lands on the following
        // one: "%s - %s" with "3" and "8" becomes "3 - 8". A value must not hold "%s" itself, or
        // the next value would go into it.
        text.replace(at, 2, value);
    }
    return text;
}

std::string Exclusive::SetMediaSizeDefaultOption(Base::Model::IModel* model)
{
    // A failure while reading the settings is logged and treated like a missing entry, so the
    // caller still gets the model's default.
    try {
        const auto settings = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::OnlyUISettingYamlFile>(
            YamlFileUiUtil::GetYamlPath("OnlyUISettings"));
        if (settings && settings->OriginalDefaultPaperSize && !settings->OriginalDefaultPaperSize->empty()) {
            return *settings->OriginalDefaultPaperSize;
        }
    } catch (const std::exception& error) {
        Base::LogUi("Exclusive.SetMediaSizeDefaultOption", std::string("exception:") + error.what());
    }
    // The result is empty when there is neither a stored paper nor a model; callers must be ready
    // for that.
    return model != nullptr ? model->GetDefaultOptionName() : std::string();
}

std::vector<std::string> Exclusive::GetInvalidOptions(const std::string& featureName) const
{
    if (!InvalidCombinations) {
        return {};
    }
    // The job side's repair asks the same question of its rules.
    std::vector<Tasks::ExclusiveUtil::Combination> conflicts;
    // Only the entries of each conflict are passed on; the resolvers paired with them play no part
    // in this question.
    for (const auto& current : CurrentInvalidCombinations) {
        conflicts.push_back(current.first);
    }
    return Tasks::ExclusiveUtil::GetInvalidOptions(featureName, conflicts, *InvalidCombinations);
}

// Each feature in the conflicts is taken in turn as the one to keep, and all the others get a new
// option. Conflicts naming A, B and C give three choices: keep A and change B and C, keep B and
// change A and C, keep C and change A and B. Nothing is written here; Resolve applies the choice
// later.
std::vector<ResolverMethod> Exclusive::GetResolverMethodItems()
{
    // The conflict table: each feature once, with the first option named for it.
    Platform::Text::OrderedMap<std::string, std::string> table;
    for (const auto& pair : CurrentInvalidCombinations) {
        for (const auto& entry : pair.first) {
            const std::string feature = StripNamespacePrefix(entry.Feature);
            // The prefix is stripped before the lookup, so the same feature under two prefixes
            // takes one row. A later conflict naming it with another option doesn't replace the
            // first.
            if (!table.contains(feature)) {
                table[feature] = StripNamespacePrefix(entry.Option);
            }
        }
    }

    const bool isInk = PrintTicket::GetInstance().IsInkModel();
    const auto& strings = Localization::GetInstance();
    std::vector<ResolverMethod> methods;
    for (const auto& [kept, keptOption] : table) {
        auto* keptModel = GetFeatureModel(kept);
        ResolverMethod method;
        method.FeatureName = kept;
        method.OptionName = keptOption;
        method.DisplayName = keptModel != nullptr ? keptModel->GetFeatureDisplayName() : kept;
        if (auto selected = SelectedOf(keptModel)) {
            const std::string warning = selected->DisplayNameForWarningMessage();
            if (!warning.empty()) {
                method.DisplayName += " : " + warning;
            }
        }
        // A paper option missing from the table of paper sizes has the valid custom range added to
        // its choice, so the user can see which sizes are accepted.
        if (IsPaperFeature(kept) && !FeatureNameAndNamespaces::PaperSizeNameSpace().contains(keptOption)) {
            method.Complement = CreateCustomValidSizeMessage();
        }

        for (const auto& [feature, conflicting] : table) {
            if (feature == kept) {
                continue;
            }
            auto* model = GetFeatureModel(feature);
            // The new option: the resolver recorded with a conflict, else the fallback.
            std::optional<std::string> newOption;
            // All current conflicts are searched, not just those naming the kept feature, and the
            // first resolver that targets this feature wins.
            for (const auto& pair : CurrentInvalidCombinations) {
                if (pair.second.FeatureName && StripNamespacePrefix(pair.second.FeatureName) == feature) {
                    newOption = StripNamespacePrefix(pair.second.Option);
                    break;
                }
            }
            // The default isn't used directly: it is passed on together with the model's option
            // names and the options that conflicts of the same shape rule out. Without a model
            // both the default and the names are empty.
            if (!newOption) {
                std::string fallback = IsPaperFeature(feature) ? SetMediaSizeDefaultOption(model)
                                       : model != nullptr      ? model->GetDefaultOptionName()
                                                               : std::string();
                const auto names = model != nullptr ? model->GetOptionNames() : std::vector<std::string>();
                newOption = Tasks::ExclusiveUtil::GetFallbackOption(fallback, names, GetInvalidOptions(feature));
            }
            // This list holds the plain names that Resolve writes, while ResolvedFeatures below
            // holds the display texts. Both get one entry per changed feature, in the same order.
            method.ResolvedFeaturesSource.emplace_back(feature, *newOption);

            std::vector<std::string> texts;
            auto* checkBox = dynamic_cast<Base::Model::BaseCheckBoxModel*>(model);
            if (checkBox != nullptr && !Localization::IsOptionNameVisibleForWarningMessage(feature)) {
                // The conflicting option is the current state, so the message tells the opposite
                // one. If false maps to "Off", a conflicting "Off" means the change turns the box
                // on, and a conflicting "On" means it turns it off. This case adds one text, the
                // others add two, old and new.
                const auto unchecked = checkBox->BoolToOptionName.find(false);
                const bool turnsOn =
                    unchecked != checkBox->BoolToOptionName.end() && unchecked->second == conflicting;
                texts.push_back(strings.LoadString(
                    "WarningMessages", turnsOn ? "CheckBoxOnSettingMessage" : "CheckBoxOffSettingMesssage"));
            } else if (feature == "PageMediaSize") {
                // The old paper's text comes from the model's selection, not from the option in
                // the conflict table; only the new one is looked up by name.
                texts.push_back(SelectedDisplayName(model));
                texts.push_back(strings.LoadStringWithModelType(feature, *newOption, isInk));
            } else if (feature == "PageFitMediaSize") {
                texts.push_back(SelectedDisplayName(model));
                // The texts of the fit paper are looked up under "PageMediaSize", not under its
                // own feature name.
                texts.push_back(strings.LoadStringWithModelType("PageMediaSize", *newOption, isInk));
            } else {
                const std::string options[] = {conflicting, *newOption};
                for (const auto& option : options) {
                    auto pair = std::make_pair(feature, option);
                    // The poster's texts name its sheet count, as those of the
                    // multiple-page choices do.
                    if (feature == "JobNUpAllDocumentsContiguously" || feature == "PagePoster") {
                        pair = UpdateNUpFeature(feature, option);
                    }
                    texts.push_back(strings.LoadStringWithModelType(pair.first, pair.second, isInk));
                }
            }
            method.ResolvedFeatures.emplace_back(feature, std::move(texts));
        }
        // With a single feature in the table there is nothing to change, so the choice is dropped
        // and the list can come back empty. Both callers test for that.
        if (!method.ResolvedFeaturesSource.empty()) {
            method.ID = static_cast<int>(methods.size());
            methods.push_back(std::move(method));
        }
    }
    return methods;
}

std::vector<ResolverMethod> Exclusive::ChangeToPriorityOrder(std::vector<ResolverMethod> methods)
{
    const auto priority = Tasks::ExclusiveUtil::GetRetainValuePriorityFeatureList();
    const auto rank = [&](const ResolverMethod& method) {
        const auto it = std::find(priority.begin(), priority.end(), method.FeatureName);
        // Features missing from the priority list share the highest rank, so they go last and, as
        // the sort is stable, keep their order. With the priority A, B, the choices C, B, A become
        // A, B, C.
        return it == priority.end() ? std::numeric_limits<int>::max()
                                    : static_cast<int>(it - priority.begin());
    };
    std::stable_sort(methods.begin(), methods.end(),
                     [&](const ResolverMethod& a, const ResolverMethod& b) { return rank(a) < rank(b); });
    for (std::size_t i = 0; i < methods.size(); ++i) {
        // The IDs set while building no longer match the positions after the sort.
        // CommitResolveInvalidCombinations uses the dialog's answer as an index into this sorted
        // list, so the order must not change afterwards.
        methods[i].ID = static_cast<int>(i);
        methods[i].IsChecked = i == 0;
    }
    return methods;
}

Base::ConflictDialogRequest Exclusive::CreateErrorMessage(std::vector<ResolverMethod> methods)
{
    return Base::ConflictDialogRequest{std::move(methods)};
}

void Exclusive::Resolve(const ResolverMethod* method)
{
    if (method == nullptr) {
        return;
    }
    // The old conflicts go before the check at the end records new ones; deleting afterwards would
    // also drop what that check has just found.
    for (const auto& change : method->ResolvedFeaturesSource) {
        Tasks::ExclusiveUtil::DeleteCurrentInvalidCombination(change.first, CurrentInvalidCombinations);
    }
    for (const auto& [feature, option] : method->ResolvedFeaturesSource) {
        if (auto* model = GetFeatureModel(feature)) {
            model->SetOption(std::any(option));
        }
    }
    // The kept option is written last, so it stands even if writing the others has touched its
    // feature.
    if (auto* model = GetFeatureModel(method->FeatureName)) {
        model->SetOption(std::any(method->OptionName));
    }
    // The new options are checked as a choice of the user's is: an option that
    // breaks another rule is recorded, so that it is asked about in turn rather
    // than left in the ticket.
    for (const auto& [feature, option] : method->ResolvedFeaturesSource) {
        const auto selected = SelectedOf(GetFeatureModel(feature));
        // The selection is read back after all writes, and only a model that now shows the
        // requested option is checked. The result of the check is ignored, since what counts is
        // the conflict it records for the next round.
        if (selected && selected->Name() == option) {
            IsInvalidNotExist(feature, selected);
        }
    }
}

Base::Task<> Exclusive::CommitResolveInvalidCombinations()
{
    constexpr const char* logPoint = "Exclusive.CommitResolveInvalidCombinations";
    if (CurrentInvalidCombinations.empty()) {
        co_return;
    }
    // A resolution whose options raise a conflict again asks again, but not
    // without end: past the bound the ticket stays as it stands.
    if (m_commitDepth >= MaxResolveRounds) {
        Base::LogUi(logPoint,
                    "not settled after " + std::to_string(MaxResolveRounds) +
                        " rounds, conflicts left: " + std::to_string(CurrentInvalidCombinations.size()));
        co_return;
    }
    auto methods = ChangeToPriorityOrder(GetResolverMethodItems());
    if (methods.empty()) {
        // A conflict of one feature alone offers nothing to change.
        Base::LogUi(logPoint,
                    "no resolution, conflicts left: " + std::to_string(CurrentInvalidCombinations.size()));
        co_return;
    }
    if (m_dialogs == nullptr) {
        Base::LogUi(logPoint, "no dialog service, conflicts left: " +
                                  std::to_string(CurrentInvalidCombinations.size()));
        co_return;
    }
    // The guard lives in the coroutine's frame, so the count stays raised while the dialog and the
    // nested round are awaited, and drops on each way out, exceptions included. It refers to a
    // member, so the checker must outlive the coroutine.
    struct Depth
    {
        int& Value;
        explicit Depth(int& value) : Value(value) { ++Value; }
        ~Depth() { --Value; }
    } depth(m_commitDepth);
    int chosen = 0;
    try {
        // The request gets a copy of the choices; moving them would leave nothing to index with
        // the answer.
        chosen = co_await m_dialogs->ShowConflictDialogAsync(CreateErrorMessage(methods));
    } catch (const std::exception& error) {
        Base::LogUi(logPoint, std::string("exception:") + error.what());
        co_return;
    }
    // An answer outside the list counts as no choice: with three choices, 0 to 2 are applied,
    // while -1 or 3 leaves the ticket and the recorded conflicts unchanged.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= methods.size()) {
        Base::LogUi(logPoint, "no choice " + std::to_string(chosen));
        co_return;
    }
    Resolve(&methods[static_cast<std::size_t>(chosen)]);
    // The next round works on whatever Resolve has just recorded and returns at once if that is
    // nothing.
    co_await CommitResolveInvalidCombinations();
}

std::optional<Base::ConflictDialogRequest> Exclusive::NotExistInvalidCombinationsAsync()
{
    constexpr const char* logPoint = "Exclusive.NotExistInvalidCombinationsAsync";
    if (CurrentInvalidCombinations.empty()) {
        Base::LogUi(logPoint, "InvalidNotExist");
        return std::nullopt;
    }
    Base::LogUi(logPoint, "InvalidExist");
    auto methods = ChangeToPriorityOrder(GetResolverMethodItems());
    // This also returns nothing although conflicts remain, so a caller that must tell the two
    // cases apart has to look at CurrentInvalidCombinations.
    if (methods.empty()) {
        Base::LogUi(logPoint,
                    "no resolution, conflicts left: " + std::to_string(CurrentInvalidCombinations.size()));
        return std::nullopt;
    }
    return CreateErrorMessage(std::move(methods));
}

std::string Exclusive::CreateCustomValidSizeMessage()
{
    if (!CustomPaperSizeCapsItems) {
        return std::string();
    }
    // The range lookup takes a std::map, so the ordered map is copied into one sorted by key.
    const std::map<std::string, Tasks::CustomSizeRange> ranges(CustomPaperSizeCapsItems->begin(),
                                                               CustomPaperSizeCapsItems->end());
    const auto range = CustomPaperSizeNumber::GetValidPaperSizeRange(ranges, _customPaperUnitIsInch);
    // Exactly four texts are needed, as they are indexed below: the first two fill the width line,
    // the last two the height line.
    if (!range || range->size() != 4) {
        return std::string();
    }
    const std::string format = Localization::GetInstance().LoadString("PageMediaSize", "OutOfRangeMessage");
    const auto displayName = [](const char* keyword) {
        auto* model = ServiceLocator::GetControlInterfaceService(keyword);
        return model != nullptr ? model->GetFeatureDisplayName() : std::string();
    };
    // With the names "Width" and "Height", the format "%s - %s" and the texts 3, 8, 5 and 14, the
    // result is "  Width:3 - 8", a line break and "  Height:5 - 14". A missing model leaves its
    // name empty but keeps the line.
    return "  " + displayName("PageMediaSizeMediaSizeWidth") + ":" +
           ReplacePlaceholdersInCustomSizeErrorTemplate(format, {(*range)[0], (*range)[1]}) + "\n  " +
           displayName("PageMediaSizeMediaSizeHeight") + ":" +
           ReplacePlaceholdersInCustomSizeErrorTemplate(format, {(*range)[2], (*range)[3]});
}

} // namespace Lumetra::Models
