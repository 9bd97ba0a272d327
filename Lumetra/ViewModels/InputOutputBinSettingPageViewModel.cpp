/*
 * Sets up the tray page by picking its five option view models out of the window's list and
 * handing each to its own typed holder.
 */
#include "Lumetra/ViewModels/InputOutputBinSettingPageViewModel.h"
#include "Lumetra/ViewModels/BinOptionViewModels.h"

namespace Lumetra::ViewModels {

InputOutputBinSettingPageViewModel::InputOutputBinSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    // The typed lookups search the full incoming list, not the ControlInterfaces stored above, so
    // they do not depend on what PresentViewModels returns.
    SetInputBinViewModel(FirstOfType<ViewModels::InputBinViewModel>(viewModels));
    SetOutputBinViewModel(FirstOfType<ViewModels::OutputBinViewModel>(viewModels));
    SetStapleViewModel(FirstOfType<ViewModels::StapleViewModel>(viewModels));
    SetJogOffsetViewModel(FirstOfType<ViewModels::JogOffsetViewModel>(viewModels));
    SetAvoidMailBoxFullViewModel(FirstOfType<ViewModels::AvoidMailBoxFullViewModel>(viewModels));
}

InputOutputBinSettingPageViewModel::~InputOutputBinSettingPageViewModel() = default;

} // namespace Lumetra::ViewModels
