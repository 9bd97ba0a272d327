/*
 * Keeps the user's named colours and the text box that renames the selected one. Two shared lists
 * hold the colours: the working copy, which takes renames and colour changes, and the committed
 * copy, filled from the file on loading and replaced on saving. The colour model also shows the
 * working copy as options, matched by ID because names can change. The two models look each other
 * up when needed: choosing a colour refreshes the title, and typing a title renames the colour in
 * the working copy, the options and the selection.
 */
#include "Lumetra/Models/UserDefinedColor.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::Models {

namespace {

using Base::Model::LocalizedPrintTicketOption;
using Tasks::Shared::CustomDefinedColorYamlItem;

const char* const kColorFileName = "UserDefinedColorYamlFile.yml";

// Strips blanks at both ends and leaves inner ones, so " Sky Blue " becomes "Sky Blue". Text of
// nothing but blanks gives an empty string.
std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The length in UTF-16 units, as the name box counts.
std::size_t Utf16Length(const std::string& text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes add nothing, so each character counts once, at its lead byte. A
        // lead byte from 0xF0 up starts a four-byte character, which UTF-16 stores as two units:
        // the bytes C3 A9 count 1, the bytes F0 9F 98 80 count 2.
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The ID ties the option to its item in the colour lists, so the match survives a rename.
LocalizedPrintTicketOption OptionOf(const std::string& name, std::int32_t color, std::int32_t id)
{
    LocalizedPrintTicketOption option(name, false);
    option.DisplayName(name);
    option.FontColor = color;
    option.ID = id;
    return option;
}

} // namespace

CustomDefinedColorList& UserDefinedColor::BaseUserDefinedColor()
{
    static CustomDefinedColorList list;
    return list;
}

CustomDefinedColorList& UserDefinedColor::SaveUserDefinedColor()
{
    static CustomDefinedColorList list;
    return list;
}

// Hands out the list itself, not a copy: what the caller adds or removes changes the shared state.
CustomDefinedColorList& UserDefinedColor::UserDefinedColorList(KindCustomDefinedColorList kind)
{
    return kind == KindCustomDefinedColorList::Base ? BaseUserDefinedColor() : SaveUserDefinedColor();
}

std::int32_t& UserDefinedColor::CorrectColorInt()
{
    static std::int32_t value = 0;
    return value;
}

// The sizes are compared first, which catches a removed colour: 2 working colours against 3
// committed ones give true before an item is looked at. After that an unknown ID, another name or
// another colour value counts as a change. The order, IsChange and DeleteFlag do not.
bool UserDefinedColor::IsModify(const CustomDefinedColorList& save, const CustomDefinedColorList& base)
{
    if (save.size() != base.size()) {
        return true;
    }
    for (const auto& [id, item] : save) {
        const auto* committed = base.Find(id);
        if (committed == nullptr || committed->ColorName != item.ColorName ||
            committed->ColorInt != item.ColorInt) {
            return true;
        }
    }
    return false;
}

void UserDefinedColor::SaveUserDefinedColorFile()
{
    const std::string path = Tasks::Shared::YamlFileUtil::GetYamlPath(kColorFileName);
    Tasks::Shared::UserDefinedColorYamlFile file;
    // The optional needs a vector before push_back can be used, and with no colours it still holds
    // an empty list instead of no value.
    file.Colors = std::vector<CustomDefinedColorYamlItem>{};
    for (const auto& [id, item] : SaveUserDefinedColor()) {
        file.Colors->push_back(item);
    }
    {
        // The braces limit the lock to the write; it is released before the lists are copied.
        const Tasks::Shared::YamlFileUtil::UpdateLock lock(Tasks::Shared::LogName::USERINTERFACE, path);
        YamlFileUiUtil::SaveYamlContentFromPath(path, file);
    }
    // From here IsModify finds the two lists equal until the next edit.
    BaseUserDefinedColor() = SaveUserDefinedColor();
}

// Copies 32 random bits unchanged into a signed number, so negative IDs are normal. Nothing here
// prevents a repeat: the caller has to check the list, as InitModel does.
std::int32_t UserDefinedColor::NewColorId()
{
    static std::random_device source;
    const std::uint32_t bits = source();
    std::int32_t id = 0;
    std::memcpy(&id, &bits, sizeof id);
    return id;
}

// Keeps m_options equal to the observable list whenever that reports a change. The handler
// captures this, so the model must stay at its address while the handler is attached.
UserDefinedColor::UserDefinedColor()
{
    LocalizedOptions.CollectionChanged.Add([this](const auto&) { m_options = LocalizedOptions.Items(); });
}

// Null when there is no view model or it does not implement the colour interface, so callers test
// the result before use.
IUserDefinedColorViewModel* UserDefinedColor::ColorViewModel() const
{
    return dynamic_cast<IUserDefinedColorViewModel*>(ViewModelIns);
}

void UserDefinedColor::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    SupportFeature = true;
    LocalizedFeatureName.clear();
    YamlFileUiUtil::SetSampleColorName();
    auto& save = SaveUserDefinedColor();
    auto& committed = BaseUserDefinedColor();
    // The lists are static and outlive a model's initialisation. Without clearing, colours from an
    // earlier load would stay beside the same colours under new IDs.
    save.clear();
    committed.clear();
    const auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedColorYamlFile>(
        Tasks::Shared::YamlFileUtil::GetYamlPath(kColorFileName));
    std::vector<LocalizedPrintTicketOption> options;
    if (file && file->Colors) {
        for (const auto& item : *file->Colors) {
            // The ID is drawn anew on each load and replaces the one read from the file, so an ID
            // must not be kept from one load to the next. Both lists get the same ID and content,
            // which makes them equal after loading.
            std::int32_t id = NewColorId();
            while (save.contains(id)) {
                id = NewColorId();
            }
            CustomDefinedColorYamlItem copy = item;
            copy.ID = id;
            save.Add(id, copy);
            committed.Add(id, copy);
            options.push_back(OptionOf(copy.ColorName.value_or(std::string()), copy.ColorInt, id));
        }
    }
    ReplaceOptions(std::move(options));
    SelectedOption = CreateSelectedOption();
    DefaultOption = Base::Model::DefaultOptionOf(Featurename);
}

// Preselects the first colour, or nothing when the list is empty. InitModel therefore fills the
// options before it calls this.
std::optional<LocalizedPrintTicketOption> UserDefinedColor::CreateSelectedOption()
{
    if (m_options.empty()) {
        return std::nullopt;
    }
    return m_options.front();
}

void UserDefinedColor::SetDependFunc()
{
    if (!_userDefinedColorTitleModel) {
        _userDefinedColorTitleModel = GetFeatureModel<UserDefinedColorTitle>();
    }
}

// Accepts an option or a name. An option whose ID is not in the working copy is added to it as a
// new colour, while a name can only pick an existing option. An unknown name or another type
// leaves the selection as it was.
void UserDefinedColor::SetOption(const std::any& option)
{
    SetDependFunc();
    constexpr const char* logPoint = "UserDefinedColor.SetOption";
    Base::LogUi(logPoint,
                Featurename + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " start");
    std::optional<LocalizedPrintTicketOption> entry;
    if (const auto* given = std::any_cast<LocalizedPrintTicketOption>(&option)) {
        entry = *given;
        auto& save = SaveUserDefinedColor();
        if (const auto* item = save.Find(entry->ID)) {
            CorrectColorInt() = item->ColorInt;
            if (auto* colorViewModel = ColorViewModel()) {
                colorViewModel->ChangeColor(item->ColorInt);
            }
        } else {
            // A colour just added on the page: it enters the working copy with the
            // colour the picker shows.
            CustomDefinedColorYamlItem added;
            added.ColorName = entry->DisplayName();
            // Without a colour view model there is no picker to ask, so the option's own colour is
            // taken.
            added.ColorInt = ColorViewModel() ? ColorViewModel()->PickedColorInt() : entry->FontColor;
            added.IsChange = 1;
            // A nonzero flag is what later enables the delete button and the title box for this
            // colour.
            added.DeleteFlag = 1;
            added.LangKey = std::string();
            added.ID = entry->ID;
            save.Add(entry->ID, added);
        }
    } else if (const auto* name = std::any_cast<std::string>(&option)) {
        entry = FindOption(*name);
        if (!entry) {
            Base::LogUi(logPoint, Featurename + ":null end");
            return;
        }
    } else {
        Base::LogUi(logPoint, Featurename + ":null end");
        return;
    }
    // The selection must be set, and a new colour added, before the refreshes below: they take the
    // selected ID and look it up in the working copy.
    SelectedOption = entry;
    if (ViewModelIns) {
        ViewModelIns->ChangeOptionNoticeFromModel();
    }
    SetPropertyByDependFeature();
    if (_userDefinedColorTitleModel) {
        _userDefinedColorTitleModel->SetPropertyByDependFeature();
    }
    Base::LogUi(logPoint, Featurename + ":" + SelectedOption->Name() + " end");
}

// An index outside the list, such as the -1 that stands for no selection, changes nothing. The
// work is done without suspending, so the task has nothing to wait for.
Base::Task<> UserDefinedColor::ChangeOption(int index, bool /*isExclusiveDetach*/)
{
    // The colour list is the window's own: no ticket option, nothing to check.
    if (index >= 0 && index < static_cast<int>(m_options.size())) {
        SetOption(m_options[static_cast<std::size_t>(index)]);
    }
    co_return;
}

// Carries the selection to the ticket and to the delete button. With no colours or no selection
// the title parameter is written as empty text, so an earlier name does not remain in the ticket.
void UserDefinedColor::SetPropertyByDependFeature()
{
    SetDependFunc();
    const auto& save = SaveUserDefinedColor();
    const std::string title = !save.empty() && SelectedOption ? SelectedOption->DisplayName() : std::string();
    PrintTicket::GetInstance().SetParameterInitializer("PageUserDefinedColorTitle", XmlNamespace, title);
    bool deletable = false;
    if (!m_options.empty() && SelectedOption) {
        // The flag is read from the working copy, not from the option; a selected ID without an
        // item there leaves the button disabled.
        const auto* item = save.Find(SelectedOption->ID);
        deletable = item != nullptr && item->DeleteFlag != 0;
    }
    if (auto* colorViewModel = ColorViewModel()) {
        colorViewModel->SetDeleteButtonIsEnabled(deletable);
    }
}

// The type inside the result depends on the field asked for: text for the name, the field's own
// number type otherwise, and std::any_cast must name it exactly. A missing name comes back as
// empty text, an unknown ID as an empty std::any.
std::any UserDefinedColor::GetUserDefinedColorInfo(CustomDefinedColorInfo info, std::int32_t id,
                                                   KindCustomDefinedColorList kind)
{
    const auto* item = UserDefinedColorList(kind).Find(id);
    if (item == nullptr) {
        return {};
    }
    switch (info) {
    case CustomDefinedColorInfo::ColorName:
        return item->ColorName.value_or(std::string());
    case CustomDefinedColorInfo::ColorInt:
        return item->ColorInt;
    case CustomDefinedColorInfo::IsChange:
        return item->IsChange;
    case CustomDefinedColorInfo::DeleteFlag:
        return item->DeleteFlag;
    }
    return {};
}

// Edits the working copy alone; the committed copy stays as the measure for IsModify. An unknown
// ID ends the call, and a value of the wrong type leaves the item unchanged.
void UserDefinedColor::ChangeUserDefinedColorInfo(CustomDefinedColorInfo info, std::int32_t id,
                                                  const std::any& value)
{
    auto* item = SaveUserDefinedColor().Find(id);
    if (item == nullptr) {
        return;
    }
    if (info == CustomDefinedColorInfo::ColorName) {
        if (const auto* text = std::any_cast<std::string>(&value)) {
            item->ColorName = *text;
        }
    } else if (const auto* number = std::any_cast<std::int32_t>(&value)) {
        switch (info) {
        case CustomDefinedColorInfo::ColorInt:
            item->ColorInt = *number;
            break;
        case CustomDefinedColorInfo::IsChange:
            item->IsChange = *number;
            break;
        case CustomDefinedColorInfo::DeleteFlag:
            item->DeleteFlag = *number;
            break;
        // The name was handled before the switch, so this case has nothing to do.
        case CustomDefinedColorInfo::ColorName:
            break;
        }
    }
    // The view model is told only while the lists differ in size, IDs, names or colours. Setting a
    // flag in otherwise equal lists sends no notice.
    if (IsModify(SaveUserDefinedColor(), BaseUserDefinedColor())) {
        if (auto* colorViewModel = ColorViewModel()) {
            colorViewModel->NoticeChangeCustomDefinedColorItemsFromModel();
        }
    }
}

// Changes the chosen list and then notifies the view model, whether or not the lists differ. The
// options and the selection are not touched here, and item is ignored on removal.
void UserDefinedColor::AddDeleteUserDefinedColorList(std::int32_t id, bool isAdd,
                                                     KindCustomDefinedColorList kind,
                                                     const CustomDefinedColorYamlItem& item)
{
    auto& list = UserDefinedColorList(kind);
    if (isAdd) {
        list.Add(id, item);
    } else {
        list.Remove(id);
    }
    if (auto* colorViewModel = ColorViewModel()) {
        colorViewModel->NoticeChangeCustomDefinedColorItemsFromModel();
    }
}

// Leaves out the selected colour by ID, not by name. If two colours are called "Sky" and one is
// selected, the other "Sky" is still returned, which lets the duplicate check find it. Without a
// selection all names are returned.
std::vector<std::string> UserDefinedColor::GetNamesWithoutNowSelected() const
{
    std::vector<std::string> names;
    for (auto option : m_options) {
        if (!SelectedOption || option.ID != SelectedOption->ID) {
            names.push_back(option.DisplayName());
        }
    }
    return names;
}

// The position is found by ID, so it holds after a rename. The result is -1 without a selection or
// when the selected colour is not among the options.
int UserDefinedColor::SelectedIndex()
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

// No value means that the title model was not found and nothing could be checked. False means that
// the text in the box or a stored name is empty or too long, or that two names are equal; true
// means that the working copy passed all of this.
std::optional<bool> UserDefinedColor::CheckSaveCustomDefinedColorValid()
{
    SetDependFunc();
    if (!_userDefinedColorTitleModel) {
        return std::nullopt;
    }
    auto* title = _userDefinedColorTitleModel;
    if (title->IsInvalidInputExceptCustomNameCheck(title->GetValue())) {
        return false;
    }
    std::vector<std::string> names;
    for (const auto& [id, item] : SaveUserDefinedColor()) {
        names.push_back(item.ColorName.value_or(std::string()));
    }
    // Sorting brings equal names side by side, so comparing neighbours is enough: Blue, Red, Blue
    // becomes Blue, Blue, Red. The comparison is exact, so "Red" and "red" are two names.
    auto sorted = names;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        return false;
    }
    // Each call overwrites the title model's error type, so stopping at the first bad name leaves
    // that name's error there.
    for (const auto& name : names) {
        if (title->IsInvalidInputExceptCustomNameCheck(name)) {
            return false;
        }
    }
    return true;
}

// Sends the box's present text down the same path as typing, so besides the check it writes the
// name to the selected colour again.
void UserDefinedColor::CheckUserDefinedTitleError()
{
    SetDependFunc();
    if (_userDefinedColorTitleModel) {
        _userDefinedColorTitleModel->ChangingText(_userDefinedColorTitleModel->GetValue());
    }
}

IUserDefinedColorTitleViewModel* UserDefinedColorTitle::TitleViewModel() const
{
    return dynamic_cast<IUserDefinedColorTitleViewModel*>(ViewModelIns);
}

void UserDefinedColorTitle::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(Paramname, XmlNamespace);
    if (!Feature) {
        // A ticket without the parameter gets an empty one, provided that it has the PageIDPrint
        // feature. Otherwise the model is marked unsupported and the rest of the set-up is
        // skipped.
        if (ticket.GetFeature("PageIDPrint", XmlNamespace)) {
            Feature = ticket.SetParameterInitializer(Paramname, XmlNamespace, std::string());
        }
        if (!Feature) {
            SupportFeature = false;
            return;
        }
    }
    SupportFeature = true;
    Value = Base::Model::Detail::TextOf(Feature);
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Paramname, ticket.IsInkModel());
    const auto range = Base::Model::ParamDefinitionRangeOf(Paramname, XmlNamespace);
    // The first number of the defined range serves as the greatest length, counted in UTF-16
    // units; 30 applies when the ticket defines no range.
    MaxLength = range ? range->first : 30;
    DefaultParam = Base::Model::DefaultParamTextOf(Paramname).value_or(std::string());
}

void UserDefinedColorTitle::SetDependFunc()
{
    if (!_userDefinedColorModel) {
        _userDefinedColorModel = GetFeatureModel<UserDefinedColor>();
    }
}

void UserDefinedColorTitle::SetPropertyByDependFeature()
{
    SetDependFunc();
    if (!_userDefinedColorModel) {
        return;
    }
    const auto& save = UserDefinedColor::SaveUserDefinedColor();
    const auto& selected = _userDefinedColorModel->SelectedOption;
    const auto* item = selected ? save.Find(selected->ID) : nullptr;
    if (!save.empty() && item != nullptr) {
        const std::string name = item->ColorName.value_or(std::string());
        // The name comes from the list, so it goes to the base class's setter. ChangeText would
        // treat it as typed and write it back to the colour it came from.
        BaseTextBoxModel::SetOption(name);
        if (auto* titleViewModel = TitleViewModel()) {
            titleViewModel->ShowValue(name);
        }
    }
    // The box follows the same flag as the delete button: a colour that cannot be deleted cannot
    // be renamed. Without a selected item the box keeps its text but is disabled.
    const bool editable =
        _userDefinedColorModel->GetOptionsNum() > 0 && item != nullptr && item->DeleteFlag != 0;
    if (ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(editable);
    }
}

void UserDefinedColorTitle::ChangeText(const std::string& text)
{
    BaseTextBoxModel::SetOption(text);
    ChangingText(text);
}

// Applies the text to the selected colour at once, trimmed, but does not refuse a bad name;
// IsInvalidInput and CheckSaveCustomDefinedColorValid judge that. Without options or a selection
// only the base class's part runs.
void UserDefinedColorTitle::ChangingText(const std::string& text)
{
    BaseTextBoxModel::ChangingText(text);
    SetDependFunc();
    auto* colors = _userDefinedColorModel;
    if (!colors || colors->GetOptionsNum() == 0 || !colors->SelectedOption) {
        return;
    }
    const std::string name = Trimmed(text);
    const std::int32_t id = colors->SelectedOption->ID;
    auto& save = UserDefinedColor::SaveUserDefinedColor();
    if (auto* item = save.Find(id)) {
        item->ColorName = name;
    }
    const int index = colors->SelectedIndex();
    if (index >= 0) {
        // The vector, the observable list and the selection each hold their own copy of the
        // option, so all three take the new name. The ID and the colour are carried over.
        const auto renamed = OptionOf(name, colors->SelectedOption->FontColor, id);
        colors->m_options[static_cast<std::size_t>(index)] = renamed;
        colors->LocalizedOptions.Replace(static_cast<std::size_t>(index), renamed);
        colors->SelectedOption->DisplayName(name);
    }
    // The working copy keeps its order; only the renamed item changes.
    CustomDefinedColorList rebuilt;
    for (const auto& [key, item] : save) {
        rebuilt.Add(key, item);
    }
    save = std::move(rebuilt);
    if (colors->ViewModelIns) {
        colors->ViewModelIns->ChangeOptionNoticeFromModel();
    }
    if (auto* titleViewModel = TitleViewModel()) {
        // The box gets the text as typed, not the trimmed name. Otherwise the blank after "Sky"
        // would vanish before the user could go on to "Sky Blue".
        titleViewModel->ShowValue(text);
    }
    // The item is looked up again because the assignment above replaced the list's contents, so a
    // pointer found earlier must not be used.
    if (auto* item = save.Find(id)) {
        item->ColorName = name;
        const auto* committed = UserDefinedColor::BaseUserDefinedColor().Find(id);
        // With "Sky" committed, typing "Sky1" sets 1 and going back to "Sky" sets 0. A colour that
        // was never committed stays at 1 whatever its name.
        item->IsChange = committed != nullptr && committed->ColorName.value_or(std::string()) == name ? 0 : 1;
    }
}

// Emptiness is judged on the trimmed text, length on the text as given: with a limit of 30, 28
// letters and 3 blanks are too long. The error type is set on each path, so a valid text also
// clears an earlier error.
bool UserDefinedColorTitle::IsInvalidInputExceptCustomNameCheck(const std::string& text)
{
    if (Trimmed(text).empty()) {
        ErrorType = Base::Model::ErrorType::EmptyInput;
        return true;
    }
    if (static_cast<std::int64_t>(Utf16Length(text)) > MaxLength) {
        ErrorType = Base::Model::ErrorType::OutOfRange;
        return true;
    }
    ErrorType = Base::Model::ErrorType::NotError;
    return false;
}

// Adds the test for taken names to the basic checks. The text is trimmed first, so " Sky "
// collides with another colour's "Sky", while the selected colour's own name is not in the list
// and may be kept.
bool UserDefinedColorTitle::IsInvalidInput(const std::string& text)
{
    if (IsInvalidInputExceptCustomNameCheck(text)) {
        return true;
    }
    const std::string name = Trimmed(text);
    for (const auto& taken : GetNotSaveTexts()) {
        if (taken == name) {
            ErrorType = Base::Model::ErrorType::AlreadyExist;
            return true;
        }
    }
    return false;
}

std::vector<std::string> UserDefinedColorTitle::GetNotSaveTexts()
{
    SetDependFunc();
    // The empty name counts as taken from the start, and is the only entry when the colour model
    // is not found.
    std::vector<std::string> texts{std::string()};
    if (_userDefinedColorModel) {
        for (auto& name : _userDefinedColorModel->GetNamesWithoutNowSelected()) {
            texts.push_back(std::move(name));
        }
    }
    return texts;
}

} // namespace Lumetra::Models
