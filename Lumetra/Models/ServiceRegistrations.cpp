/*
 * Fills a ServiceCollection with the services of the user interface. A constant table pairs each
 * print-schema keyword with a function that registers one feature model type, and
 * AddModelInsToService walks it. ConfigureServices starts with that table and adds the remaining
 * registrations and shared state to the same collection, while SettingsSessionServices wraps it in
 * a callback that also supplies the running program's scheduler. The table's models are only
 * recorded as factories here; the objects come into being when the built ServiceProvider is first
 * asked for them.
 */
#include "Lumetra/Models/ServiceRegistrations.h"

#include "Lumetra/Base/IScheduler.h"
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
#include "Lumetra/ViewModels/PLRAdvertisementViewModel.h"

namespace Lumetra::Models {

namespace {

// One row of the keyword table: a print-schema keyword (without a namespace
// prefix) and the registration of its feature model, a singleton.
struct FeatureModelRow
{
    // Must match the looked-up keyword exactly, including case. It points to a string literal, and
    // AddKeyword stores its own std::string copy.
    const char* Keyword;
    // A plain function pointer hides the model's type, so rows for unrelated classes fit in one
    // constexpr array. The keyword is passed in as an argument because the function is
    // instantiated per type and knows nothing of the row it is called from.
    void (*Add)(ServiceCollection& services, const char* keyword);
};

// Makes one model reachable in two ways: by type through GetService<T>() and by keyword through
// GetControlInterfaceService(). For the row "JobPasscode" it registers PINPrint as a singleton and
// adds a keyword row that resolves that same object, so both ways return one instance. T must be
// default-constructible and convert to IModel without ambiguity.
template <class T> void AddFeatureModel(ServiceCollection& services, const char* keyword)
{
    // Registrations are keyed by type, so adding the same T again replaces the earlier entry
    // instead of creating a second object. Two keywords with the same T would therefore share one
    // model.
    services.AddSingleton<T>();
    // T has to be the very type registered above. The container stores the object as a void
    // pointer and casts it back to T before converting it to IModel, and a model with several base
    // classes needs that exact type for the conversion to be right.
    services.AddKeyword<T>(keyword);
}

// The keyword table, in its order: the first keyword lookup creates the feature
// models not created before in this order.
constexpr FeatureModelRow kFeatureModels[] = {
    {"JobInputBin", &AddFeatureModel<InputBin>},
    {"PageMediaSize", &AddFeatureModel<MediaSize>},
    {"PageMediaType", &AddFeatureModel<MediaType>},
    {"PageOutputColor", &AddFeatureModel<OutputColor>},
    {"JobOutputBin", &AddFeatureModel<OutputBin>},
    {"PageOutputQuality", &AddFeatureModel<OutputQuality>},
    {"JobCopiesAllDocuments", &AddFeatureModel<Copies>},
    {"DocumentCollate", &AddFeatureModel<Collate>},
    {"PageBorderless", &AddFeatureModel<Borderless>},
    {"JobStapleAllDocuments", &AddFeatureModel<Staple>},
    {"JobBindAllDocuments", &AddFeatureModel<JogOffset>},
    {"JobPasscode", &AddFeatureModel<PINPrint>},
    {"JobPasscodeString", &AddFeatureModel<PINPrintPass>},
    {"PageMirrorImage", &AddFeatureModel<MirrorPrint>},
    {"PageReverseImage", &AddFeatureModel<ReversePrint>},
    {"JobPageOrder", &AddFeatureModel<PageOrder>},
    {"PageOrientation", &AddFeatureModel<Orientation>},
    {"PageCustomUnitType", &AddFeatureModel<CustomPaperSizeUnit>},
    {"PageMediaSizeMediaSizeWidth", &AddFeatureModel<CustomPaperSizeWidth>},
    {"PageMediaSizeMediaSizeHeight", &AddFeatureModel<CustomPaperSizeHeight>},
    {"PageSelectedUserDefinedColor", &AddFeatureModel<UserDefinedColor>},
    {"PageUserDefinedColorTitle", &AddFeatureModel<UserDefinedColorTitle>},
    {"PageSelectedUserDefinedSize", &AddFeatureModel<SelectedUserDefinedSize>},
    {"PageUserDefinedSizeTitle", &AddFeatureModel<UserDefinedSizeTitle>},
    {"PageScaling", &AddFeatureModel<Scaling>},
    {"PageScalingScale", &AddFeatureModel<ScalingScale>},
    {"PageFitMediaSize", &AddFeatureModel<FitToPaperSzieScale>},
    {"JobBiDirectional", &AddFeatureModel<BiDirectional>},
    {"PageReduceSmudge", &AddFeatureModel<ReduceSmudge>},
    {"PageReduceSmudgeLevel", &AddFeatureModel<ReduceSmudgeLevel>},
    {"PageDensityAdjustment", &AddFeatureModel<DensityAdjustment>},
    {"PageDensityAdjustmentLevel", &AddFeatureModel<DensityAdjustmentLevel>},
    {"JobDuplexBooklet", &AddFeatureModel<DuplexBooklet>},
    {"JobDuplexBookletBindType", &AddFeatureModel<DuplexBookletBindType>},
    {"JobBookletPrintingMethod", &AddFeatureModel<BookletPrintingMethod>},
    {"JobBindBookletDivideSheets", &AddFeatureModel<DivideIntoSetsNumber>},
    {"JobDuplexBookletOffsetControl", &AddFeatureModel<DuplexBookletOffset>},
    {"JobDuplexBookletOffsetUnit", &AddFeatureModel<DuplexBookletOffsetUnit>},
    {"JobDuplexBookletOffset", &AddFeatureModel<DuplexBookletOffsetNumber>},
    {"PageReduceUnevenLinesStandardSize", &AddFeatureModel<ReduceUnevenLinesStandard>},
    {"PageReduceUnevenLinesLargeSize", &AddFeatureModel<ReduceUnevenLinesLarge>},
    {"PageReduceUnevenLinesOtherSize", &AddFeatureModel<ReduceUnevenLinesOther>},
    {"JobNUpAllDocumentsContiguously", &AddFeatureModel<MultiplePage>},
    {"PageBorderLine", &AddFeatureModel<BorderLine>},
    {"PagePrintCutOutLine", &AddFeatureModel<PrintCutoutLine>},
    {"JobNUpPresentationDirection", &AddFeatureModel<NUpPresentationDirection>},
    {"PageWatermark", &AddFeatureModel<WatermarkCommon>},
    {"PageCustomWatermarkSettingsFirst", &AddFeatureModel<CustomWatermarkSettingsFirst>},
    {"PageCustomWatermarkSettingsOther", &AddFeatureModel<CustomWatermarkSettingsOther>},
    {"PageWatermarkSettingPreviewText", &AddFeatureModel<WatermarkSettingPreviewText>},
    {"PageSelectedWatermark", &AddFeatureModel<SelectedWatermark>},
    {"PageLayoutOrder", &AddFeatureModel<WatermarkLayoutOrder>},
    {"PageOutlineTxt", &AddFeatureModel<WatermarkOutlineTxt>},
    {"PageCustomSettings", &AddFeatureModel<WatermarkCustomSettings>},
    {"PageWatermarkTitle", &AddFeatureModel<WatermarkTitle>},
    {"PageWatermarkPreviewText", &AddFeatureModel<WatermarkPreviewText>},
    {"PageAutomaticallyCentered", &AddFeatureModel<AutomaticallyCentered>},
    {"PageWatermarkPostionX", &AddFeatureModel<WatermarkPostionX>},
    {"PageWatermarkPostionY", &AddFeatureModel<WatermarkPostionY>},
    {"PageWatermarkAngle", &AddFeatureModel<WatermarkAngle>},
    {"PageWatermarkStyle", &AddFeatureModel<WatermarkStyle>},
    {"PageWatermarkText", &AddFeatureModel<WatermarkText>},
    {"PageWatermarkFontName", &AddFeatureModel<WatermarkFontName>},
    {"PageWatermarkFontStyle", &AddFeatureModel<WatermarkFontStyle>},
    {"PageWatermarkFontSize", &AddFeatureModel<WatermarkFontSize>},
    {"PageWatermarkDarkness", &AddFeatureModel<WatermarkDarkness>},
    {"PageWatermarkFontColor", &AddFeatureModel<WatermarkFontColor>},
    {"PageWatermarkFileName", &AddFeatureModel<WatermarkFileName>},
    {"PageWatermarkScaling", &AddFeatureModel<WatermarkScaling>},
    {"PageBmpLightness", &AddFeatureModel<BmpLightness>},
    {"PageHeaderFooter", &AddFeatureModel<HeaderFooter>},
    {"PageDateFormatDateFormat", &AddFeatureModel<DateFormat>},
    {"PageTimeFormatTimeFormat", &AddFeatureModel<TimeFormat>},
    {"PageIDPrint", &AddFeatureModel<IDPrint>},
    {"PageIDPrintCustomName", &AddFeatureModel<IDPrintCustomName>},
    {"PagePreviewText", &AddFeatureModel<HeaderFooterPreviewText>},
    {"PagePositionX", &AddFeatureModel<HeaderFooterPositionX>},
    {"PagePositionY", &AddFeatureModel<HeaderFooterPositionY>},
    {"PageBackground", &AddFeatureModel<HeaderFooterBackground>},
    {"PageDarkness", &AddFeatureModel<HeaderFooterDarkness>},
    {"PageFontName", &AddFeatureModel<HeaderFooterFontName>},
    {"PageFontStyle", &AddFeatureModel<HeaderFooterFontStyle>},
    {"PageFontSize", &AddFeatureModel<HeaderFooterFontSize>},
    {"PageFontColor", &AddFeatureModel<HeaderFooterFontColor>},
    {"PageBackgroudColor", &AddFeatureModel<HeaderFooterBackgroudColor>},
    {"JobTonerSaveMode", &AddFeatureModel<TonerSaveMode>},
    {"JobQuietMode", &AddFeatureModel<JobQuietMode>},
    {"JobDocumentType", &AddFeatureModel<DocumentType>},
    {"JobColorMode", &AddFeatureModel<ColorMode>},
    {"JobBrightness", &AddFeatureModel<Brightness>},
    {"JobContrast", &AddFeatureModel<Contrast>},
    {"JobImproveGrayColor", &AddFeatureModel<ImproveGrayColor>},
    {"JobEnhanceBlackPrinting", &AddFeatureModel<EnhanceBlackPrinting>},
    {"PageDocumentPositionAdjustmentUnit", &AddFeatureModel<DocumentPositionAdjustment>},
    {"PageDocumentPositionAdjustmentWidth", &AddFeatureModel<DocumentPositionAdjustmentX>},
    {"PageDocumentPositionAdjustmentHeight", &AddFeatureModel<DocumentPositionAdjustmentY>},
    {"JobImprovePrintOutput", &AddFeatureModel<ImprovePrintOutputModel>},
    {"JobPrintPreview", &AddFeatureModel<PrintPreview>},
    {"JobAvoidMailBoxFull", &AddFeatureModel<AvoidMailBoxFull>},
};

} // namespace

// Registers the whole table without constructing a model. The keyword rows are appended in table
// order, which is also the order GetControlInterfaceKeywords() reports, so moving a row changes
// both that list and the order in which models are first created by a keyword lookup.
void AddModelInsToService(ServiceCollection& services)
{
    for (const auto& row : kFeatureModels) {
        row.Add(services, row.Keyword);
    }
}

// Can serve directly as the callback of ServiceLocator::SetConfigureServices, which then runs it
// for each container it builds, including the one built after a Reset(). It must not call
// ServiceLocator::Instance(), because the container is still being built under the locator's lock.
void ConfigureServices(ServiceCollection& services)
{
    AddModelInsToService(services);
    // This call and the three after it receive the same collection as the table did. If one of
    // them registers a type that is already present, the later registration wins.
    AddViewModelInsToService(services);
    InitializeAllViewModels(services);
    AddSettingPageViewModelInsToService(services);
    AddDetailSettingPageViewModelInsToService(services);
    // The state the window's pages share beyond the registrations above.
    services.AddSingleton<UserDefinedSizeState>();
    // As a singleton the record lives as long as the container, so what one user stores in it is
    // seen by the next one that resolves it.
    services.AddSingleton<ViewModels::DuplexBookletDetailRecord>();
    // The companion-app promotion's one view model, shared by its pages.
    services.AddSingleton<ViewModels::PLRAdvertisementViewModel>();
}

// Returns a callback of the type ServiceLocator::SetConfigureServices takes. The scheduler is
// captured by reference, not copied, so it must outlive the callback and every container built
// from it.
std::function<void(ServiceCollection&)> SettingsSessionServices(Base::IScheduler& scheduler)
{
    return [&scheduler](ServiceCollection& services) {
        ConfigureServices(services);
        // Registered last, so it replaces any IScheduler registration made before it. The key is
        // the interface type: GetService<Base::IScheduler>() finds the object, whereas asking for
        // its concrete class does not. The container never deletes it, because an instance
        // registration has a destroy function that does nothing.
        services.AddSingletonInstance<Base::IScheduler>(scheduler);
    };
}

} // namespace Lumetra::Models
