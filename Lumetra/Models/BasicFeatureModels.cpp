/*
 * Handles the choices of page orientation, output colour, output quality and document type on top
 * of the shared radio button and combo box models. After a choice, the models and settings that
 * depend on it are brought into line: orientation affects the 2-up layout and the binding, colour
 * the grey and black options, and quality the ticket's resolution. Related models are fetched on
 * demand and may be absent, so they are checked before use. The icon methods work from the given
 * settings rather than from the current selection.
 */
#include "Lumetra/Models/BasicFeatureModels.h"

#include <algorithm>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/LayoutModelSupport.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Features/PrintQualityResolutionList.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"

namespace Lumetra::Models {

using Base::Model::LocalizedPrintTicketOption;

Base::Task<> Orientation::ChangeOption(const std::string& optionName)
{
    // Remembered before the base starts the change, so that SetOption can compare the old
    // orientation with the new one.
    _originalOptionName = SelectedOption ? SelectedOption->Name() : std::string();
    co_await BaseRadioButtonModel::ChangeOption(optionName);
    _originalOptionName.clear();
}

void Orientation::SetDependFunc()
{
    // The lookup is repeated at each call until all four models are found. Those still absent stay
    // null, which is why SetOption tests them one by one.
    if (!SupportFeature || !IsNullDependModels()) {
        return;
    }
    _multiplePageModel = GetFeatureModel<MultiplePage>();
    _nUpPresentationDirectionModel = GetFeatureModel<NUpPresentationDirection>();
    _duplexBookletModel = GetFeatureModel<DuplexBooklet>();
    _bindAllDocumentModel = GetFeatureModel<DuplexBookletBindType>();
}

bool Orientation::IsNullDependModels() const
{
    return !_multiplePageModel || !_nUpPresentationDirectionModel || !_duplexBookletModel ||
           !_bindAllDocumentModel;
}

void Orientation::SetOption(const std::any& option)
{
    SetDependFunc();
    // Fills in the old name only when ChangeOption has not stored one, as in a direct call. It
    // must happen before the base call, which handles the new selection.
    if (_originalOptionName.empty() && SelectedOption) {
        _originalOptionName = SelectedOption->Name();
    }
    BaseRadioButtonModel::SetOption(option);
    const std::string orientation = SelectedName(SelectedOption);
    const bool twoUp = _multiplePageModel && _multiplePageModel->SupportFeature &&
                       SelectedName(_multiplePageModel->SelectedOption) == "2in1";
    if (twoUp) {
        const bool booklet = _duplexBookletModel && _duplexBookletModel->SupportFeature &&
                             SelectedName(_duplexBookletModel->SelectedOption) == "Booklet";
        if (!booklet) {
            // 2-up turns the sheet: the layout of portrait is kept aside while
            // landscape is chosen and comes back with portrait.
            if (orientation != "Portrait") {
                // Any orientation other than portrait saves the layout, even when it was already
                // selected.
                YamlFileUiUtil::SaveDataToYaml(MultiplePage::Featurename);
            } else if (orientation != _originalOptionName) {
                // Restores only on a real change. Going from landscape to portrait loads the saved
                // layout; choosing portrait while it is already selected does not.
                YamlFileUiUtil::GetDataFromYaml(MultiplePage::Featurename, YamlIgnoreType::None);
            }
        }
        if (_nUpPresentationDirectionModel) {
            // The direction choices are refreshed for every 2-up layout, booklet included; only
            // saving and restoring are skipped for a booklet.
            _nUpPresentationDirectionModel->ChangeLocalizedOptions();
        }
    }
    if (_bindAllDocumentModel) {
        // Runs whatever the page layout is, and passes the feature name to say which setting
        // changed.
        _bindAllDocumentModel->SetPropertyByDependFeature(Featurename);
    }
    // Cleared so that the next direct call takes its own starting orientation instead of this one.
    _originalOptionName.clear();
}

bool Orientation::SelectedOptionIsPortrait() const
{
    return SelectedOption && SelectedOption->Name() == "Portrait";
}

std::string Orientation::GetLocalizedOptionName(const std::string& optionName) const
{
    // An unknown option name gives an empty text.
    auto option = FindOption(optionName);
    return option ? option->DisplayName() : std::string();
}

std::string Orientation::GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings)
{
    // Settings without an orientation are shown as portrait.
    return SettingText(settings, Featurename).value_or("Portrait");
}

const std::map<bool, std::string> OutputColor::s_optionToImageSourceDic = {
    {true, "ms-appx:///Assets/Common/clr_full.svg"},
    {false, "ms-appx:///Assets/Common/clr_gray.svg"},
};

void OutputColor::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseComboBoxModel::InitModel(viewModel);
    if (!SupportFeature) {
        return;
    }
    // The entries are changed in a copy and handed back together through ReplaceOptions. Every
    // option except Color gets the grey picture; since the map holds both true and false, at()
    // always finds an entry.
    std::vector<LocalizedPrintTicketOption> options(LocalizedOptions.begin(), LocalizedOptions.end());
    for (auto& option : options) {
        option.SetImageSource(
            s_optionToImageSourceDic.at(Exclusive::StripNamespacePrefix(option.Name()) == "Color"));
    }
    ReplaceOptions(std::move(options));
    // The selected option is held apart from the list, so it needs its picture set separately.
    if (SelectedOption) {
        SelectedOption->SetImageSource(
            s_optionToImageSourceDic.at(Exclusive::StripNamespacePrefix(SelectedOption->Name()) == "Color"));
    }
}

void OutputColor::SetDependFunc()
{
    // Both models are looked up again as long as either is missing.
    if (!_improveGrayColorModel || !_enhanceBlackPrintingModel) {
        _improveGrayColorModel = GetFeatureModel<ImproveGrayColor>();
        _enhanceBlackPrintingModel = GetFeatureModel<EnhanceBlackPrinting>();
    }
}

void OutputColor::SetOption(const std::any& option)
{
    // The base deals with the choice first, and the two dependent models are told to update
    // themselves afterwards.
    BaseComboBoxModel::SetOption(option);
    SetDependFunc();
    if (_improveGrayColorModel) {
        _improveGrayColorModel->SetPropertyByDependFeature();
    }
    if (_enhanceBlackPrintingModel) {
        _enhanceBlackPrintingModel->SetPropertyByDependFeature();
    }
}

bool OutputColor::ContainColorOption() const
{
    return std::any_of(LocalizedOptions.begin(), LocalizedOptions.end(),
                       [](const auto& option) { return option.Name() == "Color"; });
}

std::string OutputColor::GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings)
{
    // A missing setting also counts as Mono, since an empty optional does not equal "Color".
    return SettingText(settings, Featurename) == "Color" ? "Color" : "Mono";
}

void OutputQuality::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseComboBoxModel::InitModel(viewModel);
    _resolutionFeature = PrintTicket::GetInstance().GetFeature(ResolutionFeatureName, XmlNamespace);
    // Brings the resolution into line with the quality the ticket starts with, not only with later
    // choices.
    SetResolutionFeature();
}

// Chooses the resolution that goes with the selected quality and writes it to the ticket. Nothing
// is written when either feature is absent or no resolution is offered.
void OutputQuality::SetResolutionFeature()
{
    if (!Feature || !_resolutionFeature) {
        return;
    }
    const auto& resolutions = _resolutionFeature->Options();
    if (resolutions.empty()) {
        return;
    }
    std::string wanted;
    // A single offered resolution is taken as it is, whatever the quality.
    if (resolutions.size() < 2) {
        wanted = resolutions.front()->Name();
    } else {
        const std::string quality = SelectedOption && SelectedOption->SrcOption()
                                        ? SelectedOption->SrcOption()->Name()
                                        : std::string();
        // The lookup takes the shared option interface, so each platform option is wrapped; the
        // list tells it which resolutions are on offer.
        std::vector<std::shared_ptr<Tasks::Shared::IPrintTicketOption>> offered;
        offered.reserve(resolutions.size());
        for (const auto& option : resolutions) {
            offered.push_back(std::make_shared<Tasks::Shared::ExtendPrintTicketOption>(option));
        }
        const auto resolution = Tasks::PrintQualityResolutionList::GetResolutionFromPrintQuality(
            Tasks::PrintQualityResolutionList::GetPrintQualityEnumfromPdcName(quality), &offered);
        // Builds the option name from the two numbers: 600 and 600 give "DPI600x600".
        wanted = "DPI" + std::to_string(resolution.at(0)) + "x" + std::to_string(resolution.at(1));
    }
    _resolutionFeature =
        PrintTicket::GetInstance().SetSelectedOption(ResolutionFeatureName, XmlNamespace, wanted);
}

void OutputQuality::SetOption(const std::any& option)
{
    constexpr const char* logPoint = "OutputQuality.SetOption";
    Base::LogUi(logPoint,
                Featurename + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " start");
    std::optional<LocalizedPrintTicketOption> chosen;
    // Takes a whole option or the name of one. Anything else, or a name not in the list, leaves
    // chosen empty, and the method returns without changing the selection.
    if (const auto* entry = std::any_cast<LocalizedPrintTicketOption>(&option)) {
        chosen = *entry;
    } else if (const auto* name = std::any_cast<std::string>(&option)) {
        chosen = FindOption(*name);
    }
    if (!chosen) {
        Base::LogUi(logPoint, Featurename + ":null end");
        return;
    }
    try {
        SelectedOption = chosen;
        // The ticket is given the name of the underlying platform option where there is one,
        // otherwise the entry's own name.
        const std::string platformName = chosen->SrcOption() ? chosen->SrcOption()->Name() : chosen->Name();
        Feature = PrintTicket::GetInstance().SetSelectedOption(Featurename, XmlNamespace, platformName);
        if (ViewModelIns) {
            ViewModelIns->ChangeOptionNoticeFromModel();
            ViewModelIns->ChangePrintProfileNoticeFromModel();
        }
        // Has to follow the assignment of SelectedOption, from which it reads the quality.
        SetResolutionFeature();
    } catch (const std::exception& error) {
        // A std::exception ends here as a log entry and does not reach the caller; the end line is
        // still written.
        Base::LogUi(logPoint, std::string("exception:") + error.what());
    }
    Base::LogUi(logPoint,
                Featurename + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " end");
}

std::string OutputQuality::GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings)
{
    // Only an ink model set to Draft gets an icon; otherwise the name is empty.
    if (PrintTicket::GetInstance().IsInkModel() && SettingText(settings, Featurename) == "Draft") {
        return "eco";
    }
    return {};
}

Base::Task<> DocumentType::ChangeOption(int index, bool isExclusiveDetach)
{
    // The change is awaited first, so the button state is worked out after it. The cast gives null
    // when there is no view model or it has no such button, and the step is skipped.
    co_await BaseComboBoxModel::ChangeOption(index, isExclusiveDetach);
    if (auto* button = dynamic_cast<IDetailSettingButtonViewModel*>(ViewModelIns)) {
        button->ChangeDetailSettingButtonEnableProperty();
    }
}

std::string DocumentType::GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings)
{
    const auto value = SettingText(settings, Featurename);
    if (!value) {
        return {};
    }
    // Only DocumentPhoto has a different icon name; other values are used as they are.
    return *value == "DocumentPhoto" ? std::string("DocPhoto") : *value;
}

} // namespace Lumetra::Models
