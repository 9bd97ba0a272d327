/*
 * Opens settings sessions on a test printer and checks which ticket each one edits, where a commit
 * puts it and what the next session reads back. A session opened without a file edits the user
 * default, stored under a path derived from the printer's name; one opened with a file edits that
 * file. UpdatePrintTicket does the writing, so the tests confirm it by opening a new session or
 * reading the stored file. StartSettingsSession goes further and fills process-wide models, which
 * its test empties before and after. Each test takes its own printer name, which keeps the stored
 * defaults apart.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/SettingsSession.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Hosts/PrintHost.h"
#include "Platform/Hosts/SettingsSession.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Platform::Printing::PrintSupportSettingsUISession;
using Platform::Printing::SettingsLaunchKind;
const std::string& Psk = Tasks::PrintSchema::PRINT_TICKET_SCHEMA;

class SettingsSessionPrinterTest : public Lumetra::Testing::TestPrinterSuite<SettingsSessionPrinterTest>
{
  public:
    static fs::path ProfilePath() { return Lumetra::Testing::TestPrinter::OwnProfile("letter-colour-laser"); }

  protected:
    // The address is the same for each device while the name varies, so one printer can serve
    // several independent stored tickets.
    std::shared_ptr<Platform::Ipp::IppPrintDevice> Device(const std::string& name)
    {
        return std::make_shared<Platform::Ipp::IppPrintDevice>(Printer().Uri(), name);
    }
    // Follows the chain without checking for null, so the ticket must exist and carry the copies
    // parameter. The first test asserts the ticket before it calls this.
    static int Copies(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket)
    {
        return ticket->GetParameterInitializer("JobCopiesAllDocuments", Psk)->Value()->GetValueAsInteger();
    }
};

TEST_F(SettingsSessionPrinterTest, TheUserDefaultTicketIsEditedAndReadBackByTheNextSession)
{
    const std::string name = "Settings: Default";
    const fs::path stored = Platform::Hosts::UserDefaultTicketPath(name);
    // A ticket left by an earlier run would be loaded in place of the printer's default, and the
    // expected single copy would mean nothing.
    ASSERT_FALSE(fs::exists(stored));
    auto session = PrintSupportSettingsUISession::Open(Device(name), std::nullopt);
    EXPECT_EQ(session->LaunchKind(), SettingsLaunchKind::UserDefaultPrintTicket);
    EXPECT_EQ(session->Origin(), stored);
    ASSERT_TRUE(session->SessionPrintTicket());
    EXPECT_EQ(Copies(session->SessionPrintTicket()), 1) << "the printer's default";

    auto ticket = session->SessionPrintTicket();
    ticket->SetParameterInitializerAsInteger("JobCopiesAllDocuments", Psk, 4);
    session->UpdatePrintTicket(ticket);
    ASSERT_TRUE(fs::exists(stored));
    // A newly opened session cannot see the first one's memory, so the 4 must have come through
    // the stored file.
    EXPECT_EQ(Copies(PrintSupportSettingsUISession::Open(Device(name), std::nullopt)->SessionPrintTicket()),
              4);
}

TEST_F(SettingsSessionPrinterTest, AJobTicketFileIsEditedInPlaceAndAFileThatIsNoTicketIsRefused)
{
    Lumetra::Testing::TemporaryFolder folder("lumetra-settings-ticket");
    const std::string name = "Settings: Job";
    // Serves only as a source of a valid ticket. It is not committed, because the check at the end
    // expects no user default to exist under this name.
    auto first = PrintSupportSettingsUISession::Open(Device(name), std::nullopt);
    auto ticket = first->SessionPrintTicket();
    ticket->SetParameterInitializerAsInteger("JobCopiesAllDocuments", Psk, 2);
    const fs::path job = folder / "job-ticket.xml";
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the session opens it.
        std::ofstream(job) << Platform::Printing::SerializeTicket(*ticket);
    }
    auto session = PrintSupportSettingsUISession::Open(Device(name), job);
    EXPECT_EQ(session->LaunchKind(), SettingsLaunchKind::JobPrintTicket);
    EXPECT_EQ(Copies(session->SessionPrintTicket()), 2);
    session->SessionPrintTicket()->SetParameterInitializerAsInteger("JobCopiesAllDocuments", Psk, 9);
    session->UpdatePrintTicket(session->SessionPrintTicket());
    EXPECT_EQ(Copies(PrintSupportSettingsUISession::Open(Device(name), job)->SessionPrintTicket()), 9);
    EXPECT_FALSE(fs::exists(Platform::Hosts::UserDefaultTicketPath(name)))
        << "the user default is not touched";

    struct Row
    {
        const char* Case;
        std::optional<std::string> Content; // nothing: no file
    };
    for (const auto& row : {Row{"not XML", std::string("<open")}, Row{"missing", std::nullopt}}) {
        const fs::path bad = folder / "bad.xml";
        // The row before leaves its file behind: without this, the "missing" row would find
        // "<open" still on disk. Removing a file that does not exist is no error.
        fs::remove(bad);
        if (row.Content) {
            std::ofstream(bad) << *row.Content;
        }
        EXPECT_THROW(PrintSupportSettingsUISession::Open(Device(name), bad), std::runtime_error) << row.Case;
    }
}

TEST_F(SettingsSessionPrinterTest, StartingTheSessionHandsThePrinterAndTheTicketToTheWindowsModels)
{
    const std::string name = "Settings: Start";
    // Both models are single instances shared by the process, so they are emptied first and the
    // values checked below can only come from this start.
    PrintTicket::GetInstance().Reset();
    PrinterInfo::GetInstance().Reset();
    // An empty result means success; a failure returns its message instead.
    ASSERT_EQ(StartSettingsSession(Printer().Uri(), name, std::nullopt), std::nullopt);
    EXPECT_EQ(PrinterInfo::GetInstance().PrintQueueName(), name);
    EXPECT_EQ(ViewModels::SettingActivatedMainPageViewModel::SavePrinterName(), name);
    auto& ticket = PrintTicket::GetInstance();
    ASSERT_TRUE(ticket.Ticket());
    EXPECT_TRUE(ticket.IsSettingsLaunched);
    EXPECT_EQ(ticket.GetSession()->PrinterName(), name);
    // No device file yet: the defaults come from the printer's attributes.
    EXPECT_FALSE(ticket.PrintDeviceCapabilities());
    ASSERT_TRUE(ticket.Attributes());
    EXPECT_EQ(ticket.GetDefaultOption("PageMediaSize"), "NorthAmericaLetter");
    EXPECT_EQ(ticket.GetDefaultOption("JobDuplexAllDocumentsContiguously"), "TwoSidedLongEdge");
    EXPECT_EQ(ticket.GetDefaultParam("JobCopiesAllDocuments"), 1);
    // The session was started without a job file, so applying the options has to create the user
    // default.
    ticket.ApplyOptionToSession();
    EXPECT_TRUE(fs::exists(Platform::Hosts::UserDefaultTicketPath(name)));

    // A printer that does not answer and has nothing stored opens no session.
    const auto error = StartSettingsSession("ipp://127.0.0.1:9/ipp/print", "Settings: Nowhere", std::nullopt);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("ipp://127.0.0.1:9/ipp/print"), std::string::npos) << *error;
    PrintTicket::GetInstance().Reset();
    PrinterInfo::GetInstance().Reset();
    ViewModels::SettingActivatedMainPageViewModel::SetSavePrinterName({});
}

TEST_F(SettingsSessionPrinterTest, TwoWindowsCommittingAtOnceLeaveOneWholeTicket)
{
    // Two settings windows of the same printer commit at the same moment, again
    // and again: the stored ticket is always one of the two, whole, and neither
    // commit fails.
    const std::string name = "Settings: Race";
    const fs::path stored = Platform::Hosts::UserDefaultTicketPath(name);
    auto first = PrintSupportSettingsUISession::Open(Device(name), std::nullopt);
    auto second = PrintSupportSettingsUISession::Open(Device(name), std::nullopt);
    first->SessionPrintTicket()->SetParameterInitializerAsInteger("JobCopiesAllDocuments", Psk, 3);
    second->SessionPrintTicket()->SetParameterInitializerAsInteger("JobCopiesAllDocuments", Psk, 7);
    // Both texts are taken before the threads start and serve as the only two accepted results.
    // They must differ, here by 3 copies against 7, or the comparison could not tell the tickets
    // apart.
    const std::string firstText = Platform::Printing::SerializeTicket(*first->SessionPrintTicket());
    const std::string secondText = Platform::Printing::SerializeTicket(*second->SessionPrintTicket());
    ASSERT_NE(firstText, secondText);

    for (int round = 0; round < 40; ++round) {
        std::atomic<int> ready{0};
        std::atomic<int> failures{0};
        const auto commit = [&](PrintSupportSettingsUISession& session) {
            ++ready;
            // Each thread counts itself in and spins until the other has arrived, so that the two
            // commits start as close together as possible. The counter is new in each round.
            while (ready.load() < 2) {
            }
            try {
                // An exception that left the thread function would end the whole program, so it is
                // counted here and asserted after the joins.
                session.UpdatePrintTicket(session.SessionPrintTicket());
            } catch (const std::exception&) {
                ++failures;
            }
        };
        // std::thread copies its arguments, and the lambda takes a non-const reference, so the
        // session has to be wrapped in std::ref.
        std::thread one(commit, std::ref(*first));
        std::thread two(commit, std::ref(*second));
        one.join();
        two.join();
        ASSERT_EQ(failures.load(), 0) << "round " << round;
        // Binary mode keeps line endings untranslated, so the comparison sees the bytes as they
        // were stored.
        std::ifstream in(stored, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(text == firstText || text == secondText) << "round " << round << ": a mixed ticket";
    }
    // Looks through the whole folder of the stored ticket, so a .tmp file there fails the test
    // whichever commit or round left it.
    std::vector<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(stored.parent_path())) {
        if (entry.path().filename().string().ends_with(".tmp")) {
            leftovers.push_back(entry.path().filename().string());
        }
    }
    EXPECT_TRUE(leftovers.empty()) << "temporary files left behind";
}

} // namespace
} // namespace Lumetra::Models
