/*
 * Merges the ticket's paper sizes and the user's own sizes from a YAML file into one entry list,
 * and carries the chosen entry back into the ticket. InitModel must run first: it sets Feature and
 * the list, which CreateSelectedOption then searches for the entry to show. Later changes arrive
 * through ChangeOption or SetOption, which update SelectedOption and the ticket, notify the view
 * model and let the bidirectional model follow. An entry with a source option is selected in the
 * ticket by name, while one without it is expressed by CustomMediaSize plus two size parameters.
 * The other models are looked up on demand, as several methods can run before SetDependFunc.
 */
#include "Lumetra/Models/MediaSize.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <set>
#include <stdexcept>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/CustomPaperSize.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Ipp/PdcNames.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::Models {

namespace {

constexpr const char* kUserDefinedSizeFile = "UserDefinedSizeYamlFile.yml";
constexpr const char* kCustomDefinedPaperSize = "CustomDefinedPaperSize";
constexpr const char* kWidthParameter = "PageMediaSizeMediaSizeWidth";
constexpr const char* kHeightParameter = "PageMediaSizeMediaSizeHeight";

bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// The entry's option namespace; "" for an entry the window made.
std::string NamespaceOf(const LocalizedPrintTicketOption& entry)
{
    return entry.SrcOption() ? entry.XmlNamespace() : std::string();
}

// Millimetres as the ticket's micrometres: times 1000, cut toward zero (a value
// beyond the 32-bit range is held at its limit).
std::int32_t MicrometresOf(double millimetres)
{
    const double value = std::trunc(millimetres * 1000);
    // NaN passes through clamp unchanged, and converting it to an integer would be undefined. An
    // ordinary value such as 88.9005 becomes 88900.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(
        std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// A null model gives "" because dynamic_cast of a null pointer is null. SupportFeature is not
// considered here, so a caller that cares has to ask for it separately.
std::string SelectedNameOf(Base::Model::IModel* model)
{
    auto* selection = dynamic_cast<Base::Model::BaseSelectionModel*>(model);
    return selection && selection->SelectedOption ? selection->SelectedOption->Name() : std::string();
}

} // namespace

MediaSize::MediaSize() : customPaperYamlFile(Tasks::Shared::YamlFileUtil::GetYamlPath(kUserDefinedSizeFile))
{}

bool MediaSize::IsUserDefinedEntry(const LocalizedPrintTicketOption& entry)
{
    return !entry.SrcOption() || Contains(entry.Name(), kCustomDefinedPaperSize);
}

bool MediaSize::IsValidPaperSize(std::int32_t widthMin, std::int32_t widthMax, std::int32_t heightMin,
                                 std::int32_t heightMax, double widthMm, double heightMm)
{
    // The limits are micrometres: 100 mm is compared as 100000. The product is not truncated
    // first, so a fraction above the maximum is already out of range, and a NaN fails the
    // comparisons and is rejected.
    const double width = widthMm * 1000.0;
    const double height = heightMm * 1000.0;
    return widthMin <= width && width <= widthMax && heightMin <= height && height <= heightMax;
}

std::string MediaSize::GetDefaultMediaSize()
{
    if (auto* model = GetFeatureModel<MediaSize>(); model && model->DefaultOption) {
        return *model->DefaultOption;
    }
    return "ISOA4";
}

// Rebuilds the entries in a fixed order: the ticket's own sizes first, then the user's sizes in
// file order. Without the feature in the ticket the model is only marked unsupported, and the list
// and selection are not touched.
void MediaSize::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetFeature(Featurename, XmlNamespace);
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    const bool isInk = Base::Model::TicketIsInkModel();
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Featurename, isInk);

    // This flag decides whether the user's file is read at all: without CustomMediaSize among the
    // options, the list holds the ticket's ordinary sizes only.
    _isSupportCustomMediaSize =
        std::any_of(Feature->Options().begin(), Feature->Options().end(),
                    [](const auto& option) { return option->Name() == CustomMediaSizeName; });

    std::vector<std::string> pdcUserSizes;
    std::set<std::string> seen;
    std::vector<LocalizedPrintTicketOption> entries;
    for (const auto& option : Feature->Options()) {
        const std::string name = option->Name();
        // These names are only remembered here. The file's papers refer to them by OptionName
        // further down, and that is where their entries are made.
        if (_isSupportCustomMediaSize && Contains(name, kCustomDefinedPaperSize)) {
            pdcUserSizes.push_back(name);
        }
        // CustomMediaSize is the carrier for a width and height, not a paper to pick, so it gets
        // no entry. CreateSelectedOption therefore has to treat a ticket that selects it as a
        // special case.
        if (name == CustomMediaSizeName) {
            continue;
        }
        LocalizedPrintTicketOption entry(Feature, option, isInk);
        // The first option of a name wins and repeats are dropped. Names containing
        // "CustomDefinedPaperSize" stay out even when custom sizes are unsupported; otherwise they
        // would appear here without the user's title and again from the file.
        if (seen.insert(entry.Name()).second && !Contains(name, kCustomDefinedPaperSize)) {
            entries.push_back(std::move(entry));
        }
    }

    if (_isSupportCustomMediaSize) {
        const auto record = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedSizeYamlFile>(
            customPaperYamlFile);
        if (!record) {
            // Only a missing file is made anew: a file that does not read keeps
            // the user's sizes for the user (or a later version) to recover.
            Tasks::Shared::YamlFileUtil::UpdateLock lock(Tasks::Shared::LogName::USERINTERFACE,
                                                         customPaperYamlFile);
            // The check runs after the lock is taken, so that checking and creating happen under
            // the same lock. With the error_code overload, false can also mean that the check
            // itself failed; only a clear error code proves the file absent.
            std::error_code error;
            if (!std::filesystem::exists(customPaperYamlFile, error) && !error) {
                YamlFileUiUtil::CreateUserDefinedSizeYamlFile(customPaperYamlFile);
            } else {
                Base::LogUi("MediaSize.InitModel", "exception:" + customPaperYamlFile + " does not read");
            }
        } else if (record->Paper && !record->Paper->empty()) {
            const auto [widthMin, widthMax] = ticket.GetParamRanges(kWidthParameter, PskNamespace());
            const auto [heightMin, heightMax] = ticket.GetParamRanges(kHeightParameter, PskNamespace());
            for (const auto& paper : *record->Paper) {
                // A paper outside the ticket's range is skipped, so positions in the file and
                // positions in the entry list do not correspond.
                if (!IsValidPaperSize(widthMin, widthMax, heightMin, heightMax, paper.WidthMm,
                                      paper.HeightMm)) {
                    continue;
                }
                const std::string title = paper.Title.value_or(std::string());
                const std::string optionName = paper.OptionName.value_or(std::string());
                std::shared_ptr<Platform::Printing::PrintTicketOption> pdcOption;
                // A paper whose OptionName is among the ticket's options is tied to that option
                // and can be selected by name. With an empty or unknown name it becomes an entry
                // without a source option, which the rest of the class handles through
                // CustomMediaSize.
                if (!optionName.empty() &&
                    std::find(pdcUserSizes.begin(), pdcUserSizes.end(), optionName) != pdcUserSizes.end()) {
                    pdcOption = Feature->GetOption(optionName, QvpskNamespace());
                }
                if (pdcOption) {
                    LocalizedPrintTicketOption entry(Feature, pdcOption, isInk);
                    // The user's title replaces the option's display name, because
                    // CreateSelectedOption finds the recorded size by comparing titles.
                    entry.DisplayName(title);
                    entries.push_back(std::move(entry));
                } else {
                    LocalizedPrintTicketOption entry(title, isInk);
                    entry.DisplayName(title);
                    entries.push_back(std::move(entry));
                }
            }
        }
    }

    // The order matters: CreateSelectedOption searches the replaced list and falls back on
    // DefaultOption, so both must be in place before it is called.
    ReplaceOptions(std::move(entries));
    DefaultOption = ticket.GetDefaultOption(Featurename);
    SelectedOption = CreateSelectedOption();
}

// The entry exists in two lists that share the same order, and both copies must get the ID. The
// one in LocalizedOptions is copied, changed and put back through Replace rather than edited in
// place. An index past the end is ignored.
void MediaSize::SetEntryID(std::size_t index, std::int32_t id)
{
    if (index >= m_options.size()) {
        return;
    }
    m_options[index].ID = id;
    auto entry = LocalizedOptions[index];
    entry.ID = id;
    LocalizedOptions.Replace(index, std::move(entry));
}

void MediaSize::CheckAndUpdateDefaultOption(const std::optional<Tasks::Shared::OnlyUISettingYamlFile>& record)
{
    // A default can be unlisted because InitModel leaves some options out; a default of
    // CustomMediaSize, for example, never matches a ticket entry.
    const std::string wanted = DefaultOption.value_or(std::string());
    const bool listed =
        std::any_of(m_options.begin(), m_options.end(),
                    [&](const LocalizedPrintTicketOption& entry) { return entry.Name() == wanted; });
    // Without the window-only record there is nothing to repair it with: the
    // ticket's default stays.
    if (!listed && record && record->OriginalDefaultPaperSize) {
        DefaultOption = record->OriginalDefaultPaperSize;
    }
}

// Tries, in order, the user's size recorded in the window-only settings, the ticket's selection by
// name and namespace, its display name, and finally the default paper. When the recorded size or
// the default is taken, the ticket is changed to agree with it. A failure on the way is logged and
// leads to a stricter match at the end.
std::optional<LocalizedPrintTicketOption> MediaSize::CreateSelectedOption()
{
    auto& ticket = PrintTicket::GetInstance();
    const auto selected = Feature ? Feature->GetSelectedOption() : nullptr;
    // Gives nothing both for an unknown name and for one that several entries bear, so an
    // ambiguous default is not settled by list order.
    const auto singleNamed = [&](const std::string& name) -> std::optional<LocalizedPrintTicketOption> {
        const LocalizedPrintTicketOption* found = nullptr;
        for (const auto& entry : m_options) {
            if (entry.Name() == name) {
                if (found != nullptr) {
                    return std::nullopt;
                }
                found = &entry;
            }
        }
        return found ? std::optional<LocalizedPrintTicketOption>(*found) : std::nullopt;
    };
    // An entry without a source option has no name to select, so for it the ticket stays as it is.
    // Otherwise Feature is replaced by the feature the ticket returns.
    const auto selectInTicket = [&](const LocalizedPrintTicketOption& entry) {
        if (entry.SrcOption()) {
            Feature = ticket.SetSelectedOption(Featurename, XmlNamespace, entry.SrcOption()->Name());
        }
    };
    try {
        const auto& record = ticket.GetOnlyUISettingYamlFile();
        if (record && record->PaperSizeSelectedIndex != -1) {
            const auto sizes = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedSizeYamlFile>(
                customPaperYamlFile);
            // The index counts the papers in the file, not the entries. It is turned into a title
            // first: index 1 means the file's second paper, wherever its entry stands in the list.
            const int index = record->PaperSizeSelectedIndex;
            if (sizes && sizes->Paper && !sizes->Paper->empty() && index >= 0 &&
                index < static_cast<int>(sizes->Paper->size())) {
                const std::string title = (*sizes->Paper)[static_cast<std::size_t>(index)].Title.value_or("");
                for (auto entry : m_options) {
                    // The second condition keeps a standard size that happens to have the same
                    // display name from being taken for the user's.
                    if (entry.DisplayName() == title && IsUserDefinedEntry(entry)) {
                        selectInTicket(entry);
                        return entry;
                    }
                }
            }
        }
        // Has to come before the default name is read below, since both uses of that name throw
        // when no single entry bears it.
        CheckAndUpdateDefaultOption(record);
        if (!selected) {
            throw std::runtime_error("the ticket selects no paper size");
        }
        const std::string defaultName = DefaultOption.value_or(std::string());
        // The ticket holds a custom size, but no recorded user size was matched above. No entry
        // stands for a bare CustomMediaSize, so the default paper is shown and also written to the
        // ticket.
        if (selected->Name() == CustomMediaSizeName) {
            auto entry = singleNamed(defaultName);
            if (!entry) {
                throw std::runtime_error("no single paper size named " + defaultName);
            }
            selectInTicket(*entry);
            return entry;
        }
        for (const auto& entry : m_options) {
            if (entry.Name() == selected->Name() && NamespaceOf(entry) == selected->XmlNamespace()) {
                return entry;
            }
        }
        const std::string selectedDisplay = selected->DisplayName();
        for (auto entry : m_options) {
            if (entry.DisplayName() == selectedDisplay) {
                return entry;
            }
        }
        auto entry = singleNamed(defaultName);
        if (!entry) {
            throw std::runtime_error("no single paper size named " + defaultName);
        }
        selectInTicket(*entry);
        return entry;
    } catch (const std::exception& error) {
        Base::LogUi("MediaSize.CreateSelectedOption", std::string("exception:") + error.what());
    }
    // Control gets here only after an exception, since each path through the try block returns or
    // throws. Without a ticket selection there is nothing left to compare with.
    if (!selected) {
        return std::nullopt;
    }
    // The fallback: the one entry that is the ticket's selection in every respect;
    // nothing when there is not exactly one.
    const std::string selectedDisplay = selected->DisplayName();
    std::optional<LocalizedPrintTicketOption> only;
    for (auto entry : m_options) {
        if (entry.DisplayName() == selectedDisplay && entry.Name() == selected->Name() &&
            NamespaceOf(entry) == selected->XmlNamespace()) {
            if (only) {
                return std::nullopt;
            }
            only = entry;
        }
    }
    return only;
}

bool MediaSize::IsNullDependModels() const
{
    // Only the three custom-size models are tested. The scaling and bidirectional models may still
    // be null after this returns false, which is why their users look them up again.
    return _customPaperSizeWidthModel == nullptr || _customPaperSizeHeightModel == nullptr ||
           _customPaperSizeUnitModel == nullptr;
}

void MediaSize::SetDependFunc()
{
    _customPaperSizeWidthModel = GetFeatureModel<CustomPaperSizeWidth>();
    _customPaperSizeHeightModel = GetFeatureModel<CustomPaperSizeHeight>();
    _customPaperSizeUnitModel = GetFeatureModel<CustomPaperSizeUnit>();
    _biDirectionalModel = ServiceLocator::GetControlInterfaceService("JobBiDirectional");
    _orientationModel = ServiceLocator::GetControlInterfaceService("PageOrientation");
    _scaling = ServiceLocator::GetControlInterfaceService("PageScaling");
    // Run at once so that the visible control matches the scaling model just found.
    SetPropertyByDependFeature();
}

void MediaSize::SetPropertyByDependFeature()
{
    if (_scaling == nullptr) {
        _scaling = ServiceLocator::GetControlInterfaceService("PageScaling");
    }
    if (!SupportFeature) {
        return;
    }
    // The paper control and the fit-to-paper control get opposite values from this one flag, so
    // they cannot both be switched on here.
    const bool isFitMode =
        _scaling != nullptr && _scaling->GetSupportFeature() && SelectedNameOf(_scaling) == "FitToPaper";
    SetViewModelVisible(ViewModelIns, !isFitMode);
    if (auto* viewModel = dynamic_cast<IMediaSizeViewModel*>(ViewModelIns)) {
        viewModel->SetIsFitModeVisible(isFitMode);
    }
}

void MediaSize::SetLastBasicMediaSize()
{
    if (_scaling == nullptr) {
        _scaling = ServiceLocator::GetControlInterfaceService("PageScaling");
    }
    // In fit-to-paper mode the stored paper is left alone, so the last choice made outside that
    // mode is kept.
    if (_scaling == nullptr || SelectedNameOf(_scaling) != "FitToPaper") {
        BasicMediaSizeOption = SelectedOption;
    }
}

void MediaSize::SetCustomSizeOption()
{
    if (auto entry = FindOption(CustomMediaSizeName)) {
        SetOption(*entry);
    } else {
        // Without an entry of that name the current selection is applied again. With no selection
        // either, an empty any is passed, which SetOptionAsync logs and ignores.
        SetOption(SelectedOption ? std::any(*SelectedOption) : std::any());
    }
}

void MediaSize::SetCustomWidthAndHeight(const std::string& title)
{
    const auto record =
        YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedSizeYamlFile>(customPaperYamlFile);
    if (!record || !record->Paper) {
        return;
    }
    // The file is read anew on each call and the first paper of the title wins. A paper of 100.5
    // by 200 mm writes 100500 and 200000; an unknown title leaves the parameters unchanged.
    for (const auto& paper : *record->Paper) {
        if (paper.Title.value_or(std::string()) == title) {
            auto& ticket = PrintTicket::GetInstance();
            ticket.SetParameterInitializer(kWidthParameter, PskNamespace(), MicrometresOf(paper.WidthMm));
            ticket.SetParameterInitializer(kHeightParameter, PskNamespace(), MicrometresOf(paper.HeightMm));
            return;
        }
    }
}

void MediaSize::LetDependantsFollow()
{
    if (_biDirectionalModel == nullptr) {
        _biDirectionalModel = ServiceLocator::GetControlInterfaceService("JobBiDirectional");
    }
    // The interface that takes a feature name is tried first, so a model offering both ways is
    // told only once.
    if (auto* dependant = dynamic_cast<IFeatureDependantModel*>(_biDirectionalModel)) {
        dependant->SetPropertyByDependFeature(Featurename);
    } else if (auto* selection = dynamic_cast<Base::Model::BaseSelectionModel*>(_biDirectionalModel)) {
        // A model that is not told the feature's name re-evaluates all it follows.
        selection->SetPropertyByDependFeature();
    }
}

Base::Task<> MediaSize::ChangeOption(int index, bool isExclusiveDetach)
{
    (void)isExclusiveDetach;
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    if (index >= 0 && index < static_cast<int>(m_options.size())) {
        auto entry = m_options[static_cast<std::size_t>(index)];
        const auto selected = Feature ? Feature->GetSelectedOption() : nullptr;
        // Between two sizes without a source option the ticket's selected name stays
        // CustomMediaSize, and only the width and height tell them apart. They are therefore
        // written here, before the base class handles the change.
        if (!entry.SrcOption() && selected && selected->Name() == CustomMediaSizeName) {
            SelectedOption = entry;
            SetCustomWidthAndHeight(entry.DisplayName());
            if (ViewModelIns != nullptr) {
                ViewModelIns->ChangeOptionNoticeFromModel();
                ViewModelIns->ChangePrintProfileNoticeFromModel();
            }
            LetDependantsFollow();
        }
    }
    co_await BaseComboBoxModel::ChangeOption(index, false);
}

void MediaSize::SetOption(const std::any& option)
{
    // The caller gets no result and must not assume the change is complete on return; code that
    // needs the end of the work awaits SetOptionAsync.
    Base::Forget(SetOptionAsync(option), "MediaSize.SetOption");
}

// The argument is taken by value because a coroutine keeps its parameters in its own frame: a
// reference could dangle after the first suspension, and the pointers from any_cast below point
// into it.
Base::Task<> MediaSize::SetOptionAsync(std::any option)
{
    constexpr const char* logPoint = "MediaSize.SetOption";
    // Reads the selection at each call, so the start line logs the old name and the end line the
    // new one.
    const auto selectedName = [this] { return SelectedOption ? SelectedOption->Name() : std::string(); };
    Base::LogUi(logPoint, Featurename + ":" + selectedName() + " start");
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    auto& ticket = PrintTicket::GetInstance();
    if (const auto* given = std::any_cast<LocalizedPrintTicketOption>(&option)) {
        auto entry = *given;
        if (entry.SrcOption()) {
            Feature = ticket.SetSelectedOption(Featurename, XmlNamespace, entry.SrcOption()->Name());
            SelectedOption = entry;
        } else {
            // CustomMediaSize is selected first, if the ticket offers it, and the width and height
            // that give it meaning follow.
            if (Feature && Feature->GetOption(CustomMediaSizeName, XmlNamespace)) {
                Feature = ticket.SetSelectedOption(Featurename, XmlNamespace, CustomMediaSizeName);
            }
            SelectedOption = entry;
            SetCustomWidthAndHeight(entry.DisplayName());
        }
        // The notices come after SelectedOption and the ticket are updated, so a view model that
        // reads back sees the new paper.
        if (ViewModelIns != nullptr) {
            ViewModelIns->ChangeOptionNoticeFromModel();
            ViewModelIns->ChangePrintProfileNoticeFromModel();
        }
    } else if (const auto* name = std::any_cast<std::string>(&option)) {
        for (std::size_t i = 0; i < m_options.size(); ++i) {
            if (m_options[i].Name() == *name) {
                // ChangeOption does the whole work for a name, so the validation and the notice to
                // dependants below are not run from here. The loop ends at once and does not touch
                // m_options after the wait.
                co_await ChangeOption(static_cast<int>(i), false);
                Base::LogUi("MediaSize.SetOption(override)", "end");
                co_return;
            }
        }
    } else {
        Base::LogUi(logPoint, Featurename + ":null end");
        co_return;
    }
    // The name is taken after the change, so it is the new paper that decides whether to wait.
    // Without a scheduler the validation is skipped, and the dependants are told in either case.
    const auto standardNames = Tasks::PdcNames::GetPaperSizePdcNames();
    if (std::find(standardNames.begin(), standardNames.end(), selectedName()) == standardNames.end()) {
        // A size of the user's own: the ticket is validated before it is shown.
        if (auto* scheduler = ServiceLocator::Instance().GetService<Base::IScheduler>()) {
            co_await ticket.MergePrintTicketAsync(*scheduler);
        }
    }
    LetDependantsFollow();
    Base::LogUi(logPoint, Featurename + ":" + selectedName() + " end");
}

} // namespace Lumetra::Models
