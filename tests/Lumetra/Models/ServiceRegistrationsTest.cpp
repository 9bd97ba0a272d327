// The container of the settings window as the program registers it: the
// keyword table of the feature models, the option view models with their
// initialisation ranks, and the page view models with their option view models.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Lumetra/Base/Model/IModel.h"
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

namespace Lumetra::Models {
namespace {

template <class T> Base::Model::IModel* Singleton()
{
    return ServiceLocator::Instance().GetService<T>();
}

class ServiceRegistrationsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        PrintTicket::GetInstance().Reset();
        ServiceLocator::Reset();
        ServiceLocator::SetConfigureServices(&ConfigureServices);
    }
    void TearDown() override
    {
        ServiceLocator::Reset();
        ServiceLocator::SetConfigureServices({});
    }
};

TEST_F(ServiceRegistrationsTest, EachKeywordOfTheTableFindsItsFeatureModelSingleton)
{
    struct Row
    {
        const char* keyword;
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
    std::vector<std::string> keywords;
    for (const auto& row : table) {
        keywords.push_back(row.keyword);
    }
    EXPECT_EQ(ServiceLocator::Instance().GetControlInterfaceKeywords(), keywords);

    std::set<Base::Model::IModel*> models;
    for (const auto& row : table) {
        SCOPED_TRACE(row.keyword);
        Base::Model::IModel* model = ServiceLocator::GetControlInterfaceService(row.keyword);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model, row.singleton());
        EXPECT_EQ(ServiceLocator::GetControlInterfaceService(row.keyword), model);
        models.insert(model);
    }
    EXPECT_EQ(models.size(), std::size(table));
    for (const char* other : {"jobinputbin", "psk:JobInputBin", "JobInputBin ", "PagePoster"}) {
        EXPECT_EQ(ServiceLocator::GetControlInterfaceService(other), nullptr) << other;
    }
}

} // namespace
} // namespace Lumetra::Models
