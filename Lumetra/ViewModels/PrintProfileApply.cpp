// Applying a stored profile (or an imported settings map) to the option view
// models, and the rule that turns the selection back to the manual entry when
// an option moves away from the ticked profile.

#include <exception>
#include <optional>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Lumetra/ViewModels/BaseNumberBoxViewModel.h"
#include "Lumetra/ViewModels/BaseNumberTextBoxViewModel.h"
#include "Lumetra/ViewModels/BaseSelectionViewModel.h"
#include "Lumetra/ViewModels/BaseSliderViewModel.h"
#include "Lumetra/ViewModels/BaseUnitConvertNumberTextBoxViewModel.h"
#include "Lumetra/ViewModels/BaseValueEntryViewModel.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Lumetra/ViewModels/BinOptionViewModels.h"
#include "Lumetra/ViewModels/HeaderFooterOptionViewModels.h"
#include "Lumetra/ViewModels/LayoutOptionViewModels.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"
#include "Lumetra/ViewModels/WatermarkPreviewViewModels.h"
#include "Tasks/Ipp/PrintSchema.h"

namespace Lumetra::ViewModels {

namespace {

using Base::Model::BaseComboBoxModel;
using Base::Model::BaseSelectionModel;
using Base::ViewModel::IViewModel;

// Fetches the one shared instance of a type from the service locator. The pointer is not owned
// here and can be null, so test it before reading through it.
template <class T> T* Shared()
{
    return Models::ServiceLocator::Instance().GetService<T>();
}

// Cuts a stored value at its first comma: "2,abc" gives "2". Without a comma, find returns npos
// and substr keeps the whole text, so "None" stays "None" and an empty text stays empty.
std::string FirstPart(const std::string& value)
{
    return value.substr(0, value.find(','));
}

// Keeps a missing key apart from a key with an empty text, which callers treat differently.
// Comparing the result with a text is false when the key is missing, so no separate test is needed
// there.
std::optional<std::string> Value(const Tasks::Shared::YamlStringMap& map, const std::string& key)
{
    const auto found = map.find(key);
    if (found == map.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Turns the option carried by a change message into text that can be compared with a stored value;
// the number 2 becomes "2". The pointer form of any_cast returns null on another type instead of
// throwing, and it matches exact types only, which is why a const char* and each integer width
// have their own branch.
std::string OptionText(const std::any& option)
{
    if (const auto* text = std::any_cast<std::string>(&option)) {
        return *text;
    }
    if (const auto* text = std::any_cast<const char*>(&option)) {
        return *text != nullptr ? *text : "";
    }
    if (const auto* number = std::any_cast<int>(&option)) {
        return std::to_string(*number);
    }
    if (const auto* number = std::any_cast<std::int64_t>(&option)) {
        return std::to_string(*number);
    }
    // An empty option or a type not listed above becomes an empty text.
    return {};
}

// Nothing selected gives nullopt, which compares equal to a model that has no fallback option
// either.
std::optional<std::string> SelectedName(BaseSelectionModel* model)
{
    if (model == nullptr || !model->SelectedOption) {
        return std::nullopt;
    }
    return model->SelectedOption->Name();
}

// Applying a profile and checking for a move away from it both ask this function, so that a
// rotated binding edge is judged by the same rule in both places.
bool NeedRotate(const Tasks::Shared::YamlStringMap& map)
{
    return Models::PrintProfiles::IsNeedRotate(Value(map, "JobNUpAllDocumentsContiguously") == "2",
                                               Shared<Models::Orientation>());
}

// The option named `name`, else the fallback (by default the first; none on an
// empty list); set, then remembered as the option a detail page starts from.
template <class M>
void ApplyFirstOrNamed(M* model, const std::string& name,
                       std::optional<Base::Model::LocalizedPrintTicketOption> (*fallback)(
                           const BaseSelectionModel&) = nullptr)
{
    if (model == nullptr) {
        return;
    }
    auto option = model->FindOption(name);
    // The special fallback is tried before the first option, so it decides whenever the name is
    // unknown and it finds something.
    if (!option && fallback != nullptr) {
        option = fallback(*model);
    }
    if (!option && !model->Options().empty()) {
        option = model->Options().front();
    }
    if (option) {
        model->SetOption(std::any(*option));
    }
    // Runs even when the list was empty and nothing was set, so the remembered option follows the
    // model in that case too.
    model->SetInitOptionToCurrentOption();
}

// The paper size or fit-to-paper size of a stored value ("name,shown text").
void ApplyPaperSize(BaseComboBoxModel* model, const std::string& value)
{
    if (model == nullptr) {
        return;
    }
    const std::string first = FirstPart(value);
    const std::string shown = ProfileValueText(value);
    // Custom sizes are found by their shown text: a registered custom paper whose shown text
    // differs from its name, or the general "CustomMediaSize" entry. Other values are compared
    // with the option's name.
    const bool byDisplayName =
        (Models::Exclusive::IsRegistedCustomPaperSize(first) && shown != first) || first == "CustomMediaSize";
    std::optional<Base::Model::LocalizedPrintTicketOption> found;
    for (auto option : model->Options()) {
        if ((byDisplayName ? option.DisplayName() : option.Name()) == shown) {
            found = option;
            // The first match wins if two sizes carry the same text.
            break;
        }
    }
    if (found) {
        model->SetOption(std::any(*found));
    } else {
        // A size this printer does not offer falls back to the model's default, not to the size
        // selected before.
        model->SetDefaultOption();
    }
}

// A free coroutine with the model as a parameter: the pointer is copied into the coroutine's frame
// and stays valid across the wait, which a lambda's captures would not if the lambda had gone. The
// model itself must outlive the task.
Base::Task<> SwitchToManual(Models::PrintProfiles* model)
{
    co_await model->ChangeCheckedItemAsync(model->GetManualItemID());
}

// Tells whether a profile value may be written to this view model. A selection or value entry
// without a model counts as unsupported, so after a true result the caller can use
// SelectionModel() without a null test.
bool IsSupported(IViewModel* viewModel)
{
    if (auto* selection = dynamic_cast<Base::ViewModel::BaseSelectionViewModel*>(viewModel)) {
        auto* model = selection->SelectionModel();
        return model != nullptr && model->SupportFeature;
    }
    if (auto* entry = dynamic_cast<Base::ViewModel::BaseValueEntryViewModel*>(viewModel)) {
        auto* model = entry->ProfileEntryModel();
        return model != nullptr && model->SupportFeature;
    }
    // A model whose support is not a plain flag counts as supported.
    return true;
}

} // namespace

// White if the model offers it, else the last option, else nothing for an empty list.
// SetPrintTicketOption uses it as the fallback and MovesAwayFromProfile as the expected fallback;
// if the two differed, a profile just applied could look as if the user had changed it.
std::optional<Base::Model::LocalizedPrintTicketOption>
PrintProfilesSettingPageViewModel::GetColorOrLastOption(const BaseSelectionModel& model)
{
    if (auto white = model.FindOption(Models::HeaderFooterBackgroudColor::GetWhiteName())) {
        return white;
    }
    if (model.Options().empty()) {
        return std::nullopt;
    }
    return model.Options().back();
}

// Writes the settings in passes. Fonts, colours, paper sizes and watermarks go straight to their
// shared models, other keys to the view models that accept them, then pages per sheet and duplex
// are set, and at the end the view models announce their options. A key that no view model accepts
// has no effect.
void PrintProfilesSettingPageViewModel::SetPrintTicketOption(const Tasks::Shared::YamlStringMap& given)
{
    // A copy, because the duplex value may be replaced below and the caller's map must stay as it
    // is.
    Tasks::Shared::YamlStringMap map = given;
    auto& ticket = Models::PrintTicket::GetInstance();
    auto* duplex = Shared<Models::DuplexBooklet>();
    const bool duplexSupported = duplex != nullptr && duplex->SupportFeature;
    if (duplexSupported) {
        // A ticket without duplex support cannot take "Duplex", so the value becomes "None" before
        // anything reads it.
        if (!ticket.SupportDuplex() && Value(map, "JobDuplexBooklet") == "Duplex") {
            map["JobDuplexBooklet"] = "None";
        }
        // Comes after the replacement above, so a "Duplex" that was just turned into "None" also
        // sets the ticket to one-sided.
        if (Value(map, "JobDuplexBooklet") == "None") {
            ticket.SetSelectedOption("JobDuplexAllDocumentsContiguously", Tasks::PrintSchema::PRINT_TICKET_SCHEMA,
                                     "OneSided");
        }
    }
    // The presence of the copies key, whatever its value, marks the map as an import; it changes
    // how value entries are written below.
    const bool importMode = map.find("JobCopiesAllDocuments") != map.end();
    auto* bindType = Shared<Models::DuplexBookletBindType>();
    auto* outputBin = Shared<OutputBinViewModel>();

    for (const auto& [key, value] : map) {
        // The keys from here to the watermark settings are handled on the models alone; each
        // continue keeps them away from the view model loop.
        if (key == "PageFontName") {
            ApplyFirstOrNamed(Shared<Models::HeaderFooterFontName>(), value);
            continue;
        }
        if (key == "PageFontColor") {
            ApplyFirstOrNamed(Shared<Models::HeaderFooterFontColor>(), value);
            continue;
        }
        if (key == "PageBackgroudColor") {
            ApplyFirstOrNamed(Shared<Models::HeaderFooterBackgroudColor>(), value, &GetColorOrLastOption);
            continue;
        }
        if (key == "PageMediaSize") {
            ApplyPaperSize(Shared<Models::MediaSize>(), value);
            continue;
        }
        if (key == "PageFitMediaSize") {
            ApplyPaperSize(Shared<Models::FitToPaperSzieScale>(), value);
            continue;
        }
        if (key == "PageCustomWatermarkSettingsFirst") {
            ApplyFirstOrNamed(Shared<Models::CustomWatermarkSettingsFirst>(), ProfileValueText(value));
            continue;
        }
        if (key == "PageCustomWatermarkSettingsOther") {
            ApplyFirstOrNamed(Shared<Models::CustomWatermarkSettingsOther>(), ProfileValueText(value));
            continue;
        }
        // Duplex and pages per sheet are applied after this loop. The two passcode keys are not
        // applied at all.
        if (key == "JobDuplexBooklet" || key == "JobNUpAllDocumentsContiguously" || key == "JobPasscode" ||
            key == "JobPasscodeString") {
            continue;
        }
        // There is no break: each view model that accepts the key gets the value. A continue
        // inside this loop skips one view model, not the key.
        for (auto* viewModel : ControlInterfaces) {
            if (key == "JobDuplexBookletBindType" && bindType != nullptr && viewModel->IsApplicableViewModel(key)) {
                // An empty stored binding stands for the model's default, or an empty text if it
                // has none.
                std::string binding = value.empty() ? bindType->DefaultOption.value_or("") : value;
                // A booklet binding is only remembered as the booklet's starting option; this view
                // model's selection is left alone.
                if (binding.starts_with("Booklet")) {
                    bindType->BookletInitOption = binding;
                    continue;
                }
                const auto& options = bindType->Options();
                const auto at = std::find_if(options.begin(), options.end(),
                                             [&](const auto& option) { return option.Name() == binding; });
                // The binding is not among the options offered at the moment, so it is kept by
                // name, turned by 90 degrees if the layout needs it, and nothing is selected now.
                if (at == options.end()) {
                    if (NeedRotate(map)) {
                        binding = Models::DuplexBooklet::GetBindingType90DegreesRotated(true, binding);
                    }
                    bindType->DuplexInitOption = binding;
                    continue;
                }
                // The position in the current list, counted from 0: the third option gives 2. The
                // flag marks the index as set, and control then goes on to the normal selection
                // below.
                bindType->DuplexInitIndex = static_cast<std::int32_t>(at - options.begin());
                bindType->IsUpdateDuplexInitIndex = true;
            }
            // A hidden output bin keeps its present option, whatever the profile holds.
            if (key == "JobOutputBin" && viewModel->IsApplicableViewModel(key) && outputBin != nullptr &&
                !outputBin->IsVisible()) {
                continue;
            }
            if (!viewModel->IsApplicableViewModel(key) || !IsSupported(viewModel)) {
                continue;
            }
            if (auto* selection = dynamic_cast<Base::ViewModel::BaseSelectionViewModel*>(viewModel)) {
                std::string name = value;
                // The edge is turned before the lookup, since the options are searched for the
                // rotated name.
                if (key == "JobDuplexBookletBindType" && NeedRotate(map)) {
                    name = Models::DuplexBooklet::GetBindingType90DegreesRotated(true, name);
                }
                if (key == "JobNUpPresentationDirection") {
                    if (auto* direction = Shared<Models::NUpPresentationDirection>()) {
                        direction->DirectionInitOption = value;
                    }
                }
                // SelectionModel() is not null here: IsSupported has already refused a selection
                // without a model.
                if (auto option = selection->SelectionModel()->FindOption(name)) {
                    selection->SetModelByProfile(std::any(*option));
                } else {
                    // A value the printer does not offer resets the option to its default, so
                    // nothing of the former profile remains in it.
                    selection->ChangeToDefault();
                }
            } else {
                std::any given = value;
                if (importMode) {
                    // Boxes with unit conversion get imported numbers with a marker in the text:
                    // "25" is passed as "25_import".
                    if (dynamic_cast<Base::ViewModel::BaseUnitConvertNumberTextBoxViewModel*>(viewModel) != nullptr ||
                        dynamic_cast<Base::ViewModel::BaseUnitConvertNumberBoxViewModel*>(viewModel) != nullptr) {
                        given = value + "_import";
                    } else if (dynamic_cast<IDPrintCustomNameViewModel*>(viewModel) != nullptr) {
                        // An imported name may be longer than the box takes: the model cuts it.
                        given = Base::Model::ImportTextInput{value, true};
                    }
                }
                viewModel->SetModelByProfile(given);
            }
            // Must follow the change above, so that a detail page starts from the profile's option
            // and not from the one before it.
            if (auto* detail = dynamic_cast<Base::ViewModel::IDetailSettingViewModel*>(viewModel)) {
                detail->SetInitOptionToCurrentOption();
            }
        }
    }

    // One view model shows both poster and pages per sheet, so only one of the two values is
    // passed. A poster value ending in "1" gives way to pages per sheet: poster "1" with "4" pages
    // passes "4". Another poster value, such as "2", is passed itself, and without a poster key
    // neither is.
    if (auto* multiple = Shared<MultiplePageViewModel>()) {
        const auto poster = Value(map, "PagePoster");
        if (poster && poster->ends_with("1")) {
            if (const auto nUp = Value(map, "JobNUpAllDocumentsContiguously")) {
                multiple->SetModelByProfile(std::any(*nUp));
            }
        } else if (poster) {
            multiple->SetModelByProfile(std::any(*poster));
        }
    }
    // Reads the changed copy, so a "Duplex" the ticket cannot take arrives here as "None".
    if (duplexSupported) {
        if (const auto value = Value(map, "JobDuplexBooklet")) {
            if (auto* duplexViewModel = Shared<DuplexBookletViewModel>()) {
                duplexViewModel->SetModelByProfile(std::any(*value));
            }
        }
    }
    // The notices wait until all values are written, so that a view model reacting to one does not
    // meet a half-applied profile.
    for (auto* viewModel : ControlInterfaces) {
        if (dynamic_cast<WatermarkSettingPreviewTextViewModel*>(viewModel) != nullptr) {
            continue;
        }
        auto* selection = dynamic_cast<Base::ViewModel::BaseSelectionViewModel*>(viewModel);
        auto* entry = dynamic_cast<Base::ViewModel::BaseValueEntryViewModel*>(viewModel);
        // Stricter than IsSupported: a view model that is neither a selection nor a value entry
        // gets no notice here, although its value was written above.
        const bool supported = (selection != nullptr && selection->SelectionModel() != nullptr &&
                                selection->SelectionModel()->SupportFeature) ||
                               (entry != nullptr && entry->ProfileEntryModel() != nullptr &&
                                entry->ProfileEntryModel()->SupportFeature);
        if (supported) {
            viewModel->ChangeOptionNoticeFromModel();
        }
    }
}

// Tells whether the new option contradicts the ticked profile. Each keyword repeats the conversion
// and fallback used when the profile was applied, because a plain text comparison would take a
// converted or replaced value for a change by the user. A new rule in SetPrintTicketOption may
// need its counterpart here.
bool PrintProfilesSettingPageViewModel::MovesAwayFromProfile(const std::string& keyword, const std::string& stored,
                                                            const std::string& option,
                                                            const Tasks::Shared::YamlStringMap& profile)
{
    // The stored value differs, and either the printer offers it or the model
    // is away from its fallback.
    const auto differs = [&](BaseSelectionModel* model, const std::string& expected,
                             const std::optional<std::string>& fallback) {
        if (expected == option) {
            return false;
        }
        if (model == nullptr) {
            return true;
        }
        // If the profile names a font this printer lacks, applying it selects a fallback. The
        // texts then differ, but the model still stands on that fallback, so this is no move. Once
        // another option is selected, it is one.
        return model->FindOption(expected).has_value() || SelectedName(model) != fallback;
    };
    // The same last resort as in ApplyFirstOrNamed, for the models it sets without a fallback
    // function.
    const auto first = [](BaseSelectionModel* model) -> std::optional<std::string> {
        if (model == nullptr || model->Options().empty()) {
            return std::nullopt;
        }
        return model->Options().front().Name();
    };
    if (keyword == "JobNUpAllDocumentsContiguously") {
        // Stored counts are numbers, while the option uses names: "1" is compared as "Normal" and
        // "4" as "4in1".
        const std::string part = FirstPart(stored);
        return (part == "1" ? std::string("Normal") : part + "in1") != option;
    }
    if (keyword == "PageMediaSize") {
        auto* model = Shared<Models::MediaSize>();
        return differs(model, ProfileValueText(stored), model ? model->DefaultOption : std::nullopt);
    }
    if (keyword == "PageFitMediaSize") {
        auto* model = Shared<Models::FitToPaperSzieScale>();
        return differs(model, ProfileValueText(stored), model ? model->DefaultOption : std::nullopt);
    }
    if (keyword == "PageMediaType" || keyword == "JobInputBin" || keyword == "PageFontName" ||
        keyword == "JobOutputBin") {
        BaseSelectionModel* model = nullptr;
        // Takes the model of the first selection view model that accepts the keyword. If none
        // does, the model stays null and a differing text counts as a move.
        for (auto* viewModel : ControlInterfaces) {
            auto* selection = dynamic_cast<Base::ViewModel::BaseSelectionViewModel*>(viewModel);
            if (selection != nullptr && viewModel->IsApplicableViewModel(keyword)) {
                model = selection->SelectionModel();
                break;
            }
        }
        // The font name is applied to its shared model directly, so that model is used when no
        // view model offers one.
        if (keyword == "PageFontName" && model == nullptr) {
            model = Shared<Models::HeaderFooterFontName>();
        }
        std::string expected = stored;
        // With one bin or none there is no choice to make, so the default is expected instead of
        // the stored bin.
        if (keyword == "JobOutputBin" && model != nullptr && model->Options().size() <= 1) {
            expected = model->DefaultOption.value_or("");
        }
        return differs(model, expected, model ? model->DefaultOption : std::nullopt);
    }
    if (keyword == "PageCustomWatermarkSettingsFirst") {
        auto* model = Shared<Models::CustomWatermarkSettingsFirst>();
        return differs(model, ProfileValueText(stored), first(model));
    }
    if (keyword == "PageCustomWatermarkSettingsOther") {
        auto* model = Shared<Models::CustomWatermarkSettingsOther>();
        return differs(model, ProfileValueText(stored), first(model));
    }
    if (keyword == "PageFontColor") {
        auto* model = Shared<Models::HeaderFooterFontColor>();
        return differs(model, stored, first(model));
    }
    if (keyword == "PageBackgroudColor") {
        auto* model = Shared<Models::HeaderFooterBackgroudColor>();
        std::optional<std::string> fallback;
        if (model != nullptr) {
            if (const auto option = GetColorOrLastOption(*model)) {
                fallback = option->Name();
            }
        }
        return differs(model, stored, fallback);
    }
    if (keyword == "JobDuplexBooklet") {
        std::string expected = FirstPart(stored);
        // An empty stored value means the model's default. Without duplex support there is nothing
        // to compare, so it is no move.
        if (stored.empty()) {
            auto* duplex = Shared<Models::DuplexBooklet>();
            if (duplex == nullptr || !duplex->SupportFeature) {
                return false;
            }
            expected = duplex->DefaultOption.value_or("");
        }
        return expected != option;
    }
    if (keyword == "JobDuplexBookletBindType") {
        const auto duplexValue = Value(profile, "JobDuplexBooklet");
        const bool noTwoSided = !duplexValue || duplexValue->empty() || duplexValue->starts_with("None");
        auto* duplex = Shared<Models::DuplexBooklet>();
        const bool duplexOff = duplex == nullptr || !duplex->SupportFeature || duplex->DefaultOption == "None";
        // The binding edge has no meaning when the profile is one-sided and duplex is unsupported
        // or defaults to "None"; both must hold. An empty stored edge is also never a move.
        if ((noTwoSided && duplexOff) || stored.empty()) {
            return false;
        }
        std::string expected = stored;
        // Booklet bindings are not rotated; other edges are turned as they were when the profile
        // was applied.
        if (!stored.starts_with("Booklet") && NeedRotate(profile)) {
            expected = Models::DuplexBooklet::GetBindingType90DegreesRotated(true, stored);
        }
        return expected != option;
    }
    if (keyword == "JobColorMode") {
        auto* color = Shared<Models::ColorMode>();
        // On a printer that offers no "Auto", a profile with "Auto" ends up as "Normal", so that
        // pair is accepted as equal.
        if (option == "Normal" && stored == "Auto" && color != nullptr && color->SupportFeature &&
            !color->FindOption("Auto")) {
            return false;
        }
        return stored != option;
    }
    // For the remaining keywords an empty stored value sets no expectation, so no option can move
    // away from it.
    return !stored.empty() && stored != option;
}

// Runs when an option changes and returns the selection to the manual entry if the ticked profile
// no longer describes the settings.
void PrintProfilesSettingPageViewModel::ItemChangedMessageHandler(const Models::PrintProfileFeatureOptionUpdate& message)
{
    if (Model == nullptr) {
        return;
    }
    const std::int32_t ticked = Model->GetSelectedItemID();
    const std::string& keyword = message.FeatureNodeName;
    // Nothing needs to change when no profile is ticked, when the manual entry already is, or for
    // copies and orientation, which do not count as part of a profile here.
    if (ticked < 0 || ticked == Model->GetManualItemID() || keyword == "JobCopiesAllDocuments" ||
        keyword == "PageOrientation") {
        return;
    }
    try {
        // Binding the reference to the member keeps the whole result alive to the end of the
        // block, even if the call returns it by value.
        const auto& profile = Model->GetPrintProfileYaml(ticked).SettingInfos;
        const auto stored = Value(profile, keyword);
        // A profile that does not store this option cannot be contradicted by it.
        if (!stored) {
            return;
        }
        if (MovesAwayFromProfile(keyword, *stored, OptionText(message.OptionNodeName), profile)) {
            // This handler returns nothing to wait on, so the switch is started and its task
            // handed to Forget.
            Base::Forget(SwitchToManual(Model), "PrintProfilesSettingPageViewModel.ItemChangedMessageHandler");
        }
    } catch (const std::exception& error) {
        Base::LogUi("PrintProfilesSettingPageViewModel.ItemChangedMessageHandler", error.what());
    }
}

} // namespace Lumetra::ViewModels
