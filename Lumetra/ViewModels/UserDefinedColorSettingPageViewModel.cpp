/*
 * Lets the user edit a working copy of the colours, SaveUserDefinedColor(), beside the stored
 * list, BaseUserDefinedColor(), and carries the result into three colour combos of other pages. A
 * colour button starts a visit through the static OpenFromColorButton, which leaves the button's
 * name and the breadcrumb flag in static state for the page object to read. A picker change then
 * goes to the colour view model, the selected list entry and the working copy together.
 * SaveButtonClick rebuilds the combos, writes the file and selects the chosen colour in the combo
 * that opened the page; DiscardChanges copies the stored list back over the working one. Both
 * finish by sending a MovePageItem for ReturnPageName().
 */
#include "Lumetra/ViewModels/UserDefinedColorSettingPageViewModel.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedColorViewModels.h"
#include "Lumetra/Views/Logic/ListKeyNavigation.h"

#include <QtCore/qnamespace.h>

namespace Lumetra::ViewModels {

namespace {

using Base::Model::LocalizedPrintTicketOption;
using Models::UserDefinedColor;

// Held outside the page object, so static calls can fill it before a page is constructed.
struct ColorPageState
{
    bool IsWatermarkBackPage = false;
    std::string SelectedOptionName;
};

// Built on first use and shared by all page objects, so a value stays from one visit to the next
// until it is overwritten.
ColorPageState& State()
{
    static ColorPageState state;
    return state;
}

// The first view model whose class bears that name (the colour combos of the
// header-and-footer and watermark pages).
QObject* FirstNamed(const std::vector<Base::ViewModel::IViewModel*>& viewModels, const char* className)
{
    for (auto* viewModel : viewModels) {
        auto* object = dynamic_cast<QObject*>(viewModel);
        if (object == nullptr) {
            continue;
        }
        std::string name = object->metaObject()->className();
        // className() includes the namespace, so
        // "Lumetra::ViewModels::WatermarkFontColorViewModel" is cut after its last colon to
        // "WatermarkFontColorViewModel". A name without a colon is compared whole. The match is
        // exact, so a subclass with its own meta-object is not found under its base's name.
        const auto colon = name.rfind(':');
        if ((colon == std::string::npos ? name : name.substr(colon + 1)) == className) {
            return object;
        }
    }
    return nullptr;
}

template <class M> M* ContainerModel()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

// Takes the option by value, so DisplayName() runs on a copy and callers holding const entries can
// use it.
std::string DisplayNameOf(LocalizedPrintTicketOption option)
{
    return option.DisplayName();
}

// Does nothing when the model or its ViewModelIns is null, so Save's branches can call it for the
// other combos without testing them first.
void Enable(Base::Model::BaseSelectionModel* model, bool isEnable)
{
    if (model != nullptr && model->ViewModelIns != nullptr) {
        model->ViewModelIns->ChangeEnableProperty(isEnable);
    }
}

// The first match wins, so of two entries with the same display name the earlier is found. An
// empty list gives nullopt.
std::optional<int> IndexOf(const Base::Model::BaseComboBoxModel& combo,
                           const std::function<bool(const LocalizedPrintTicketOption&)>& match)
{
    const auto& items = combo.LocalizedOptions.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (match(items[i])) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Hands ChangeOption's result to Forget, so Save neither waits for the change nor sees how it
// ended. The index may be -1 when the chosen colour is not in the combo.
void Select(Base::Model::BaseComboBoxModel& combo, int index)
{
    Base::Forget(combo.ChangeOption(index, false), "UserDefinedColorSettingPageViewModel.SaveButtonClick");
}

// Re-selects the entry of the selected option's display name; else `fallback`.
void Reselect(Base::Model::BaseComboBoxModel* combo, const std::function<std::optional<int>()>& fallback)
{
    // Leaving early on an empty list guarantees the fallbacks at least one entry, which makes both
    // index 0 and size - 1 valid.
    if (combo == nullptr || combo->LocalizedOptions.empty()) {
        return;
    }
    std::optional<int> index;
    // The lookup goes by display name because Save has just rebuilt and reordered the list, so an
    // index from before need not point at the same colour.
    if (combo->SelectedOption) {
        const std::string shown = DisplayNameOf(*combo->SelectedOption);
        index = IndexOf(*combo, [&](const LocalizedPrintTicketOption& o) { return DisplayNameOf(o) == shown; });
    }
    if (!index) {
        index = fallback();
    }
    if (index) {
        Select(*combo, *index);
    }
}

// When the selected colour is gone, the text colour falls back to the first entry.
void SetFontColorSelection(Models::HeaderFooterFontColor* font)
{
    Reselect(font, [] { return std::optional<int>(0); });
}

// When the selected colour is gone, the background falls back to white, or to the last entry if
// the list has no white. With five entries and no white that is index 4. White is recognised by
// Name(), while Reselect compares display names.
void SetBackgroudColorSelection(Models::HeaderFooterBackgroudColor* background)
{
    Reselect(background, [background]() -> std::optional<int> {
        const std::string white = Models::HeaderFooterBackgroudColor::GetWhiteName();
        if (auto index = IndexOf(*background, [&](const LocalizedPrintTicketOption& o) { return o.Name() == white; })) {
            return index;
        }
        return static_cast<int>(background->LocalizedOptions.size()) - 1;
    });
}

bool BackgroundIsOpaque()
{
    auto* background = ContainerModel<Models::HeaderFooterBackground>();
    return background != nullptr && background->SelectedOption && background->SelectedOption->Name() == "Opaque";
}

// Empties SelectedOption directly instead of asking ChangeOption for an index, as Save uses it
// when there is no entry left to select.
void ClearSelection(Base::Model::BaseSelectionModel* model)
{
    if (model != nullptr) {
        model->SelectedOption.reset();
    }
}

} // namespace

bool UserDefinedColorSettingPageViewModel::IsWatermarkBackPage()
{
    return State().IsWatermarkBackPage;
}

void UserDefinedColorSettingPageViewModel::BreadcrumbBarItemChanged(bool isWatermarkBackPage)
{
    State().IsWatermarkBackPage = isWatermarkBackPage;
}

void UserDefinedColorSettingPageViewModel::OpenFromColorButton(const std::string& buttonName,
                                                               bool isWatermarkBackPage,
                                                               Base::Model::BaseComboBoxModel* callerColors)
{
    // The button name and the flag are recorded before the test for a colour list, so
    // ReturnPageName() and the breadcrumb texts are right even when there is no colour model.
    HeaderFooterViewModel::SetbuttonName(buttonName);
    BreadcrumbBarItemChanged(isWatermarkBackPage);
    auto* colors = Models::ServiceLocator::Instance().GetService<Models::UserDefinedColor>();
    if (colors == nullptr) {
        return;
    }
    const std::string shown = callerColors != nullptr && callerColors->SelectedOption
                                  ? callerColors->SelectedOption->DisplayName()
                                  : std::string();
    int index = -1;
    // Compares display names because the caller's combo and this list are separate lists whose
    // indexes need not agree. Without a match, index stays -1 and is passed on as it is.
    for (int i = 0; i < colors->GetOptionsNum(); ++i) {
        auto entry = colors->LocalizedOptions[static_cast<std::size_t>(i)];
        if (entry.DisplayName() == shown) {
            index = i;
            break;
        }
    }
    Base::Forget(colors->ChangeOption(index, false), "UserDefinedColorSettingPageViewModel.OpenFromColorButton");
}

std::string& UserDefinedColorSettingPageViewModel::SelectedOptionName()
{
    return State().SelectedOptionName;
}

// Goes by the recorded button name, not by the IsWatermarkBackPage flag, which serves the
// breadcrumb texts. OpenFromColorButton sets both, so a caller has to pass a pair that belongs
// together.
std::string UserDefinedColorSettingPageViewModel::ReturnPageName()
{
    return HeaderFooterViewModel::buttonName() == "WatermarkFontColor" ? "WatermarkEditPage"
                                                                       : "HeaderFooterSettingPage";
}

UserDefinedColorSettingPageViewModel::UserDefinedColorSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    SetUserDefinedColorViewModel(FirstOfType<ViewModels::UserDefinedColorViewModel>(viewModels));
    SetUserDefinedColorTitleViewModel(FirstOfType<ViewModels::UserDefinedColorTitleViewModel>(viewModels));
    // These three are looked up by class name and may come back null. The loop at the end of
    // SaveButtonClick tests its own object for null first, so an empty holder matches nothing
    // there.
    SetHeaderFooterFontColorViewModel(FirstNamed(viewModels, "HeaderFooterFontColorViewModel"));
    SetHeaderFooterBackgroudColorViewModel(FirstNamed(viewModels, "HeaderFooterBackgroudColorViewModel"));
    SetWatermarkFontColorViewModel(FirstNamed(viewModels, "WatermarkFontColorViewModel"));

    if (auto* colors = UserDefinedColorViewModel()) {
        _okEnableSubscriptions.Add(colors->OKButtonEnableChangeFromViewModel,
                                   [this](auto*, const Models::DisableOKApplyButton& record) {
                                       OKButtonEnableChangeFromViewModel(record);
                                   });
        // Has to follow the subscription: the call raises OKButtonEnableChangeFromViewModel at
        // once, and the page would otherwise miss this first "not valid" record.
        colors->ChangeSaveButtonIsEnable(false);
    }
    Models::Messenger::GetInstance().Register<Models::BackButtonClickItem>(
        this, [this](const Models::BackButtonClickItem& item) { BackButtonClick(item); });
    SetDetailPageBreadCrumb(PageText("Title", "AdvancedSettingPage"),
                            PageText("Title", "UserDefinedColorSettingPage"));
}

UserDefinedColorSettingPageViewModel::~UserDefinedColorSettingPageViewModel() = default;

QString UserDefinedColorSettingPageViewModel::TitleText() const
{
    return QString::fromStdString(PageText("Title", "UserDefinedColorSettingPage"));
}

QString UserDefinedColorSettingPageViewModel::BaseColorTitleText() const
{
    return QString::fromStdString(PageText("Title", "BasicColor"));
}

// First breadcrumb level. With the watermark flag set, the trail is the titles of
// WatermarkSettingPage and then WatermarkEditPage; without it, the title of
// HeaderFooterSettingPage alone, and the second level is an empty text.
QString UserDefinedColorSettingPageViewModel::UserDefinedColorBackPage1() const
{
    return QString::fromStdString(
        PageText("Title", IsWatermarkBackPage() ? "WatermarkSettingPage" : "HeaderFooterSettingPage"));
}

QString UserDefinedColorSettingPageViewModel::UserDefinedColorBackPage2() const
{
    return IsWatermarkBackPage() ? QString::fromStdString(PageText("Title", "WatermarkEditPage")) : QString();
}

// Drops the subscription before the base class moves on, so enable records raised during or after
// the move no longer reach this page.
void UserDefinedColorSettingPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    _okEnableSubscriptions.RemoveAll();
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

// Needs a selected colour and a non-empty list; otherwise the picker's value is dropped. The new
// colour is written in three places that have to agree: the colour view model, the list entry with
// SelectedOption, and the working copy that Save stores.
void UserDefinedColorSettingPageViewModel::NoticeColorPickerChanged(int colorInt)
{
    auto* colors = UserDefinedColorViewModel();
    auto* model = ContainerModel<UserDefinedColor>();
    if (colors == nullptr || model == nullptr || !model->SelectedOption || model->LocalizedOptions.empty()) {
        return;
    }
    // Drops the alpha byte: 0xFF336699 becomes 0x336699. The result is never negative, so it can
    // be compared directly with a stored ColorInt.
    const std::int32_t value = colorInt & 0xFFFFFF;
    colors->SetCustomColorFromPicker(value);
    auto selected = *model->SelectedOption;
    // The list entry is replaced whole by a new option. It keeps the ID, because the working copy,
    // the stored list and ChangeColorCombobox all find a colour by its ID.
    LocalizedPrintTicketOption replaced(selected.DisplayName(), false);
    replaced.DisplayName(selected.DisplayName());
    replaced.FontColor = value;
    replaced.ID = selected.ID;
    // Skipped while ShowDeleteWarningDialog is removing an entry: the selected option and its
    // index may not belong together then, and the replacement could land on a different colour.
    if (!colors->DeleteFlg()) {
        const int index = model->SelectedIndex();
        // A negative index means no position in the list, and cast to size_t it would become a
        // huge one.
        if (index >= 0) {
            model->LocalizedOptions.Replace(static_cast<std::size_t>(index), replaced);
            model->SelectedOption = replaced;
            colors->StoreSelectedIndexFromPage(index);
        }
    }
    if (UserDefinedColor::SaveUserDefinedColor().contains(selected.ID)) {
        model->ChangeUserDefinedColorInfo(Models::CustomDefinedColorInfo::ColorInt, selected.ID, value);
        const auto* stored = UserDefinedColor::BaseUserDefinedColor().Find(selected.ID);
        // The mark tells whether the colour differs from the stored one. With 0x112233 stored,
        // picking 0x445566 gives 1 and picking 0x112233 again gives 0. A colour that is not in the
        // stored list, such as a newly added one, gets 1. ChangeColorCombobox later replaces the
        // entries marked 1 in the combos.
        const std::int32_t isChange = stored != nullptr && stored->ColorInt == value ? 0 : 1;
        model->ChangeUserDefinedColorInfo(Models::CustomDefinedColorInfo::IsChange, selected.ID, isChange);
    }
}

void UserDefinedColorSettingPageViewModel::GetColorPickerSelectedOption()
{
    auto* model = ContainerModel<UserDefinedColor>();
    SelectedOptionName() = model != nullptr && model->SelectedOption ? model->SelectedOption->Name() : std::string();
}

void UserDefinedColorSettingPageViewModel::CheckColorPickerSelectedOptionChanged()
{
    auto* model = ContainerModel<UserDefinedColor>();
    auto* colors = UserDefinedColorViewModel();
    const std::string now = model != nullptr && model->SelectedOption ? model->SelectedOption->Name() : std::string();
    // Only names are compared, so selecting the same colour again counts as no move. With no
    // selection at either moment both names are empty and the picker is left alone.
    if (colors != nullptr && SelectedOptionName() != now) {
        colors->ChangeColor(UserDefinedColor::CorrectColorInt());
    }
}

bool UserDefinedColorSettingPageViewModel::ListKeyDown(int qtKey)
{
    auto* list = UserDefinedColorViewModel();
    auto* model = ContainerModel<UserDefinedColor>();
    if (list == nullptr || model == nullptr) {
        return false;
    }
    const auto key = qtKey == Qt::Key_Down ? Views::ListKey::Down
                     : qtKey == Qt::Key_Up ? Views::ListKey::Up
                                           : Views::ListKey::Other;
    const auto result =
        Views::ColorListKeyDown(key, model->SelectedIndex(), static_cast<int>(model->LocalizedOptions.size()));
    // NewIndex is set only when the key moves the selection. The model and the view model each
    // keep an index, so both are told; Handled is returned either way.
    if (result.NewIndex) {
        Base::Forget(model->ChangeOption(*result.NewIndex, false), "UserDefinedColorSettingPage.Control_keyDownEvent");
        list->StoreSelectedIndexFromPage(*result.NewIndex);
    }
    return result.Handled;
}

// Rebuilds one combo in three steps: keep its unchanged entries, fill up from the page's list,
// sort by the working copy. Say the combo holds Red (1), Blue (2) and Green (3), and the working
// copy holds 1, a changed 2 and a new 4. Red is kept, Green goes because its ID is gone, and the
// changed Blue and the new colour come from the page's list, giving 1, 2, 4.
void UserDefinedColorSettingPageViewModel::ChangeColorCombobox(Base::Model::BaseComboBoxModel& combo)
{
    const auto& working = UserDefinedColor::SaveUserDefinedColor();
    auto* colors = ContainerModel<UserDefinedColor>();
    std::vector<LocalizedPrintTicketOption> kept;
    for (const auto& option : combo.LocalizedOptions.Items()) {
        const auto* entry = working.Find(option.ID);
        // A changed entry is dropped although its ID is still known, because the combo's copy
        // holds the old name or colour; the loop below brings in the current one.
        if (entry != nullptr && entry->IsChange != 1) {
            kept.push_back(option);
        }
    }
    if (colors != nullptr) {
        for (const auto& option : colors->LocalizedOptions.Items()) {
            const std::string shown = DisplayNameOf(option);
            // Presence is judged by display name, not by ID: a colour from the page's list is left
            // out when a kept entry already shows the same name.
            const bool present = std::any_of(kept.begin(), kept.end(), [&](const LocalizedPrintTicketOption& k) {
                return DisplayNameOf(k) == shown;
            });
            if (!present) {
                kept.push_back(option);
            }
        }
    }
    // Each entry goes to the place its colour has in the working order.
    std::vector<LocalizedPrintTicketOption> sorted;
    for (const auto& [id, entry] : working) {
        (void)entry;
        const auto found = std::find_if(kept.begin(), kept.end(),
                                        [id = id](const LocalizedPrintTicketOption& option) { return option.ID == id; });
        // Each working ID must have an option by now. The exception leaves the combo with its old
        // list, since SetOptionList is called only after the loop has finished.
        if (found == kept.end()) {
            throw std::out_of_range("a working colour is missing from a colour combo");
        }
        sorted.push_back(*found);
    }
    combo.SetOptionList(std::move(sorted));
}

void UserDefinedColorSettingPageViewModel::SaveButtonClick()
{
    constexpr const char* point = "UserDefinedColorSettingPageViewModel.SaveButtonClick";
    Base::LogUi(point, "start");
    auto* font = ContainerModel<Models::HeaderFooterFontColor>();
    auto* background = ContainerModel<Models::HeaderFooterBackgroudColor>();
    auto* watermark = ContainerModel<Models::WatermarkFontColor>();
    // The casts give the braced list one common element type; the three model classes alone would
    // not let the loop deduce it.
    for (Base::Model::BaseComboBoxModel* combo : {static_cast<Base::Model::BaseComboBoxModel*>(font),
                                                  static_cast<Base::Model::BaseComboBoxModel*>(background),
                                                  static_cast<Base::Model::BaseComboBoxModel*>(watermark)}) {
        if (combo != nullptr) {
            ChangeColorCombobox(*combo);
        }
    }

    // Comes after the combos are rebuilt, so an exception from ChangeColorCombobox leaves the file
    // unwritten.
    UserDefinedColor::SaveUserDefinedColorFile();

    auto* colors = ContainerModel<UserDefinedColor>();
    const std::string chosen = colors != nullptr && colors->SelectedOption ? DisplayNameOf(*colors->SelectedOption)
                                                                            : std::string();
    // Finds the page's chosen colour in another combo by its display name, or gives -1. It
    // dereferences the combo, so the branches below test for null before calling it.
    const auto indexIn = [&](Base::Model::BaseComboBoxModel* combo) {
        return IndexOf(*combo, [&](const LocalizedPrintTicketOption& o) { return DisplayNameOf(o) == chosen; })
            .value_or(-1);
    };
    const std::string button = HeaderFooterViewModel::buttonName();
    // The button that opened the page decides which combo receives the chosen colour. The other
    // header-and-footer combo gets its own former colour back where it still exists, because its
    // list was rebuilt too.
    if (button == "HeaderFooterFontColor" && font != nullptr) {
        // ChangeColorCombobox leaves exactly one entry per working colour, so this list is empty
        // only when the working copy is. The background list is then empty as well, and both rows
        // are switched off.
        if (font->LocalizedOptions.empty()) {
            ClearSelection(watermark);
            Enable(font, false);
            Enable(background, false);
        } else {
            Select(*font, indexIn(font));
            if (background != nullptr && !background->SelectedOption && !background->LocalizedOptions.empty()) {
                Select(*background, 0);
            }
            SetBackgroudColorSelection(background);
            Enable(font, true);
            // The background colour row is switched on only for an "Opaque" background; with
            // another value it stays as it was.
            if (BackgroundIsOpaque()) {
                Enable(background, true);
            }
        }
    } else if (button == "HeaderFooterBackgroudColor" && background != nullptr) {
        if (background->LocalizedOptions.empty()) {
            ClearSelection(watermark);
            Enable(background, false);
            Enable(font, false);
        } else {
            Select(*background, indexIn(background));
            if (font != nullptr && !font->SelectedOption && !font->LocalizedOptions.empty()) {
                Select(*font, 0);
            }
            SetFontColorSelection(font);
            Enable(font, true);
            // No test for an opaque background here, unlike the other two branches: the page was
            // opened from the background colour's own button.
            Enable(background, true);
        }
    } else if (button == "WatermarkFontColor" && watermark != nullptr) {
        if (watermark->LocalizedOptions.empty()) {
            ClearSelection(watermark);
            Enable(watermark, false);
            Enable(font, false);
            Enable(background, false);
        } else {
            Select(*watermark, indexIn(watermark));
            // A visit from the watermark page also rebuilt the two header-and-footer combos, so
            // both have to be re-selected by name here.
            SetFontColorSelection(font);
            SetBackgroudColorSelection(background);
            Enable(font, true);
            if (BackgroundIsOpaque()) {
                Enable(background, true);
            }
            Enable(watermark, true);
        }
    }

    for (auto* detail : ControlsOf<Base::ViewModel::IDetailSettingViewModel>()) {
        auto* object = dynamic_cast<QObject*>(detail);
        // The three combos of the opening pages are passed over and keep the initial option they
        // had; the page's other detail settings take their current option as the initial one.
        if (object != nullptr && (object == HeaderFooterFontColorViewModelObject() ||
                                  object == HeaderFooterBackgroudColorViewModelObject() ||
                                  object == WatermarkFontColorViewModelObject())) {
            continue;
        }
        detail->SetInitOptionToCurrentOption();
    }
    // Sent last, so the combos and their selections are already updated when the opening page is
    // asked for.
    Models::Messenger::GetInstance().Send(Models::MovePageItem(ReturnPageName(), true));
    Base::LogUi(point, "end");
}

void UserDefinedColorSettingPageViewModel::CancelButtonClick()
{
    // The question is asked only when the working copy differs from the stored list. Otherwise
    // DiscardChanges runs at once, which also takes the user back.
    if (IsModify(UserDefinedColor::SaveUserDefinedColor(), UserDefinedColor::BaseUserDefinedColor())) {
        Base::Forget(ShowCancelWarningDialog(), "UserDefinedColorSettingPageViewModel.CancelButtonClick");
        return;
    }
    DiscardChanges();
}

Base::Task<> UserDefinedColorSettingPageViewModel::ShowCancelWarningDialog()
{
    auto* colors = UserDefinedColorViewModel();
    // Without a colour view model saving counts as possible, while a check that gives no verdict
    // counts as not possible. Both callbacks hold this, so the page has to live until the question
    // is answered.
    const bool canSave = colors == nullptr || colors->CheckSaveCustomDefinedColorValid().value_or(false);
    co_await AskCancelQuestion(
        "UserDefinedColorSettingPageViewModel.ShowCancelWarningDialog", canSave, UserDefinedColorCancelNotWarning,
        UserDefinedColorCancelExistWarning, [this] { SaveButtonClick(); }, [this] { DiscardChanges(); });
}

void UserDefinedColorSettingPageViewModel::DiscardChanges()
{
    constexpr const char* point = "UserDefinedColorSettingPageViewModel.DiscardChanges";
    Base::LogUi(point, "start");
    auto* colors = ContainerModel<UserDefinedColor>();
    // A reference to the shared list itself, so clearing and refilling it takes effect for
    // everyone who reads SaveUserDefinedColor().
    auto& working = UserDefinedColor::SaveUserDefinedColor();
    working.clear();
    for (const auto& [id, entry] : UserDefinedColor::BaseUserDefinedColor()) {
        // Each entry is copied, so later edits of the working copy leave the stored list alone.
        // The ID is set from the key, which keeps the two equal for lookups by option ID.
        auto copy = entry;
        copy.ID = id;
        working.Add(id, copy);
    }
    if (colors != nullptr) {
        // The visible list is rebuilt from the restored working copy in the same order, so added
        // colours vanish and deleted ones return. An entry without a ColorName gets an empty name.
        std::vector<LocalizedPrintTicketOption> options;
        const bool isInk = Models::PrintTicket::GetInstance().IsInkModel();
        for (const auto& [id, entry] : working) {
            const std::string name = entry.ColorName.value_or(std::string());
            LocalizedPrintTicketOption option(name, isInk);
            option.DisplayName(name);
            option.ID = id;
            option.FontColor = entry.ColorInt;
            options.push_back(std::move(option));
        }
        colors->SetOptionList(std::move(options));
        Base::Forget(colors->ChangeOption(0, false), point);
        if (auto* list = UserDefinedColorViewModel()) {
            // The view model's index follows the model: 0 for the first colour, -1 when the list
            // is empty.
            list->StoreSelectedIndexFromPage(colors->LocalizedOptions.empty() ? -1 : 0);
        }
    }
    Models::Messenger::GetInstance().Send(Models::MovePageItem(ReturnPageName(), true));
    Base::LogUi(point, "end");
}

} // namespace Lumetra::ViewModels
