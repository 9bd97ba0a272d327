/*
 * Runs the colour list of the user-defined colour page: adding and deleting colours, the picker's
 * value and the validity that drives the OK button. Adding happens directly in the button handler,
 * while deleting continues in a coroutine once the user has confirmed. Colour values pass through
 * ChangeColor, which makes them opaque and announces CustomColor. Validity comes from the model
 * and leaves through ChangeSaveButtonIsEnable as an event to which the page view model subscribes.
 */
#include "Lumetra/ViewModels/UserDefinedColorViewModels.h"

#include <algorithm>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

using Base::Model::LocalizedPrintTicketOption;
using Models::UserDefinedColor;

// Keeps the low 24 bits and sets full alpha: 0x336699 becomes 0xFF336699. Higher bits of the
// input, a sign included, have no effect.
quint32 Opaque(std::int32_t colorInt)
{
    return 0xFF000000u | (static_cast<quint32>(colorInt) & 0xFFFFFFu);
}

} // namespace

Base::DelegateCommand* UserDefinedColorViewModel::AddButtonClickCommand()
{
    return Base::DelegateCommand::Kept(_addButtonClickCommand, this, [this] { AddButtonClick(); });
}

Base::DelegateCommand* UserDefinedColorViewModel::DeleteButtonClickCommand()
{
    return Base::DelegateCommand::Kept(_deleteButtonClickCommand, this, [this] { DeleteButtonClick(); });
}

void UserDefinedColorViewModel::NavigatedTo()
{
    if (m_model->SupportFeature) {
        auto& strings = Tasks::Shared::Localization::GetInstance();
        _addButtonContent = QString::fromStdString(strings.LoadString("Settings", "Add"));
        _deleteButtonContent = QString::fromStdString(strings.LoadString("Settings", "Delete"));
        Q_EMIT ButtonContentChanged();
    }
}

void UserDefinedColorViewModel::ChangeColor(std::int32_t colorInt)
{
    const quint32 value = Opaque(colorInt);
    if (_customColor != value) {
        _customColor = value;
    }
    // Announced even when the value is the same, so a bound picker that shows another colour reads
    // it again; CheckColorPickerSelectedOptionChanged relies on this.
    OnPropertyChanged("CustomColor");
}

void UserDefinedColorViewModel::SetCustomColorFromPicker(std::int32_t colorInt)
{
    ChangeColor(colorInt);
}

// A colour can be deleted only when its working entry has a non-zero DeleteFlag. An empty list, no
// selection or an ID unknown to the working copy switches the button off.
void UserDefinedColorViewModel::UpdateDeleteButton()
{
    auto* model = FeatureModel();
    bool deletable = false;
    if (model != nullptr && !model->LocalizedOptions.empty() && model->SelectedOption) {
        const auto* item = UserDefinedColor::SaveUserDefinedColor().Find(model->SelectedOption->ID);
        deletable = item != nullptr && item->DeleteFlag != 0;
    }
    SetDeleteButtonIsEnabled(deletable);
}

void UserDefinedColorViewModel::SetInitProperty()
{
    auto* model = FeatureModel();
    if (model == nullptr || !model->SupportFeature) {
        SetIsVisible(false);
        SetIsEnable(false);
        return;
    }
    BaseComboBoxViewModel::SetInitProperty();
    StoreSelectedIndex(model->SelectedIndex());
    SetIsVisible(true);
    SetIsEnable(true);
    UpdateDeleteButton();
    const auto& working = UserDefinedColor::SaveUserDefinedColor();
    // Starts with the first working colour. An empty working copy gives 0, which Opaque turns into
    // 0xFF000000.
    ChangeColor(working.empty() ? 0 : working.begin()->second.ColorInt);
}

void UserDefinedColorViewModel::OptionSelectedChanged()
{
    BaseComboBoxViewModel::OptionSelectedChanged();
    // Follows the base class's handling, because whether Delete is allowed depends on the option
    // now selected.
    UpdateDeleteButton();
}

// Entries with a LangKey do not count against the user's own quota: with four of them the limit is
// MaxUserColorCount + 4. Deleting one lowers the limit and the list size together, so the room for
// own colours stays the same.
int UserDefinedColorViewModel::GetMaxColorCount() const
{
    int samples = 0;
    for (const auto& [id, item] : UserDefinedColor::SaveUserDefinedColor()) {
        (void)id;
        if (item.LangKey && !item.LangKey->empty()) {
            ++samples;
        }
    }
    return MaxUserColorCount + samples;
}

void UserDefinedColorViewModel::AddButtonClick()
{
    constexpr const char* point = "UserDefinedColorViewModel.AddButtonClick";
    Base::LogUi(point, "start");
    auto* model = FeatureModel();
    if (model == nullptr) {
        return;
    }
    // Tests the size after the addition: a list one short of the limit still takes a colour, a
    // full one brings the warning.
    if (GetMaxColorCount() < static_cast<int>(model->LocalizedOptions.size()) + 1) {
        Base::Forget(ShowAddWarningDialog(), point);
        Base::LogUi(point, "warning");
        return;
    }
    const bool isInk = Base::Model::TicketIsInkModel();
    // Name and colour for an empty list or no selection; otherwise the new colour is derived from
    // the selected one.
    std::string name = NewColorName;
    std::int32_t color = 0;
    const auto entries = model->LocalizedOptions.Items();
    if (!entries.empty() && model->SelectedOption) {
        auto selected = *model->SelectedOption;
        const std::string base = selected.DisplayName();
        color = selected.FontColor;
        // The working copy's value takes precedence over the option's FontColor where the ID is
        // known.
        if (const auto* item = UserDefinedColor::SaveUserDefinedColor().Find(selected.ID)) {
            color = item->ColorInt;
        }
        const auto taken = [&](const std::string& candidate) {
            return std::any_of(entries.begin(), entries.end(), [&](LocalizedPrintTicketOption entry) {
                return entry.DisplayName() == candidate;
            });
        };
        // Numbers are tried from 1, and the search ends at 30 at the latest. From "Red" comes "Red
        // (1)", or "Red (2)" if that is taken; from a selected "Red (1)" comes "Red (1) (1)".
        int counter = 1;
        name = base + " (" + std::to_string(counter) + ")";
        while (taken(name) && counter < 30) {
            ++counter;
            name = base + " (" + std::to_string(counter) + ")";
        }
    }
    LocalizedPrintTicketOption entry(name, isInk);
    entry.DisplayName(name);
    entry.FontColor = color;
    std::int32_t id = UserDefinedColor::NewColorId();
    // The stored list is checked too, because a colour deleted in this visit is still there. With
    // a reused ID, NoticeColorPickerChanged would compare the new colour with that old one.
    while (UserDefinedColor::SaveUserDefinedColor().contains(id) || UserDefinedColor::BaseUserDefinedColor().contains(id)) {
        id = UserDefinedColor::NewColorId();
    }
    entry.ID = id;
    // The new colour enters the working copy with the colour it was made from.
    ChangeColor(color);
    // Appended before it is selected, so the selected option is in the list and size - 1 is its
    // index.
    model->LocalizedOptions.Append(entry);
    model->SetOption(entry);
    StoreSelectedIndex(static_cast<int>(model->LocalizedOptions.size()) - 1);
    NoticeChangeCustomDefinedColorItemsFromModel();
    Base::LogUi(point, "end");
}

Base::Task<> UserDefinedColorViewModel::ShowAddWarningDialog()
{
    if (auto* dialogs = SettingsWindowServices::Process().Dialogs) {
        co_await dialogs->ShowUserDefinedWarningAsync(UserDefinedColorAdd, std::string());
    }
}

// Only opens the question; nothing is removed here, and "end" is logged without waiting for the
// answer.
void UserDefinedColorViewModel::DeleteButtonClick()
{
    constexpr const char* point = "UserDefinedColorViewModel.DeleteButtonClick";
    Base::LogUi(point, "start");
    auto* model = FeatureModel();
    if (model != nullptr && model->SelectedIndex() >= 0 && model->SelectedOption) {
        auto selected = *model->SelectedOption;
        Base::Forget(ShowDeleteWarningDialog(selected.DisplayName()), point);
    }
    Base::LogUi(point, "end");
}

// The name is taken by value because the coroutine can outlive the caller's string.
Base::Task<> UserDefinedColorViewModel::ShowDeleteWarningDialog(std::string titleName)
{
    auto* dialogs = SettingsWindowServices::Process().Dialogs;
    if (dialogs == nullptr) {
        co_return;
    }
    const auto result = co_await dialogs->ShowUserDefinedWarningAsync(UserDefinedColorDelete, titleName);
    // Model and selection are read after the wait, since either may have changed while the dialog
    // was open.
    auto* model = FeatureModel();
    if (result != Base::ContentDialogResult::Primary || model == nullptr || !model->SelectedOption) {
        co_return;
    }
    // Marks the span in which list, index and selection may disagree; NoticeColorPickerChanged
    // leaves the list entry alone meanwhile.
    _deleteFlg = true;
    auto selected = *model->SelectedOption;
    // Taken before anything is removed. With A, B, C and B selected, index is 1; removing it
    // leaves A, C, and A is selected next.
    const int index = model->SelectedIndex();
    if (UserDefinedColor::SaveUserDefinedColor().contains(selected.ID)) {
        model->AddDeleteUserDefinedColorList(selected.ID, false, Models::KindCustomDefinedColorList::Save, {});
    }
    const std::string deletedName = selected.DisplayName();
    StoreSelectedIndex(0);
    if (index >= 0 && index < static_cast<int>(model->LocalizedOptions.size())) {
        model->LocalizedOptions.RemoveAt(static_cast<std::size_t>(index));
    }
    if (model->LocalizedOptions.empty()) {
        SetDeleteButtonIsEnabled(false);
    } else {
        auto first = model->LocalizedOptions.Items().front();
        model->SetOption(first);
        // The name shown is the same before and after the deletion here, so the title check is
        // asked for explicitly.
        if (first.DisplayName() == deletedName) {
            model->CheckUserDefinedTitleError();
        }
    }
    _deleteFlg = false;
}

std::optional<bool> UserDefinedColorViewModel::CheckSaveCustomDefinedColorValid()
{
    auto* model = FeatureModel();
    return model != nullptr ? model->CheckSaveCustomDefinedColorValid() : std::nullopt;
}

void UserDefinedColorViewModel::NoticeChangeCustomDefinedColorItemsFromModel()
{
    const auto valid = CheckSaveCustomDefinedColorValid();
    // Only a new verdict is remembered. A first false is sent and a repeated one is not, whereas
    // true, or no verdict at all, sends true each time. No verdict leaves _isOKButtonEnable as it
    // was.
    if (valid && (!_isOKButtonEnable || *_isOKButtonEnable != *valid)) {
        ChangeSaveButtonIsEnable(*valid);
        _isOKButtonEnable = valid;
    } else if (!valid || *valid) {
        ChangeSaveButtonIsEnable(true);
    }
}

// Sends the record without touching _isOKButtonEnable, so a direct call such as the page
// constructor's does not count as the last verdict. Without a model a fixed feature name stands
// in.
void UserDefinedColorViewModel::ChangeSaveButtonIsEnable(bool valid)
{
    auto* model = FeatureModel();
    const Models::DisableOKApplyButton record(
        valid, IsVisible(), model != nullptr ? model->Featurename : std::string("PageSelectedUserDefinedColor"), this);
    OKButtonEnableChangeFromViewModel.Raise(this, record);
}

} // namespace Lumetra::ViewModels
