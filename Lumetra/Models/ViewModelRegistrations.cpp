// The option view models of the container: one singleton each, made on first
// request and kept for the life of the user-interface process.

#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Lumetra/ViewModels/BinOptionViewModels.h"
#include "Lumetra/ViewModels/LayoutOptionViewModels.h"

namespace Lumetra::Models {

void AddViewModelInsToService(ServiceCollection& services)
{
    using namespace ViewModels;
    services.AddSingleton<InputBinViewModel>();
    services.AddSingleton<OutputColorViewModel>();
    services.AddSingleton<OutputBinViewModel>();
    services.AddSingleton<MediaTypeViewModel>();
    services.AddSingleton<OutputQualityViewModel>();
    services.AddSingleton<CopiesViewModel>();
    services.AddSingleton<CollateViewModel>();
    services.AddSingleton<BorderlessViewModel>();
    services.AddSingleton<PageOrderViewModel>();
    services.AddSingleton<StapleViewModel>();
    services.AddSingleton<JogOffsetViewModel>();
    services.AddSingleton<MirrorPrintViewModel>();
    services.AddSingleton<ReversePrintViewModel>();
    services.AddSingleton<DuplexBookletViewModel>();
    services.AddSingleton<ReduceSmudgeViewModel>();
    services.AddSingleton<ReduceUnevenLinesStandardViewModel>();
    services.AddSingleton<ReduceUnevenLinesLargeViewModel>();
    services.AddSingleton<ReduceUnevenLinesOtherViewModel>();
    services.AddSingleton<BiDirectionalViewModel>();
    services.AddSingleton<HeaderFooterViewModel>();
    services.AddSingleton<WatermarkViewModel>();
    services.AddSingleton<MultiplePageViewModel>();
    services.AddSingleton<BorderLineViewModel>();
    services.AddSingleton<PrintCutoutLineViewModel>();
    services.AddSingleton<NUpPresentationDirectionViewModel>();
    services.AddSingleton<TonerSaveModeViewModel>();
    services.AddSingleton<DensityAdjustmentViewModel>();
    services.AddSingleton<DocumentTypeViewModel>();
    services.AddSingleton<ColorModeViewModel>();
    services.AddSingleton<ImproveGrayColorViewModel>();
    services.AddSingleton<EnhanceBlackPrintingViewModel>();
    services.AddSingleton<DocumentPositionAdjustmentXViewModel>();
    services.AddSingleton<DocumentPositionAdjustmentYViewModel>();
    services.AddSingleton<AvoidMailBoxFullViewModel>();
}

} // namespace Lumetra::Models
