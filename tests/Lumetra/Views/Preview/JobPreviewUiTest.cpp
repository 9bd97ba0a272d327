// The job preview in process: the job activation over a seeded hand-over shows
// the pages of the preview file, the rows answer Print with the pages left
// out, the zoom bar follows the fit rate, a failed first render leaves the
// dialog usable, and a file that cannot be read closes it without an answer.
#include <gtest/gtest.h>

#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "Lumetra/App/App.h"
#include "Lumetra/App/JobActivatedMainPage.h"
#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/PrintPreviewPage.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/PrintPreviewControlModel.h"
#include "Lumetra/Models/PrintPreviewPageModel.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Lumetra/ViewModels/PreviewPaginationControlViewModel.h"
#include "Lumetra/ViewModels/PrintPreviewControlViewModel.h"
#include "Lumetra/ViewModels/PrintPreviewPageViewModel.h"
#include "Lumetra/Views/Logic/PreviewGeometry.h"
#include "Lumetra/Views/Preview/PreviewFixtures.h"
#include "Tasks/Shared/LocalSettingsAccess.h"

namespace Lumetra::App {
namespace {

using Tasks::Shared::LocalSettingsAccess;
using Testing::FindItem;
using Testing::MouseClick;
using Testing::WaitFor;
using Testing::WaitForItem;

// Limit in milliseconds for the waits that depend on a file being read or a page being drawn;
// waits called without it use WaitFor's own default.
constexpr int kRenderWaitMs = 20000;

// Fixture that runs the real app object against a test-owned shell host. A test seeds the
// hand-over keys, may install its own renderer, calls Activate, and then waits on the state of the
// view model and page, because the activation goes on after Activate returns.
class JobPreviewUiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        // A failed load ends SetUp and gtest then skips the test body, so the tests may use the
        // host without checking it again.
        ASSERT_TRUE(host.Load(error)) << error;
        JobActivatedMainPage::SetAppLifetime(&lifetime);
        LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::SkipPagesSection, std::string());
        // A marker neither answer leaves behind: Print writes "Print" and Cancel writes an empty
        // string, so a test that still reads "unset" knows that no answer was written.
        LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewCommandSection, std::string("unset"));
    }
    void TearDown() override
    {
        // Work still running in the global pool may use the renderer and the fixture's objects, so
        // it is waited out before either is taken away.
        QThreadPool::globalInstance()->waitForDone();
        // The page class was given the address of a fixture member, which must be withdrawn before
        // that member is destroyed.
        JobActivatedMainPage::SetAppLifetime(nullptr);
        // The renderer is static and would otherwise carry one test's lambda into the next test.
        Models::PrintPreviewControlModel::SetRenderer({});
    }

    // The job activation of a colour job, as the print host starts it.
    void Activate(const std::string& contentType = "application/oxps")
    {
        // The content type decides what the page shows: the default leads to a preview, while
        // "application/pdf" leaves the preview area hidden. The ticket is written anew on each
        // call, so a test may activate more than once.
        const auto ticket = folder / "ticket.xml";
        Testing::WriteFile(ticket, R"(<psf:PrintTicket xmlns:psf="http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework" xmlns:psk="http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords" version="1"><psf:Feature name="psk:PageOutputColor"><psf:Option name="psk:Color"/></psf:Feature></psf:PrintTicket>)");
        ActivationArgs args;
        args.Kind = ActivationKind::PrintSupportJobUI;
        args.PrinterUri = "ipp://127.0.0.1:1/ipp/print";
        args.PrinterName = "Office colour printer";
        args.SessionId = "session-1";
        args.ContentType = contentType;
        args.TicketFile = ticket;
        // The task is not awaited, so nothing may be read from the page right after this call;
        // each test first waits for the state it needs.
        Base::Forget(app.OnActivated(args), "test");
    }

    // These three look the page up afresh on each call and give null while there is no preview. A
    // wait that starts right after Activate therefore has to test for null before it reads
    // anything.
    PrintPreviewPage* Preview() const { return host.JobPreview(); }
    ViewModels::PrintPreviewPageViewModel* Vm() const { return Preview() ? Preview()->ViewModel() : nullptr; }
    QQuickItem* Page() const { return Preview() ? Preview()->Page() : nullptr; }

    // True once the list has exactly this many rows and the first picture is on screen. Tests
    // whose first page is never drawn, or is held back, cannot use it and wait for the row count
    // alone.
    bool WaitForPages(int pages)
    {
        return WaitFor(
            [&] {
                return Vm() != nullptr && static_cast<int>(Vm()->CheckBoxItems().size()) == pages &&
                       Page()->property("previewShown").toBool();
            },
            kRenderWaitMs);
    }

    // The full picture (not the quick first pass) is on screen.
    bool WaitForFullPicture()
    {
        // Call this only once the view model exists, as the lambda does not test for null.
        return WaitFor(
            [&] {
                // The part after the last slash is the picture's key in the image store, so a
                // source ending in "/12" is looked up as "12".
                const auto id = Vm()->ControlViewModel().ItemSource().section('/', -1).toStdString();
                const auto bitmap = Models::PreviewImageStore::Instance().Find(id);
                // ImageWidth is that of the 300 dpi picture plus 2, and 3 pixels are allowed for
                // rounding. For a page 11 inches wide the full picture has 3300 pixels and
                // ImageWidth is 3302, so 3302 >= 3299 holds; the 96 dpi pass has 1056 pixels, and
                // 1058 fails.
                return bitmap != nullptr && static_cast<int>(bitmap->width) + 2 >= Vm()->Model().ImageWidth - 3;
            },
            kRenderWaitMs);
    }

    // The order of the members matters: the app is built from the host and the scheduler, so both
    // are declared before it and destroyed after it.
    Testing::TemporaryFolder folder{"lumetra-preview-ui"};
    ShellHost host;
    QtScheduler scheduler{&host};
    App app{host, host, scheduler};
    Testing::RecordingAppLifetime lifetime;
};

// Rows and the written page list count from 1, the view model's items and selected index from 0.
// Unticking rows 2 and 5 therefore changes items 1 and 4, leaves index 4 selected and is answered
// as "2,5".
TEST_F(JobPreviewUiTest, UntickedRowsAreTheSkippedPagesOfPrint)
{
    // The seeding comes before the activation, which reads the file name from the settings and
    // clears it.
    Testing::Preview::SeedPreview("20261219_session-1.xps", 6);
    Activate();
    ASSERT_TRUE(WaitForPages(6));
    QQuickWindow* window = host.Window();
    // The hand-over's input keys are cleared as the file is read.
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewFileSection), "");
    EXPECT_EQ(LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::FixDuplexSelection), 0);
    EXPECT_EQ(LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::RotateBack), 0);
    EXPECT_EQ(LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::EvenPageRotateBack), 0);
    EXPECT_EQ(Vm()->PrintQueueNameText(), "Office colour printer - Preview before printing");
    EXPECT_EQ(Vm()->PaginationViewModel().TotalPagesText(), "6");
    // The preview opens on page 1 of 6, so there is nothing to go back to but a page to go on to.
    EXPECT_FALSE(Vm()->PaginationViewModel().IsPreviousPageButtonEnabled());
    EXPECT_TRUE(Vm()->PaginationViewModel().IsNextPageButtonEnabled());
    QQuickItem* print = FindItem(Page(), "PrintButton");
    ASSERT_TRUE(print);
    // The rows come ticked, and a ticked row enables Print: every page can be
    // printed as it is, without touching a box.
    EXPECT_TRUE(WaitFor([&] { return print->isEnabled(); })) << "Print waits for a toggled box";
    EXPECT_TRUE(Vm()->IsPrintButtonEnabled());
    ASSERT_TRUE(WaitForFullPicture());
    Testing::SaveShot(window, "JobPreview");

    for (int row : {2, 5}) {
        // The row is waited for, since its item may not be laid out yet when the loop reaches it.
        QQuickItem* box = WaitForItem(Page(), QString("PageCheckBox%1").arg(row));
        ASSERT_TRUE(box) << row;
        ASSERT_TRUE(MouseClick(box));
        EXPECT_FALSE(Vm()->CheckBoxItems()[static_cast<std::size_t>(row - 1)]->IsChecked()) << row;
    }
    // A click on a row's box shows its page.
    EXPECT_TRUE(WaitFor([&] { return Vm()->Model().CurrentPage() == 5u; }));
    EXPECT_EQ(Vm()->CheckBoxSelectedIndex(), 4);
    // The view model and the list on screen each hold an index; both are checked so that a lost
    // binding between them shows up.
    EXPECT_EQ(FindItem(Page(), "PageCheckBoxListView")->property("currentIndex").toInt(), 4);
    // Four rows are still ticked, which is enough to keep Print on.
    EXPECT_TRUE(print->isEnabled());
    ASSERT_TRUE(WaitForFullPicture());
    Testing::SaveShot(window, "JobPreviewTwoPagesLeftOut");

    ASSERT_TRUE(MouseClick(print));
    // Print writes both keys, turns its button off so that a second click cannot answer again,
    // asks once for the app's exit and completes the deferral of the job data.
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::SkipPagesSection), "2,5");
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewCommandSection), "Print");
    EXPECT_FALSE(Vm()->IsPrintButtonEnabled());
    EXPECT_EQ(lifetime.Exits, 1);
    ASSERT_TRUE(Vm()->Model().PdlDataAvailableDeferral);
    EXPECT_TRUE(Vm()->Model().PdlDataAvailableDeferral->IsCompleted());
}

// The commands are executed on the view model instead of being clicked, so this covers the paging
// rules and the row selection without depending on the layout.
TEST_F(JobPreviewUiTest, PagingAndTypedPageNumbersShowThePageAndItsRow)
{
    Testing::Preview::SeedPreview("paging.xps", 6);
    Activate();
    ASSERT_TRUE(WaitForPages(6));
    auto& pagination = Vm()->PaginationViewModel();
    auto& model = Vm()->Model();
    // Kept for comparison: the page number changes within the command, but the picture follows
    // later from a render, so only the picture's change needs a wait.
    const QString firstPicture = Vm()->ControlViewModel().ItemSource();

    dynamic_cast<Base::DelegateCommand*>(pagination.LastPageButtonCommand())->Execute();
    EXPECT_EQ(model.CurrentPage(), 6u);
    EXPECT_EQ(Vm()->CheckBoxSelectedIndex(), 5);
    EXPECT_FALSE(pagination.IsNextPageButtonEnabled());
    EXPECT_TRUE(WaitFor([&] { return Vm()->ControlViewModel().ItemSource() != firstPicture; }, kRenderWaitMs));
    // Next on the last page does nothing.
    dynamic_cast<Base::DelegateCommand*>(pagination.NextPageButtonCommand())->Execute();
    EXPECT_EQ(model.CurrentPage(), 6u);

    // One entry typed into the page box, with the page and the box text expected after it.
    struct Row
    {
        const char* Typed;
        unsigned Page;
        const char* Text;
    };
    // The entries build on each other. "3" moves to page 3, and the refused ones after it stay
    // there and put "3" back in the box: 0, 7 and -1 lie outside pages 1 to 6, "1a" and the empty
    // text are not numbers, and 99999999999 does not fit in 32 bits. The final "2" shows that a
    // valid entry still works after them.
    const Row rows[] = {{"3", 3, "3"}, {"0", 3, "3"}, {"7", 3, "3"}, {"-1", 3, "3"}, {"1a", 3, "3"}, {"", 3, "3"},
                        {"99999999999", 3, "3"}, {"2", 2, "2"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Typed);
        pagination.SetCurrentPageText(row.Typed);
        dynamic_cast<Base::DelegateCommandT<int>*>(pagination.KeyDownCommand())->Execute(13);
        EXPECT_EQ(model.CurrentPage(), row.Page);
        EXPECT_EQ(pagination.CurrentPageText(), row.Text);
        EXPECT_EQ(Vm()->CheckBoxSelectedIndex(), static_cast<int>(row.Page) - 1);
    }
}

TEST_F(JobPreviewUiTest, TheZoomBarFollowsTheFitRateAndTheZoomedPageIsCentred)
{
    Testing::Preview::SeedPreview("zoom.xps", 2);
    // The fit rate depends on the window's size, so the size is set before the preview opens.
    host.TryResizeView({1000, 700});
    Activate();
    ASSERT_TRUE(WaitForPages(2));
    auto& model = Vm()->Model();
    QQuickItem* paginator = FindItem(Page(), "PreviewPaginator");
    ASSERT_TRUE(paginator);
    ASSERT_TRUE(WaitFor([&] { return paginator->property("popupOpen").toBool(); }));
    const double rate = model.FitToPageScalingRate;
    ASSERT_GT(rate, 0);
    // A landscape page at 300 dpi in a window this size fits below 0.5.
    const auto fitted = Views::Logic::FittedZoomButtons(rate, false);
    EXPECT_EQ(paginator->property("zoomInEnabled").toBool(), fitted.ZoomIn);
    EXPECT_EQ(paginator->property("zoomOutEnabled").toBool(), fitted.ZoomOut);
    EXPECT_FALSE(paginator->property("fitToScreenEnabled").toBool());
    EXPECT_EQ(Vm()->ControlViewModel().BorderThickness(), "1");

    Preview()->ZoomInCommand();
    // 4.0 is the scale held in the fitted view, so this is the first zoom step away from it,
    // worked out from the fit rate.
    const double scale = Views::Logic::ZoomInScale(true, rate, 4.0);
    EXPECT_EQ(Page()->property("zoomScale").toDouble(), scale);
    EXPECT_TRUE(paginator->property("fitToScreenEnabled").toBool());
    EXPECT_EQ(Vm()->ControlViewModel().BorderThickness().toStdString(), Views::Logic::FrameThickness(false, scale));
    QQuickItem* preview = FindItem(Page(), "PrintPreview");
    // The width on screen is ImageWidth times the scale over 4: an ImageWidth of 3302 at scale 0.5
    // gives 412.75.
    EXPECT_DOUBLE_EQ(preview->width(), model.ImageWidth * scale / 4.0);
    // The room for the page is the title bar's width less the page list and 32. The page gets half
    // of what is left over on its left side, and 0 when it is wider than the room. With 760 free
    // and a page 412.75 wide, panelX is 173.625.
    const double free = FindItem(Page(), "AppTiTleBar")->width() - FindItem(Page(), "PageListGrid")->width() - 32;
    EXPECT_DOUBLE_EQ(Page()->property("panelX").toDouble(),
                     std::max(0.0, (free - model.ImageWidth * scale / 4.0) * 0.5));
    ASSERT_TRUE(WaitForFullPicture());
    Testing::SaveShot(host.Window(), "JobPreviewZoomed");

    // Fit has to undo the centring as well as the scale, otherwise the fitted page would keep the
    // zoomed page's offset.
    Preview()->FitToScreenCommand();
    EXPECT_EQ(Page()->property("zoomScale").toDouble(), 4.0);
    EXPECT_EQ(Page()->property("panelX").toDouble(), 0.0);
    EXPECT_FALSE(paginator->property("fitToScreenEnabled").toBool());
    EXPECT_EQ(Vm()->ControlViewModel().BorderThickness(), "1");

    // A drag in the fitted view moves the page from the second move on and enables Fit.
    Preview()->OnPointerPressed();
    // The first move only sets the starting point. The second is measured from it: 430 - 400 gives
    // 30 and 290 - 300 gives -10.
    Preview()->OnPointerMoved(400, 300);
    EXPECT_EQ(Page()->property("panelX").toDouble(), 0.0);
    Preview()->OnPointerMoved(430, 290);
    EXPECT_EQ(Page()->property("panelX").toDouble(), 30.0);
    EXPECT_EQ(Page()->property("panelY").toDouble(), -10.0);
    Preview()->OnPointerReleased();
    EXPECT_TRUE(paginator->property("fitToScreenEnabled").toBool());
    Preview()->ZoomOutCommand();
    EXPECT_EQ(Page()->property("zoomScale").toDouble(), 0.5);
}

// The first page comes at screen resolution and is then replaced by the
// 300 dpi picture; the page's geometry is that of the 300 dpi picture from the
// start, so zooming does not change when the full picture arrives.
TEST_F(JobPreviewUiTest, TheFirstPageIsShownQuickThenAtFullResolution)
{
    // The renderer runs outside the test's thread, so the list is locked both when it is filled
    // and when it is read.
    std::mutex mutex;
    std::vector<float> firstPageResolutions;
    Models::PrintPreviewControlModel::SetRenderer([&](const Models::PreviewRenderJob& job) {
        // PageID counts from 0. Only the first page is recorded, because renders of the other page
        // would make the expected list uncertain.
        if (job.PageID == 0) {
            std::lock_guard lock(mutex);
            firstPageResolutions.push_back(job.Resolution);
        }
        // The job is still drawn for real, so the pictures and sizes checked below are genuine.
        return Models::PrintPreviewControlModel::RenderWithDorrow(job);
    });
    Testing::Preview::SeedPreview("quick-first.xps", 2);
    Activate();
    ASSERT_TRUE(WaitForPages(2));
    const int geometry = Vm()->Model().ImageWidth;
    ASSERT_TRUE(WaitForFullPicture());
    const auto id = Vm()->ControlViewModel().ItemSource().section('/', -1).toStdString();
    const auto full = Models::PreviewImageStore::Instance().Find(id);
    ASSERT_TRUE(full);
    EXPECT_NEAR(static_cast<int>(full->width) + 2, geometry, 3);
    EXPECT_EQ(Vm()->Model().ImageWidth, geometry);
    std::lock_guard lock(mutex);
    // Exactly two renders in this order: a repeated pass or a full pass that came first would fail
    // here.
    EXPECT_EQ(firstPageResolutions, (std::vector<float>{96.0f, 300.0f}));
}

// Page 1 cannot be drawn: the dialog stays usable, a row shows its page, and
// that page's picture completes the load.
TEST_F(JobPreviewUiTest, AFailedFirstRenderDoesNotHoldThePageList)
{
    std::atomic<int> failures{0};
    Models::PrintPreviewControlModel::SetRenderer([&failures](const Models::PreviewRenderJob& job) {
        if (job.PageID == 0) {
            ++failures;
            throw std::runtime_error("drawing failed");
        }
        return Models::PrintPreviewControlModel::RenderWithDorrow(job);
    });
    Testing::Preview::SeedPreview("failing.xps", 3);
    Activate();
    // WaitForPages would time out here, since it also asks for a picture that never comes.
    ASSERT_TRUE(WaitFor([&] { return Vm() != nullptr && Vm()->CheckBoxItems().size() == 3; }, kRenderWaitMs));
    // The progress ring has to stop although nothing was drawn; if it waited for a picture, the
    // user would be stuck.
    ASSERT_TRUE(WaitFor([&] { return !Vm()->IsProgressRingVisible(); }, kRenderWaitMs));
    // At least one, as the number of tries for the failing page is left open.
    EXPECT_GE(failures.load(), 1);
    EXPECT_FALSE(Page()->property("previewShown").toBool());
    EXPECT_TRUE(Vm()->ControlViewModel().ItemSource().isEmpty());

    // Index 2 is page 3. Setting the index and then calling the handler does what a selection in
    // the list does.
    Vm()->SetCheckBoxSelectedIndex(2);
    Vm()->PageListViewSelectionChanged();
    ASSERT_TRUE(WaitFor([&] { return Page()->property("previewShown").toBool(); }, kRenderWaitMs));
    EXPECT_EQ(Vm()->Model().CurrentPage(), 3u);
    EXPECT_FALSE(Vm()->ControlViewModel().ItemSource().isEmpty());
    EXPECT_GT(Vm()->Model().ImageWidth, 2);
}

// Paging before the first picture is on screen cancels that render; the page
// paged to completes the load instead, while the first one is still drawing.
TEST_F(JobPreviewUiTest, PagingDuringTheFirstRenderStillCompletesTheLoad)
{
    // The first page's render waits until the test lets it go (when it ends,
    // whichever way).
    const auto firstPageGoes = std::make_shared<std::atomic<bool>>(false);
    // Opens the gate when the test body ends, also when an assertion returns early. Without it
    // TearDown would wait forever for the held render.
    struct LetGo
    {
        std::shared_ptr<std::atomic<bool>> Gate;
        ~LetGo()
        {
            // The value has to change before the waiters are woken, as a waiter that still finds
            // false goes back to sleep.
            Gate->store(true);
            Gate->notify_all();
        }
    } letGo{firstPageGoes};
    Models::PrintPreviewControlModel::SetRenderer([firstPageGoes](const Models::PreviewRenderJob& job) {
        if (job.PageID == 0) {
            // Blocks only while the flag is false; once the gate is open, later renders of this
            // page pass straight through.
            firstPageGoes->wait(false);
        }
        return Models::PrintPreviewControlModel::RenderWithDorrow(job);
    });
    Testing::Preview::SeedPreview("early-paging.xps", 4);
    Activate();
    ASSERT_TRUE(WaitFor([&] { return Vm() != nullptr && Vm()->CheckBoxItems().size() == 4; }, kRenderWaitMs));
    // Makes sure that the paging below really happens before any picture is on screen.
    ASSERT_FALSE(Page()->property("previewShown").toBool());
    dynamic_cast<Base::DelegateCommand*>(Vm()->PaginationViewModel().LastPageButtonCommand())->Execute();
    EXPECT_EQ(Vm()->Model().CurrentPage(), 4u);
    // The gate is still closed here, so the picture that completes the load can only be that of
    // the page paged to.
    ASSERT_TRUE(WaitFor([&] { return Page()->property("previewShown").toBool(); }, kRenderWaitMs));
    EXPECT_GT(Vm()->Model().ImageWidth, 2);
    EXPECT_FALSE(Vm()->IsProgressRingVisible());
}

// No answer is written: the task cancels the job.
TEST_F(JobPreviewUiTest, AFileThatCannotBeReadClosesWithoutAnAnswer)
{
    // The first is a file that exists but holds plain text, the second a name that leads out of
    // the Preview folder.
    const std::string names[] = {"not-a-package.xps", "../outside.xps"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Both rounds share one fixture, so the count starts again and each round has to bring its
        // own exit.
        lifetime.Exits = 0;
        Testing::WriteFile(Platform::Storage::AppData::LocalFolder() / "Preview" / "not-a-package.xps", "plain text");
        // The key is set by hand because SeedPreview would write a readable document under this
        // name.
        LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewFileSection, name);
        Activate();
        ASSERT_TRUE(WaitFor([&] { return lifetime.Exits == 1; }, kRenderWaitMs));
        EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewCommandSection), "unset");
        EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewFileSection), "");
        EXPECT_TRUE(Vm()->CheckBoxItems().empty());
    }
}

// Content other than OpenXPS is not previewed; Cancel still answers.
TEST_F(JobPreviewUiTest, OtherContentHidesThePreviewAndCancelAnswers)
{
    Testing::Preview::SeedPreview("pdf-job.xps", 1);
    Activate("application/pdf");
    // Only the page and its view model are waited for, as no picture will come for this content.
    ASSERT_TRUE(WaitFor([&] { return Page() != nullptr && Vm() != nullptr; }));
    EXPECT_FALSE(FindItem(Page(), "PreviewScrollViewer")->isVisible());
    ASSERT_TRUE(MouseClick(FindItem(Page(), "CancelButton")));
    // The empty string is Cancel's answer; it replaces the "unset" from SetUp, which would mean
    // that nothing was written.
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewCommandSection), "");
    EXPECT_EQ(lifetime.Exits, 1);
}

}  // namespace
}  // namespace Lumetra::App
