// The preview size of a picture watermark: its pixels scaled by the selected
// paper against A4, over the session ticket of a Letter printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/PicturePreviewSetting.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Models/WatermarkSupport.h"
#include "Platform/Imaging/Imaging.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Models {
namespace {

class PicturePreviewSettingPrinterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        session = Testing::OpenSettingsSession(
            Testing::StoredCapabilities(Testing::TestPrinter::OwnProfile("letter-colour-laser"), "Picture"),
            "Picture");
        Platform::Imaging::Bitmap bitmap;
        bitmap.width = 300;
        bitmap.height = 200;
        bitmap.stride = 300 * 4;
        bitmap.pixels.assign(bitmap.stride * bitmap.height, std::byte{0xFF});
        const auto folder = WatermarkImageFolder::watermarkImageEditFolder();
        std::filesystem::create_directories(folder);
        const auto png = Platform::Imaging::EncodePng(bitmap);
        Testing::WriteFile(folder / "picture.png", std::string(reinterpret_cast<const char*>(png.data()), png.size()));
        PicturePreviewSetting::Width = 0;
        PicturePreviewSetting::Height = 0;
    }
    void TearDown() override { PrintTicket::GetInstance().Reset(); }

    static void Calculate(const char* guidFileName)
    {
        Tasks::Shared::WatermarkYamlItem item;
        item.GuidFileName = guidFileName;
        Base::Forget(PicturePreviewSetting::CalculatePictureWidthAndHeight(item), "test");
    }

    std::shared_ptr<Testing::PrinterSettingsSession> session;
};

TEST_F(PicturePreviewSettingPrinterTest, ThePictureKeepsItsShareOfTheSelectedPaper)
{
    // Letter is 215.9 x 279.4 mm, A4 210 x 297 mm; the picture is found in the edit folder.
    Calculate("picture.png");
    EXPECT_NEAR(PicturePreviewSetting::Width, 300 / (215900.0 / 210000.0), 0.5);
    EXPECT_NEAR(PicturePreviewSetting::Height, 200 / (279400.0 / 297000.0), 0.5);

    ASSERT_TRUE(PrintTicket::GetInstance().SetSelectedOption("PageMediaSize", PskNamespace(), "ISOA4"));
    Calculate("picture.png");
    EXPECT_DOUBLE_EQ(PicturePreviewSetting::Width, 300);
    EXPECT_DOUBLE_EQ(PicturePreviewSetting::Height, 200);

    // A picture that is not there, or a name that leaves the folder, keeps the size.
    Calculate("missing.png");
    Calculate("../picture.png");
    EXPECT_DOUBLE_EQ(PicturePreviewSetting::Width, 300);
    EXPECT_DOUBLE_EQ(PicturePreviewSetting::Height, 200);
}

}  // namespace
}  // namespace Lumetra::Models
