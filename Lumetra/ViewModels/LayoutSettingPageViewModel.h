#pragma once

// The Layout tab ("LayoutSettingPage"): mirror and reverse printing, scaling with
// its percentage and fit-to-paper size, the paper size, pages per sheet with
// their order, border and cut-out lines. Created anew for each visit. QtCore.

#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::ViewModels {

class MirrorPrintViewModel;
class ReversePrintViewModel;
class ScalingViewModel;
class ScalingScaleViewModel;
class MediaSizeViewModel;
class FitToPaperSzieScaleViewModel;
class MultiplePageViewModel;
class BorderLineViewModel;
class PrintCutoutLineViewModel;
class NUpPresentationDirectionViewModel;

class LayoutSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(MirrorPrintViewModel, MirrorPrintViewModel)
    LUMETRA_OPTION_HOLDER(ReversePrintViewModel, ReversePrintViewModel)
    LUMETRA_OPTION_HOLDER(ScalingViewModel, ScalingViewModel)
    LUMETRA_OPTION_HOLDER(ScalingScaleViewModel, ScalingScaleViewModel)
    LUMETRA_OPTION_HOLDER(MediaSizeViewModel, MediaSizeViewModel)
    LUMETRA_OPTION_HOLDER(FitToPaperSzieScaleViewModel, FitToPaperSzieScaleViewModel)
    LUMETRA_OPTION_HOLDER(MultiplePageViewModel, MultiplePageViewModel)
    LUMETRA_OPTION_HOLDER(BorderLineViewModel, BorderLineViewModel)
    LUMETRA_OPTION_HOLDER(PrintCutoutLineViewModel, PrintCutoutLineViewModel)
    LUMETRA_OPTION_HOLDER(NUpPresentationDirectionViewModel, NUpPresentationDirectionViewModel)

  public:
    // Also records the paper size in force as the Basic tab's size, to which the
    // Default button returns the paper while fit-to-paper scaling hides it.
    explicit LayoutSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~LayoutSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "LayoutSettingPage"; }
    std::string GetBackPageName() override { return ""; }
    static bool IsExecuteMergePrintTicketTab() { return true; }

    // Puts the page's controls to their defaults; the paper size goes back to
    // the Basic tab's size unless the scaling default is fit-to-paper.
    void DefaultButtonClick() override;
};

} // namespace Lumetra::ViewModels
