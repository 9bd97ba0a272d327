// A watermark made and saved through the settings window's models is printed:
// the window's ticket goes with a one-page document to `lumetra print`, and the
// page the printer received shows the watermark's ink where the same job
// without the watermark shows none.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Models/WatermarkHarness.h"
#include "Platform/Hosts/PageLikeness.h"
#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::TemporaryFolder;
using Lumetra::Testing::WatermarkHarness;
using Lumetra::Testing::PrintJob::FormatPrinter;
using Lumetra::Testing::PrintJob::RunPrint;

// Dark pixels (lightness below 0.6) of the box [x0, x1) × [y0, y1) given as
// fractions of the page.
int DarkPixels(const Lumetra::Testing::Likeness::GreyImage& page, double x0, double y0, double x1, double y1)
{
    int dark = 0;
    for (int y = static_cast<int>(y0 * page.height); y < static_cast<int>(y1 * page.height); ++y) {
        for (int x = static_cast<int>(x0 * page.width); x < static_cast<int>(x1 * page.width); ++x) {
            dark += page.At(x, y) < 0.6f ? 1 : 0;
        }
    }
    return dark;
}

class WatermarkPrintPrinterTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        harness.reset();
        PrintTicket::GetInstance().Reset();
    }

    // Prints the document with the window's ticket; the first page received,
    // as a grey picture.
    Lumetra::Testing::Likeness::GreyImage Print(const std::string& name)
    {
        Lumetra::Testing::WriteFile(folder / (name + ".xml"), Platform::Printing::SerializeTicket(
                                                                  *PrintTicket::GetInstance().Ticket()));
        const auto run = RunPrint({"--printer", printer.Uri(), "--printer-name", kPrinter, "--ticket",
                                   (folder / (name + ".xml")).string(), (folder / "page.xps").string()});
        EXPECT_EQ(run.status, 0) << run.errors;
        fs::path kept;
        for (int wait = 0; wait < 200 && kept.empty(); ++wait) {
            kept = printer.KeptDocumentPath(run.JobId());
            if (kept.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        EXPECT_FALSE(kept.empty()) << "no document kept for job " << run.JobId();
        const auto prefix = folder / name;
        const std::string command =
            "pdftoppm -gray -r 50 -f 1 -l 1 '" + kept.string() + "' '" + prefix.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            if (entry.path().extension() == ".pgm" && entry.path().filename().string().rfind(name, 0) == 0) {
                return Lumetra::Testing::Likeness::ReadPnm(entry.path());
            }
        }
        ADD_FAILURE() << "nothing rendered of " << kept;
        return {};
    }

    static constexpr const char* kPrinter = "WatermarkRoad";
    FormatPrinter printer{"\"application/pdf\"", "letter-colour-laser"};
    TemporaryFolder folder{"lumetra-watermark-road"};
    std::unique_ptr<WatermarkHarness> harness;
};

TEST_F(WatermarkPrintPrinterTest, ASavedWatermarkIsPrintedOnThePage)
{
    ASSERT_EQ(printer.RunExtension(kPrinter), "");
    // A page with one small mark in its top-left corner.
    Lumetra::Testing::WriteFile(
        folder / "page.xps",
        Lumetra::Testing::Xps::MinimalPackage("<Path Data=\"M 4,4 L 14,4 14,14 4,14 Z\" Fill=\"#FF000000\"/>")
            .Build());
    auto stored = Platform::Printing::CapabilitiesStore::Load(kPrinter);
    ASSERT_TRUE(stored);
    Lumetra::Testing::OpenSettingsSession(
        Platform::Printing::LoadCapabilities(stored->pdc, stored->pdr ? &*stored->pdr : nullptr), kPrinter);
    harness = std::make_unique<WatermarkHarness>();
    harness->Start();

    // Without a watermark.
    WatermarkHarness::Model<WatermarkCommon>()->SetOption(std::string("Off"));
    const auto plain = Print("plain");

    // The user's watermark: big black text in the middle of the page, saved.
    harness->Add("Road test");
    WatermarkHarness::Model<WatermarkTitle>()->ChangeText("Road test");
    WatermarkHarness::Model<WatermarkText>()->ChangeText("MARK");
    WatermarkHarness::Model<WatermarkStyle>()->SetOption(std::string("UseText"));
    WatermarkHarness::Model<WatermarkFontSize>()->ChangeText("150");
    WatermarkHarness::Model<WatermarkAngle>()->ChangeText("0");
    WatermarkHarness::Model<AutomaticallyCentered>()->SetOption(std::string("On"));
    auto& list = *WatermarkHarness::Model<SelectedWatermark>();
    list.SetWartermark(*list.SelectedId(), WartermarkSetting::ChooseColor, std::string("0"));
    ASSERT_EQ(list.CheckSaveWatermarkValid(), std::optional<bool>(true));
    list.CommitWorkingCopy();

    // The setting page: watermarks on, the saved one on the first page.
    auto* first = WatermarkHarness::Model<CustomWatermarkSettingsFirst>();
    first->InitModel(&harness->Vm("PageCustomWatermarkSettingsFirst"));
    first->SetOption(std::string("Road test"));
    WatermarkHarness::Model<WatermarkCommon>()->SetOption(std::string("On"));
    const auto marked = Print("marked");

    ASSERT_GT(plain.width, 0);
    ASSERT_EQ(marked.width, plain.width);
    ASSERT_EQ(marked.height, plain.height);
    const int plainMiddle = DarkPixels(plain, 0.2, 0.3, 0.8, 0.7);
    const int markedMiddle = DarkPixels(marked, 0.2, 0.3, 0.8, 0.7);
    EXPECT_EQ(plainMiddle, 0) << "the document itself is blank in the middle";
    EXPECT_GT(markedMiddle, 200) << "the watermark's text is drawn in the middle of the page";
}

} // namespace
} // namespace Lumetra::Models
