// The content dialogs of the settings window over the window's overlay: the
// confirmation dialog of each kind, the conflict dialog and the companion-app
// promotion, what they show, what they answer, and their right-to-left mirror.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Lumetra/App/Shell/QtDialogService.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Converter/Converters.h"
#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Models/PLRInvoker.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/UserDefinedWarningTable.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Lumetra/ViewModels/PrintSettingsViewModel.h"
#include "Lumetra/ViewModels/ResolverMethodItem.h"
#include "Lumetra/Views/SettingsWindowFixture.h"
#include "Tasks/Shared/Localization.h"
#include "common/TestEnvironment.h"

namespace Lumetra::App {
namespace {

using Base::ContentDialogResult;
using Lumetra::Testing::FromLeft;
using Lumetra::Testing::FromRight;
using Lumetra::Testing::MouseClick;
using Lumetra::Testing::WaitForLayout;
using Testing::FindItem;
using Testing::WaitFor;

// Reads the text straight from the localization store, so an expected text built with it does not
// depend on the string source that Base currently has installed. The same function is also what
// the tests install as the ordinary source.
std::string AppString(std::string_view map, std::string_view key)
{
    return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
}

// The app's texts, read right to left.
std::string RightToLeftString(std::string_view map, std::string_view key)
{
    // A single key is answered differently and the other lookups fall through to AppString. The
    // mirror tests can therefore turn the layout around while the dialogs keep their usual texts.
    return map == "Application" && key == "LayoutDirection" ? std::string("RTL") : AppString(map, key);
}

// A text as a text block built from the marked-up text shows it.
QString Styled(const std::string& text)
{
    // Runs the text through two converters, from markup to inline runs and from runs to styled
    // text. A marked-up string has to be compared in this form, because the text property holds
    // the converted text and not the source string.
    return QString::fromStdString(
        Converter::RunsToStyledText(Converter::HtmlToTextInlineConverter::Convert(text)));
}

// Shared setting of the dialog tests: a loaded shell window and a dialog service over its engine
// and window. A test starts a dialog through the service, keeps the pending answer, inspects the
// dialog object with the helpers below, and then closes it and reads the answer.
class DialogsUiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The print ticket is one instance for the whole process, so what an earlier test left in
        // it is dropped before the window loads.
        Models::PrintTicket::GetInstance().Reset();
        std::string error;
        // Loading comes before the service is made, because the service is given the engine and
        // the window of the loaded host. A failed load ends the set-up here with the host's own
        // message.
        ASSERT_TRUE(host.Load(error)) << error;
        dialogs = std::make_unique<QtDialogService>(host.Engine(), host.Window());
        host.ActivateWindow();
        // A fixed window size gives the position checks and the saved pictures the same room on
        // each run. The promotion test later requires its dialog to fit inside this window.
        host.TryResizeView({900, 700});
        // Later steps send mouse and key events to the window and take pictures of it, so the
        // set-up waits until the window system has really exposed it.
        ASSERT_TRUE(WaitFor([&] { return host.Window()->isExposed(); }));
    }
    // The string source is global. Restoring it here also covers a test that stopped early at a
    // failed assertion, so a right-to-left source does not leak into the next test.
    void TearDown() override { Base::SetStringSource(&AppString); }

    // Null when no dialog is open, which the tests use to see that a dialog has gone.
    QObject* Open() const { return dialogs->OpenDialog(); }
    QQuickItem* Part(const char* name) const
    {
        // Needs an open dialog, since the result of Open is used unchecked. The name is that of a
        // property such as contentItem or footer; a property that is absent or holds no item gives
        // null.
        return qobject_cast<QQuickItem*>(Open()->property(name).value<QObject*>());
    }
    // Waits until the open dialog is shown in full.
    void WaitShown() const
    {
        // An assertion in a helper returns from the helper alone, so after a failure here the
        // calling test carries on with its next line.
        ASSERT_NE(Open(), nullptr);
        // Three things have to be true together: the dialog counts as opened, its opacity has
        // reached exactly 1, and its footer has a height. Without the last one a click could be
        // aimed at a button that has not been laid out yet.
        ASSERT_TRUE(WaitFor([&] {
            return Open()->property("opened").toBool() && Open()->property("opacity").toReal() == 1.0 &&
                   Part("footer") != nullptr && Part("footer")->height() > 0;
        }));
    }
    void Click(QQuickItem* item) const
    {
        // The result of a search can be handed in directly: an item that was not found is reported
        // as a failure here and does not reach the mouse helper.
        ASSERT_TRUE(item);
        ASSERT_TRUE(MouseClick(item));
    }

    // Declared before the service, so it is destroyed after it. The window and engine thus outlive
    // the service that was built over them.
    ShellHost host;
    // Made over the loaded window.
    std::unique_ptr<QtDialogService> dialogs;
};

// The caller's text of a kind, as the callers pass it.
std::string CallerText(int kind)
{
    // Kinds about one stored item get that item's name, the import error and the export success
    // get a whole sentence, and the remaining kinds get an empty text.
    switch (kind) {
    case UserDefinedSizeDelete:
    case UserDefinedColorDelete:
    case UserDefinedProfileDelete:
    case WatermarkDelete:
        return "Postcard 100 x 148 mm";
    case ImportError:
        return "The file is not a settings file of this printer.";
    case ExportSucceed:
        return "The settings were saved to Export_Office printer.zip.";
    default:
        return "";
    }
}

TEST_F(DialogsUiTest, TheConfirmationDialogShowsEachKindAndAnswersPrimaryOnlyForItsPrimaryButton)
{
    // Kinds whose dialog is also saved as a picture. The list has no influence on the checks,
    // which run for each row of the warning table.
    const int pictures[] = {UserDefinedSizeCancelNotWarning, UserDefinedColorCancelExistWarning,
                            UserDefinedProfileAdd, UserDefinedSizeDelete, ImportSucceed, ExportSucceed};
    // Walks the application's own table, so a row added there is tested without a change here.
    for (const auto& row : Models::UserDefinedWarningRows()) {
        const int kind = row.Kind;
        SCOPED_TRACE(kind);
        const std::string text = CallerText(kind);
        // The expectation is composed by the model from the same kind and text that the service
        // receives. The test therefore proves that the dialog shows what the model composes; it
        // does not pin the wording.
        const auto expected = Models::ComposeUserDefinedWarning(kind, text);
        ASSERT_TRUE(expected);

        // Closed with the close button, every kind answers none.
        auto closed = dialogs->ShowUserDefinedWarningAsync(kind, text);
        WaitShown();
        // The page with the texts and the picture sits in the dialog's content item while the
        // buttons sit in its footer, so the two are searched separately.
        QQuickItem* page = FindItem(Part("contentItem"), "UserDefinedWarningDialog");
        ASSERT_TRUE(page);
        QQuickItem* title = FindItem(page, "UserDefinedWarningDialogTitle");
        QQuickItem* mainText = FindItem(page, "UserDefinedWarningDialogMainText");
        QQuickItem* subText = FindItem(page, "UserDefinedWarningDialogSubText");
        QQuickItem* picture = FindItem(page, "UserDefinedWarningDialogAlertImage");
        ASSERT_TRUE(title && mainText && subText && picture);
        EXPECT_EQ(title->property("text").toString(), Styled(expected->Title));
        EXPECT_EQ(mainText->property("text").toString(), Styled(expected->MainText));
        EXPECT_FALSE(subText->isVisible());
        // Whether the picture is shown depends on the kind, so the visibility is compared with the
        // composed value. The item itself exists either way.
        EXPECT_EQ(picture->isVisible(), expected->AlertImageIsVisible);
        if (picture->isVisible()) {
            // 1 is Image.Ready in Qt Quick. An image item can be visible although its source
            // failed to load, so visibility alone would not prove that there is a picture.
            EXPECT_EQ(picture->property("status").toInt(), 1) << "the alert picture did not load";
        }
        QQuickItem* primary = FindItem(Part("footer"), "PrimaryButton");
        QQuickItem* close = FindItem(Part("footer"), "CloseButton");
        ASSERT_TRUE(close);
        EXPECT_EQ(close->property("text").toString().toStdString(), expected->CloseButtonText);
        EXPECT_EQ(close->property("styleName").toString(), "CustomStandardButtonStyle");
        // The primary button has to be missing altogether when the kind has no text for it, and
        // present when it has. A button left in the footer with an empty text would fail here.
        EXPECT_EQ(primary != nullptr, !expected->PrimaryButtonText.empty());
        if (primary != nullptr) {
            EXPECT_EQ(primary->property("text").toString().toStdString(), expected->PrimaryButtonText);
            EXPECT_EQ(primary->property("styleName").toString().toStdString(), expected->PrimaryButtonStyle);
            // The buttons share the width, the primary one first.
            EXPECT_LT(primary->mapToScene({0, 0}).x(), close->mapToScene({0, 0}).x());
        }
        if (std::find(std::begin(pictures), std::end(pictures), kind) != std::end(pictures)) {
            Lumetra::Testing::SaveShot(host.Window(), "UserDefinedWarningDialog-" + std::to_string(kind));
        }
        Click(close);
        // The answer arrives through the event loop after the click, so it is waited for before it
        // is read. Once it is there, the service must already have no open dialog.
        ASSERT_TRUE(WaitFor([&] { return closed.IsCompleted(); }));
        EXPECT_EQ(closed.Get(), ContentDialogResult::None);
        EXPECT_EQ(Open(), nullptr);

        // Its primary button, where it has one, answers primary.
        if (primary != nullptr) {
            // The button pointer from the first showing belonged to a dialog that has closed by
            // now. It serves merely as a sign that this kind has a primary button, and the button
            // to press is looked up again in the new dialog.
            auto pressed = dialogs->ShowUserDefinedWarningAsync(kind, text);
            WaitShown();
            Click(FindItem(Part("footer"), "PrimaryButton"));
            ASSERT_TRUE(WaitFor([&] { return pressed.IsCompleted(); }));
            EXPECT_EQ(pressed.Get(), ContentDialogResult::Primary);
        }
    }

    // Escape dismisses it with none; a value outside the kinds shows nothing.
    auto escaped = dialogs->ShowUserDefinedWarningAsync(UserDefinedSizeCancelNotWarning, "");
    WaitShown();
    QTest::keyClick(host.Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return escaped.IsCompleted(); }));
    EXPECT_EQ(escaped.Get(), ContentDialogResult::None);
    auto unknown = dialogs->ShowUserDefinedWarningAsync(18, "");
    // The refusal is complete when the call returns, without a turn of the event loop. The error
    // is kept in the result and thrown by Get, not by the call that tried to show the dialog.
    ASSERT_TRUE(unknown.IsCompleted());
    EXPECT_THROW(unknown.Get(), std::invalid_argument);
    EXPECT_EQ(Open(), nullptr);
}

TEST_F(DialogsUiTest, ADialogThatCannotLoadFailsAndTheNextOneOpens)
{
    // An engine that does not know the app's module cannot load the dialog.
    QQmlEngine bare;
    // The service gets the bare engine but the real window, so what fails is the loading of the
    // dialog and not the place it would be shown in.
    QtDialogService service(bare, host.Window());
    auto failed = service.ShowUserDefinedWarningAsync(ExportError, "");
    // A load error is reported like a wrong kind: the result is complete at once and Get throws,
    // here with a runtime error.
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_THROW(failed.Get(), std::runtime_error);
    EXPECT_EQ(service.OpenDialog(), nullptr);
    // The same service is used again on the same engine. Had the failed attempt left it marked as
    // busy, this call would be refused; that a dialog opens shows that the failure was cleared
    // away.
    auto notice = service.ShowNoticeAsync("Title", "Text", "OK");
    EXPECT_NE(service.OpenDialog(), nullptr);
    // Closing from the code counts as a dismissal, so the notice answers none even though its OK
    // button was not pressed.
    service.HideOpenDialog();
    ASSERT_TRUE(WaitFor([&] { return notice.IsCompleted(); }));
    EXPECT_EQ(notice.Get(), ContentDialogResult::None);
}

TEST_F(DialogsUiTest, TheConfirmationDialogMirrorsWhenTheTextsReadRightToLeft)
{
    // Installed before the dialog is made, so that the dialog takes its texts and its direction
    // from this source from the start.
    Base::SetStringSource(&RightToLeftString);
    auto shown = dialogs->ShowUserDefinedWarningAsync(WatermarkDelete, "Confidential");
    WaitShown();
    QQuickItem* page = FindItem(Part("contentItem"), "UserDefinedWarningDialog");
    ASSERT_TRUE(page);
    QQuickItem* picture = FindItem(page, "UserDefinedWarningDialogAlertImage");
    QQuickItem* title = FindItem(page, "UserDefinedWarningDialogTitle");
    QQuickItem* primary = FindItem(Part("footer"), "PrimaryButton");
    QQuickItem* close = FindItem(Part("footer"), "CloseButton");
    ASSERT_TRUE(picture && title && primary && close);

    // The picture is at the right of the texts, the primary button right of the
    // close button, and the texts are aligned to the right.
    EXPECT_GT(picture->mapToScene({0, 0}).x(), title->mapToScene({0, 0}).x());
    // This is the opposite of the order checked for left-to-right texts, where the primary button
    // has the smaller x.
    EXPECT_GT(primary->mapToScene({0, 0}).x(), close->mapToScene({0, 0}).x());
    // The effective alignment is the one after mirroring. The plain horizontalAlignment property
    // would still report the value that was set, whichever way the layout runs.
    EXPECT_EQ(title->property("effectiveHorizontalAlignment").toInt(), Qt::AlignRight);
    Lumetra::Testing::SaveShot(host.Window(), "UserDefinedWarningDialogRightToLeft");
    dialogs->HideOpenDialog();
    ASSERT_TRUE(WaitFor([&] { return shown.IsCompleted(); }));
    EXPECT_EQ(shown.Get(), ContentDialogResult::None);
}

// Three ways out of a paper, orientation and two-sided conflict.
Base::ConflictDialogRequest ThreeWays()
{
    // Builds the request by hand, so the conflict tests need neither a printer nor the code that
    // finds conflicts.
    Base::ConflictDialogRequest request;
    Base::ResolverMethod keepPaper;
    // The ID of each method equals its place in the list below. The tests rely on this: one number
    // selects the radio button, the method whose changes are expected, and the answer.
    keepPaper.ID = 0;
    keepPaper.FeatureName = "PageMediaSize";
    keepPaper.OptionName = "ISOA4";
    keepPaper.DisplayName = "Paper size : A4";
    // The first list holds texts to show, the source list holds option names. In the entries here
    // the last text belongs to the named option, as with Letter and NorthAmericaLetter in the next
    // method.
    keepPaper.ResolvedFeatures = {{"PageOrientation", {"Landscape", "Portrait"}}};
    keepPaper.ResolvedFeaturesSource = {{"PageOrientation", "Portrait"}};
    Base::ResolverMethod keepOrientation;
    keepOrientation.ID = 1;
    keepOrientation.FeatureName = "PageOrientation";
    keepOrientation.OptionName = "Landscape";
    keepOrientation.DisplayName = "Orientation : Landscape";
    keepOrientation.ResolvedFeatures = {{"PageMediaSize", {"A4", "Letter"}}};
    keepOrientation.ResolvedFeaturesSource = {{"PageMediaSize", "NorthAmericaLetter"}};
    Base::ResolverMethod keepTwoSided;
    keepTwoSided.ID = 2;
    keepTwoSided.FeatureName = "JobDuplexBooklet";
    keepTwoSided.OptionName = "Duplex";
    keepTwoSided.DisplayName = "Two-sided";
    // The one method with a complement. The dialog puts it under the display name, so this button
    // reads as two lines: Two-sided, then the size limit.
    keepTwoSided.Complement = "Only sizes from 89 x 127 mm";
    // This way out changes two features, and the second has one text instead of two, so the list
    // of changes is also shown for more than a single entry.
    keepTwoSided.ResolvedFeatures = {{"PageMediaSize", {"A4", "Letter"}}, {"PageOrientation", {"Portrait"}}};
    keepTwoSided.ResolvedFeaturesSource = {{"PageMediaSize", "NorthAmericaLetter"},
                                           {"PageOrientation", "Portrait"}};
    // The order here decides which radio button stands for which method, and the first one is
    // checked when the dialog opens.
    request.Methods = {keepPaper, keepOrientation, keepTwoSided};
    return request;
}

std::string ChangesOf(const Base::ResolverMethod& method)
{
    // Uses the view model's own item to write the changes, so the tests compare the dialog with
    // that text and stay independent of its format.
    return ViewModels::ResolverMethodItem(method).GetResolveFeaturesStr();
}

TEST_F(DialogsUiTest, TheConflictDialogAnswersTheWayOutCheckedWhenItClosesHoweverItCloses)
{
    // One request serves the three rows. Unlike the confirmation dialog, this one has no empty
    // answer: Escape returns the way out that is checked at that moment, and closing without a
    // choice returns the first, 0.
    const auto request = ThreeWays();
    struct Row
    {
        const char* Case;
        int Pick;  // -1: none
        std::function<void()> Close;
        int Answer;
    };
    // The rows below capture this variable by reference before there is a button. Each round
    // stores the button of its own dialog in it, and that has to happen before the row's Close is
    // called.
    QQuickItem* okButton = nullptr;
    const Row rows[] = {
        {"closed untouched", -1, [&] { Click(okButton); }, 0},
        {"third way, OK", 2, [&] { Click(okButton); }, 2},
        {"second way, Escape", 1, [&] { QTest::keyClick(host.Window(), Qt::Key_Escape); }, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        auto answer = dialogs->ShowConflictDialogAsync(request);
        WaitShown();
        EXPECT_EQ(Open()->property("title").toString().toStdString(),
                  AppString("Warning", "IncompatibleSettings_title"));
        QQuickItem* page = FindItem(Part("contentItem"), "WarningMessages");
        ASSERT_TRUE(page);
        for (const char* element : {"WarningMessagesTitle", "InvalidFeatureItems", "SelectedFeatureMessage",
                                    "ResolveMethodRadioButtonItems", "WarningMessagesInformationIcon",
                                    "ChangeOptionMessage", "ChangeOptionMessageItems"}) {
            EXPECT_TRUE(FindItem(page, element)) << element;
        }
        EXPECT_EQ(FindItem(page, "WarningMessagesTitle")->property("text").toString().toStdString(),
                  AppString("WarningMessages", "ExclusiveMessage"));
        EXPECT_EQ(FindItem(page, "SelectedFeatureMessage")->property("text").toString(),
                  Styled(AppString("WarningMessages", "SelectedFeatureMessage")));
        QQuickItem* changes = FindItem(page, "ChangeOptionMessageItems");
        // Before anything is picked, the changes shown are those of the first method, in step with
        // the radio button that is checked.
        EXPECT_EQ(changes->property("text").toString().toStdString(), ChangesOf(request.Methods[0]));
        QQuickItem* ways[3] = {};
        for (int i = 0; i < 3; ++i) {
            ways[i] = FindItem(page, "ResolveMethodRadioButton" + QString::number(i));
            ASSERT_TRUE(ways[i]) << i;
            // Exactly the first button may be checked at the start, which is why a row that picks
            // nothing expects the answer 0.
            EXPECT_EQ(ways[i]->property("checked").toBool(), i == 0) << i;
        }
        EXPECT_EQ(ways[2]->property("text").toString(), "Two-sided\nOnly sizes from 89 x 127 mm");
        okButton = FindItem(Part("footer"), "PrimaryButton");
        ASSERT_TRUE(okButton);
        EXPECT_EQ(okButton->property("text").toString().toStdString(), AppString("Settings", "Ok"));
        EXPECT_EQ(okButton->property("styleName").toString(), "CustomAccentButtonStyle");
        // The close button stays in this dialog's footer and is merely hidden, so its visibility
        // is tested and not its absence.
        EXPECT_FALSE(FindItem(Part("footer"), "CloseButton")->isVisible()) << "OK is the only button";

        if (row.Pick >= 0) {
            QQuickItem* way = ways[row.Pick];
            // Clicks 12 from the left edge, where the round indicator is, and not in the middle of
            // the text.
            ASSERT_TRUE(MouseClick(way, FromLeft(12)));
            EXPECT_TRUE(way->property("checked").toBool());
            // The picks in the rows are 1 and 2, so the first button must have lost its check.
            // This shows that the buttons exclude one another.
            EXPECT_FALSE(ways[0]->property("checked").toBool());
            // The changes shown are the picked way's.
            EXPECT_EQ(changes->property("text").toString().toStdString(),
                      ChangesOf(request.Methods[static_cast<std::size_t>(row.Pick)]));
        } else {
            Lumetra::Testing::SaveShot(host.Window(), "WarningContentDialog");
            // One dialog at a time.
            auto second = dialogs->ShowUserDefinedWarningAsync(UserDefinedSizeAdd, "");
            // The second request fails at once without touching the open dialog. The first one can
            // still be closed further down and gives its own answer.
            ASSERT_TRUE(second.IsCompleted());
            EXPECT_THROW(second.Get(), Base::DialogAlreadyOpenError);
        }
        if (row.Pick == 2) {
            Lumetra::Testing::SaveShot(host.Window(), "WarningContentDialogThirdWay");
        }
        row.Close();
        ASSERT_TRUE(WaitFor([&] { return answer.IsCompleted(); }));
        // The answer must match whichever way the dialog was closed. For the row with Escape, the
        // second button was picked and the expected answer is 1, not a value for cancelled.
        EXPECT_EQ(answer.Get(), row.Answer);
        EXPECT_EQ(Open(), nullptr);
    }
}

TEST_F(DialogsUiTest, TheConflictDialogMirrorsWhenTheTextsReadRightToLeft)
{
    Base::SetStringSource(&RightToLeftString);
    auto answer = dialogs->ShowConflictDialogAsync(ThreeWays());
    WaitShown();
    QQuickItem* page = FindItem(Part("contentItem"), "WarningMessages");
    ASSERT_TRUE(page);
    QQuickItem* way = FindItem(page, "ResolveMethodRadioButton1");
    QQuickItem* icon = FindItem(page, "WarningMessagesInformationIcon");
    QQuickItem* message = FindItem(page, "ChangeOptionMessage");
    QQuickItem* ok = FindItem(Part("footer"), "PrimaryButton");
    ASSERT_TRUE(way && icon && message && ok);
    // The control's own mirrored flag shows that it has really turned its indicator to the right,
    // which the click from the right edge further down depends on.
    EXPECT_TRUE(way->property("mirrored").toBool());
    EXPECT_GT(icon->mapToScene({0, 0}).x(), message->mapToScene({0, 0}).x());
    // The lone button takes the trailing half: the left one now.
    const double middle = Open()->property("x").toReal() + Open()->property("width").toReal() / 2;
    // Compares the button's right edge with the dialog's middle, allowing one pixel for rounding.
    // With a dialog at x 200 that is 500 wide, the middle is 450 and the edge must lie below 451.
    // It is polled because the layout may still settle after the dialog has opened.
    EXPECT_TRUE(WaitFor([&] { return ok->mapToScene({ok->width(), 0}).x() < middle + 1; }));
    Lumetra::Testing::SaveShot(host.Window(), "WarningContentDialogRightToLeft");
    // Picked from the right-hand indicator, the way out is the answer.
    ASSERT_TRUE(MouseClick(way, FromRight(12)));
    Click(ok);
    ASSERT_TRUE(WaitFor([&] { return answer.IsCompleted(); }));
    EXPECT_EQ(answer.Get(), 1);
}

// The promotion dialog is shown in full once its page has been laid out.
bool PromotionShown(QObject* dialog)
{
    // Gives false and not a failure while there is no dialog yet, so it can be polled from the
    // moment the dialog is asked for. The null test has to come first, as the other conditions
    // read the dialog's properties.
    if (dialog == nullptr || !dialog->property("opened").toBool() || dialog->property("opacity").toReal() != 1.0) {
        return false;
    }
    auto* content = qobject_cast<QQuickItem*>(dialog->property("contentItem").value<QObject*>());
    QQuickItem* install = FindItem(content, "PLRAdvertisementInstallButton");
    // The promotion has its buttons inside the page, so the width of the install button takes the
    // part that the footer's height has in WaitShown.
    return install != nullptr && install->width() > 0;
}

QQuickItem* PromotionItem(QObject* dialog, const char* name)
{
    // Needs a dialog that is not null. It searches anew on each call, so the close actions of a
    // test find the buttons of the dialog that is open when they run.
    return FindItem(qobject_cast<QQuickItem*>(dialog->property("contentItem").value<QObject*>()), name);
}

// The promotion page's elements, as the dialog shows them: the sections and
// the install and cancel buttons, no Back button, no title row.
void ExpectPromotionPage(QObject* dialog)
{
    // Stops this helper before the first property is read if there is no dialog.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->objectName(), "PLRInstallAdDialog");
    QQuickItem* page = PromotionItem(dialog, "PLRAdvertisementPage");
    ASSERT_TRUE(page);
    for (const char* name : {"AdPageTitleIcon", "AdPageTitle", "AdPageMainText", "AdPageIllust",
                             "EnhancedPrintScanSection", "EasyInkTonerMonitoringSection", "PrinterManagementSection",
                             "PLRAdvertisementCancelButton", "PLRAdvertisementInstallButton"}) {
        QQuickItem* item = FindItem(page, name);
        // A missing element ends the helper with its name, while one that is merely hidden is
        // noted and the loop goes on to the next.
        ASSERT_TRUE(item) << name;
        EXPECT_TRUE(item->isVisible()) << name;
    }
    EXPECT_EQ(FindItem(page, "AdPageTitle")->property("text").toString().isEmpty(), false);
    EXPECT_EQ(FindItem(page, "PLRAdvertisementInstallButton")->property("text").toString().toStdString(),
              AppString("pLRInstallPopUp", "Install"));
    // The Back button and the title row belong to the page but must be hidden in the dialog, so
    // they are found and then tested for visibility.
    EXPECT_FALSE(FindItem(page, "PLRAdvertisementBackButton")->isVisible());
    EXPECT_FALSE(FindItem(page, "AppTitleBarRow")->isVisible());
    // Without a printer the page does not wait for the support server.
    EXPECT_TRUE(WaitFor([&] { return !FindItem(page, "PLRAdvertisementBusyOverlay")->isVisible(); }));
}

// The promotion in the dialog service's dialog: each way out of it answers and
// leaves the service free for the next dialog; install starts the installer
// first.
TEST_F(DialogsUiTest, ThePromotionDialogShowsThePageAndAnswersHoweverItCloses)
{
    Base::SetStringSource(&AppString);
    Lumetra::Testing::RecordingLauncher launcher;
    // These services are shared by the whole process. They are emptied first, so that nothing set
    // by another test takes part, and then only the launcher is filled in.
    ViewModels::SettingsWindowServices::Process() = {};
    ViewModels::SettingsWindowServices::Process().Launcher = &launcher;
    struct Row
    {
        const char* Case;
        std::function<void()> Close;
        // The total recorded so far, not the number for this row, since one launcher serves them
        // all. Install therefore stands last: a row placed after it would also have to expect 1.
        std::size_t Launches;
    };
    // The actions look up their button when they are called. Each row opens a dialog of its own,
    // and an item found beforehand would belong to another one.
    const Row rows[] = {
        {"Cancel", [&] { Click(PromotionItem(Open(), "PLRAdvertisementCancelButton")); }, 0},
        {"Escape", [&] { QTest::keyClick(host.Window(), Qt::Key_Escape); }, 0},
        {"from the code", [&] { dialogs->HideOpenDialog(); }, 0},
        {"Install", [&] { Click(PromotionItem(Open(), "PLRAdvertisementInstallButton")); }, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        auto shown = dialogs->ShowCompanionInstallDialogAsync("");
        ASSERT_TRUE(WaitFor([&] { return PromotionShown(Open()); }));
        ExpectPromotionPage(Open());
        // The size check, the picture and the second request need to be made once, so they are
        // tied to the first row. The string view compares the characters; comparing the two
        // pointers would not be reliable.
        if (row.Launches == 0 && std::string_view(row.Case) == "Cancel") {
            // The page fits the window and has the dialog's white card behind it.
            const double x = Open()->property("x").toReal();
            const double y = Open()->property("y").toReal();
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            EXPECT_LE(x + Open()->property("width").toReal(), host.Window()->width());
            EXPECT_LE(y + Open()->property("height").toReal(), host.Window()->height());
            Lumetra::Testing::SaveShot(host.Window(), "PLRInstallAdDialog");
            // One dialog at a time.
            auto second = dialogs->ShowCompanionInstallDialogAsync("");
            ASSERT_TRUE(second.IsCompleted());
            EXPECT_THROW(second.Get(), Base::DialogAlreadyOpenError);
            EXPECT_TRUE(PromotionShown(Open())) << "the open dialog stays";
        }
        // The answer must still be pending here, so that the completion seen below can be put down
        // to the row's own way of closing.
        EXPECT_FALSE(shown.IsCompleted());
        row.Close();
        ASSERT_TRUE(WaitFor([&] { return shown.IsCompleted(); }));
        // There is no value to compare for this dialog. Get is called because it would throw if
        // the showing had ended in an error.
        EXPECT_NO_THROW(shown.Get());
        EXPECT_EQ(Open(), nullptr);
        EXPECT_EQ(launcher.CommandLines.size(), row.Launches);
    }
    // Over the four ways out, a single command was started, and it is the installer's.
    EXPECT_EQ(launcher.CommandLines, (std::vector<std::string>{Models::PLRInvoker::InstallerCommand()}));
    // The next dialog opens.
    auto notice = dialogs->ShowNoticeAsync("Title", "Text", "OK");
    EXPECT_NE(Open(), nullptr);
    dialogs->HideOpenDialog();
    ASSERT_TRUE(WaitFor([&] { return notice.IsCompleted(); }));
    // The launcher is a local variable, so its address must not stay in the process-wide services
    // after the test.
    ViewModels::SettingsWindowServices::Process() = {};
}

// The program ends its dialog service before the window that holds the
// dialogs: the service takes its dialogs with it (an open one answering as when
// hidden), so that no promotion page outlives the view model the service owns.
TEST_F(DialogsUiTest, TheDialogsGoWithTheServiceBeforeTheWindow)
{
    Base::SetStringSource(&AppString);
    ViewModels::SettingsWindowServices::Process() = {};
    struct Row
    {
        const char* Case;
        bool CloseFirst;
    };
    const Row rows[] = {{"open", false}, {"closed, not yet deleted", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        // Each row ends with the service destroyed, so the next one needs a new one. In the first
        // row this replaces the service made by the set-up.
        dialogs = std::make_unique<QtDialogService>(host.Engine(), host.Window());
        auto shown = dialogs->ShowCompanionInstallDialogAsync("");
        ASSERT_TRUE(WaitFor([&] { return PromotionShown(Open()); }));
        // A QPointer turns null when its object is destroyed, which lets the test watch the
        // dialog's end without owning it.
        QPointer<QObject> dialog = Open();
        if (row.CloseFirst) {
            // Closing first leaves a dialog that has already answered but may still be waiting for
            // its deletion. The service has to take that one along too.
            dialogs->HideOpenDialog();
            ASSERT_TRUE(WaitFor([&] { return shown.IsCompleted(); }));
        }
        dialogs.reset();
        // No event loop runs between the reset and this check, so the dialog must be gone as soon
        // as the service is. A deletion put off until later would fail here.
        EXPECT_TRUE(dialog.isNull());
        // In the row that leaves the dialog open, it is the end of the service that completes the
        // answer, and it must do so without an error.
        ASSERT_TRUE(shown.IsCompleted());
        EXPECT_NO_THROW(shown.Get());
    }
}

TEST_F(DialogsUiTest, ThePromotionDialogMirrorsWhenTheTextsReadRightToLeft)
{
    Base::SetStringSource(&RightToLeftString);
    auto shown = dialogs->ShowCompanionInstallDialogAsync("");
    ASSERT_TRUE(WaitFor([&] { return PromotionShown(Open()); }));
    QQuickItem* icon = PromotionItem(Open(), "AdPageTitleIcon");
    QQuickItem* title = PromotionItem(Open(), "AdPageTitle");
    QQuickItem* install = PromotionItem(Open(), "PLRAdvertisementInstallButton");
    QQuickItem* cancel = PromotionItem(Open(), "PLRAdvertisementCancelButton");
    ASSERT_TRUE(icon && title && install && cancel);
    // The title's icon is right of the title, Install left of Cancel, the
    // buttons at the left edge, and the texts aligned to the right.
    EXPECT_GT(icon->mapToScene({0, 0}).x(), title->mapToScene({0, 0}).x());
    EXPECT_LT(install->mapToScene({0, 0}).x(), cancel->mapToScene({0, 0}).x());
    const double middle = Open()->property("x").toReal() + Open()->property("width").toReal() / 2;
    // Cancel is the right-hand one of the two buttons, so if its right edge lies left of the
    // middle, Install does as well.
    EXPECT_LT(cancel->mapToScene({cancel->width(), 0}).x(), middle);
    EXPECT_EQ(title->property("effectiveHorizontalAlignment").toInt(), Qt::AlignRight);
    Lumetra::Testing::SaveShot(host.Window(), "PLRInstallAdDialogRightToLeft");
    Click(cancel);
    ASSERT_TRUE(WaitFor([&] { return shown.IsCompleted(); }));
    EXPECT_EQ(Open(), nullptr);
}

// The settings window's banner: without the companion app its button shows
// the promotion in the window's dialog and is off until the dialog closes;
// with the companion app it starts the app and shows nothing.
class CompanionBannerUiTest : public ::testing::Test
{
  protected:
    // Both configuration paths are pointed into the temporary folder before anything is opened, so
    // files of the machine do not decide the outcome. Neither file exists unless a test writes it,
    // and with no companion file there is no companion app.
    void SetUp() override
    {
        ::setenv("LUMETRA_COMPANION_CONF", (folder.Path() / "companion-app.conf").c_str(), 1);
        ::setenv("LUMETRA_CLOUD_CONF", (folder.Path() / "no-cloud.conf").c_str(), 1);
        dialogs = std::make_unique<QtDialogService>(window.host.Engine(), window.Window());
        // Taken by reference, so the process-wide services themselves are changed. Only the
        // dialogs and the launcher are replaced, and this happens before a test opens the window.
        auto& services = ViewModels::SettingsWindowServices::Process();
        services.Dialogs = dialogs.get();
        services.Launcher = &launcher;
    }
    void TearDown() override
    {
        // The check for the companion app is held outside the fixture, so it is emptied again for
        // the tests that follow.
        ViewModels::PrintSettingsViewModel::SetCompanionAppInstalled({});
        ::unsetenv("LUMETRA_COMPANION_CONF");
        ::unsetenv("LUMETRA_CLOUD_CONF");
    }
    // Searched anew on each call, since the page is not there until the window has opened. Until
    // then the result can be null.
    QQuickItem* Banner() const { return FindItem(window.FramePage(), "PrintSettingspLRInstallButton"); }

    Lumetra::Testing::TemporaryFolder folder{"companion-banner"};
    // Declared before the dialog service and so destroyed after it, which keeps the window alive
    // while the service takes its dialogs down.
    Testing::SettingsWindowFixture window;
    std::unique_ptr<QtDialogService> dialogs;
    Lumetra::Testing::RecordingLauncher launcher;
};

TEST_F(CompanionBannerUiTest, WithoutTheCompanionAppTheBannerOpensThePromotionDialog)
{
    // Uses the application's real check, which finds nothing because no companion file was
    // written. It is set before the window opens, so the page starts out with the banner.
    ViewModels::PrintSettingsViewModel::SetCompanionAppInstalled(&Models::PLRInvoker::IsPLRInstalled);
    ASSERT_TRUE(window.Open("letter-colour-laser"));
    ASSERT_TRUE(WaitFor([&] { return Banner() != nullptr && Banner()->isVisible(); }));
    EXPECT_EQ(Banner()->property("text").toString().toStdString(), AppString("pLRInstallPopUp", "LearnMore"));

    // Taken before the first dialog, to show later that opening one does not resize the window.
    const QSize windowSize = window.Window()->size();
    // The second round proves that closing the dialog gives the banner its function back, and not
    // merely its enabled look.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(MouseClick(Banner()));
        ASSERT_TRUE(WaitFor([&] { return PromotionShown(dialogs->OpenDialog()); }));
        ExpectPromotionPage(dialogs->OpenDialog());
        // The dialog has the promotion's size; the settings window keeps its own.
        ASSERT_TRUE(WaitForLayout(window.Window()));
        EXPECT_EQ(window.Window()->size(), windowSize);
        EXPECT_FALSE(Banner()->isEnabled()) << "the banner's button is off while the dialog is open";
        if (round == 0) {
            Lumetra::Testing::SaveShot(window.Window(), "SettingsWindowPLRInstallAdDialog");
        }
        QQuickItem* cancel = PromotionItem(dialogs->OpenDialog(), "PLRAdvertisementCancelButton");
        ASSERT_TRUE(cancel);
        ASSERT_TRUE(MouseClick(cancel));
        // The dialog's end and the button's return are awaited together, because the next round
        // clicks the banner and needs both.
        ASSERT_TRUE(WaitFor([&] { return dialogs->OpenDialog() == nullptr && Banner()->isEnabled(); }));
    }
    // Showing the promotion and cancelling it twice must not have started any program.
    EXPECT_TRUE(launcher.CommandLines.empty());
}

TEST_F(CompanionBannerUiTest, WithTheCompanionAppTheBannerStartsItInsteadOfShowingTheDialog)
{
    const auto program = folder.Path() / "pellora";
    Lumetra::Testing::WriteFile(program, "#!/bin/sh\n");
    // The file names the stub written above as the installed program. The path has to come back in
    // the recorded command at the end of the test.
    Lumetra::Testing::WriteFile(folder.Path() / "companion-app.conf",
                                "Path=" + program.string() + "\nFileVersion=15.0.2\n");
    // The check is replaced by a fixed yes, again before the window opens, so the page treats the
    // app as installed from the beginning.
    ViewModels::PrintSettingsViewModel::SetCompanionAppInstalled([] { return true; });
    ASSERT_TRUE(window.Open("letter-colour-laser"));
    // The banner is for users without the companion app; its command still
    // starts the app when asked.
    auto* tabs = qobject_cast<ViewModels::PrintSettingsViewModel*>(
        window.FramePage()->property("vm").value<QObject*>());
    ASSERT_TRUE(tabs);
    // With the banner hidden there is nothing to click, so the test calls the view model's command
    // directly.
    EXPECT_FALSE(tabs->PLRAdVisible());
    auto opened = tabs->OpenPLRAd();
    ASSERT_TRUE(WaitFor([&] { return opened.IsCompleted(); }));
    EXPECT_EQ(dialogs->OpenDialog(), nullptr);
    // The command must contain the path from the configuration file, and it must be the only one
    // recorded.
    EXPECT_EQ(launcher.CommandLines, (std::vector<std::string>{Models::PLRInvoker::StartAppCommand(program.string(), "")}));
    // Once the command has finished, it can be used again.
    EXPECT_TRUE(tabs->CanExecutePLRButton());
}

}  // namespace
}  // namespace Lumetra::App
