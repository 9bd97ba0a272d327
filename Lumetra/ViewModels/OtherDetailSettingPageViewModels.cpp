/*
 * Builds the detail pages reached from the Other tab's menu. Each constructor runs in three steps:
 * the base class passes the whole list of controls to PresentViewModels, the derived class picks
 * its own controls out of the same list by type, and EnterPage comes last. EnterPage registers for
 * the back button and sets the trail, for which it asks the derived page for its text. Document
 * position also holds event subscriptions, which it drops before it moves to another page.
 */
#include "Lumetra/ViewModels/OtherDetailSettingPageViewModels.h"

#include "Lumetra/Models/Messenger.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"
#include "Lumetra/ViewModels/SliderOptionViewModels.h"

namespace Lumetra::ViewModels {

// EnterPage is not called here because MenuText is still pure virtual while the base constructor
// runs. The derived constructor calls it from its own body, when the override can be reached.
OtherDetailSettingPageViewModel::OtherDetailSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
}

OtherDetailSettingPageViewModel::~OtherDetailSettingPageViewModel() = default;

void OtherDetailSettingPageViewModel::EnterPage()
{
    // The handler captures this, so the registration is usable only while the page exists. The
    // page is also passed as the subscriber that the registration belongs to.
    Models::Messenger::GetInstance().Register<Models::BackButtonClickItem>(
        this, [this](const Models::BackButtonClickItem& item) { BackButtonClick(item); });
    // MenuText dispatches to the derived page, so this one call gives each page a trail that ends
    // in its own title.
    SetDetailPageBreadCrumb(PageText("Title", "OtherSettingPage"), MenuText());
}

AdvancedColorSettingsPageViewModel::AdvancedColorSettingsPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
    : OtherDetailSettingPageViewModel(viewModels)
{
    SetBiDirectionalViewModel(FirstOfType<ViewModels::BiDirectionalViewModel>(viewModels));
    EnterPage();
}

// Static, so that the Other tab's menu can ask for the text through a plain function pointer
// without building the page.
std::string AdvancedColorSettingsPageViewModel::GetMenuText()
{
    return PageText("Title", "AdvancedColorSettingsPage");
}

ReduceUnevenLinesSettingPageViewModel::ReduceUnevenLinesSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
    : OtherDetailSettingPageViewModel(viewModels)
{
    // The three controls are fetched by separate types, so their order in the list does not matter
    // here.
    SetReduceUnevenLinesStandardViewModel(
        FirstOfType<ViewModels::ReduceUnevenLinesStandardViewModel>(viewModels));
    SetReduceUnevenLinesLargeViewModel(FirstOfType<ViewModels::ReduceUnevenLinesLargeViewModel>(viewModels));
    SetReduceUnevenLinesOtherViewModel(FirstOfType<ViewModels::ReduceUnevenLinesOtherViewModel>(viewModels));
    EnterPage();
}

std::string ReduceUnevenLinesSettingPageViewModel::GetMenuText()
{
    return PageTextForModelType("PageReduceUnevenLines", "PageReduceUnevenLines");
}

ReduceSmudgeSettingPageViewModel::ReduceSmudgeSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
    : OtherDetailSettingPageViewModel(viewModels)
{
    SetReduceSmudgeViewModel(FirstOfType<ViewModels::ReduceSmudgeViewModel>(viewModels));
    SetReduceSmudgeLevelViewModel(FirstOfType<ViewModels::ReduceSmudgeLevelViewModel>(viewModels));
    EnterPage();
}

std::string ReduceSmudgeSettingPageViewModel::GetMenuText()
{
    return PageTextForModelType("PageReduceSmudge", "PageReduceSmudge");
}

DensityAdjustmentSettingPageViewModel::DensityAdjustmentSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
    : OtherDetailSettingPageViewModel(viewModels)
{
    SetDensityAdjustmentViewModel(FirstOfType<ViewModels::DensityAdjustmentViewModel>(viewModels));
    SetDensityAdjustmentLevelViewModel(FirstOfType<ViewModels::DensityAdjustmentLevelViewModel>(viewModels));
    EnterPage();
}

std::string DensityAdjustmentSettingPageViewModel::GetMenuText()
{
    // The two arguments differ here, while the other pages that call PageTextForModelType pass the
    // same word twice. Their order must therefore be kept.
    return PageTextForModelType("PageDensityAdjustment", "PageDensityAdjustmentTitle");
}

DocumentPositionAdjustmentSettingPageViewModel::DocumentPositionAdjustmentSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
    : OtherDetailSettingPageViewModel(viewModels)
{
    SetDocumentPositionAdjustmentViewModel(
        FirstOfType<ViewModels::DocumentPositionAdjustmentViewModel>(viewModels));
    SetDocumentPositionAdjustmentXViewModel(
        FirstOfType<ViewModels::DocumentPositionAdjustmentXViewModel>(viewModels));
    SetDocumentPositionAdjustmentYViewModel(
        FirstOfType<ViewModels::DocumentPositionAdjustmentYViewModel>(viewModels));
    // The sender is ignored, so one handler serves both offset boxes and passes their records
    // unchanged to the page's own OKButtonEnableChangeFromViewModel.
    const auto okEnable = [this](auto*, const Models::DisableOKApplyButton& record) {
        OKButtonEnableChangeFromViewModel(record);
    };
    // The getter reads back what was stored above. If the page has no X control, the subscription
    // is skipped and the Y box below is still connected.
    if (auto* viewModel = DocumentPositionAdjustmentXViewModel()) {
        _okEnableSubscriptions.Add(viewModel->OKButtonEnableChangeFromViewModel, okEnable);
    }
    if (auto* viewModel = DocumentPositionAdjustmentYViewModel()) {
        _okEnableSubscriptions.Add(viewModel->OKButtonEnableChangeFromViewModel, okEnable);
    }
    EnterPage();
}

std::string DocumentPositionAdjustmentSettingPageViewModel::GetMenuText()
{
    return PageTextForModelType("DocumentPositionAdjustment", "DocumentPositionAdjustment");
}

// Clears the subscriptions before the base class moves on, so that an event from an offset box
// during or after the move no longer reaches this page through the captured this.
void DocumentPositionAdjustmentSettingPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    _okEnableSubscriptions.RemoveAll();
    OtherDetailSettingPageViewModel::MoveDetailSettingPage(pageName);
}

QuietModeSettingPageViewModel::QuietModeSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
    : OtherDetailSettingPageViewModel(viewModels)
{
    SetQuietModeViewModel(FirstOfType<ViewModels::QuietModeViewModel>(viewModels));
    EnterPage();
}

std::string QuietModeSettingPageViewModel::GetMenuText()
{
    return PageText("Title", "QuietModeSettingPage");
}

ImprovePrintOutputSettingPageViewModel::ImprovePrintOutputSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
    : OtherDetailSettingPageViewModel(viewModels)
{
    SetImprovePrintOutputViewModel(FirstOfType<ViewModels::ImprovePrintOutputViewModel>(viewModels));
    EnterPage();
}

std::string ImprovePrintOutputSettingPageViewModel::GetMenuText()
{
    return PageText("Title", "ImprovePrintOutputSettingPage");
}

} // namespace Lumetra::ViewModels
