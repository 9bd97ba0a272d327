/*
 * Puts one control of each kind into a real window and drives it with keys and the mouse, then
 * checks both sides: what the control shows and what the shared print ticket holds. The controls
 * are declared in QML text inside the test and bound to view models that live on the test's stack.
 * Input goes to the window and from there to the focused control, so each step first moves the
 * focus. The steps share one window and one ticket, and a later step may rely on the focus that an
 * earlier one left.
 */
#include <gtest/gtest.h>

#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <memory>

#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Doubles/ControlFixtures.h"
#include "Lumetra/Doubles/FixtureViewModels.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Shared/ScopedDataHome.h"

namespace Lumetra::App {
namespace {

using namespace Testing::Controls;
using Testing::FindItem;
using Testing::WaitFor;

// Reads the ticket itself, not the control. A missing feature or selection gives an empty string,
// so a comparison fails with a readable message instead of a crash.
std::string Selected(const std::string& feature, const std::string& ns)
{
    auto found = Models::PrintTicket::GetInstance().GetFeature(feature, ns);
    return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string();
}

// Sends one key click per character to the window, which passes it to whichever item has the
// focus. The caller has to set the focus first.
void Type(QQuickWindow* window, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        QTest::keyClick(window, *c);
    }
}

// Follows the pointers without checks, so the opened printer's ticket must have the copies
// parameter.
int Copies()
{
    return Models::PrintTicket::GetInstance()
        .GetParamInitializer("JobCopiesAllDocuments", Psk())
        ->Value()
        ->GetValueAsInteger();
}

// The ticket is a process-wide singleton, so each test opens the printer in SetUp and closes it in
// TearDown. The data home is declared first and therefore outlasts the window and the printer.
class ControlsUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host.Load(error)) << error;
        printer = Testing::ControlPrinter::Open();
    }
    void TearDown() override { Testing::ControlPrinter::Close(); }

    Testing::ScopedDataHome home;
    ShellHost host;
    QtScheduler scheduler{&host};
    std::shared_ptr<Testing::ControlPrinter> printer;
};

TEST_F(ControlsUiTest, EachControlKindFollowsItsViewModelAndRoutesItsKeys)
{
    // The view models are declared before the QML objects and so are destroyed after them. The
    // controls never outlive what they are bound to.
    OutputColorViewModel color;
    MirrorViewModel mirror;
    OrientationViewModel orientation;
    CopiesViewModel copies;
    OffsetViewModel offset;
    BrightnessViewModel brightness;
    PinViewModel pin;
    Testing::FixturePageViewModel page;
    page.ControlInterfaces = {&color, &mirror, &orientation, &copies, &offset, &brightness, &pin};
    // No navigation to a page takes place here, so the notice that a view model gets on arrival is
    // given by hand, before the controls are created.
    for (auto* control : page.ControlInterfaces) {
        control->NoticeOnNavigatedTo();
    }

    QQmlComponent component(&host.Engine());
    // The text is compiled as if it were a file at the given address, which is the base for
    // resolving relative names.
    component.setData(R"(
import QtQuick
import QtQuick.Controls
import Lumetra.Views

Column {
    property QtObject vm
    property QtObject colorVm
    property QtObject mirrorVm
    property QtObject orientationVm
    property QtObject copiesVm
    property QtObject offsetVm
    property QtObject brightnessVm
    property QtObject pinVm
    padding: 12
    spacing: 10
    width: 380
    OptionComboBox { objectName: "OutputColorComboBox"; optionVm: colorVm; pageViewModel: vm; width: 300 }
    OptionCheckBox { objectName: "MirrorCheckBox"; optionVm: mirrorVm; pageViewModel: vm }
    OptionRadioGroup { objectName: "Orientation"; optionVm: orientationVm; pageViewModel: vm }
    NumberTextBox { objectName: "CopiesNumberBox"; tag: copiesVm; pageViewModel: vm; width: 160 }
    NumberTextBox { objectName: "DuplexBookletOffsetNumberBox"; tag: offsetVm; pageViewModel: vm; width: 160 }
    OptionSlider { objectName: "Brightness"; optionVm: brightnessVm; pageViewModel: vm; width: 300 }
    OptionPasswordBox { objectName: "PINPrintPasswordBox"; optionVm: pinVm; pageViewModel: vm; width: 160 }
}
)",
                      QUrl("qrc:/Lumetra/Views/ControlsFixturePage.qml"));
    // Turns each pointer into a plain QObject pointer, the type that the QtObject properties above
    // accept.
    const auto object = [](QObject* o) { return QVariant::fromValue<QObject*>(o); };
    // Initial properties are set before the bindings are first evaluated, so a binding such as
    // optionVm: colorVm finds its view model at once instead of starting from null.
    std::unique_ptr<QObject> created(component.createWithInitialProperties({{"vm", object(&page)},
                                                                            {"colorVm", object(&color)},
                                                                            {"mirrorVm", object(&mirror)},
                                                                            {"orientationVm", object(&orientation)},
                                                                            {"copiesVm", object(&copies)},
                                                                            {"offsetVm", object(&offset)},
                                                                            {"brightnessVm", object(&brightness)},
                                                                            {"pinVm", object(&pin)}}));
    ASSERT_TRUE(created) << component.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(created.get());
    // An item is drawn and gets input only when it has a visual parent in a window. This does not
    // transfer ownership: created still deletes the item at the end of the test, while host is
    // alive.
    root->setParentItem(host.Window()->contentItem());
    // Lifts the column above siblings with a lower z, so that mouse clicks reach the controls.
    root->setZ(10);
    host.TryResizeView({420, 560});
    host.ActivateWindow();
    // Input and the picture at the end need a window that is really on the screen.
    ASSERT_TRUE(WaitFor([&] { return host.Window()->isExposed(); }));
    QQuickWindow* window = host.Window();

    QQuickItem* combo = FindItem(root, "OutputColorComboBox");
    QQuickItem* check = FindItem(root, "MirrorCheckBox");
    // A radio button's name is the group's name, an underscore and the option: Orientation and
    // Landscape give Orientation_Landscape.
    QQuickItem* landscape = FindItem(root, "Orientation_Landscape");
    QQuickItem* portrait = FindItem(root, "Orientation_Portrait");
    QQuickItem* copiesBox = FindItem(root, "CopiesNumberBox");
    QQuickItem* offsetBox = FindItem(root, "DuplexBookletOffsetNumberBox");
    QQuickItem* pinBox = FindItem(root, "PINPrintPasswordBox");
    ASSERT_TRUE(combo && check && landscape && portrait && copiesBox && offsetBox && pinBox);

    // The combo box shows the ticket's option; Down at the last option is taken
    // and changes nothing, Up selects the option before it.
    EXPECT_EQ(combo->property("currentIndex").toInt(), 2);
    // With three entries, index 2 is the last one, so Down has nowhere to go. Up then moves to
    // index 1, from Color to Grayscale.
    EXPECT_EQ(combo->property("count").toInt(), 3);
    combo->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(combo->property("currentIndex").toInt(), 2);
    EXPECT_EQ(Selected("PageOutputColor", Psk()), "Color");
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(combo->property("currentIndex").toInt(), 1);
    EXPECT_EQ(Selected("PageOutputColor", Psk()), "Grayscale");
    // The popup has stayed closed: the arrow keys change the selection directly.
    EXPECT_FALSE(combo->property("popup").value<QObject*>()->property("visible").toBool());

    // Space toggles the check box once (not once by the page and again by itself).
    check->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(check->property("checked").toBool());
    // If both the page and the box handled the key, the two toggles would cancel out and the
    // ticket would still say None.
    EXPECT_EQ(Selected("PageMirrorImage", Qvpsk()), "MirrorImageWidth");
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(check->property("checked").toBool());
    EXPECT_EQ(Selected("PageMirrorImage", Qvpsk()), "None");

    // A click on a radio button selects its option; Space on a focused one too.
    ASSERT_TRUE(Lumetra::Testing::MouseClick(landscape, Lumetra::Testing::FromLeft(10)));
    EXPECT_TRUE(landscape->property("checked").toBool());
    EXPECT_FALSE(portrait->property("checked").toBool());
    EXPECT_EQ(Selected("PageOrientation", Psk()), "Landscape");
    // Focus alone must not select, so the option changes with the Space that follows. Landscape
    // was chosen just before, which makes the change back to Portrait visible.
    portrait->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(portrait->property("checked").toBool());
    EXPECT_EQ(Selected("PageOrientation", Psk()), "Portrait");

    // Up in the copies box steps the copies through the view model in its Tag.
    copiesBox->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Up);
    // Two steps up give 3 and one step down gives 2, so a key press moves the number by one. The
    // first check covers the box, the others the ticket.
    EXPECT_EQ(copiesBox->property("text").toString(), "3");
    EXPECT_EQ(Copies(), 3);
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(Copies(), 2);

    // A length typed and committed: cut to one decimal, micrometres in the ticket.
    offsetBox->forceActiveFocus();
    // With the cursor at the end, four Backspaces clear a text of up to four characters; any
    // beyond its length do nothing. A longer starting text would leave characters in front of the
    // typed ones.
    offsetBox->setProperty("cursorPosition", offsetBox->property("text").toString().size());
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Backspace);
    Type(window, "12.345");
    // Leaving the box is what commits the typed text. It also gives the PIN box the focus that the
    // typing further down depends on.
    pinBox->forceActiveFocus();
    // The digits after the first decimal are dropped: 12.345 becomes 12.3, and 12.3 mm times 1000
    // is the 12300 micrometres expected in the ticket.
    EXPECT_EQ(offsetBox->property("text").toString(), "12.3");
    EXPECT_EQ(Models::PrintTicket::GetInstance()
                  .GetParamInitializer("JobDuplexBookletOffset", Qvpsk())
                  ->Value()
                  ->GetValueAsInteger(),
              12300);

    // The PIN box keeps four digits and hides them.
    Type(window, "12a345");
    // Of the typed 12a345 the letter is refused and 1, 2, 3 and 4 fill the box, so the 5 no longer
    // fits. The view model and the box must agree.
    EXPECT_EQ(pin.Password(), "1234");
    EXPECT_EQ(pinBox->property("text").toString(), "1234");
    // Echo mode 2 is TextInput.Password in Qt Quick, which shows mask characters while the text
    // property still returns the digits.
    EXPECT_EQ(pinBox->property("echoMode").toInt(), 2);

    Testing::SaveShot(window, "SettingControls");
}

}  // namespace
}  // namespace Lumetra::App
