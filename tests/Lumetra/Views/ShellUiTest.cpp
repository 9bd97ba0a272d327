#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <memory>

#include "Lumetra/App/App.h"
#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/QtDialogService.h"
#include "Lumetra/App/Shell/QtPickerService.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Doubles/FixtureViewModels.h"
#include "Lumetra/Support/UiTestSupport.h"

namespace Lumetra::App {
namespace {

using Testing::FindItem;
using Testing::WaitFor;

class ShellUiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host.Load(error)) << error;
    }

    QQuickItem* Page() const { return qobject_cast<QQuickItem*>(host.CurrentPage()); }

    ShellHost host;
    QtScheduler scheduler{&host};
    App app{host, host, scheduler};
};

TEST_F(ShellUiTest, AnInformationActivationShowsAppInfoWithItsText)
{
    ActivationArgs args;
    args.Kind = ActivationKind::Other;
    args.Arguments = "X";
    Base::Forget(app.OnActivated(args), "test");
    ASSERT_TRUE(WaitFor([&] { return Page() != nullptr && host.Window()->isVisible(); }));
    EXPECT_EQ(Page()->objectName(), "AppInfo");
    QQuickItem* family = FindItem(Page(), "PackageFamilyNameTextBox");
    QQuickItem* printer = FindItem(Page(), "PrinterNameTextBox");
    ASSERT_TRUE(family && printer);
    EXPECT_EQ(family->property("text").toString(), "Lumetra");
    EXPECT_EQ(printer->property("text").toString(), "X");
    EXPECT_TRUE(printer->isVisible());
    // The picture of the page is one of the package's SVG assets.
    QQuickItem* logo = FindItem(Page(), "AppInfoLogo");
    ASSERT_TRUE(logo);
    EXPECT_TRUE(WaitFor([&] { return logo->property("status").toInt() == 1; })) << "SVG asset did not load";
    Testing::SaveShot(host.Window(), "AppInfo");

    // Without a text only the family name shows.
    args.Arguments.clear();
    Base::Forget(app.OnActivated(args), "test");
    ASSERT_TRUE(WaitFor([&] { return Page() && FindItem(Page(), "PrinterNameTextBox") != printer; }));
    EXPECT_FALSE(FindItem(Page(), "PrinterNameTextBox")->isVisible());
}

TEST_F(ShellUiTest, ARightToLeftFrameMirrorsItsPage)
{
    ActivationArgs args;
    args.Kind = ActivationKind::Other;
    args.Arguments = "RTL";
    host.ShowInNewFrame("AppInfo", args, true);
    host.ActivateWindow();
    ASSERT_TRUE(WaitFor([&] { return Page() != nullptr; }));
    QQuickItem* logo = FindItem(Page(), "AppInfoLogo");
    ASSERT_TRUE(logo);
    ASSERT_TRUE(WaitFor([&] { return logo->x() > host.Window()->width() / 2.0; }));
    Testing::SaveShot(host.Window(), "AppInfoRightToLeft");
}

// A setting page's controls over a fixture page view model: the keys and edits go
// through the shared control handlers to the option view models.
TEST_F(ShellUiTest, KeysAndEditsOfThePageControlsReachTheirViewModels)
{
    Testing::FixturePageViewModel page;
    Testing::FixtureControlViewModel color("PageOutputColor", "Color");
    Testing::FixtureControlViewModel collate("DocumentCollate", "Collate");
    Testing::FixtureControlViewModel copies("JobCopiesAllDocuments", "Copies");
    page.ControlInterfaces = {&color, &collate, &copies};

    QQmlComponent component(&host.Engine());
    component.setData(R"(
import QtQuick
import QtQuick.Controls
import Lumetra.Views

Column {
    property QtObject vm
    property QtObject copiesVm
    padding: 12
    spacing: 8
    OptionComboBox { objectName: "OutputColorComboBox"; header: "Color"; pageViewModel: vm; model: ["Color", "Mono"] }
    OptionCheckBox { objectName: "CollateCheckBox"; text: "Collate"; pageViewModel: vm }
    NumberTextBox { objectName: "CopiesNumberBox"; tag: copiesVm; pageViewModel: vm; text: "1" }
}
)",
                      QUrl("qrc:/Lumetra/Views/FixturePage.qml"));
    std::unique_ptr<QObject> created(
        component.createWithInitialProperties({{"vm", QVariant::fromValue<QObject*>(&page)},
                                               {"copiesVm", QVariant::fromValue<QObject*>(&copies)}}));
    ASSERT_TRUE(created) << component.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(created.get());
    root->setParentItem(host.Window()->contentItem());
    root->setZ(10);
    host.TryResizeView({420, 240});
    host.ActivateWindow();
    ASSERT_TRUE(WaitFor([&] { return host.Window()->isExposed(); }));
    QQuickWindow* window = host.Window();

    QQuickItem* combo = FindItem(root, "OutputColorComboBox");
    QQuickItem* check = FindItem(root, "CollateCheckBox");
    QQuickItem* box = FindItem(root, "CopiesNumberBox");
    ASSERT_TRUE(combo && check && box);

    combo->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(color.Steps, 1);
    EXPECT_EQ(combo->property("currentIndex").toInt(), 0) << "the combo box handled Down itself";

    check->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(collate.Checked);
    EXPECT_EQ(collate.Calls, std::vector<std::string>{"CheckKey"});
    EXPECT_FALSE(check->property("checked").toBool()) << "the check box toggled itself as well";

    box->forceActiveFocus();
    box->setProperty("cursorPosition", 1);
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(copies.Steps, 1);
    QTest::keyClick(window, Qt::Key_2);
    QTest::keyClick(window, Qt::Key_3);
    EXPECT_EQ(copies.Calls, (std::vector<std::string>{"TextKey", "Changing:12", "Changing:123"}));
    check->forceActiveFocus();
    EXPECT_EQ(copies.Calls.back(), "Changed:123");
    EXPECT_TRUE(check->hasActiveFocus());

    Testing::SaveShot(window, "FixtureSettingControls");
}

TEST_F(ShellUiTest, ThePickerOpensOverTheWindowAndACancelGivesNothing)
{
    host.ActivateWindow();
    QtPickerService pickers(host.Engine(), host.Window());
    EXPECT_EQ(QtPickerService::NameFilter({".png", ".jpg"}), "(*.png *.jpg)");

    auto cancelled = pickers.PickSingleFileAsync({Base::PickerLocation::PicturesLibrary, {".png", ".jpg"}});
    ASSERT_NE(pickers.OpenDialog(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return pickers.OpenDialog()->property("visible").toBool(); }));
    Testing::SaveShot(host.Window(), "FilePicker");
    QMetaObject::invokeMethod(pickers.OpenDialog(), "reject");
    ASSERT_TRUE(WaitFor([&] { return cancelled.IsCompleted(); }));
    EXPECT_EQ(cancelled.Get(), std::nullopt);

    auto folder = pickers.PickSingleFolderAsync(Base::PickerLocation::DocumentsLibrary);
    ASSERT_NE(pickers.OpenDialog(), nullptr);
    QMetaObject::invokeMethod(pickers.OpenDialog(), "reject");
    ASSERT_TRUE(WaitFor([&] { return folder.IsCompleted(); }));
    EXPECT_EQ(folder.Get(), std::nullopt);
    EXPECT_EQ(pickers.OpenDialog(), nullptr);
}

TEST_F(ShellUiTest, OneNoticeIsOpenAtATimeAndAnswersByHowItCloses)
{
    host.ActivateWindow();
    QtDialogService dialogs(host.Engine(), host.Window());

    auto pressed = dialogs.ShowNoticeAsync("Wrong PIN", "Enter four digits.", "OK");
    ASSERT_NE(dialogs.OpenDialog(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return dialogs.OpenDialog()->property("opened").toBool(); }));
    auto* overlay =
        qobject_cast<QQuickItem*>(dialogs.OpenDialog()->property("contentItem").value<QObject*>());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->property("text").toString(), "Enter four digits.");
    EXPECT_EQ(dialogs.OpenDialog()->property("title").toString(), "Wrong PIN");
    auto* footer = qobject_cast<QQuickItem*>(dialogs.OpenDialog()->property("footer").value<QObject*>());
    ASSERT_TRUE(footer);
    ASSERT_TRUE(WaitFor(
        [&] { return footer->height() > 0 && dialogs.OpenDialog()->property("opacity").toReal() == 1.0; }));
    Testing::SaveShot(host.Window(), "NoticeDialog");

    // A second dialog while one is open fails; the open one stays.
    auto second = dialogs.ShowNoticeAsync("Other", "Other", "OK");
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_THROW(second.Get(), Base::DialogAlreadyOpenError);
    EXPECT_FALSE(pressed.IsCompleted());

    QQuickItem* button = FindItem(footer, "NoticePrimaryButton");
    ASSERT_TRUE(button);
    QMetaObject::invokeMethod(button, "clicked");
    ASSERT_TRUE(WaitFor([&] { return pressed.IsCompleted(); }));
    EXPECT_EQ(pressed.Get(), Base::ContentDialogResult::Primary);
    EXPECT_EQ(dialogs.OpenDialog(), nullptr);

    // Closed from the code (or by Escape), a notice answers none; then the next may open.
    struct Row
    {
        const char* Case;
        std::function<void(QObject*)> Close;
    };
    const Row rows[] = {
        {"hidden", [&](QObject*) { dialogs.HideOpenDialog(); }},
        {"escape", [&](QObject*) { QTest::keyClick(host.Window(), Qt::Key_Escape); }},
    };
    for (const auto& row : rows) {
        auto notice = dialogs.ShowNoticeAsync("Title", "Text", "OK");
        ASSERT_NE(dialogs.OpenDialog(), nullptr) << row.Case;
        ASSERT_TRUE(WaitFor([&] { return dialogs.OpenDialog()->property("opened").toBool(); })) << row.Case;
        row.Close(dialogs.OpenDialog());
        ASSERT_TRUE(WaitFor([&] { return notice.IsCompleted(); })) << row.Case;
        EXPECT_EQ(notice.Get(), Base::ContentDialogResult::None) << row.Case;
    }
}

TEST_F(ShellUiTest, APagesViewModelLivesExactlyAsLongAsThePage)
{
    host.ActivateWindow();
    auto viewModel = std::make_unique<Testing::FixturePageViewModel>();
    QPointer<QObject> watched = viewModel.get();
    ASSERT_TRUE(host.ShowPageWithViewModel("SettingsActivatedMainPage", std::move(viewModel)));
    ASSERT_TRUE(Page());
    EXPECT_EQ(Page()->property("vm").value<QObject*>(), watched.data());
    EXPECT_EQ(QQmlEngine::objectOwnership(watched.data()), QQmlEngine::CppOwnership);

    ActivationArgs args;
    args.Kind = ActivationKind::Other;
    host.NavigateCurrentFrame("AppInfo", args, false);
    EXPECT_TRUE(WaitFor([&] { return watched.isNull(); })) << "the left page's view model is still alive";
    EXPECT_EQ(Page()->objectName(), "AppInfo");
}

// A binding error in a page fails the test that shows it.
TEST_F(ShellUiTest, AQmlWarningFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            QQmlComponent component(&host.Engine());
            component.setData("import QtQuick\nItem { width: missingModel.count }\n",
                              QUrl("qrc:/Lumetra/Views/BrokenFixture.qml"));
            std::unique_ptr<QObject> created(component.create());
        },
        "QML warning");
}

// The QML bridges serve every window the process opens, not only the first one:
// a window made after another was closed still routes keys and converts values.
TEST(ShellBridgesUiTest, EveryEngineOfTheProcessReachesTheBridges)
{
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        ShellHost host;
        QQmlComponent component(&host.Engine());
        component.setData(R"(
import QtQml
import Lumetra.Shell
QtObject {
    readonly property bool routes: typeof ControlBridge.keyDown === "function"
    readonly property bool converts: Converters.enumToBoolean("QuietModeType", 2, "ON")
}
)",
                          QUrl("qrc:/Lumetra/Views/BridgesProbe.qml"));
        std::unique_ptr<QObject> probe(component.create());
        ASSERT_TRUE(probe) << component.errorString().toStdString();
        EXPECT_TRUE(probe->property("routes").toBool());
        EXPECT_TRUE(probe->property("converts").toBool());
    }
}

} // namespace
} // namespace Lumetra::App
