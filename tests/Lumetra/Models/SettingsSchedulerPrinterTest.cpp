// The settings session's container holds the window's scheduler, so the choices
// that have the ticket validated wait for that validation on it: a size of the
// user's own in the paper list, the same size as the fit-to-paper size, and the
// manual settings entry of the profile list. Over the project's printers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::FeatureHarness;
using Lumetra::Testing::ManualScheduler;
using Lumetra::Testing::TestPrinter;

constexpr const char* kUserSize = "Wide card";

std::string SizeFilePath()
{
    return Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml");
}

// One size of the user's own, 180 x 240 mm.
void WriteUserSize()
{
    Tasks::Shared::UserDefinedPaperYamlItem size;
    size.Title = kUserSize;
    size.Unit = "UnitMm";
    size.WidthMm = 180;
    size.HeightMm = 240;
    size.WidthInch = 7.09;
    size.HeightInch = 9.45;
    size.OptionName = "";
    Tasks::Shared::UserDefinedSizeYamlFile file;
    file.Paper = std::vector{size};
    file.CustomDefinedPaperSizeCount = 1;
    YamlFileUiUtil::SaveYamlContentFromPath(SizeFilePath(), file);
}

template <class M> std::optional<LocalizedPrintTicketOption> UserSizeOf(M* model)
{
    for (auto entry : model->LocalizedOptions.Items()) {
        if (entry.DisplayName() == kUserSize) {
            return entry;
        }
    }
    return std::nullopt;
}

class SettingsSchedulerPrinterTest : public ::testing::TestWithParam<fs::path>
{
  protected:
    void SetUp() override
    {
        session = Lumetra::Testing::OpenSettingsSession(Lumetra::Testing::CapabilitiesOf(GetParam()),
                                                        Lumetra::Testing::PrinterName(GetParam()));
        WriteUserSize();
        // As the program registers them for a settings session.
        harness = std::make_unique<FeatureHarness>(SettingsSessionServices(scheduler));
        harness->Start();
        scheduler.RunAll();
    }
    void TearDown() override
    {
        harness.reset();
        fs::remove(SizeFilePath());
        PrintTicket::GetInstance().Reset();
    }
    bool OffersCustomSizes() const
    {
        const auto paper = session->Ticket->GetFeature("PageMediaSize", PskNamespace());
        return paper && paper->GetOption("CustomMediaSize", PskNamespace());
    }

    ManualScheduler scheduler;
    std::shared_ptr<Lumetra::Testing::PrinterSettingsSession> session;
    std::unique_ptr<FeatureHarness> harness;
};

TEST_P(SettingsSchedulerPrinterTest, ChoicesThatValidateTheTicketWaitForTheWindowsScheduler)
{
    if (!OffersCustomSizes()) {
        GTEST_SKIP() << "the printer takes no size of the user's own";
    }
    EXPECT_EQ(ServiceLocator::Instance().GetService<Base::IScheduler>(), &scheduler);

    struct Case
    {
        const char* choice;
        // Makes the choice; gives whether the choice's own work has finished, when
        // the choice can be awaited.
        std::function<std::function<bool()>()> choose;
    };
    const std::vector<Case> cases = {
        {"the user's size in the paper list",
         [] {
             auto* paper = FeatureHarness::Model<MediaSize>();
             const auto entry = UserSizeOf(paper);
             EXPECT_TRUE(entry);
             if (entry) {
                 paper->SetOption(*entry);
             }
             return std::function<bool()>();
         }},
        {"the user's size as the fit-to-paper size",
         [] {
             auto* fit = FeatureHarness::Model<FitToPaperSzieScale>();
             const auto entry = UserSizeOf(fit);
             EXPECT_TRUE(entry);
             if (entry) {
                 fit->SetOption(*entry);
             }
             return std::function<bool()>();
         }},
        {"the manual settings of the profile list",
         [] {
             auto* profiles = FeatureHarness::Model<PrintProfiles>();
             auto checked = std::make_shared<Base::Task<std::vector<PrintProfiles::Entry>>>(
                 profiles->ChangeCheckedItemAsync(profiles->GetManualItemID()));
             return std::function<bool()>([checked] { return checked->IsCompleted(); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        const auto before = PrintTicket::GetInstance().Ticket();
        const auto finished = c.choose();
        // The validation waits for the scheduler's pool; the ticket is the one
        // the choice was written into.
        EXPECT_EQ(scheduler.PendingPool(), 1u);
        EXPECT_EQ(PrintTicket::GetInstance().Ticket(), before);
        if (finished) {
            EXPECT_FALSE(finished());
        }
        scheduler.RunAll();
        // Validated: the ticket is the merged one.
        EXPECT_NE(PrintTicket::GetInstance().Ticket(), before);
        if (finished) {
            EXPECT_TRUE(finished());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Printers, SettingsSchedulerPrinterTest,
                         ::testing::ValuesIn(TestPrinter::OwnProfiles()), Lumetra::Testing::ProfileTestName);

} // namespace
} // namespace Lumetra::Models
