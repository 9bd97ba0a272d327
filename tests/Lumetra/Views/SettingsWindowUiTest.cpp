#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Lumetra/App/Shell/FocusBridge.h"
#include "Lumetra/App/Shell/SettingFrame.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/PrintSettingsViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageState.h"
#include "Lumetra/Doubles/FixtureViewModels.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Views/SettingsWindowFixture.h"
#include "Platform/Hosts/SettingsSession.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"

namespace Lumetra::App {
namespace {

using Lumetra::Testing::FromLeft;
using Lumetra::Testing::MouseClick;
using Lumetra::Testing::WaitForItem;
using Lumetra::Testing::WaitForLayout;
using Testing::FindItem;
using Testing::SelectedOption;
using Testing::WaitFor;

int Copies(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket)
{
    return ticket->GetParameterInitializer("JobCopiesAllDocuments", Tasks::PrintSchema::PRINT_TICKET_SCHEMA)
        ->Value()
        ->GetValueAsInteger();
}

// Each printer kind in a test of its own (and so a process of its own under
// ctest): a ticket merge that one printer's window leaves running must not reach
// the next printer's session.
class SettingsWindowUiTest : public ::testing::TestWithParam<const char*>
{
  protected:
    Testing::SettingsWindowFixture window;
};

// The Basic tab over the session's feature models: clicks and keys write the
// window's ticket, which the printer's next session reads back once committed.
TEST_P(SettingsWindowUiTest, TheBasicTabWritesTheSessionsTicket)
{
    ASSERT_TRUE(window.Open(GetParam()));
    QQuickWindow* shown = window.Window();
    ASSERT_EQ(window.FramePage()->objectName(), "PrintSettings");
    QQuickItem* basic = window.TabPage();
    ASSERT_EQ(basic->objectName(), "BasicSettingPage");

    // The radio buttons show the ticket's orientation; a click writes the other.
    QQuickItem* portrait = FindItem(basic, "PortraitRadioButton");
    QQuickItem* landscape = FindItem(basic, "LandscapeRadioButton");
    ASSERT_TRUE(portrait && landscape);
    EXPECT_EQ(portrait->property("checked").toBool(), SelectedOption("PageOrientation") == "Portrait");
    ASSERT_TRUE(MouseClick(landscape, FromLeft(10)));
    EXPECT_EQ(SelectedOption("PageOrientation"), "Landscape");
    EXPECT_TRUE(WaitFor([&] { return landscape->property("checked").toBool(); }));
    EXPECT_FALSE(portrait->property("checked").toBool());

    // Up in the copies box steps the copies of the window's ticket.
    const auto& ticket = Models::PrintTicket::GetInstance().Ticket();
    ASSERT_EQ(Copies(ticket), 1);
    QQuickItem* copies = FindItem(basic, "CopiesNumberBox");
    ASSERT_TRUE(copies);
    copies->forceActiveFocus();
    QTest::keyClick(shown, Qt::Key_Up);
    EXPECT_EQ(copies->property("text").toString(), "2");
    EXPECT_EQ(Copies(ticket), 2);

    // With two copies, a click on the collate box writes its option.
    QQuickItem* collate = FindItem(basic, "CollateCheckBox");
    ASSERT_TRUE(collate);
    const std::string collated = SelectedOption("DocumentCollate");
    ASSERT_TRUE(MouseClick(collate, FromLeft(10)));
    EXPECT_NE(SelectedOption("DocumentCollate"), collated);
    EXPECT_EQ(collate->property("checked").toBool(), SelectedOption("DocumentCollate") == "Collated");

    // Committed, the printer's next session reads the copies back.
    Models::PrintTicket::GetInstance().ApplyOptionToSession();
    auto device = std::make_shared<Platform::Ipp::IppPrintDevice>(window.printer->Uri(), window.printerName);
    EXPECT_EQ(Copies(Platform::Printing::PrintSupportSettingsUISession::Open(device, std::nullopt)
                         ->SessionPrintTicket()),
              2);

    // The tab's view model goes when the window leaves the page.
    QPointer<QObject> viewModel = basic->property("vm").value<QObject*>();
    QPointer<QObject> containerViewModel = window.FramePage()->property("vm").value<QObject*>();
    ASSERT_TRUE(viewModel && containerViewModel);
    window.host.NavigateCurrentFrame("AppInfo", ActivationArgs{}, false);
    EXPECT_TRUE(WaitFor([&] { return viewModel.isNull() && containerViewModel.isNull(); }))
        << "a left page's view model is still alive";
}

// Nothing hosts the settings window here, so it opens at the size its large
// layout needs: every tab and the whole information area are in the window. In
// a window too low for the tabs above the banner and the links, the tab list
// scrolls and its scroll bar brings the last tab into view.
TEST_P(SettingsWindowUiTest, TheWindowOpensAtItsLayoutsSizeAndTheTabListScrollsWhenItDoesNotFit)
{
    ASSERT_TRUE(window.Open(GetParam(), 0, 0));
    QQuickWindow* shown = window.Window();
    EXPECT_EQ(shown->size(), QSize(900, 700));
    QQuickItem* list = FindItem(window.FramePage(), "PrintSettingsSettingPageNavigationView");
    ASSERT_TRUE(list);
    const auto tabs = [&] {
        std::vector<QQuickItem*> found;
        std::vector<QQuickItem*> open{list};
        while (!open.empty()) {
            QQuickItem* item = open.back();
            open.pop_back();
            if (item->objectName().startsWith("Tab_")) {
                found.push_back(item);
            }
            for (QQuickItem* child : item->childItems()) {
                open.push_back(child);
            }
        }
        return found;
    };
    // Whole inside the list's visible band.
    const auto inView = [&](QQuickItem* tab) {
        const QRectF shownPart = tab->mapRectToItem(list, QRectF(0, 0, tab->width(), tab->height()));
        return tab->isVisible() && shownPart.top() >= -0.5 && shownPart.bottom() <= list->height() + 0.5;
    };
    // Once the list has laid its tabs out, every one is whole in view.
    const auto allInView = [&] {
        const auto shownTabs = tabs();
        return !shownTabs.empty() && std::all_of(shownTabs.begin(), shownTabs.end(), inView);
    };
    EXPECT_TRUE(WaitFor(allInView));
    for (QQuickItem* tab : tabs()) {
        EXPECT_TRUE(inView(tab)) << tab->objectName().toStdString() << " at "
                                 << tab->mapRectToItem(list, QRectF(0, 0, tab->width(), tab->height())).top()
                                 << "+" << tab->height() << " in " << list->height();
    }
    QQuickItem* information = FindItem(window.Page(), "InformationAreaFrame");
    ASSERT_TRUE(information);
    if (information->isVisible()) {
        EXPECT_LE(information->mapToScene(QPointF(information->width(), 0)).x(), shown->width() + 0.5);
    }
    Lumetra::Testing::SaveShot(shown, std::string("SettingsWindow-opened-") + GetParam());

    const qreal tallList = list->height();
    window.host.TryResizeView({640, 480});
    ASSERT_TRUE(WaitFor([&] { return shown->size() == QSize(640, 480) && list->height() < tallList; }));
    QQuickItem* bar = FindItem(list, "PrintSettingsTabListScrollBar");
    ASSERT_TRUE(bar) << "the tab list has no scroll bar";
    ASSERT_TRUE(WaitFor([&] { return list->property("contentHeight").toReal() > 0; }));
    const bool overflows = list->property("contentHeight").toReal() > list->height() + 0.5;
    EXPECT_EQ(bar->isVisible(), overflows);
    Lumetra::Testing::SaveShot(shown, std::string("SettingsWindow-640x480-") + GetParam());
    if (overflows) {
        // Dragged to its end, the bar shows the last tab whole.
        const QPoint top = bar->mapToScene(QPointF(bar->width() / 2, 4)).toPoint();
        QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, top);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(shown, top + QPoint(0, step * int(bar->height()) / 8));
        }
        QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, top + QPoint(0, int(bar->height()) + 20));
        QQuickItem* last = nullptr;
        for (QQuickItem* tab : tabs()) {
            if (last == nullptr || tab->y() > last->y()) {
                last = tab;
            }
        }
        ASSERT_TRUE(last);
        EXPECT_TRUE(WaitFor([&] { return inView(last); })) << last->objectName().toStdString();
        Lumetra::Testing::SaveShot(shown, std::string("SettingsWindow-640x480-scrolled-") + GetParam());
    }
}

// Tab on the root page's own elements goes the page's ways: from Cancel to the
// add-profile button, from there and from Back into the setting frame's first
// control, from the preview box to the first main button. The setting frame's
// first control is the tab list, which Up, Down and Enter work, and Tab goes
// on from it through the banner's close button and the web links.
TEST_P(SettingsWindowUiTest, TabGoesThePagesWaysAndTheKeyboardWorksTheTabList)
{
    ASSERT_TRUE(window.Open(GetParam()));
    QQuickWindow* shown = window.Window();
    QQuickItem* page = window.Page();
    const auto focused = [&] {
        QQuickItem* item = shown->activeFocusItem();
        return item != nullptr ? item->objectName().toStdString() : std::string();
    };
    QQuickItem* list = FindItem(window.FramePage(), "PrintSettingsSettingPageNavigationView");
    QQuickItem* cancel = FindItem(page, "SettingActivatedMainPageCancelButton");
    QQuickItem* addProfile = FindItem(page, "AddProfileButton");
    QQuickItem* information = FindItem(page, "InformationAreaFrame");
    ASSERT_TRUE(list && cancel && information);
    const bool addProfileReady =
        information->isVisible() && addProfile != nullptr && addProfile->isVisible() && addProfile->isEnabled();

    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        cancel->forceActiveFocus();
        QTest::keyClick(shown, key);
        if (addProfileReady) {
            EXPECT_EQ(focused(), "AddProfileButton");
            QTest::keyClick(shown, key);
        }
        EXPECT_TRUE(list->hasActiveFocus()) << focused();
    }

    QQuickItem* preview = FindItem(page, "PrintPreviewCheckBox");
    ASSERT_TRUE(preview);
    if (preview->isVisible()) {
        QQuickItem* ok = FindItem(page, "SettingActivatedMainPageOKButton");
        QQuickItem* apply = FindItem(page, "SettingActivatedMainPageApplyButton");
        const std::string first = ok->isEnabled() && ok->isVisible()         ? "SettingActivatedMainPageOKButton"
                                  : apply->isEnabled() && apply->isVisible() ? "SettingActivatedMainPageApplyButton"
                                                                             : "SettingActivatedMainPageCancelButton";
        preview->forceActiveFocus();
        QTest::keyClick(shown, Qt::Key_Tab);
        EXPECT_EQ(focused(), first);
    }

    // The tab list: Down and Enter show the next tab; the list keeps the keys.
    list->forceActiveFocus();
    const QString firstTab = window.TabPage()->objectName();
    QTest::keyClick(shown, Qt::Key_Down);
    QTest::keyClick(shown, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return window.TabPage() != nullptr && window.TabPage()->objectName() != firstTab; }))
        << "Down and Enter left the tab " << firstTab.toStdString();
    EXPECT_TRUE(list->hasActiveFocus());
    Lumetra::Testing::SaveShot(shown, std::string("SettingsWindow-tab-list-keys-") + GetParam());
    QTest::keyClick(shown, Qt::Key_Up);
    QTest::keyClick(shown, Qt::Key_Space);
    EXPECT_TRUE(WaitFor([&] { return window.TabPage() != nullptr && window.TabPage()->objectName() == firstTab; }));

    // Tab from the list: the banner's close button (while the banner shows) and
    // the links come before the tab's page.
    QQuickItem* close = FindItem(window.FramePage(), "PrintSettingsTvWLink");
    ASSERT_TRUE(close);
    std::vector<std::string> way;
    for (int press = 0; press < 8 && !window.TabPage()->isAncestorOf(shown->activeFocusItem()); ++press) {
        QTest::keyClick(shown, Qt::Key_Tab);
        way.push_back(focused());
    }
    const auto reached = [&](const char* name) { return std::find(way.begin(), way.end(), name) != way.end(); };
    QQuickItem* banner = FindItem(window.FramePage(), "PrintSettingspLRInstallCloseButton");
    if (banner != nullptr && banner->isVisible()) {
        EXPECT_TRUE(reached("PrintSettingspLRInstallCloseButton"));
    }
    EXPECT_TRUE(reached("PrintSettingsTvWLink"));
    EXPECT_TRUE(window.TabPage()->isAncestorOf(shown->activeFocusItem())) << "the way ends at " << focused();

    // Back on a detail page: the detail page's first control.
    for (const char* detail : {"WatermarkSettingPage", "GraphicsSettingPage", "SecurePrintSettingPage",
                               "DuplexBookletSettingPage", "UserDefinedSizeSettingPage"}) {
        if (!window.Navigate(detail) || window.FramePage()->objectName() != detail) {
            continue;
        }
        SCOPED_TRACE(detail);
        QQuickItem* back = FindItem(page, "SettingActivatedMainPageBackButton");
        ASSERT_TRUE(back && back->isVisible());
        QQuickItem* first = FocusBridge::FindFirstFocusableElement(FindItem(page, "PrintSettingFrame"));
        ASSERT_TRUE(first);
        back->forceActiveFocus();
        QTest::keyClick(shown, Qt::Key_Tab);
        EXPECT_TRUE(first->hasActiveFocus()) << focused();
        EXPECT_TRUE(window.FramePage()->isAncestorOf(first));
        Lumetra::Testing::SaveShot(shown, std::string("SettingsWindow-back-tab-") + detail + "-" + GetParam());
        break;
    }
}

// The shared key and text handlers on the real pages: the keys go to the
// option view models before the controls see them.
TEST_P(SettingsWindowUiTest, KeysAndEditsOnTheTabPagesGoThroughTheSharedHandlers)
{
    ASSERT_TRUE(window.Open(GetParam()));
    QQuickWindow* shown = window.Window();
    QQuickItem* basic = window.TabPage();
    ASSERT_EQ(basic->objectName(), "BasicSettingPage");

    // Down at the last option of a combo box changes nothing and is consumed:
    // the combo box does not open its list or move on its own.
    QQuickItem* combo = FindItem(basic, "MediaSizeComboBox");
    ASSERT_TRUE(combo);
    const int last = combo->property("count").toInt() - 1;
    ASSERT_GT(last, 0);
    QObject* mediaSize = combo->property("optionVm").value<QObject*>();
    mediaSize->setProperty("SelectedIndex", last);
    ASSERT_EQ(combo->property("currentIndex").toInt(), last);
    combo->forceActiveFocus();
    QTest::keyClick(shown, Qt::Key_Down);
    EXPECT_EQ(combo->property("currentIndex").toInt(), last);
    EXPECT_EQ(mediaSize->property("SelectedIndex").toInt(), last);
    EXPECT_FALSE(combo->property("popup").value<QObject*>()->property("visible").toBool());
    EXPECT_TRUE(combo->hasActiveFocus());
    // Up from there moves to the option before, through the view model.
    QTest::keyClick(shown, Qt::Key_Up);
    EXPECT_EQ(mediaSize->property("SelectedIndex").toInt(), last - 1);
    EXPECT_EQ(combo->property("currentIndex").toInt(), last - 1);

    // Up in the copies box steps the copies through the view model in its Tag.
    QQuickItem* copies = FindItem(basic, "CopiesNumberBox");
    ASSERT_TRUE(copies);
    copies->forceActiveFocus();
    QTest::keyClick(shown, Qt::Key_Up);
    EXPECT_EQ(copies->property("text").toString(), "2");

    // With two copies, Space toggles the collate box once (its own toggle does
    // not run as well).
    QQuickItem* collate = FindItem(basic, "CollateCheckBox");
    ASSERT_TRUE(collate && collate->isVisible());
    const bool wasChecked = collate->property("checked").toBool();
    collate->forceActiveFocus();
    QTest::keyClick(shown, Qt::Key_Space);
    EXPECT_EQ(collate->property("checked").toBool(), !wasChecked);
    EXPECT_EQ(SelectedOption("DocumentCollate") == "Collated", !wasChecked);

    // Each keystroke gives the option view models of the box's keyword one
    // text-changing notice; only the loss of focus gives the changed notice.
    auto* page = qobject_cast<Base::ViewModel::BaseSettingPageViewModel*>(basic->property("vm").value<QObject*>());
    ASSERT_TRUE(page);
    Lumetra::Testing::FixtureControlViewModel listener("JobCopiesAllDocuments", "Copies listener");
    page->ControlInterfaces.push_back(&listener);
    copies->forceActiveFocus();
    QMetaObject::invokeMethod(copies, "selectAll");
    QTest::keyClick(shown, Qt::Key_1);
    QTest::keyClick(shown, Qt::Key_5);
    EXPECT_EQ(listener.Calls, (std::vector<std::string>{"Changing:1", "Changing:15"}));
    collate->forceActiveFocus();
    EXPECT_EQ(listener.Calls, (std::vector<std::string>{"Changing:1", "Changing:15", "Changed:15"}));
    page->ControlInterfaces.pop_back();
    EXPECT_EQ(Copies(Models::PrintTicket::GetInstance().Ticket()), 15);

    // On the Layout tab the scale box's keystrokes reach the scaling view model.
    ASSERT_TRUE(window.Navigate("LayoutSettingPage"));
    QQuickItem* layout = window.TabPage();
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->objectName(), "LayoutSettingPage");
    auto* layoutPage =
        qobject_cast<Base::ViewModel::BaseSettingPageViewModel*>(layout->property("vm").value<QObject*>());
    Lumetra::Testing::FixtureControlViewModel scale("PageScalingScale", "Scale listener");
    layoutPage->ControlInterfaces.push_back(&scale);
    QQuickItem* scaleBox = FindItem(layout, "ScalingScaleNumberBox");
    ASSERT_TRUE(scaleBox);
    scaleBox->forceActiveFocus();
    scaleBox->setProperty("cursorPosition", scaleBox->property("text").toString().size());
    QTest::keyClick(shown, Qt::Key_5);
    EXPECT_EQ(scale.Calls.size(), 1u);
    FindItem(layout, "MirrorPrintCheckBox")->forceActiveFocus();
    EXPECT_EQ(scale.Calls.size(), 2u);
    EXPECT_TRUE(scale.Calls.back().starts_with("Changed:"));
    layoutPage->ControlInterfaces.pop_back();
}

// The tab container answers the pointer: a click on a tab shows its page; only a
// left mouse press on the banner's close text hides the banner; a button of the
// Other tab opens its detail page. A page name whose page this build lacks
// leaves the frame as it is.
TEST_P(SettingsWindowUiTest, TheTabContainerAnswersThePointerAndAMissingPageChangesNothing)
{
    ASSERT_TRUE(window.Open(GetParam()));
    QQuickWindow* shown = window.Window();
    QQuickItem* container = window.FramePage();
    ASSERT_EQ(container->objectName(), "PrintSettings");

    QQuickItem* layoutTab = WaitForItem(container, "Tab_LayoutSettingPage");
    ASSERT_TRUE(layoutTab);
    QQuickItem* basic = window.TabPage();
    ASSERT_TRUE(MouseClick(layoutTab, FromLeft(10)));
    ASSERT_TRUE(WaitFor([&] { return window.TabPage() != basic; }));
    EXPECT_EQ(window.TabPage()->objectName(), "LayoutSettingPage");
    EXPECT_TRUE(layoutTab->property("selected").toBool());
    EXPECT_FALSE(FindItem(container, "Tab_BasicSettingPage")->property("selected").toBool());

    QQuickItem* close = FindItem(container, "PrintSettingspLRInstallCloseButton");
    QQuickItem* banner = FindItem(container, "PrintSettingspLRInstallButton");
    ASSERT_TRUE(close && banner);
    if (banner->isVisible()) {
        ASSERT_TRUE(MouseClick(close, Lumetra::Testing::Centre, Qt::RightButton));
        WaitForLayout(shown);
        EXPECT_TRUE(banner->isVisible()) << "a right click closed the banner";
        ASSERT_TRUE(MouseClick(close));
        EXPECT_TRUE(WaitFor([&] { return !banner->isVisible(); }));
    }

    // A button of the Other tab opens its detail page in the setting frame.
    ASSERT_TRUE(window.Navigate("OtherSettingPage"));
    ASSERT_TRUE(WaitFor([&] {
        return window.TabPage() != nullptr && window.TabPage()->objectName() == "OtherSettingPage";
    }));
    QQuickItem* quietMode = FindItem(window.TabPage(), "QuietModeSettingPageButton");
    ASSERT_TRUE(quietMode);
    if (quietMode->isVisible()) {
        QQuickItem* other = window.FramePage();
        ASSERT_TRUE(MouseClick(quietMode, FromLeft(10)));
        ASSERT_TRUE(WaitFor([&] { return window.FramePage() != other; }));
        EXPECT_EQ(window.FramePage()->objectName(), "QuietModeSettingPage");
    }
    // Back on the Layout tab for what follows.
    ASSERT_TRUE(window.Navigate("LayoutSettingPage"));
    container = window.FramePage();
    ASSERT_TRUE(WaitFor([&] {
        return window.TabPage() != nullptr && window.TabPage()->objectName() == "LayoutSettingPage";
    }));

    std::string missing;
    for (const auto& [pageName, pageClass] : ViewModels::SettingActivatedMainPageState::PageNameDictionary()) {
        if (!SettingFrame::PageIsBuilt(pageClass)) {
            missing = pageName;
            break;
        }
    }
    if (missing.empty()) {
        return; // every page is built
    }
    SCOPED_TRACE(missing);
    QQuickItem* layout = window.TabPage();
    window.WindowViewModel().NavigateChange(missing, std::nullopt);
    ASSERT_TRUE(WaitForLayout(shown));
    EXPECT_EQ(window.FramePage(), container);
    EXPECT_EQ(window.TabPage(), layout);
    // The window still navigates afterwards.
    ASSERT_TRUE(window.Navigate("BasicSettingPage"));
    EXPECT_TRUE(WaitFor([&] {
        return window.TabPage() != nullptr && window.TabPage()->objectName() == "BasicSettingPage";
    }));
}

// Every page class of the window that has a page view model gets a new one of
// its own page on each request: the frames show it with the right data.
TEST_P(SettingsWindowUiTest, EachPageClassGetsANewPageViewModelOfItsOwnPage)
{
    ASSERT_TRUE(window.Open(GetParam()));
    // The pages of the setting frame and the tab pages of the container.
    std::set<std::string> pageClasses;
    for (const auto& [pageName, pageClass] : ViewModels::SettingActivatedMainPageState::PageNameDictionary()) {
        pageClasses.insert(pageClass);
    }
    for (const auto& tab : ViewModels::PrintSettingsViewModel::BuildTabList()) {
        pageClasses.insert(tab->Page);
    }
    int made = 0;
    for (const auto& pageClass : pageClasses) {
        SCOPED_TRACE(pageClass);
        auto first = SettingFrame::CreatePageViewModel(pageClass);
        if (pageClass == ViewModels::SettingActivatedMainPageState::TabContainerPage) {
            EXPECT_TRUE(qobject_cast<ViewModels::PrintSettingsViewModel*>(first.get()));
            continue;
        }
        auto* page = qobject_cast<Base::ViewModel::BaseSettingPageViewModel*>(first.get());
        if (first == nullptr) {
            continue; // a page of a later part of the window
        }
        ASSERT_TRUE(page);
        EXPECT_EQ(page->GetCurrentPageName(), pageClass);
        auto second = SettingFrame::CreatePageViewModel(pageClass);
        EXPECT_NE(second.get(), first.get());
        ++made;
    }
    // The detail pages and the tabs whose view models the window has.
    EXPECT_GE(made, 14);
}

INSTANTIATE_TEST_SUITE_P(PrinterKinds, SettingsWindowUiTest, ::testing::ValuesIn(Testing::kPrinterKinds),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace Lumetra::App
