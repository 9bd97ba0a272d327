/*
 * Keeps the user's list of watermarks in two sets of records under shared ids: a base set holding
 * what is stored and a working set that takes the edits. InitModel fills both from the region's
 * file, and it has to run before the rest is of use. Choosing an entry goes through ChangeOption
 * to SetOption, which makes a record if the entry has none, writes its values to the print ticket
 * and lets the edit models follow. Edits come back through SetWartermark and then
 * UpdateWartermarkSettings, which compares them with the base set. CommitWorkingCopy writes the
 * working set to the files and makes it the new base, while DiscardWorkingCopy restores it from
 * the base.
 */
#include "Lumetra/Models/WatermarkList.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkPreview.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::Models {

namespace {

using Tasks::Shared::LogName;
using Tasks::Shared::WatermarkYamlFile;
using Tasks::Shared::YamlFileUtil;

// Text that does not parse as a 32-bit integer counts as 0, so a half-typed number does not stop a
// record from being made.
std::int32_t IntegerOrZero(const std::string& text)
{
    return Platform::Text::ParseInt32(text).value_or(0);
}

// Prefers the text kept beside a number, so that validation sees what was entered. With the text
// "4x" and the number 48 the result is "4x"; with no text it is "48".
std::string TextOr(const std::optional<std::string>& text, std::int32_t number)
{
    return text ? *text : std::to_string(number);
}

// The id links the option to its record in the two sets. Titles cannot do that, since two entries
// may carry the same one for a while.
LocalizedPrintTicketOption ListOption(const std::string& title, std::int32_t id, bool isInk)
{
    LocalizedPrintTicketOption option(title, isInk);
    option.ID = id;
    return option;
}

// The no-watermark record a region's file starts with.
WatermarkYamlItem NoWatermarkRecord(const std::optional<WatermarkYamlFile>& file)
{
    // The first record marked "None" in the file is kept as it stands. The built-in one below is
    // used only when the file did not read or holds no such record.
    if (file && file->Watermark) {
        for (const auto& record : *file->Watermark) {
            if (record.LangKey.value_or("") == "None") {
                return record;
            }
        }
    }
    WatermarkYamlItem none;
    none.LangKey = "None";
    none.WatermarkStyle = "Use Text";
    none.Title = "";
    none.Text = "";
    none.Font = "";
    none.Style = "Regular";
    none.ChooseColor = "12566463";
    none.ChooseColorName = "LightGray";
    none.FileAddress = std::string(NoPictureFileAddress);
    none.GuidFileName = "";
    none.AutomaticallyCentered = "Off";
    return none;
}

} // namespace

// Gives a reference into the registered model, not a copy, so changes made through it reach the
// stored set directly. It throws when no model is registered, since there is no set to refer to.
WatermarkSet& SelectedWatermark::BaseWatermark()
{
    auto* model = GetFeatureModel<SelectedWatermark>();
    if (model == nullptr) {
        throw std::logic_error("SelectedWatermark is not registered");
    }
    return model->m_baseWatermark;
}

// Works like BaseWatermark, but reaches the set that takes the edits.
WatermarkSet& SelectedWatermark::SaveWatermark()
{
    auto* model = GetFeatureModel<SelectedWatermark>();
    if (model == nullptr) {
        throw std::logic_error("SelectedWatermark is not registered");
    }
    return model->m_saveWatermark;
}

void SelectedWatermark::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    SupportFeature = true;
    LocalizedFeatureName.clear();
    _isInkModel = PrintTicket::GetInstance().IsInkModel();
    // Both sets are emptied first, so that running InitModel again does not leave the earlier
    // records under their old ids.
    m_baseWatermark.Clear();
    m_saveWatermark.Clear();
    std::vector<LocalizedPrintTicketOption> options;
    if (const auto file = ReadWatermarkYamlFile(); file && file->Watermark) {
        for (const auto& record : *file->Watermark) {
            // The no-watermark record is not an entry of this list. CommitWorkingCopy puts it back
            // at the head of the file.
            if (record.LangKey.value_or("") == "None") {
                continue;
            }
            // Ids are given anew at each load, and the ID read from the file is replaced. The same
            // id goes into both sets and the option, because IsModify, SelectedRecord and the list
            // pair things up by it.
            const std::int32_t id = NewWatermarkId();
            auto copy = record;
            copy.ID = id;
            m_saveWatermark.Add(id, copy);
            m_baseWatermark.Add(id, copy);
            options.push_back(ListOption(record.Title.value_or(""), id, _isInkModel));
        }
    }
    ReplaceOptions(std::move(options));
    SelectedOption = CreateSelectedOption();
    DefaultOption = PrintTicket::GetInstance().GetDefaultOption(Featurename);
}

std::optional<LocalizedPrintTicketOption> SelectedWatermark::CreateSelectedOption()
{
    if (m_options.empty()) {
        return std::nullopt;
    }
    return m_options.front();
}

// m_options and LocalizedOptions hold the same entries in the same order, so each change is made
// to both. An index outside the list is ignored.
void SelectedWatermark::ReplaceOptionAt(int index, const LocalizedPrintTicketOption& option)
{
    if (index < 0 || index >= static_cast<int>(m_options.size())) {
        return;
    }
    m_options[static_cast<std::size_t>(index)] = option;
    LocalizedOptions.Replace(static_cast<std::size_t>(index), option);
}

// The new option needs no record yet; SetOption makes one when it meets an id that the working set
// does not contain.
void SelectedWatermark::AppendOption(const LocalizedPrintTicketOption& option)
{
    m_options.push_back(option);
    LocalizedOptions.Append(option);
}

// Takes the entry out of the list only. Its record stays in the sets until it is removed there,
// for which AddDeleteWatermarkList serves.
void SelectedWatermark::RemoveOptionAt(int index)
{
    if (index < 0 || index >= static_cast<int>(m_options.size())) {
        return;
    }
    m_options.erase(m_options.begin() + index);
    LocalizedOptions.RemoveAt(static_cast<std::size_t>(index));
}

Base::Task<> SelectedWatermark::ChangeOption(int index, bool /*isExclusiveDetach*/)
{
    ChangeOption(index);
    co_return;
}

// Selects by position. With an empty list, whatever the index, the edit models are reset and
// disabled; with entries present, an index outside the list changes nothing.
void SelectedWatermark::ChangeOption(int index)
{
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    if (m_options.empty()) {
        ResetEditModels();
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_options.size())) {
        return;
    }
    SelectedOption = m_options[static_cast<std::size_t>(index)];
    SetOption(*SelectedOption);
}

// Puts the edit models back to their defaults and disables their view models, for a list with
// nothing left to edit. The preview is reset but not disabled. Models that were not found are
// passed over.
void SelectedWatermark::ResetEditModels()
{
    const auto disable = [](Base::ViewModel::IViewModel* viewModel) {
        if (viewModel != nullptr) {
            viewModel->ChangeEnableProperty(false);
        }
    };
    if (_watermarkPreviewTextModel) {
        _watermarkPreviewTextModel->SetDefaultOption();
    }
    // The models are grouped by their common base class, so each group can share one loop.
    for (Base::Model::BaseTextBoxModel* box : std::initializer_list<Base::Model::BaseTextBoxModel*>{
             _watermarkTitleModel, _watermarkTextModel, _watermarkFileNameModel}) {
        if (box) {
            box->SetDefaultOption();
            disable(box->ViewModelIns);
        }
    }
    for (Base::Model::BaseSelectionModel* choice : std::initializer_list<Base::Model::BaseSelectionModel*>{
             _watermarkStyleModel, _automaticallyCenteredModel, _watermarkFontNameModel,
             _watermarkFontStyleModel, _watermarkFontColorModel}) {
        if (choice) {
            choice->SetDefaultOption();
            disable(choice->ViewModelIns);
        }
    }
    for (Base::Model::BaseNumberTextBoxModel* number :
         std::initializer_list<Base::Model::BaseNumberTextBoxModel*>{
             _watermarkAngleModel, _watermarkPostionXModel, _watermarkPostionYModel, _watermarkFontSizeModel,
             _watermarkDarknessModel, _watermarkScalingModel, _watermarkLightnessModel}) {
        if (number) {
            number->SetDefaultOption();
            disable(number->ViewModelIns);
        }
    }
}

// Makes an entry the selected one and carries its record to the ticket and the edit models. Only a
// LocalizedPrintTicketOption is accepted; a plain name ends at the null check.
void SelectedWatermark::SetOption(const std::any& option)
{
    constexpr const char* log = "SelectedWatermark.SetOption";
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    const auto* given = std::any_cast<LocalizedPrintTicketOption>(&option);
    if (given == nullptr) {
        Base::LogUi(log, Featurename + ":null end");
        return;
    }
    auto entry = *given;
    Base::LogUi(log, Featurename + ":" + entry.Name() + " start");
    if (!m_saveWatermark.Contains(entry.ID)) {
        // An entry just made by the list's add button: its record is made from
        // what the edit models show.
        WatermarkYamlItem record;
        record.LangKey = "";
        // The record holds the style in the file's spelling, as in "Use Text", while the options
        // are looked up without blanks. StyleToRecord converts on the way in, and RemoveBlanks in
        // SetPropertyByDependFeature does so on the way out.
        record.WatermarkStyle = _watermarkStyleModel && _watermarkStyleModel->SelectedOption
                                    ? StyleToRecord(_watermarkStyleModel->SelectedOption->Name())
                                    : std::string();
        record.Title = entry.DisplayName();
        record.Text = _watermarkTextModel ? _watermarkTextModel->Value : std::string();
        record.Font = _watermarkFontNameModel && _watermarkFontNameModel->SelectedOption
                          ? _watermarkFontNameModel->SelectedOption->Name()
                          : std::string();
        record.Style = _watermarkFontStyleModel && _watermarkFontStyleModel->SelectedOption
                           ? _watermarkFontStyleModel->SelectedOption->Name()
                           : std::string();
        // A missing model and a registered value that is no integer both give 0.
        const auto registed = [](const Base::Model::BaseNumberTextBoxModel* model) {
            return model ? IntegerOrZero(model->RegistedValue) : 0;
        };
        record.Size = registed(_watermarkFontSizeModel);
        record.Drakness = registed(_watermarkDarknessModel);
        record.Transparency = registed(_watermarkLightnessModel);
        record.Scaling = registed(_watermarkScalingModel);
        record.PointX = registed(_watermarkPostionXModel);
        record.PointY = registed(_watermarkPostionYModel);
        record.Angle = registed(_watermarkAngleModel);
        // SelectedOption still names the entry that was selected before, because it is replaced
        // only further down. The new record takes over that entry's GuidFileName, or empty text if
        // it had no record.
        const auto* previous = SelectedOption ? m_saveWatermark.Find(SelectedOption->ID) : nullptr;
        record.GuidFileName = previous ? previous->GuidFileName.value_or("") : std::string();
        record.AutomaticallyCentered =
            _automaticallyCenteredModel && _automaticallyCenteredModel->SelectedOption
                ? _automaticallyCenteredModel->SelectedOption->Name()
                : std::string();
        // A nonzero DeleteFlag is what IsSelectedEditable looks for, so a record made here can be
        // edited and deleted.
        record.DeleteFlag = 1;
        record.IsChange = 1;
        record.ID = NewWatermarkId();
        if (_watermarkFontColorModel && _watermarkFontColorModel->SelectedOption) {
            auto color = *_watermarkFontColorModel->SelectedOption;
            record.ChooseColor = std::to_string(color.FontColor);
            record.ChooseColorName = color.DisplayName();
        } else {
            record.ChooseColor = "0";
            record.ChooseColorName = "";
        }
        const std::string file = _watermarkFileNameModel ? _watermarkFileNameModel->Value : std::string();
        // A record without a picture holds NoPictureFileAddress instead of empty text.
        // SetPropertyByDependFeature turns it back into empty text for the ticket.
        record.FileAddress = file.empty() ? std::string(NoPictureFileAddress) : file;
        // Stored under the option's own id, since SelectedRecord searches by the id in
        // SelectedOption.
        m_saveWatermark.Add(entry.ID, record);
    }
    SelectedOption = entry;
    if (ViewModelIns) {
        ViewModelIns->ChangeOptionNoticeFromModel();
        ViewModelIns->ChangePrintProfileNoticeFromModel();
    }
    // The ticket and the models' selected options are set from the record before the models are
    // told to follow.
    SetPropertyByDependFeature();
    LetModelsFollow(
        _watermarkTitleModel, _automaticallyCenteredModel, _watermarkAngleModel, _watermarkPostionXModel,
        _watermarkPostionYModel, _watermarkTextModel, _watermarkFontNameModel, _watermarkFontStyleModel,
        _watermarkFontSizeModel, _watermarkFontColorModel, _watermarkDarknessModel, _watermarkFileNameModel,
        _watermarkScalingModel, _watermarkLightnessModel, _watermarkStyleModel, _watermarkPreviewTextModel);
    NoticeSaveButtonWhenModified();
    Base::LogUi(log, Featurename + ":" + entry.Name() + " end");
}

// Copies the selected record into the print ticket and sets the options of the style, centring and
// font style models to match. Without a selected record the ticket is left alone and only the
// delete button is updated.
void SelectedWatermark::SetPropertyByDependFeature()
{
    // When a model is missing this pass only looks the models up and writes nothing. SetOption
    // does its own lookup first, so its call normally gets past this point.
    if (IsNullDependModels()) {
        SetDependFunc();
        return;
    }
    auto& ticket = PrintTicket::GetInstance();
    const auto& ns = XmlNamespace;
    auto* record = SelectedRecord();
    if (!m_saveWatermark.empty() && record != nullptr && SelectedOption) {
        auto selected = *SelectedOption;
        ticket.SetParameterInitializer("PageWatermarkTitle", ns,
                                       PrintTicket::EncodeText(selected.DisplayName()));
        // The options are looked up by the stored names; a damaged file may
        // name one the printer does not offer, which then selects nothing.
        const auto selectIn = [&](Base::Model::BaseSelectionModel* model, const std::string& name) {
            if (model == nullptr || !model->FindOption(name)) {
                Base::LogUi("SelectedWatermark.SetPropertyByDependFeature",
                            "exception:no option named " + name);
                return;
            }
            // Ticket and model are changed together, so that the model's Feature and
            // SelectedOption both reflect the name just chosen.
            model->Feature =
                ticket.SetSelectedOption(model->GetFeatureName(), model->GetXmlNamespace(), name);
            model->SelectedOption = model->FindOption(name);
        };
        // For example, "Use Text" in the record becomes "UseText" for the lookup.
        selectIn(_watermarkStyleModel, RemoveBlanks(record->WatermarkStyle.value_or("")));
        selectIn(_automaticallyCenteredModel, record->AutomaticallyCentered.value_or(""));
        ticket.SetParameterInitializer("PageWatermarkAngle", ns, record->Angle);
        ticket.SetParameterInitializer("PageWatermarkPostionX", ns, record->PointX);
        ticket.SetParameterInitializer("PageWatermarkPostionY", ns, record->PointY);
        ticket.SetParameterInitializer("PageWatermarkText", ns,
                                       PrintTicket::EncodeText(record->Text.value_or("")));
        selectIn(_watermarkFontStyleModel, RemoveBlanks(record->Style.value_or("")));
        ticket.SetParameterInitializer("PageWatermarkFontSize", ns, record->Size);
        const auto colors = ticket.GetFeature("PageOutputColor", PskNamespace());
        const bool singleColor = colors && colors->Options().size() == 1;
        // The record's darkness counts only where the printer offers exactly one output colour.
        // With a stored 40, one colour option gives 40, while two options, or no PageOutputColor
        // feature, give 100.
        ticket.SetParameterInitializer("PageWatermarkDarkness", ns, singleColor ? record->Drakness : 100);
        const std::string file = record->FileAddress.value_or("");
        ticket.SetParameterInitializer("PageWatermarkFileName", ns,
                                       file == NoPictureFileAddress ? std::string() : file);
        ticket.SetParameterInitializer("PageWatermarkScaling", ns, record->Scaling);
        // The same pattern with another condition: the stored transparency reaches the ticket on
        // ink models, and others get 100.
        ticket.SetParameterInitializer("PageBmpLightness", ns, _isInkModel ? record->Transparency : 100);
    }
    // Stands outside the block above, so the button is also disabled when the list has become
    // empty or nothing is selected.
    if (auto* list = ListViewModel()) {
        list->ChangeDeleteButtonIsEnabled(IsSelectedEditable());
    }
}

// Fetches the other feature models again on each call, so a model registered later is picked up by
// a later call. Only the output colour model is kept once found.
void SelectedWatermark::SetDependFunc()
{
    if (!_outputColorModel) {
        _outputColorModel = GetFeatureModel<OutputColor>();
    }
    _watermarkPreviewTextModel = GetFeatureModel<WatermarkPreviewText>();
    _watermarkTitleModel = GetFeatureModel<WatermarkTitle>();
    _watermarkStyleModel = GetFeatureModel<WatermarkStyle>();
    _automaticallyCenteredModel = GetFeatureModel<AutomaticallyCentered>();
    _watermarkAngleModel = GetFeatureModel<WatermarkAngle>();
    _watermarkPostionXModel = GetFeatureModel<WatermarkPostionX>();
    _watermarkPostionYModel = GetFeatureModel<WatermarkPostionY>();
    _watermarkTextModel = GetFeatureModel<WatermarkText>();
    _watermarkFontNameModel = GetFeatureModel<WatermarkFontName>();
    _watermarkFontSizeModel = GetFeatureModel<WatermarkFontSize>();
    _watermarkFontStyleModel = GetFeatureModel<WatermarkFontStyle>();
    _watermarkFontColorModel = GetFeatureModel<WatermarkFontColor>();
    _watermarkDarknessModel = GetFeatureModel<WatermarkDarkness>();
    _watermarkFileNameModel = GetFeatureModel<WatermarkFileName>();
    _watermarkScalingModel = GetFeatureModel<WatermarkScaling>();
    _watermarkLightnessModel = GetFeatureModel<BmpLightness>();
}

// True as soon as one of the edit models or the preview is missing. The output colour model is not
// tested, so its absence alone does not cause another lookup.
bool SelectedWatermark::IsNullDependModels() const
{
    return !_watermarkPreviewTextModel || !_watermarkTitleModel || !_watermarkStyleModel ||
           !_automaticallyCenteredModel || !_watermarkAngleModel || !_watermarkPostionXModel ||
           !_watermarkPostionYModel || !_watermarkTextModel || !_watermarkFontNameModel ||
           !_watermarkFontSizeModel || !_watermarkFontStyleModel || !_watermarkFontColorModel ||
           !_watermarkDarknessModel || !_watermarkFileNameModel || !_watermarkScalingModel ||
           !_watermarkLightnessModel;
}

// Changes one field in the working set and leaves the base set alone. An unknown id throws, so
// callers need an id that has a working record.
void SelectedWatermark::SetWartermark(std::int32_t id, WartermarkSetting field, std::int32_t value)
{
    auto* record = m_saveWatermark.Find(id);
    if (record == nullptr) {
        throw std::invalid_argument("no working watermark " + std::to_string(id));
    }
    SetWatermarkField(*record, field, value);
}

void SelectedWatermark::SetWartermark(std::int32_t id, WartermarkSetting field, const std::string& value)
{
    auto* record = m_saveWatermark.Find(id);
    if (record == nullptr) {
        throw std::invalid_argument("no working watermark " + std::to_string(id));
    }
    SetWatermarkField(*record, field, value);
}

// Sets the record's IsChange by comparing the given value with the stored one, then notifies the
// list. It does not write the value; SetWartermark has to come first, or IsModify would still
// compare the old one. An unknown id is ignored here instead of throwing.
void SelectedWatermark::UpdateWartermarkSettings(std::int32_t id, WartermarkSetting field, std::int32_t value)
{
    auto* record = m_saveWatermark.Find(id);
    if (record == nullptr) {
        return;
    }
    const auto* stored = m_baseWatermark.Find(id);
    // The condition covers both tests before the question mark. A stored size of 48 and a value of
    // 48 give 0, a value of 50 gives 1, and a record with no stored counterpart gives 1.
    record->IsChange = stored == nullptr || !WatermarkFieldEquals(*stored, field, value) ? 1 : 0;
    NoticeSaveButtonWhenModified();
}

// Follows the same rules as the integer form, for fields that hold text.
void SelectedWatermark::UpdateWartermarkSettings(std::int32_t id, WartermarkSetting field,
                                                 const std::string& value)
{
    auto* record = m_saveWatermark.Find(id);
    if (record == nullptr) {
        return;
    }
    const auto* stored = m_baseWatermark.Find(id);
    record->IsChange = stored == nullptr || !WatermarkFieldEquals(*stored, field, value) ? 1 : 0;
    NoticeSaveButtonWhenModified();
}

// Decides by comparing the two sets field by field and does not rely on the IsChange marks.
// Without a list view model there is nobody to notify.
void SelectedWatermark::NoticeSaveButtonWhenModified()
{
    if (IsModify(m_saveWatermark, m_baseWatermark)) {
        if (auto* list = ListViewModel()) {
            list->NoticeChangeWatermarkItemsFromModel();
        }
    }
}

// Adds or removes a record in the set named by kind and then notifies the list. The item is used
// only when adding.
void SelectedWatermark::AddDeleteWatermarkList(std::int32_t id, bool isAdd, KindWatermarkList kind,
                                               const WatermarkYamlItem& item)
{
    auto& set = kind == KindWatermarkList::Base ? BaseWatermark() : SaveWatermark();
    if (isAdd) {
        set.Add(id, item);
    } else {
        set.Remove(id);
    }
    // The model can be dereferenced here because the accessor above has already thrown if none is
    // registered.
    if (auto* list = GetFeatureModel<SelectedWatermark>()->ListViewModel()) {
        list->NoticeChangeWatermarkItemsFromModel();
    }
}

// Leaves out the selected entry by id and not by title. Another entry with the same title
// therefore stays in the result, so a name check can find the clash. The result is empty when
// nothing is selected.
std::vector<std::string> SelectedWatermark::GetNamesWithoutNowSelected()
{
    std::vector<std::string> names;
    if (m_options.empty() || !SelectedOption) {
        return names;
    }
    for (auto option : m_options) {
        if (option.ID != SelectedOption->ID) {
            names.push_back(option.DisplayName());
        }
    }
    return names;
}

// Finds the position by id, so it stays right after entries are added, removed or renamed. It
// gives -1 when nothing is selected or the selected entry is no longer in the list.
int SelectedWatermark::SelectedIndex()
{
    if (!SelectedOption) {
        return -1;
    }
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i].ID == SelectedOption->ID) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The watermark text is checked only when the style is not an image file, because an image
// watermark does not use it.
void SelectedWatermark::CheckItemsNoticeToWatermarkFeatures()
{
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    if (_watermarkStyleModel && _watermarkStyleModel->IsUseImageFileSelected()) {
        return;
    }
    if (_watermarkTextModel) {
        _watermarkTextModel->CheckValue();
    }
}

// Passes the title's present value through ChangingText again, so that the title is judged anew
// although nobody typed, for instance after another entry's title has changed.
void SelectedWatermark::CheckUserDefinedTitleError()
{
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    if (_watermarkTitleModel) {
        _watermarkTitleModel->ChangingText(_watermarkTitleModel->Value);
    }
}

// Has three results: no value when an edit model needed for the checks is missing, false when
// something is invalid, and true when all records pass. It does not look up missing models itself,
// so they have to be found beforehand.
std::optional<bool> SelectedWatermark::CheckSaveWatermarkValid()
{
    if (!_watermarkTitleModel || !_watermarkStyleModel || !_automaticallyCenteredModel ||
        !_watermarkAngleModel || !_watermarkPostionXModel || !_watermarkPostionYModel ||
        !_watermarkTextModel || !_watermarkFontNameModel || !_watermarkFontSizeModel ||
        !_watermarkFontStyleModel || !_watermarkFontColorModel || !_watermarkDarknessModel ||
        !_watermarkFileNameModel || !_watermarkScalingModel || !_watermarkLightnessModel) {
        return std::nullopt;
    }
    const auto entries = m_saveWatermark.Entries();
    // Compares each pair of titles once, as j starts after i. A missing title counts as empty
    // text, so two records without a title also clash.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[i].second.Title.value_or("") == entries[j].second.Title.value_or("")) {
                return false;
            }
        }
    }
    // The text now in the title box is checked as well as the titles in the records.
    if (_watermarkTitleModel->IsInvalidInputExceptCustomName(_watermarkTitleModel->Value)) {
        return false;
    }
    for (const auto& [id, record] : entries) {
        if (_watermarkTitleModel->IsInvalidInputExceptCustomName(record.Title.value_or(""))) {
            return false;
        }
        // The positions are checked only when automatic centring is not "On", so a bad position
        // does not block a record that does not use it.
        if (record.AutomaticallyCentered.value_or("") != "On" &&
            (_watermarkPostionXModel->IsInValidInput(TextOr(record.PointXText, record.PointX)) ||
             _watermarkPostionYModel->IsInValidInput(TextOr(record.PointYText, record.PointY)))) {
            return false;
        }
        // Only the fields of the record's own kind are checked. A style containing "File" needs a
        // valid file, scaling and transparency; any other needs a valid angle, text, size and
        // darkness. Leftover values of the other kind do not matter.
        if (record.WatermarkStyle.value_or("").find("File") != std::string::npos) {
            if (_watermarkFileNameModel->IsInvalidInput(record.FileAddress.value_or("")) ||
                _watermarkScalingModel->IsInValidInput(TextOr(record.ScalingText, record.Scaling)) ||
                _watermarkLightnessModel->IsInValidInput(
                    TextOr(record.TransparencyText, record.Transparency))) {
                return false;
            }
        } else if (_watermarkAngleModel->IsInValidInput(TextOr(record.AngleText, record.Angle)) ||
                   _watermarkTextModel->IsInvalidInput(record.Text.value_or("")) ||
                   _watermarkFontSizeModel->IsInValidInput(TextOr(record.SizeText, record.Size)) ||
                   _watermarkDarknessModel->IsInValidInput(TextOr(record.DarknessText, record.Drakness))) {
            return false;
        }
    }
    return true;
}

// Tells whether the working set differs from the stored one in what the user can edit. Marks such
// as IsChange and DeleteFlag are not compared, so a new field that users can edit has to be added
// to the list below.
bool SelectedWatermark::IsModify(const WatermarkSet& save, const WatermarkSet& base)
{
    // With equal sizes it is enough to look up each working id in the base set. If one entry was
    // deleted and another added, as with ids 1 and 3 against 1 and 2, the lookup of 3 finds
    // nothing and reports the change.
    if (save.size() != base.size()) {
        return true;
    }
    for (const auto& [id, a] : save.Entries()) {
        const auto* b = base.Find(id);
        if (b == nullptr) {
            return true;
        }
        // Optional fields compare as optionals, so a missing text and an empty text count as
        // different.
        if (a.WatermarkStyle != b->WatermarkStyle || a.Title != b->Title || a.Text != b->Text ||
            a.Font != b->Font || a.Style != b->Style || a.Size != b->Size || a.Drakness != b->Drakness ||
            a.FileAddress != b->FileAddress || a.Transparency != b->Transparency || a.Scaling != b->Scaling ||
            a.AutomaticallyCentered != b->AutomaticallyCentered || a.PointX != b->PointX ||
            a.PointY != b->PointY || a.Angle != b->Angle || a.ChooseColorName != b->ChooseColorName ||
            a.ChooseColor != b->ChooseColor) {
            return true;
        }
    }
    return false;
}

// Stores the working set in four steps: the region's file, the other region's file, the base set
// in memory, and the picture folders. The steps all use the list of entries taken at the start.
void SelectedWatermark::CommitWorkingCopy()
{
    constexpr const char* log = "SelectedWatermark.CommitWorkingCopy";
    const auto entries = m_saveWatermark.Entries();
    const std::string path = WatermarkYamlFilePath();
    {
        // The region's file is written whole, also when what it held did not
        // read: the no-watermark entry, then every working record in order.
        YamlFileUtil::UpdateLock lock(LogName::USERINTERFACE, path);
        // Read under the lock, and only for its no-watermark record; the other records come from
        // the working set.
        const auto current =
            YamlFileUtil::GetYamlContentFromPath<WatermarkYamlFile>(LogName::USERINTERFACE, path);
        WatermarkYamlFile file;
        file.Watermark.emplace();
        file.Watermark->push_back(NoWatermarkRecord(current));
        for (const auto& [id, record] : entries) {
            auto copy = record;
            // The id under which the set holds the record is written, whatever the record's own ID
            // field says.
            copy.ID = id;
            file.Watermark->push_back(copy);
        }
        YamlFileUiUtil::SaveYamlContentFromPath(path, file);
    }
    {
        // The other region's file keeps its own entries and takes the user's.
        const std::string otherPath =
            Tasks::Shared::YamlFileUtil::GetYamlPath(OtherRegionWatermarkYamlFileName());
        // The first lock ended with its block, so the two files are never locked by this method at
        // the same time.
        YamlFileUtil::UpdateLock lock(LogName::USERINTERFACE, otherPath);
        auto other =
            YamlFileUtil::GetYamlContentFromPath<WatermarkYamlFile>(LogName::USERINTERFACE, otherPath);
        if (other && other->Watermark) {
            std::vector<WatermarkYamlItem> kept;
            for (const auto& record : *other->Watermark) {
                // A LangKey marks entries that belong to that file. The ones without it are
                // dropped here and replaced by the working set's below, so deletions carry over.
                // If the file holds None, sample A and user entry X, and the working set holds A
                // and user entry Y, the result is None, A, Y.
                if (!record.LangKey.value_or("").empty()) {
                    kept.push_back(record);
                }
            }
            for (const auto& [id, record] : entries) {
                if (record.LangKey.value_or("").empty()) {
                    auto copy = record;
                    copy.ID = id;
                    kept.push_back(copy);
                }
            }
            other->Watermark = std::move(kept);
            YamlFileUiUtil::SaveYamlContentFromPath(otherPath, *other);
        } else {
            Base::LogUi(log, "the other region's watermark file did not read; left as it is");
        }
    }
    // The base set now repeats what was saved, so IsModify reports no change until the next edit.
    m_baseWatermark.Clear();
    for (const auto& [id, record] : entries) {
        auto copy = record;
        copy.ID = id;
        m_baseWatermark.Add(id, copy);
    }
    const auto saved = WatermarkImageFolder::watermarkImageSaveFolder();
    const auto edit = WatermarkImageFolder::watermarkImageEditFolder();
    std::error_code error;
    // An edit folder exists only if pictures were worked on. Without one the saved pictures stay
    // as they are.
    if (std::filesystem::exists(edit, error)) {
        // The saved folder has to go first, because a directory cannot be renamed onto one that
        // still has content. The error_code forms report a failure instead of throwing, and the
        // code tested below is the one from the rename.
        std::filesystem::remove_all(saved, error);
        std::filesystem::rename(edit, saved, error);
        if (error) {
            Base::LogUi(log, "exception:" + error.message());
        }
    }
}

// Rebuilds the working set and the options from the base set, dropping all edits since the last
// load or commit. The ids stay the same, so the two sets still pair up.
void SelectedWatermark::DiscardWorkingCopy()
{
    m_saveWatermark.Clear();
    std::vector<LocalizedPrintTicketOption> options;
    for (const auto& [id, record] : m_baseWatermark.Entries()) {
        auto copy = record;
        copy.ID = id;
        m_saveWatermark.Add(id, copy);
        options.push_back(ListOption(record.Title.value_or(""), id, PrintTicket::GetInstance().IsInkModel()));
    }
    ReplaceOptions(std::move(options));
    std::error_code error;
    // Without the edit folder a later commit leaves the saved pictures alone, so dropped pictures
    // do not return.
    std::filesystem::remove_all(WatermarkImageFolder::watermarkImageEditFolder(), error);
}

// Null when nothing is selected or the selected entry has no working record yet, so callers have
// to test it. The record belongs to m_saveWatermark; do not keep the pointer after that set is
// cleared or the record is removed.
WatermarkYamlItem* SelectedWatermark::SelectedRecord()
{
    return SelectedOption ? m_saveWatermark.Find(SelectedOption->ID) : nullptr;
}

// An id here does not prove that a record exists; that takes SelectedRecord as well, as
// WriteColorToRecord in the colour model shows.
std::optional<std::int32_t> SelectedWatermark::SelectedId() const
{
    return SelectedOption ? std::optional<std::int32_t>(SelectedOption->ID) : std::nullopt;
}

// False for an empty list, for a selection without a record and for a record whose DeleteFlag is
// 0. The delete button and the colour box both depend on this answer.
bool SelectedWatermark::IsSelectedEditable()
{
    const auto* record = SelectedRecord();
    return !m_options.empty() && record != nullptr && record->DeleteFlag != 0;
}

// Gives null both when no view model is set and when the one set is not a list view model, which
// is why callers test the result before use.
IWatermarkListViewModel* SelectedWatermark::ListViewModel() const
{
    return dynamic_cast<IWatermarkListViewModel*>(ViewModelIns);
}

} // namespace Lumetra::Models
