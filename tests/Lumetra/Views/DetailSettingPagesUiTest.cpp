// The detail pages of the settings window, each loaded by its URL with a new page
// view model from the container over a settings session of each project printer:
// their named elements, their frame over the page view model, key and text
// routing on the real pages, the PIN box following its view model, and Save and
// Cancel of the two-sided and booklet page. A picture of every page that the
// printer offers goes to build/ui-shots.
#include <gtest/gtest.h>

#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/App/PageLocations.h"
#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/SecurePrint.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Lumetra/ViewModels/DuplexBookletSettingPagesViewModel.h"
#include "Lumetra/ViewModels/OtherDetailSettingPageViewModels.h"
#include "Lumetra/ViewModels/SecurePrintSettingPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedColorSettingPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedColorViewModels.h"
#include "Lumetra/Models/UserDefinedColor.h"
#include "Lumetra/ViewModels/SettingPagesSupport.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestPrinter.h"

namespace Lumetra::App {
namespace {

namespace fs = std::filesystem;
namespace VM = Lumetra::Base::ViewModel;
using Testing::FindItem;
using Testing::PageMoveRecorder;
using Testing::Shared;
using Testing::StartedSettings;
using Testing::TestPrinter;
using Testing::WaitFor;
using namespace Lumetra::ViewModels;

using PageFactory = std::function<std::unique_ptr<VM::BaseSettingPageViewModel>()>;

// A new page view model from the container, as the window's frame gets one.
template <class T> PageFactory FromContainer()
{
    // The lambda captures nothing, since the type is fixed by the template argument. Each call
    // asks the container again and hands the result over as a unique_ptr to the base class, so the
    // caller owns the view model and decides when it goes.
    return [] { return std::unique_ptr<VM::BaseSettingPageViewModel>(
                    Models::ServiceLocator::Instance().CreateService<T>()); };
}

// Kept apart from the rows because these names are the same on each page of the table. The first
// test appends them to a row's own names before it looks the elements up.
std::vector<const char*> Breadcrumb()
{
    return {"BreadCrumbarItem1", "BreadCrumbarFontIcon1", "BreadCrumbarItem2"};
}

// One page of the table: how to create it and which of its items the first test reads. The button
// and title names are stored rather than built from the class name, because they do not follow it
// everywhere: AdvancedColorSettingsPage has its title in AdvancedColorSettingPageTitle.
struct PageRow
{
    // Serves twice: Show turns it into the page's URL, and the first test expects it as the
    // objectName of the page's root item.
    const char* ClassName;
    // Called when the page is shown, not when the table is built, so the static table holds no
    // view model and a page shown twice gets two different ones.
    PageFactory Create;
    // The named elements of the page, its frame's included.
    std::vector<const char*> Elements;
    // The item whose text has to equal the view model's TitleText. It is listed in Elements as
    // well, so a missing title fails there by name.
    const char* Title;
    const char* SaveButton;
    const char* CancelButton;
};

// The table behind the first test. A new page needs a row here to have its elements and frame
// checked; the colour page has no row and is covered by its own test at the end.
const std::vector<PageRow>& Pages()
{
    // Built at the first call and shared by the runs for the different printers. It stays const,
    // so a test that wants to extend a row's list has to copy it first.
    static const std::vector<PageRow> rows = {
        {"ReduceUnevenLinesSettingPage",
         FromContainer<ReduceUnevenLinesSettingPageViewModel>(),
         {"ReduceUnevenLinesSettingPageGrid", "ReduceUnevenLinesSettingPageScrollViewer",
          "ReduceUnevenLinesSettingPageSaveButton", "ReduceUnevenLinesSettingPageCancelButton",
          "ReduceUnevenLinesHeader", "ReduceUnevenLinesLargeCheckBox", "ReduceUnevenLinesStandardCheckBox",
          "ReduceUnevenLinesOtherCheckBox", "ReduceUnevenLinesSettingPageDefaultButton",
          "ReduceUnevenLinesSettingPageTitle"},
         "ReduceUnevenLinesSettingPageTitle", "ReduceUnevenLinesSettingPageSaveButton",
         "ReduceUnevenLinesSettingPageCancelButton"},
        {"ImprovePrintOutputSettingPage",
         FromContainer<ImprovePrintOutputSettingPageViewModel>(),
         {"ImprovePrintOutputSettingPageGrid", "ImprovePrintOutputSettingPageScrollViewer",
          "ImprovePrintOutputSettingPageSaveButton", "ImprovePrintOutputSettingPageCancelButton",
          "ImprovePrintOutputSettingUseDeviceSettingsRadioButton", "ImprovePrintOutputSettingOffRadioButton",
          "ImprovePrintOutputSettingReducePaperCurlRadioButton",
          "ImprovePrintOutputSettingImproveTonerFixingRadioButton", "ImprovePrintOutputSettingPageDefaultButton",
          "ImprovePrintOutputSettingPageTitle"},
         "ImprovePrintOutputSettingPageTitle", "ImprovePrintOutputSettingPageSaveButton",
         "ImprovePrintOutputSettingPageCancelButton"},
        {"DensityAdjustmentSettingPage",
         FromContainer<DensityAdjustmentSettingPageViewModel>(),
         {"DensityAdjustmentSettingPageGrid", "DensityAdjustmentSettingPageScrollViewer",
          "DensityAdjustmentSettingPageSaveButton", "DensityAdjustmentSettingPageCancelButton",
          "DensityAdjustmentCheckBox", "DensityAdjustmentSettingPageDefaultButton", "DensityAdjustmentLevelSlider",
          "DensityAdjustmentSettingPageTitle"},
         "DensityAdjustmentSettingPageTitle", "DensityAdjustmentSettingPageSaveButton",
         "DensityAdjustmentSettingPageCancelButton"},
        {"ReduceSmudgeSettingPage",
         FromContainer<ReduceSmudgeSettingPageViewModel>(),
         {"ReduceSmudgeSettingPageGrid", "ReduceSmudgeSettingPageScrollViewer", "ReduceSmudgeSettingPageSaveButton",
          "ReduceSmudgeSettingPageCancelButton", "ReduceSmudgeCheckBox", "ReduceSmudgeSettingPageDefaultButton",
          "ReduceSmudgeLevelHeader", "ReduceSmudgeLevelSlider", "ReduceSmudgeSettingPageTitle"},
         "ReduceSmudgeSettingPageTitle", "ReduceSmudgeSettingPageSaveButton", "ReduceSmudgeSettingPageCancelButton"},
        {"QuietModeSettingPage",
         FromContainer<QuietModeSettingPageViewModel>(),
         {"QuietModeSettingPageGrid", "QuietModeSettingPageScrollViewer", "QuietModeSettingPageSaveButton",
          "QuietModeSettingPageCancelButton", "QuietModeSettingDevSettingRadioButton",
          "QuietModeSettingOnRadioButton", "QuietModeSettingPageDefaultButton", "QuietModeSettingPageTitle"},
         "QuietModeSettingPageTitle", "QuietModeSettingPageSaveButton", "QuietModeSettingPageCancelButton"},
        {"AdvancedColorSettingsPage",
         FromContainer<AdvancedColorSettingsPageViewModel>(),
         {"AdvancedColorSettingPageGrid", "AdvancedColorSettingPageScrollViewer", "AdvancedColorSettingPageSaveButton",
          "AdvancedColorSettingPageCancelButton", "BiDirectionalCheckBox", "AdvancedColorSettingPageDefaultButton",
          "AdvancedColorSettingPageTitle"},
         "AdvancedColorSettingPageTitle", "AdvancedColorSettingPageSaveButton", "AdvancedColorSettingPageCancelButton"},
        {"DuplexBookletSettingPage",
         FromContainer<DuplexBookletSettingPagesViewModel>(),
         {"DuplexSettingGrid",
          "DuplexBookletDetailSettingPageSaveButton",
          "DuplexBookletDetailSettingPageCancelButton",
          "DuplexBookletDetailSettingPageScrollViewer",
          "BookletPrintingMethodRadioButton",
          "DuplexBookletSettingPageOffsetBoxStackPanel",
          "DuplexBookletDetailSettingPageDefaultButton",
          "DuplexBookletOffsetCheckBox",
          "DuplexBookletOffsetUnitStackPanel",
          "DuplexBookletOffsetUnitRadioButton",
          "DuplexBookletOffsetNumberBoxStackPanel",
          "DuplexBookletOffsetNumberBoxContent",
          "DuplexBookletOffsetNumberBox",
          "DuplexBookletOffsetNumberBoxOutofRangeMessage",
          "DuplexBookletOffsetUnitRadioButtonHeader",
          "DuplexBookletUnitMmRadioButton",
          "DuplexBookletUnitInchRadioButton",
          "DivideIntoSetsNumberStackPanel",
          "DivideIntoSetsNumberNumberBoxOutofRangeMessage",
          "BookletDivideSheetsNumberBox",
          "DivideIntoSetsNumberNumberBoxContent",
          "BookletPrintingMethodHeader",
          "BookletPrintingMethodComboBox",
          "DuplexBookletBindTypeHeader",
          "DuplexBookletTypeComboBox",
          "DuplexBookletDetailSettingPageTitle"},
         "DuplexBookletDetailSettingPageTitle", "DuplexBookletDetailSettingPageSaveButton",
         "DuplexBookletDetailSettingPageCancelButton"},
        {"SecurePrintSettingPage",
         FromContainer<SecurePrintSettingPageViewModel>(),
         {"SecurePrintSettingPageGrid", "SecurePrintSettingPageSaveButton", "SecurePrintSettingPageCancelButton",
          "PINPrintCheckBox", "PINPrintPasswordHeader", "PINPrintPassErrorText", "PINPrintPasswordBox",
          "PINPrintPasswordRevealToggleButton", "SecurePrintSettingPageTitle"},
         "SecurePrintSettingPageTitle", "SecurePrintSettingPageSaveButton", "SecurePrintSettingPageCancelButton"},
        {"DocumentPositionAdjustmentSettingPage",
         FromContainer<DocumentPositionAdjustmentSettingPageViewModel>(),
         {"DocumentPositionAdjustmentSettingPageGrid",
          "DocumentPositionAdjustmentSettingPageScrollViewer",
          "DocumentPositionAdjustmentSettingPageSaveButton",
          "DocumentPositionAdjustmentSettingPageCancelButton",
          "DocumentPositionAdjustmentUnitRadioButton",
          "DocumentPositionAdjustmentXNumberBoxStackPanel",
          "DocumentPositionAdjustmentYNumberBoxStackPanel",
          "DocumentPositionAdjustmentSettingPageDefaultButton",
          "DocumentPositionAdjustmentYNumberBoxContent",
          "DocumentPositionAdjustmentYNumberBox",
          "DocumentPositionAdjustmentYNumberBoxOutofRangeMessage",
          "DocumentPositionAdjustmentXNumberBoxContent",
          "DocumentPositionAdjustmentXNumberBox",
          "DocumentPositionAdjustmentXNumberBoxOutofRangeMessage",
          "DocumentPositionAdjustmentUnitRadioButtonHeader",
          "DocumentPositionAdjustmentUnitMmRadioButton",
          "DocumentPositionAdjustmentUnitInchRadioButton",
          "DocumentPositionAdjustmentSettingPageitle"},
         "DocumentPositionAdjustmentSettingPageitle", "DocumentPositionAdjustmentSettingPageSaveButton",
         "DocumentPositionAdjustmentSettingPageCancelButton"},
    };
    return rows;
}

// Reads the choice from the print ticket itself, not from a view model, so a test sees what an
// edit really wrote. A feature that is not in the ticket and a feature without a selected option
// both give an empty string.
std::string TicketSelection(const std::string& feature, const std::string& ns)
{
    const auto found = Models::PrintTicket::GetInstance().GetFeature(feature, ns);
    return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string();
}

// The interface is no QObject, so the cast goes across to the object's other base. A null pointer
// or a control that is no QObject counts as not shown, and so does an object without an IsVisible
// property, because an invalid QVariant converts to false.
bool ShownOption(VM::IViewModel* control)
{
    auto* object = dynamic_cast<QObject*>(control);
    return object != nullptr && object->property("IsVisible").toBool();
}

// A PIN the printer takes: as many digits as its PIN length.
std::string ValidPin()
{
    std::string pin;
    for (std::int64_t i = 0; i < Shared<Models::PINPrintPass>()->MaxLength; ++i) {
        // Runs through the even digits and starts over after four: i = 0, 1, 2, 3 give 2, 4, 6, 8,
        // and i = 4 gives (4 * 2) % 8 = 0, so 2 again. A length of 4 makes 2468 and a length of 7
        // makes 2468246.
        pin += static_cast<char>('2' + (i * 2) % 8);
    }
    return pin;
}

// Runs a test against one printer profile, whose path is the test parameter. SetUp loads the shell
// and then starts the settings session; Show puts one page at a time over the shell's content and
// keeps it, with its view model, until the next Show or Leave. Item pointers found on a page are
// therefore dead after the next Show and have to be looked up again.
class DetailSettingPagesUiTest : public ::testing::TestWithParam<fs::path>
{
  protected:
    void SetUp() override
    {
        std::string error;
        // A failed assertion here ends SetUp and the test body does not run, but TearDown still
        // does. It copes with that, since resetting an empty pointer does nothing.
        ASSERT_TRUE(host.Load(error)) << error;
        settings = std::make_unique<StartedSettings>(GetParam());
        // Show gives a page the size of the window's content at that moment, so this size has to
        // be set before the first page and decides the layout and the pictures.
        host.TryResizeView({900, 700});
        host.ActivateWindow();
        // Key and mouse events and the pictures need a window that is really on screen, and
        // exposure arrives through the event loop some time after the window is asked for.
        ASSERT_TRUE(WaitFor([&] { return host.Window()->isExposed(); }));
    }
    void TearDown() override
    {
        // The page and its view model go before the session they were made over, so neither
        // outlives the settings it works on.
        Leave();
        settings.reset();
    }

    // The profile's file name without directory and extension. It ends the picture names, so the
    // runs for different printers do not overwrite each other's pictures.
    std::string PrinterStem() const { return GetParam().stem().string(); }

    // Shows the page of the class with the view model, as the window's frame
    // does: the page gets only `vm` and `navigationParameter`. The page shown
    // before goes first, with its view model.
    QQuickItem* Show(const std::string& className, std::unique_ptr<VM::BaseSettingPageViewModel> viewModel)
    {
        // Done before anything else, so even a Show that fails leaves no old page behind that a
        // test could go on reading.
        Leave();
        const auto url = PageUrl(className);
        if (!url) {
            // The failure is recorded here and the null return tells the caller to stop, which is
            // why the tests assert the returned page before they use it. The view model passed in
            // is destroyed on this way out.
            ADD_FAILURE() << "no URL for " << className;
            return nullptr;
        }
        // The unique_ptr remains the one owner. Without this call the QML engine could come to
        // treat the parentless object as its own and delete it during garbage collection, and the
        // unique_ptr would then delete it a second time.
        QQmlEngine::setObjectOwnership(viewModel.get(), QQmlEngine::CppOwnership);
        QQmlComponent component(&host.Engine(), QUrl(QString::fromStdString(*url)));
        // The initial properties are set before the component completes, so the page's first
        // bindings already find the view model instead of running once against null.
        std::unique_ptr<QObject> created(component.createWithInitialProperties(
            {{"vm", QVariant::fromValue<QObject*>(viewModel.get())}, {"navigationParameter", QString()}}));
        // Creation gives null when the QML has an error or the file cannot be loaded. The
        // component's error text goes into the failure, as nothing else would tell why the page is
        // missing.
        if (!created) {
            ADD_FAILURE() << className << ": " << component.errorString().toStdString();
            return nullptr;
        }
        auto* item = qobject_cast<QQuickItem*>(created.get());
        QQuickItem* content = host.Window()->contentItem();
        // This sets the visual parent only. The QObject parent stays unset, so the window does not
        // delete the page and shownPage can own it.
        item->setParentItem(content);
        // Lifts the page over the shell's own items of lower z, so that it is what the pictures
        // show and what receives the clicks.
        item->setZ(10);
        // Set once and not bound: a page already shown does not follow a later change of the
        // window's size.
        item->setSize(content->size());
        // Moving the unique_ptr does not move the object, so the pointer the page got as its vm
        // stays valid. The same holds for the page and the item returned below.
        shownViewModel = std::move(viewModel);
        shownPage = std::move(created);
        // The tests point at the page's items and read their places.
        EXPECT_TRUE(Lumetra::Testing::WaitForLayout(host.Window())) << className << " is not laid out";
        return item;
    }
    // Shows a row of the table with a view model made for this one visit.
    QQuickItem* Show(const PageRow& row) { return Show(row.ClassName, row.Create()); }
    void Leave()
    {
        // The page has to go first, because its bindings and handlers still refer to the view
        // model. Calling this with nothing shown is harmless, so Show and TearDown need not check.
        shownPage.reset();
        shownViewModel.reset();
    }

    // The assertions end this helper, not the test that calls it: after a missing item the failure
    // is recorded and the test runs on.
    void Click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        ASSERT_TRUE(Lumetra::Testing::MouseClick(item));
    }
    // Clicks at a point given by FromLeft(10) instead of the default one. The tests use it for the
    // PIN check box.
    void ClickAtStart(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        ASSERT_TRUE(Lumetra::Testing::MouseClick(item, Lumetra::Testing::FromLeft(10)));
    }
    // The keys go to the window, which passes them to the item with the active focus. The caller
    // therefore has to focus the box first, and anything that moves the focus halfway sends the
    // rest elsewhere.
    void Type(const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c) {
            QTest::keyClick(host.Window(), *c);
        }
    }
    // A null item gives an empty string instead of a crash, so a missing element shows up as a
    // failed comparison with the text expected of it.
    static QString Text(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

    // Declared first, so it is in place before the shell and the session are built and is
    // destroyed after them.
    Testing::ScopedDataHome home;
    ShellHost host;
    // Takes the address of the host and so has to stay declared after it; being destroyed in
    // reverse order, it then goes before the host does.
    QtScheduler scheduler{&host};
    // A pointer because the session can start only once the shell has loaded, and because TearDown
    // ends it while the shell is still there.
    std::unique_ptr<StartedSettings> settings;
    std::unique_ptr<VM::BaseSettingPageViewModel> shownViewModel;
    // Declared after the view model, so that destruction in reverse order also removes the page
    // first, the same order that Leave keeps.
    std::unique_ptr<QObject> shownPage;
};

// Walks the table and shows one page after the other in the same session. The trace names the page
// in each failure, and a page that cannot be shown ends the test, since nothing after it could be
// read.
TEST_P(DetailSettingPagesUiTest, EachPageShowsItsNamedElementsAndItsFrameOverItsViewModel)
{
    for (const auto& row : Pages()) {
        SCOPED_TRACE(row.ClassName);
        QQuickItem* page = Show(row);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->objectName().toStdString(), row.ClassName);
        // A copy, because the breadcrumb names are added to it and the table is shared and const.
        auto elements = row.Elements;
        for (const char* name : Breadcrumb()) {
            elements.push_back(name);
        }
        for (const char* name : elements) {
            EXPECT_TRUE(FindItem(page, name)) << name;
        }

        // Title and breadcrumb: the page's own title after the page it came from.
        auto* viewModel = shownViewModel.get();
        // Read by its property name. A view model without that property would give an empty
        // string, which the next check catches.
        const QString title = viewModel->property("TitleText").toString();
        EXPECT_FALSE(title.isEmpty());
        EXPECT_EQ(Text(FindItem(page, row.Title)), title);
        EXPECT_EQ(Text(FindItem(page, "BreadCrumbarItem2")), viewModel->BreadCrumbItemsItem2Text());
        EXPECT_EQ(viewModel->BreadCrumbItemsItem2Text(), title);
        // The name of the page before is checked only for being there; which page that is, the
        // navigation parameter is empty here and does not say.
        EXPECT_FALSE(Text(FindItem(page, "BreadCrumbarItem1")).isEmpty());
        EXPECT_EQ(Text(FindItem(page, row.SaveButton)), viewModel->SaveButtonText());
        EXPECT_EQ(Text(FindItem(page, row.CancelButton)), viewModel->CancelButtonText());
        // The comparison above would also hold for two empty texts, so this makes sure that the
        // button has a label at all.
        EXPECT_FALSE(viewModel->SaveButtonText().isEmpty());
        EXPECT_TRUE(FindItem(page, row.SaveButton)->isEnabled());

        // A picture of every page whose options the printer offers.
        const auto& controls = viewModel->ControlInterfaces;
        // One visible option is enough for a picture. A page whose options this printer lacks is
        // still loaded and checked above, but leaves no file.
        if (std::any_of(controls.begin(), controls.end(), ShownOption)) {
            Testing::SaveShot(host.Window(), std::string("DetailSettingPage-") + row.ClassName + "-" + PrinterStem());
        }
    }
}

// The family's key and text handling on the real pages: Space selects a radio
// button through its group, Up steps a number box through its Tag and is taken,
// typed text reaches the view model of the box's own keyword.
TEST_P(DetailSettingPagesUiTest, KeysAndTextsOfThePagesReachTheirOptionViewModels)
{
    // The buttons carry the options' display names once the group has read the
    // ticket; Space finds the group by them.
    auto* quietMode = Shared<QuietModeViewModel>();
    // With the option hidden or its label still empty there is nothing for Space to find, so this
    // part is left out on such a printer and the offsets below are still tested.
    if (quietMode->IsVisible() && !quietMode->OnRadioButtonContent().isEmpty()) {
        // The first pair of parentheses makes the factory, the second calls it for a new view
        // model.
        QQuickItem* page = Show("QuietModeSettingPage", FromContainer<QuietModeSettingPageViewModel>()());
        ASSERT_TRUE(page);
        QQuickItem* device = FindItem(page, "QuietModeSettingDevSettingRadioButton");
        QQuickItem* on = FindItem(page, "QuietModeSettingOnRadioButton");
        // On comes first and the device's setting second, so whichever was selected at the start,
        // the second press has to bring about a real change.
        for (QQuickItem* button : {on, device}) {
            SCOPED_TRACE(Text(button).toStdString());
            button->forceActiveFocus();
            QTest::keyClick(host.Window(), Qt::Key_Space);
            EXPECT_TRUE(button->property("checked").toBool());
            // The group is exclusive: selecting one button has to clear the other.
            EXPECT_NE((button == on ? device : on)->property("checked").toBool(), true);
            // The property arrives as a QVariant, so both sides are compared as numbers. This
            // shows that the key reached the view model and did not just tick the button.
            EXPECT_EQ(quietMode->property("CheckedOptionEnum").toInt(),
                      static_cast<int>(button == on ? QuietModeEnum::ON : QuietModeEnum::USEDEVICESETTINGS));
        }
    }

    auto* offsetX = Shared<DocumentPositionAdjustmentXViewModel>();
    auto* offsetY = Shared<DocumentPositionAdjustmentYViewModel>();
    if (offsetX->IsVisible() && offsetX->IsEnable()) {
        QQuickItem* page = Show("DocumentPositionAdjustmentSettingPage",
                                FromContainer<DocumentPositionAdjustmentSettingPageViewModel>()());
        ASSERT_TRUE(page);
        QQuickItem* boxX = FindItem(page, "DocumentPositionAdjustmentXNumberBox");
        QQuickItem* boxY = FindItem(page, "DocumentPositionAdjustmentYNumberBox");
        // Both values are kept, since each box is edited in turn and the other offset must not
        // follow.
        const QString startX = offsetX->Value();
        const QString startY = offsetY->Value();
        boxX->forceActiveFocus();
        boxX->setProperty("cursorPosition", 0);
        QTest::keyClick(host.Window(), Qt::Key_Up);
        EXPECT_NE(offsetX->Value(), startX);
        // The box has to show the stepped value too, not only the view model hold it.
        EXPECT_EQ(Text(boxX), offsetX->Value());
        // Taken by the view model: the caret did not move to the end.
        EXPECT_TRUE(boxX->hasActiveFocus());
        // The key was meant for X alone. A step sent to the wrong view model would show up here.
        EXPECT_EQ(offsetY->Value(), startY);

        boxY->forceActiveFocus();
        // Called by name through the meta-object, as the method belongs to the QML item. With the
        // old text selected, the typed digit replaces it instead of being inserted into it.
        QMetaObject::invokeMethod(boxY, "selectAll");
        Type("1");
        // Takes the focus away from the Y box, so its text is given up before the value is read.
        boxX->forceActiveFocus();
        // Only the beginning is compared, so a value that the view model formats with decimals,
        // such as 1.0, passes as well.
        EXPECT_TRUE(offsetY->Value().startsWith("1")) << offsetY->Value().toStdString();
        EXPECT_EQ(Text(boxY), offsetY->Value());
        // X must still hold its stepped value after the edit of Y.
        EXPECT_NE(offsetX->Value(), startX);
    }
}

// Save and Cancel of the two-sided and booklet page: Cancel puts back the
// binding edge the page found, Save keeps the new one, and a later Cancel
// returns to what Save kept.
TEST_P(DetailSettingPagesUiTest, DuplexBookletSaveKeepsAndCancelRestoresTheBindingEdge)
{
    // The model is shared with the pages, so what is set on it here is what the page finds when it
    // opens.
    auto* duplex = Shared<Models::DuplexBooklet>();
    if (!duplex->SupportFeature) {
        GTEST_SKIP() << "no two-sided printing on this printer";
    }
    // Turns two-sided printing on before any page opens; the binding edge list has to be visible
    // for the assertions and key presses that follow.
    duplex->SetOption(std::string("Duplex"));
    auto* bindType = Shared<DuplexBookletBindTypeViewModel>();
    ASSERT_TRUE(bindType->IsVisible());
    // With a single edge there would be no other one to move to, and neither Save nor Cancel could
    // be told from doing nothing.
    ASSERT_GE(bindType->OptionsModel()->rowCount(), 2);
    const auto edge = [] { return TicketSelection("JobDuplexBookletBindType", Models::QvpskNamespace()); };
    // Has to exist before the first button is pressed, because the list of moves checked at the
    // end includes that press.
    PageMoveRecorder recorder;

    // Down, or Up at the last edge: another edge, then Save or Cancel.
    const auto changeEdgeAndPress = [&](const char* button) {
        // Each call opens the page anew, so its view model takes the current edge as the one to
        // return to. An assertion in here leaves only the lambda, not the test.
        QQuickItem* page =
            Show("DuplexBookletSettingPage", FromContainer<DuplexBookletSettingPagesViewModel>()());
        ASSERT_TRUE(page);
        QQuickItem* combo = FindItem(page, "DuplexBookletTypeComboBox");
        ASSERT_TRUE(combo && combo->isVisible() && combo->isEnabled());
        const std::string before = edge();
        const int index = bindType->SelectedIndex();
        combo->forceActiveFocus();
        // Picks a key that surely has somewhere to go. With three edges, index 0 goes Down to 1,
        // while index 2 is the last, as 2 + 1 >= 3, and goes Up to 1.
        const bool last = index + 1 >= bindType->OptionsModel()->rowCount();
        QTest::keyClick(host.Window(), last ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(combo->property("currentIndex").toInt(), last ? index - 1 : index + 1);
        // The edit has to be in the ticket before the button is pressed. Otherwise the check after
        // Cancel would pass without Cancel having put anything back.
        ASSERT_NE(edge(), before);
        Click(FindItem(page, button));
    };

    // Read after two-sided printing was turned on, so this is the edge the first page finds.
    const std::string arrival = edge();
    const int arrivalIndex = bindType->SelectedIndex();
    changeEdgeAndPress("DuplexBookletDetailSettingPageCancelButton");
    EXPECT_EQ(edge(), arrival);
    // Cancel has to restore the view model along with the ticket, or the list would show an edge
    // that is not the one in use.
    EXPECT_EQ(bindType->SelectedIndex(), arrivalIndex);

    changeEdgeAndPress("DuplexBookletDetailSettingPageSaveButton");
    const std::string saved = edge();
    EXPECT_NE(saved, arrival);

    QQuickItem* page = Show("DuplexBookletSettingPage", FromContainer<DuplexBookletSettingPagesViewModel>()());
    ASSERT_TRUE(page);
    // A new page has to open its list at the saved edge instead of at the first entry.
    EXPECT_EQ(FindItem(page, "DuplexBookletTypeComboBox")->property("currentIndex").toInt(),
              bindType->SelectedIndex());
    Testing::SaveShot(host.Window(), "DetailSettingPage-DuplexBookletSettingPage-two-sided-" + PrinterStem());
    // Nothing was edited on this visit, so Cancel has to leave the saved edge alone and not fall
    // back to the one before Save.
    Click(FindItem(page, "DuplexBookletDetailSettingPageCancelButton"));
    EXPECT_EQ(edge(), saved);
    // One move for each button pressed: Cancel, Save and Cancel again all lead to the same page.
    EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{
                                  {"BasicSettingPage", true}, {"BasicSettingPage", true}, {"BasicSettingPage", true}}));
}

// The PIN box and the PIN's view model follow each other: the box shows what the
// view model accepted of each keystroke, Cancel puts the PIN found on arrival
// back into both, and the next visit shows the saved PIN.
TEST_P(DetailSettingPagesUiTest, ThePinBoxAndItsViewModelAgreeAfterEditsCancelAndSave)
{
    if (!Shared<Models::PINPrint>()->SupportFeature) {
        GTEST_SKIP() << "no secure print on this printer";
    }
    auto* pin = Shared<PINPrintPassViewModel>();
    auto* securePrint = Shared<PINPrintViewModel>();
    PageMoveRecorder recorder;
    // The PIN that the first Cancel has to bring back, whatever the session started with.
    const QString arrival = pin->Password();

    QQuickItem* page = Show("SecurePrintSettingPage", FromContainer<SecurePrintSettingPageViewModel>()());
    ASSERT_TRUE(page);
    QQuickItem* box = FindItem(page, "PINPrintPasswordBox");
    QQuickItem* check = FindItem(page, "PINPrintCheckBox");
    ASSERT_TRUE(box && check);
    EXPECT_EQ(Text(box), arrival);
    // The box takes input only while the check box is on, and this visit begins with it off.
    EXPECT_FALSE(box->isEnabled());
    ClickAtStart(check);
    // Checked before the wait, so a click that missed the check box fails here and not as a
    // timeout on the text box.
    ASSERT_TRUE(securePrint->IsChecked());
    ASSERT_TRUE(WaitFor([&] { return box->isEnabled(); }));

    // A letter is refused: the box shows the digits the view model kept.
    box->forceActiveFocus();
    Type("12a4");
    // Of the four keys, 1 and 2 are kept, a is refused and 4 still follows, which gives 124: a
    // refusal must not stop the typing after it.
    EXPECT_EQ(pin->Password(), "124");
    EXPECT_EQ(Text(box), pin->Password());
    // Putting the accepted text back into the box must not cost it the focus, or the next key
    // would go elsewhere.
    EXPECT_TRUE(box->hasActiveFocus());

    Click(FindItem(page, "SecurePrintSettingPageCancelButton"));
    EXPECT_EQ(pin->Password(), arrival);
    // The fixture keeps the page after the button is pressed, so the box can still be read and has
    // to show the restored PIN.
    EXPECT_EQ(Text(box), pin->Password());
    // The check box was turned on during this visit, so Cancel has to turn it off again as well.
    EXPECT_FALSE(securePrint->IsChecked());

    // Saved, the PIN is in the box of the next visit.
    page = Show("SecurePrintSettingPage", FromContainer<SecurePrintSettingPageViewModel>()());
    ASSERT_TRUE(page);
    // Show destroyed the first page, so the old box pointer is dead and the box is looked up on
    // the new one.
    box = FindItem(page, "PINPrintPasswordBox");
    ClickAtStart(FindItem(page, "PINPrintCheckBox"));
    ASSERT_TRUE(WaitFor([&] { return box->isEnabled(); }));
    box->forceActiveFocus();
    const std::string valid = ValidPin();
    Type(valid.c_str());
    EXPECT_EQ(pin->Password().toStdString(), valid);
    // Save takes the PIN once the box gives it up.
    FindItem(page, "SecurePrintSettingPageCancelButton")->forceActiveFocus();
    // The button follows the view model through the event loop, and a click on it while it is
    // still disabled would do nothing.
    ASSERT_TRUE(WaitFor([&] { return FindItem(page, "SecurePrintSettingPageSaveButton")->isEnabled(); }));
    Click(FindItem(page, "SecurePrintSettingPageSaveButton"));
    Testing::SaveShot(host.Window(), "DetailSettingPage-SecurePrintSettingPage-saved-" + PrinterStem());

    page = Show("SecurePrintSettingPage", FromContainer<SecurePrintSettingPageViewModel>()());
    ASSERT_TRUE(page);
    box = FindItem(page, "PINPrintPasswordBox");
    // The page and its view model are new here, so the PIN can only come from what Save kept.
    EXPECT_EQ(Text(box).toStdString(), valid);
    // Nobody clicked the check box on this visit. An enabled box therefore shows that the check
    // mark was saved together with the PIN.
    EXPECT_TRUE(box->isEnabled());

    // A PIN the view model gets from elsewhere (a print profile, Default) goes
    // into the box of the page shown.
    Shared<Models::PINPrintPass>()->SetOption(std::string("13579"));
    // Set on the model without any key. Its odd digits cannot be mistaken for the saved PIN, which
    // ValidPin builds from even ones.
    EXPECT_EQ(pin->Password(), "13579");
    EXPECT_EQ(Text(box), "13579");
    // Two moves, for the Cancel of the first visit and the Save of the second; the third visit
    // ends without a button.
    EXPECT_EQ(recorder.Moves, (std::vector<std::pair<std::string, bool>>{{"AdvancedSettingPage", true},
                                                                         {"AdvancedSettingPage", true}}));
}

// Save follows the page's OK state on every page: an input the page finds
// invalid turns Save off until it is mended, and then Save keeps it.
TEST_P(DetailSettingPagesUiTest, SaveIsOffWhileAnInputOfThePageIsInvalid)
{
    auto* offsetX = Shared<DocumentPositionAdjustmentXViewModel>();
    // One page with an input that can be wrong: how to reach the input, what to type and which
    // button has to react.
    struct Row
    {
        const char* ClassName;
        PageFactory Create;
        // Asked before the page is created, so a page the printer has no use for is not opened at
        // all.
        std::function<bool()> Offered;
        // Brings the box to where it takes input.
        std::function<void(QQuickItem* page)> Prepare;
        const char* Box;
        const char* Invalid;
        // A string of its own, unlike the literals around it, because a valid PIN is worked out at
        // run time from the printer's PIN length.
        std::string Valid;
        const char* SaveButton;
        const char* CancelButton;
    };
    // The PIN row types two digits where the page wants a longer PIN, and the offset row types 999
    // against a valid 1. The lambdas refer to locals of this test, so the rows must not outlive
    // it.
    const Row rows[] = {
        {"SecurePrintSettingPage", FromContainer<SecurePrintSettingPageViewModel>(),
         [] { return Shared<Models::PINPrint>()->SupportFeature; },
         [&](QQuickItem* page) {
             ClickAtStart(FindItem(page, "PINPrintCheckBox"));
             // A failure in here leaves only the lambda; the row then goes on and fails at its
             // later checks too.
             ASSERT_TRUE(WaitFor([&] { return FindItem(page, "PINPrintPasswordBox")->isEnabled(); }));
         },
         "PINPrintPasswordBox", "12", ValidPin(), "SecurePrintSettingPageSaveButton",
         "SecurePrintSettingPageCancelButton"},
        {"DocumentPositionAdjustmentSettingPage", FromContainer<DocumentPositionAdjustmentSettingPageViewModel>(),
         [&] { return offsetX->IsVisible() && offsetX->IsEnable(); }, [](QQuickItem*) {},
         "DocumentPositionAdjustmentXNumberBox", "999", "1", "DocumentPositionAdjustmentSettingPageSaveButton",
         "DocumentPositionAdjustmentSettingPageCancelButton"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ClassName);
        if (!row.Offered()) {
            // Goes on to the next row instead of skipping the test, as a printer may offer one of
            // the two pages and not the other.
            continue;
        }
        QQuickItem* page = Show(row.ClassName, row.Create());
        ASSERT_TRUE(page);
        auto* viewModel = shownViewModel.get();
        QQuickItem* save = FindItem(page, row.SaveButton);
        QQuickItem* box = FindItem(page, row.Box);
        ASSERT_TRUE(save && box);
        row.Prepare(page);
        // Compares the two without expecting on or off, since the state before any input depends
        // on what the page found.
        EXPECT_EQ(save->isEnabled(), viewModel->OKButtonIsEnabled());

        // Replaces the whole text of the box and gives it up. The Cancel button only receives the
        // focus and is not pressed, so the page keeps its edits and can be mended afterwards.
        const auto enter = [&](const char* text) {
            box->forceActiveFocus();
            // Ctrl+A selects the old text, so what is typed next replaces it. Without it, the
            // valid text would be added to the invalid one.
            QTest::keyClick(host.Window(), Qt::Key_A, Qt::ControlModifier);
            Type(text);
            // The box gives its value up when it loses the focus.
            FindItem(page, row.CancelButton)->forceActiveFocus();
            // If the focus stayed, the text would not have been given up, and the checks after
            // this would look at the old value.
            EXPECT_FALSE(box->hasActiveFocus());
        };
        enter(row.Invalid);
        EXPECT_FALSE(viewModel->OKButtonIsEnabled()) << Text(box).toStdString();
        // The view model is expected to know at once, while the button gets time to follow it.
        EXPECT_TRUE(WaitFor([&] { return !save->isEnabled(); })) << "Save keeps " << row.Invalid;
        Testing::SaveShot(host.Window(), std::string("DetailSettingPage-") + row.ClassName + "-invalid-" + PrinterStem());

        // Typed on the same page, which shows that the invalid state is not sticky and needs no
        // new visit to clear.
        enter(row.Valid.c_str());
        EXPECT_TRUE(viewModel->OKButtonIsEnabled()) << Text(box).toStdString();
        EXPECT_TRUE(WaitFor([&] { return save->isEnabled(); }));
    }
}

// The colour page on the real page: Up and Down in the colour list move the
// selection one colour and are swallowed at the ends; a click in the picker's
// square gives the selected colour the picked value in the working copy.
TEST_P(DetailSettingPagesUiTest, ColourListKeysAndThePickerReachTheColourViewModels)
{
    // The shipped colours, read again by the colour controls.
    fs::copy_file(fs::path(LUMETRA_SOURCE_TREE_PACKAGE_DIR) / "Assets" / "Yaml" / "UserDefinedColorYamlFile.yml",
                  Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedColorYamlFile.yml"),
                  fs::copy_options::overwrite_existing);
    // Both calls have to come after the copy, because they make the controls read the file, and
    // before Show, so the page opens on the shipped colours.
    Models::ServiceLocator::Instance().GetService<UserDefinedColorViewModel>()->NoticeOnNavigatedTo();
    Models::ServiceLocator::Instance().GetService<UserDefinedColorTitleViewModel>()->NoticeOnNavigatedTo();
    QQuickItem* page =
        Show("UserDefinedColorSettingPage", FromContainer<UserDefinedColorSettingPageViewModel>()());
    ASSERT_TRUE(page);
    auto* colors = Models::ServiceLocator::Instance().GetService<UserDefinedColorViewModel>();
    auto* model = Models::ServiceLocator::Instance().GetService<Models::UserDefinedColor>();
    ASSERT_TRUE(colors && model);
    const int count = static_cast<int>(model->LocalizedOptions.size());
    // The Down key below has to move from the first colour to a second one.
    ASSERT_GE(count, 2);
    QQuickItem* list = FindItem(page, "RegisteredUserDefinedColorListBox");
    ASSERT_TRUE(list);
    list->forceActiveFocus();
    QTest::keyClick(host.Window(), Qt::Key_Up);
    EXPECT_EQ(model->SelectedIndex(), 0) << "Up on the first colour stays";
    QTest::keyClick(host.Window(), Qt::Key_Down);
    EXPECT_EQ(model->SelectedIndex(), 1);
    // The model, the view model and the list on the page each hold a selection, and one key has to
    // move all three.
    EXPECT_EQ(colors->SelectedIndex(), 1);
    EXPECT_EQ(list->property("currentIndex").toInt(), 1);
    // Presses Down more often than needed. From index 1 the last colour is count - 2 steps away
    // and the loop makes count + 1, so three presses fall on the last colour: with five colours,
    // six presses where three suffice.
    for (int i = 1; i < count + 2; ++i) {
        QTest::keyClick(host.Window(), Qt::Key_Down);
    }
    EXPECT_EQ(model->SelectedIndex(), count - 1) << "Down on the last colour stays";

    // The user's own colour: added, then picked in the square's bottom-left
    // corner (black).
    colors->AddButtonClick();
    // The added colour has to be the selected one, since the picker changes whichever colour is
    // selected.
    ASSERT_TRUE(model->SelectedOption);
    // Kept to find the same colour in the working copy, which is searched by ID and not by place
    // in the list.
    const std::int32_t id = model->SelectedOption->ID;
    QQuickItem* square = FindItem(page, "ColorPickerSpectrum");
    ASSERT_TRUE(square);
    // The point is in the square's own coordinates, one in from the left and bottom edges so that
    // it still hits the item: a height of 200 gives (1, 199).
    ASSERT_TRUE(Lumetra::Testing::MouseClick(square, [](const QQuickItem& item) { return QPointF(1, item.height() - 1); }));
    // The mask drops the top byte and leaves the three colour bytes. The bound is slightly above
    // zero because a point next to the corner need not be pure black.
    ASSERT_TRUE(WaitFor([&] { return (colors->CustomColor() & 0xFFFFFFu) < 0x030303u; }));
    const auto* working = Models::UserDefinedColor::SaveUserDefinedColor().Find(id);
    // Find gives null for an ID it does not hold, so this has to be settled before the entry is
    // read.
    ASSERT_TRUE(working);
    EXPECT_LT(working->ColorInt, 0x030303);
    // The pick has to mark the entry as changed, besides giving it the new value.
    EXPECT_EQ(working->IsChange, 1);
}

// Runs the whole suite once for each printer profile, so a test that does not apply to a printer
// skips itself or leaves that part out.
INSTANTIATE_TEST_SUITE_P(Printers, DetailSettingPagesUiTest, ::testing::ValuesIn(TestPrinter::OwnProfiles()),
                         [](const auto& info) {
                             std::string name = info.param.stem().string();
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a stem like a-b becomes a_b. Names must also be unique:
                             // two profiles that differ only in a dash against an underscore would
                             // clash.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace Lumetra::App
