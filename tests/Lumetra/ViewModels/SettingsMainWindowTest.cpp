// The settings window's view model without a printer: the order of the start-up
// bands, the message handlers, navigation by page name with the layouts and
// widths, the title text, and the Launcher's command for the forms of changed
// user-defined sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/QuietViewModel.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Process/CommandLine.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"

namespace Lumetra::ViewModels {
namespace {

using Base::ViewModel::IViewModel;
using Strings = std::vector<std::string>;

// An option view model that writes each start-up call into a shared log, with
// "*" when it ran in a pool context.
class RecordingViewModel final : public Testing::QuietViewModel,
                                 public Base::ViewModel::IRegistedValueRestorable
{
  public:
    // Keeps a reference to the caller's log, not a copy, so the log must outlive this object.
    // Several instances share one log, which is what makes the order between them visible.
    RecordingViewModel(std::string name, Strings& log) : m_name(std::move(name)), m_log(log) {}

    void NoticeOnNavigatedTo() override { Record("Nav"); }
    void NoticeAllFeatureModelSet() override { Record("Set"); }
    void ChangeRegistedValue() override { Record("Restore"); }

  private:
    // Builds one entry such as "T10:Nav*". The star is decided at the moment of the call, so the
    // same entry proves both the position in the order and the context the call ran in.
    void Record(const char* call)
    {
        m_log.push_back(m_name + ":" + call + (Base::IsThreadPoolContext() ? "*" : ""));
    }
    std::string m_name;
    Strings& m_log;
};

// The code under test reads process-wide state: the service locator, the current ticket and
// printer, the string source and the page state. The fixture sets it up before each test and puts
// it back afterwards, so that tests do not depend on the order they run in.
class SettingsMainWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices([](Models::ServiceCollection& services) {
            services.AddSingleton<Models::UserDefinedSizeState>();
        });
        // Echoes map and key, so texts are predictable without string tables: "Settings" and
        // "Title" give "Settings/Title", 14 characters, a length the title test builds on.
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            return std::string(map) + "/" + std::string(key);
        });
        // The pointers are filled in by position, so their order has to match the fields of
        // SettingsWindowServices. They point at the fixture's own doubles, through which the tests
        // read back launches and exits.
        services = {&scheduler, &window, &dialogs, &lifetime, &launcher, &uris};
    }
    void TearDown() override
    {
        // These statics outlive the fixture. The start-up test sets the launch flag, the message
        // test the merge flag, and the title test the saved printer name, so each is put back here
        // even after a failed assertion.
        Models::PrintTicket::GetInstance().IsSettingsLaunched = false;
        SettingActivatedMainPageState::SetIsExecuteMergePrintTicket(false);
        SettingActivatedMainPageState::SetSavePrinterName({});
        Models::PrinterInfo::GetInstance().Reset();
        Base::SetStringSource(nullptr);
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices({});
    }

    // The view models in members are passed as raw pointers and stay owned by the caller, who has
    // to keep them alive as long as the returned window.
    std::unique_ptr<SettingActivatedMainPageViewModel> Window(const PrioritizedViewModels& members = {})
    {
        return std::make_unique<SettingActivatedMainPageViewModel>(members, services);
    }

    // Declared first, so it is constructed before the doubles below and destroyed after them.
    Testing::ScopedDataHome home;
    Testing::ManualScheduler scheduler;
    Testing::FakeWindowService window;
    Testing::ScriptedDialogService dialogs;
    Testing::RecordingAppLifetime lifetime;
    Testing::RecordingLauncher launcher;
    Testing::RecordingUriLauncher uris;
    SettingsWindowServices services;
};

// Each half calls Nav on all its members before the first Set. Priorities 0 and -1 form one band
// in registration order, with Nav outside the pool but Set inside it; 10 and 20 follow by
// priority, with both calls in the pool. No Restore entry is expected in either half.
TEST_F(SettingsMainWindowTest, TheStartUpHalvesInitialiseTheBandsInOrder)
{
    struct Row
    {
        // Decides where priorities 30 and 31 start: when true in the display half, outside the
        // pool and sorted by priority; when false in the background half, in the pool.
        bool SettingsLaunched;
        Strings Display;    // the display half's calls, in order
        Strings Background; // the background half's, once the UI thread runs
    };
    // In the second row the background half keeps registration order across priorities, E31, D40,
    // E30, D45, whereas the display half of the first row sorts E30 before E31.
    const Row rows[] = {
        {true,
         {"P0:Nav", "N-1:Nav", "T10:Nav*", "T20a:Nav*", "T20b:Nav*", "E30:Nav", "E31:Nav", "P0:Set*",
          "N-1:Set*", "T10:Set*", "T20a:Set*", "T20b:Set*", "E30:Set", "E31:Set"},
         {"D40:Nav*", "D45:Nav*", "D40:Set*", "D45:Set*"}},
        // Not the printer's own defaults: the size editors start in the background.
        {false,
         {"P0:Nav", "N-1:Nav", "T10:Nav*", "T20a:Nav*", "T20b:Nav*", "P0:Set*", "N-1:Set*", "T10:Set*",
          "T20a:Set*", "T20b:Set*"},
         {"E31:Nav*", "D40:Nav*", "E30:Nav*", "D45:Nav*", "E31:Set*", "D40:Set*", "E30:Set*", "D45:Set*"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.SettingsLaunched ? "user default ticket" : "job ticket");
        Strings log;
        // Declared before members and the window, so it is destroyed after them and the raw
        // pointers they hold stay valid. The log comes earlier still, because the recorders refer
        // to it.
        std::vector<std::unique_ptr<RecordingViewModel>> owned;
        PrioritizedViewModels members;
        // Registration order differs from priority order, so sorting shows in the log: T10 is
        // registered fourth but has to start before T20a, registered second. T20a and T20b share a
        // priority and keep their registration order.
        for (const auto& [name, priority] : std::vector<std::pair<std::string, int>>{{"P0", 0},
                                                                                     {"T20a", 20},
                                                                                     {"E31", 31},
                                                                                     {"T10", 10},
                                                                                     {"D40", 40},
                                                                                     {"E30", 30},
                                                                                     {"N-1", -1},
                                                                                     {"T20b", 20},
                                                                                     {"D45", 45}}) {
            owned.push_back(std::make_unique<RecordingViewModel>(name, log));
            members.emplace_back(owned.back().get(), priority);
        }
        members.emplace_back(nullptr, 10); // left out
        // Set before the window is built, so that construction and both start-up halves see the
        // row's value.
        Models::PrintTicket::GetInstance().IsSettingsLaunched = row.SettingsLaunched;
        auto viewModel = Window(members);
        // Ten entries went in and nine are kept, because the null pointer is dropped rather than
        // stored.
        EXPECT_EQ(viewModel->ControlInterfaces.size(), 9U);

        auto display = viewModel->NoticeOnNavigatedToInitializeForDisplay();
        // The display half is complete on return, without a run of the scheduler, so the starred
        // calls have already happened by then too.
        EXPECT_TRUE(display.IsCompleted());
        EXPECT_EQ(log, row.Display);
        EXPECT_TRUE(viewModel->HandlersRegistered());

        // Emptied so that the background list holds only its own calls and the check for an empty
        // log below means something.
        log.clear();
        auto background = viewModel->NoticeOnNavigatedToBackgroundInit();
        EXPECT_TRUE(log.empty()) << "the background half waits for the UI thread";
        EXPECT_FALSE(background.IsCompleted());
        scheduler.RunAll();
        EXPECT_EQ(log, row.Background);
        EXPECT_TRUE(background.IsCompleted());
    }
}

TEST_F(SettingsMainWindowTest, TheThreeMessagesReachTheWindowOnlyAfterTheDisplayHalf)
{
    Strings log;
    // Declared before the window, which holds a pointer to it, and so destroyed later. The button
    // messages below also name it as their sender.
    RecordingViewModel copies("Copies", log);
    auto viewModel = Window({{&copies, 10}});
    window.Bounds = {1280, 800};
    auto& bus = Models::Messenger::GetInstance();
    std::vector<std::string> shown;
    viewModel->FrameNavigatePageChanged.Add([&](const std::string& page, std::optional<bool> back) {
        // Encodes the direction in the last character: "<" for back, ">" for forward, and nothing
        // when no direction was given.
        shown.push_back(page + (back ? (*back ? "<" : ">") : ""));
    });

    bus.Send(Models::MovePageItem("DuplexBookletSettingPage", false));
    EXPECT_TRUE(shown.empty()) << "no handler before the start-up";
    auto display = viewModel->NoticeOnNavigatedToInitializeForDisplay();

    bus.Send(Models::MovePageItem("DuplexBookletSettingPage", false));
    bus.Send(Models::MovePageItem("LayoutSettingPage", true));
    // Read straight after the sends, so the bus has to deliver within Send. The page asked for
    // before the start-up is missing: it was dropped, not kept for later delivery.
    EXPECT_EQ(shown, (Strings{"DuplexBookletSettingPage>", "LayoutSettingPage<"}));

    // An invalid, shown entry disables OK and Apply; a hidden one does not.
    bus.Send(Models::DisableOKApplyButton(false, false, "JobCopiesAllDocuments", &copies));
    EXPECT_TRUE(viewModel->ApplyButtonIsEnabled());
    EXPECT_TRUE(viewModel->OKButtonIsEnabled());
    // Same entry and sender as before, but now shown. Only the second flag differs, so it alone
    // turns both buttons off.
    bus.Send(Models::DisableOKApplyButton(false, true, "JobCopiesAllDocuments", &copies));
    EXPECT_FALSE(viewModel->ApplyButtonIsEnabled());
    EXPECT_FALSE(viewModel->OKButtonIsEnabled());
    // A valid report for the same entry lifts the block, so the window follows the latest state of
    // an entry instead of counting the invalid reports.
    bus.Send(Models::DisableOKApplyButton(true, true, "JobCopiesAllDocuments", &copies));
    EXPECT_TRUE(viewModel->ApplyButtonIsEnabled());

    // The App Information tab hides the information area.
    bus.Send(Models::InformationAreaVisibleChangeItem{false});
    EXPECT_FALSE(viewModel->InformationAreaIsVisible());
    // With the area hidden the frame takes the whole 1280. Shown again, the area gets 5/16 of the
    // width, 400, and the frame the remaining 880.
    EXPECT_EQ(viewModel->SettingFrameWidth(), 1280);
    EXPECT_EQ(viewModel->InformationAreaWidth(), 0);
    bus.Send(Models::InformationAreaVisibleChangeItem{true});
    EXPECT_EQ(viewModel->SettingFrameWidth(), 880);
    EXPECT_EQ(viewModel->InformationAreaWidth(), 400);

    // A detail page's button owes one merge; the next page move clears it.
    SettingActivatedMainPageState::SetIsExecuteMergePrintTicket(true);
    // This move is also the third page recorded in shown, which the count at the end relies on.
    bus.Send(Models::MovePageItem("BasicSettingPage", true));
    EXPECT_FALSE(SettingActivatedMainPageState::IsExecuteMergePrintTicket());

    // A window that is gone no longer answers.
    viewModel.reset();
    // The bus outlives the window, so this send must find no handler that still points at the
    // destroyed object.
    bus.Send(Models::MovePageItem("BasicSettingPage", true));
    // The three are the duplex, layout and basic pages; an answer from the destroyed window would
    // have made it four.
    EXPECT_EQ(shown.size(), 3U);
}

// One window is used for all rows, so each navigation also has to undo the layout of the row
// before. NoSuchPage, for example, must bring back the tabs and the information area that
// UserDefinedColorSettingPage had hidden.
TEST_F(SettingsMainWindowTest, NavigationByPageNameSetsTheLayoutAndTheWidths)
{
    struct Row
    {
        const char* Page;
        double Width;
        bool TabLayout;
        bool AreaShown;
        double Frame;
        double Area;
        // The tab pages share one frame page, PrintSettings, and so do an empty and an unknown
        // name. The other pages are shown under their own name.
        const char* FramePage;
    };
    // Where the area is shown it gets 5/16 of the window: 1000 gives 312.5 and leaves 687.5 for
    // the frame, 900 gives 281.25 and leaves 618.75. Where it is hidden the frame gets everything.
    const Row rows[] = {
        {"FirstShowTab", 1280, true, true, 880, 400, "PrintSettings"},
        {"", 1280, true, true, 880, 400, "PrintSettings"},
        {"AdvancedSettingPage", 1000, true, true, 687.5, 312.5, "PrintSettings"},
        {"AppInformationPage", 1000, true, true, 687.5, 312.5, "PrintSettings"},
        {"DuplexBookletSettingPage", 1280, false, true, 880, 400, "DuplexBookletSettingPage"},
        {"PrintProfilesSettingPage", 1000, false, true, 687.5, 312.5, "PrintProfilesSettingPage"},
        {"PLRAdvertisementPage", 1000, false, true, 687.5, 312.5, "PLRAdvertisementPage"},
        {"UserDefinedSizeSettingPage", 1280, false, false, 1280, 0, "UserDefinedSizeSettingPage"},
        {"WatermarkEditPage", 1000, false, false, 1000, 0, "WatermarkEditPage"},
        {"UserDefinedColorSettingPage", 1000, false, false, 1000, 0, "UserDefinedColorSettingPage"},
        {"NoSuchPage", 1280, true, true, 880, 400, "PrintSettings"},
        {"SecurePrintSettingPage", 900, false, true, 618.75, 281.25, "SecurePrintSettingPage"},
    };
    auto viewModel = Window();
    std::vector<std::pair<std::string, std::optional<bool>>> asked;
    viewModel->FrameNavigatePageChanged.Add(
        [&](const std::string& page, std::optional<bool> back) { asked.emplace_back(page, back); });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Page);
        // Set before the navigation, since the widths are worked out from the bounds while the
        // page changes.
        window.Bounds = {row.Width, 700};
        viewModel->NavigateChange(row.Page, std::nullopt);
        EXPECT_EQ(viewModel->ApplyButtonIsVisible(), row.TabLayout);
        EXPECT_EQ(viewModel->OKCancelApplyButtonIsVisible(), row.TabLayout);
        EXPECT_EQ(viewModel->BackButtonIsVisible(), !row.TabLayout);
        EXPECT_EQ(viewModel->InformationAreaIsVisible(), row.AreaShown);
        EXPECT_DOUBLE_EQ(viewModel->SettingFrameWidth(), row.Frame);
        EXPECT_DOUBLE_EQ(viewModel->InformationAreaWidth(), row.Area);
        EXPECT_EQ(viewModel->CurrentFramePage(), row.FramePage);
        ASSERT_FALSE(asked.empty());
        // Listeners receive the name that was asked for, not the frame page: AdvancedSettingPage
        // arrives as such although the frame shows PrintSettings.
        EXPECT_EQ(asked.back().first, row.Page);
        EXPECT_EQ(asked.back().second, std::nullopt);
    }
    viewModel->NavigateChange("BasicSettingPage", true);
    EXPECT_EQ(asked.back().second, std::optional<bool>(true));
}

// The view model cannot measure text itself. It publishes a text, the listener answers with a
// width, and the view model shortens again while that width is not below the space available.
TEST_F(SettingsMainWindowTest, TheTitleIsShortenedOneCharacterAtATimeUntilItFits)
{
    auto viewModel = Window();
    viewModel->PrinterName = "Office printer";
    viewModel->WindowWidth = 400; // 258 available beside the buttons
    const QString title = QString::fromStdString(Base::LoadString("Settings", "Title"));
    // The root page's measuring: 10 per character.
    std::vector<QString> texts;
    // The slot runs inside the change signal, as sender and receiver live on one thread. The new
    // width is therefore in place before the view model makes its next comparison; a queued
    // connection would leave it comparing the old one.
    const auto measuring = QObject::connect(
        viewModel.get(), &SettingActivatedMainPageViewModel::PrintQueueNameTextChanged, viewModel.get(), [&] {
            texts.push_back(viewModel->PrintQueueNameText());
            viewModel->PrintQueueTextBoxWidth = 10.0 * viewModel->PrintQueueNameText().size();
        });
    viewModel->ChangeShowPrintQueueUI();
    EXPECT_EQ(SettingActivatedMainPageState::SavePrinterName(), "Office printer");
    ASSERT_GE(texts.size(), 2U);
    EXPECT_EQ(texts[0], "Office printer " + title);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        // The first cut drops two characters and each later one drops one more. The full text has
        // 29 characters, 290 wide; then 12 letters of the name give 300, 11 give 290, and so on
        // down to 7, which give 250 and fit into 258.
        EXPECT_EQ(texts[i], QString("Office printer").left(14 - qsizetype(i) - 1) + "... " + title);
        EXPECT_GE(10.0 * texts[i - 1].size(), 258) << "shortened although the text before fitted";
    }
    EXPECT_LT(10.0 * texts.back().size(), 258);

    // With the Back button shown the margin is 174; a text that never fits ends
    // with no character of the name left.
    viewModel->NavigateChange("DuplexBookletSettingPage", false);
    texts.clear();
    QObject::disconnect(measuring);
    // Leaves 174 - 174 = 0 for the text. The box width stays at 1 now that nothing measures, so no
    // text fits and only running out of name characters can end the loop.
    viewModel->WindowWidth = 174;
    viewModel->PrintQueueTextBoxWidth = 1;
    viewModel->ChangeShowPrintQueueUI();
    EXPECT_EQ(viewModel->PrintQueueNameText(), "... " + title);
}

// The recorded user-defined sizes: one removed, one edited (holding a quote),
// one unchanged, one with a backslash removed, one with a comma removed; and
// one added in this session that was never recorded.
void RecordSizes()
{
    // References to the live containers, so the changes below are seen directly by
    // ComposeDeleteFormsCommand. Both are emptied first, which leaves exactly the sizes listed
    // here.
    auto& recorded = Models::SelectedUserDefinedSize::RecordUserDefinedPaper();
    auto& saved = Models::SelectedUserDefinedSize::SaveUserDefinedPaper();
    recorded.clear();
    saved.clear();
    int id = 1;
    for (const char* title : {"Wide A4", "Edited \"big\" one", "Kept", "Back\\slash\\", "Comma, one"}) {
        Tasks::Shared::LocalizedPrintTicketOption option(title, false);
        // The IDs run from 1 to 5 in list order. Saved entries 2 and 3 belong to the second and
        // third titles; 1, 4 and 5 have no saved entry and so count as removed.
        option.ID = id++;
        recorded.push_back(option);
    }
    Tasks::Shared::UserDefinedPaperYamlItem edited;
    edited.Title = "Edited \"big\" one";
    edited.IsChange = 1;
    saved[2] = edited;
    Tasks::Shared::UserDefinedPaperYamlItem kept;
    kept.Title = "Kept";
    saved[3] = kept;
    Tasks::Shared::UserDefinedPaperYamlItem fresh;
    fresh.Title = "Fresh";
    fresh.IsChange = 1;
    saved[9] = fresh;
}

// Expects an argument that starts with "/Forms=", which the caller checks first. A name that holds
// a comma would come back as two names, and an empty list as one empty name.
Strings FormsOf(const std::string& argument)
{
    Strings names;
    std::string rest = argument.substr(std::string("/Forms=").size());
    std::size_t start = 0;
    for (std::size_t comma; (comma = rest.find(',', start)) != std::string::npos; start = comma + 1) {
        names.push_back(rest.substr(start, comma - start));
    }
    names.push_back(rest.substr(start));
    return names;
}

TEST_F(SettingsMainWindowTest, TheFormsOfRemovedAndEditedSizesReachTheLauncherAsTheirNames)
{
    Models::PrinterInfo::GetInstance().SetInstance(
        std::make_shared<Platform::Ipp::IppPrintDevice>("ipp://127.0.0.1:9/ipp/print", "Front \"desk\" 2"));
    // Has to run before RecordSizes fills the containers. With nothing to delete there is no
    // command at all, rather than one with an empty list.
    EXPECT_FALSE(SettingActivatedMainPageViewModel::ComposeDeleteFormsCommand()) << "nothing recorded";

    RecordSizes();
    const auto command = SettingActivatedMainPageViewModel::ComposeDeleteFormsCommand();
    ASSERT_TRUE(command);
    // Splitting the line again checks the quoting by its effect: each argument must come back
    // whole. The hard case is the last form, whose final backslash stands right before the closing
    // quote and would escape it if it were not doubled.
    const auto arguments = Platform::Process::SplitCommandLine(*command);
    ASSERT_EQ(arguments.size(), 3U) << *command;
    EXPECT_EQ(arguments[0], "DeleteForms");
    EXPECT_EQ(arguments[1], "/PrinterName=" + Models::PrinterInfo::GetInstance().ValidPrinterName());
    // Pins the literal value too: the quotes in the device name "Front \"desk\" 2" are gone, not
    // escaped.
    EXPECT_EQ(arguments[1], "/PrinterName=Front desk 2");
    ASSERT_TRUE(arguments[2].starts_with("/Forms=")) << arguments[2];
    // "Comma, one" was removed as well but is left out, since a comma separates the names. "Kept"
    // did not change, and "Fresh" was never recorded, so neither has an old form to delete.
    EXPECT_EQ(FormsOf(arguments[2]), (Strings{"Wide A4", "Edited \"big\" one", "Back\\slash\\"}));

    // With the Launcher's log switched on, its file follows, quoted as well.
    auto& debug = Tasks::Shared::DebugUtil::GetInstance();
    const auto levels = debug.LogLevelList();
    // A copy with one level changed. The original levels go back before the next assertion, so a
    // failure there cannot leave the log switched on for later tests.
    auto on = levels;
    on[Tasks::Shared::LogName::HELMRICK] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
    debug.SetLogLevelList(on);
    const auto logged =
        Platform::Process::SplitCommandLine(*SettingActivatedMainPageViewModel::ComposeDeleteFormsCommand());
    debug.SetLogLevelList(levels);
    ASSERT_EQ(logged.size(), 4U);
    EXPECT_EQ(logged[3], "/LogFile=" + debug.GetLogFilePath(Tasks::Shared::LogName::HELMRICK));
}

// The launch and exit counts add up over the three steps and are never cleared, so each check also
// shows that the later clicks added nothing unexpected.
TEST_F(SettingsMainWindowTest, CancelDeletesTheFormsAndEndsTheWindowOnlyOnTheTabs)
{
    Models::PrinterInfo::GetInstance().SetInstance(
        std::make_shared<Platform::Ipp::IppPrintDevice>("ipp://127.0.0.1:9/ipp/print", "Front desk"));
    auto viewModel = Window();

    // Nothing recorded: no launch; on the tabs the window ends.
    viewModel->NavigateChange("FirstShowTab", std::nullopt);
    auto plain = viewModel->CancelButtonClickAsync();
    EXPECT_TRUE(plain.IsCompleted());
    EXPECT_TRUE(launcher.CommandLines.empty());
    EXPECT_EQ(lifetime.Exits, 1);

    // On a detail page Cancel deletes the forms and the window stays.
    RecordSizes();
    viewModel->NavigateChange("DuplexBookletSettingPage", false);
    auto detail = viewModel->CancelButtonClickAsync();
    EXPECT_TRUE(detail.IsCompleted());
    // Asserted before the first command line is read, because indexing an empty list would be
    // undefined.
    ASSERT_EQ(launcher.CommandLines.size(), 1U);
    EXPECT_EQ(Platform::Process::SplitCommandLine(launcher.CommandLines[0])[0], "DeleteForms");
    EXPECT_EQ(lifetime.Exits, 1);

    // OK on a detail page does nothing at all.
    auto ok = viewModel->OKButtonClickAsync();
    EXPECT_TRUE(ok.IsCompleted());
    EXPECT_EQ(launcher.CommandLines.size(), 1U);
    EXPECT_EQ(lifetime.Exits, 1);
}

} // namespace
} // namespace Lumetra::ViewModels
