/*
 * Keeps the list of the user's paper sizes, its Add and Delete buttons and the Save state in step
 * with the size model, and sets up the choice of unit. The list stores an index of its own beside
 * the model's selection, and most of the work lies in keeping the two together while greyed
 * entries are never left selected by accident. Add and Delete change the model's options and the
 * shared working set, and Delete does so only after the user has confirmed. Validity verdicts from
 * the model leave as an event that tells its listeners whether saving is possible.
 */
#include "Lumetra/ViewModels/UserDefinedSizeViewModels.h"

#include <algorithm>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

using Models::LocalizedPrintTicketOption;

// False for an empty list too. Callers that must tell "no sizes" from "all sizes greyed" test for
// empty separately.
bool AnyChoosable(const std::vector<LocalizedPrintTicketOption>& entries)
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const LocalizedPrintTicketOption& entry) { return entry.IsNotGrayOut; });
}

QString Text(const char* map, const char* key)
{
    return QString::fromStdString(Tasks::Shared::Localization::GetInstance().LoadString(map, key));
}

} // namespace

// ------------------------------------------------------------- the size list

Base::DelegateCommand* SelectedUserDefinedSizeViewModel::AddButtonClickCommand()
{
    return Base::DelegateCommand::Kept(_addButtonClickCommand, this, [this] { AddButtonClick(); });
}

Base::DelegateCommand* SelectedUserDefinedSizeViewModel::DeleteButtonClickCommand()
{
    return Base::DelegateCommand::Kept(_deleteButtonClickCommand, this, [this] { DeleteButtonClick(); });
}

void SelectedUserDefinedSizeViewModel::FillControl()
{
    // The flag stays down until NavigatedTo has run; the unit control further below raises its own
    // flag at the end of FillControl.
    _isReadyNavigatedTo = false;
    SetInitProperty();
}

void SelectedUserDefinedSizeViewModel::NavigatedTo()
{
    if (m_model->SupportFeature) {
        _addButtonContent = Text("Settings", "Add");
        _deleteButtonContent = Text("Settings", "Delete");
        Q_EMIT ButtonContentChanged();
    }
    _isReadyNavigatedTo = true;
}

void SelectedUserDefinedSizeViewModel::SetInitProperty()
{
    auto* model = FeatureModel();
    if (model == nullptr || !model->SupportFeature) {
        SetIsVisible(false);
        SetIsEnable(false);
        return;
    }
    BaseComboBoxViewModel::SetInitProperty();
    const auto& entries = model->LocalizedOptions.Items();
    // A list that has entries but no selected option shows nothing as selected (-1). An empty list
    // takes over the model's index.
    StoreSelectedIndex(entries.empty() || model->SelectedOption ? model->SelectedIndex() : -1);
    SetIsVisible(true);
    SetIsEnable(true);
    SetDeleteButtonIsEnabled(!entries.empty() && AnyChoosable(entries));
}

void SelectedUserDefinedSizeViewModel::SetSelectedIndex(const int& value)
{
    ChangeSelectIndex(value);
}

// Changes only the list's own index, not the model's. A -1 is turned away while some entry can be
// chosen, so the list does not lose its selection then.
void SelectedUserDefinedSizeViewModel::ChangeSelectIndex(int value)
{
    auto* model = FeatureModel();
    if (value == -1 && model != nullptr && AnyChoosable(model->LocalizedOptions.Items())) {
        return;
    }
    StoreSelectedIndex(value);
}

// Sorts the new index into one of three cases: everything greyed clears the selection here and in
// the model, a greyed entry is refused, and the rest goes to the base class. Example: with entry 0
// choosable, entry 1 greyed and the model at 0, a move to 1 puts the list back to 0 and the base
// class is not called.
void SelectedUserDefinedSizeViewModel::OptionSelectedChanged()
{
    auto* model = FeatureModel();
    if (model == nullptr) {
        return;
    }
    const auto entries = model->LocalizedOptions.Items();
    const bool choosable = AnyChoosable(entries);
    SetDeleteButtonIsEnabled(!entries.empty() && choosable);
    if (!entries.empty() && !choosable) {
        StoreSelectedIndex(-1);
        Base::Forget(model->ChangeOption(-1, false), "SelectedUserDefinedSizeViewModel.OptionSelectedChanged");
        return;
    }
    const int index = SelectedIndex();
    if (!entries.empty() && index >= 0 && index < static_cast<int>(entries.size()) &&
        !entries[static_cast<std::size_t>(index)].IsNotGrayOut) {
        ChangeSelectIndex(model->SelectedIndex());
        return;
    }
    BaseComboBoxViewModel::OptionSelectedChanged();
}

std::optional<bool> SelectedUserDefinedSizeViewModel::CheckSaveCustomDefinedSizeValid()
{
    auto* model = FeatureModel();
    return model != nullptr ? model->CheckSaveUserDefinedPaperValid() : std::nullopt;
}

void SelectedUserDefinedSizeViewModel::NoticeChangeUserDefinedSizeItemsFromModel()
{
    // A first verdict is passed on and remembered, and so is one that differs from the last. A
    // repeated false raises nothing, while a repeated true, or no verdict at all, raises "on"
    // again.
    const auto valid = CheckSaveCustomDefinedSizeValid();
    if (valid && (!_isOKButtonEnable || *_isOKButtonEnable != *valid)) {
        ChangeSaveButtonIsEnable(*valid);
        _isOKButtonEnable = valid;
    } else if (!valid || *valid) {
        ChangeSaveButtonIsEnable(true);
    }
}

// Does not touch the remembered verdict, so a caller that switches Save off directly does not
// affect the comparison in NoticeChangeUserDefinedSizeItemsFromModel.
void SelectedUserDefinedSizeViewModel::ChangeSaveButtonIsEnable(bool valid)
{
    const Models::DisableOKApplyButton record(valid, IsVisible(), Models::SelectedUserDefinedSize::Featurename,
                                              this);
    OKButtonEnableChangeFromViewModel.Raise(this, record);
}

void SelectedUserDefinedSizeViewModel::AddButtonClick()
{
    constexpr const char* point = "SelectedUserDefinedSizeViewModel.AddButtonClick";
    Base::LogUi(point, "start");
    auto* model = FeatureModel();
    if (model == nullptr) {
        return;
    }
    // The limit is 20 sizes: with 19 in the list one more is added, with 20 the warning appears
    // instead.
    if (model->LocalizedOptions.size() > 19) {
        Base::Forget(ShowAddWarningDialog(), point);
        Base::LogUi(point, "warning");
        return;
    }
    const std::string name = model->GetNewSizeTitle();
    LocalizedPrintTicketOption entry(name, Base::Model::TicketIsInkModel());
    entry.DisplayName(name);
    entry.IsNotGrayOut = true;
    // The ID must be set before the entry is handed over, because the search for its slot below
    // relies on it.
    entry.ID = Models::SelectedUserDefinedSize::NewID();
    model->LocalizedOptions.Append(entry);
    model->SetOption(entry);
    // The working set put the new size into the slot a deleted one freed, if
    // any; the list shows it there too, in the order the file and the paper
    // combos are written in.
    std::size_t position = model->LocalizedOptions.size() - 1;
    // Counts the working entries that come before the new ID. If the working set runs 1, 4, 3 and
    // 4 is new, the list has it at position 2 while the slot is 1, so it moves from 2 to 1. When
    // the new size is last in both, nothing moves.
    std::size_t slot = 0;
    for (const auto& [id, paper] : Models::SelectedUserDefinedSize::SaveUserDefinedPaper()) {
        (void)paper;
        if (id == entry.ID) {
            break;
        }
        ++slot;
    }
    if (slot < position) {
        model->LocalizedOptions.Move(position, slot);
        position = slot;
    }
    ChangeSelectIndex(static_cast<int>(position));
    Base::LogUi(point, "end");
}

Base::Task<> SelectedUserDefinedSizeViewModel::ShowAddWarningDialog()
{
    if (auto* dialogs = SettingsWindowServices::Process().Dialogs) {
        co_await dialogs->ShowUserDefinedWarningAsync(UserDefinedSizeAdd, std::string());
    }
}

void SelectedUserDefinedSizeViewModel::DeleteButtonClick()
{
    constexpr const char* point = "SelectedUserDefinedSizeViewModel.DeleteButtonClick";
    Base::LogUi(point, "start");
    auto* model = FeatureModel();
    if (model != nullptr) {
        const int index = model->SelectedIndex();
        if (index >= 0 && index < static_cast<int>(model->LocalizedOptions.size())) {
            // Only the title goes to the dialog; the entry to delete is looked up again after the
            // answer.
            auto entry = model->LocalizedOptions.Items()[static_cast<std::size_t>(index)];
            Base::Forget(ShowDeleteWarningDialog(entry.DisplayName()), point);
        }
    }
    Base::LogUi(point, "end");
}

Base::Task<> SelectedUserDefinedSizeViewModel::ShowDeleteWarningDialog(std::string titleName)
{
    auto* dialogs = SettingsWindowServices::Process().Dialogs;
    if (dialogs == nullptr) {
        co_return;
    }
    const auto result = co_await dialogs->ShowUserDefinedWarningAsync(UserDefinedSizeDelete, titleName);
    auto* model = FeatureModel();
    if (result != Base::ContentDialogResult::Primary || model == nullptr) {
        co_return;
    }
    // The selection is read afresh, since it may have changed while the dialog was open, and the
    // list may have become shorter.
    const int selected = model->SelectedIndex();
    const auto entries = model->LocalizedOptions.Items();
    if (selected < 0 || selected >= static_cast<int>(entries.size())) {
        co_return;
    }
    auto deleted = entries[static_cast<std::size_t>(selected)];
    const std::int32_t id = deleted.ID;
    // The ID is noted for deletion in any case, but the working set is asked to change only when
    // it holds that ID.
    Models::SelectedUserDefinedSize::DeleteUserDefinedPaper().push_back(id);
    if (Models::SelectedUserDefinedSize::SaveUserDefinedPaper().contains(id)) {
        model->AddDeleteUserDefinedPaperList(id, false, Models::KindUserDefinedPaperList::Save, {});
    }
    const std::string deletedName = deleted.DisplayName();

    // The new selection: the first selectable entry before the removal; when the
    // deleted entry is that one and the list holds a greyed entry and at least
    // two selectable ones, the next selectable entry, one lower after the
    // removal.
    std::vector<int> choosable;
    bool anyGreyed = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].IsNotGrayOut) {
            choosable.push_back(static_cast<int>(i));
        } else {
            anyGreyed = true;
        }
    }
    // `before` counts in the list as it is now, `after` in the list once the entry is gone. With
    // entries 0 and 1 choosable, 2 greyed and 0 deleted, before is 1 and after is 0. With 0 greyed
    // and deleted and 1 choosable, the last branch gives the same pair. With nothing greyed and
    // entry 2 deleted, both are 0.
    int before = choosable.empty() ? 0 : choosable.front();
    int after = before;
    if (!choosable.empty() && choosable.front() == selected) {
        if (anyGreyed && choosable.size() >= 2) {
            before = choosable[1];
            after = before - 1;
        } else {
            // Without greyed entries the next entry moves up into the freed place.
            after = before;
        }
    } else if (before > selected) {
        after = before - 1;
    }
    // Has to come before the removal, because `before` is an index into the full list; the model
    // gets `after` once the list is shorter.
    ChangeSelectIndex(before);
    model->LocalizedOptions.RemoveAt(static_cast<std::size_t>(selected));
    co_await model->ChangeOption(after, false);
    if (!model->LocalizedOptions.empty()) {
        auto first = model->LocalizedOptions.Items().front();
        // The first remaining size has the same title as the deleted one, so the two clashed until
        // now and the title check is run again.
        if (first.DisplayName() == deletedName) {
            model->CheckUserDefinedTitleError();
        }
    }
    // The list shows the model's selection; Delete follows what is left.
    const auto left = model->LocalizedOptions.Items();
    const bool anyLeft = AnyChoosable(left);
    SetDeleteButtonIsEnabled(!left.empty() && anyLeft);
    // When only greyed sizes are left the list shows no selection, whatever index the model has.
    StoreSelectedIndex(left.empty() || anyLeft ? model->SelectedIndex() : -1);
}

// ---------------------------------------------------------------- the unit

CustomPaperUnitViewModel::CustomPaperUnitViewModel()
{
    InitCheckedValue(static_cast<int>(UnitOptionEnum::MM));
}

const std::vector<RadioButtonEntry>& CustomPaperUnitViewModel::Buttons() const
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<RadioButtonEntry> buttons = {
        {"UnitMm", "MMRadioButtonContent", static_cast<int>(UnitOptionEnum::MM)},
        {"UnitInch", "INCHRadioButtonContent", static_cast<int>(UnitOptionEnum::INCH)}};
    return buttons;
}

void CustomPaperUnitViewModel::FillControl()
{
    _isReadyNavigatedTo = false;
    SetInitProperty();
    _isReadyNavigatedTo = true;
}

} // namespace Lumetra::ViewModels
