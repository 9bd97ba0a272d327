/*
 * Keeps the scaling mode, the numeric scale and the fit-to-paper size in step with each other and
 * with the print ticket. A new mode goes through Scaling::SetOption, which then notifies the
 * dependent models; the scale and the fit size show themselves only under their own mode. The
 * models look each other up late and test the pointers before use, because a partner may not be
 * there yet. FitToPaperSzieScale merges the ticket's sizes with those of the user's size file,
 * then picks its selection from the saved index, the ticket or the default. Choosing a size the
 * printer does not name itself also starts a ticket merge.
 */
#include "Lumetra/Models/ScalingModels.h"

#include <algorithm>
#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BiDirectionalModels.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/LayoutModelSupport.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Tasks/Ipp/PdcNames.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

using Base::Model::LocalizedPrintTicketOption;

namespace {

Base::Model::BaseSelectionModel* PaperSizeModel()
{
    // Null when the service is absent or is not a selection model, so callers have to test the
    // result.
    return dynamic_cast<Base::Model::BaseSelectionModel*>(
        ServiceLocator::GetControlInterfaceService("PageMediaSize"));
}

bool IsScalingSelection(const Scaling* scaling, const char* name)
{
    return scaling && scaling->SupportFeature && SelectedName(scaling->SelectedOption) == name;
}

// Both ends inclusive; the millimetres are compared times 1000.
bool IsValidPaperSize(std::int32_t widthMin, std::int32_t widthMax, std::int32_t heightMin,
                      std::int32_t heightMax, double widthMm, double heightMm)
{
    // The limits are whole micrometres: 210 mm becomes 210000, which passes a range of 76200 to
    // 215900, while 216 mm becomes 216000 and fails.
    const double width = widthMm * 1000.0;
    const double height = heightMm * 1000.0;
    return widthMin <= width && width <= widthMax && heightMin <= height && height <= heightMax;
}

} // namespace

// ---------------------------------------------------------------------- Scaling

void Scaling::SetDependFunc()
{
    // Stops once all four partners are known. While one is missing, every call looks all of them
    // up again, so models registered later are still found.
    if (!SupportFeature || !IsNullDependModels()) {
        return;
    }
    _scalingScale = GetFeatureModel<ScalingScale>();
    _mediaSize = PaperSizeModel();
    _fitToPaperSzieScale = GetFeatureModel<FitToPaperSzieScale>();
    _biDirectional = GetFeatureModel<BiDirectional>();
}

bool Scaling::IsNullDependModels() const
{
    return !_scalingScale || !_mediaSize || !_fitToPaperSzieScale || !_biDirectional;
}

void Scaling::SetOption(const std::any& option)
{
    SetDependFunc();
    // Comes before the notices: the dependent models read this model's selected option to decide
    // whether they are visible, and would otherwise act on the previous mode.
    BaseComboBoxModel::SetOption(option);
    if (_scalingScale) {
        _scalingScale->SetPropertyByDependFeature();
    }
    if (_fitToPaperSzieScale) {
        _fitToPaperSzieScale->SetPropertyByDependFeature();
    }
    if (_mediaSize) {
        _mediaSize->SetPropertyByDependFeature();
    }
    if (_biDirectional) {
        // BiDirectional is told which feature changed, since the fit-to-paper model notifies it
        // through the same method.
        _biDirectional->SetPropertyByDependFeature(Featurename);
    }
}

std::string Scaling::GetLocalizedOptionName(const std::string& optionName) const
{
    auto option = FindOption(optionName);
    return option ? option->DisplayName() : std::string();
}

// ----------------------------------------------------------------- ScalingScale

void ScalingScale::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(ParameterName, XmlNamespace);
    // A ticket that has the scaling feature but not yet its scale parameter gets the parameter
    // with its default value. With neither present, the model is marked unsupported below.
    if (!Feature && ticket.GetFeature("PageScaling", XmlNamespace)) {
        Feature = ticket.SetParameterInitializer(ParameterName, XmlNamespace,
                                                 ticket.GetDefaultParam(ParameterName));
    }
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    // Both values start from the ticket. RegistedValue is the one WriteProfileParameters writes
    // back after a profile, so it has to hold a valid number from the start.
    RegistedValue = Value = std::to_string(Base::Model::Detail::IntegerOf(Feature));
    LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        ParameterName, ParameterName, Base::Model::TicketIsInkModel());
    const auto range = Base::Model::ParamDefinitionRangeOf(ParameterName, XmlNamespace);
    // Without a defined range both limits become 0.
    MinValue = range ? range->first : 0;
    MaxValue = range ? range->second : 0;
    DefaultParam = std::to_string(ticket.GetDefaultParam(ParameterName));
}

void ScalingScale::SetDependFunc()
{
    if (!_scaling) {
        _scaling = GetFeatureModel<Scaling>();
        SetPropertyByDependFeature();
    }
}

void ScalingScale::SetPropertyByDependFeature()
{
    // Scaling::SetOption can call this before SetDependFunc has run here, so the partner is looked
    // up on the spot.
    if (!_scaling) {
        _scaling = GetFeatureModel<Scaling>();
    }
    // A null or unsupported scaling model counts as not selected, which hides the entry field.
    SetViewModelVisible(ViewModelIns, SupportFeature && IsScalingSelection(_scaling, "CustomSquare"));
}

// ---------------------------------------------------------- FitToPaperSzieScale

FitToPaperSzieScale::FitToPaperSzieScale()
    : customPaperYamlFile(Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml"))
{}

void FitToPaperSzieScale::SetDependFunc()
{
    if (_scaling) {
        return;
    }
    _scaling = GetFeatureModel<Scaling>();
    _biDirectionalModel = GetFeatureModel<BiDirectional>();
    SetPropertyByDependFeature();
}

void FitToPaperSzieScale::InitModel(Base::ViewModel::IViewModel* viewModel)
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
    LocalizedFeatureName =
        Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(Featurename, Featurename, isInk);
    // The list is built in two steps: first the ticket's fit sizes that are also paper sizes, then
    // the sizes of the user's file. Without a paper feature the first step adds nothing.
    const auto paper = ticket.GetFeature("PageMediaSize", PskNamespace());
    std::vector<std::string> pdcUserSizes;
    std::vector<std::string> seen;
    std::vector<LocalizedPrintTicketOption> list;
    for (const auto& option : Feature->Options()) {
        const std::string name = option->Name();
        // This is the name SetOption writes for a user size that has no ticket option, so it is
        // not a choice of its own.
        if (name == "CustomMediaSize") {
            continue;
        }
        // Collected before the paper-size test below, so a file entry can be tied to such an
        // option even if the paper feature lacks it.
        if (name.find("CustomDefinedPaperSize") != std::string::npos) {
            pdcUserSizes.push_back(name);
        }
        // Only the fit sizes that are also paper sizes are offered.
        const bool isPaperSize =
            paper && std::any_of(paper->Options().begin(), paper->Options().end(),
                                 [&](const auto& paperOption) { return paperOption->Name() == name; });
        if (!isPaperSize) {
            continue;
        }
        LocalizedPrintTicketOption entry(Feature, option, isInk);
        if (std::find(seen.begin(), seen.end(), entry.Name()) != seen.end()) {
            continue;
        }
        seen.push_back(entry.Name());
        // The printer's user-defined sizes are left out here; they enter the list through the file
        // entries below, which carry the user's title.
        if (name.find("CustomDefinedPaperSize") == std::string::npos) {
            list.push_back(std::move(entry));
        }
    }
    const auto file =
        YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedSizeYamlFile>(customPaperYamlFile);
    // A missing file is created for later use, and this pass adds no user sizes.
    if (!file) {
        YamlFileUiUtil::CreateUserDefinedSizeYamlFile(customPaperYamlFile);
    } else if (file->Paper && !file->Paper->empty()) {
        const auto width = ticket.GetParamRanges("PageMediaSizeMediaSizeWidth", PskNamespace());
        const auto height = ticket.GetParamRanges("PageMediaSizeMediaSizeHeight", PskNamespace());
        for (const auto& item : *file->Paper) {
            // A size outside the printer's limits is dropped, so positions in the file and in the
            // list can differ.
            if (!IsValidPaperSize(width.first, width.second, height.first, height.second, item.WidthMm,
                                  item.HeightMm)) {
                continue;
            }
            const std::string title = item.Title.value_or(std::string());
            const std::string optionName = item.OptionName.value_or(std::string());
            std::optional<LocalizedPrintTicketOption> entry;
            // A file entry whose option name the ticket also offers is bound to that option, and
            // choosing it writes the option's own name.
            if (!optionName.empty() &&
                std::find(pdcUserSizes.begin(), pdcUserSizes.end(), optionName) != pdcUserSizes.end()) {
                if (auto source = Feature->GetOption(optionName, QvpskNamespace())) {
                    entry.emplace(Feature, source, isInk);
                }
            }
            // Reached when there is no matching option or the lookup found none. Such an entry has
            // only its title, and choosing it writes "CustomMediaSize".
            if (!entry) {
                entry.emplace(title, isInk);
            }
            entry->DisplayName(title);
            list.push_back(std::move(*entry));
        }
    }
    ReplaceOptions(std::move(list));
    DefaultOption = ticket.GetDefaultOption(Featurename);
    // Comes last, because the choice searches the finished list and may fall back on
    // DefaultOption.
    SelectedOption = CreateSelectedOption();
}

// Tries the sources in order: the saved index into the user's file, the ticket's selection by name
// and namespace, the same by display name, and last the default. The result is empty when the
// default is not in the list either.
std::optional<LocalizedPrintTicketOption> FitToPaperSzieScale::CreateSelectedOption()
{
    try {
        const auto selected = Feature ? Feature->GetSelectedOption() : nullptr;
        const auto& record = PrintTicket::GetInstance().GetOnlyUISettingYamlFile();
        // An index of -1 means that no user size was saved, and the ticket decides.
        if (record && record->FitToPaperSizeSelectedIndex != -1) {
            const auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedSizeYamlFile>(
                customPaperYamlFile);
            const auto index = static_cast<std::size_t>(record->FitToPaperSizeSelectedIndex);
            // A negative index turns into a huge number in the cast, so the signed value is tested
            // as well before the file is accessed.
            if (file && file->Paper && record->FitToPaperSizeSelectedIndex >= 0 &&
                index < file->Paper->size()) {
                // The index counts file entries, not list entries, hence the search by title. With
                // sizes A, B and C in the file and B out of range, index 2 means C, although C is
                // only the second user size in the list. A title that is not listed falls through
                // to the ticket's selection.
                const std::string title = (*file->Paper)[index].Title.value_or(std::string());
                for (auto entry : m_options) {
                    if (entry.DisplayName() == title) {
                        return entry;
                    }
                }
            }
        }
        // A default the list lacks becomes the paper size the window first saw.
        if (!DefaultOption || !FindOption(*DefaultOption)) {
            if (record && record->OriginalDefaultPaperSize) {
                DefaultOption = record->OriginalDefaultPaperSize;
            }
        }
        const auto takeDefault = [&]() -> std::optional<LocalizedPrintTicketOption> {
            auto entry = DefaultOption ? FindOption(*DefaultOption) : std::nullopt;
            // The ticket is updated only for a default that stands for a real ticket option; an
            // entry known only by its title is returned without touching the ticket.
            if (entry && entry->SrcOption()) {
                Feature = PrintTicket::GetInstance().SetSelectedOption(Featurename, XmlNamespace,
                                                                       entry->SrcOption()->Name());
            }
            return entry;
        };
        // "CustomMediaSize" does not tell which user size was meant, so without a usable saved
        // index the default is taken.
        if (!selected || selected->Name() == "CustomMediaSize") {
            return takeDefault();
        }
        for (const auto& entry : m_options) {
            // Name and namespace together identify an option, as two namespaces may use the same
            // name. Entries without a ticket option are left to the display-name search below.
            if (entry.Name() == selected->Name() && entry.SrcOption() &&
                entry.XmlNamespace() == selected->XmlNamespace()) {
                return entry;
            }
        }
        for (auto entry : m_options) {
            if (entry.DisplayName() == selected->DisplayName()) {
                return entry;
            }
        }
        return takeDefault();
    } catch (const std::exception& error) {
        Base::LogUi("FitToPaperSzieScale.CreateSelectedOption", std::string("exception:") + error.what());
        // After a failure the first entry is selected, so the window still shows a choice unless
        // the list is empty.
        return m_options.empty() ? std::nullopt
                                 : std::optional<LocalizedPrintTicketOption>(m_options.front());
    }
}

void FitToPaperSzieScale::SetOption(const std::any& option)
{
    constexpr const char* logPoint = "FitToPaperSzieScale.SetOption";
    Base::LogUi(logPoint, Featurename + ":" + SelectedName(SelectedOption) + " start");
    try {
        std::optional<LocalizedPrintTicketOption> chosen;
        // The pointer form of any_cast gives null on another type instead of throwing. An unknown
        // name or any other type leaves chosen empty, and nothing is changed.
        if (const auto* entry = std::any_cast<LocalizedPrintTicketOption>(&option)) {
            chosen = *entry;
        } else if (const auto* name = std::any_cast<std::string>(&option)) {
            chosen = FindOption(*name);
        }
        if (!chosen) {
            Base::LogUi(logPoint, Featurename + ":null end");
            return;
        }
        auto& ticket = PrintTicket::GetInstance();
        const std::string written = chosen->SrcOption() ? chosen->SrcOption()->Name() : "CustomMediaSize";
        // The ticket is written before SelectedOption, so if the write throws, the model keeps its
        // previous selection.
        Feature = ticket.SetSelectedOption(Featurename, XmlNamespace, written);
        SelectedOption = chosen;
        // While a merge applies the selection again, the view model gets neither the option notice
        // nor the print profile notice.
        if (!_inMergePrintTicket && ViewModelIns) {
            ViewModelIns->ChangeOptionNoticeFromModel();
            ViewModelIns->ChangePrintProfileNoticeFromModel();
        }
        const auto standard = Tasks::PdcNames::GetPaperSizePdcNames();
        if (std::find(standard.begin(), standard.end(), chosen->Name()) == standard.end()) {
            // A size the printer does not name itself: the ticket is validated
            // (not awaited here; the window's thread goes on).
            if (MergeScheduler) {
                Base::Forget(ticket.MergePrintTicketAsync(*MergeScheduler), logPoint);
            } else {
                Base::LogUi(logPoint, "no scheduler for the ticket merge");
            }
        }
        if (!_biDirectionalModel) {
            _biDirectionalModel = GetFeatureModel<BiDirectional>();
        }
        if (_biDirectionalModel) {
            _biDirectionalModel->SetPropertyByDependFeature(Featurename);
        }
    } catch (const std::exception& error) {
        Base::LogUi(logPoint, std::string("exception:") + error.what());
    }
    Base::LogUi(logPoint, Featurename + ":" + SelectedName(SelectedOption) + " end");
}

// Applies an option on behalf of a ticket merge, as RecoverOptions does with the current
// selection. SetOption reads the flag to hold back its notices, and the flag is cleared afterwards
// so that the next choice by the user is announced again.
void FitToPaperSzieScale::SetOptionForMergePrintTicket(const std::any& option, bool flag)
{
    _inMergePrintTicket = flag;
    SetOption(option);
    _inMergePrintTicket = false;
}

Base::Task<> FitToPaperSzieScale::ChangeOption(int index, bool isExclusiveDetach)
{
    (void)isExclusiveDetach;
    if (index >= 0 && index < static_cast<int>(m_options.size())) {
        const auto& entry = m_options[static_cast<std::size_t>(index)];
        // Moving to a user size without a ticket option while the ticket already says
        // "CustomMediaSize" would write the same name again, so only the selection and the view
        // are updated. Other cases, including an index out of range, go to the base class.
        if (!entry.SrcOption() && TicketSelectedName(Featurename, XmlNamespace) == "CustomMediaSize") {
            SelectedOption = entry;
            if (ViewModelIns) {
                ViewModelIns->ChangeOptionNoticeFromModel();
            }
            co_return;
        }
    }
    co_await BaseComboBoxModel::ChangeOption(index, false);
}

void FitToPaperSzieScale::SetPropertyByDependFeature()
{
    if (!_scaling) {
        SetDependFunc();
        return;
    }
    // Shown only while the scaling mode is "FitToPaper", the counterpart of "CustomSquare" for the
    // numeric scale.
    SetViewModelVisible(ViewModelIns, SupportFeature && IsScalingSelection(_scaling, "FitToPaper"));
}

} // namespace Lumetra::Models
