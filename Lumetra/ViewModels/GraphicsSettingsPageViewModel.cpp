/*
 * Builds a detail page from whichever colour and slider view models the caller supplies, and
 * derives its layout and its way back from what is shown at that moment. The constructor fills the
 * typed holders first, because the margin and the subscriptions read them. The visibility getters
 * ask the option view models afresh on each call, whereas the back page and the initial margin are
 * settled once.
 */
#include "Lumetra/ViewModels/GraphicsSettingsPageViewModel.h"

#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Lumetra/ViewModels/SliderOptionViewModels.h"

namespace Lumetra::ViewModels {

namespace {

// A missing view model counts as hidden, so callers can pass a holder without testing it first.
template <class T> bool IsShown(T* viewModel)
{
    return viewModel != nullptr && viewModel->IsVisible();
}

constexpr double kSliderIndent = 48.0;
constexpr double kSliderBottom = 12.0;

} // namespace

GraphicsSettingsPageViewModel::GraphicsSettingsPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    SetColorModeViewModel(FirstOfType<ViewModels::ColorModeViewModel>(viewModels));
    SetBrightnessViewModel(FirstOfType<ViewModels::BrightnessViewModel>(viewModels));
    SetContrastViewModel(FirstOfType<ViewModels::ContrastViewModel>(viewModels));
    SetImproveGrayColorViewModel(FirstOfType<ViewModels::ImproveGrayColorViewModel>(viewModels));
    SetEnhanceBlackPrintingViewModel(FirstOfType<ViewModels::EnhanceBlackPrintingViewModel>(viewModels));

    // The document type is not one of this page's holders, so it is looked up through the service
    // locator. The result is kept because the breadcrumb and GetBackPageName must name the same
    // page.
    isSupportDocumentType = IsShown(Models::ServiceLocator::Instance().GetService<DocumentTypeViewModel>());
    // Reads the colour mode holder, so it has to follow its setter above: {48, 0, 0, 12} with the
    // colour mode shown, {0, 0, 0, 12} without.
    _sliderFeatureMargin = {IsShown(ColorModeViewModel()) ? kSliderIndent : 0.0, 0.0, 0.0, kSliderBottom};

    Models::Messenger::GetInstance().Register<Models::BackButtonClickItem>(
        this, [this](const Models::BackButtonClickItem& item) { BackButtonClick(item); });

    // One handler serves both sliders, since it ignores the sender and leaves its type open.
    const auto okEnable = [this](auto*, const Models::DisableOKApplyButton& record) {
        OKButtonEnableChangeFromViewModel(record);
    };
    if (auto* viewModel = BrightnessViewModel()) {
        _okEnableSubscriptions.Add(viewModel->OKButtonEnableChangeFromViewModel, okEnable);
    }
    if (auto* viewModel = ContrastViewModel()) {
        _okEnableSubscriptions.Add(viewModel->OKButtonEnableChangeFromViewModel, okEnable);
    }

    // The first entry makes the same choice as GetBackPageName; change both together or the trail
    // and the Back button disagree.
    SetDetailPageBreadCrumb(
        PageText("Title", isSupportDocumentType ? "BasicSettingPage" : "AdvancedSettingPage"),
        PageText("Title", "GraphicsSettingPage"));
}

GraphicsSettingsPageViewModel::~GraphicsSettingsPageViewModel() = default;

std::string GraphicsSettingsPageViewModel::GetBackPageName()
{
    return isSupportDocumentType ? "BasicSettingPage" : "AdvancedSettingPage";
}

QString GraphicsSettingsPageViewModel::TitleText() const
{
    return QString::fromStdString(PageText("Title", "GraphicsSettingPage"));
}

QString GraphicsSettingsPageViewModel::OtherColorSettingHeader() const
{
    return QString::fromStdString(PageText("OtherColorSettingHeader", "GraphicsSettingPage"));
}

bool GraphicsSettingsPageViewModel::IsColorModeBrightnessContrastBorderVisible() const
{
    // The property is declared CONSTANT, so it has no change signal that would make a binding read
    // it again after a control's visibility changes.
    return IsShown(ColorModeViewModel()) || IsShown(BrightnessViewModel()) || IsShown(ContrastViewModel());
}

bool GraphicsSettingsPageViewModel::IsOtherColorSettingVisible() const
{
    return IsShown(ImproveGrayColorViewModel()) || IsShown(EnhanceBlackPrintingViewModel());
}

void GraphicsSettingsPageViewModel::SetSliderFeatureMargin(const QList<double>& value)
{
    SetProperty(_sliderFeatureMargin, value, "SliderFeatureMargin");
}

void GraphicsSettingsPageViewModel::AdjustRectanglePositions(double previousWidth, double newWidth,
                                                             const std::string& tag)
{
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function that does the work.
    ViewModels::AdjustRectanglePositions(BrightnessViewModel(), ContrastViewModel(), previousWidth, newWidth,
                                         tag);
}

void GraphicsSettingsPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    // Ends the sliders' hold on this page before the move, as their handlers capture it.
    _okEnableSubscriptions.RemoveAll();
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

} // namespace Lumetra::ViewModels
