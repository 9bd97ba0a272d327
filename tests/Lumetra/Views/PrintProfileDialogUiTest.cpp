// The print-profile add-and-edit dialog over the window's overlay: Save stays
// off while the name is not valid, the error text waits for the user to type,
// and Save hands the name and picture to the caller.
#include <gtest/gtest.h>

#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <memory>
#include <string>

#include "Lumetra/App/Shell/QtDialogService.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"

namespace Lumetra::App {
namespace {

using Base::ContentDialogResult;
using Testing::FindItem;
using Testing::WaitFor;
using ViewModels::PrintProfilesSettingPageViewModel;

// Fixture that opens the dialog through the real dialog service and drives it with key and mouse
// events. The task returned on opening stays pending until a button closes the dialog, so each
// test opens, waits with WaitShown, acts, and then waits for the task.
class PrintProfileDialogUiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The print ticket and the service locator are shared by the whole process, so they are
        // reset before the host loads and no test sees another's profile data.
        Models::PrintTicket::GetInstance().Reset();
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices(&Models::ConfigureServices);
        std::string error;
        ASSERT_TRUE(host.Load(error)) << error;
        // The service needs the engine and the window, which are ready only after the load; that
        // is why it is held by pointer and not built with the fixture.
        dialogs = std::make_unique<QtDialogService>(host.Engine(), host.Window());
        host.ActivateWindow();
        host.TryResizeView({900, 700});
        ASSERT_TRUE(WaitFor([&] { return host.Window()->isExposed(); }));
    }
    void TearDown() override
    {
        // The service goes first, while the host's engine and window that it was given still
        // exist.
        dialogs.reset();
        Models::ServiceLocator::Reset();
    }

    // Null when no dialog is open, which the tests also use to check that it has closed.
    QObject* Open() const { return dialogs->OpenDialog(); }
    // Finds a named part of the open dialog, such as its footer. The result is null when the
    // property is missing or is not an item; a dialog must be open.
    QQuickItem* Part(const char* name) const
    {
        return qobject_cast<QQuickItem*>(Open()->property(name).value<QObject*>());
    }
    // Being open is not enough: the dialog must be fully opaque and its footer must have a height,
    // or a click could miss its buttons and a saved shot could show it half faded.
    void WaitShown() const
    {
        ASSERT_NE(Open(), nullptr);
        ASSERT_TRUE(WaitFor([&] {
            return Open()->property("opened").toBool() && Open()->property("opacity").toReal() == 1.0 &&
                   Part("footer") != nullptr && Part("footer")->height() > 0;
        }));
    }
    // Sends one key click per character, so the name is checked after each one as for a real user.
    // Keys go to the window and reach the focused item, hence the focus first. Only Latin-1
    // characters can be typed this way.
    void Type(QQuickItem* box, const QString& text) const
    {
        box->forceActiveFocus();
        for (const QChar c : text) {
            QTest::keyClick(host.Window(), c.toLatin1());
        }
    }
    // Select all and one Backspace empty the box in a single edit, with no shorter names in
    // between.
    void ClearText(QQuickItem* box) const
    {
        box->forceActiveFocus();
        QTest::keyClick(host.Window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(host.Window(), Qt::Key_Backspace);
    }

    ShellHost host;
    std::unique_ptr<QtDialogService> dialogs;
};

// The name passes through empty, valid, empty again, one character too long and valid again, and
// Save and the error text are checked at each stop.
TEST_F(PrintProfileDialogUiTest, SaveStaysOffOnAnEmptyNameAndTheErrorWaitsForTyping)
{
    auto shown = dialogs->ShowPrintProfileDialogAsync(Base::PrintProfileRoute::Add, 0);
    WaitShown();
    QQuickItem* page = FindItem(Part("contentItem"), "PrintProfilesAddAndEditPage");
    ASSERT_TRUE(page);
    QQuickItem* box = FindItem(page, "PrintProfilesTitleTextBox");
    QQuickItem* error = FindItem(page, "PrintProfilesTitleErrorText");
    QQuickItem* icons = FindItem(page, "PrintProfilesIconComboBox");
    // Save belongs to the dialog's footer and not to the page, so it is looked for there.
    QQuickItem* save = FindItem(Part("footer"), "PrimaryButton");
    ASSERT_TRUE(box && error && icons && save);
    EXPECT_EQ(save->property("text").toString().toStdString(), Base::LoadString("Settings", "Save"));

    // An empty name: Save off at once, the error text hidden.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(error->opacity(), 0.0);
    EXPECT_EQ(icons->property("currentIndex").toInt(), 0) << "the star of a new profile";
    Testing::SaveShot(host.Window(), "PrintProfilesAddAndEditDialog-Add");

    Type(box, "Office");
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(error->opacity(), 0.0);
    ClearText(box);
    ASSERT_TRUE(WaitFor([&] { return !save->isEnabled(); }));
    EXPECT_EQ(error->opacity(), 1.0) << "typed away to nothing: the error shows";
    EXPECT_EQ(error->property("text").toString().toStdString(), Base::LoadString("TextBoxError", "EmptyInput"));
    // 49 characters are the longest valid name. As they are typed singly, the 49th is still
    // stored, while the 50th stays in the box but turns Save off.
    Type(box, QString(50, 'x'));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(error->opacity(), 1.0);
    Testing::SaveShot(host.Window(), "PrintProfilesAddAndEditDialog-TooLong");
    EXPECT_EQ(PrintProfilesSettingPageViewModel::ProfileTitleText(), std::string(49, 'x'))
        << "the last valid name is kept";
    // Removing one character brings the box back to 49, so Save must return without anything being
    // typed anew.
    QTest::keyClick(host.Window(), Qt::Key_Backspace);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(error->opacity(), 0.0);

    ASSERT_TRUE(Testing::MouseClick(save));
    // The result is read only after the task has completed.
    ASSERT_TRUE(WaitFor([&] { return shown.IsCompleted(); }));
    EXPECT_EQ(shown.Get(), ContentDialogResult::Primary);
    EXPECT_EQ(PrintProfilesSettingPageViewModel::TrimmedTitle(), std::string(49, 'x'));
    EXPECT_EQ(PrintProfilesSettingPageViewModel::ProfileIconPath(), PrintProfilesSettingPageViewModel::DefaultProfileIcon);
    EXPECT_EQ(Open(), nullptr);
}

// The dialog's first line names what it does: a new profile from the current
// settings when adding, the changed name and picture when editing, whichever
// the dialog opened before.
TEST_F(PrintProfileDialogUiTest, TheFirstLineFollowsAddOrEdit)
{
    // A way to open the dialog and the key of the text expected on its first line.
    struct Row
    {
        Base::PrintProfileRoute Route;
        const char* Key;
    };
    // Add comes again after Edit to catch a line that is set once and then kept from the dialog
    // before.
    const Row rows[] = {{Base::PrintProfileRoute::Add, "Description3"},
                        {Base::PrintProfileRoute::Edit, "Description1"},
                        {Base::PrintProfileRoute::Add, "Description3"}};
    // If both texts were the same, the loop below would pass whichever line was shown.
    ASSERT_NE(Base::LoadString("AddAndEditPrintProfile", "Description1"),
              Base::LoadString("AddAndEditPrintProfile", "Description3"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Key);
        auto shown = dialogs->ShowPrintProfileDialogAsync(row.Route, 0);
        WaitShown();
        QQuickItem* page = FindItem(Part("contentItem"), "PrintProfilesAddAndEditPage");
        ASSERT_TRUE(page);
        QQuickItem* line = FindItem(page, "PrintProfilesTitle");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->property("text").toString().toStdString(),
                  Base::LoadString("AddAndEditPrintProfile", row.Key));
        if (row.Route == Base::PrintProfileRoute::Edit) {
            Testing::SaveShot(host.Window(), "PrintProfilesAddAndEditDialog-Edit");
        }
        QQuickItem* close = FindItem(Part("footer"), "CloseButton");
        ASSERT_TRUE(close && close->isVisible());
        ASSERT_TRUE(Testing::MouseClick(close));
        // The old dialog must be gone as well as answered, or the next round could find it through
        // Open and check its text.
        ASSERT_TRUE(WaitFor([&] { return shown.IsCompleted() && Open() == nullptr; }));
    }
}

} // namespace
} // namespace Lumetra::App
