#include "Lumetra/ViewModels/SettingControlsPageViewModel.h"

#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"
#include "Lumetra/ViewModels/SecurePrintViewModels.h"
#include "Lumetra/ViewModels/SliderOptionViewModels.h"

namespace Lumetra::ViewModels {

namespace {

// The window's own option view model of the feature: the settings window's
// start-up has already read it from the session's ticket and bound it to its
// feature model, so the page only shows it.
template <class ViewModel> ViewModel* Shown()
{
    return Models::ServiceLocator::Instance().GetService<ViewModel>();
}

} // namespace

template <class ViewModel> ViewModel* SettingControlsPageViewModel::Add(ViewModel* viewModel)
{
    if (viewModel != nullptr) {
        ControlInterfaces.push_back(viewModel);
    }
    return viewModel;
}

SettingControlsPageViewModel::SettingControlsPageViewModel()
{
    _outputColor = Add(Shown<OutputColorViewModel>());
    _collate = Add(Shown<CollateViewModel>());
    _orientation = Add(Shown<OrientationViewModel>());
    _copies = Add(Shown<CopiesViewModel>());
    _brightness = Add(Shown<BrightnessViewModel>());
    _pinPrint = Add(Shown<PINPrintViewModel>());
    _pinPrintPass = Add(Shown<PINPrintPassViewModel>());
}

SettingControlsPageViewModel::~SettingControlsPageViewModel() = default;

} // namespace Lumetra::ViewModels
