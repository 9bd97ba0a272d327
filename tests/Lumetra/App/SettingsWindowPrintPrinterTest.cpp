// A setting changed in the settings window and committed with Apply, through
// the window's view models over the printer's own settings session, is what
// the next `lumetra print` sends to the printer, also under a ticket file that
// changes something else.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/SettingsSession.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Hosts/PrintHost.h"
#include "Platform/Hosts/PrintJobTestSupport.h"
#include "common/TestEnvironment.h"

namespace Lumetra::App {
namespace {

namespace fs = std::filesystem;
using Testing::PrintJob::FormatPrinter;
using Testing::PrintJob::RunPrint;

TEST(SettingsWindowPrint, CopiesAppliedInTheWindowAreWhatTheNextJobAsksFor)
{
    FormatPrinter printer("\"application/pdf\"", "letter-colour-laser");
    const std::string name = "Road window";
    ASSERT_EQ(printer.RunExtension(name), "");
    ASSERT_FALSE(fs::exists(Platform::Hosts::UserDefaultTicketPath(name)));

    {
        ASSERT_EQ(Models::StartSettingsSession(printer.Uri(), name, std::nullopt), std::nullopt);
        Testing::FeatureHarness harness;
        Testing::ManualScheduler scheduler;
        Testing::FakeWindowService window;
        Testing::ScriptedDialogService dialogs;
        Testing::RecordingAppLifetime lifetime;
        Testing::RecordingLauncher launcher;
        ViewModels::PrioritizedViewModels members;
        for (const auto& keyword : harness.Keywords()) {
            members.emplace_back(harness.ViewModel(keyword), 10);
        }
        ViewModels::SettingActivatedMainPageViewModel viewModel(
            members, {&scheduler, &window, &dialogs, &lifetime, &launcher, nullptr});
        viewModel.PrinterName = name;
        viewModel.ChangeShowPrintQueueUI();
        auto display = viewModel.NoticeOnNavigatedToInitializeForDisplay();
        viewModel.NavigateChange("FirstShowTab", std::nullopt);

        // The user types 3 copies, then presses Apply.
        harness.ViewModel("JobCopiesAllDocuments")->NoticeValueChangedFromUI(std::string("3"), "3");
        auto apply = viewModel.ApplyButtonClickAsync();
        scheduler.RunAll();
        ASSERT_TRUE(apply.IsCompleted());
        apply.Get();
    }
    Models::PrintTicket::GetInstance().Reset();
    Models::PrinterInfo::GetInstance().Reset();
    ASSERT_TRUE(fs::exists(Platform::Hosts::UserDefaultTicketPath(name)));

    // A document the app lays out itself, so that the job carries the ticket's
    // choices as job attributes.
    const fs::path article = fs::path(LUMETRA_SOURCE_TREE_PACKAGE_DIR) / "Assets" / "Samples" /
                             "wpf-cocoa-article-landscape-4p.xps";
    // A ticket file changes what it names and keeps the rest of what the user
    // saved (this printer prints two-sided unless told otherwise).
    const fs::path tickets = fs::path(LUMETRA_SOURCE_TREE_PACKAGE_DIR) / "Assets" / "Tickets";
    Lumetra::Testing::TemporaryFolder folder("lumetra-one-sided");
    std::string oneSided = Lumetra::Testing::ReadFile(tickets / "duplex.xml");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"psk:TwoSidedLongEdge", "psk:OneSided"}, {"qvpsk:Duplex", "qvpsk:None"}}) {
        const auto at = oneSided.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        oneSided.replace(at, from.size(), to);
    }
    Lumetra::Testing::WriteFile(folder.Path() / "one-sided.xml", oneSided);
    struct Row
    {
        std::optional<fs::path> Ticket; // none: no --ticket
        std::int32_t Copies;
        const char* Sides;
    };
    const Row rows[] = {{std::nullopt, 3, "two-sided-long-edge"},
                        {folder.Path() / "one-sided.xml", 3, "one-sided"},
                        {tickets / "copies-collated.xml", 2, "two-sided-long-edge"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Ticket ? row.Ticket->string() : "no ticket");
        std::vector<std::string> arguments = {"--printer", printer.Uri(), "--printer-name", name};
        if (row.Ticket) {
            arguments.insert(arguments.end(), {"--ticket", row.Ticket->string()});
        }
        arguments.push_back(article.string());
        const auto run = RunPrint(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        const auto recorded = printer.JobAttributes(run.JobId());
        ASSERT_NE(recorded.find("copies"), nullptr);
        EXPECT_EQ(recorded.at("copies").GetIntegerArray(), std::vector<std::int32_t>{row.Copies});
        const auto sides = recorded.find("sides");
        ASSERT_NE(sides, nullptr);
        EXPECT_EQ(sides->GetStringArray(), std::vector<std::string>{row.Sides});
    }
}

} // namespace
} // namespace Lumetra::App
