// The container of the settings window as the program registers it: the
// keyword table of the feature models, the option view models with their
// initialisation ranks, and the page view models with their option view models.
#include <gtest/gtest.h>

#include <QtCore/QObject>

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/BiDirectionalModels.h"
#include "Lumetra/Models/BinModels.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/CopiesCollate.h"
#include "Lumetra/Models/CustomPaperSize.h"
#include "Lumetra/Models/DocumentPositionAdjustment.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/HeaderFooterPreviewText.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/MediaType.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/SecurePrint.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/Staple.h"
#include "Lumetra/Models/UserDefinedColor.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Lumetra/Models/WatermarkPreview.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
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
#include "Lumetra/ViewModels/PrintPreviewViewModel.h"
#include "Lumetra/ViewModels/AppInformationPageViewModel.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"
#include "Lumetra/ViewModels/PrintSettingsViewModel.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"
#include "Lumetra/ViewModels/SecurePrintSettingPageViewModel.h"
#include "Lumetra/ViewModels/SecurePrintViewModels.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/SliderOptionViewModels.h"

namespace Lumetra::Models {
namespace {

// Gets the singleton of T from the current container as a model interface pointer, so T must
// derive from IModel. Each instantiation is a plain function whose address can stand in a table
// and be called later, when the running test's container exists. An unregistered type gives null.
template <class T> Base::Model::IModel* Singleton()
{
    return ServiceLocator::Instance().GetService<T>();
}

// Gives each test a fresh container filled by the program's own ConfigureServices and not by a
// reduced list, so a change to the real registrations shows up here. No printer session is opened,
// so the models and view models have to be constructible without one.
class ServiceRegistrationsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Clears any session left by an earlier test before models are built, so that the result
        // does not depend on the order of the tests.
        PrintTicket::GetInstance().Reset();
        // The old container is dropped before the registration function is set. The new one is
        // built at the first call to Instance inside the test, so a failure in ConfigureServices
        // appears there and not in SetUp.
        ServiceLocator::Reset();
        ServiceLocator::SetConfigureServices(&ConfigureServices);
    }
    void TearDown() override
    {
        // Drops the container and then its registration function, so that a later test has to
        // install its own and does not get these services by accident.
        ServiceLocator::Reset();
        ServiceLocator::SetConfigureServices({});
    }
};

// Checks the keyword table in three ways: the list and its order, the model type behind each
// keyword, and that no two keywords share a model. Keywords are matched exactly, so spellings such
// as "PageBackgroudColor" and "PageWatermarkPostionX" are part of the contract; changing one in
// the registrations alone breaks the lookup.
TEST_F(ServiceRegistrationsTest, EachKeywordOfTheTableFindsItsFeatureModelSingleton)
{
    struct Row
    {
        const char* keyword;
        // A function and not a model pointer, so that the singleton is fetched while its row is
        // being checked and a failure is reported under that row's keyword.
        Base::Model::IModel* (*singleton)();
    };
    // The keyword table, in its order.
    const Row table[] = {
        {"JobInputBin", &Singleton<InputBin>},
        {"PageMediaSize", &Singleton<MediaSize>},
        {"PageMediaType", &Singleton<MediaType>},
        {"PageOutputColor", &Singleton<OutputColor>},
        {"JobOutputBin", &Singleton<OutputBin>},
        {"PageOutputQuality", &Singleton<OutputQuality>},
        {"JobCopiesAllDocuments", &Singleton<Copies>},
        {"DocumentCollate", &Singleton<Collate>},
        {"PageBorderless", &Singleton<Borderless>},
        {"JobStapleAllDocuments", &Singleton<Staple>},
        {"JobBindAllDocuments", &Singleton<JogOffset>},
        {"JobPasscode", &Singleton<PINPrint>},
        {"JobPasscodeString", &Singleton<PINPrintPass>},
        {"PageMirrorImage", &Singleton<MirrorPrint>},
        {"PageReverseImage", &Singleton<ReversePrint>},
        {"JobPageOrder", &Singleton<PageOrder>},
        {"PageOrientation", &Singleton<Orientation>},
        {"PageCustomUnitType", &Singleton<CustomPaperSizeUnit>},
        {"PageMediaSizeMediaSizeWidth", &Singleton<CustomPaperSizeWidth>},
        {"PageMediaSizeMediaSizeHeight", &Singleton<CustomPaperSizeHeight>},
        {"PageSelectedUserDefinedColor", &Singleton<UserDefinedColor>},
        {"PageUserDefinedColorTitle", &Singleton<UserDefinedColorTitle>},
        {"PageSelectedUserDefinedSize", &Singleton<SelectedUserDefinedSize>},
        {"PageUserDefinedSizeTitle", &Singleton<UserDefinedSizeTitle>},
        {"PageScaling", &Singleton<Scaling>},
        {"PageScalingScale", &Singleton<ScalingScale>},
        {"PageFitMediaSize", &Singleton<FitToPaperSzieScale>},
        {"JobBiDirectional", &Singleton<BiDirectional>},
        {"PageReduceSmudge", &Singleton<ReduceSmudge>},
        {"PageReduceSmudgeLevel", &Singleton<ReduceSmudgeLevel>},
        {"PageDensityAdjustment", &Singleton<DensityAdjustment>},
        {"PageDensityAdjustmentLevel", &Singleton<DensityAdjustmentLevel>},
        {"JobDuplexBooklet", &Singleton<DuplexBooklet>},
        {"JobDuplexBookletBindType", &Singleton<DuplexBookletBindType>},
        {"JobBookletPrintingMethod", &Singleton<BookletPrintingMethod>},
        {"JobBindBookletDivideSheets", &Singleton<DivideIntoSetsNumber>},
        {"JobDuplexBookletOffsetControl", &Singleton<DuplexBookletOffset>},
        {"JobDuplexBookletOffsetUnit", &Singleton<DuplexBookletOffsetUnit>},
        {"JobDuplexBookletOffset", &Singleton<DuplexBookletOffsetNumber>},
        {"PageReduceUnevenLinesStandardSize", &Singleton<ReduceUnevenLinesStandard>},
        {"PageReduceUnevenLinesLargeSize", &Singleton<ReduceUnevenLinesLarge>},
        {"PageReduceUnevenLinesOtherSize", &Singleton<ReduceUnevenLinesOther>},
        {"JobNUpAllDocumentsContiguously", &Singleton<MultiplePage>},
        {"PageBorderLine", &Singleton<BorderLine>},
        {"PagePrintCutOutLine", &Singleton<PrintCutoutLine>},
        {"JobNUpPresentationDirection", &Singleton<NUpPresentationDirection>},
        {"PageWatermark", &Singleton<WatermarkCommon>},
        {"PageCustomWatermarkSettingsFirst", &Singleton<CustomWatermarkSettingsFirst>},
        {"PageCustomWatermarkSettingsOther", &Singleton<CustomWatermarkSettingsOther>},
        {"PageWatermarkSettingPreviewText", &Singleton<WatermarkSettingPreviewText>},
        {"PageSelectedWatermark", &Singleton<SelectedWatermark>},
        {"PageLayoutOrder", &Singleton<WatermarkLayoutOrder>},
        {"PageOutlineTxt", &Singleton<WatermarkOutlineTxt>},
        {"PageCustomSettings", &Singleton<WatermarkCustomSettings>},
        {"PageWatermarkTitle", &Singleton<WatermarkTitle>},
        {"PageWatermarkPreviewText", &Singleton<WatermarkPreviewText>},
        {"PageAutomaticallyCentered", &Singleton<AutomaticallyCentered>},
        {"PageWatermarkPostionX", &Singleton<WatermarkPostionX>},
        {"PageWatermarkPostionY", &Singleton<WatermarkPostionY>},
        {"PageWatermarkAngle", &Singleton<WatermarkAngle>},
        {"PageWatermarkStyle", &Singleton<WatermarkStyle>},
        {"PageWatermarkText", &Singleton<WatermarkText>},
        {"PageWatermarkFontName", &Singleton<WatermarkFontName>},
        {"PageWatermarkFontStyle", &Singleton<WatermarkFontStyle>},
        {"PageWatermarkFontSize", &Singleton<WatermarkFontSize>},
        {"PageWatermarkDarkness", &Singleton<WatermarkDarkness>},
        {"PageWatermarkFontColor", &Singleton<WatermarkFontColor>},
        {"PageWatermarkFileName", &Singleton<WatermarkFileName>},
        {"PageWatermarkScaling", &Singleton<WatermarkScaling>},
        {"PageBmpLightness", &Singleton<BmpLightness>},
        {"PageHeaderFooter", &Singleton<HeaderFooter>},
        {"PageDateFormatDateFormat", &Singleton<DateFormat>},
        {"PageTimeFormatTimeFormat", &Singleton<TimeFormat>},
        {"PageIDPrint", &Singleton<IDPrint>},
        {"PageIDPrintCustomName", &Singleton<IDPrintCustomName>},
        {"PagePreviewText", &Singleton<HeaderFooterPreviewText>},
        {"PagePositionX", &Singleton<HeaderFooterPositionX>},
        {"PagePositionY", &Singleton<HeaderFooterPositionY>},
        {"PageBackground", &Singleton<HeaderFooterBackground>},
        {"PageDarkness", &Singleton<HeaderFooterDarkness>},
        {"PageFontName", &Singleton<HeaderFooterFontName>},
        {"PageFontStyle", &Singleton<HeaderFooterFontStyle>},
        {"PageFontSize", &Singleton<HeaderFooterFontSize>},
        {"PageFontColor", &Singleton<HeaderFooterFontColor>},
        {"PageBackgroudColor", &Singleton<HeaderFooterBackgroudColor>},
        {"JobTonerSaveMode", &Singleton<TonerSaveMode>},
        {"JobQuietMode", &Singleton<JobQuietMode>},
        {"JobDocumentType", &Singleton<DocumentType>},
        {"JobColorMode", &Singleton<ColorMode>},
        {"JobBrightness", &Singleton<Brightness>},
        {"JobContrast", &Singleton<Contrast>},
        {"JobImproveGrayColor", &Singleton<ImproveGrayColor>},
        {"JobEnhanceBlackPrinting", &Singleton<EnhanceBlackPrinting>},
        {"PageDocumentPositionAdjustmentUnit", &Singleton<DocumentPositionAdjustment>},
        {"PageDocumentPositionAdjustmentWidth", &Singleton<DocumentPositionAdjustmentX>},
        {"PageDocumentPositionAdjustmentHeight", &Singleton<DocumentPositionAdjustmentY>},
        {"JobImprovePrintOutput", &Singleton<ImprovePrintOutputModel>},
        {"JobPrintPreview", &Singleton<PrintPreview>},
        {"JobAvoidMailBoxFull", &Singleton<AvoidMailBoxFull>},
    };
    // The expected list is the first column of the table, which makes the order of its rows part
    // of the test: JobInputBin first, then PageMediaSize, and so on. A new keyword has to go to
    // the same position here as in the registrations.
    std::vector<std::string> keywords;
    for (const auto& row : table) {
        keywords.push_back(row.keyword);
    }
    // Comparing the whole lists catches an extra or a moved keyword. The loop below could not,
    // since it asks just for keywords that the table knows.
    EXPECT_EQ(ServiceLocator::Instance().GetControlInterfaceKeywords(), keywords);

    // Collects the models by address, so a model reached through two keywords is stored once.
    std::set<Base::Model::IModel*> models;
    for (const auto& row : table) {
        SCOPED_TRACE(row.keyword);
        Base::Model::IModel* model = ServiceLocator::GetControlInterfaceService(row.keyword);
        // Null is ruled out before the comparison below, because an unregistered type gives null
        // as well and the two would be equal.
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model, row.singleton());
        // A second lookup must return the same object, which shows that looking up a keyword does
        // not create a model.
        EXPECT_EQ(ServiceLocator::GetControlInterfaceService(row.keyword), model);
        models.insert(model);
    }
    // Equal sizes mean one distinct model per keyword. If two keywords led to the same object, the
    // set would be one smaller than the table.
    EXPECT_EQ(models.size(), std::size(table));
    // Near misses that must not match: lower case, a namespace prefix, a trailing space, and a
    // keyword that is not registered.
    for (const char* other : {"jobinputbin", "psk:JobInputBin", "JobInputBin ", "PagePoster"}) {
        EXPECT_EQ(ServiceLocator::GetControlInterfaceService(other), nullptr) << other;
    }
}

// Checks the rows that describe the option view models, then the list that GetAllViewModelsList
// builds from the container. Position and rank are separate facts: OutputBinViewModel with rank 20
// stands before MediaTypeViewModel with rank 10, so the list is not sorted by rank and both have
// to be kept when a row is added.
TEST_F(ServiceRegistrationsTest, TheWindowsMapHoldsEachOptionViewModelSingletonWithItsRankInOrder)
{
    // The settings window's map: each option view model and its rank, in order.
    const std::pair<std::string, int> table[] = {
        {"InputBinViewModel", 10},
        {"MediaSizeViewModel", 10},
        {"OutputColorViewModel", 10},
        {"OutputBinViewModel", 20},
        {"MediaTypeViewModel", 10},
        {"OutputQualityViewModel", 10},
        {"CopiesViewModel", 10},
        {"CollateViewModel", 10},
        {"BorderlessViewModel", 10},
        {"PageOrderViewModel", 10},
        {"StapleViewModel", 20},
        {"JogOffsetViewModel", 20},
        {"PINPrintViewModel", 20},
        {"PINPrintPassViewModel", 40},
        {"MirrorPrintViewModel", 20},
        {"ReversePrintViewModel", 20},
        {"OrientationViewModel", 10},
        {"CustomPaperUnitViewModel", 31},
        {"CustomPaperWidthViewModel", 32},
        {"CustomPaperHeightViewModel", 32},
        {"UserDefinedColorViewModel", 40},
        {"UserDefinedColorTitleViewModel", 40},
        {"SelectedUserDefinedSizeViewModel", 30},
        {"UserDefinedSizeTitleViewModel", 31},
        {"ScalingViewModel", 20},
        {"ScalingScaleViewModel", 20},
        {"FitToPaperSzieScaleViewModel", 20},
        {"ReduceSmudgeViewModel", 20},
        {"ReduceSmudgeLevelViewModel", 40},
        {"DuplexBookletViewModel", 20},
        {"ReduceUnevenLinesStandardViewModel", 20},
        {"ReduceUnevenLinesLargeViewModel", 20},
        {"ReduceUnevenLinesOtherViewModel", 20},
        {"BiDirectionalViewModel", 20},
        {"HeaderFooterViewModel", 20},
        {"WatermarkViewModel", 20},
        {"MultiplePageViewModel", 20},
        {"BorderLineViewModel", 20},
        {"PrintCutoutLineViewModel", 20},
        {"NUpPresentationDirectionViewModel", 20},
        {"DuplexBookletBindTypeViewModel", 20},
        {"BookletPrintingMethodViewModel", 20},
        {"DivideIntoSetsNumberViewModel", 20},
        {"DuplexBookletOffsetViewModel", 40},
        {"DuplexBookletOffsetUnitViewModel", 40},
        {"DuplexBookletOffsetNumberViewModel", 40},
        {"CustomWatermarkSettingsFirstViewModel", 20},
        {"CustomWatermarkSettingsOtherViewModel", 20},
        {"WatermarkSettingPreviewTextViewModel", 40},
        {"WatermarkLayoutOrderViewModel", 40},
        {"WatermarkOutlineTxtViewModel", 40},
        {"WatermarkCustomSettingsViewModel", 20},
        {"SelectedWatermarkViewModel", 40},
        {"WatermarkTitleViewModel", 40},
        {"WatermarkPreviewTextViewModel", 40},
        {"AutomaticallyCenteredViewModel", 40},
        {"WatermarkPostionXViewModel", 40},
        {"WatermarkPostionYViewModel", 40},
        {"WatermarkTextAngleViewModel", 40},
        {"WatermarkStyleViewModel", 40},
        {"WatermarkTextViewModel", 40},
        {"WatermarkFontNameViewModel", 40},
        {"WatermarkTextFontStyleViewModel", 40},
        {"WatermarkTextFontSizeViewModel", 40},
        {"WatermarkTextDarknessViewModel", 40},
        {"WatermarkFontColorViewModel", 40},
        {"WatermarkFileNameViewModel", 40},
        {"WatermarkScalingViewModel", 40},
        {"BmpLightnessViewModel", 40},
        {"DateFormatViewModel", 40},
        {"TimeFormatViewModel", 40},
        {"IDPrintViewModel", 40},
        {"IDPrintCustomNameViewModel", 40},
        {"HeaderFooterPreviewTextViewModel", 40},
        {"HeaderFooterPositionXViewModel", 40},
        {"HeaderFooterPositionYViewModel", 40},
        {"HeaderFooterBackgroundViewModel", 40},
        {"HeaderFooterDarknessViewModel", 40},
        {"HeaderFooterFontNameViewModel", 40},
        {"HeaderFooterFontSizeViewModel", 40},
        {"HeaderFooterFontStyleViewModel", 40},
        {"HeaderFooterFontColorViewModel", 40},
        {"HeaderFooterBackgroudColorViewModel", 40},
        {"TonerSaveModeViewModel", 20},
        {"DensityAdjustmentViewModel", 20},
        {"DensityAdjustmentLevelViewModel", 40},
        {"QuietModeViewModel", 20},
        {"DocumentTypeViewModel", 10},
        {"ColorModeViewModel", 40},
        {"BrightnessViewModel", 40},
        {"ContrastViewModel", 40},
        {"ImproveGrayColorViewModel", 40},
        {"EnhanceBlackPrintingViewModel", 40},
        {"DocumentPositionAdjustmentViewModel", 10},
        {"DocumentPositionAdjustmentXViewModel", 20},
        {"DocumentPositionAdjustmentYViewModel", 20},
        {"ImprovePrintOutputViewModel", 20},
        {"PrintPreviewViewModel", 0},
        {"AvoidMailBoxFullViewModel", 20},
    };
    const auto rows = OptionViewModelRows();
    // The loop runs over the rows but also indexes the table, so a longer row list would read past
    // the table's end. The test stops here if the sizes differ.
    ASSERT_EQ(rows.size(), std::size(table));
    // Gathers the names of rows that have no Resolve function, so the loop can finish comparing
    // names and ranks before the test judges them.
    std::set<std::string> unregistered;
    // Rows are compared by position. One inserted in the middle shifts those after it, so the
    // first index reported is the place to look.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Name, table[i].first) << i;
        EXPECT_EQ(rows[i].Rank, table[i].second) << rows[i].Name;
        // The two functions must be both set or both null. With one alone, a view model would be
        // registered but not resolvable, or resolvable without having been registered.
        EXPECT_EQ(rows[i].Add == nullptr, rows[i].Resolve == nullptr) << rows[i].Name;
        if (rows[i].Resolve == nullptr) {
            unregistered.insert(rows[i].Name);
        }
    }
    // Together with the pair check above, an empty set means that each row has both its Add and
    // its Resolve function.
    EXPECT_TRUE(unregistered.empty()) << "every row is registered";

    // Two maps of the same singletons, in the rows' order with their ranks.
    auto& provider = ServiceLocator::Instance();
    const auto first = GetAllViewModelsList(provider);
    // The entries hold pointers and ranks, so equal lists show that a second call returns the
    // existing view models and builds no new ones.
    EXPECT_EQ(GetAllViewModelsList(provider), first);
    // Index into the built list, kept apart from the row loop because it moves forward just for
    // rows that can be resolved. A skipped row would otherwise shift the comparisons after it.
    std::size_t entry = 0;
    std::set<Base::ViewModel::IViewModel*> distinct;
    for (const auto& row : rows) {
        if (row.Resolve == nullptr) {
            continue;
        }
        SCOPED_TRACE(row.Name);
        // Guards the index on the next line: a list with fewer entries than resolvable rows would
        // be read past its end.
        ASSERT_LT(entry, first.size());
        const auto [viewModel, rank] = first[entry++];
        ASSERT_NE(viewModel, nullptr);
        EXPECT_EQ(rank, row.Rank);
        // IViewModel is not used as a QObject here, so a dynamic_cast crosses over to the QObject
        // part of the same object, which can report its class name. A view model that does not
        // derive from QObject gives null.
        auto* object = dynamic_cast<QObject*>(viewModel);
        ASSERT_NE(object, nullptr);
        // Ties the text in the row to the real type: the row "InputBinViewModel" needs an object
        // of class Lumetra::ViewModels::InputBinViewModel. Qt reports the nearest class that has
        // Q_OBJECT, so a view model without that macro would show its base class's name and fail
        // here.
        EXPECT_EQ(std::string(object->metaObject()->className()),
                  std::string("Lumetra::ViewModels::") + row.Name);
        // Resolving through the row must give the very object in the list, so the two ways to
        // reach a view model cannot lead to different instances.
        EXPECT_EQ(row.Resolve(provider), viewModel);
        distinct.insert(viewModel);
    }
    // The index stops at the number of resolved rows, so equality shows that the list has no
    // further entries at its end.
    EXPECT_EQ(entry, first.size());
    // No view model may stand in the list twice, or an object would appear under two entries.
    EXPECT_EQ(distinct.size(), first.size());
}

// Asks the container for a new page and returns it under the base type, so that functions for
// different page types fit in one table column. The caller owns the page. An unregistered page
// type gives null.
template <class Page> std::unique_ptr<Base::ViewModel::BaseSettingPageViewModel> NewPage()
{
    return ServiceLocator::Instance().CreateService<Page>();
}

// Lists the singletons of the given types in the order of the template arguments; the cast brings
// them all to the interface type that the pages store. With no arguments the list is empty, which
// is what pages without options of their own expect. An unregistered type leaves a null in the
// list, which the page test looks for.
template <class... Options> std::vector<Base::ViewModel::IViewModel*> Singletons()
{
    return {static_cast<Base::ViewModel::IViewModel*>(ServiceLocator::Instance().GetService<Options>())...};
}

// Every option view model of the window's map, in its order.
std::vector<Base::ViewModel::IViewModel*> WindowOptionViewModels()
{
    std::vector<Base::ViewModel::IViewModel*> viewModels;
    // The rank is left out because ControlInterfaces holds plain view model pointers, and this
    // result is compared with it directly.
    for (const auto& [viewModel, rank] : GetAllViewModelsList(ServiceLocator::Instance())) {
        viewModels.push_back(viewModel);
    }
    return viewModels;
}

// Requests each page twice and checks that the two are separate objects with the expected name,
// holding the same option view models in the same order. Pages are transient while their options
// are singletons, so a page can be thrown away and made again without losing the option view
// models behind it.
TEST_F(ServiceRegistrationsTest, EachPageRequestGivesANewPageWithItsOptionViewModelsInOrder)
{
    using namespace ViewModels;
    // Both the page and its expected options are given as functions, so nothing is created until
    // the loop reaches the row and a failure falls under that page's trace.
    struct Page
    {
        // Also the expected result of GetCurrentPageName. It cannot be derived from the class
        // name: "DuplexBookletSettingPage" belongs to DuplexBookletSettingPagesViewModel and
        // "GraphicsSettingPage" to GraphicsSettingsPageViewModel.
        const char* name;
        std::unique_ptr<Base::ViewModel::BaseSettingPageViewModel> (*create)();
        std::vector<Base::ViewModel::IViewModel*> (*options)();
    };
    // The order within a row counts, since it is compared with ControlInterfaces element by
    // element. Some option view models stand on more than one page: MediaSizeViewModel on the
    // basic and layout pages, DocumentTypeViewModel on the basic and advanced ones, and
    // PINPrintViewModel on the advanced and secure-print ones. Those pages work on the same
    // object.
    const Page pages[] = {
        {"BasicSettingPage", &NewPage<BasicSettingPageViewModel>,
         &Singletons<OutputQualityViewModel, DocumentTypeViewModel, MediaTypeViewModel, MediaSizeViewModel,
                     BorderlessViewModel, OutputColorViewModel, OrientationViewModel, CopiesViewModel,
                     CollateViewModel, PageOrderViewModel, DuplexBookletViewModel>},
        {"LayoutSettingPage", &NewPage<LayoutSettingPageViewModel>,
         &Singletons<ScalingViewModel, ScalingScaleViewModel, MediaSizeViewModel,
                     FitToPaperSzieScaleViewModel, MultiplePageViewModel, BorderLineViewModel,
                     PrintCutoutLineViewModel, NUpPresentationDirectionViewModel, ReversePrintViewModel,
                     MirrorPrintViewModel>},
        {"InputOutputBinSettingPage", &NewPage<InputOutputBinSettingPageViewModel>,
         &Singletons<InputBinViewModel, OutputBinViewModel, StapleViewModel, JogOffsetViewModel,
                     AvoidMailBoxFullViewModel>},
        {"AdvancedSettingPage", &NewPage<AdvancedSettingPageViewModel>,
         &Singletons<WatermarkViewModel, HeaderFooterViewModel, PINPrintViewModel, PINPrintPassViewModel,
                     TonerSaveModeViewModel, DocumentTypeViewModel>},
        {"OtherSettingPage", &NewPage<OtherSettingPageViewModel>, &Singletons<>},
        // The profile tab applies a profile to every option view model of the window.
        {"PrintProfilesSettingPage", &NewPage<PrintProfilesSettingPageViewModel>, &WindowOptionViewModels},
        {"AppInformationPage", &NewPage<AppInformationPageViewModel>, &Singletons<>},
        {"DuplexBookletSettingPage", &NewPage<DuplexBookletSettingPagesViewModel>,
         &Singletons<DuplexBookletBindTypeViewModel, BookletPrintingMethodViewModel,
                     DivideIntoSetsNumberViewModel, DuplexBookletOffsetViewModel,
                     DuplexBookletOffsetUnitViewModel, DuplexBookletOffsetNumberViewModel>},
        {"GraphicsSettingPage", &NewPage<GraphicsSettingsPageViewModel>,
         &Singletons<ColorModeViewModel, BrightnessViewModel, ContrastViewModel, ImproveGrayColorViewModel,
                     EnhanceBlackPrintingViewModel>},
        {"AdvancedColorSettingsPage", &NewPage<AdvancedColorSettingsPageViewModel>,
         &Singletons<BiDirectionalViewModel>},
        {"ReduceUnevenLinesSettingPage", &NewPage<ReduceUnevenLinesSettingPageViewModel>,
         &Singletons<ReduceUnevenLinesStandardViewModel, ReduceUnevenLinesLargeViewModel,
                     ReduceUnevenLinesOtherViewModel>},
        {"ReduceSmudgeSettingPage", &NewPage<ReduceSmudgeSettingPageViewModel>,
         &Singletons<ReduceSmudgeViewModel, ReduceSmudgeLevelViewModel>},
        {"QuietModeSettingPage", &NewPage<QuietModeSettingPageViewModel>, &Singletons<QuietModeViewModel>},
        {"DensityAdjustmentSettingPage", &NewPage<DensityAdjustmentSettingPageViewModel>,
         &Singletons<DensityAdjustmentViewModel, DensityAdjustmentLevelViewModel>},
        {"DocumentPositionAdjustmentSettingPage", &NewPage<DocumentPositionAdjustmentSettingPageViewModel>,
         &Singletons<DocumentPositionAdjustmentViewModel, DocumentPositionAdjustmentXViewModel,
                     DocumentPositionAdjustmentYViewModel>},
        {"ImprovePrintOutputSettingPage", &NewPage<ImprovePrintOutputSettingPageViewModel>,
         &Singletons<ImprovePrintOutputViewModel>},
        {"SecurePrintSettingPage", &NewPage<SecurePrintSettingPageViewModel>,
         &Singletons<PINPrintViewModel, PINPrintPassViewModel>},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const auto first = page.create();
        // The first page is still alive here, so the second cannot get its address by reusing
        // freed memory, and different pointers do mean different pages.
        const auto second = page.create();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->GetCurrentPageName(), page.name);
        // Fetched after the pages were made, and still expected to match, because the options are
        // singletons that the pages only point to.
        const auto options = page.options();
        for (auto* option : options) {
            // A null on both sides would compare equal below, so a type that was left out of the
            // registrations has to be caught here first.
            EXPECT_NE(option, nullptr);
        }
        EXPECT_EQ(first->ControlInterfaces, options);
        // The second page must list the same objects as the first, not copies of its own.
        EXPECT_EQ(second->ControlInterfaces, options);
    }
}

// The window and its tab container are made anew on each request, while the option view models
// under them stay the same. Opening the window again therefore gives a new window object over the
// option view models already in use.
TEST_F(ServiceRegistrationsTest, TheWindowAndItsTabContainerAreNewOnEachRequestOverTheSameOptionViewModels)
{
    auto& provider = ServiceLocator::Instance();
    const auto window = provider.CreateService<ViewModels::SettingActivatedMainPageViewModel>();
    // The first window is kept alive while the second is made, so comparing their addresses is
    // meaningful.
    const auto again = provider.CreateService<ViewModels::SettingActivatedMainPageViewModel>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(window.get(), again.get());
    // The window's controls are the map's option view models, in its order.
    std::vector<Base::ViewModel::IViewModel*> all;
    // Uses the same provider that made the windows; the pointers would differ if they came from
    // another container.
    for (const auto& [viewModel, rank] : GetAllViewModelsList(provider)) {
        all.push_back(viewModel);
    }
    // The window takes the full list, including view models that also stand on single pages, so a
    // row added to the map becomes part of the window as well.
    EXPECT_EQ(window->ControlInterfaces, all);
    EXPECT_EQ(again->ControlInterfaces, all);
    // The preview is the container's singleton, the same object that stands in the map with rank
    // 0, and not one the window made for itself.
    EXPECT_EQ(window->GetPrintPreviewViewModel(), provider.GetService<ViewModels::PrintPreviewViewModel>());

    const auto tabs = provider.CreateService<ViewModels::PrintSettingsViewModel>();
    const auto otherTabs = provider.CreateService<ViewModels::PrintSettingsViewModel>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(otherTabs, nullptr);
    // For the tab container just the creation of separate objects is checked; the pages it may
    // hold are covered by the page test above.
    EXPECT_NE(tabs.get(), otherTabs.get());
}

} // namespace
} // namespace Lumetra::Models
