// The launch page and the companion-app promotion in the real window: the
// states of a launch for a networked printer, Next to the promotion and back,
// install, and the small "starting" window that starts the companion app and
// ends the app.

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Lumetra/App/App.h"
#include "Lumetra/App/JobActivatedMainPage.h"
#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/PLRInvoker.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/WebServices/LoopbackHttpServer.h"
#include "Lumetra/Models/WebServices/NuvapassJudgeService.h"
#include "Lumetra/Models/WebServices/WebServiceTestSupport.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Shared/Informations.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "Tasks/Shared/YamlSerialization.h"
#include "common/TestEnvironment.h"

namespace Lumetra::App {
namespace {

namespace fs = std::filesystem;
using Testing::FindItem;
using Testing::ReadFile;
using Testing::WaitFor;
using Testing::WriteFile;

// Records the command lines; a watch finds the companion app up at once.
class WatchingLauncher final : public IFullTrustProcessLauncher
{
  public:
    // Kept in launch order. The tests compare both the number of entries and their positions, so
    // nothing but real calls may be added here.
    std::vector<std::string> CommandLines;
    // No process is started: each call reports success, whatever the command line says. A line
    // that begins with WatchApp also deletes the marker file, which is how the waiting side learns
    // that the companion app is up.
    FullTrustLaunchResult LaunchWithArguments(std::string_view commandLine) override
    {
        // The view is copied into a string of its own, because the caller's buffer may be gone by
        // the time a test compares it.
        CommandLines.emplace_back(commandLine);
        if (commandLine.starts_with("WatchApp")) {
            // Removing a file that does not exist only returns false, so a watch without a marker
            // does no harm.
            fs::remove(Models::PLRInvoker::MarkerFile());
        }
        return FullTrustLaunchResult::Success;
    }
};

// The process-wide services hold raw pointers to members of this fixture, so SetUp installs them
// and TearDown takes them out before the members are destroyed. Each test gets its own window, app
// and recorders, while the stored printer data is shared by the suite.
class CompanionPagesUiTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        const auto dir = Testing::FixturesDir() / "tickets";
        Platform::Printing::CapabilitiesStore::Save(
            "Office Net", Platform::Xml::XmlDocument::FromFile(dir / "final-pdc.xml"),
            Platform::Xml::XmlDocument::FromFile(dir / "final-pdr.xml"), "ipp://192.0.2.17:631/ipp/print");
        Tasks::Shared::Informations record;
        record.ModelName = "PX-M5080F";
        Tasks::Shared::MappedFileUtil::WriteInformationString("Office Net",
                                                              Tasks::Shared::SerializeYaml(record));
    }
    // The environment, the string source and the services are in place before the window is
    // loaded. The two configuration paths lie in this test's own folder, where neither file has
    // been written yet, so by default a test runs with no companion app entry and no cloud
    // settings.
    void SetUp() override
    {
        ::setenv("LUMETRA_COMPANION_CONF", (folder / "companion-app.conf").c_str(), 1);
        ::setenv("LUMETRA_CLOUD_CONF", (folder / "no-cloud.conf").c_str(), 1);
        // Pages and expectations read their texts through the same source, so a test can compare
        // against LoadString in whatever language the run uses.
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
        });
        // Drops what an earlier test left in the locator, so that this test begins with its own
        // models.
        Models::ServiceLocator::Reset();
        ViewModels::SettingsWindowServices::Process() = {&scheduler, &host,     &dialogs,
                                                         &lifetime,  &launcher, &uris};
        JobActivatedMainPage::SetAppLifetime(&lifetime);
        std::string error;
        // A failed assertion here skips the test body, but TearDown still runs and restores the
        // process state.
        ASSERT_TRUE(host.Load(error)) << error;
    }
    void TearDown() override
    {
        JobActivatedMainPage::SetAppLifetime(nullptr);
        // Must happen while the fixture still lives: the entries point to scheduler, host and the
        // recorders, which are destroyed right after TearDown.
        ViewModels::SettingsWindowServices::Process() = {};
        Models::ServiceLocator::Reset();
        // The model name helper and the printer info are singletons, so without a reset the next
        // test would see this test's printer.
        Models::ModelNameUtil::GetInstance().Reset();
        Models::PrinterInfo::GetInstance().Reset();
        Base::SetStringSource(nullptr);
        ::unsetenv("LUMETRA_COMPANION_CONF");
        ::unsetenv("LUMETRA_CLOUD_CONF");
    }

    // Null when there is no current page or when it is not a visual item, so callers check before
    // they use it.
    QQuickItem* Page() const { return qobject_cast<QQuickItem*>(host.CurrentPage()); }
    bool Shows(const char* name) const { return Page() != nullptr && Page()->objectName() == name; }
    // Searches the current page anew on each call. Do not keep the pointer across a navigation,
    // because it belongs to the page that was shown at the time of the call.
    QQuickItem* Item(const char* name) const { return FindItem(Page(), name); }
    // Does not report when the launch has finished. The result of OnLaunched is handed to Forget,
    // so a test has to wait for the page and the window size that it expects.
    void Launch(const std::string& queue)
    {
        ActivationArgs args;
        args.Arguments = queue;
        Base::Forget(app.OnLaunched(args), "test");
    }
    // Emits the button's clicked signal directly instead of sending a mouse event, so position,
    // overlap and focus play no part; only existence and visibility are checked. A failed
    // assertion leaves this helper, not the calling test.
    void Click(const char* name)
    {
        QQuickItem* item = Item(name);
        ASSERT_TRUE(item) << name;
        ASSERT_TRUE(item->isVisible()) << name;
        QMetaObject::invokeMethod(item, "clicked");
    }
    bool WindowIs(int width, int height) const
    {
        return host.Window()->width() == width && host.Window()->height() == height;
    }

    // Members are built in this order and destroyed in reverse. The folder comes first so that it
    // outlasts the window, and host precedes scheduler and app, which are given references or
    // pointers to it.
    Testing::TemporaryFolder folder{"companion-pages"};
    ShellHost host;
    QtScheduler scheduler{&host};
    App app{host, host, scheduler};
    Testing::ScriptedDialogService dialogs;
    Testing::RecordingAppLifetime lifetime;
    Testing::RecordingUriLauncher uris;
    WatchingLauncher launcher;
};

// No companion app entry exists here, so the launch page offers Next. The test goes Next, Back and
// Next again before it installs, which shows that the launch page still works after a return.
TEST_F(CompanionPagesUiTest, ALaunchForANetworkedPrinterOffersTheCompanionAppAndLeadsToItsInstaller)
{
    Launch("Office Net");
    ASSERT_TRUE(WaitFor([&] { return Shows("OpenPrintAppPageWindow") && host.Window()->isVisible(); }));
    // The window size tells the two states of the launch page apart: 500 x 380 with the offer, 448
    // x 112 while the companion app is being started.
    ASSERT_TRUE(WaitFor([&] { return WindowIs(500, 380); }));
    EXPECT_TRUE(Item("OpenPrinterAppPageNextButton")->isVisible());
    EXPECT_TRUE(Item("UsageNavigateHyperLink")->isVisible());
    EXPECT_TRUE(Item("AppTiTleBar")->isVisible());
    EXPECT_FALSE(Item("LoadingProgressRing")->isVisible());
    EXPECT_FALSE(Item("StartingPLR")->isVisible());
    Testing::SaveShot(host.Window(), "OpenPrintAppPage");

    // The usage link opens its address.
    QMetaObject::invokeMethod(Item("UsageNavigateHyperLink"), "linkActivated", Q_ARG(QString, "usage"));
    ASSERT_TRUE(WaitFor([&] { return !uris.Uris.empty(); }));
    EXPECT_EQ(uris.Uris.back(), Base::LoadString("PrinterApp", "HowToUseLinkUrl"));

    Click("OpenPrinterAppPageNextButton");
    ASSERT_TRUE(WaitFor([&] { return Shows("PLRAdvertisementPage"); }));
    ASSERT_TRUE(WaitFor([&] { return WindowIs(560, 800); }));
    // The queue name given to the launch has to travel along to the promotion, which gets it as
    // its navigation parameter.
    EXPECT_EQ(Page()->property("navigationParameter").toString(), "Office Net");
    EXPECT_TRUE(Item("AppTiTleBar")->isVisible());
    EXPECT_TRUE(Item("PLRAdvertisementBackButton")->isVisible());
    EXPECT_TRUE(Item("EnhancedPrintScanSection")->isVisible());
    // Without the support server's answer the subscription benefits stay out.
    EXPECT_FALSE(Item("ExtendedWarrantySection")->isVisible());
    EXPECT_FALSE(Item("PLRAdvertisementBusyOverlay")->isVisible());
    QQuickItem* illustration = Item("AdPageIllust");
    ASSERT_TRUE(illustration);
    // Status 1 is Image.Ready in Qt Quick. Loading may take a moment, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return illustration->property("status").toInt() == 1; }))
        << "SVG asset did not load";
    Testing::SaveShot(host.Window(), "PLRAdvertisementPage");

    Click("PLRAdvertisementBackButton");
    ASSERT_TRUE(WaitFor([&] { return Shows("OpenPrintAppPageWindow"); }));
    ASSERT_TRUE(WaitFor([&] {
        // The button is looked up again inside the wait and tested for null first, since the page
        // can be current before its button is there and visible.
        return Item("OpenPrinterAppPageNextButton") && Item("OpenPrinterAppPageNextButton")->isVisible();
    }));

    Click("OpenPrinterAppPageNextButton");
    ASSERT_TRUE(WaitFor([&] { return Shows("PLRAdvertisementPage"); }));
    Click("PLRAdvertisementInstallButton");
    ASSERT_TRUE(WaitFor([&] { return lifetime.Exits == 1; }));
    // The whole list is compared, so this also proves that neither the launch nor the steps
    // between the pages started anything before Install.
    EXPECT_EQ(launcher.CommandLines, (std::vector<std::string>{Models::PLRInvoker::InstallerCommand()}));
}

// The entry in companion-app.conf has to be written before Launch, so that the launch finds it.
// Expected are exactly two commands, first the start and then the watch, and after them one exit.
TEST_F(CompanionPagesUiTest, WithTheCompanionAppInstalledTheSmallWindowStartsItAndTheAppEnds)
{
    const fs::path program = folder / "pellora";
    WriteFile(program, "#!/bin/sh\n");
    WriteFile(folder / "companion-app.conf", "Path=" + program.string() + "\nFileVersion=15.0.2\n");
    Launch("Office Net");
    ASSERT_TRUE(WaitFor([&] { return Shows("OpenPrintAppPageWindow") && host.Window()->isVisible(); }));
    ASSERT_TRUE(WaitFor([&] { return WindowIs(448, 112); }));
    EXPECT_TRUE(Item("LoadingProgressRing")->isVisible());
    EXPECT_TRUE(Item("StartingPLR")->isVisible());
    EXPECT_FALSE(Item("AppTiTleBar")->isVisible());
    EXPECT_FALSE(Item("OpenPrinterAppPageNextButton")->isVisible());
    ASSERT_TRUE(WaitFor([&] { return launcher.CommandLines.size() == 1; }));
    // The raw string keeps its backslashes, so the quotes around the model name are expected in
    // escaped form, as \"PX-M5080F\".
    EXPECT_EQ(
        launcher.CommandLines[0],
        Models::PLRInvoker::StartAppCommand(
            program.string(), R"(--currentdevice \"PX-M5080F\" --interface net --ipaddress 192.0.2.17)"));
    Testing::SaveShot(host.Window(), "OpenPrintAppPageStarting");
    // 6 s after the start the watch; it finds the companion app up, and the app ends.
    ASSERT_TRUE(WaitFor([&] { return lifetime.Exits == 1; }, 30000));
    // An assertion rather than an expectation, because the next line reads the second entry and
    // must not run without it.
    ASSERT_EQ(launcher.CommandLines.size(), 2U);
    EXPECT_EQ(launcher.CommandLines[1], Models::PLRInvoker::WatchAppCommand("Quorvel Pellora"));
}

// With the support server offering the subscription for the printer's model,
// the promotion shows the benefits too.
TEST_F(CompanionPagesUiTest, ThePromotionShowsTheSubscriptionBenefitsWhereTheyAreOffered)
{
    // The first look at the region decides it for the process.
    ::setenv("LUMETRA_HOME_REGION", "US", 1);
    // The handler uses server inside server's own initializer. That works because it runs only
    // when a request arrives, and the address is not handed out until the server is built.
    Testing::LoopbackHttpServer server{[&server](const Testing::SeenRequest& request) {
        if (request.Target.rfind("/icons/", 0) == 0) {
            return Testing::Reply{200, {{"Content-Type", "image/png"}}, "\x89PNG-icon"};
        }
        // The icon addresses are put together from the server's own address, so fetching them
        // comes back to the branch above. Any other path gets this JSON.
        const std::string entry =
            R"({"id": "NuvapassService", "parameters": {"default_language": "en",
            "benefit_page": "https://nuvapass.test/b", "enroll_page": "https://nuvapass.test/e",
            "redirect_page": "https://nuvapass.test/r", "icons": {"pellora": ")" +
            server.Url("/icons/p.png") + R"("}, "icons_enroll": {"pellora": ")" + server.Url("/icons/e.png") +
            R"("}, "captions": {"en": "c"}, "captions_enroll": {"en": "c"},
            "service_descriptions": {"en": "d"}, "service_descriptions_enroll": {"en": "d"}}})";
        // The model in the answer is the one stored for "Office Net" by SetUpTestSuite.
        return Testing::Reply{200,
                              {{"Content-Type", "application/json"}},
                              R"({"model": "PX-M5080F", "capabilities": {"service_capabilities": [)" + entry +
                                  "]}}"};
    }};
    // The server's address is known only at run time, so the file is written after the server is
    // built. The variable then replaces the path set in SetUp, and TearDown clears it.
    WriteFile(folder / "cloud.conf", "CAP_CLIENT_HOST_PROD=" + server.Base() + "\nCAP_CLIENT_ENC_KEY_PROD=" +
                                         Testing::ProdKeyEncrypted + "\nAES_KEY=" + Testing::TestAesKey +
                                         "\nAES_IV=" + Testing::TestAesIv + "\n");
    ::setenv("LUMETRA_CLOUD_CONF", (folder / "cloud.conf").c_str(), 1);
    // Shared handlers outlive a single test, so they are reset after the settings change and again
    // at the end, when this server is about to go away.
    HttpService::ResetSharedHandlers();

    host.NavigateFrame("PLRAdvertisementPage", "Office Net");
    ASSERT_TRUE(WaitFor([&] { return Shows("PLRAdvertisementPage") && WindowIs(560, 800); }, 30000));
    host.ActivateWindow();
    const auto& localization = Tasks::Shared::Localization::GetInstance();
    const NuvapassJudgeService judge(Config::Prod, "Quorvel PX-M5080F", localization.GetCountryRegion(),
                                     localization.GetLanguage(), scheduler);
    // The expectation follows the region that is really in force. If an earlier look in this
    // process has already settled it, the variable set above changes nothing, and outside the
    // offered areas the three sections must stay hidden.
    const bool offered = judge.IsUnitedStates() || judge.IsEuropeanArea();
    EXPECT_TRUE(WaitFor([&] { return Item("ExtendedWarrantySection")->isVisible() == offered; }))
        << localization.GetCountryRegion();
    EXPECT_EQ(Item("ExclusiveOffersSection")->isVisible(), offered);
    EXPECT_EQ(Item("ExtendedWarrantyNote")->isVisible(), offered);
    EXPECT_FALSE(Item("PLRAdvertisementBusyOverlay")->isVisible());
    Testing::SaveShot(host.Window(), "PLRAdvertisementPageSubscription");
    ::unsetenv("LUMETRA_HOME_REGION");
    HttpService::ResetSharedHandlers();
}

} // namespace
} // namespace Lumetra::App
