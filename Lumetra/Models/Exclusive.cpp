/*
 * Checks a changed print setting against the printer's table of forbidden combinations, records
 * the conflicts it causes, and either applies the option or starts resolving them. InitExclusive
 * has to fill the table first, because an unloaded table makes every check report no conflict.
 * ResolveInvalidCombinations is the entry point: it asks IsInvalidNotExist, which drops the
 * feature's old conflicts, compares the remaining table rows with the options now selected, and
 * for size-related features goes on to CheckCustomSizeRanges. Both checks append to
 * CurrentInvalidCombinations, the shared list that the later commit works from.
 */
#include "Lumetra/Models/Exclusive.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/BaseNumberBoxModel.h"
#include "Lumetra/Models/BaseNumberTextBoxModel.h"
#include "Lumetra/Models/BaseSelectionModel.h"
#include "Lumetra/Models/BaseSliderModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/BaseUnitConvertNumberTextBoxModel.h"
#include "Lumetra/Models/CustomPaperSize.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Shared/UnitUtil.h"

namespace Lumetra::Models {

namespace {

using Tasks::Shared::LocalizedPrintTicketOption;

// Gives a copy of the model's selected option. A null model, an empty selection and a value of
// another type all give nothing, so callers can pass a service lookup straight in.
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

// Like SelectedOf, but reduced to the name; "no selection" stays distinct from any name.
std::optional<std::string> SelectedNameOf(Base::Model::IModel* model)
{
    const auto selected = SelectedOf(model);
    return selected ? std::optional<std::string>(selected->Name()) : std::nullopt;
}

// A paper the window made up for an entered size, or a user-defined one.
bool IsCustomPaper(const LocalizedPrintTicketOption& option)
{
    return !option.SrcOption() || Exclusive::IsRegistedCustomPaperSize(option.Name());
}

// Compares two combinations without regard to the order of their entries, so paper+bin and
// bin+paper count as the same conflict.
bool SameEntries(const std::vector<Tasks::CombinationEntry>& candidate,
                 const std::vector<Tasks::CombinationEntry>& other)
{
    return candidate.size() == other.size() &&
           std::all_of(candidate.begin(), candidate.end(), [&](const Tasks::CombinationEntry& entry) {
               return std::find(other.begin(), other.end(), entry) != other.end();
           });
}

} // namespace

// True when the prefix is followed by a whole number that fits an int. "CustomDefinedPaperSize12"
// and "CustomDefinedPaperSize 12 " pass; the bare prefix, "CustomDefinedPaperSize12a" and a number
// too large for an int do not.
bool Exclusive::IsRegistedCustomPaperSize(std::string_view optionName)
{
    constexpr std::string_view prefix = "CustomDefinedPaperSize";
    if (!optionName.starts_with(prefix)) {
        return false;
    }
    std::string_view rest = optionName.substr(prefix.size());
    // An integer as the platform's parser reads one: blanks around it, a sign.
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) {
        rest.remove_suffix(1);
    }
    // from_chars accepts a leading minus but not a plus, so the plus has to be removed by hand.
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        return false;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // The end check rejects trailing characters: for "12a" from_chars succeeds with 12 but stops
    // at the "a".
    return error == std::errc() && end == rest.data() + rest.size();
}

std::string Exclusive::StripNamespacePrefix(const std::optional<std::string>& name)
{
    // Every check compares every entry of every candidate: no regular expression here.
    return Tasks::DeviceCapabilities::GetCanonicalName(name);
}

// The width and height boxes are number parameters rather than lists of options, so the caller
// must tell them apart before setting an option.
bool Exclusive::IsCustomMediaSizeParameterName(std::string_view name)
{
    return name == "PageMediaSizeMediaSizeWidth" || name == "PageMediaSizeMediaSizeHeight";
}

void Exclusive::InitExclusive()
{
    Base::LogUi("Exclusive.InitExclusive", "start");
    // Loads the table once. If no source was available, InvalidCombinations stays empty and the
    // next call tries again.
    if (!InvalidCombinations) {
        GetInvalidCombinationsAndResolvers();
    }
    Base::LogUi("Exclusive.InitExclusive", "end");
}

// Fills both the combination table and the custom size ranges from a single source, so that they
// describe the same printer state. The device capabilities win over the attributes; with neither
// present, both members keep their previous value.
void Exclusive::GetInvalidCombinationsAndResolvers()
{
    Base::LogUi("Exclusive.GetInvalidCombinationsAndResolvers", "start");
    auto& ticket = PrintTicket::GetInstance();
    const auto log = OutputLogType();
    if (const auto& pdc = ticket.PrintDeviceCapabilities()) {
        InvalidCombinations = Tasks::DeviceCapabilities::GetInvalidCombinationsFromPdc(*pdc, log);
        CustomPaperSizeCapsItems = Tasks::DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(*pdc, log);
    } else if (const auto& attributes = ticket.Attributes()) {
        const Tasks::MediaCollaboration media(attributes, log);
        const Tasks::PaperSizeList paperSizes(attributes, media, log);
        auto* duplexBooklet = ServiceLocator::GetControlInterfaceService("JobDuplexBooklet");
        // The resolvers need to know whether two-sided printing is supported; a missing model
        // counts as unsupported.
        const Tasks::ConstraintResolvers resolvers(
            attributes, paperSizes, duplexBooklet != nullptr && duplexBooklet->GetSupportFeature(), log);
        InvalidCombinations = Tasks::ExclusiveUtil::GetInvalidCombinations(media, resolvers, log);
        CustomPaperSizeCapsItems = resolvers.GetValidCutomMediaSizeData();
    }
    Base::LogUi("Exclusive.GetInvalidCombinationsAndResolvers", "end");
}

// Returns the table rows that contain this feature with this option. Nothing means the table is
// not loaded, while an empty list means it is loaded but no row names the option.
std::optional<std::vector<InvalidCombination>>
Exclusive::GetExtractedInvalidCombinations(const std::string& featureName,
                                           const std::string& optionName) const
{
    if (!InvalidCombinations) {
        return std::nullopt;
    }
    std::vector<InvalidCombination> extracted;
    for (const auto& pair : *InvalidCombinations) {
        for (const auto& entry : pair.first) {
            // Feature and option must match within the same entry; a row that pairs the feature
            // with another option is not a candidate.
            if (StripNamespacePrefix(entry.Feature) == featureName &&
                StripNamespacePrefix(entry.Option) == optionName) {
                extracted.push_back(pair);
                // One matching entry is enough, and stopping here keeps the row from being added
                // twice.
                break;
            }
        }
    }
    return extracted;
}

// Collects the other features named in the candidates, once each and in order of first appearance,
// with their models. A model may be null when no service is registered under the name, so callers
// must test it.
std::optional<std::vector<std::pair<std::string, Base::Model::IModel*>>>
Exclusive::GetExclusiveRelationshipFeatures(const std::string& featureName,
                                            const std::vector<InvalidCombination>& candidates) const
{
    std::vector<std::pair<std::string, Base::Model::IModel*>> related;
    for (const auto& pair : candidates) {
        for (const auto& entry : pair.first) {
            std::string name = StripNamespacePrefix(entry.Feature);
            if (name == featureName || std::any_of(related.begin(), related.end(),
                                                   [&](const auto& known) { return known.first == name; })) {
                continue;
            }
            auto* model = GetFeatureModel(name);
            related.emplace_back(std::move(name), model);
        }
    }
    if (related.empty()) {
        return std::nullopt;
    }
    return related;
}

// PagePoster has no model of its own in this lookup; its choices live in the multiple-page model,
// and GetCheckOptionName translates that model's selection back.
Base::Model::IModel* Exclusive::GetFeatureModel(const std::string& featureName)
{
    return ServiceLocator::GetControlInterfaceService(
        featureName == "PagePoster" ? "JobNUpAllDocumentsContiguously" : featureName);
}

// Translates the model's selection into the name the combination table uses. The special cases go
// with the mapping in GetFeatureModel and the custom paper lookup in IsInvalidNotExist, so change
// them together.
std::optional<std::string> Exclusive::GetCheckOptionName(const std::string& featureName,
                                                         Base::Model::IModel* model) const
{
    const auto selected = SelectedOf(model);
    if (featureName == "PagePoster") {
        // The multiple-page list holds the poster choices beyond one sheet.
        if (selected && selected->Name().starts_with("SheetsPerPage")) {
            return selected->Name();
        }
        // Any other multiple-page choice, or none, means no poster and is compared as a single
        // sheet.
        return std::string("SheetsPerPage1");
    }
    if (featureName == "PageMediaSize") {
        // The table knows one entry for all custom papers, so user-defined sizes, entered sizes
        // and a missing selection share its name.
        if (!selected || IsCustomPaper(*selected)) {
            return std::string("CustomMediaSize");
        }
        return selected->Name();
    }
    return selected ? std::optional<std::string>(selected->Name()) : std::nullopt;
}

// The view model pointer is read through each concrete base type in turn. A null model, a type not
// in the chain, or a model without a view model counts as disabled, so its selection cannot take
// part in a conflict.
bool Exclusive::IsViewModelEnable(Base::Model::IModel* model)
{
    namespace BM = Base::Model;
    const Base::ViewModel::IViewModel* viewModel = nullptr;
    if (auto* selection = dynamic_cast<BM::BaseSelectionModel*>(model)) {
        viewModel = selection->ViewModelIns;
    } else if (auto* text = dynamic_cast<BM::BaseTextBoxModel*>(model)) {
        viewModel = text->ViewModelIns;
    } else if (auto* password = dynamic_cast<BM::BasePasswordBoxModel*>(model)) {
        viewModel = password->ViewModelIns;
    } else if (auto* numberText = dynamic_cast<BM::BaseNumberTextBoxModel*>(model)) {
        viewModel = numberText->ViewModelIns;
    } else if (auto* number = dynamic_cast<BM::BaseNumberBoxModel*>(model)) {
        viewModel = number->ViewModelIns;
    } else if (auto* unitNumber = dynamic_cast<BM::BaseUnitConvertNumberBoxModel*>(model)) {
        viewModel = unitNumber->ViewModelIns;
    } else if (auto* unitText = dynamic_cast<BM::BaseUnitConvertNumberTextBoxModel*>(model)) {
        viewModel = unitText->ViewModelIns;
    } else if (auto* slider = dynamic_cast<BM::BaseSliderModel*>(model)) {
        viewModel = slider->ViewModelIns;
    }
    return viewModel != nullptr && viewModel->IsEnable();
}

// Returns true when the change adds no new conflict. It also updates CurrentInvalidCombinations as
// a side effect, so it is not a plain query.
bool Exclusive::IsInvalidNotExist(const std::string& featureName,
                                  const std::optional<LocalizedPrintTicketOption>& option)
{
    // The feature's earlier conflicts no longer hold.
    Tasks::ExclusiveUtil::DeleteCurrentInvalidCombination(featureName, CurrentInvalidCombinations);

    const auto candidates =
        featureName == "PageMediaSize" && option && IsCustomPaper(*option)
            ? GetExtractedInvalidCombinations("PageMediaSize", "CustomMediaSize")
            : GetExtractedInvalidCombinations(featureName, option ? option->Name() : std::string());
    // Without a loaded table, the size range check below is skipped as well.
    if (!candidates) {
        return true;
    }

    // The options now shown for the other features the candidates name.
    const auto related = GetExclusiveRelationshipFeatures(featureName, *candidates);
    std::vector<std::pair<std::string, std::optional<std::string>>> shown;
    if (related) {
        for (const auto& [name, model] : *related) {
            if (model != nullptr) {
                shown.emplace_back(name, GetCheckOptionName(name, model));
            }
        }
    }
    // An entry matches when its feature currently shows that option and its control is enabled.
    const auto matches = [&](const Tasks::CombinationEntry& entry) {
        const std::string feature = StripNamespacePrefix(entry.Feature);
        const auto it =
            std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.first == feature; });
        // Features not in the shown list are the changed one, already matched when the candidates
        // were extracted, and those without a model.
        if (it == shown.end()) {
            return true;
        }
        // A feature with nothing selected holds an empty optional, which differs from every name
        // and so rules the candidate out.
        if (it->second != StripNamespacePrefix(entry.Option)) {
            return false;
        }
        // This search finds an entry, because a name enters the shown list only with a non-null
        // model from the same related list.
        const auto model = std::find_if(related->begin(), related->end(), [&](const auto& r) {
            return r.first == feature && r.second != nullptr;
        });
        return IsViewModelEnable(model->second);
    };

    bool result = true;
    for (const auto& candidate : *candidates) {
        // all_of is true for an empty list, so a row without entries has to be excluded
        // explicitly. For a row {A=1, B=2} and a change of A to 1, the conflict is recorded only
        // if B shows 2 and is enabled.
        if (candidate.first.empty() ||
            !std::all_of(candidate.first.begin(), candidate.first.end(), matches)) {
            continue;
        }
        // A conflict already in the list is neither added again nor counted as new in the result.
        if (std::any_of(
                CurrentInvalidCombinations.begin(), CurrentInvalidCombinations.end(),
                [&](const InvalidCombination& known) { return SameEntries(candidate.first, known.first); })) {
            continue;
        }
        CurrentInvalidCombinations.push_back(candidate);
        result = false;
    }

    // Only a change of these features can alter the paper in use, its size or the range that
    // applies to it.
    static constexpr std::string_view sizeFeatures[] = {
        "PageMediaSize",
        "PageMediaSizeMediaSizeWidth",
        "PageMediaSizeMediaSizeHeight",
        "JobDuplexBooklet",
        "JobInputBin",
        "PageFitMediaSize",
        "PageScaling",
    };
    if (std::find(std::begin(sizeFeatures), std::end(sizeFeatures), featureName) == std::end(sizeFeatures)) {
        return result;
    }
    return CheckCustomSizeRanges(featureName, result);
}

// Checks the custom paper in use against the ranges of the two-sided mode and the input bin. The
// incoming result is passed through unless a range is exceeded, which turns it false; it is never
// turned back to true.
bool Exclusive::CheckCustomSizeRanges(const std::string& featureName, bool result)
{
    auto* scaling = ServiceLocator::GetControlInterfaceService("PageScaling");
    // With fit-to-paper scaling, the sheet to check is the output paper, not the document's page
    // size.
    const bool fitToPaper =
        scaling != nullptr && scaling->GetSupportFeature() && SelectedNameOf(scaling) == "FitToPaper";
    const std::string paperFeature = fitToPaper ? "PageFitMediaSize" : "PageMediaSize";
    const auto paper = SelectedOf(ServiceLocator::GetControlInterfaceService(paperFeature));
    if (!paper || !IsCustomPaper(*paper)) {
        return result; // fixed sizes are not range-checked
    }

    auto paperOption = *paper;
    const auto inPage = Tasks::PaperSizeList::GetMediaSizeInPage(OutputLogType(), paperOption.DisplayName());
    // The list is read as width, height, unit. Missing items become 0, 0 and 2, which leads to the
    // entry boxes below.
    std::int32_t width = inPage.size() > 0 ? inPage[0] : 0;
    std::int32_t height = inPage.size() > 1 ? inPage[1] : 0;
    const std::int32_t unit = inPage.size() > 2 ? inPage[2] : 2;
    if (width == 0 || height == 0 || unit == 2) {
        // The size being entered: the width and height boxes.
        using Box = Base::Model::BaseUnitConvertNumberTextBoxModel;
        auto* widthModel =
            dynamic_cast<Box*>(ServiceLocator::GetControlInterfaceService("PageMediaSizeMediaSizeWidth"));
        auto* heightModel =
            dynamic_cast<Box*>(ServiceLocator::GetControlInterfaceService("PageMediaSizeMediaSizeHeight"));
        // The displayed number is converted to the ticket's unit first, since the ranges are
        // compared with it directly.
        width =
            widthModel != nullptr ? widthModel->GetPrintTicketValueFromDispValue(widthModel->GetValue()) : 0;
        height = heightModel != nullptr
                     ? heightModel->GetPrintTicketValueFromDispValue(heightModel->GetValue())
                     : 0;
        _customPaperUnitIsInch = SelectedUnitIsInch();
    } else {
        _customPaperUnitIsInch = unit == 0;
    }

    // Limits are inclusive. While one dimension is being edited only that one is checked: with a
    // width range of 100 to 200, a width of 250 is reported for a width or bin change, but not for
    // a height change.
    const auto outOfRange = [&](const Tasks::CustomSizeRange& range) {
        const bool widthOut = featureName != "PageMediaSizeMediaSizeHeight" &&
                              (width > range.WidthMax || width < range.WidthMin);
        const bool heightOut = featureName != "PageMediaSizeMediaSizeWidth" &&
                               (height > range.HeightMax || height < range.HeightMin);
        return widthOut || heightOut;
    };
    // Adds a conflict between the paper and the given feature, together with the option that
    // resolves it, in the same form as a table row so that the commit can treat both alike.
    const auto record = [&](const std::string& feature, const std::string& option,
                            const char* resolvedOption) {
        CurrentInvalidCombinations.push_back(
            {{{paperFeature, paperOption.Name()}, {feature, option}},
             Tasks::ResolverItem{std::string(), feature, std::string(resolvedOption)}});
        result = false;
    };

    // The two-sided mode's range.
    auto* duplexBooklet = ServiceLocator::GetControlInterfaceService("JobDuplexBooklet");
    std::string duplex;
    if (duplexBooklet != nullptr && duplexBooklet->GetSupportFeature()) {
        duplex = SelectedNameOf(duplexBooklet).value_or(std::string());
    }
    if (CustomPaperSizeCapsItems) {
        // The two-sided range is looked up by the exact option name; a mode without an entry has
        // no limit here.
        const auto range = CustomPaperSizeCapsItems->find(duplex);
        if (range != CustomPaperSizeCapsItems->end() && outOfRange(range->second)) {
            record("JobDuplexBooklet", SelectedNameOf(duplexBooklet).value_or(std::string()), "None");
        }
    }

    // The input bin's range.
    auto* inputBin = ServiceLocator::GetControlInterfaceService("JobInputBin");
    if (CustomPaperSizeCapsItems && inputBin != nullptr && inputBin->GetSupportFeature()) {
        const std::string bin = SelectedNameOf(inputBin).value_or(std::string());
        // Unlike the two-sided lookup, the bin name may be just part of the key, and the first key
        // that contains it is used.
        const auto range =
            std::find_if(CustomPaperSizeCapsItems->begin(), CustomPaperSizeCapsItems->end(),
                         [&](const auto& entry) { return entry.first.find(bin) != std::string::npos; });
        // This check is independent of the previous one, so one paper size can record two
        // conflicts.
        if (range != CustomPaperSizeCapsItems->end() && outOfRange(range->second)) {
            record("JobInputBin", bin, "AutoSelect");
        }
    }
    return result;
}

// The unit selected in the window takes precedence; without that model or a selection in it, the
// ticket's unit is used.
bool Exclusive::SelectedUnitIsInch()
{
    auto* unit =
        dynamic_cast<CustomPaperSizeUnit*>(ServiceLocator::GetControlInterfaceService("PageCustomUnitType"));
    if (unit != nullptr) {
        if (const auto isInch = unit->GetSelectedUnitIsInch()) {
            return *isInch;
        }
    }
    return Tasks::Shared::UnitUtil::IsUnitInch(PrintTicket::GetInstance().Ticket());
}

// Parameters are taken by value because the coroutine can suspend at the commit, when references
// to the caller's objects might no longer be valid. The result is true on every path, so it does
// not tell whether a conflict was found.
Base::Task<bool> Exclusive::ResolveInvalidCombinations(std::string featureName,
                                                       std::optional<LocalizedPrintTicketOption> option,
                                                       bool isExclusiveDetach)
{
    constexpr const char* logPoint = "Exclusive.ResolveInvalidCombinations";
    const std::string reason = featureName + ":" + (option ? option->Name() : std::string());
    Base::LogUi(logPoint, reason + " start");
    if (IsInvalidNotExist(featureName, option)) {
        Base::LogUi(logPoint, "InvalidNotExist");
        // An entered width or height is not set back as an option; only the conflict check applies
        // to it.
        if (!IsCustomMediaSizeParameterName(featureName)) {
            if (auto* model = ServiceLocator::GetControlInterfaceService(featureName)) {
                // No option is passed on as an empty any, which the model has to interpret itself.
                model->SetOption(option ? std::any(*option) : std::any());
            }
        }
    } else if (!isExclusiveDetach) {
        // On a conflict the new option is not set here; what happens to it is left to the commit.
        co_await CommitResolveInvalidCombinations();
    }
    // A detached change keeps its conflict recorded; the caller commits later.
    Base::LogUi(logPoint, reason + " end");
    co_return true;
}

} // namespace Lumetra::Models
