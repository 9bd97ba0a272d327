/*
 * Hands the page's option view models to their holders and resets the tab on request. The
 * constructor takes one flat list, picks the first view model of each type out of it and then has
 * the paper size model record its size. The Default button runs the base class's reset between
 * raising and lowering two flags.
 */
#include "Lumetra/ViewModels/LayoutSettingPageViewModel.h"

#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/LayoutOptionViewModels.h"
#include "Lumetra/ViewModels/PaperSizeViewModels.h"

namespace Lumetra::ViewModels {

LayoutSettingPageViewModel::LayoutSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    SetMirrorPrintViewModel(FirstOfType<ViewModels::MirrorPrintViewModel>(viewModels));
    SetReversePrintViewModel(FirstOfType<ViewModels::ReversePrintViewModel>(viewModels));
    SetScalingViewModel(FirstOfType<ViewModels::ScalingViewModel>(viewModels));
    SetScalingScaleViewModel(FirstOfType<ViewModels::ScalingScaleViewModel>(viewModels));
    SetMediaSizeViewModel(FirstOfType<ViewModels::MediaSizeViewModel>(viewModels));
    SetFitToPaperSzieScaleViewModel(FirstOfType<ViewModels::FitToPaperSzieScaleViewModel>(viewModels));
    SetMultiplePageViewModel(FirstOfType<ViewModels::MultiplePageViewModel>(viewModels));
    SetBorderLineViewModel(FirstOfType<ViewModels::BorderLineViewModel>(viewModels));
    SetPrintCutoutLineViewModel(FirstOfType<ViewModels::PrintCutoutLineViewModel>(viewModels));
    SetNUpPresentationDirectionViewModel(
        FirstOfType<ViewModels::NUpPresentationDirectionViewModel>(viewModels));

    // The service locator may hold no paper size model, in which case nothing is recorded.
    if (auto* mediaSize = Models::ServiceLocator::Instance().GetService<Models::MediaSize>()) {
        mediaSize->SetLastBasicMediaSize();
    }
}

LayoutSettingPageViewModel::~LayoutSettingPageViewModel() = default;

void LayoutSettingPageViewModel::DefaultButtonClick()
{
    auto* scaling = Models::ServiceLocator::Instance().GetService<Models::Scaling>();
    // False only when a scaling model exists and its default is exactly "FitToPaper". An unset
    // default differs from that text, so it gives true, as does a missing model.
    IsLayoutSettingToDefault =
        scaling == nullptr || scaling->DefaultOption != std::optional<std::string>("FitToPaper");
    MediaSizeOptionToDefault = true;
    BaseSettingPageViewModel::DefaultButtonClick();
    // Lowered again so that both flags hold for this reset alone.
    IsLayoutSettingToDefault = false;
    MediaSizeOptionToDefault = false;
}

} // namespace Lumetra::ViewModels
