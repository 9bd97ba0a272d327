/*
 * Turns the settings page's watermark choices into ticket settings and keeps the dependent boxes
 * in step. Initialising a page choice first rewrites the region's watermark file in the current
 * language, then reads it back to build the options, and only then matches the ticket's Base64
 * parameter against them. A later change stores the selection, writes it to the ticket, notifies
 * the view models and finally lets the dependent models follow: the first-page choice drives the
 * outline box, and the outline box drives the layout order. Models find each other through
 * GetFeatureModel, keep the pointers and test them for null before use. Starting values are kept
 * apart from the selection, so a cancel can replay them through the normal change path.
 */
#include "Lumetra/Models/WatermarkSettings.h"

#include <filesystem>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Lumetra/Models/WatermarkPreview.h"
#include "Lumetra/Models/WatermarkSupport.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/CustomFunctions/SystemFontList.h"
#include "Tasks/CustomFunctions/TicketText.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::Models {

namespace {

using Tasks::Shared::LogName;
using Tasks::Shared::WatermarkYamlFile;
using Tasks::Shared::YamlFileUtil;

// The string map that holds the samples' titles, texts, fonts and sizes. It has the same name as
// the first-page feature, but its strings localize the records that both page choices list.
constexpr const char* kSampleMap = "PageCustomWatermarkSettingsFirst";

// The region's file with the samples' texts in the region's language. A
// missing file is made with the no-watermark record alone; a damaged one is
// left for the edit page's next save to write whole.
void LocalizeRegionFile(const std::string& language)
{
    const std::string path = WatermarkYamlFilePath();
    // Held from the existence check to the save, so that another holder of this lock cannot change
    // the file between the read and the write and have its change overwritten.
    YamlFileUtil::UpdateLock lock(LogName::USERINTERFACE, path);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        YamlFileUiUtil::CreateWatermarkYamlFile(path);
        return;
    }
    auto file = YamlFileUtil::GetYamlContentFromPath<WatermarkYamlFile>(LogName::USERINTERFACE, path);
    if (!file || !file->Watermark || file->Watermark->empty()) {
        return;
    }
    const auto& texts = Tasks::Shared::Localization::GetInstance();
    for (auto& record : *file->Watermark) {
        // A record without a LangKey falls through both branches below and keeps its title, text,
        // font and size in every language.
        const std::string key = record.LangKey.value_or("");
        if (key == "None") {
            record.Title = texts.LoadSpecificString("Settings", "None", language);
            record.Font = texts.LoadSpecificString(kSampleMap, "CONFIDENTIALFont", language);
        } else if (!key.empty()) {
            // The key is also the stem of the other string names: "CONFIDENTIAL" gives the title,
            // and "CONFIDENTIALText", "CONFIDENTIALFont" and "CONFIDENTIALSize" give the rest.
            record.Title = texts.LoadSpecificString(kSampleMap, key, language);
            record.Text = texts.LoadSpecificString(kSampleMap, key + "Text", language);
            record.Font = texts.LoadSpecificString(kSampleMap, key + "Font", language);
            // A size that is not a number keeps the record's size.
            if (const auto size = Platform::Text::ParseInt32(
                    texts.LoadSpecificString(kSampleMap, key + "Size", language))) {
                record.Size = *size;
            }
        }
    }
    YamlFileUiUtil::SaveYamlContentFromPath(path, *file);
}
} // namespace

// ---- WatermarkCommon

void WatermarkCommon::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseCheckBoxModel::InitModel(viewModel);
    // Runs after the base initialisation so that the version has the last word. The gate can only
    // withdraw support, never grant it.
    if (!IsOfferedOnVersion(DeviceFamilyVersion())) {
        SupportFeature = false;
    }
}

// The major part sits in bits 48 to 63 and the build in bits 16 to 31; the casts to 16 bits drop
// everything above. Version 10 with build 19045 is refused, 10 with build 22000 is accepted, and
// any major other than 10 passes whatever its build.
bool WatermarkCommon::IsOfferedOnVersion(std::uint64_t packedVersion)
{
    const auto major = static_cast<std::uint16_t>(packedVersion >> 48);
    const auto build = static_cast<std::uint16_t>(packedVersion >> 16);
    return !(major == 10 && build < 22000);
}

std::uint64_t WatermarkCommon::DeviceFamilyVersion()
{
    // Version 10.0, build 22000: the first that offers watermarks.
    return (std::uint64_t{10} << 48) | (std::uint64_t{22000} << 16);
}

// ---- WatermarkCustomSettings

void WatermarkCustomSettings::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseCheckBoxModel::InitModel(viewModel);
    if (SupportFeature) {
        _initOption = IsCheckedToOption(IsChecked());
    }
}

void WatermarkCustomSettings::SetDependFunc()
{
    if (!_customWatermarkSettingsOtherMdoel) {
        _customWatermarkSettingsOtherMdoel = GetFeatureModel<CustomWatermarkSettingsOther>();
    }
}

// The base stores the new state before the other-pages choice follows, because that choice enables
// itself from this box's IsChecked(). The main watermark check box is then told to refresh, if it
// has a view model.
void WatermarkCustomSettings::SetOption(const std::any& option)
{
    SetDependFunc();
    BaseCheckBoxModel::SetOption(option);
    LetModelsFollow(_customWatermarkSettingsOtherMdoel);
    if (auto* common = GetFeatureModel<WatermarkCommon>(); common && common->ViewModelIns) {
        common->ViewModelIns->ChangeOptionNoticeFromModel();
    }
}

// With no starting option the box goes back to unchecked. The change goes through IsCheckedChanged
// rather than straight into the selection.
void WatermarkCustomSettings::SetOptionToInitOption()
{
    const bool isChecked = _initOption && _initOption->Name() == BoolToOptionName[true];
    Base::Forget(IsCheckedChanged(isChecked, false), "WatermarkCustomSettings.SetOptionToInitOption");
}

void WatermarkCustomSettings::SetInitOptionToCurrentOption()
{
    _initOption = IsCheckedToOption(IsChecked());
}

// ---- WatermarkLayoutOrder

void WatermarkLayoutOrder::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseCheckBoxModel::InitModel(viewModel);
    if (SupportFeature) {
        _initOption = IsCheckedToOption(IsChecked());
    }
}

void WatermarkLayoutOrder::SetDependFunc()
{
    _watermarkOutlineTxt = GetFeatureModel<WatermarkOutlineTxt>();
    SetPropertyByDependFeature();
}

// While the text is outlined, the order is forced to the front and the box is disabled. Clearing
// the outline enables the box again but does not bring back the earlier order, so the foreground
// choice stays until it is changed. Nothing happens unless both this feature and the outline
// feature are supported.
void WatermarkLayoutOrder::SetPropertyByDependFeature()
{
    if (!_watermarkOutlineTxt) {
        _watermarkOutlineTxt = GetFeatureModel<WatermarkOutlineTxt>();
    }
    if (!SupportFeature || !_watermarkOutlineTxt || !_watermarkOutlineTxt->SupportFeature) {
        return;
    }
    const bool outlined = _watermarkOutlineTxt->IsChecked();
    if (outlined) {
        if (const auto front = IsCheckedToOption(true)) {
            SetOption(*front);
        }
    }
    SetViewModelEnabled(ViewModelIns, !outlined);
}

void WatermarkLayoutOrder::SetOptionToInitOption()
{
    const bool isChecked = _initOption && _initOption->Name() == BoolToOptionName[true];
    Base::Forget(IsCheckedChanged(isChecked, false), "WatermarkLayoutOrder.SetOptionToInitOption");
}

void WatermarkLayoutOrder::SetInitOptionToCurrentOption()
{
    _initOption = IsCheckedToOption(IsChecked());
}

// ---- WatermarkOutlineTxt

void WatermarkOutlineTxt::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseCheckBoxModel::InitModel(viewModel);
    if (SupportFeature) {
        // Without a selected option the starting value stays empty, which SetOptionToInitOption
        // treats as unchecked.
        _initOption = SelectedOption ? IsCheckedToOption(IsChecked()) : std::nullopt;
    }
}

// The layout order is looked up first and follows last, since it reads this box's IsChecked() to
// decide whether to force the front position.
void WatermarkOutlineTxt::SetOption(const std::any& option)
{
    if (!_watermarkLayoutOrderModel) {
        _watermarkLayoutOrderModel = GetFeatureModel<WatermarkLayoutOrder>();
    }
    BaseCheckBoxModel::SetOption(option);
    LetModelsFollow(_watermarkLayoutOrderModel);
}

void WatermarkOutlineTxt::SetDependFunc()
{
    if (!_customWatermarkSettingsFirstModel) {
        _customWatermarkSettingsFirstModel = GetFeatureModel<CustomWatermarkSettingsFirst>();
    }
    if (!_watermarkLayoutOrderModel) {
        _watermarkLayoutOrderModel = GetFeatureModel<WatermarkLayoutOrder>();
    }
    SetPropertyByDependFeature();
}

// Looks up the chosen first-page watermark in the region's file and lets its style decide. The box
// is enabled beforehand, so it stays enabled when the file cannot be read, nothing is chosen or no
// record has the title. The file is read again on each call, so edits saved in the meantime count.
void WatermarkOutlineTxt::SetPropertyByDependFeature()
{
    if (!_customWatermarkSettingsFirstModel) {
        _customWatermarkSettingsFirstModel = GetFeatureModel<CustomWatermarkSettingsFirst>();
    }
    if (!_watermarkLayoutOrderModel) {
        _watermarkLayoutOrderModel = GetFeatureModel<WatermarkLayoutOrder>();
    }
    if (!SupportFeature || !_customWatermarkSettingsFirstModel ||
        !_customWatermarkSettingsFirstModel->SupportFeature) {
        return;
    }
    SetViewModelEnabled(ViewModelIns, true);
    const auto file = ReadWatermarkYamlFile();
    const auto& choice = _customWatermarkSettingsFirstModel->SelectedOption;
    if (!file || !file->Watermark || !choice) {
        return;
    }
    auto chosen = *choice;
    // The display name is compared, not the option name: the no-watermark option is named "None",
    // while its record carries the localized title, which is also the option's display name.
    const std::string title = chosen.DisplayName();
    for (const auto& record : *file->Watermark) {
        if (record.Title.value_or("") != title) {
            continue;
        }
        // Any style containing "Text" counts as a text watermark. Other styles, and a missing one,
        // disable the box and also uncheck it, so that no outline setting lingers for a picture.
        // The first record with the title decides; later ones with the same title are not looked
        // at.
        if (record.WatermarkStyle.value_or("").find("Text") != std::string::npos) {
            SetViewModelEnabled(ViewModelIns, true);
        } else {
            SetViewModelEnabled(ViewModelIns, false);
            Base::Forget(IsCheckedChanged(false, false), "WatermarkOutlineTxt.SetPropertyByDependFeature");
        }
        return;
    }
}

void WatermarkOutlineTxt::SetOptionToInitOption()
{
    const bool isChecked = _initOption && _initOption->Name() == BoolToOptionName[true];
    Base::Forget(IsCheckedChanged(isChecked, false), "WatermarkOutlineTxt.SetOptionToInitOption");
}

void WatermarkOutlineTxt::SetInitOptionToCurrentOption()
{
    _initOption = SelectedOption ? IsCheckedToOption(IsChecked()) : std::nullopt;
}

// ---- the first-page and other-pages choices

std::string CustomWatermarkSettingsChoice::LogPoint(const char* operation) const
{
    return (Featurename == "PageCustomWatermarkSettingsFirst"
                ? std::string("CustomWatermarkSettingsFirst.")
                : std::string("CustomWatermarkSettingsOther.")) +
           operation;
}

// The order of steps matters: the file is localized before it is read, so the options carry titles
// in the current language, and the options are replaced before the selection is made, because
// CreateSelectedOption searches them.
void CustomWatermarkSettingsChoice::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    if (!ticket.GetParamInitializer(Featurename, XmlNamespace)) {
        // A ticket without the parameter still supports the choice if it has the watermark
        // feature; the parameter is then created with its default text. Without that feature the
        // method stops here and leaves the options and selection as they were.
        if (!ticket.GetFeature("PageWatermark", PskNamespace())) {
            SupportFeature = false;
            return;
        }
        ticket.SetParameterInitializer(Featurename, XmlNamespace, ticket.GetDefaultParamText(Featurename));
    }
    SupportFeature = true;
    _isInkModel = ticket.IsInkModel();
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Featurename, _isInkModel);
    const std::string region = Tasks::Shared::Localization::GetInstance().GetCountryRegion();
    const std::string language = Tasks::CustomFunctions::RegionLanguage(region);
    LocalizeRegionFile(language);
    std::vector<LocalizedPrintTicketOption> options;
    const auto file = ReadWatermarkYamlFile();
    const auto noneOption = [&] {
        LocalizedPrintTicketOption none("None", _isInkModel);
        none.DisplayName(
            Tasks::Shared::Localization::GetInstance().LoadSpecificString("Settings", "None", language));
        return none;
    };
    if (file && file->Watermark) {
        for (const auto& record : *file->Watermark) {
            // The no-watermark record gets the fixed name "None", so its ticket value does not
            // depend on the language. Other options are named by their title, so a stored name can
            // stop matching once the titles are localized differently.
            if (record.LangKey.value_or("") == "None") {
                options.push_back(noneOption());
            } else {
                options.emplace_back(record.Title.value_or(""), _isInkModel);
            }
        }
    } else {
        // A damaged file offers no watermark until it is saved again.
        options.push_back(noneOption());
    }
    ReplaceOptions(std::move(options));
    SelectedOption = CreateSelectedOption();
    const auto& onlyUi = ticket.GetOnlyUISettingYamlFile();
    const auto& stored = Featurename == "PageCustomWatermarkSettingsFirst"
                             ? (onlyUi ? onlyUi->PageCustomWatermarkSettingsFirst : std::nullopt)
                             : (onlyUi ? onlyUi->PageCustomWatermarkSettingsOther : std::nullopt);
    // A non-empty value from the UI-only settings wins over the ticket's default.
    DefaultOption = stored && !stored->empty() ? stored : ticket.GetDefaultOption(Featurename);
    _initOption = SelectedOption;
}

// InitModel overwrites the starting choice with the current selection, so it is saved before the
// call and put back after it.
void CustomWatermarkSettingsChoice::ReloadOptions(Base::ViewModel::IViewModel* viewModel)
{
    const auto starting = _initOption;
    InitModel(viewModel);
    _initOption = starting;
}

// Decodes the parameter and accepts it only if exactly one option has that name. With two records
// titled "Draft" the count is 2, so the name is ambiguous and the fallback position is used, as it
// is for an unknown name or undecodable text. An empty parameter takes the fallback without a log
// entry. No options give no selection.
std::optional<LocalizedPrintTicketOption> CustomWatermarkSettingsChoice::CreateSelectedOption()
{
    if (m_options.empty()) {
        return std::nullopt;
    }
    const auto initializer = PrintTicket::GetInstance().GetParamInitializer(Featurename, XmlNamespace);
    const std::string text = Base::Model::Detail::TextOf(initializer);
    if (!text.empty()) {
        const auto name = Tasks::CustomFunctions::TicketText::DecodeUtf16Base64(text);
        const LocalizedPrintTicketOption* found = nullptr;
        int count = 0;
        if (name) {
            for (const auto& option : m_options) {
                if (option.Name() == *name) {
                    found = &option;
                    ++count;
                }
            }
        }
        if (count == 1) {
            return *found;
        }
        Base::LogUi(LogPoint("CreateSelectedOption"), name ? "exception:no single option named " + *name
                                                           : "exception:the name is not Base64 text");
    }
    return m_options[static_cast<std::size_t>(FallbackPosition())];
}

// An option object is taken as it is, without a check against the list. A name must be found in
// the list; an unknown one keeps the current selection, which is then written and announced again.
// Any other type returns before the ticket is touched. The ticket is written before the view
// models and dependent models are told.
void CustomWatermarkSettingsChoice::SetOption(const std::any& option)
{
    const std::string log = LogPoint("SetOption");
    Base::LogUi(log,
                Featurename + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " start");
    SetDependFunc();
    if (const auto* entry = std::any_cast<LocalizedPrintTicketOption>(&option)) {
        SelectedOption = *entry;
    } else if (const auto* name = std::any_cast<std::string>(&option)) {
        if (auto found = FindOption(*name)) {
            SelectedOption = found;
        }
    } else {
        Base::LogUi(log, Featurename + ":null end");
        return;
    }
    PrintTicket::GetInstance().SetParameterInitializer(
        Featurename, XmlNamespace,
        PrintTicket::EncodeText(SelectedOption ? SelectedOption->Name() : std::string()));
    if (ViewModelIns) {
        ViewModelIns->ChangeOptionNoticeFromModel();
        ViewModelIns->ChangePrintProfileNoticeFromModel();
    }
    AfterSelection();
    Base::LogUi(log, Featurename + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " end");
}

// An index outside the list changes neither selection nor ticket, but the watermark check box is
// still told to refresh.
Base::Task<> CustomWatermarkSettingsChoice::ChangeOption(int index, bool /*isExclusiveDetach*/)
{
    SetDependFunc();
    if (index >= 0 && index < static_cast<int>(m_options.size())) {
        SelectedOption = m_options[static_cast<std::size_t>(index)];
        SetOption(*SelectedOption);
    }
    if (auto* checkBox = WatermarkCheckBoxViewModel()) {
        checkBox->ChangeOptionNoticeFromModel();
    }
    co_return;
}

// The starting option is searched by name, since ReloadOptions may have rebuilt the list and moved
// it. If it is gone, the subclass picks the position. Going through ChangeOption brings the ticket
// and the dependent models back as well.
void CustomWatermarkSettingsChoice::SetOptionToInitOption()
{
    if (m_options.empty()) {
        return;
    }
    int position = -1;
    if (_initOption) {
        for (std::size_t i = 0; i < m_options.size(); ++i) {
            if (m_options[i].Name() == _initOption->Name()) {
                position = static_cast<int>(i);
                break;
            }
        }
    }
    if (position == -1) {
        position = InitFallbackPosition();
    }
    Base::Forget(ChangeOption(position, false), LogPoint("SetOptionToInitOption"));
}

// Null when the check-box model is absent or has no view model yet, so callers must test the
// result.
Base::ViewModel::IViewModel* CustomWatermarkSettingsChoice::WatermarkCheckBoxViewModel() const
{
    auto* common = GetFeatureModel<WatermarkCommon>();
    return common ? common->ViewModelIns : nullptr;
}

void CustomWatermarkSettingsFirst::SetDependFunc()
{
    if (!_watermarkOutlineTxtModel) {
        _watermarkOutlineTxtModel = GetFeatureModel<WatermarkOutlineTxt>();
    }
    if (!_watermarkSettingPreviewTextModel) {
        _watermarkSettingPreviewTextModel = GetFeatureModel<WatermarkSettingPreviewText>();
    }
    if (!_selectedWatermarkModel) {
        _selectedWatermarkModel = GetFeatureModel<SelectedWatermark>();
    }
}

// Prefers a real watermark: with the options "None", "Draft", "Secret" it returns 1, and with
// "None" alone it returns 0.
int CustomWatermarkSettingsFirst::InitFallbackPosition() const
{
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i].Name() != "None") {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// The watermark list is one position behind the choices: choice 3 selects entry 2, while choices 0
// and 1 both select entry 0. The list is moved only when it has a view model.
void CustomWatermarkSettingsFirst::AfterSelection()
{
    LetModelsFollow(_watermarkOutlineTxtModel, _watermarkSettingPreviewTextModel);
    if (_selectedWatermarkModel && _selectedWatermarkModel->ViewModelIns) {
        const int position = SelectedIndex();
        _selectedWatermarkModel->ChangeOption(position > 0 ? position - 1 : 0);
    }
}

void CustomWatermarkSettingsOther::SetDependFunc()
{
    if (!_watermarkCustomSettingsModel) {
        _watermarkCustomSettingsModel = GetFeatureModel<WatermarkCustomSettings>();
    }
}

// Resolves the dependency itself, so it also works when called before SetDependFunc. Only the
// enabled state changes; the chosen watermark is kept while the box is off.
void CustomWatermarkSettingsOther::SetPropertyByDependFeature()
{
    SetDependFunc();
    if (_watermarkCustomSettingsModel) {
        SetViewModelEnabled(ViewModelIns, _watermarkCustomSettingsModel->IsChecked());
    }
}

} // namespace Lumetra::Models
