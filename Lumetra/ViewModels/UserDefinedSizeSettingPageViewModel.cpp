/*
 * Saving and cancelling edits to the user's paper sizes, and carrying them over into the paper
 * size and fit-to-paper combos. The models come from the service container, and the sets of sizes
 * (working, stored, recorded) are shared through SelectedUserDefinedSize, so this page holds
 * little state of its own. Saving runs in a fixed order: rebuild both combos and record the user's
 * options, write the file, sort the combos, then repair their defaults and selections. Cancelling
 * compares the working set with the stored one and either asks or rebuilds the working set from
 * the stored one. Lookups go partly by ID and partly by display name, so both must stay in step.
 */
#include "Lumetra/ViewModels/UserDefinedSizeSettingPageViewModel.h"

#include <algorithm>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/PaperSizeViewModels.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedSizeViewModels.h"
#include "Lumetra/Views/Logic/ListKeyNavigation.h"

#include <QtCore/qnamespace.h>

namespace Lumetra::ViewModels {

namespace {

using Models::LocalizedPrintTicketOption;
using Models::SelectedUserDefinedSize;

// A size of the user's rather than one of the printer's own.
bool IsUserDefined(const LocalizedPrintTicketOption& option)
{
    // An option with no source option counts as the user's. One that has a source still counts
    // when its name carries the marker text, so both tests are needed.
    return option.SrcOption() == nullptr || option.Name().find("CustomDefinedPaperSize") != std::string::npos;
}

// Takes the option by value, so callers that hold a const option can pass it as it is.
std::string DisplayNameOf(LocalizedPrintTicketOption option)
{
    return option.DisplayName();
}

// Callers treat a null result as a model that is not there and skip the steps that need it.
template <class M> M* ContainerModel()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

} // namespace

UserDefinedSizeSettingPageViewModel::UserDefinedSizeSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    SetCustomPaperUnitViewModel(FirstOfType<ViewModels::CustomPaperUnitViewModel>(viewModels));
    SetCustomPaperWidthViewModel(FirstOfType<ViewModels::CustomPaperWidthViewModel>(viewModels));
    SetCustomPaperHeightViewModel(FirstOfType<ViewModels::CustomPaperHeightViewModel>(viewModels));
    SetSelectedUserDefinedSizeViewModel(FirstOfType<ViewModels::SelectedUserDefinedSizeViewModel>(viewModels));
    SetUserDefinedSizeTitleViewModel(FirstOfType<ViewModels::UserDefinedSizeTitleViewModel>(viewModels));
    SetMediaSizeViewModel(FirstOfType<ViewModels::MediaSizeViewModel>(viewModels));
    SetFitToPaperSzieScaleViewModel(FirstOfType<ViewModels::FitToPaperSzieScaleViewModel>(viewModels));

    // The sender is ignored: whichever of the three controls raises the event, the page passes the
    // record on unchanged.
    const auto okEnable = [this](auto*, const Models::DisableOKApplyButton& record) {
        OKButtonEnableChangeFromViewModel(record);
    };
    if (auto* list = SelectedUserDefinedSizeViewModel()) {
        _okEnableSubscriptions.Add(list->OKButtonEnableChangeFromViewModel, okEnable);
    }
    if (auto* width = CustomPaperWidthViewModel()) {
        _okEnableSubscriptions.Add(width->OKButtonEnableChangeFromViewModel, okEnable);
    }
    if (auto* height = CustomPaperHeightViewModel()) {
        _okEnableSubscriptions.Add(height->OKButtonEnableChangeFromViewModel, okEnable);
    }
    // This has to follow the subscriptions. The list raises its event inside this call, and
    // okEnable passes the "off" state on; raised any earlier, the page would miss it.
    if (auto* list = SelectedUserDefinedSizeViewModel()) {
        list->ChangeSaveButtonIsEnable(false);
    }

    Models::Messenger::GetInstance().Register<Models::BackButtonClickItem>(
        this, [this](const Models::BackButtonClickItem& item) { BackButtonClick(item); });
    SetDetailPageBreadCrumb(PageText("Title", "BasicSettingPage"),
                            PageText("Title", "UserDefinedSizeSettingPage"));
}

UserDefinedSizeSettingPageViewModel::~UserDefinedSizeSettingPageViewModel() = default;

QString UserDefinedSizeSettingPageViewModel::TitleText() const
{
    return QString::fromStdString(PageText("Title", "UserDefinedSizeSettingPage"));
}

bool UserDefinedSizeSettingPageViewModel::IsModify(const Models::UserDefinedPaperMap& save,
                                                   const Models::UserDefinedPaperMap& base)
{
    if (auto* list = SelectedUserDefinedSizeViewModel()) {
        // Only a definite false counts as a change here. Without a verdict, for instance because
        // there is no model, the comparison of the two sets decides.
        if (list->CheckSaveCustomDefinedSizeValid() == std::optional<bool>(false)) {
            return true;
        }
    }
    return SelectedUserDefinedSize::IsModify(save, base);
}

void UserDefinedSizeSettingPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    // Dropped before the move, so whatever the controls raise while the page changes no longer
    // passes through this page.
    _okEnableSubscriptions.RemoveAll();
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

bool UserDefinedSizeSettingPageViewModel::ListKeyDown(int qtKey)
{
    auto* list = SelectedUserDefinedSizeViewModel();
    auto* sizes = ContainerModel<SelectedUserDefinedSize>();
    if (list == nullptr || sizes == nullptr) {
        return false;
    }
    const auto key = qtKey == Qt::Key_Down ? Views::ListKey::Down
                     : qtKey == Qt::Key_Up ? Views::ListKey::Up
                                           : Views::ListKey::Other;
    // One flag for each entry, in list order, so a position in this vector is also an index into
    // the list.
    std::vector<bool> choosable;
    for (const auto& entry : sizes->LocalizedOptions.Items()) {
        choosable.push_back(entry.IsNotGrayOut);
    }
    const auto result = Views::SizeListKeyDown(key, list->SelectedIndex(), choosable);
    if (result.NewIndex) {
        // The index must be stored first, because OptionSelectedChanged reads it back from the
        // list before it acts on it.
        list->ChangeSelectIndex(*result.NewIndex);
        list->OptionSelectedChanged();
    }
    return result.Handled;
}

// Rebuilds a combo's options in two passes. The first keeps the printer's own options and those
// user sizes that are in the working set with IsChange 0; every user option it meets goes into
// `recorded`, kept or not. The second appends the page's choosable sizes that are not shown yet.
// Example: the combo has user sizes 5, 6 and 7, and the working set has 5 unchanged and 7 edited.
// All three are recorded, 5 stays, 6 goes, and 7 comes back from the page's list with its present
// title.
void UserDefinedSizeSettingPageViewModel::UpdatePaperSizeOption(std::vector<LocalizedPrintTicketOption>& recorded,
                                                                Base::Model::BaseComboBoxModel& combo,
                                                                bool byDisplayName)
{
    const auto& working = SelectedUserDefinedSize::SaveUserDefinedPaper();
    auto* sizes = ContainerModel<SelectedUserDefinedSize>();
    std::vector<LocalizedPrintTicketOption> kept;
    for (const auto& option : combo.LocalizedOptions.Items()) {
        if (IsUserDefined(option)) {
            recorded.push_back(option);
            const auto* entry = working.Find(option.ID);
            // A size missing from the working set was deleted, and a changed one would show
            // outdated data, so neither old option is kept.
            if (entry == nullptr || entry->IsChange != 0) {
                continue;
            }
        }
        kept.push_back(option);
    }
    if (sizes != nullptr && !sizes->LocalizedOptions.empty()) {
        std::vector<std::string> shown;
        for (const auto& option : kept) {
            if (IsUserDefined(option)) {
                shown.push_back(DisplayNameOf(option));
            }
        }
        const bool isInk = Models::PrintTicket::GetInstance().IsInkModel();
        for (auto entry : sizes->LocalizedOptions.Items()) {
            const std::string key = byDisplayName ? entry.DisplayName() : entry.Name();
            // Greyed sizes are not added, and a size that survived the first pass is not added a
            // second time.
            if (!entry.IsNotGrayOut || std::find(shown.begin(), shown.end(), key) != shown.end()) {
                continue;
            }
            if (byDisplayName) {
                kept.push_back(entry);
            } else {
                // The paper size combo gets a fresh option with just name, display name and ID.
                // The ID must be carried over, because SortCustomPaper finds user options by it
                // and drops those it cannot match.
                LocalizedPrintTicketOption added(entry.Name(), isInk);
                added.DisplayName(entry.DisplayName());
                added.ID = entry.ID;
                kept.push_back(added);
            }
        }
    }
    combo.SetOptionList(std::move(kept));
}

// Puts the printer's own options first, in their present order, and the user's sizes after them in
// the order of the working set. Example: with A4, 9, 7, Letter in the combo and a working set that
// runs 7, 9, the result is A4, Letter, 7, 9. A user option whose ID is not in the working set
// drops out.
void UserDefinedSizeSettingPageViewModel::SortCustomPaper(Base::Model::BaseComboBoxModel& combo)
{
    std::vector<LocalizedPrintTicketOption> own;
    std::vector<LocalizedPrintTicketOption> users;
    for (const auto& option : combo.LocalizedOptions.Items()) {
        (IsUserDefined(option) ? users : own).push_back(option);
    }
    for (const auto& [id, entry] : SelectedUserDefinedSize::SaveUserDefinedPaper()) {
        (void)entry;
        const auto found = std::find_if(users.begin(), users.end(),
                                        [id = id](const LocalizedPrintTicketOption& option) { return option.ID == id; });
        if (found != users.end()) {
            own.push_back(*found);
        }
    }
    combo.SetOptionList(std::move(own));
}

// Keeps the combo's default pointing at an option that exists. The old default is looked up among
// the recorded user sizes, and its display name then leads to the option now in the combo. If the
// default was a size shown as "Card" and "Card" is still listed under another name, the default
// takes that name; if "Card" is gone, the fallback at the end applies.
void UserDefinedSizeSettingPageViewModel::UpdateMediaSizeDefaultOption(Base::Model::BaseComboBoxModel& combo)
{
    const std::string defaultName = combo.DefaultOption.value_or(std::string());
    // Decides which text the stored default is compared with: the option's name when it is a
    // registered custom size, otherwise its display name.
    const bool byName = Models::Exclusive::IsRegistedCustomPaperSize(defaultName);
    const auto& recorded = SelectedUserDefinedSize::RecordUserDefinedPaper();
    const auto found = std::find_if(recorded.begin(), recorded.end(), [&](const LocalizedPrintTicketOption& option) {
        return byName ? option.Name() == defaultName : DisplayNameOf(option) == defaultName;
    });
    // The default is not one of the recorded user sizes, so it stays as it is.
    if (found == recorded.end()) {
        return;
    }
    const std::string recordedName = DisplayNameOf(*found);
    for (auto option : combo.LocalizedOptions.Items()) {
        if (option.DisplayName() == recordedName) {
            combo.DefaultOption = option.Name();
            return;
        }
    }
    const auto onlyUi = Models::YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::OnlyUISettingYamlFile>(
        Models::YamlFileUiUtil::GetYamlPath("OnlyUISettings"));
    // A file that could not be read and a value that is not set both become an empty text here,
    // which then leads to ISOA4 just as an empty value does.
    const std::string original =
        onlyUi && onlyUi->OriginalDefaultPaperSize ? *onlyUi->OriginalDefaultPaperSize : std::string();
    combo.DefaultOption = original.empty() ? std::string("ISOA4") : original;
}

namespace {

// The combo's user-defined option that shows `displayName`, as an index.
std::optional<int> UserOptionNamed(Base::Model::BaseComboBoxModel& combo, const std::string& displayName)
{
    // The first match wins. A printer's own option with the same display name is passed over.
    const auto& items = combo.LocalizedOptions.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (IsUserDefined(items[i]) && DisplayNameOf(items[i]) == displayName) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

} // namespace

void UserDefinedSizeSettingPageViewModel::SaveButtonClick()
{
    constexpr const char* point = "UserDefinedSizeSettingPageViewModel.SaveButtonClick";
    Base::LogUi(point, "start");
    auto* sizes = ContainerModel<SelectedUserDefinedSize>();
    auto* media = ContainerModel<Models::MediaSize>();
    auto* fit = ContainerModel<Models::FitToPaperSzieScale>();
    // Both are references to the shared sets, so what is added to the record here outlasts this
    // click.
    auto& record = SelectedUserDefinedSize::RecordUserDefinedPaper();
    auto& working = SelectedUserDefinedSize::SaveUserDefinedPaper();

    // What the paper size combo offered of the user's sizes, and the sizes the
    // page added or edited, are recorded for the forms the window deletes.
    std::vector<LocalizedPrintTicketOption> mediaUsers;
    if (media != nullptr) {
        UpdatePaperSizeOption(mediaUsers, *media, false);
        for (const auto& option : mediaUsers) {
            // Compared by ID, so saving again does not record the same size twice.
            const bool known = std::any_of(record.begin(), record.end(), [&](const LocalizedPrintTicketOption& r) {
                return r.ID == option.ID;
            });
            if (!known) {
                record.push_back(option);
            }
        }
    }
    if (sizes != nullptr) {
        for (const auto& [id, entry] : working) {
            const bool known = std::any_of(record.begin(), record.end(),
                                           [id = id](const LocalizedPrintTicketOption& r) { return r.ID == id; });
            // Only sizes with IsChange 1 that the combo pass has not recorded already are of
            // interest here.
            if (entry.IsChange != 1 || known) {
                continue;
            }
            for (const auto& option : sizes->LocalizedOptions.Items()) {
                // The working entry holds no option, so the page's list is searched for one
                // showing the same title. The first hit is recorded and ends the search.
                if (DisplayNameOf(option) == entry.Title.value_or(std::string())) {
                    record.push_back(option);
                    break;
                }
            }
        }
    }
    if (fit != nullptr) {
        // This list is filled and then dropped: the record is fed by the paper size combo and the
        // page's own list, not by the fit combo.
        std::vector<LocalizedPrintTicketOption> fitUsers;
        UpdatePaperSizeOption(fitUsers, *fit, true);
    }

    if (sizes != nullptr) {
        // The comparison is worked out before the call begins, while both sets are still as the
        // user left them.
        sizes->SaveUserDefinedSizeYamlFile(IsModify(working, SelectedUserDefinedSize::BaseUserDefinedPaper()));
    }
    // Sorting comes after UpdatePaperSizeOption, which appends sizes at the end regardless of the
    // working set's order.
    if (media != nullptr) {
        SortCustomPaper(*media);
    }
    if (fit != nullptr) {
        SortCustomPaper(*fit);
    }

    BaseSettingPageViewModel::SaveButtonClick();

    // The size selected on this page is the one the paper size combo should change to; the text is
    // empty when nothing is selected.
    const std::string chosen = sizes != nullptr && sizes->SelectedOption ? DisplayNameOf(*sizes->SelectedOption)
                                                                          : std::string();
    if (media != nullptr) {
        UpdateMediaSizeDefaultOption(*media);
        // The position is looked up only now, since the rebuild and the sort have both moved
        // options.
        const auto index = sizes != nullptr && !sizes->LocalizedOptions.empty() ? UserOptionNamed(*media, chosen)
                                                                                 : std::nullopt;
        if (index) {
            Base::Forget(media->ChangeOption(*index, false), point);
            media->SetOption(media->LocalizedOptions.Items()[static_cast<std::size_t>(*index)]);
        } else {
            media->SetDefaultOption();
        }
    }
    if (fit != nullptr) {
        UpdateMediaSizeDefaultOption(*fit);
        // Unlike the paper size combo, this one follows its own selection, not the page's. It
        // stays on a user size that is still listed and otherwise goes to its default.
        const std::string own = fit->SelectedOption ? DisplayNameOf(*fit->SelectedOption) : std::string();
        const auto index = !fit->LocalizedOptions.empty() ? UserOptionNamed(*fit, own) : std::nullopt;
        if (index) {
            Base::Forget(fit->ChangeOption(*index, false), point);
            fit->SetOption(fit->LocalizedOptions.Items()[static_cast<std::size_t>(*index)]);
        } else {
            fit->SetDefaultOption();
        }
    }
    Base::LogUi(point, "end");
}

void UserDefinedSizeSettingPageViewModel::CancelButtonClick()
{
    // IsModify is also true for sizes that cannot be saved, so the question appears for invalid
    // input as well.
    if (IsModify(SelectedUserDefinedSize::SaveUserDefinedPaper(), SelectedUserDefinedSize::BaseUserDefinedPaper())) {
        Base::Forget(ShowCancelWarningDialog(), "UserDefinedSizeSettingPageViewModel.CancelButtonClick");
        return;
    }
    DiscardChanges();
}

Base::Task<> UserDefinedSizeSettingPageViewModel::ShowCancelWarningDialog()
{
    auto* list = SelectedUserDefinedSizeViewModel();
    // No list or no verdict counts as savable; only a definite false turns canSave off.
    const bool canSave = list == nullptr || list->CheckSaveCustomDefinedSizeValid().value_or(true);
    // Both callbacks capture the page, so it has to stay alive until the question has been
    // answered.
    co_await AskCancelQuestion(
        "UserDefinedSizeSettingPageViewModel.ShowCancelWarningDialog", canSave, UserDefinedSizeCancelNotWarning,
        UserDefinedSizeCancelExistWarning, [this] { SaveButtonClick(); }, [this] { DiscardChanges(); });
}

// Rebuilds the working set and the page's list from the stored sizes, chooses a selection and goes
// back. Cancel calls it directly when nothing has changed, and the cancel question calls it when
// the edits are to be thrown away.
void UserDefinedSizeSettingPageViewModel::DiscardChanges()
{
    constexpr const char* point = "UserDefinedSizeSettingPageViewModel.DiscardChanges";
    Base::LogUi(point, "start");
    auto* sizes = ContainerModel<SelectedUserDefinedSize>();
    auto& working = SelectedUserDefinedSize::SaveUserDefinedPaper();
    const auto& stored = SelectedUserDefinedSize::BaseUserDefinedPaper();
    if (sizes != nullptr) {
        sizes->LocalizedOptions.Clear();
    }
    working.clear();
    for (const auto& [id, entry] : stored) {
        auto copy = entry;
        // The map key decides the ID. The text values for width and height are dropped, so the
        // copy carries no text left over from the boxes.
        copy.ID = id;
        copy.WidthTextValue.reset();
        copy.HeightTextValue.reset();
        working.Add(id, copy);
    }
    if (sizes != nullptr) {
        std::vector<LocalizedPrintTicketOption> options;
        if (!working.empty()) {
            auto& ticket = Models::PrintTicket::GetInstance();
            const auto width = ticket.GetParamRanges("PageMediaSizeMediaSizeWidth", Models::PskNamespace());
            const auto height = ticket.GetParamRanges("PageMediaSizeMediaSizeHeight", Models::PskNamespace());
            const bool isInk = ticket.IsInkModel();
            for (const auto& [id, entry] : working) {
                const std::string title = entry.Title.value_or(std::string());
                LocalizedPrintTicketOption option(title, isInk);
                option.DisplayName(title);
                option.ID = id;
                // A size outside the printer's width or height range stays in the list but is
                // greyed, so it is kept for printers that can take it.
                option.IsNotGrayOut = Models::MediaSize::IsValidPaperSize(width.first, width.second, height.first,
                                                                          height.second, entry.WidthMm, entry.HeightMm);
                options.push_back(std::move(option));
            }
        }
        sizes->SetOptionList(options);
        const bool anyChoosable = std::any_of(options.begin(), options.end(),
                                              [](const LocalizedPrintTicketOption& o) { return o.IsNotGrayOut; });
        // Nothing can be chosen: with greyed sizes only, the list clears its selection and passes
        // -1 to the model; with no sizes at all, the model is given index 0.
        if (!anyChoosable) {
            if (!options.empty()) {
                if (auto* list = SelectedUserDefinedSizeViewModel()) {
                    list->OptionSelectedChanged();
                }
            } else {
                Base::Forget(sizes->ChangeOption(0, false), point);
            }
        } else {
            // The size now selected in the paper size combo is preferred, matched by display name.
            // The `!index` in both loop conditions ends each search at its first hit and skips the
            // second loop when the first one succeeded.
            std::optional<int> index;
            auto* media = ContainerModel<Models::MediaSize>();
            if (media != nullptr && media->SelectedOption && IsUserDefined(*media->SelectedOption)) {
                const std::string shown = DisplayNameOf(*media->SelectedOption);
                for (std::size_t i = 0; i < options.size() && !index; ++i) {
                    if (DisplayNameOf(options[i]) == shown) {
                        index = static_cast<int>(i);
                    }
                }
            }
            for (std::size_t i = 0; i < options.size() && !index; ++i) {
                if (options[i].IsNotGrayOut) {
                    index = static_cast<int>(i);
                }
            }
            // The index holds a value at this point: at least one entry is choosable, so the
            // second loop finds one if the first did not.
            Base::Forget(sizes->ChangeOption(*index, false), point);
            if (auto* list = SelectedUserDefinedSizeViewModel()) {
                // The list keeps its own index apart from the model's, so it has to be told as
                // well.
                list->ChangeSelectIndex(*index);
            }
        }
    }
    // Sent last, so the sets and the list are restored before the page is left.
    Models::Messenger::GetInstance().Send(Models::MovePageItem(GetBackPageName(), true));
    Base::LogUi(point, "end");
}

} // namespace Lumetra::ViewModels
