#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Lumetra/App/App.h"
#include "Lumetra/App/PageLocations.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/LocalSettingsAccess.h"
#include "common/TestEnvironment.h"

namespace Lumetra::App {
namespace {

namespace fs = std::filesystem;
using Testing::FakeWindowService;
using Testing::ManualScheduler;
using Testing::RecordingNavigationHost;

class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all(Platform::Storage::AppData::LocalFolder() / "yaml");
        Tasks::Shared::LocalSettingsAccess::SetSectionValue(Tasks::Shared::LocalSettingsAccess::PreviewFileSection,
                                                            std::string());
    }
    void TearDown() override { Base::SetStringSource({}); }

    ActivationArgs Args(ActivationKind kind, std::string text = {})
    {
        ActivationArgs args;
        args.Kind = kind;
        args.Arguments = std::move(text);
        return args;
    }

    RecordingNavigationHost navigation;
    FakeWindowService window;
    ManualScheduler scheduler;
    App app{navigation, window, scheduler};
};

TEST_F(AppTest, EachActivationKindShowsItsFirstPage)
{
    struct Row
    {
        ActivationKind Kind;
        const char* PreviewFile;
        const char* Page;
        bool Large;
    };
    const Row rows[] = {
        {ActivationKind::PrintSupportSettingsUI, "", "SettingsActivatedMainPage", false},
        {ActivationKind::PrintSupportJobUI, "", "OpenPrintAppPage", true},
        {ActivationKind::PrintSupportJobUI, "20260101_S1.xps", "PrintPreviewPage", true},
        {ActivationKind::Other, "", "AppInfo", false},
    };
    for (const auto& row : rows) {
        RecordingNavigationHost host;
        FakeWindowService fakeWindow;
        App shell(host, fakeWindow, scheduler);
        Tasks::Shared::LocalSettingsAccess::SetSectionValue(Tasks::Shared::LocalSettingsAccess::PreviewFileSection,
                                                            std::string(row.PreviewFile));
        auto task = shell.OnActivated(Args(row.Kind, "X"));
        scheduler.Advance(std::chrono::milliseconds(10));
        ASSERT_TRUE(task.IsCompleted());
        task.Get();
        ASSERT_EQ(host.Requests.size(), 1u) << row.Page;
        EXPECT_EQ(host.Requests[0].Page, row.Page);
        EXPECT_TRUE(host.Requests[0].NewFrame);
        EXPECT_EQ(host.Requests[0].Parameter.Arguments, "X");
        EXPECT_EQ(host.WindowActivations, 1);
        EXPECT_EQ(fakeWindow.Resizes.size(), row.Large ? 1u : 0u) << row.Page;
        if (row.Large) {
            EXPECT_EQ(fakeWindow.Resizes[0], (Base::ViewSize{900, 700}));
        }
    }
}

TEST_F(AppTest, ALaterLaunchOnlyBringsTheWindowUp)
{
    auto first = app.OnLaunched(Args(ActivationKind::Launch, "Queue"));
    scheduler.Advance(std::chrono::milliseconds(10));
    first.Get();
    ASSERT_EQ(navigation.Requests.size(), 1u);
    EXPECT_EQ(navigation.Requests[0].Page, "OpenPrintAppPage");
    EXPECT_FALSE(navigation.Requests[0].NewFrame);
    EXPECT_EQ(navigation.Requests[0].Parameter.Arguments, "Queue");
    EXPECT_EQ(window.Resizes, (std::vector<Base::ViewSize>{Base::ViewSize{500, 320}}));

    auto second = app.OnLaunched(Args(ActivationKind::Launch, "Other queue"));
    scheduler.Advance(std::chrono::milliseconds(10));
    second.Get();
    EXPECT_EQ(navigation.Requests.size(), 1u);
    EXPECT_EQ(navigation.WindowActivations, 2);
}

TEST_F(AppTest, TheFrameReadsRightToLeftWhenTheStringsSaySo)
{
    Base::SetStringSource([](std::string_view map, std::string_view key) {
        return map == "Application" && key == "LayoutDirection" ? std::string("RTL") : std::string();
    });
    auto task = app.OnActivated(Args(ActivationKind::Other));
    scheduler.RunAll();
    task.Get();
    ASSERT_EQ(navigation.Requests.size(), 1u);
    EXPECT_TRUE(navigation.Requests[0].RightToLeft);
}

TEST_F(AppTest, SamplesAreCopiedOnThePoolAndAPresentFileIsNeverTouched)
{
    Lumetra::Testing::TemporaryFolder package("lumetra-package");
    fs::create_directories(package.Path() / "Assets" / "Yaml");
    for (const auto& name : app.SampleYamlList()) {
        Lumetra::Testing::WriteFile(package.Path() / "Assets" / "Yaml" / name, "sample " + name);
    }
    const char* previous = std::getenv("LUMETRA_PACKAGE_DIR");
    const std::string saved = previous ? previous : "";
    ::setenv("LUMETRA_PACKAGE_DIR", package.Path().c_str(), 1);

    const fs::path yaml = Platform::Storage::AppData::LocalFolder() / "yaml";
    fs::create_directories(yaml);
    Lumetra::Testing::WriteFile(yaml / "InkjetPrintProfiles.yml", "edited by the user");

    auto task = app.CopySampleYamlFileToLocalFolder();
    EXPECT_EQ(scheduler.PendingPool(), 1u);  // one copy at a time
    scheduler.RunAll();
    task.Get();
    ::setenv("LUMETRA_PACKAGE_DIR", saved.c_str(), 1);

    for (const auto& name : app.SampleYamlList()) {
        const std::string expected = name == "InkjetPrintProfiles.yml" ? "edited by the user" : "sample " + name;
        EXPECT_EQ(Lumetra::Testing::ReadFile(yaml / name), expected) << name;
    }
}

TEST(PageLocationsTest, PagesAndAssetsMapToTheModulesUrls)
{
    EXPECT_EQ(PageUrl("QuietModeSettingPage"), "qrc:/Lumetra/Views/DetailSettingPageViews/QuietModeSettingPage.qml");
    EXPECT_EQ(PageUrl("BasicSettingPage"), "qrc:/Lumetra/Views/SettingPageViews/BasicSettingPage.qml");
    EXPECT_EQ(PageUrl("WarningMessages"), "qrc:/Lumetra/Views/WarningPageViews/WarningMessages.qml");
    EXPECT_EQ(PageUrl("AppInfo"), "qrc:/Lumetra/Views/AppInfo.qml");
    EXPECT_EQ(PageUrl("NoSuchPage"), std::nullopt);

    EXPECT_EQ(AssetUrl("ms-appx:///Assets/Common/Printer.svg"), "qrc:/Lumetra/Assets/Common/Printer.svg");
    EXPECT_EQ(AssetUrl("ms-appx:///Assets/InformationArea/Portrait_Color_2in1.svg"),
              "image://infoarea/Portrait_Color_2in1");
    EXPECT_EQ(AssetUrl("ms-appx:///Assets/../secret"), "");
    EXPECT_EQ(AssetUrl("https://example.com/a.svg"), "");
}

}  // namespace
}  // namespace Lumetra::App

#include "Lumetra/App/JobActivatedMainPage.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/AppInfo.h"

namespace Lumetra::App {
namespace {

TEST(JobActivatedMainPageTest, ClosingTheJobWindowEndsTheApplication)
{
    Testing::RecordingAppLifetime lifetime;
    JobActivatedMainPage::SetAppLifetime(&lifetime);
    JobActivatedMainPage::CloseDialog();
    JobActivatedMainPage::SetAppLifetime(nullptr);
    JobActivatedMainPage::CloseDialog();  // no application: nothing to end
    EXPECT_EQ(lifetime.Exits, 1);
}

TEST(AppInfoTest, TheVersionTextLeavesOutTheRevision)
{
    Base::SetStringSource([](std::string_view map, std::string_view key) {
        if (map == "PrinterApp" && key == "AppName") {
            return std::string("Lumetra Printer App");
        }
        return map == "PrinterApp" && key == "Version" ? std::string("Version") : std::string();
    });
    const Models::AppInfo info;
    Base::SetStringSource({});
    EXPECT_EQ(info.AppName(), "Lumetra Printer App");
    const std::string package = Models::AppInfo::PackageVersion();  // major.minor.build.revision
    ASSERT_EQ(std::count(package.begin(), package.end(), '.'), 3);
    EXPECT_EQ(info.Version(), "Version " + package.substr(0, package.rfind('.')));
    EXPECT_EQ(Models::AppInfo().AppName(), "[Undefined!]");
}

}  // namespace
}  // namespace Lumetra::App
