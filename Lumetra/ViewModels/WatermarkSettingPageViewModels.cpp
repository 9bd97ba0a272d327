/*
 * Backs three setting pages: picks the option view models a page needs out of the list it is
 * given, ties their events to the page's handlers, and answers the preview's questions about
 * position, style and orientation. A constructor fills its holders before it subscribes, because
 * the subscriptions are made through those holders. Preview answers are looked up through the
 * service locator, the watermark file or the working copy when asked, so they follow the current
 * choices. On the edit page, changes stay in SelectedWatermark's working copy until
 * SaveButtonClick commits them or DiscardChanges drops them; both then return to the setting page
 * by a message.
 */
#include "Lumetra/ViewModels/WatermarkSettingPageViewModels.h"

#include <QtCore/QVariantList>

#include <fstream>
#include <iterator>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/HeaderFooterOptionViewModels.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/WatermarkOptionViewModels.h"
#include "Lumetra/ViewModels/WatermarkPreviewViewModels.h"
#include "Platform/Imaging/Imaging.h"

namespace Lumetra::ViewModels {

namespace fs = std::filesystem;
using Models::SelectedWatermark;

namespace {

// Without an Orientation service the answer is false, so the preview is then treated as landscape.
bool TicketIsPortrait()
{
    auto* orientation = Models::ServiceLocator::Instance().GetService<Models::Orientation>();
    return orientation != nullptr && orientation->SelectedOptionIsPortrait();
}

// A template so that the page classes can share it: the call to BackButtonClick is resolved on the
// page's own type. The callback keeps a bare pointer, and the page is also the key it is
// registered under, so the registration must not outlast the page.
template <class Holder> void RegisterBack(Holder* page)
{
    Models::Messenger::GetInstance().Register<Models::BackButtonClickItem>(
        page, [page](const Models::BackButtonClickItem& item) { page->BackButtonClick(item); });
}

// Gives an empty name when the model is missing or nothing is selected. Callers compare the result
// with record titles, where a missing title also reads as empty, so an empty name matches an
// untitled record.
std::string ChoiceName(Base::Model::BaseComboBoxModel* model)
{
    if (model == nullptr || !model->SelectedOption) {
        return {};
    }
    // DisplayName() is called on a copy, which leaves the model's own option as it was.
    auto option = *model->SelectedOption;
    return option.DisplayName();
}

// Finds a choice again by its shown name, for use when positions may have moved. With duplicate
// names the first one wins. The callers here turn -1 into 0 with std::max, so an unknown name ends
// up selecting the first option.
int IndexOfName(Base::Model::BaseComboBoxModel& model, const std::string& name)
{
    for (std::size_t i = 0; i < model.LocalizedOptions.size(); ++i) {
        auto option = model.LocalizedOptions[i];
        if (option.DisplayName() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// ---- the setting page -------------------------------------------------------------

WatermarkSettingPageViewModel::WatermarkSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    // The ViewModels:: prefix is needed: inside the class the bare name finds the holder's getter,
    // the one called below to subscribe, and not the type.
    SetCustomWatermarkSettingsFirstViewModel(FirstOfType<ViewModels::CustomWatermarkSettingsFirstViewModel>(viewModels));
    SetCustomWatermarkSettingsOtherViewModel(FirstOfType<ViewModels::CustomWatermarkSettingsOtherViewModel>(viewModels));
    SetWatermarkSettingPreviewTextViewModel(FirstOfType<ViewModels::WatermarkSettingPreviewTextViewModel>(viewModels));
    SetWatermarkLayoutOrderViewModel(FirstOfType<ViewModels::WatermarkLayoutOrderViewModel>(viewModels));
    SetWatermarkOutlineTxtViewModel(FirstOfType<ViewModels::WatermarkOutlineTxtViewModel>(viewModels));
    SetWatermarkCustomSettingsViewModel(FirstOfType<ViewModels::WatermarkCustomSettingsViewModel>(viewModels));
    // A holder may be null when the list had no view model of that type; the page then works
    // without that event.
    if (auto* first = CustomWatermarkSettingsFirstViewModel()) {
        _subscriptions.Add(first->MoveDetailSettingPageFromViewModel,
                           [this](QObject*, const std::string& page) { MoveDetailSettingPage(page); });
    }
    RegisterBack(this);
    SetDetailPageBreadCrumb(PageText("Title", "AdvancedSettingPage"), PageText("Title", "WatermarkSettingPage"));
}

WatermarkSettingPageViewModel::~WatermarkSettingPageViewModel() = default;

QString WatermarkSettingPageViewModel::TitleText() const
{
    return QString::fromStdString(PageText("Title", "WatermarkSettingPage"));
}

QString WatermarkSettingPageViewModel::OtherSettingText() const
{
    return QString::fromStdString(PageText("PageCustomWatermarkSettingsOther", "PageCustomWatermarkSettingsOther"));
}

// The page is made for one visit while the option view models belong to the container, so the
// handlers that capture this page are dropped before the move. Left in place, they could be called
// for a page that is gone.
void WatermarkSettingPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    _subscriptions.RemoveAll();
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

// Joins the first-page choice to its record by title, reading the file again on each call. The
// loop does not stop at a match: with two records of the same title at (10, 20) and (30, 40), the
// result is (30, 40).
QVariantList WatermarkSettingPageViewModel::PreviewPosition() const
{
    auto* first = Models::ServiceLocator::Instance().GetService<Models::CustomWatermarkSettingsFirst>();
    const std::string name = ChoiceName(first);
    int x = 0;
    int y = 0;
    if (const auto file = Models::ReadWatermarkYamlFile(); file && file->Watermark) {
        for (const auto& record : *file->Watermark) {
            if (record.Title.value_or("") == name) {
                x = record.PointX;
                y = record.PointY;
            }
        }
    }
    return {x, y};
}

// Looks in the working copy's entries, not in the file that PreviewPosition reads, and stops at
// the first title that matches.
bool WatermarkSettingPageViewModel::PreviewIsText() const
{
    auto* first = Models::ServiceLocator::Instance().GetService<Models::CustomWatermarkSettingsFirst>();
    const std::string name = ChoiceName(first);
    for (const auto& [id, record] : SelectedWatermark::SaveWatermark().Entries()) {
        if (record.Title.value_or("") == name) {
            // A record counts as text when its style contains "Text" anywhere, in exactly that
            // case. A missing style reads as empty and so counts as a picture.
            return record.WatermarkStyle.value_or("").find("Text") != std::string::npos;
        }
    }
    return false;
}

bool WatermarkSettingPageViewModel::IsPortrait() const
{
    return TicketIsPortrait();
}

// ---- the edit page ---------------------------------------------------------------------

WatermarkEditPageViewModel::WatermarkEditPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    SetSelectedWatermarkViewModel(FirstOfType<ViewModels::SelectedWatermarkViewModel>(viewModels));
    SetWatermarkTitleViewModel(FirstOfType<ViewModels::WatermarkTitleViewModel>(viewModels));
    SetWatermarkPreviewTextViewModel(FirstOfType<ViewModels::WatermarkPreviewTextViewModel>(viewModels));
    SetAutomaticallyCenteredViewModel(FirstOfType<ViewModels::AutomaticallyCenteredViewModel>(viewModels));
    SetWatermarkPostionXViewModel(FirstOfType<ViewModels::WatermarkPostionXViewModel>(viewModels));
    SetWatermarkPostionYViewModel(FirstOfType<ViewModels::WatermarkPostionYViewModel>(viewModels));
    SetWatermarkTextAngleViewModel(FirstOfType<ViewModels::WatermarkTextAngleViewModel>(viewModels));
    SetWatermarkStyleViewModel(FirstOfType<ViewModels::WatermarkStyleViewModel>(viewModels));
    SetWatermarkTextViewModel(FirstOfType<ViewModels::WatermarkTextViewModel>(viewModels));
    SetWatermarkFontNameViewModel(FirstOfType<ViewModels::WatermarkFontNameViewModel>(viewModels));
    SetWatermarkTextFontStyleViewModel(FirstOfType<ViewModels::WatermarkTextFontStyleViewModel>(viewModels));
    SetWatermarkTextFontSizeViewModel(FirstOfType<ViewModels::WatermarkTextFontSizeViewModel>(viewModels));
    SetWatermarkTextDarknessViewModel(FirstOfType<ViewModels::WatermarkTextDarknessViewModel>(viewModels));
    SetWatermarkFontColorViewModel(FirstOfType<ViewModels::WatermarkFontColorViewModel>(viewModels));
    SetWatermarkFileNameViewModel(FirstOfType<ViewModels::WatermarkFileNameViewModel>(viewModels));
    SetWatermarkScalingViewModel(FirstOfType<ViewModels::WatermarkScalingViewModel>(viewModels));
    SetBmpLightnessViewModel(FirstOfType<ViewModels::BmpLightnessViewModel>(viewModels));
    SetCustomWatermarkSettingsFirstViewModel(FirstOfType<ViewModels::CustomWatermarkSettingsFirstViewModel>(viewModels));
    SetCustomWatermarkSettingsOtherViewModel(FirstOfType<ViewModels::CustomWatermarkSettingsOtherViewModel>(viewModels));

    // One handler serves four view models; auto* lets it take whatever sender type their events
    // pass.
    const auto okEnable = [this](auto*, const Models::DisableOKApplyButton& record) {
        OKButtonEnableChangeFromViewModel(record);
    };
    if (auto* list = SelectedWatermarkViewModel()) {
        _subscriptions.Add(list->OKButtonEnableChangeFromViewModel, okEnable);
    }
    if (auto* title = WatermarkTitleViewModel()) {
        _subscriptions.Add(title->OKButtonEnableChangeFromViewModel, okEnable);
    }
    if (auto* file = WatermarkFileNameViewModel()) {
        _subscriptions.Add(file->OKButtonEnableChangeFromViewModel, okEnable);
    }
    if (auto* text = WatermarkTextViewModel()) {
        _subscriptions.Add(text->OKButtonEnableChangeFromViewModel, okEnable);
    }
    if (auto* colour = WatermarkFontColorViewModel()) {
        _subscriptions.Add(colour->MoveDetailSettingPageFromViewModel,
                           [this](QObject*, const std::string& page) { MoveDetailSettingPage(page); });
    }
    RegisterBack(this);
    // This page lies two levels below the Advanced tab, so the trail is filled by hand with three
    // entries, where the other two pages hand two titles to SetDetailPageBreadCrumb. Only the last
    // entry, the current page, is marked false.
    Base::ViewModel::BaseSettingPageViewModel::BreadCrumbItems().Reset(
        {{PageText("Title", "AdvancedSettingPage"), true},
         {PageText("Title", "WatermarkSettingPage"), true},
         {PageText("Title", "WatermarkEditPage"), false}});
}

WatermarkEditPageViewModel::~WatermarkEditPageViewModel() = default;

QString WatermarkEditPageViewModel::TitleText() const
{
    return QString::fromStdString(PageText("Title", "WatermarkEditPage"));
}

// Reached from the font colour view model's event as well as by direct calls. The subscriptions go
// first, so that the container's view models no longer call into this page after it is left.
void WatermarkEditPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    _subscriptions.RemoveAll();
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

// The target is the same name that GetBackPageName() returns, so change the two together.
void WatermarkEditPageViewModel::GoBack()
{
    Models::Messenger::GetInstance().Send(Models::MovePageItem("WatermarkSettingPage", true));
}

// Order matters here: remember the choices, commit, reload both option lists from the result,
// choose again by name, and only then set the starting values and leave. If one of the three
// services is missing, nothing is written and the page stays open.
void WatermarkEditPageViewModel::SaveButtonClick()
{
    constexpr const char* log = "WatermarkEditPageViewModel.SaveButtonClick";
    Base::LogUi(log, "start");
    auto& services = Models::ServiceLocator::Instance();
    auto* list = services.GetService<SelectedWatermark>();
    auto* first = services.GetService<Models::CustomWatermarkSettingsFirst>();
    auto* other = services.GetService<Models::CustomWatermarkSettingsOther>();
    if (list == nullptr || first == nullptr || other == nullptr) {
        Base::LogUi(log, "no watermark list");
        return;
    }
    // Both names are taken before the commit and reload, which may change what is selected or at
    // which index it stands. The first-page choice is set from the edit list, so the watermark
    // selected here becomes the first-page watermark; the other pages keep their own choice.
    const std::string listChoice = ChoiceName(list);
    const std::string otherChoice = ChoiceName(other);
    // Both regions' files, the stored copy and the stored pictures.
    list->CommitWorkingCopy();
    // The choices are made again from the written file, in the list's order;
    // their starting values stay, so the setting page's Cancel returns to them.
    auto* firstVm = CustomWatermarkSettingsFirstViewModel();
    auto* otherVm = CustomWatermarkSettingsOtherViewModel();
    // ReloadOptions needs a view model to work with. When the page holds none, the one the model
    // already has is passed back. The cast gives both branches of the conditional the same type.
    first->ReloadOptions(firstVm != nullptr ? static_cast<Base::ViewModel::IViewModel*>(firstVm)
                                            : first->ViewModelIns);
    other->ReloadOptions(otherVm != nullptr ? static_cast<Base::ViewModel::IViewModel*>(otherVm)
                                            : other->ViewModelIns);
    // The first list's count decides for both lists. With options "A", "B", "C" and the remembered
    // name "C", the index is 2; a name no longer in the list gives -1, which becomes 0. With at
    // most one option there is nothing to look up, so index 0 is used directly.
    if (first->GetOptionsNum() > 1) {
        Base::Forget(first->ChangeOption(std::max(0, IndexOfName(*first, listChoice)), false), log);
        Base::Forget(other->ChangeOption(std::max(0, IndexOfName(*other, otherChoice)), false), log);
    } else {
        Base::Forget(first->ChangeOption(0, false), log);
        Base::Forget(other->ChangeOption(0, false), log);
    }
    if (firstVm != nullptr) {
        firstVm->SetInitProperty();
    }
    if (otherVm != nullptr) {
        otherVm->SetInitProperty();
    }
    // For the other option view models the saved values become the new starting point. The
    // first-page and other-pages choices are left out, because their starting values must survive
    // for the setting page's Cancel.
    for (auto* detail : ControlsOf<Base::ViewModel::IDetailSettingViewModel>()) {
        auto* object = dynamic_cast<QObject*>(detail);
        // Compared as QObject pointers, since the loop variable is an interface pointer of another
        // type than the holders.
        if (object != CustomWatermarkSettingsFirstViewModelObject() &&
            object != CustomWatermarkSettingsOtherViewModelObject()) {
            detail->SetInitOptionToCurrentOption();
        }
    }
    // Set before GoBack, so the flag is already in place when the move message goes out.
    SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(true);
    GoBack();
    Base::LogUi(log, "end");
}

// Without a watermark list there is nothing to restore, and the page is simply left.
void WatermarkEditPageViewModel::DiscardChanges()
{
    if (auto* list = Models::ServiceLocator::Instance().GetService<SelectedWatermark>()) {
        list->DiscardWorkingCopy();
        // Selects only after the discard, so that the choice is made on the list without the
        // dropped edits.
        ChangeSelectedWatermarkOption(*list);
        if (auto* listVm = SelectedWatermarkViewModel()) {
            listVm->SetInitProperty();
        }
    }
    GoBack();
}

void WatermarkEditPageViewModel::ChangeSelectedWatermarkOption(SelectedWatermark& list)
{
    auto* first = Models::ServiceLocator::Instance().GetService<Models::CustomWatermarkSettingsFirst>();
    const int index = IndexOfName(list, ChoiceName(first));
    Base::Forget(list.ChangeOption(std::max(0, index), false),
                 "WatermarkEditPageViewModel.ChangeSelectedWatermarkOption");
}

// The working copy is compared with the stored one. When they differ, the dialog takes over and
// this method returns at once, without leaving the page itself; when they are equal,
// DiscardChanges still runs, to reset the selection and go back.
void WatermarkEditPageViewModel::CancelButtonClick()
{
    if (SelectedWatermark::IsModify(SelectedWatermark::SaveWatermark(), SelectedWatermark::BaseWatermark())) {
        Base::Forget(ShowCancelWarningDialog(), "WatermarkEditPageViewModel.ShowCancelWarningDialog");
        return;
    }
    DiscardChanges();
}

// Hands the question two ways out: saving, or discarding. The validity of the working copy is
// checked beforehand and passed along with both warning kinds; a page without the list view model
// counts as valid.
Base::Task<> WatermarkEditPageViewModel::ShowCancelWarningDialog()
{
    auto* listVm = SelectedWatermarkViewModel();
    const bool valid = listVm == nullptr || listVm->CheckSaveWatermarkValid();
    co_await AskCancelQuestion(
        "WatermarkEditPageViewModel.ShowCancelWarningDialog", valid, ::WatermarkCancelNotWarning,
        ::WatermarkCancelExistWarning, [this] { SaveButtonClick(); }, [this] { DiscardChanges(); });
}

// The empty working copy is ruled out before a record is asked for. The style test is the same as
// on the setting page, but on the record selected in the edit list.
bool WatermarkEditPageViewModel::PreviewIsText() const
{
    auto* list = Models::ServiceLocator::Instance().GetService<SelectedWatermark>();
    if (list == nullptr || SelectedWatermark::SaveWatermark().empty()) {
        return false;
    }
    const auto* record = list->SelectedRecord();
    return record != nullptr && record->WatermarkStyle.value_or("").find("Text") != std::string::npos;
}

QVariantList WatermarkEditPageViewModel::PreviewPosition() const
{
    auto* list = Models::ServiceLocator::Instance().GetService<SelectedWatermark>();
    const auto* record = list != nullptr ? list->SelectedRecord() : nullptr;
    if (record == nullptr) {
        return {0, 0};
    }
    return {record->PointX, record->PointY};
}

// Falls back to 100 when no record is selected.
int WatermarkEditPageViewModel::PreviewScaling() const
{
    auto* list = Models::ServiceLocator::Instance().GetService<SelectedWatermark>();
    const auto* record = list != nullptr ? list->SelectedRecord() : nullptr;
    return record != nullptr ? record->Scaling : 100;
}

// Reads the whole picture file on each call and takes the size from its content, so the result
// follows a newly chosen picture. No record, no path and a failed probe all end in (0, 0), which
// callers must accept as "no size".
QVariantList WatermarkEditPageViewModel::PictureSize() const
{
    auto* list = Models::ServiceLocator::Instance().GetService<SelectedWatermark>();
    const auto* record = list != nullptr ? list->SelectedRecord() : nullptr;
    if (record == nullptr) {
        return {0, 0};
    }
    // The edit folder is used because the pictures of the working copy lie there until they are
    // committed.
    const auto path = Models::WatermarkImageFolder::PicturePath(Models::WatermarkImageFolder::watermarkImageEditFolder(),
                                                                record->GuidFileName.value_or(""),
                                                                "WatermarkEditPageViewModel.PictureSize");
    if (!path) {
        return {0, 0};
    }
    std::ifstream in(*path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        // The span only points into bytes, so the buffer must live until Probe has returned.
        const auto info =
            Platform::Imaging::Probe(std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
        return {info.width, info.height};
    } catch (const std::exception&) {
        return {0, 0};
    }
}

bool WatermarkEditPageViewModel::IsPortrait() const
{
    return TicketIsPortrait();
}

// ---- the header-and-footer page ---------------------------------------------------------

HeaderFooterSettingPageViewModel::HeaderFooterSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    SetDateFormatViewModel(FirstOfType<ViewModels::DateFormatViewModel>(viewModels));
    SetTimeFormatViewModel(FirstOfType<ViewModels::TimeFormatViewModel>(viewModels));
    SetIDPrintViewModel(FirstOfType<ViewModels::IDPrintViewModel>(viewModels));
    SetIDPrintCustomNameViewModel(FirstOfType<ViewModels::IDPrintCustomNameViewModel>(viewModels));
    SetHeaderFooterPreviewTextViewModel(FirstOfType<ViewModels::HeaderFooterPreviewTextViewModel>(viewModels));
    SetHeaderFooterPositionXViewModel(FirstOfType<ViewModels::HeaderFooterPositionXViewModel>(viewModels));
    SetHeaderFooterPositionYViewModel(FirstOfType<ViewModels::HeaderFooterPositionYViewModel>(viewModels));
    SetHeaderFooterBackgroundViewModel(FirstOfType<ViewModels::HeaderFooterBackgroundViewModel>(viewModels));
    SetHeaderFooterDarknessViewModel(FirstOfType<ViewModels::HeaderFooterDarknessViewModel>(viewModels));
    SetHeaderFooterFontNameViewModel(FirstOfType<ViewModels::HeaderFooterFontNameViewModel>(viewModels));
    SetHeaderFooterFontSizeViewModel(FirstOfType<ViewModels::HeaderFooterFontSizeViewModel>(viewModels));
    SetHeaderFooterFontStyleViewModel(FirstOfType<ViewModels::HeaderFooterFontStyleViewModel>(viewModels));
    SetHeaderFooterFontColorViewModel(FirstOfType<ViewModels::HeaderFooterFontColorViewModel>(viewModels));
    SetHeaderFooterBackgroudColorViewModel(FirstOfType<ViewModels::HeaderFooterBackgroudColorViewModel>(viewModels));

    // Both colour view models lead to a detail page in the same way, so they share one handler;
    // the page name comes with the event.
    const auto move = [this](QObject*, const std::string& page) { MoveDetailSettingPage(page); };
    if (auto* colour = HeaderFooterFontColorViewModel()) {
        _subscriptions.Add(colour->MoveDetailSettingPageFromViewModel, move);
    }
    if (auto* colour = HeaderFooterBackgroudColorViewModel()) {
        _subscriptions.Add(colour->MoveDetailSettingPageFromViewModel, move);
    }
    RegisterBack(this);
    // Only the custom name and the darkness report through this event to switch the OK button.
    const auto okEnable = [this](auto*, const Models::DisableOKApplyButton& record) {
        OKButtonEnableChangeFromViewModel(record);
    };
    if (auto* name = IDPrintCustomNameViewModel()) {
        _subscriptions.Add(name->OKButtonEnableChangeFromViewModel, okEnable);
    }
    if (auto* darkness = HeaderFooterDarknessViewModel()) {
        _subscriptions.Add(darkness->OKButtonEnableChangeFromViewModel, okEnable);
    }
    SetDetailPageBreadCrumb(PageText("Title", "AdvancedSettingPage"), PageText("Title", "HeaderFooterSettingPage"));
}

HeaderFooterSettingPageViewModel::~HeaderFooterSettingPageViewModel() = default;

QString HeaderFooterSettingPageViewModel::TitleText() const
{
    return QString::fromStdString(PageText("Title", "HeaderFooterSettingPage"));
}

// Drops the colour, name and darkness handlers before the base class moves on, for the same reason
// as on the watermark pages.
void HeaderFooterSettingPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    _subscriptions.RemoveAll();
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

// Returns Name(), not the DisplayName() that ChoiceName uses, and an empty string when the service
// is missing or nothing is selected.
QString HeaderFooterSettingPageViewModel::PositionXName() const
{
    auto* model = Models::ServiceLocator::Instance().GetService<Models::HeaderFooterPositionX>();
    if (model == nullptr || !model->SelectedOption) {
        return {};
    }
    return QString::fromStdString(model->SelectedOption->Name());
}

}  // namespace Lumetra::ViewModels
