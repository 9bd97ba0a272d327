// The page view models of the container: a new one on each request, made with
// the option view models of its controls (the container's singletons) in the
// order its page lists them. The page that asked for it owns it.

#include <memory>
#include <vector>

#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/AppInformationPageViewModel.h"
#include "Lumetra/ViewModels/AdvancedSettingPageViewModel.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Lumetra/ViewModels/BasicSettingPageViewModel.h"
#include "Lumetra/ViewModels/BinOptionViewModels.h"
#include "Lumetra/ViewModels/DuplexBookletDetailViewModels.h"
#include "Lumetra/ViewModels/DuplexBookletSettingPagesViewModel.h"
#include "Lumetra/ViewModels/GraphicsSettingsPageViewModel.h"
#include "Lumetra/ViewModels/InputOutputBinSettingPageViewModel.h"
#include "Lumetra/ViewModels/LayoutOptionViewModels.h"
#include "Lumetra/ViewModels/LayoutSettingPageViewModel.h"
#include "Lumetra/ViewModels/OtherDetailSettingPageViewModels.h"
#include "Lumetra/ViewModels/OtherSettingPageViewModel.h"
#include "Lumetra/ViewModels/PaperSizeViewModels.h"
#include "Lumetra/ViewModels/PrintProfileItem.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"
#include "Lumetra/ViewModels/PrintSettingsViewModel.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"
#include "Lumetra/ViewModels/SecurePrintSettingPageViewModel.h"
#include "Lumetra/ViewModels/SecurePrintViewModels.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/SliderOptionViewModels.h"
#include "Lumetra/ViewModels/HeaderFooterOptionViewModels.h"
#include "Lumetra/ViewModels/WatermarkOptionViewModels.h"
#include "Lumetra/ViewModels/WatermarkPreviewViewModels.h"
#include "Lumetra/ViewModels/WatermarkSettingPageViewModels.h"
#include "Lumetra/ViewModels/UserDefinedColorSettingPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedColorViewModels.h"
#include "Lumetra/ViewModels/UserDefinedSizeSettingPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedSizeViewModels.h"

namespace Lumetra::Models {

namespace {

using namespace ViewModels;

// One row of the page table: the page view model, made with its option view
// models in this order.
template <class Page, class... Options> void AddPageViewModel(ServiceCollection& services)
{
    // The factory runs on each request for the page, not at registration, so the option view
    // models are looked up only when a page is really made.
    services.AddTransient<Page>([](ServiceProvider& provider) {
        // The pack expands to one GetService call per option. Elements of a braced list are
        // evaluated from left to right, so both the lookups and the resulting vector follow the
        // order of the template arguments. The cast brings the different types to their common
        // base, which each option type must therefore derive from.
        const std::vector<Base::ViewModel::IViewModel*> viewModels{
            static_cast<Base::ViewModel::IViewModel*>(provider.GetService<Options>())...};
        // Page needs a constructor that takes this vector. The vector holds plain pointers, so it
        // hands over no ownership: the page is new, while its options stay with the container and
        // outlive it.
        return std::make_unique<Page>(viewModels);
    });
}

} // namespace

// Registers the view models that work on the whole window and installs two static hooks. The hooks
// are set at once, when this function runs, whereas the lambdas given to AddTransient wait until a
// page is asked for.
void InitializeAllViewModels(ServiceCollection& services)
{
    // This page takes the list as GetAllViewModelsList returns it, with the rank of each view
    // model, unlike the print-profile tab below.
    services.AddTransient<SettingActivatedMainPageViewModel>([](ServiceProvider& provider) {
        return std::make_unique<SettingActivatedMainPageViewModel>(GetAllViewModelsList(provider));
    });
    // The print-profile tab, made with every option view model of the window;
    // its entries are the tab's item view models, and the settings import
    // applies its map through the tab's routine.
    services.AddTransient<PrintProfilesSettingPageViewModel>([](ServiceProvider& provider) {
        std::vector<Base::ViewModel::IViewModel*> viewModels;
        // Only the pointers are kept. The rank is dropped, but the order of the list is preserved.
        for (const auto& [viewModel, rank] : GetAllViewModelsList(provider)) {
            viewModels.push_back(viewModel);
        }
        return std::make_unique<PrintProfilesSettingPageViewModel>(viewModels);
    });
    // PrintProfiles makes its entries through this hook, so the choice of PrintProfileItem as
    // their type is made here alone. It has to be installed before the first entry is needed. The
    // arguments are passed on unchanged and in the same order, which matters because several
    // neighbours are bools that the compiler would let change places.
    PrintProfiles::SetEntryFactory([](std::int32_t id, const std::string& image, const std::string& name,
                                      bool isChecked, bool isManual, bool dropDownVisible,
                                      const PrintProfileYamlItem& info,
                                      const std::optional<std::vector<double>>& widths, bool isProfile) {
        return std::make_shared<PrintProfileItem>(id, image, name, isChecked, isManual, dropDownVisible, info,
                                                  widths, isProfile);
    });
    SettingActivatedMainPageViewModel::SetImportedSettingsApplier(
        [](const std::vector<Base::ViewModel::IViewModel*>& viewModels, const Tasks::Shared::YamlStringMap& map) {
            // The tab's view model is a temporary that is destroyed at the end of this statement.
            // It is built directly from the view models the caller passes, not requested from the
            // container, so an import needs no open print-profile tab.
            PrintProfilesSettingPageViewModel(viewModels, true).SetPrintTicketOption(map);
        });
    services.AddTransient<AppInformationPageViewModel>();
}

// Registers the main setting pages. An option may stand in more than one list: since the options
// are singletons, the pages then share one object and a change made on one page is seen on the
// other. The page itself is never shared.
void AddSettingPageViewModelInsToService(ServiceCollection& services)
{
    services.AddTransient<PrintSettingsViewModel>();
    // The first template argument is the page and the rest are its options, so a new control on a
    // page needs its view model added at the matching place in the list. DocumentTypeViewModel
    // also stands on the advanced page, and MediaSizeViewModel on the layout page and the
    // user-defined size page.
    AddPageViewModel<BasicSettingPageViewModel, OutputQualityViewModel, DocumentTypeViewModel,
                     MediaTypeViewModel, MediaSizeViewModel, BorderlessViewModel, OutputColorViewModel,
                     OrientationViewModel, CopiesViewModel, CollateViewModel, PageOrderViewModel,
                     DuplexBookletViewModel>(services);
    // MediaSizeViewModel and FitToPaperSzieScaleViewModel are the same objects that the
    // user-defined size page receives, so that page and this one work on one paper size state.
    AddPageViewModel<LayoutSettingPageViewModel, ScalingViewModel, ScalingScaleViewModel, MediaSizeViewModel,
                     FitToPaperSzieScaleViewModel, MultiplePageViewModel, BorderLineViewModel,
                     PrintCutoutLineViewModel, NUpPresentationDirectionViewModel, ReversePrintViewModel,
                     MirrorPrintViewModel>(services);
    // The staple, jog offset and mailbox options stand beside the output bin because what they
    // offer depends on the chosen tray.
    AddPageViewModel<InputOutputBinSettingPageViewModel, InputBinViewModel, OutputBinViewModel,
                     StapleViewModel, JogOffsetViewModel, AvoidMailBoxFullViewModel>(services);
    // The two PIN options are shared with SecurePrintSettingPageViewModel, which is registered
    // with the detail pages.
    AddPageViewModel<AdvancedSettingPageViewModel, WatermarkViewModel, HeaderFooterViewModel,
                     PINPrintViewModel, PINPrintPassViewModel, TonerSaveModeViewModel, DocumentTypeViewModel>(
        services);
    // AppInformationPage, a page made with a new AppInformationPageViewModel,
    // comes with the app-information tab.
    services.AddTransient<OtherSettingPageViewModel>();
    // The tab list shows the Other tab only when its page has a feature to offer.
    PrintSettingsViewModel::SetOtherSettingsSupport(&OtherSettingPageViewModel::SupportAnyFeatures);
}

// Registers the detail pages and, at the end, two singletons. Registration only records the
// factories, so a page may list options that are shared with a page registered later or in another
// function.
void AddDetailSettingPageViewModelInsToService(ServiceCollection& services)
{
    AddPageViewModel<DuplexBookletSettingPagesViewModel, DuplexBookletBindTypeViewModel,
                     BookletPrintingMethodViewModel, DivideIntoSetsNumberViewModel,
                     DuplexBookletOffsetViewModel, DuplexBookletOffsetUnitViewModel,
                     DuplexBookletOffsetNumberViewModel>(services);
    AddPageViewModel<GraphicsSettingsPageViewModel, ColorModeViewModel, BrightnessViewModel,
                     ContrastViewModel, ImproveGrayColorViewModel, EnhanceBlackPrintingViewModel>(services);
    // The two CustomWatermarkSettings options are listed again for the edit page, so both
    // watermark pages work on the same pair of objects.
    AddPageViewModel<WatermarkSettingPageViewModel, CustomWatermarkSettingsFirstViewModel,
                     CustomWatermarkSettingsOtherViewModel, WatermarkSettingPreviewTextViewModel,
                     WatermarkLayoutOrderViewModel, WatermarkOutlineTxtViewModel, WatermarkCustomSettingsViewModel>(
        services);
    // The longest list of the table. WatermarkFontColorViewModel is also given to the user-defined
    // colour page, so this combo and the one there are backed by one object.
    AddPageViewModel<WatermarkEditPageViewModel, SelectedWatermarkViewModel, WatermarkTitleViewModel,
                     WatermarkPreviewTextViewModel, AutomaticallyCenteredViewModel, WatermarkPostionXViewModel,
                     WatermarkPostionYViewModel, WatermarkTextAngleViewModel, WatermarkStyleViewModel,
                     WatermarkTextViewModel, WatermarkFontNameViewModel, WatermarkTextFontStyleViewModel,
                     WatermarkTextFontSizeViewModel, WatermarkTextDarknessViewModel, WatermarkFontColorViewModel,
                     WatermarkFileNameViewModel, WatermarkScalingViewModel, BmpLightnessViewModel,
                     CustomWatermarkSettingsFirstViewModel, CustomWatermarkSettingsOtherViewModel>(services);
    // The font colour and background colour options at the end of this list are shared with the
    // user-defined colour page in the same way.
    AddPageViewModel<HeaderFooterSettingPageViewModel, DateFormatViewModel, TimeFormatViewModel, IDPrintViewModel,
                     IDPrintCustomNameViewModel, HeaderFooterPreviewTextViewModel, HeaderFooterPositionXViewModel,
                     HeaderFooterPositionYViewModel, HeaderFooterBackgroundViewModel, HeaderFooterDarknessViewModel,
                     HeaderFooterFontNameViewModel, HeaderFooterFontSizeViewModel, HeaderFooterFontStyleViewModel,
                     HeaderFooterFontColorViewModel, HeaderFooterBackgroudColorViewModel>(services);
    // A page with a single option still receives a vector, here with one element, so its
    // constructor has the same form as those of the other pages.
    AddPageViewModel<AdvancedColorSettingsPageViewModel, BiDirectionalViewModel>(services);
    AddPageViewModel<ReduceUnevenLinesSettingPageViewModel, ReduceUnevenLinesStandardViewModel,
                     ReduceUnevenLinesLargeViewModel, ReduceUnevenLinesOtherViewModel>(services);
    AddPageViewModel<ReduceSmudgeSettingPageViewModel, ReduceSmudgeViewModel, ReduceSmudgeLevelViewModel>(
        services);
    AddPageViewModel<QuietModeSettingPageViewModel, QuietModeViewModel>(services);
    AddPageViewModel<DensityAdjustmentSettingPageViewModel, DensityAdjustmentViewModel,
                     DensityAdjustmentLevelViewModel>(services);
    AddPageViewModel<DocumentPositionAdjustmentSettingPageViewModel, DocumentPositionAdjustmentViewModel,
                     DocumentPositionAdjustmentXViewModel, DocumentPositionAdjustmentYViewModel>(services);
    AddPageViewModel<ImprovePrintOutputSettingPageViewModel, ImprovePrintOutputViewModel>(services);
    // The colour page also holds the three colour combos of the header and
    // footer and watermark pages, which come with those pages.
    AddPageViewModel<UserDefinedColorSettingPageViewModel, UserDefinedColorViewModel,
                     UserDefinedColorTitleViewModel, HeaderFooterFontColorViewModel,
                     HeaderFooterBackgroudColorViewModel, WatermarkFontColorViewModel>(services);
    // The first five options belong to this page alone; the last two are the shared ones from the
    // layout page.
    AddPageViewModel<UserDefinedSizeSettingPageViewModel, CustomPaperUnitViewModel, CustomPaperWidthViewModel,
                     CustomPaperHeightViewModel, SelectedUserDefinedSizeViewModel, UserDefinedSizeTitleViewModel,
                     MediaSizeViewModel, FitToPaperSzieScaleViewModel>(services);
    // Both options already stand on the advanced page, so a PIN setting changed here is the one
    // that page shows.
    AddPageViewModel<SecurePrintSettingPageViewModel, PINPrintViewModel, PINPrintPassViewModel>(services);
    // Unlike the pages above, these two are singletons: each request gives the same object, so
    // state they hold lasts from one page to the next.
    services.AddSingleton<Exclusive>();
    // The entry factory that InitializeAllViewModels installs is static and does not depend on
    // this instance, so the two registration functions may run in either order.
    services.AddSingleton<PrintProfiles>();
}

} // namespace Lumetra::Models
