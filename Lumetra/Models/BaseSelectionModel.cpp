/*
 * Reads a ticket feature into a list of localized options and writes a chosen option back.
 * InitModel builds the list, then the selection, then the default, and returns early with
 * SupportFeature false if the ticket lacks the feature. A user's choice is first put into
 * SelectedOption by a derived class and then goes through ResolveSelection to the constraint
 * checker, or to SetOption where there is none. SetOption is the step that writes to the ticket
 * and notifies the view model.
 */
#include "Lumetra/Models/BaseSelectionModel.h"

#include <exception>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Base::Model {

BaseSelectionModel::~BaseSelectionModel() = default;

void BaseSelectionModel::InitModel(ViewModel::IViewModel* viewModel)
{
    // Set before the feature is looked up, so a model whose feature is unsupported still knows its
    // view model.
    ViewModelIns = viewModel;
    Feature = Models::PrintTicket::GetInstance().GetFeature(GetFeatureName(), GetXmlNamespace());
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    const bool isInk = TicketIsInkModel();
    LocalizedFeatureName = LocalizedTitleOf(GetFeatureName(), isInk);
    const std::string featureName = GetFeatureName();
    const bool fontStyle = featureName == "PageWatermarkFontStyle" || featureName == "PageFontStyle";
    std::vector<LocalizedPrintTicketOption> options;
    for (const auto& option : Feature->Options()) {
        LocalizedPrintTicketOption entry(Feature, option, isInk);
        // The comparison with a string_view compares characters; two const char pointers would
        // compare addresses. Only models that log as BaseComboBoxModel restyle their font entries.
        if (fontStyle && LogClassName() == std::string_view("BaseComboBoxModel")) {
            entry.ChangeFontStyle(entry.Name());
        }
        const std::string name = entry.Name();
        bool duplicate = false;
        // The first entry of a name wins: options named A, B, A leave the first A and B, in ticket
        // order. FindOption relies on names alone, so a second A could never be reached by name.
        for (const auto& kept : options) {
            if (kept.Name() == name) {
                duplicate = true;
                break;
            }
        }
        if (!duplicate) {
            options.push_back(std::move(entry));
        }
    }
    // The list has to be in place before CreateSelectedOption, which searches m_options and not
    // the local vector.
    ReplaceOptions(std::move(options));
    SelectedOption = CreateSelectedOption();
    DefaultOption = DefaultOptionOf(featureName);
}

void BaseSelectionModel::ReplaceOptions(std::vector<LocalizedPrintTicketOption> options)
{
    m_options = std::move(options);
}

std::optional<LocalizedPrintTicketOption> BaseSelectionModel::CreateSelectedOption()
{
    // The check-box and radio-button models take only an exact match, else the
    // one entry that also has the display name; anything else is the caller's
    // failure.
    const auto selected = Feature ? Feature->GetSelectedOption() : nullptr;
    if (!selected) {
        return std::nullopt;  // a ticket that selects nothing
    }
    const auto matches = [&](bool byDisplayName) {
        // The pointers refer to elements of m_options and hold only while that list is unchanged;
        // the callers copy the entry out at once.
        std::vector<const LocalizedPrintTicketOption*> found;
        for (const auto& entry : m_options) {
            auto copy = entry;
            if (entry.Name() == selected->Name() && entry.XmlNamespace() == selected->XmlNamespace() &&
                (!byDisplayName || copy.DisplayName() == selected->DisplayName())) {
                found.push_back(&entry);
            }
        }
        return found;
    };
    auto exact = matches(false);
    if (exact.size() == 1) {
        return *exact.front();
    }
    LogUi(std::string(LogClassName()) + ".CreateSelectedOption",
          "exception:no single option named " + selected->Name());
    // This pass repeats the first test and adds the display name, so it can only narrow the
    // result. It can settle several matches, but when the first pass found none this one finds
    // none either and the exception follows.
    auto byDisplay = matches(true);
    if (byDisplay.size() == 1) {
        return *byDisplay.front();
    }
    // Thrown through InitModel, this leaves the new list and SupportFeature set, while
    // SelectedOption and DefaultOption still hold their earlier values.
    throw std::runtime_error("no single option named " + selected->Name());
}

void BaseSelectionModel::SetOption(const std::any& option)
{
    const std::string logPoint = std::string(LogClassName()) + ".SetOption";
    const std::string feature = GetFeatureName();
    LogUi(logPoint, feature + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " start");
    try {
        std::optional<LocalizedPrintTicketOption> entry;
        if (const auto* given = std::any_cast<LocalizedPrintTicketOption>(&option)) {
            entry = *given;
        } else {
            const std::string* name = std::any_cast<std::string>(&option);
            // Any other content ends here without a write, an empty any as well as a string
            // literal, which std::any stores as a const char pointer and not as a std::string.
            if (name == nullptr) {
                LogUi(logPoint, feature + ":null end");
                return;
            }
            entry = FindOption(*name);
        }
        // A name that is not in the list writes nothing and notifies nobody; only the log shows
        // the call.
        if (entry) {
            Feature = Models::PrintTicket::GetInstance().SetSelectedOption(GetFeatureName(), GetXmlNamespace(),
                                                                           entry->SrcOption()->Name());
            // The selection changes after the ticket write, so a write that throws leaves the old
            // one in place. The view model is told last and finds the new state when it reads the
            // model.
            SelectedOption = entry;
            if (ViewModelIns != nullptr) {
                ViewModelIns->ChangeOptionNoticeFromModel();
                ViewModelIns->ChangePrintProfileNoticeFromModel();
            }
        }
    } catch (const std::exception& error) {
        // A failed write ends in the log and not at the caller, who has to look at SelectedOption
        // to learn the outcome.
        LogUi(logPoint, std::string("exception:") + error.what());
    }
    LogUi(logPoint, feature + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " end");
}

bool BaseSelectionModel::IsApplicableFeature(const std::optional<std::string>& featureName) const
{
    // False when no name is given or when the model has no feature.
    return featureName && Feature && *featureName == Feature->Name();
}

std::any BaseSelectionModel::GetSelectedOption()
{
    return SelectedOption ? std::any(*SelectedOption) : std::any();
}

std::vector<std::string> BaseSelectionModel::GetOptionNames()
{
    std::vector<std::string> names;
    for (const auto& option : m_options) {
        names.push_back(option.Name());
    }
    return names;
}

std::optional<LocalizedPrintTicketOption> BaseSelectionModel::FindOption(const std::string& name) const
{
    for (const auto& option : m_options) {
        if (option.Name() == name) {
            return option;
        }
    }
    return std::nullopt;
}

Task<> BaseSelectionModel::ResolveSelection(bool isExclusiveDetach)
{
    // The selection is made before this first suspension; the checker writes it.
    const std::string featureName = Feature ? Feature->Name() : GetFeatureName();
    // The copy lives in the coroutine, so another choice made while the checker is awaited does
    // not replace the option handed to it.
    auto option = SelectedOption;
    if (auto* exclusive = Models::ServiceLocator::Instance().GetService<Models::Exclusive>()) {
        co_await exclusive->ResolveInvalidCombinations(featureName, option, isExclusiveDetach);
    } else {
        // A window without a constraint checker writes the choice directly.
        SetOption(option ? std::any(*option) : std::any());
    }
}

}  // namespace Lumetra::Base::Model
