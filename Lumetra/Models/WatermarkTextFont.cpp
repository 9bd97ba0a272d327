// The watermark's style (text or picture), its text and the text's font name,
// style and size, and what the number boxes of the edit page share.

#include <algorithm>
#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Lumetra/Models/WatermarkPreview.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Text/CultureCompare.h"
#include "Platform/Text/FontCatalog.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/CustomFunctions/SystemFontList.h"
#include "Tasks/CustomFunctions/TicketText.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::Models {

namespace {

// Returns the static pointer by reference so that SetFontCatalogForTesting can assign to it. It is
// null until then, and InitModel passes it on in either state.
std::shared_ptr<const Platform::Fonts::Catalog>& FontCatalogForTesting()
{
    static std::shared_ptr<const Platform::Fonts::Catalog> catalog;
    return catalog;
}
} // namespace

// Gives null both for a null view model and for one that does not implement IWatermarkViewModel,
// so callers test the result before each use.
IWatermarkViewModel* WatermarkViewModelOf(Base::ViewModel::IViewModel* viewModel)
{
    return dynamic_cast<IWatermarkViewModel*>(viewModel);
}

// Shared by the controls of both styles: forText is true for a control of the text style and false
// for one of the picture style. With a picture chosen, false equals false and a picture control is
// shown. With no style selected IsUseTextSelected is also false, so the picture controls are the
// ones shown.
void ShowForWatermarkStyle(Base::ViewModel::IViewModel* viewModel, const WatermarkStyle& style,
                           SelectedWatermark& selected, bool forText)
{
    const bool shown = style.IsUseTextSelected() == forText;
    SetViewModelVisible(viewModel, shown);
    // A hidden control keeps its enabled state; it is set again when the style makes the control
    // visible.
    if (shown) {
        SetViewModelEnabled(viewModel, selected.IsSelectedEditable());
    }
}

// Applies an option read from a record without calling the model's SetOption. For WatermarkStyle
// that call would write the value back into the record and make all the dependent models follow. A
// name with no matching option is logged and leaves both ticket and selection as they were.
void SelectRecordOption(Base::Model::BaseRadioButtonModel& model, const std::string& name,
                        const char* logPoint)
{
    if (auto option = model.FindOption(name)) {
        model.Feature = PrintTicket::GetInstance().SetSelectedOption(model.GetFeatureName(),
                                                                     model.GetXmlNamespace(), name);
        model.SelectedOption = option;
        if (model.ViewModelIns) {
            model.ViewModelIns->ChangeOptionNoticeFromModel();
        }
    } else {
        Base::LogUi(logPoint, "exception:no option named " + name);
    }
}

// Writes a text value for the selected record, through the list's two update calls. Nothing
// happens without a list, without a selection, or when the selected ID is no longer in
// SaveWatermark(), so controls can call it before a record exists.
void WriteSelectedRecordField(SelectedWatermark* list, WartermarkSetting field, const std::string& value)
{
    if (list == nullptr) {
        return;
    }
    if (const auto id = list->SelectedId(); id && SelectedWatermark::SaveWatermark().Contains(*id)) {
        list->SetWartermark(*id, field, value);
        list->UpdateWartermarkSettings(*id, field, value);
    }
}

void SelectAndSetOption(Base::Model::BaseComboBoxModel& model, int index)
{
    const auto& options = model.Options();
    // An index of -1, as a combo box without a selection reports, is ignored. The size is cast to
    // int because comparing -1 with an unsigned size would turn it into a huge number.
    if (index >= 0 && index < static_cast<int>(options.size())) {
        model.SelectedOption = options[static_cast<std::size_t>(index)];
        model.SetOption(*model.SelectedOption);
    }
}

// ---- the controls of a record

template <class Control> void WatermarkRecordModel<Control>::SetDependFunc()
{
    LookUpDependModelsAndFollow(*this, _selectedWatermarkModel, _watermarkPreviewTextModel,
                                _watermarkStyleModel);
}

template <class Control> bool WatermarkRecordModel<Control>::IsNullDependModels() const
{
    return IsAnyDependModelNull(_selectedWatermarkModel, _watermarkPreviewTextModel, _watermarkStyleModel);
}

// The template's member functions are defined in this source file, so other source files can link
// only against the base types instantiated here. A control with another base needs its own line.
template class WatermarkRecordModel<Base::Model::BaseTextBoxModel>;
template class WatermarkRecordModel<Base::Model::BaseComboBoxModel>;
template class WatermarkRecordModel<Base::Model::BaseNumberTextBoxModel>;

// ---- WatermarkStyle

void WatermarkStyle::SetDependFunc()
{
    // IsNullDependModels tests this same set of pointers. A model added here must be added there
    // too, and to the call in SetOption if it has to follow a change of style.
    _selectedWatermarkModel = GetFeatureModel<SelectedWatermark>();
    _watermarkPreviewTextModel = GetFeatureModel<WatermarkPreviewText>();
    _watermarkAngleModel = GetFeatureModel<WatermarkAngle>();
    _watermarkTextModel = GetFeatureModel<WatermarkText>();
    _watermarkFontNameModel = GetFeatureModel<WatermarkFontName>();
    _watermarkFontStyleModel = GetFeatureModel<WatermarkFontStyle>();
    _watermarkFontSizeModel = GetFeatureModel<WatermarkFontSize>();
    _watermarkDarknessModel = GetFeatureModel<WatermarkDarkness>();
    _watermarkFontColorModel = GetFeatureModel<WatermarkFontColor>();
    _watermarkFileNameModel = GetFeatureModel<WatermarkFileName>();
    _watermarkScalingModel = GetFeatureModel<WatermarkScaling>();
    _watermarkLightnessModel = GetFeatureModel<BmpLightness>();
}

bool WatermarkStyle::IsNullDependModels() const
{
    return !_selectedWatermarkModel || !_watermarkPreviewTextModel || !_watermarkAngleModel ||
           !_watermarkTextModel || !_watermarkFontNameModel || !_watermarkFontStyleModel ||
           !_watermarkFontSizeModel || !_watermarkDarknessModel || !_watermarkFontColorModel ||
           !_watermarkFileNameModel || !_watermarkScalingModel || !_watermarkLightnessModel;
}

bool WatermarkStyle::IsUseImageFileSelected() const
{
    // False also when nothing is selected, so a false result does not mean that the text style is
    // chosen.
    return SelectedOption && IsUseImageFileSelected(SelectedOption->Name());
}

bool WatermarkStyle::IsUseImageFileSelected(const std::string& optionName)
{
    // A case-sensitive search for part of the name, unlike the text style, which is compared with
    // its whole name.
    return optionName.find("File") != std::string::npos;
}

bool WatermarkStyle::IsUseTextSelected() const
{
    return SelectedOption && SelectedOption->Name() == "UseText";
}

void WatermarkStyle::SetPropertyByDependFeature()
{
    if (LookUpMissingDependModels(*this)) {
        return;
    }
    auto* record = _selectedWatermarkModel->SelectedRecord();
    if (!SelectedWatermark::SaveWatermark().empty() && record != nullptr) {
        // The record holds the style with a blank, so "Use Text" is turned into "UseText" before
        // the option is looked up.
        SelectRecordOption(*this, RemoveBlanks(record->WatermarkStyle.value_or("")),
                           "WatermarkStyle.SetPropertyByDependFeature");
    }
    // Runs even when no record is selected, so the control's enabled state still follows the list.
    SetViewModelEnabled(ViewModelIns, _selectedWatermarkModel->IsSelectedEditable());
}

// The order matters: the base stores the option, the record receives it, and only then do the
// other models follow, because they read the style and the record to decide what they show. A
// failed lookup of the dependent models does not stop the choice; the steps below allow for a
// missing list.
void WatermarkStyle::SetOption(const std::any& option)
{
    LookUpMissingDependModels(*this);
    BaseRadioButtonModel::SetOption(option);
    auto* list = _selectedWatermarkModel;
    if (list && SelectedOption && list->SelectedId() &&
        SelectedWatermark::SaveWatermark().Contains(*list->SelectedId())) {
        // Converts back to the stored form, "UseText" to "Use Text", so that the record keeps the
        // spelling SetPropertyByDependFeature expects.
        const std::string value = StyleToRecord(SelectedOption->Name());
        list->SetWartermark(*list->SelectedId(), WartermarkSetting::WatermarkStyle, value);
        list->UpdateWartermarkSettings(*list->SelectedId(), WartermarkSetting::WatermarkStyle, value);
    }
    LetModelsFollow(_watermarkPreviewTextModel, _watermarkAngleModel, _watermarkTextModel,
                    _watermarkFontNameModel, _watermarkFontStyleModel, _watermarkFontSizeModel,
                    _watermarkDarknessModel, _watermarkFontColorModel, _watermarkFileNameModel,
                    _watermarkScalingModel, _watermarkLightnessModel);
    // Comes last so that the list's view model evaluates records that already hold the new style.
    if (list) {
        if (auto* listViewModel = list->ListViewModel()) {
            listViewModel->NoticeChangeWatermarkItemsFromModel();
        }
    }
}

// ---- WatermarkText

void WatermarkText::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(Paramname, XmlNamespace);
    // A ticket without the text parameter gets an empty one, but only if it has the watermark
    // style feature. Otherwise the control is unsupported and the rest of the setup is skipped.
    if (!Feature && ticket.GetFeature("PageWatermarkStyle", XmlNamespace)) {
        Feature = ticket.SetParameterInitializer(Paramname, XmlNamespace, std::string());
    }
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    // Text that cannot be decoded is logged and leaves Value as it was; the control stays
    // supported.
    if (const auto decoded =
            Tasks::CustomFunctions::TicketText::DecodeUtf16Base64(Base::Model::Detail::TextOf(Feature))) {
        Value = *decoded;
    } else {
        Base::LogUi("WatermarkText.InitModel", "exception:the text is not Base64 of UTF-16LE text");
    }
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Paramname, ticket.IsInkModel());
    // The definition's maximum length (its minimum is 0).
    const auto range = Base::Model::ParamDefinitionRangeOf(Paramname, XmlNamespace);
    // The limit is in UTF-16 units, and 30 applies only when the definition gives no range.
    MaxLength = range ? range->second : 30;
    DefaultParam = Base::Model::DefaultParamTextOf(Paramname).value_or(std::string());
}

// Besides its result it sets ErrorType, so each call replaces the reason of the last one. Blanks
// are tested first: with a limit of 30, 31 spaces count as empty input and 31 letters as out of
// range, while 30 letters pass.
bool WatermarkText::IsInvalidInput(const std::string& text)
{
    if (IsWhiteSpaceOnly(text)) {
        ErrorType = Base::Model::ErrorType::EmptyInput;
        return true;
    }
    if (Utf16Length(text) > static_cast<std::size_t>(MaxLength)) {
        ErrorType = Base::Model::ErrorType::OutOfRange;
        return true;
    }
    ErrorType = Base::Model::ErrorType::NotError;
    return false;
}

void WatermarkText::CheckValue()
{
    if (IsInvalidInput(Value)) {
        if (auto* entry = EntryViewModel()) {
            entry->ChangeComponentStyleProperty(true);
        }
    }
}

void WatermarkText::ChangeText(const std::string& text)
{
    // SetOption puts the text into the ticket but does not touch the record; ChangingText then
    // writes the record and lets the preview follow.
    SetOption(text);
    ChangingText(text);
}

void WatermarkText::ChangingText(const std::string& text)
{
    LookUpMissingDependModels(*this);
    BaseTextBoxModel::ChangingText(text);
    auto* list = _selectedWatermarkModel;
    if (list == nullptr || !list->HasOptions()) {
        return;
    }
    // The text is stored without validation, so an empty or overlong entry reaches the record too
    // and IsInvalidInput has to judge it separately.
    WriteSelectedRecordField(list, WartermarkSetting::Text, text);
    LetModelsFollow(_watermarkPreviewTextModel);
}

void WatermarkText::SetOption(const std::any& value)
{
    constexpr const char* log = "WatermarkText.SetOption";
    Base::LogUi(log, Paramname + ":" + Value + " start");
    // The cast succeeds only for an exact std::string; a string literal passed in the std::any
    // would leave value and ticket unchanged.
    if (const auto* text = std::any_cast<std::string>(&value)) {
        Value = *text;
        Feature = PrintTicket::GetInstance().SetParameterInitializer(Paramname, XmlNamespace,
                                                                     PrintTicket::EncodeText(Value));
        Base::Model::Detail::TellViewModel(ViewModelIns);
    }
    Base::LogUi(log, Paramname + ":" + Value + " end");
}

void WatermarkText::SetPropertyByDependFeature()
{
    // The lookup has to be tested first: only after it succeeds may the style model be
    // dereferenced in the last condition.
    if (LookUpMissingDependModels(*this) || !SupportFeature || !_watermarkStyleModel->SupportFeature) {
        return;
    }
    auto* record = _selectedWatermarkModel->SelectedRecord();
    if (!SelectedWatermark::SaveWatermark().empty() && record != nullptr) {
        const std::string text = record->Text.value_or("");
        // Updates Value and the ticket from the record. SetOption does not write records, so
        // loading one does not mark it as edited through this path.
        SetOption(text);
        if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
            box->ChangeTextValue(text);
        }
    }
    const bool useText = _watermarkStyleModel->IsUseTextSelected();
    if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
        box->ChangeVisibleProperty(useText);
    }
    // As with the other text controls, the enabled state is set only while the box is visible.
    if (useText) {
        SetViewModelEnabled(ViewModelIns, _selectedWatermarkModel->IsSelectedEditable());
    }
}

// ---- WatermarkFontName

WatermarkFontName::WatermarkFontName()
    : fontNameYamlFile(Tasks::Shared::YamlFileUtil::GetYamlPath("FontNameYamlFile.yml"))
{}

// Takes effect only if set before InitModel has to build the font file; a font file that is
// already usable is read without the catalog.
void WatermarkFontName::SetFontCatalogForTesting(std::shared_ptr<const Platform::Fonts::Catalog> catalog)
{
    FontCatalogForTesting() = std::move(catalog);
}

void WatermarkFontName::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetFeature(Featurename, XmlNamespace);
    // Set without looking at Feature, so the font list is offered even if the ticket lacks the
    // feature.
    SupportFeature = true;
    const bool isInk = ticket.IsInkModel();
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Featurename, isInk);
    const std::string region = Tasks::Shared::Localization::GetInstance().GetCountryRegion();
    auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::FontNameYamlFile>(fontNameYamlFile);
    // The font file is built again when it cannot be read, has no font table or was written for
    // another region, since the names in it depend on the region.
    if (!file || !file->FontName || file->OsRegion.value_or("") != region) {
        try {
            YamlFileUiUtil::CreatFontNameYamlFile(fontNameYamlFile, FontCatalogForTesting());
        } catch (const std::exception& error) {
            Base::LogUi("WatermarkFontName.InitModel", std::string("exception:") + error.what());
        }
        // Read again even if building failed. The result is not tested for its region a second
        // time, so an older file that is still readable supplies the list; with no file the list
        // is empty.
        file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::FontNameYamlFile>(fontNameYamlFile);
    }
    auto list = file ? MakeFontList(*file, region, isInk)
                     : FontList{{}, std::string(Tasks::CustomFunctions::OtherRegionDefaultFont)};
    std::vector<LocalizedPrintTicketOption> options = std::move(list.Options);
    const std::string defaultName = list.DefaultOption;
    ReplaceOptions(std::move(options));
    DefaultOption = defaultName;
    // A default the list does not hold keeps a valid selection: the first font.
    SelectedOption = FindOption(defaultName);
    if (!SelectedOption && !m_options.empty()) {
        SelectedOption = m_options.front();
    }
}

// Builds the options from the file's pairs of key and shown name, and looks for the key of the
// region's default font. If no shown name matches, DefaultOption keeps the general default name
// and InitModel looks that up as a key.
WatermarkFontName::FontList WatermarkFontName::MakeFontList(const Tasks::Shared::FontNameYamlFile& file,
                                                            std::string_view region, bool isInk)
{
    FontList list{{}, std::string(Tasks::CustomFunctions::OtherRegionDefaultFont)};
    if (!file.FontName) {
        return list;
    }
    list.Options.reserve(file.FontName->size());
    for (const auto& [key, shown] : *file.FontName) {
        LocalizedPrintTicketOption option(key, isInk);
        option.DisplayName(shown);
        option.FontFamily = shown;
        list.Options.push_back(std::move(option));
    }
    // Sorts by the shown name under culture rules. The sort is stable, so names that compare as
    // equal keep the order in which the table gave them.
    std::stable_sort(list.Options.begin(), list.Options.end(), [](auto a, auto b) {
        return Platform::Text::CompareCulture(a.DisplayName(), b.DisplayName()) < 0;
    });
    std::string_view family = Tasks::CustomFunctions::OtherRegionDefaultFont;
    // A region without a row keeps the general default family; if a region had several rows, the
    // last one would count because the loop does not stop.
    for (const auto& row : Tasks::CustomFunctions::regionDefaultFontValue) {
        if (row.region == region) {
            family = row.localizedFamily;
        }
    }
    for (const auto& [key, shown] : *file.FontName) {
        // Compares the shown name but stores the key, since options are found by key. The first
        // match in table order wins, whatever the sorted order is.
        if (shown == family) {
            list.DefaultOption = key;
            break;
        }
    }
    return list;
}

Base::Task<> WatermarkFontName::ChangeOption(int index, bool /*isExclusiveDetach*/)
{
    // The position refers to the sorted options. An index outside them changes nothing.
    SelectAndSetOption(*this, index);
    co_return;
}

// Does not call the base's SetOption, unlike the font style: the choice goes to the record, the
// view model and the preview. A value of another type is dropped before anything is changed or
// announced.
void WatermarkFontName::SetOption(const std::any& option)
{
    LookUpMissingDependModels(*this);
    const auto* entry = std::any_cast<LocalizedPrintTicketOption>(&option);
    if (entry == nullptr) {
        return;
    }
    SelectedOption = *entry;
    // Stores the key, not the shown name, which is how SetPropertyByDependFeature finds the font
    // of a record without a LangKey.
    WriteSelectedRecordField(_selectedWatermarkModel, WartermarkSetting::Font, entry->Name());
    if (ViewModelIns) {
        ViewModelIns->ChangeOptionNoticeFromModel();
    }
    LetModelsFollow(_watermarkPreviewTextModel);
}

void WatermarkFontName::SetPropertyByDependFeature()
{
    if (LookUpMissingDependModels(*this) || !SupportFeature || !_watermarkStyleModel->SupportFeature) {
        return;
    }
    auto* record = _selectedWatermarkModel->SelectedRecord();
    if (!SelectedWatermark::SaveWatermark().empty() && record != nullptr) {
        // A sample names its font as shown, a user's watermark by its key.
        const bool isSample = !record->LangKey.value_or("").empty();
        const std::string font = record->Font.value_or("");
        for (std::size_t i = 0; i < m_options.size(); ++i) {
            auto option = m_options[i];
            // If no font matches, as when the record names one that is not in the list, the
            // earlier selection and the box's index stay unchanged.
            if ((isSample ? option.DisplayName() : option.Name()) == font) {
                SelectedOption = option;
                if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
                    // The index is the position in m_options, so the box must list the fonts in
                    // that same order.
                    box->ChangeSelectedIndex(static_cast<int>(i));
                }
                break;
            }
        }
    }
    ShowForWatermarkStyle(ViewModelIns, *_watermarkStyleModel, *_selectedWatermarkModel, true);
}

// ---- WatermarkFontStyle

Base::Task<> WatermarkFontStyle::ChangeOption(int index, bool /*isExclusiveDetach*/)
{
    SelectAndSetOption(*this, index);
    co_return;
}

void WatermarkFontStyle::SetOption(const std::any& option)
{
    LookUpMissingDependModels(*this);
    // The base has to run first because the record is written from SelectedOption, which may still
    // be empty if the value was not accepted.
    BaseComboBoxModel::SetOption(option);
    if (SelectedOption) {
        WriteSelectedRecordField(_selectedWatermarkModel, WartermarkSetting::Style, SelectedOption->Name());
    }
    LetModelsFollow(_watermarkPreviewTextModel);
}

void WatermarkFontStyle::SetPropertyByDependFeature()
{
    if (LookUpMissingDependModels(*this) || !SupportFeature || !_watermarkStyleModel->SupportFeature) {
        return;
    }
    auto* record = _selectedWatermarkModel->SelectedRecord();
    if (!SelectedWatermark::SaveWatermark().empty() && record != nullptr) {
        for (std::size_t i = 0; i < m_options.size(); ++i) {
            // The style name must match exactly; when none does, the box keeps its index.
            if (m_options[i].Name() == record->Style.value_or("")) {
                if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
                    box->ChangeSelectedIndex(static_cast<int>(i));
                }
                break;
            }
        }
    }
    // Outside the record test, so visibility follows the style even when no record is selected.
    ShowForWatermarkStyle(ViewModelIns, *_watermarkStyleModel, *_selectedWatermarkModel, true);
}

// ---- the number boxes

WatermarkNumberModel::WatermarkNumberModel(std::string paramName, std::string gateFeature,
                                           std::string gateNamespace, std::int32_t fallbackMin,
                                           std::int32_t fallbackMax, WartermarkSetting numberField,
                                           WartermarkSetting textField)
    : Paramname(std::move(paramName)), m_gateFeature(std::move(gateFeature)),
      m_gateNamespace(std::move(gateNamespace)), m_fallbackMin(fallbackMin), m_fallbackMax(fallbackMax),
      m_numberField(numberField), m_textField(textField)
{}

// Sets up a number box from the ticket. A missing parameter is created with its default value if
// the ticket has the gate feature given to the constructor; without that feature the box is
// unsupported and its range and default are not set.
void WatermarkNumberModel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(Paramname, XmlNamespace);
    if (!Feature && ticket.GetFeature(m_gateFeature, m_gateNamespace)) {
        Feature = ticket.SetParameterInitializer(Paramname, XmlNamespace, ticket.GetDefaultParam(Paramname));
    }
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    // Value is the text in the box and RegistedValue the number last accepted. They start out
    // equal, and a difference later means that the box holds something not yet accepted.
    RegistedValue = Value = std::to_string(Base::Model::Detail::IntegerOf(Feature));
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Paramname, ticket.IsInkModel());
    // The limits come as a pair from the definition or as a pair from the constructor; the two
    // sources are never mixed.
    if (const auto range = Base::Model::ParamDefinitionRangeOf(Paramname, XmlNamespace)) {
        MinValue = range->first;
        MaxValue = range->second;
    } else {
        MinValue = m_fallbackMin;
        MaxValue = m_fallbackMax;
    }
    DefaultParam = std::to_string(ticket.GetDefaultParam(Paramname));
}

bool WatermarkNumberModel::IsInValidInput(const std::string& text)
{
    // Returns true for invalid input. Empty text and a lone minus sign occur while a number is
    // being typed, and are rejected here before the base's own test.
    if (text.empty() || text == "-") {
        return true;
    }
    return BaseNumberTextBoxModel::IsInValidInput(text);
}

void WatermarkNumberModel::ChangeText(const std::string& text)
{
    BaseNumberTextBoxModel::ChangeText(text);
    // Runs after the base, whose handling of the text decides what Value and RegistedValue hold.
    // Unlike SetOption, this method does not itself refresh the preview.
    RegistValueToSelectedWatermarkModel();
}

// The record is written from Value and RegistedValue, so the base has to update them first.
// AfterRecordWritten comes next, as a hook for derived boxes that need the new record, and the
// preview follows last so that it sees the result of both.
void WatermarkNumberModel::SetOption(const std::any& value)
{
    LookUpMissingDependModels(*this);
    BaseNumberTextBoxModel::SetOption(value);
    RegistValueToSelectedWatermarkModel();
    AfterRecordWritten();
    RefreshPreview();
}

void WatermarkNumberModel::RefreshPreview()
{
    LetModelsFollow(_watermarkPreviewTextModel);
}

// Stores the accepted number and the typed text in separate fields, so that an unfinished entry
// does not overwrite the number. With RegistedValue "30" and an empty Value, the number field gets
// 30 and the text field gets the empty text.
void WatermarkNumberModel::RegistValueToSelectedWatermarkModel()
{
    auto* list = _selectedWatermarkModel;
    if (list == nullptr || !list->SelectedId() || SelectedWatermark::SaveWatermark().empty() ||
        !SelectedWatermark::SaveWatermark().Contains(*list->SelectedId())) {
        return;
    }
    const std::int32_t id = *list->SelectedId();
    // A RegistedValue that does not parse as a 32-bit integer is stored as 0.
    const std::int32_t number = Platform::Text::ParseInt32(RegistedValue).value_or(0);
    list->SetWartermark(id, m_numberField, number);
    list->SetWartermark(id, m_textField, Value);
    list->UpdateWartermarkSettings(id, m_numberField, number);
    // The two differ when the box holds text other than the accepted number; the list's view model
    // is then told to evaluate the save button again.
    if (Value != RegistedValue) {
        if (auto* listViewModel = list->ListViewModel()) {
            listViewModel->NoticeChangeWatermarkItemsFromModel();
        }
    }
}

void WatermarkNumberModel::NoticeSpinButtonClicked(bool isUp)
{
    if (!IsInValidInput(Value) && _selectedWatermarkModel) {
        if (const auto* record = _selectedWatermarkModel->SelectedRecord()) {
            Value = std::to_string(WatermarkNumberField(*record, m_numberField));
        }
    }
    BaseNumberTextBoxModel::NoticeSpinButtonClicked(isUp);
}

// Loads the selected record into the box and repairs its typed text. The repair is written
// straight through the record pointer, without the list's update calls. The number field itself is
// not changed.
void WatermarkNumberModel::ShowSelectedRecord()
{
    auto* record = _selectedWatermarkModel ? _selectedWatermarkModel->SelectedRecord() : nullptr;
    if (SelectedWatermark::SaveWatermark().empty() || record == nullptr) {
        return;
    }
    const std::int32_t number = WatermarkNumberField(*record, m_numberField);
    // The box shows the record's last valid number.
    RegistedValue = Value = std::to_string(number);
    if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
        box->ChangeValue(number);
    }
    // The typed text (absent: the number) is replaced by Value when not valid.
    const auto typed = WatermarkTextField(*record, m_textField);
    // With the number 40 and an empty typed text, the text field becomes "40". A valid typed text
    // is left as it is.
    if (IsInValidInput(typed.value_or(std::to_string(number)))) {
        SetWatermarkField(*record, m_textField, Value);
    }
}

// Ties the box to the fields Size and SizeText; 8 and 255 are its limits when the definition
// supplies no range.
WatermarkFontSize::WatermarkFontSize()
    : WatermarkNumberModel("PageWatermarkFontSize", "PageWatermarkStyle", QvpskNamespace(), 8, 255,
                           WartermarkSetting::Size, WartermarkSetting::SizeText)
{}

void WatermarkFontSize::SetPropertyByDependFeature()
{
    if (LookUpMissingDependModels(*this) || !SupportFeature || !_watermarkStyleModel->SupportFeature) {
        return;
    }
    // Loaded whatever the style is, so a size box that is hidden for a picture already holds the
    // record's size when the style changes to text.
    ShowSelectedRecord();
    ShowForWatermarkStyle(ViewModelIns, *_watermarkStyleModel, *_selectedWatermarkModel, true);
}

} // namespace Lumetra::Models
