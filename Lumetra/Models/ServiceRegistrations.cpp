#include "Lumetra/Models/ServiceRegistrations.h"

#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/BiDirectionalModels.h"
#include "Lumetra/Models/BinModels.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/CopiesCollate.h"
#include "Lumetra/Models/CustomPaperSize.h"
#include "Lumetra/Models/DocumentPositionAdjustment.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/HeaderFooterPreviewText.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/MediaType.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/SecurePrint.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/Staple.h"
#include "Lumetra/Models/UserDefinedColor.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Lumetra/Models/WatermarkPreview.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Lumetra/ViewModels/DuplexBookletDetailViewModels.h"
#include "Lumetra/ViewModels/PaperSizeViewModels.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"
#include "Lumetra/ViewModels/SecurePrintViewModels.h"
#include "Lumetra/ViewModels/SettingControlsPageViewModel.h"
#include "Lumetra/ViewModels/SliderOptionViewModels.h"

namespace Lumetra::Models {

namespace {

template <class T> void AddFeatureModel(ServiceCollection& services, const char* keyword)
{
    services.AddSingleton<T>();
    services.AddKeyword<T>(keyword);
}

// The layout models: scaling, two-sided and booklet, pages per sheet and
// bidirectional printing.
void AddLayoutModels(ServiceCollection& services)
{
    AddFeatureModel<PageOrder>(services, "JobPageOrder");
    AddFeatureModel<Scaling>(services, "PageScaling");
    AddFeatureModel<ScalingScale>(services, "PageScalingScale");
    AddFeatureModel<FitToPaperSzieScale>(services, "PageFitMediaSize");
    AddFeatureModel<BiDirectional>(services, "JobBiDirectional");
    AddFeatureModel<DuplexBooklet>(services, "JobDuplexBooklet");
    AddFeatureModel<DuplexBookletBindType>(services, "JobDuplexBookletBindType");
    AddFeatureModel<BookletPrintingMethod>(services, "JobBookletPrintingMethod");
    AddFeatureModel<DivideIntoSetsNumber>(services, "JobBindBookletDivideSheets");
    AddFeatureModel<DuplexBookletOffset>(services, "JobDuplexBookletOffsetControl");
    AddFeatureModel<DuplexBookletOffsetUnit>(services, "JobDuplexBookletOffsetUnit");
    AddFeatureModel<DuplexBookletOffsetNumber>(services, "JobDuplexBookletOffset");
    AddFeatureModel<ReduceUnevenLinesStandard>(services, "PageReduceUnevenLinesStandardSize");
    AddFeatureModel<ReduceUnevenLinesLarge>(services, "PageReduceUnevenLinesLargeSize");
    AddFeatureModel<ReduceUnevenLinesOther>(services, "PageReduceUnevenLinesOtherSize");
    AddFeatureModel<MultiplePage>(services, "JobNUpAllDocumentsContiguously");
    AddFeatureModel<BorderLine>(services, "PageBorderLine");
    AddFeatureModel<PrintCutoutLine>(services, "PagePrintCutOutLine");
    AddFeatureModel<NUpPresentationDirection>(services, "JobNUpPresentationDirection");
}

} // namespace

void AddModelInsToService(ServiceCollection& services)
{
    // In the order of the keyword table.
    AddFeatureModel<InputBin>(services, "JobInputBin");
    AddFeatureModel<MediaSize>(services, "PageMediaSize");
    AddFeatureModel<MediaType>(services, "PageMediaType");
    AddFeatureModel<OutputColor>(services, "PageOutputColor");
    AddFeatureModel<OutputBin>(services, "JobOutputBin");
    AddFeatureModel<OutputQuality>(services, "PageOutputQuality");
    AddFeatureModel<Copies>(services, "JobCopiesAllDocuments");
    AddFeatureModel<Collate>(services, "DocumentCollate");
    AddFeatureModel<Borderless>(services, "PageBorderless");
    AddFeatureModel<Staple>(services, "JobStapleAllDocuments");
    AddFeatureModel<JogOffset>(services, "JobBindAllDocuments");
    AddFeatureModel<PINPrint>(services, "JobPasscode");
    AddFeatureModel<PINPrintPass>(services, "JobPasscodeString");
    AddFeatureModel<MirrorPrint>(services, "PageMirrorImage");
    AddFeatureModel<ReversePrint>(services, "PageReverseImage");
    AddFeatureModel<Orientation>(services, "PageOrientation");
    AddFeatureModel<CustomPaperSizeUnit>(services, "PageCustomUnitType");
    AddFeatureModel<CustomPaperSizeWidth>(services, "PageMediaSizeMediaSizeWidth");
    AddFeatureModel<CustomPaperSizeHeight>(services, "PageMediaSizeMediaSizeHeight");
    AddFeatureModel<SelectedUserDefinedSize>(services, "PageSelectedUserDefinedSize");
    AddFeatureModel<UserDefinedSizeTitle>(services, "PageUserDefinedSizeTitle");
    AddFeatureModel<ReduceSmudge>(services, "PageReduceSmudge");
    AddFeatureModel<ReduceSmudgeLevel>(services, "PageReduceSmudgeLevel");
    AddFeatureModel<DensityAdjustment>(services, "PageDensityAdjustment");
    AddFeatureModel<DensityAdjustmentLevel>(services, "PageDensityAdjustmentLevel");
    AddFeatureModel<TonerSaveMode>(services, "JobTonerSaveMode");
    AddFeatureModel<JobQuietMode>(services, "JobQuietMode");
    AddFeatureModel<DocumentType>(services, "JobDocumentType");
    AddFeatureModel<ColorMode>(services, "JobColorMode");
    AddFeatureModel<Brightness>(services, "JobBrightness");
    AddFeatureModel<Contrast>(services, "JobContrast");
    AddFeatureModel<ImproveGrayColor>(services, "JobImproveGrayColor");
    AddFeatureModel<EnhanceBlackPrinting>(services, "JobEnhanceBlackPrinting");
    AddFeatureModel<DocumentPositionAdjustment>(services, "PageDocumentPositionAdjustmentUnit");
    AddFeatureModel<DocumentPositionAdjustmentX>(services, "PageDocumentPositionAdjustmentWidth");
    AddFeatureModel<DocumentPositionAdjustmentY>(services, "PageDocumentPositionAdjustmentHeight");
    AddFeatureModel<ImprovePrintOutputModel>(services, "JobImprovePrintOutput");
    AddFeatureModel<PrintPreview>(services, "JobPrintPreview");
    AddFeatureModel<AvoidMailBoxFull>(services, "JobAvoidMailBoxFull");
    AddLayoutModels(services);
    AddFeatureModel<HeaderFooter>(services, "PageHeaderFooter");
    AddFeatureModel<DateFormat>(services, "PageDateFormatDateFormat");
    AddFeatureModel<TimeFormat>(services, "PageTimeFormatTimeFormat");
    AddFeatureModel<IDPrint>(services, "PageIDPrint");
    AddFeatureModel<IDPrintCustomName>(services, "PageIDPrintCustomName");
    AddFeatureModel<HeaderFooterPositionX>(services, "PagePositionX");
    AddFeatureModel<HeaderFooterPositionY>(services, "PagePositionY");
    AddFeatureModel<HeaderFooterBackground>(services, "PageBackground");
    AddFeatureModel<HeaderFooterDarkness>(services, "PageDarkness");
    AddFeatureModel<HeaderFooterFontName>(services, "PageFontName");
    AddFeatureModel<HeaderFooterFontSize>(services, "PageFontSize");
    AddFeatureModel<HeaderFooterFontStyle>(services, "PageFontStyle");
    AddFeatureModel<HeaderFooterFontColor>(services, "PageFontColor");
    AddFeatureModel<HeaderFooterBackgroudColor>(services, "PageBackgroudColor");
    AddFeatureModel<HeaderFooterPreviewText>(services, "PagePreviewText");
    AddFeatureModel<UserDefinedColor>(services, "PageSelectedUserDefinedColor");
    AddFeatureModel<UserDefinedColorTitle>(services, "PageUserDefinedColorTitle");
    AddFeatureModel<WatermarkCommon>(services, "PageWatermark");
    AddFeatureModel<WatermarkCustomSettings>(services, "PageCustomSettings");
    AddFeatureModel<WatermarkLayoutOrder>(services, "PageLayoutOrder");
    AddFeatureModel<WatermarkOutlineTxt>(services, "PageOutlineTxt");
    AddFeatureModel<CustomWatermarkSettingsFirst>(services, "PageCustomWatermarkSettingsFirst");
    AddFeatureModel<CustomWatermarkSettingsOther>(services, "PageCustomWatermarkSettingsOther");
    AddFeatureModel<WatermarkSettingPreviewText>(services, "PageWatermarkSettingPreviewText");
    AddFeatureModel<SelectedWatermark>(services, "PageSelectedWatermark");
    AddFeatureModel<WatermarkTitle>(services, "PageWatermarkTitle");
    AddFeatureModel<WatermarkPreviewText>(services, "PageWatermarkPreviewText");
    AddFeatureModel<WatermarkStyle>(services, "PageWatermarkStyle");
    AddFeatureModel<WatermarkText>(services, "PageWatermarkText");
    AddFeatureModel<WatermarkFontName>(services, "PageWatermarkFontName");
    AddFeatureModel<WatermarkFontStyle>(services, "PageWatermarkFontStyle");
    AddFeatureModel<WatermarkFontSize>(services, "PageWatermarkFontSize");
    AddFeatureModel<WatermarkFontColor>(services, "PageWatermarkFontColor");
    AddFeatureModel<WatermarkAngle>(services, "PageWatermarkAngle");
    AddFeatureModel<WatermarkDarkness>(services, "PageWatermarkDarkness");
    AddFeatureModel<WatermarkPostionX>(services, "PageWatermarkPostionX");
    AddFeatureModel<WatermarkPostionY>(services, "PageWatermarkPostionY");
    AddFeatureModel<AutomaticallyCentered>(services, "PageAutomaticallyCentered");
    AddFeatureModel<WatermarkFileName>(services, "PageWatermarkFileName");
    AddFeatureModel<WatermarkScaling>(services, "PageWatermarkScaling");
    AddFeatureModel<BmpLightness>(services, "PageBmpLightness");
}

void ConfigureServices(ServiceCollection& services)
{
    AddModelInsToService(services);
    AddViewModelInsToService(services);
    services.AddSingleton<Exclusive>();
    services.AddSingleton<UserDefinedSizeState>();
    services.AddSingleton<PrintProfiles>();
    // Option view models: one for the whole settings window.
    services.AddSingleton<ViewModels::MediaSizeViewModel>();
    services.AddSingleton<ViewModels::ScalingViewModel>();
    services.AddSingleton<ViewModels::ScalingScaleViewModel>();
    services.AddSingleton<ViewModels::FitToPaperSzieScaleViewModel>();
    services.AddSingleton<ViewModels::OrientationViewModel>();
    services.AddSingleton<ViewModels::QuietModeViewModel>();
    services.AddSingleton<ViewModels::ImprovePrintOutputViewModel>();
    services.AddSingleton<ViewModels::DocumentPositionAdjustmentViewModel>();
    services.AddSingleton<ViewModels::BrightnessViewModel>();
    services.AddSingleton<ViewModels::ContrastViewModel>();
    services.AddSingleton<ViewModels::DensityAdjustmentLevelViewModel>();
    services.AddSingleton<ViewModels::ReduceSmudgeLevelViewModel>();
    services.AddSingleton<ViewModels::PINPrintViewModel>();
    services.AddSingleton<ViewModels::PINPrintPassViewModel>();
    services.AddSingleton<ViewModels::DuplexBookletBindTypeViewModel>();
    services.AddSingleton<ViewModels::BookletPrintingMethodViewModel>();
    services.AddSingleton<ViewModels::DivideIntoSetsNumberViewModel>();
    services.AddSingleton<ViewModels::DuplexBookletOffsetViewModel>();
    services.AddSingleton<ViewModels::DuplexBookletOffsetUnitViewModel>();
    services.AddSingleton<ViewModels::DuplexBookletOffsetNumberViewModel>();
    services.AddSingleton<ViewModels::DuplexBookletDetailRecord>();
    // Made for each showing of its page, which owns it.
    services.AddTransient<ViewModels::SettingControlsPageViewModel>();
}

} // namespace Lumetra::Models
