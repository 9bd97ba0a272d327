// The launch page's states for the queue it is opened with, the small
// "starting" window, the start of the companion app after which the app ends,
// and the promotion page's back and close requests; without a window.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Lumetra/App/JobActivatedMainPage.h"
#include "Lumetra/App/OpenPrintAppPage.h"
#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/PLRInvoker.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Shared/Informations.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "Tasks/Shared/YamlSerialization.h"
#include "common/TestEnvironment.h"

namespace Lumetra::App {
namespace {

namespace fs = std::filesystem;
using Testing::ReadFile;
using Testing::WriteFile;
using namespace std::chrono_literals;
using Sizes = std::vector<Base::ViewSize>;

// Stands in for the frame that hosts the pages. It keeps what a page asked for, in order, and
// loads nothing, so a test can compare the page class and the parameter directly.
class RecordingFrame final : public IPageFrame
{
  public:
    std::vector<std::pair<std::string, std::string>> Navigations;
    int Backs = 0;
    void NavigateFrame(const std::string& pageClass, const std::string& parameter) override
    {
        Navigations.emplace_back(pageClass, parameter);
    }
    void GoBack() override { ++Backs; }
};

// Records a printer under the name as the hosts do, with its information file.
void RecordPrinter(const std::string& name, const std::string& uri, const std::string& model)
{
    // Both printers get the same pair of capability documents, so they differ only in URI and
    // model name.
    const auto dir = Testing::FixturesDir() / "tickets";
    Platform::Printing::CapabilitiesStore::Save(
        name, Platform::Xml::XmlDocument::FromFile(dir / "final-pdc.xml"),
        Platform::Xml::XmlDocument::FromFile(dir / "final-pdr.xml"), uri);
    Tasks::Shared::Informations record;
    record.ModelName = model;
    Tasks::Shared::MappedFileUtil::WriteInformationString(name, Tasks::Shared::SerializeYaml(record));
}

class OpenPrintAppPageTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        RecordPrinter("Office Net", "ipp://192.0.2.17:631/ipp/print", "PX-M5080F");
        RecordPrinter("Desk USB", "ipp://localhost/ipp/usb", "PX-S160");
    }
    // The variable names a file that does not exist until Install() writes it, so a test starts
    // with the companion app not installed.
    void SetUp() override
    {
        ::setenv("LUMETRA_COMPANION_CONF", (folder / "companion-app.conf").c_str(), 1);
        JobActivatedMainPage::SetAppLifetime(&lifetime);
    }
    void TearDown() override
    {
        // The lifetime is registered through a static call but belongs to this fixture. The
        // pointer must be withdrawn here, or it would dangle once the test object is destroyed.
        JobActivatedMainPage::SetAppLifetime(nullptr);
        ::unsetenv("LUMETRA_COMPANION_CONF");
        // These instances live as long as the process, so they are reset to keep one test's
        // printer from reaching the next.
        Models::ModelNameUtil::GetInstance().Reset();
        Models::PrinterInfo::GetInstance().Reset();
    }
    void Install()
    {
        WriteFile(program, "#!/bin/sh\n");
        WriteFile(folder / "companion-app.conf", "Path=" + program.string() + "\nFileVersion=15.1.0.3\n");
    }
    CompanionPageServices Services() { return {&window, &scheduler, &launcher, nullptr, &dialogs, &frame}; }
    // The queue name travels as the launch arguments; an empty string stands for a launch without
    // a queue.
    static ActivationArgs Launch(const std::string& queue)
    {
        ActivationArgs args;
        args.Arguments = queue;
        return args;
    }

    Testing::TemporaryFolder folder{"open-print-app"};
    // Built from folder, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const fs::path program = folder / "Pellora" / "pellora";
    Testing::ManualScheduler scheduler;
    Testing::FakeWindowService window;
    Testing::RecordingLauncher launcher;
    Testing::ScriptedDialogService dialogs;
    Testing::RecordingAppLifetime lifetime;
    RecordingFrame frame;
};

TEST_F(OpenPrintAppPageTest, ThePageExplainsOffersOrStartsByQueueAndInstallation)
{
    struct Row
    {
        const char* queue;
        bool installed;
        const char* state; // "description", "offer", "starting"
    };
    // Installation changes the outcome only for the network queue: offer without the app, starting
    // with it. An empty or unrecorded name gives the description even with the app installed.
    const Row rows[] = {
        {"", false, "description"},           {"", true, "description"},
        {"Nobody Here", true, "description"}, {"Desk USB", true, "description"},
        {"Desk USB", false, "description"},   {"Office Net", false, "offer"},
        {"Office Net", true, "starting"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.queue) + (row.installed ? " installed" : " not installed"));
        // TearDown runs only after the last row, so the rows have to clear the shared instances
        // themselves.
        Models::ModelNameUtil::GetInstance().Reset();
        Models::PrinterInfo::GetInstance().Reset();
        // Only the configuration goes; the program file written by an earlier row stays. The
        // configuration alone therefore decides whether the app counts as installed.
        fs::remove(folder / "companion-app.conf");
        if (row.installed) {
            Install();
        }
        // Hides the fixture's window so that each row starts with empty size lists. The scheduler
        // and the launcher are still shared by the rows.
        Testing::FakeWindowService window;
        CompanionPageServices services = Services();
        services.Window = &window;
        OpenPrintAppPage page(services);
        page.OnNavigatedTo(Launch(row.queue));
        scheduler.Advance(10ms);
        const auto& vm = page.ViewModel();
        const std::string state = row.state;
        EXPECT_EQ(vm.NextButtonIsVisible(), state == "offer");
        EXPECT_EQ(vm.IsDescriptionVisible(), state != "starting");
        EXPECT_EQ(vm.IsAppTiTleBarVisible(), state != "starting");
        EXPECT_EQ(vm.IsProgressRingVisible(), state == "starting");
        EXPECT_EQ(vm.IsProgressRingActive(), state == "starting");
        EXPECT_EQ(vm.IsStartingPLRTextVisible(), state == "starting");
        // The page keeps the queue name only while it offers the promotion, which needs it as its
        // navigation parameter.
        EXPECT_EQ(page.PrintQueueName(), state == "offer" ? row.queue : "");
        EXPECT_EQ(vm.DeviceInfo.has_value(), state == "starting");
        if (state == "offer") {
            EXPECT_EQ(window.Resizes, (Sizes{{500, 380}}));
        } else if (state == "starting") {
            EXPECT_EQ(window.PreferredMinSizes, (Sizes{{448, 112}}));
            // The order matters: the page first takes its usual 500 by 320, then shrinks to the
            // small starting window.
            EXPECT_EQ(window.Resizes, (Sizes{{500, 320}, {448, 112}}));
            EXPECT_EQ(vm.DeviceInfo->ModelNameWithoutVendorName, "PX-M5080F");
            EXPECT_EQ(vm.DeviceInfo->ConnectionType, Models::PLRInvoker::ConnectionTypes::Network);
            EXPECT_EQ(vm.DeviceInfo->IpAddress, "192.0.2.17");
        } else {
            EXPECT_EQ(window.Resizes, (Sizes{{500, 320}}));
        }
        // The start waits for startingTextLoaded(), which this test does not call, so even the
        // "starting" row must leave the launcher empty.
        EXPECT_TRUE(launcher.CommandLines.empty()) << "nothing starts before the starting text is there";
    }
}

TEST_F(OpenPrintAppPageTest, NextLeadsToThePromotionWithTheQueue)
{
    OpenPrintAppPage page(Services());
    page.OnNavigatedTo(Launch("Office Net"));
    page.ViewModel().NextButtonClickCommand()->Execute({});
    EXPECT_EQ(frame.Navigations,
              (std::vector<std::pair<std::string, std::string>>{{"PLRAdvertisementPage", "Office Net"}}));
    // Only in the starting state does the starting text start anything.
    page.startingTextLoaded();
    // Longer than the 6000 ms within which the starting test sees its second command, so a wrongly
    // started sequence would show up here.
    scheduler.Advance(7s);
    EXPECT_TRUE(launcher.CommandLines.empty());
    EXPECT_EQ(lifetime.Exits, 0);
}

TEST_F(OpenPrintAppPageTest, TheStartingWindowStartsAndWatchesTheAppAndThenEndsTheApp)
{
    Install();
    OpenPrintAppPage page(Services());
    page.OnNavigatedTo(Launch("Office Net"));
    scheduler.Advance(10ms);
    // Drops the two resizes made while entering the starting state, leaving only the corrections
    // to be counted.
    window.Resizes.clear();
    // The three size changes that follow are pulled back to the small window.
    for (int i = 0; i < 4; ++i) {
        // The wrong size is set anew in each round. Four rounds give only three corrections: the
        // allowance is then used up, and the fourth change is left alone.
        window.Bounds = {800, 600};
        page.sizeChanged();
        scheduler.Advance(10ms);
    }
    EXPECT_EQ(window.Resizes, (Sizes{{448, 112}, {448, 112}, {448, 112}}));
    EXPECT_EQ(page.AdjustWindowSizeTimes(), 0);

    page.startingTextLoaded();
    scheduler.RunAll();
    // Only the start command may be there by now; the watch command follows within the next 6000
    // ms.
    ASSERT_EQ(launcher.CommandLines.size(), 1U);
    EXPECT_EQ(
        launcher.CommandLines[0],
        Models::PLRInvoker::StartAppCommand(
            program.string(), R"(--currentdevice \"PX-M5080F\" --interface net --ipaddress 192.0.2.17)"));
    scheduler.Advance(6000ms);
    ASSERT_EQ(launcher.CommandLines.size(), 2U);
    EXPECT_EQ(launcher.CommandLines[1], Models::PLRInvoker::WatchAppCommand("pLRTopViewLoadedMutex"));
    // Launching both commands is not enough to end the app. It stays until the marker file is
    // gone, which the test brings about by deleting it, and then exits within 200 ms.
    EXPECT_EQ(lifetime.Exits, 0);
    fs::remove(Models::PLRInvoker::MarkerFile());
    scheduler.Advance(200ms);
    EXPECT_EQ(lifetime.Exits, 1);
    EXPECT_FALSE(page.ViewModel().DeviceInfo);
}

TEST_F(OpenPrintAppPageTest, ThePromotionGoesBackInItsFrameAndClosesItsDialogOrTheApp)
{
    // One view model outlives both pages, so handlers left behind by a destroyed page would show
    // up in the counts below.
    ViewModels::PLRAdvertisementViewModel viewModel(
        ViewModels::SettingsWindowServices{&scheduler, &window, &dialogs, &lifetime, &launcher, nullptr});
    {
        PLRAdvertisementPage framed(viewModel, Services());
        EXPECT_FALSE(framed.InDialog());
        viewModel.BackCommand()->Execute({});
        EXPECT_EQ(frame.Backs, 1);
        viewModel.CancelCommand()->Execute({});
        EXPECT_EQ(lifetime.Exits, 1);
    }
    {
        PLRAdvertisementPage inDialog(viewModel, Services(), true);
        viewModel.CancelCommand()->Execute({});
        // Still 1 from the framed page. A count of 2 would mean that the dialog ended the app, or
        // that the first page was still listening.
        EXPECT_EQ(lifetime.Exits, 1) << "the app keeps running";
        EXPECT_EQ(dialogs.Requests.back(), "Hide");
    }
    // A page that is gone hears nothing more.
    viewModel.BackCommand()->Execute({});
    viewModel.CancelCommand()->Execute({});
    EXPECT_EQ(frame.Backs, 1);
    EXPECT_EQ(lifetime.Exits, 1);
}

} // namespace
} // namespace Lumetra::App
