// The option view models of the container: one singleton each, made on first
// request and kept for the life of the user-interface process, with the rank in
// which the settings window initialises them.

#include <span>
#include <type_traits>

#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/WatermarkPreview.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Lumetra/ViewModels/BinOptionViewModels.h"
#include "Lumetra/ViewModels/DuplexBookletDetailViewModels.h"
#include "Lumetra/ViewModels/HeaderFooterOptionViewModels.h"
#include "Lumetra/ViewModels/LayoutOptionViewModels.h"
#include "Lumetra/ViewModels/PaperSizeViewModels.h"
#include "Lumetra/ViewModels/PrintPreviewViewModel.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"
#include "Lumetra/ViewModels/SecurePrintViewModels.h"
#include "Lumetra/ViewModels/SliderOptionViewModels.h"
#include "Lumetra/ViewModels/WatermarkOptionViewModels.h"
#include "Lumetra/ViewModels/UserDefinedColorViewModels.h"
#include "Lumetra/ViewModels/UserDefinedSizeViewModels.h"
#include "Lumetra/ViewModels/WatermarkPreviewViewModels.h"

namespace Lumetra::Models {

namespace {

using Base::ViewModel::IViewModel;

// Registers V without a factory, so the container must be able to build it by itself. V appears
// only as the template argument, which gives every instantiation the same signature and lets its
// address sit in a table row.
template <class V> void AddOptionViewModel(ServiceCollection& services)
{
    services.AddSingleton<V>();
}

// A view model made over its feature model, which the container gives.
template <class V, class M> void AddOptionViewModelOver(ServiceCollection& services)
{
    // The lambda captures nothing and asks for M only when the container runs it, so M need not be
    // registered before this call. It must be registered by the time V is built, because the rows
    // below add only view models: WatermarkPreviewTextViewModel, for example, needs
    // WatermarkPreviewText. The unique_ptr passes ownership of the new object to the container.
    services.AddSingleton<V>(
        [](ServiceProvider& provider) { return std::make_unique<V>(provider.GetService<M>()); });
}

// Looks V up by its concrete type and returns it as the common base, so view models of different
// types fit in one list. Both kinds of row use it, since how V was built no longer matters here.
// The pointer is borrowed: the container keeps the object and the caller must not delete it.
template <class V> IViewModel* ResolveOptionViewModel(ServiceProvider& provider)
{
    // Checked at compile time when a row takes this function's address, so an entry of an
    // unrelated type stops the build. The check needs V to be complete; a forward declaration in
    // place of the view model's header is not enough.
    static_assert(std::is_base_of_v<IViewModel, V>);
    // The implicit conversion lets the compiler adjust the address if V has several bases.
    return provider.GetService<V>();
}

// Makes a row whose two function pointers carry V, so the loops below can register and resolve it
// without naming the type. The name is plain text that nothing compares with V, so a rename must
// change both. The row is built at compile time and the name should be a literal, which lives as
// long as the table.
template <class V> constexpr OptionViewModelRow OptionViewModel(const char* name, int rank)
{
    // For the CopiesViewModel row this gives rank 10, with Add pointing to
    // AddOptionViewModel<CopiesViewModel> and Resolve to ResolveOptionViewModel<CopiesViewModel>.
    return {name, rank, &AddOptionViewModel<V>, &ResolveOptionViewModel<V>};
}

// Differs from OptionViewModel only in the Add pointer. Resolve needs V alone, because M matters
// only while V is being built. The view model comes first in the template arguments and its
// feature model second.
template <class V, class M> constexpr OptionViewModelRow OptionViewModelOver(const char* name, int rank)
{
    return {name, rank, &AddOptionViewModelOver<V, M>, &ResolveOptionViewModel<V>};
}

// A view model that the user-defined size and colour pages, the watermark edit
// page and the header and footer page bring: registered with those pages.
constexpr OptionViewModelRow Later(const char* name, int rank)
{
    // Null pointers mark a row that has a name and a rank but no type behind it. Registration and
    // GetAllViewModelsList both pass over such a row, while OptionViewModelRows still shows it.
    return {name, rank, nullptr, nullptr};
}

// Every option view model, in the order of the settings window's map.
constexpr OptionViewModelRow kOptionViewModels[] = {
    OptionViewModel<ViewModels::InputBinViewModel>("InputBinViewModel", 10),
    OptionViewModel<ViewModels::MediaSizeViewModel>("MediaSizeViewModel", 10),
    OptionViewModel<ViewModels::OutputColorViewModel>("OutputColorViewModel", 10),
    OptionViewModel<ViewModels::OutputBinViewModel>("OutputBinViewModel", 20),
    OptionViewModel<ViewModels::MediaTypeViewModel>("MediaTypeViewModel", 10),
    OptionViewModel<ViewModels::OutputQualityViewModel>("OutputQualityViewModel", 10),
    OptionViewModel<ViewModels::CopiesViewModel>("CopiesViewModel", 10),
    OptionViewModel<ViewModels::CollateViewModel>("CollateViewModel", 10),
    OptionViewModel<ViewModels::BorderlessViewModel>("BorderlessViewModel", 10),
    OptionViewModel<ViewModels::PageOrderViewModel>("PageOrderViewModel", 10),
    OptionViewModel<ViewModels::StapleViewModel>("StapleViewModel", 20),
    OptionViewModel<ViewModels::JogOffsetViewModel>("JogOffsetViewModel", 20),
    OptionViewModel<ViewModels::PINPrintViewModel>("PINPrintViewModel", 20),
    OptionViewModel<ViewModels::PINPrintPassViewModel>("PINPrintPassViewModel", 40),
    OptionViewModel<ViewModels::MirrorPrintViewModel>("MirrorPrintViewModel", 20),
    OptionViewModel<ViewModels::ReversePrintViewModel>("ReversePrintViewModel", 20),
    OptionViewModel<ViewModels::OrientationViewModel>("OrientationViewModel", 10),
    OptionViewModel<ViewModels::CustomPaperUnitViewModel>("CustomPaperUnitViewModel", 31),
    OptionViewModel<ViewModels::CustomPaperWidthViewModel>("CustomPaperWidthViewModel", 32),
    OptionViewModel<ViewModels::CustomPaperHeightViewModel>("CustomPaperHeightViewModel", 32),
    OptionViewModel<ViewModels::UserDefinedColorViewModel>("UserDefinedColorViewModel", 40),
    OptionViewModel<ViewModels::UserDefinedColorTitleViewModel>("UserDefinedColorTitleViewModel", 40),
    OptionViewModel<ViewModels::SelectedUserDefinedSizeViewModel>("SelectedUserDefinedSizeViewModel", 30),
    OptionViewModel<ViewModels::UserDefinedSizeTitleViewModel>("UserDefinedSizeTitleViewModel", 31),
    OptionViewModel<ViewModels::ScalingViewModel>("ScalingViewModel", 20),
    OptionViewModel<ViewModels::ScalingScaleViewModel>("ScalingScaleViewModel", 20),
    OptionViewModel<ViewModels::FitToPaperSzieScaleViewModel>("FitToPaperSzieScaleViewModel", 20),
    OptionViewModel<ViewModels::ReduceSmudgeViewModel>("ReduceSmudgeViewModel", 20),
    OptionViewModel<ViewModels::ReduceSmudgeLevelViewModel>("ReduceSmudgeLevelViewModel", 40),
    OptionViewModel<ViewModels::DuplexBookletViewModel>("DuplexBookletViewModel", 20),
    OptionViewModel<ViewModels::ReduceUnevenLinesStandardViewModel>("ReduceUnevenLinesStandardViewModel", 20),
    OptionViewModel<ViewModels::ReduceUnevenLinesLargeViewModel>("ReduceUnevenLinesLargeViewModel", 20),
    OptionViewModel<ViewModels::ReduceUnevenLinesOtherViewModel>("ReduceUnevenLinesOtherViewModel", 20),
    OptionViewModel<ViewModels::BiDirectionalViewModel>("BiDirectionalViewModel", 20),
    OptionViewModel<ViewModels::HeaderFooterViewModel>("HeaderFooterViewModel", 20),
    OptionViewModel<ViewModels::WatermarkViewModel>("WatermarkViewModel", 20),
    OptionViewModel<ViewModels::MultiplePageViewModel>("MultiplePageViewModel", 20),
    OptionViewModel<ViewModels::BorderLineViewModel>("BorderLineViewModel", 20),
    OptionViewModel<ViewModels::PrintCutoutLineViewModel>("PrintCutoutLineViewModel", 20),
    OptionViewModel<ViewModels::NUpPresentationDirectionViewModel>("NUpPresentationDirectionViewModel", 20),
    OptionViewModel<ViewModels::DuplexBookletBindTypeViewModel>("DuplexBookletBindTypeViewModel", 20),
    OptionViewModel<ViewModels::BookletPrintingMethodViewModel>("BookletPrintingMethodViewModel", 20),
    OptionViewModel<ViewModels::DivideIntoSetsNumberViewModel>("DivideIntoSetsNumberViewModel", 20),
    OptionViewModel<ViewModels::DuplexBookletOffsetViewModel>("DuplexBookletOffsetViewModel", 40),
    OptionViewModel<ViewModels::DuplexBookletOffsetUnitViewModel>("DuplexBookletOffsetUnitViewModel", 40),
    OptionViewModel<ViewModels::DuplexBookletOffsetNumberViewModel>("DuplexBookletOffsetNumberViewModel", 40),
    OptionViewModel<ViewModels::CustomWatermarkSettingsFirstViewModel>("CustomWatermarkSettingsFirstViewModel", 20),
    OptionViewModel<ViewModels::CustomWatermarkSettingsOtherViewModel>("CustomWatermarkSettingsOtherViewModel", 20),
    OptionViewModelOver<ViewModels::WatermarkSettingPreviewTextViewModel, WatermarkSettingPreviewText>(
        "WatermarkSettingPreviewTextViewModel", 40),
    OptionViewModel<ViewModels::WatermarkLayoutOrderViewModel>("WatermarkLayoutOrderViewModel", 40),
    OptionViewModel<ViewModels::WatermarkOutlineTxtViewModel>("WatermarkOutlineTxtViewModel", 40),
    OptionViewModel<ViewModels::WatermarkCustomSettingsViewModel>("WatermarkCustomSettingsViewModel", 20),
    OptionViewModel<ViewModels::SelectedWatermarkViewModel>("SelectedWatermarkViewModel", 40),
    OptionViewModel<ViewModels::WatermarkTitleViewModel>("WatermarkTitleViewModel", 40),
    OptionViewModelOver<ViewModels::WatermarkPreviewTextViewModel, WatermarkPreviewText>(
        "WatermarkPreviewTextViewModel", 40),
    OptionViewModel<ViewModels::AutomaticallyCenteredViewModel>("AutomaticallyCenteredViewModel", 40),
    OptionViewModel<ViewModels::WatermarkPostionXViewModel>("WatermarkPostionXViewModel", 40),
    OptionViewModel<ViewModels::WatermarkPostionYViewModel>("WatermarkPostionYViewModel", 40),
    OptionViewModel<ViewModels::WatermarkTextAngleViewModel>("WatermarkTextAngleViewModel", 40),
    OptionViewModel<ViewModels::WatermarkStyleViewModel>("WatermarkStyleViewModel", 40),
    OptionViewModel<ViewModels::WatermarkTextViewModel>("WatermarkTextViewModel", 40),
    OptionViewModel<ViewModels::WatermarkFontNameViewModel>("WatermarkFontNameViewModel", 40),
    OptionViewModel<ViewModels::WatermarkTextFontStyleViewModel>("WatermarkTextFontStyleViewModel", 40),
    OptionViewModel<ViewModels::WatermarkTextFontSizeViewModel>("WatermarkTextFontSizeViewModel", 40),
    OptionViewModel<ViewModels::WatermarkTextDarknessViewModel>("WatermarkTextDarknessViewModel", 40),
    OptionViewModel<ViewModels::WatermarkFontColorViewModel>("WatermarkFontColorViewModel", 40),
    OptionViewModel<ViewModels::WatermarkFileNameViewModel>("WatermarkFileNameViewModel", 40),
    OptionViewModel<ViewModels::WatermarkScalingViewModel>("WatermarkScalingViewModel", 40),
    OptionViewModel<ViewModels::BmpLightnessViewModel>("BmpLightnessViewModel", 40),
    OptionViewModel<ViewModels::DateFormatViewModel>("DateFormatViewModel", 40),
    OptionViewModel<ViewModels::TimeFormatViewModel>("TimeFormatViewModel", 40),
    OptionViewModel<ViewModels::IDPrintViewModel>("IDPrintViewModel", 40),
    OptionViewModel<ViewModels::IDPrintCustomNameViewModel>("IDPrintCustomNameViewModel", 40),
    OptionViewModel<ViewModels::HeaderFooterPreviewTextViewModel>("HeaderFooterPreviewTextViewModel", 40),
    OptionViewModel<ViewModels::HeaderFooterPositionXViewModel>("HeaderFooterPositionXViewModel", 40),
    OptionViewModel<ViewModels::HeaderFooterPositionYViewModel>("HeaderFooterPositionYViewModel", 40),
    OptionViewModel<ViewModels::HeaderFooterBackgroundViewModel>("HeaderFooterBackgroundViewModel", 40),
    OptionViewModel<ViewModels::HeaderFooterDarknessViewModel>("HeaderFooterDarknessViewModel", 40),
    OptionViewModel<ViewModels::HeaderFooterFontNameViewModel>("HeaderFooterFontNameViewModel", 40),
    OptionViewModel<ViewModels::HeaderFooterFontSizeViewModel>("HeaderFooterFontSizeViewModel", 40),
    OptionViewModel<ViewModels::HeaderFooterFontStyleViewModel>("HeaderFooterFontStyleViewModel", 40),
    OptionViewModel<ViewModels::HeaderFooterFontColorViewModel>("HeaderFooterFontColorViewModel", 40),
    OptionViewModel<ViewModels::HeaderFooterBackgroudColorViewModel>("HeaderFooterBackgroudColorViewModel", 40),
    OptionViewModel<ViewModels::TonerSaveModeViewModel>("TonerSaveModeViewModel", 20),
    OptionViewModel<ViewModels::DensityAdjustmentViewModel>("DensityAdjustmentViewModel", 20),
    OptionViewModel<ViewModels::DensityAdjustmentLevelViewModel>("DensityAdjustmentLevelViewModel", 40),
    OptionViewModel<ViewModels::QuietModeViewModel>("QuietModeViewModel", 20),
    OptionViewModel<ViewModels::DocumentTypeViewModel>("DocumentTypeViewModel", 10),
    OptionViewModel<ViewModels::ColorModeViewModel>("ColorModeViewModel", 40),
    OptionViewModel<ViewModels::BrightnessViewModel>("BrightnessViewModel", 40),
    OptionViewModel<ViewModels::ContrastViewModel>("ContrastViewModel", 40),
    OptionViewModel<ViewModels::ImproveGrayColorViewModel>("ImproveGrayColorViewModel", 40),
    OptionViewModel<ViewModels::EnhanceBlackPrintingViewModel>("EnhanceBlackPrintingViewModel", 40),
    OptionViewModel<ViewModels::DocumentPositionAdjustmentViewModel>("DocumentPositionAdjustmentViewModel",
                                                                     10),
    OptionViewModel<ViewModels::DocumentPositionAdjustmentXViewModel>("DocumentPositionAdjustmentXViewModel",
                                                                      20),
    OptionViewModel<ViewModels::DocumentPositionAdjustmentYViewModel>("DocumentPositionAdjustmentYViewModel",
                                                                      20),
    OptionViewModel<ViewModels::ImprovePrintOutputViewModel>("ImprovePrintOutputViewModel", 20),
    OptionViewModel<ViewModels::PrintPreviewViewModel>("PrintPreviewViewModel", 0),
    OptionViewModel<ViewModels::AvoidMailBoxFullViewModel>("AvoidMailBoxFullViewModel", 20),
};

} // namespace

// Gives a read-only view of the table, not a copy. The table has static storage, so the span stays
// valid after the call. A reader that calls Add or Resolve must test the pointer for null first,
// as the two functions below do.
std::span<const OptionViewModelRow> OptionViewModelRows()
{
    // The span takes its length from the array type, so a new row needs no count changed here.
    return kOptionViewModels;
}

// Puts the view models into the container in table order. It must run before GetAllViewModelsList,
// which asks the container for the same types. No view model is requested here.
void AddViewModelInsToService(ServiceCollection& services)
{
    for (const auto& row : kOptionViewModels) {
        // This loop tests Add and the one in GetAllViewModelsList tests Resolve, so a row must set
        // both or neither. With Resolve alone, the list would ask for a type that was not
        // registered here.
        if (row.Add != nullptr) {
            row.Add(services);
        }
    }
}

// Pairs each view model with its rank in table order and does not sort. PrintPreviewViewModel has
// rank 0 yet comes second to last, and SelectedUserDefinedSizeViewModel with 30 comes after
// CustomPaperUnitViewModel with 31. A caller that needs rank order must arrange the pairs itself;
// many ranks are equal, so only a stable sort keeps the table order among them.
std::vector<std::pair<IViewModel*, int>> GetAllViewModelsList(ServiceProvider& provider)
{
    std::vector<std::pair<IViewModel*, int>> viewModels;
    // The row count is an upper bound, since a row without Resolve adds nothing. Reserving it
    // spares the vector from growing in the loop.
    viewModels.reserve(std::size(kOptionViewModels));
    for (const auto& row : kOptionViewModels) {
        if (row.Resolve != nullptr) {
            // The first request for a singleton also builds it, so a first call can do much more
            // work than a later one, and objects not yet made are requested in table order, not by
            // rank. The pointer is stored as Resolve returned it and still belongs to the
            // container, so the list must not outlive the view models.
            viewModels.emplace_back(row.Resolve(provider), row.Rank);
        }
    }
    return viewModels;
}

} // namespace Lumetra::Models
