/*
 * Drives the watermark controls: the combos that open the edit page, the list of watermarks with
 * its Add and Delete buttons, the value boxes, the picture picker and the radio groups. The view
 * models find the shared list model through the service locator and change the saved records
 * through it, while picture files are handled in an edit folder. That folder is refilled from the
 * saved pictures before the edit page opens, so Add, Delete and the picker work on copies. Changes
 * to the list end in a validity verdict, which is raised as an event for the Save button.
 */
#include "Lumetra/ViewModels/WatermarkOptionViewModels.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"
#include "Lumetra/ViewModels/UserDefinedColorSettingPageViewModel.h"
#include "Platform/Imaging/Imaging.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace fs = std::filesystem;
using Base::Model::LocalizedPrintTicketOption;
using Models::SelectedWatermark;
using Models::WatermarkImageFolder;

namespace {

std::string HelpText(std::string_view key)
{
    return Tasks::Shared::Localization::GetInstance().LoadString("Help", key);
}

// Looked up afresh on each call and not kept; the callers test the result for null before using
// it.
Models::SelectedWatermark* ListModel()
{
    return Models::ServiceLocator::Instance().GetService<Models::SelectedWatermark>();
}

template <class V> V* OptionViewModelOf()
{
    return Models::ServiceLocator::Instance().GetService<V>();
}

// Compares the option's internal name, not the localized one shown to the user. A null model
// counts as having no options.
bool HasOption(Base::Model::BaseSelectionModel* model, const std::string& name)
{
    if (model == nullptr) {
        return false;
    }
    for (const auto& option : model->Options()) {
        if (option.Name() == name) {
            return true;
        }
    }
    return false;
}

std::string DisplayNameOf(Base::Model::BaseSelectionModel* model, const std::string& name)
{
    if (model != nullptr) {
        for (auto option : model->Options()) {
            if (option.Name() == name) {
                return option.DisplayName();
            }
        }
    }
    return {};
}

}  // namespace

Base::IPickerService* WatermarkPickerService()
{
    return SettingsWindowServices::Process().Pickers;
}

// ---- the setting page ------------------------------------------------------------

template <class M, const OptionRow& R> void WatermarkChoiceViewModel<M, R>::SetInitProperty()
{
    OptionComboBoxViewModel::SetInitProperty();
    auto* model = this->Model();
    const bool supported = model != nullptr && model->SupportFeature;
    this->SetIsVisible(supported);
    // A supported feature with an empty option list stays visible but cannot be used.
    this->SetIsEnable(supported && model->GetOptionsNum() >= 1);
}

// The template's member is defined in this source file, so other files can link only against the
// instantiations named here. A combo with another model or row needs its own line.
template class WatermarkChoiceViewModel<Models::CustomWatermarkSettingsFirst, kWatermarkFirstRow>;
template class WatermarkChoiceViewModel<Models::CustomWatermarkSettingsOther, kWatermarkControlRow>;

void CustomWatermarkSettingsFirstViewModel::NavigatedTo()
{
    if (m_model->SupportFeature) {
        SetDetailSettingPageButtonContent(
            QString::fromStdString(Tasks::Shared::Localization::GetInstance().LoadString("Settings", "CustomWatermark")));
        SetDetailSettingPageButtonIsEnable(true);
    }
}

// Prepares the edit page in two steps: it selects the list entry that matches this combo's choice,
// then rebuilds the edit folder from the saved pictures. A failure in the second step leaves the
// selection already changed.
void CustomWatermarkSettingsFirstViewModel::PrepareMoveDetailSettingPage()
{
    constexpr const char* log = "CustomWatermarkSettingsFirstViewModel.MoveDetailSettingPage";
    if (auto* list = ListModel()) {
        std::string chosen;
        if (m_model->SelectedOption) {
            auto option = *m_model->SelectedOption;
            chosen = option.DisplayName();
        }
        // The two lists are matched by display name. With no match the first entry is taken, and
        // of several equal names the first one wins.
        int index = 0;
        for (std::size_t i = 0; i < list->LocalizedOptions.size(); ++i) {
            auto option = list->LocalizedOptions[i];
            if (option.DisplayName() == chosen) {
                index = static_cast<int>(i);
                break;
            }
        }
        Base::Forget(list->ChangeOption(index, false), log);
    }
    // The edit page works on copies of the stored pictures.
    const fs::path saved = WatermarkImageFolder::watermarkImageSaveFolder();
    const fs::path edit = WatermarkImageFolder::watermarkImageEditFolder();
    std::error_code error;
    fs::create_directories(saved, error);
    // Clears out pictures left from an earlier edit, so that the folder holds nothing but copies
    // of the saved ones.
    fs::remove_all(edit, error);
    fs::create_directories(edit, error);
    // Each filesystem call resets the shared error code, so this test speaks for the last call,
    // the making of the edit folder. If the saved folder cannot be opened, the iterator below
    // starts at its end and nothing is copied.
    if (error) {
        Base::LogUi(log, "the edit picture folder could not be made: " + error.message());
        return;
    }
    for (const auto& entry : fs::directory_iterator(saved, error)) {
        if (entry.is_regular_file(error)) {
            fs::copy_file(entry.path(), edit / entry.path().filename(), fs::copy_options::overwrite_existing, error);
            // One failed copy is logged and the loop goes on, so the other pictures still reach
            // the edit page.
            if (error) {
                Base::LogUi(log, "a picture was not copied: " + entry.path().filename().string());
            }
        }
    }
}

void CustomWatermarkSettingsFirstViewModel::MoveDetailSettingPage()
{
    OptionComboBoxViewModel::MoveDetailSettingPage();
    if (auto* list = OptionViewModelOf<SelectedWatermarkViewModel>()) {
        // The page opens with Save disabled; a later verdict of the list, such as the one after a
        // deletion, can enable it again.
        list->ChangeSaveButtonIsEnable(false);
    }
}

void WatermarkCustomSettingsViewModel::CheckBoxClicked()
{
    OptionCheckBoxViewModel::CheckBoxClicked();
    // Read after the base has handled the click, so the colour follows the state the click leaves:
    // black when checked, grey when not.
    const QString colour = IsChecked() ? QStringLiteral("#000000") : QStringLiteral("#808080");
    SetProperty(m_listViewForeground, colour, "ListViewForeground");
}

// ---- the list -----------------------------------------------------------------------

Base::DelegateCommand* SelectedWatermarkViewModel::AddButtonClickCommand()
{
    return Base::DelegateCommand::Kept(m_addCommand, this, [this] { AddButtonClick(); }, "SelectedWatermarkViewModel");
}

Base::DelegateCommand* SelectedWatermarkViewModel::DeleteButtonClickCommand()
{
    // Deleting waits for the user's answer, so the command starts the coroutine and hands its task
    // to Forget instead of blocking.
    return Base::DelegateCommand::Kept(m_deleteCommand, this,
        [this] { Base::Forget(DeleteButtonClick(), "SelectedWatermarkViewModel.DeleteButtonClick"); },
        "SelectedWatermarkViewModel");
}

void SelectedWatermarkViewModel::NavigatedTo()
{
    if (m_model->SupportFeature) {
        auto& texts = Tasks::Shared::Localization::GetInstance();
        m_addContent = QString::fromStdString(texts.LoadString("Settings", "Add"));
        m_deleteContent = QString::fromStdString(texts.LoadString("Settings", "Delete"));
        Q_EMIT TextsChanged();
    }
}

void SelectedWatermarkViewModel::SetInitProperty()
{
    auto* model = Model();
    // The base set-up is skipped here, and the Delete button's state is left alone. In the
    // supported case below the control is enabled even with an empty list, unlike the combos above
    // that need at least one option.
    if (model == nullptr || !model->SupportFeature) {
        SetIsVisible(false);
        SetIsEnable(false);
        return;
    }
    OptionComboBoxViewModel::SetInitProperty();
    SetIsVisible(true);
    SetIsEnable(true);
    SetDeleteButtonIsEnabled(DeleteAllowedAt(model->SelectedIndex()));
}

// An entry can be deleted when its saved record exists and carries a non-zero DeleteFlag. The
// index is checked first: with three entries 0 to 2 pass, while -1 (no selection) and 3 give
// false.
bool SelectedWatermarkViewModel::DeleteAllowedAt(int index)
{
    auto* model = ListModel();
    if (model == nullptr || index < 0 || index >= model->GetOptionsNum()) {
        return false;
    }
    const auto* record = SelectedWatermark::SaveWatermark().Find(model->LocalizedOptions[index].ID);
    return record != nullptr && record->DeleteFlag != 0;
}

void SelectedWatermarkViewModel::SetDeleteButtonIsEnabled(bool value)
{
    SetProperty(m_deleteButtonIsEnabled, value, "DeleteButtonIsEnabled");
}

void SelectedWatermarkViewModel::OptionSelectedChanged()
{
    OptionComboBoxViewModel::OptionSelectedChanged();
    // Asked after the base has handled the change, so that the flag belongs to the newly selected
    // entry.
    SetDeleteButtonIsEnabled(DeleteAllowedAt(SelectedIndex()));
}

void SelectedWatermarkViewModel::ChangeDeleteButtonIsEnabled(bool isEnabled)
{
    SetDeleteButtonIsEnabled(isEnabled);
}

// Records with a non-empty LangKey do not use up the user's share of 100: with three of them the
// limit is 103. AddButtonClick then accepts a new entry at 102 and shows the warning at 103, since
// 103 + 1 exceeds the limit.
int SelectedWatermarkViewModel::GetMaxWatermarkCount() const
{
    int samples = 0;
    for (const auto& [id, record] : SelectedWatermark::SaveWatermark().Entries()) {
        samples += record.LangKey.value_or("").empty() ? 0 : 1;
    }
    return 100 + samples;
}

// Appends the lowest free number: "Draft" becomes "Draft (1)", or "Draft (2)" if that is taken.
// The base is not stripped of an earlier number, so copying "Draft (1)" gives "Draft (1) (1)". The
// search stops after 104 retries, at "(105)".
std::string SelectedWatermarkViewModel::CopyName(const std::string& base, const std::vector<std::string>& names)
{
    const auto taken = [&names](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    int n = 1;
    std::string candidate = base + " (" + std::to_string(n) + ")";
    for (int tries = 0; taken(candidate) && tries < 104; ++tries) {
        ++n;
        candidate = base + " (" + std::to_string(n) + ")";
    }
    return candidate;
}

// Adds an entry at the end of the list and selects it. An empty list gets one with the default
// name; otherwise the new entry is named after the selected one and receives its own copy of the
// picture.
void SelectedWatermarkViewModel::AddButtonClick()
{
    constexpr const char* log = "SelectedWatermarkViewModel.AddButtonClick";
    Base::LogUi(log, "start");
    auto* list = ListModel();
    auto* title = Models::ServiceLocator::Instance().GetService<Models::WatermarkTitle>();
    if (list == nullptr || title == nullptr) {
        return;
    }
    if (list->GetOptionsNum() + 1 > GetMaxWatermarkCount()) {
        Base::Forget(ShowAddWarningDialog(), log);
        Base::LogUi(log, "warning");
        return;
    }
    const bool isInk = list->IsInkModel();
    if (list->LocalizedOptions.empty()) {
        LocalizedPrintTicketOption option(UserDefinedWatermarkName, isInk);
        option.DisplayName(UserDefinedWatermarkName);
        // The ID is set before the option is appended, because the saved record is later looked up
        // by it.
        option.ID = Models::NewWatermarkId();
        // The flag tells the title model that its changes come from Add. It must stay raised from
        // the append until the selection has moved, so a return added in between would have to
        // clear it too.
        title->ChangeAddButtonClickFlag(true);
        list->AppendOption(option);
        list->SelectedOption = option;
        list->SetOption(option);
        // If the title model holds a changed option with its position, it is put into the list
        // before the new row is selected, and the pending copy is then dropped.
        if (const auto& pending = title->GetLocalizedOption()) {
            list->ReplaceOptionAt(pending->first, pending->second);
        }
        SetSelectedIndex(list->GetOptionsNum() - 1);
        title->ClearUpdateLocalizedOptions();
        title->ChangeAddButtonClickFlag(false);
    } else {
        std::vector<std::string> names;
        for (auto option : list->LocalizedOptions) {
            names.push_back(option.DisplayName());
        }
        std::string base;
        if (list->SelectedOption) {
            auto selected = *list->SelectedOption;
            base = selected.DisplayName();
        }
        const std::string name = CopyName(base, names);
        LocalizedPrintTicketOption option(name, isInk);
        option.DisplayName(name);
        option.ID = Models::NewWatermarkId();
        list->AppendOption(option);
        list->SelectedOption = option;
        list->SetOption(option);
        SetSelectedIndex(list->GetOptionsNum() - 1);
        // A copy has its own picture.
        auto* record = SelectedWatermark::SaveWatermark().Find(option.ID);
        // Until this step the new record names the same file as the entry it was copied from.
        // Sharing it would not do, because deleting either entry removes the file its record
        // names.
        if (record != nullptr && !record->GuidFileName.value_or("").empty()) {
            const fs::path edit = WatermarkImageFolder::watermarkImageEditFolder();
            const auto source = WatermarkImageFolder::PicturePath(edit, *record->GuidFileName, log);
            const std::string newName = Models::NewGuidFileName(fs::path(*record->GuidFileName).extension().string());
            std::error_code error;
            // With copy_options::none an existing target is an error and is not overwritten. The
            // record and the shown image switch to the new name only once the copy has succeeded.
            if (source && fs::copy_file(*source, edit / newName, fs::copy_options::none, error)) {
                list->SetWartermark(option.ID, Models::WartermarkSetting::GuidFileName, newName);
                if (auto* file = OptionViewModelOf<WatermarkFileNameViewModel>()) {
                    file->SetImageSource(QString::fromStdString((edit / newName).string()));
                }
            } else {
                Base::LogUi(log, "the copy's picture was not made: " + error.message());
            }
        }
    }
    list->CheckItemsNoticeToWatermarkFeatures();
    Base::LogUi(log, "end");
}

// Its task is passed to Forget by AddButtonClick, so nobody waits for the outcome; a failing
// dialog is caught and logged here.
Base::Task<> SelectedWatermarkViewModel::ShowAddWarningDialog()
{
    if (auto* dialogs = SettingsWindowServices::Process().Dialogs) {
        try {
            co_await dialogs->ShowUserDefinedWarningAsync(::WatermarkAdd, std::string());
        } catch (const std::exception& error) {
            Base::LogUi("SelectedWatermarkViewModel.ShowAddWarningDialog", error.what());
        }
    }
}

Base::Task<> SelectedWatermarkViewModel::DeleteButtonClick()
{
    constexpr const char* log = "SelectedWatermarkViewModel.DeleteButtonClick";
    Base::LogUi(log, "start");
    auto* list = ListModel();
    if (list != nullptr && list->SelectedIndex() >= 0 && list->SelectedOption) {
        auto selected = *list->SelectedOption;
        co_await ShowDeleteWarningDialog(selected.DisplayName());
    }
    Base::LogUi(log, "end");
}

// Asks first, and changes nothing unless the primary button was pressed. The name is taken by
// value because the coroutine suspends while the dialog is open, and a reference could outlive the
// caller's string.
Base::Task<> SelectedWatermarkViewModel::ShowDeleteWarningDialog(std::string name)
{
    constexpr const char* log = "SelectedWatermarkViewModel.ShowDeleteWarningDialog";
    auto* dialogs = SettingsWindowServices::Process().Dialogs;
    auto* list = ListModel();
    auto* title = Models::ServiceLocator::Instance().GetService<Models::WatermarkTitle>();
    if (dialogs == nullptr || list == nullptr || title == nullptr) {
        co_return;
    }
    Base::ContentDialogResult answer = Base::ContentDialogResult::None;
    try {
        answer = co_await dialogs->ShowUserDefinedWarningAsync(::WatermarkDelete, name);
    } catch (const std::exception& error) {
        Base::LogUi(log, error.what());
        co_return;
    }
    if (answer != Base::ContentDialogResult::Primary) {
        co_return;
    }
    // Read after the answer, since the selection and the list may have changed while the dialog
    // was open; the range is checked again for the same reason.
    const int index = list->SelectedIndex();
    if (index < 0 || index >= list->GetOptionsNum()) {
        co_return;
    }
    // A copy, because the entry itself is removed below while its ID and display name are still
    // needed.
    auto deleted = list->LocalizedOptions[index];
    if (const auto* record = SelectedWatermark::SaveWatermark().Find(deleted.ID)) {
        const std::string address = record->FileAddress.value_or("");
        if (!address.empty() && address != Models::NoPictureFileAddress) {
            // Only the file in the edit folder is removed; the saved folder is not touched here.
            // The record supplies the file name, so this step has to precede the change to the
            // saved list.
            if (const auto picture = WatermarkImageFolder::PicturePath(WatermarkImageFolder::watermarkImageEditFolder(),
                                                                      record->GuidFileName.value_or(""), log)) {
                std::error_code error;
                fs::remove(*picture, error);
            }
        }
        SelectedWatermark::AddDeleteWatermarkList(deleted.ID, false, Models::KindWatermarkList::Save, {});
    }
    title->ChangeDeleteButtonClickFlag(true);
    // The selection leaves the row before it is removed. Row 0 is chosen again after the removal,
    // because deleting row 0 puts a different entry there: of A, B and C, deleting A makes B the
    // first.
    SetSelectedIndex(0);
    list->RemoveOptionAt(index);
    if (list->LocalizedOptions.empty()) {
        SetDeleteButtonIsEnabled(false);
        list->ChangeOption(0);
    } else {
        list->ChangeOption(0);
        auto first = list->LocalizedOptions[0];
        // The remaining first entry shared its name with the deleted one, so they were duplicates
        // until now and the name's error has to be judged again.
        if (first.DisplayName() == deleted.DisplayName()) {
            list->CheckUserDefinedTitleError();
        }
        SetDeleteButtonIsEnabled(DeleteAllowedAt(0));
    }
    title->ChangeDeleteButtonClickFlag(false);
    // An empty list has no entry to judge, so Save is enabled directly; otherwise the list's own
    // verdict decides.
    if (list->LocalizedOptions.empty()) {
        ChangeSaveButtonIsEnable(true);
    } else {
        NoticeChangeWatermarkItemsFromModel();
    }
}

bool SelectedWatermarkViewModel::CheckSaveWatermarkValid()
{
    auto* list = ListModel();
    // A missing list and a list without a verdict both count as valid.
    return list == nullptr ? true : list->CheckSaveWatermarkValid().value_or(true);
}

void SelectedWatermarkViewModel::NoticeChangeWatermarkItemsFromModel()
{
    auto* list = ListModel();
    const std::optional<bool> verdict = list != nullptr ? list->CheckSaveWatermarkValid() : std::nullopt;
    // Only an actual verdict is remembered. Without one the event below still reports true, but
    // the stored value keeps the last real answer.
    if (verdict) {
        _isOKButtonEnable = verdict;
    }
    ChangeSaveButtonIsEnable(verdict.value_or(true));
}

// Does not touch the button itself: it raises a record with the verdict, the visibility and the
// feature name, and the listener acts on it. The static feature name stands in when there is no
// model.
void SelectedWatermarkViewModel::ChangeSaveButtonIsEnable(bool valid)
{
    const Models::DisableOKApplyButton record(
        valid, IsVisible(), m_model != nullptr ? m_model->GetFeatureName() : SelectedWatermark::Featurename, this);
    OKButtonEnableChangeFromViewModel.Raise(this, record);
}

// ---- value boxes -----------------------------------------------------------------------

void WatermarkScalingViewModel::ChangeValue(std::int32_t value, double widthFactor, double heightFactor)
{
    WatermarkNumberEntry::ChangeValue(value);
    // Half of the value times the factor, for each direction: a value of 100 with factor 1.0 gives
    // 50, and 40 with factor 1.5 gives 30.
    SetWidthScaling(value * widthFactor * 50 * 0.01);
    SetHeightScaling(value * heightFactor * 50 * 0.01);
}

void BmpLightnessViewModel::ChangeValue(std::int32_t value)
{
    WatermarkNumberEntry::ChangeValue(value);
    // Lightness is a percentage turned round into opacity: 0 gives 1.0, 30 gives 0.7 and 100 gives
    // 0.0. Values outside 0 to 100 would leave the opacity range.
    SetOpacity(1.0 - value * 0.01);
}

void WatermarkFontColorViewModel::NavigatedTo()
{
    SetButtonIsEnable(false);
    if (m_model->SupportFeature) {
        SetDetailSettingPageButtonContent(QString::fromStdString(
            Tasks::Shared::Localization::GetInstance().LoadString("PageFontColor", "RegistCustomColor")));
        SetDetailSettingPageButtonIsEnable(true);
    }
}

void WatermarkFontColorViewModel::PrepareMoveDetailSettingPage()
{
    SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(true);
    // The colour page learns that it was opened from the watermark edit page
    // and returns there, with this combo's colour selected in its list.
    UserDefinedColorSettingPageViewModel::OpenFromColorButton("WatermarkFontColor", true, m_model);
}

// ---- the picture file -------------------------------------------------------------------

void WatermarkFileNameViewModel::NavigatedTo()
{
    // The path is not typed in; GetPicButtonClick supplies it through the model.
    SetIsTextBoxEnable(false);
    if (m_model->SupportFeature) {
        SetDetailSettingPageButtonContent(QString::fromStdString(
            Tasks::Shared::Localization::GetInstance().LoadString("PageWatermarkFileName", "GetPic")));
    }
}

Base::DelegateCommand* WatermarkFileNameViewModel::GetPicButtonClickCommand()
{
    return Base::DelegateCommand::Kept(m_pickCommand, this,
        [this] { Base::Forget(GetPicButtonClick(), "WatermarkFileNameViewModel.GetPicButtonClick"); },
        "WatermarkFileNameViewModel");
}

void WatermarkFileNameViewModel::ChangeVisibleProperty(bool isVisible)
{
    SetIsVisible(isVisible);
    SetIsErrorValueOrLength(IsErrorValueOrLength());
}

void WatermarkFileNameViewModel::ChangeButtonErrorVisible()
{
    // The error stands for a missing picture: the browse button is offered while the path box is
    // still hidden. Both conditions can change, so the check is repeated after either one does.
    SetIsEmptyErrorVisible(IsBroweButtonVisible() && !IsVisible());
}

void WatermarkFileNameViewModel::ChangeImageSource(const std::optional<std::string>& path)
{
    SetImageSource(QString::fromStdString(path.value_or(std::string())));
}

void WatermarkFileNameViewModel::ChangeBroweButtonVisible(bool isVisible)
{
    SetIsBroweButtonVisible(isVisible);
    ChangeButtonErrorVisible();
}

// Returns the picture's width and height, or nothing if it is refused. The checks run from cheap
// to costly: extension, file size, then the content itself.
std::optional<std::pair<std::uint32_t, std::uint32_t>>
WatermarkFileNameViewModel::CheckPicture(const fs::path& path)
{
    constexpr const char* log = "WatermarkFileNameViewModel.GetPicButtonClick";
    if (!Models::IsSupportedPictureExtension(path.extension().string())) {
        Base::LogUi(log, "not a picture of an accepted type");
        return std::nullopt;
    }
    const Platform::Imaging::Limits limits;
    std::error_code error;
    const auto size = fs::file_size(path, error);
    // Tested before the file is read, so that an oversized one is not loaded into memory. The
    // error comes first, because file_size returns no usable size when it fails.
    if (error || size == 0 || size > limits.maxFileBytes) {
        Base::LogUi(log, "the picture is empty, unreadable or too large");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const auto info = Platform::Imaging::Probe(
            std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()), limits);
        using Platform::Imaging::Format;
        // The content decides here, not the name, so a text file renamed to .png is refused.
        // Extension and format are not compared with each other: a PNG named .jpg passes.
        if (info.format != Format::Png && info.format != Format::Jpeg && info.format != Format::Bmp) {
            Base::LogUi(log, "the file's content is not an accepted picture format");
            return std::nullopt;
        }
        return std::make_pair(info.width, info.height);
    } catch (const Platform::Imaging::ImagingError& failure) {
        Base::LogUi(log, std::string("the picture does not read: ") + failure.what());
        return std::nullopt;
    }
}

// Lets the user pick a picture, checks it, copies it into the edit folder and points the selected
// record at the copy. Each early exit comes before the record is changed, so cancelling or a
// failure keeps the old picture.
Base::Task<> WatermarkFileNameViewModel::GetPicButtonClick()
{
    constexpr const char* log = "WatermarkFileNameViewModel.GetPicButtonClick";
    Base::LogUi(log, "start");
    auto* pickers = WatermarkPickerService();
    auto* list = ListModel();
    if (pickers == nullptr || list == nullptr) {
        Base::LogUi(log, "no picker");
        Base::LogUi(log, "end");
        co_return;
    }
    Base::FilePickerRequest request;
    request.Start = Base::PickerLocation::PicturesLibrary;
    request.FileTypes = {".jpg", ".jpeg", ".png", ".bmp"};
    request.ThumbnailView = true;
    const auto picked = co_await pickers->PickSingleFileAsync(request);
    // Read after the picker has closed, so the picture goes to the entry selected at that moment;
    // without a selection the pick is dropped.
    const auto id = list->SelectedId();
    if (!picked || !id) {
        Base::LogUi(log, "end");
        co_return;
    }
    if (!CheckPicture(*picked)) {
        Base::LogUi(log, "end");
        co_return;
    }
    // The copy takes a name of our own; of the picked path only its extension
    // is used.
    const fs::path edit = WatermarkImageFolder::watermarkImageEditFolder();
    const std::string newName = Models::NewGuidFileName(picked->extension().string());
    std::error_code error;
    fs::create_directories(edit, error);
    // The copy is written under a temporary name and renamed when complete, so a half-written file
    // does not appear under the final name.
    const fs::path temporary = edit / (newName + ".part");
    fs::copy_file(*picked, temporary, fs::copy_options::overwrite_existing, error);
    if (!error) {
        fs::rename(temporary, edit / newName, error);
    }
    // Covers both the copy and the rename, and removes whatever part of the temporary file exists.
    if (error) {
        fs::remove(temporary, error);
        Base::LogUi(log, "the picture was not copied");
        Base::LogUi(log, "end");
        co_return;
    }
    // The old file goes only after the new one is in place, and before SetWartermark, because the
    // record still holds the old name at this point.
    if (auto* record = list->SelectedRecord()) {
        if (const auto older = WatermarkImageFolder::PicturePath(edit, record->GuidFileName.value_or(""), log)) {
            fs::remove(*older, error);
        }
    }
    list->SetWartermark(*id, Models::WartermarkSetting::GuidFileName, newName);
    list->UpdateWartermarkSettings(*id, Models::WartermarkSetting::GuidFileName, newName);
    if (auto* model = dynamic_cast<Models::WatermarkFileName*>(m_model)) {
        // As if typed into the box: the record takes the path, then the ticket.
        model->ChangingText(picked->string());
        model->ChangeText(picked->string());
    }
    // Showing the path box first lets the next call clear the missing-picture error, which depends
    // on the box being hidden.
    ChangeVisibleProperty(true);
    ChangeButtonErrorVisible();
    Base::LogUi(log, "end");
}

// ---- the radio groups ---------------------------------------------------------------------

const std::vector<RadioButtonEntry>& WatermarkStyleViewModel::Buttons() const
{
    // Static because the function returns a reference; the list is built once and shared by all
    // instances.
    static const std::vector<RadioButtonEntry> buttons = {{"UseText", "UseTextRadioButtonContent", 0},
                                                          {"UseImageFile", "UseImageFileRadioButtonContent", 1}};
    return buttons;
}

// Describes only the choices the model offers, each under its localized name, so the help matches
// the buttons the device supports.
std::string WatermarkStyleViewModel::HelpMessage()
{
    std::string text = HelpText("PageWatermarkStyle") + "\n\n";
    if (HasOption(m_model, UseText)) {
        text += "<b>" + DisplayNameOf(m_model, UseText) + "</b>\n" + HelpText("PageWatermarkStyleUseText1") + "\n" +
                HelpText("PageWatermarkStyleUseText2") + "\n\n";
    }
    if (HasOption(m_model, UseImageFile)) {
        text += "<b>" + DisplayNameOf(m_model, UseImageFile) + "</b>\n" + HelpText("PageWatermarkStyleUseImageFile1") +
                "\n" + HelpText("PageWatermarkStyleUseImageFile2");
    }
    return text;
}

AutomaticallyCenteredViewModel::AutomaticallyCenteredViewModel()
{
    // 1 is the number that Buttons() gives to "Off", so the group starts with centring off.
    InitCheckedValue(1);
}

const std::vector<RadioButtonEntry>& AutomaticallyCenteredViewModel::Buttons() const
{
    static const std::vector<RadioButtonEntry> buttons = {{"On", "OnRadioButtonContent", 0},
                                                          {"Off", "OffRadioButtonContent", 1}};
    return buttons;
}

std::string AutomaticallyCenteredViewModel::HelpMessage()
{
    std::string text;
    // Off is explained before On, the reverse of the button order; an option the model lacks
    // leaves its paragraph out.
    if (HasOption(m_model, "Off")) {
        text += HelpText("PageAutomaticallyCenteredOff") + "\n\n";
    }
    if (HasOption(m_model, "On")) {
        text += HelpText("PageAutomaticallyCenteredOn");
    }
    return text;
}

}  // namespace Lumetra::ViewModels
