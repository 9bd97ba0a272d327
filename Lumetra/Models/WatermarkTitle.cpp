/*
 * Keeps one title in step between the print ticket, the list of watermarks and the text box.
 * InitModel comes first, because it stores the view model and the ticket entry that the rest work
 * with. An edit runs through ChangeText, which writes the ticket by SetOption and then lets
 * ChangingText rename the selected list entry; SetPropertyByDependFeature goes the other way and
 * takes the title from the selected entry. The list model is fetched on first need and cached in
 * _selectedWatermarkModel.
 */
#include <exception>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Tasks/CustomFunctions/TicketText.h"

namespace Lumetra::Models {

void WatermarkTitle::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(Paramname, XmlNamespace);
    if (!Feature) {
        // A ticket without the title's initializer still counts as supported when it has the
        // PageWatermark feature: an initializer with an empty string is added, and its result
        // decides.
        if (ticket.GetFeature("PageWatermark", PskNamespace())) {
            Feature = ticket.SetParameterInitializer(Paramname, XmlNamespace, std::string());
        }
        if (!Feature) {
            // This exit leaves Value, MaxLength and DefaultParam as they were.
            SupportFeature = false;
            return;
        }
    }
    SupportFeature = true;
    const std::string raw = Base::Model::Detail::TextOf(Feature);
    if (const auto decoded = Tasks::CustomFunctions::TicketText::DecodeUtf16Base64(raw)) {
        Value = *decoded;
    } else {
        // A title that cannot be decoded is kept as it stands in the ticket, so initialisation
        // goes on with the raw text.
        Base::LogUi("WatermarkTitle.InitModel", "exception:the title is not Base64 of UTF-16LE text");
        Value = raw;
    }
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Paramname, ticket.IsInkModel());
    // The definition's maximum length: its minimum (0) would refuse every title.
    const auto range = Base::Model::ParamDefinitionRangeOf(Paramname, XmlNamespace);
    MaxLength = range ? range->second : 30;
    DefaultParam = Base::Model::DefaultParamTextOf(Paramname).value_or(std::string());
}

// Only a std::any that holds a std::string has an effect. Another type, a const char* included,
// changes neither Value nor the ticket and leaves just the two log lines.
void WatermarkTitle::SetOption(const std::any& value)
{
    constexpr const char* log = "WatermarkTitle.SetOption";
    Base::LogUi(log, Paramname + ":" + Value + " start");
    if (const auto* text = std::any_cast<std::string>(&value)) {
        Value = *text;
        Feature = PrintTicket::GetInstance().SetParameterInitializer(Paramname, XmlNamespace,
                                                                     PrintTicket::EncodeText(Value));
        Base::Model::Detail::TellViewModel(ViewModelIns);
    }
    Base::LogUi(log, Paramname + ":" + Value + " end");
}

// ErrorType is written only when the text is refused; IsInvalidInput sets NotError itself after
// its own check.
bool WatermarkTitle::IsInvalidInputExceptCustomName(const std::string& text)
{
    if (text.empty() || IsWhiteSpaceOnly(text)) {
        ErrorType = Base::Model::ErrorType::EmptyInput;
        return true;
    }
    // Blanks at the ends do not count: with MaxLength 30, a title of 30 letters and two trailing
    // spaces passes, and one of 31 letters is OutOfRange.
    if (Utf16Length(TrimWhiteSpace(text)) > static_cast<std::size_t>(MaxLength)) {
        ErrorType = Base::Model::ErrorType::OutOfRange;
        return true;
    }
    return false;
}

bool WatermarkTitle::IsInvalidInput(const std::string& text)
{
    if (IsInvalidInputExceptCustomName(text)) {
        return true;
    }
    const std::string trimmed = TrimWhiteSpace(text);
    for (const auto& title : GetNotSaveTexts()) {
        // The match is exact, so titles that differ only in case count as different.
        if (title == trimmed) {
            ErrorType = Base::Model::ErrorType::AlreadyExist;
            return true;
        }
    }
    ErrorType = Base::Model::ErrorType::NotError;
    return false;
}

// Without a list model the result is empty, and IsInvalidInput then finds no duplicate.
std::vector<std::string> WatermarkTitle::GetNotSaveTexts()
{
    if (!_selectedWatermarkModel) {
        SetDependFunc();
    }
    return _selectedWatermarkModel ? _selectedWatermarkModel->GetNamesWithoutNowSelected()
                                   : std::vector<std::string>{};
}

void WatermarkTitle::SetDependFunc()
{
    if (!_selectedWatermarkModel) {
        _selectedWatermarkModel = GetFeatureModel<SelectedWatermark>();
    }
}

void WatermarkTitle::ChangingText(const std::string& text)
{
    if (!_selectedWatermarkModel) {
        SetDependFunc();
    }
    BaseTextBoxModel::ChangingText(text);
    auto* list = _selectedWatermarkModel;
    if (list == nullptr || !list->HasOptions() || !list->SelectedOption) {
        return;
    }
    const std::string trimmed = TrimWhiteSpace(text);
    // The ID is carried over to the renamed option, so the list entry still points to the same
    // record in the working map.
    const std::int32_t id = list->SelectedOption->ID;
    auto& working = SelectedWatermark::SaveWatermark();
    if (working.Contains(id)) {
        list->SetWartermark(id, WartermarkSetting::Title, trimmed);
    }
    LocalizedPrintTicketOption renamed(trimmed, list->IsInkModel());
    renamed.ID = id;
    renamed.IsNotGrayOut = true;
    const int index = list->SelectedIndex();
    // The working map loses its free slots: the renamed record keeps its place.
    working.Compact();
    list->SelectedOption = renamed;
    // While an add or a delete is under way the list is not touched here. Position and option are
    // parked for ChangeText, which applies them after this method returns.
    if (!_addButtonProcessFlag && !_deleteButtonProcessFlag) {
        if (index != -1) {
            list->ReplaceOptionAt(index, renamed);
        }
    } else {
        _updateSelectedWatermarkOptions = std::make_pair(index, renamed);
    }
    if (auto* listViewModel = list->ListViewModel()) {
        listViewModel->ChangeSelectedIndex(index);
    }
    if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
        // The box gets the text as typed, since the trimmed form would swallow a space before the
        // next word is typed.
        box->ChangeTextValue(text);
    }
    if (working.Contains(id)) {
        list->SetWartermark(id, WartermarkSetting::Title, trimmed);
        list->UpdateWartermarkSettings(id, WartermarkSetting::Title, trimmed);
    }
}

void WatermarkTitle::ChangeText(const std::string& text)
{
    if (!_selectedWatermarkModel) {
        SetDependFunc();
    }
    SetOption(text);
    ChangingText(text);
    // The flags are asked again, so a parked option is applied only while the add or delete still
    // runs. The reset keeps it from being applied twice.
    if (_updateSelectedWatermarkOptions && (_addButtonProcessFlag || _deleteButtonProcessFlag) &&
        _selectedWatermarkModel) {
        _selectedWatermarkModel->ReplaceOptionAt(_updateSelectedWatermarkOptions->first,
                                                 _updateSelectedWatermarkOptions->second);
        _updateSelectedWatermarkOptions.reset();
    }
}

void WatermarkTitle::SetPropertyByDependFeature()
{
    // Without a cached list model the call only fetches it; title and enabled state follow on a
    // later call.
    if (!_selectedWatermarkModel) {
        SetDependFunc();
        return;
    }
    auto* list = _selectedWatermarkModel;
    if (!SelectedWatermark::SaveWatermark().empty() && list->SelectedOption) {
        // A copy, so the title read here does not depend on what the calls below do to
        // SelectedOption.
        auto selected = *list->SelectedOption;
        const std::string title = selected.DisplayName();
        SetOption(title);
        if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
            box->ChangeTextValue(title);
        }
    }
    if (ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(list->IsSelectedEditable());
    }
}

} // namespace Lumetra::Models
