/*
 * Drives a print ticket through a settings session held in memory, whose own ticket is built from
 * capabilities fixtures on disk. The fixture creates the session but leaves the hand-over to the
 * tests, so they can first prepare a PIN, a printer or a device file, which SetPrintTicket reads.
 * Merges run on a manual scheduler: a test starts one, may write to the ticket while the work is
 * queued, then runs the queue, which makes the overlap repeatable. Device files, window settings
 * and log levels outlive a single ticket, so the tests that touch them also put them back or
 * remove them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Platform::Printing::WorkflowPrintTicket;
const std::string& Psk = Tasks::PrintSchema::PRINT_TICKET_SCHEMA;

std::shared_ptr<const Platform::Printing::CapabilitiesModel> FinalModel()
{
    const auto dir = Lumetra::Testing::FixturesDir() / "tickets";
    const auto pdc = Platform::Xml::XmlDocument::FromFile(dir / "final-pdc.xml");
    const auto pdr = Platform::Xml::XmlDocument::FromFile(dir / "final-pdr.xml");
    return Platform::Printing::LoadCapabilities(pdc, &pdr);
}

// Hands out Ticket and records a commit in Committed, keeping the two apart: a commit does not
// change what SessionPrintTicket returns, and a null Committed means that nothing was committed.
class FixtureSession final : public ISettingsSession
{
  public:
    explicit FixtureSession(std::shared_ptr<WorkflowPrintTicket> ticket) : Ticket(std::move(ticket)) {}
    std::shared_ptr<WorkflowPrintTicket> SessionPrintTicket() override { return Ticket; }
    bool IsUserDefaultPrintTicket() const override { return true; }
    // The colon and the slash are there on purpose, as a file name cannot hold them everywhere.
    // The mapped name drops both and keeps the space, so "Office: 2/3" begins the file name as
    // "Office 23".
    std::string PrinterName() const override { return "Office: 2/3"; }
    void UpdatePrintTicket(const std::shared_ptr<WorkflowPrintTicket>& ticket) override
    {
        Committed = ticket;
    }
    std::shared_ptr<Platform::Ipp::IppPrintDevice> Printer() const override { return Device; }

    std::shared_ptr<WorkflowPrintTicket> Ticket;
    // Null unless a test sets it, which has to happen before SetPrintTicket for the ticket to meet
    // a session with a printer.
    std::shared_ptr<Platform::Ipp::IppPrintDevice> Device;
    std::shared_ptr<WorkflowPrintTicket> Committed;
};

// Builds a device file: a four-byte count, lowest byte first, then the text. The count is passed
// in and not taken from the text, so that a test can make the two disagree. A count of 300 gives
// the bytes 2C 01 00 00.
std::string DeviceFile(const std::string& text, std::uint32_t count)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    }
    return bytes + text;
}

class PrintTicketTest : public ::testing::Test
{
  protected:
    // The session is not given to the ticket here. A test can still change the session's ticket or
    // device, or write the device file, before it calls SetPrintTicket.
    void SetUp() override
    {
        ticket.Reset();
        session = std::make_shared<FixtureSession>(Platform::Printing::CreateDefaultTicket(FinalModel()));
    }
    void TearDown() override { ticket.Reset(); }

    // Depends on the printer name alone, so tests with this session share one path. A test that
    // writes the file removes it again, or a later SetPrintTicket would pick it up. The folder may
    // not exist yet and is created before writing.
    fs::path DevicePath() const
    {
        return Tasks::Shared::MappedFileUtil::GetMappedFileName(
            session->PrinterName(), Tasks::Shared::MappedFileNameReturnType::FullPath);
    }

    // Gives an empty string both for a missing feature and for one without a selected option, so a
    // comparison with an option name fails cleanly instead of following a null pointer.
    std::string Selected(const std::string& feature)
    {
        auto found = ticket.GetFeature(feature, Psk);
        return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string();
    }

    PrintTicket ticket;
    std::shared_ptr<FixtureSession> session;
};

TEST_F(PrintTicketTest, ADeviceFileGivesItsTextOnlyWhenWhole)
{
    const std::string pdc = "<psf:PrintCapabilities xmlns:psf=\"urn:x\"/>";
    struct Row
    {
        const char* Case;
        std::optional<std::string> Content; // nothing: no file
        std::optional<std::string> Expected;
    };
    // Two bytes cannot even hold the count. A count of size plus one promises a byte that is not
    // there, and "<open" has the right count of 5 but does not parse. In the last row the count
    // ends before "garbage", so the text comes back without it.
    const Row rows[] = {
        {"missing", std::nullopt, std::nullopt},
        {"shorter than the count", std::string("\x01\x00", 2), std::nullopt},
        {"count beyond the content", DeviceFile(pdc, static_cast<std::uint32_t>(pdc.size() + 1)),
         std::nullopt},
        {"not XML", DeviceFile("<open", 5), std::nullopt},
        {"whole", DeviceFile(pdc, static_cast<std::uint32_t>(pdc.size())), pdc},
        {"trailing bytes after the count",
         DeviceFile(pdc + "garbage", static_cast<std::uint32_t>(pdc.size())), pdc},
    };
    Lumetra::Testing::TemporaryFolder folder("lumetra-device");
    for (const auto& row : rows) {
        const fs::path path = folder / "device.data";
        // Clears the previous row's file, so a row without content finds no file wherever it
        // stands in the table.
        fs::remove(path);
        if (row.Content) {
            Lumetra::Testing::WriteFile(path, *row.Content);
        }
        EXPECT_EQ(PrintTicket::ReadDeviceFileText(path), row.Expected) << row.Case;
    }
}

TEST_F(PrintTicketTest, TheSessionIsTakenOverWithItsNamespacesAndDeviceFile)
{
    fs::create_directories(DevicePath().parent_path());
    // The count of 6 is the exact length of "<pdc/>". The file must be in place before
    // SetPrintTicket, which reads it.
    Lumetra::Testing::WriteFile(DevicePath(), DeviceFile("<pdc/>", 6));
    ticket.SetPrintTicket(session);
    EXPECT_EQ(DevicePath().filename(), "Office 23printDeviceCapabilities.data");
    EXPECT_EQ(ticket.PrintDeviceCapabilities(), "<pdc/>");
    EXPECT_TRUE(ticket.IsSettingsLaunched);
    // The list is keyed by namespace URI and gives the prefix, not the other way round.
    EXPECT_EQ(ticket.NamespaceList().at(Psk), "psk");
    EXPECT_TRUE(ticket.IsColorModel());
    fs::remove(DevicePath());
}

TEST_F(PrintTicketTest, ParametersAreWrittenByTheirKindOnly)
{
    ticket.SetPrintTicket(session);
    EXPECT_TRUE(ticket.SetParameterInitializer("JobCopiesAllDocuments", Psk, std::int64_t{3}));
    EXPECT_EQ(ticket.GetParamInitializer("JobCopiesAllDocuments", Psk)->Value()->GetValueAsInteger(), 3);
    // A fraction and an empty value do not fit this integer parameter. Both writes return null,
    // and the 3 written before must still be there afterwards.
    EXPECT_EQ(ticket.SetParameterInitializer("JobCopiesAllDocuments", Psk, 2.5), nullptr);
    EXPECT_EQ(ticket.SetParameterInitializer("JobCopiesAllDocuments", Psk, std::monostate{}), nullptr);
    EXPECT_EQ(ticket.GetParamInitializer("JobCopiesAllDocuments", Psk)->Value()->GetValueAsInteger(), 3);
    EXPECT_EQ(ticket.SetSelectedOption("NoSuchFeature", Psk, "On"), nullptr);
    // An unknown parameter gives the pair 0 and 0 and no error, so a caller cannot tell it from a
    // real range of 0 to 0.
    EXPECT_EQ(ticket.GetParamRanges("NoSuchParameter", Psk), (std::pair<std::int32_t, std::int32_t>{0, 0}));

    ticket.ApplyOptionToSession();
    // Compares pointers: the session receives the very ticket object in use, not a copy.
    EXPECT_EQ(session->Committed, ticket.Ticket());
}

TEST_F(PrintTicketTest, ParameterDefinitionsAreFoundInTheCapabilitiesDocumentByDeclaredPrefix)
{
    ticket.SetPrintTicket(session);
    const auto copies = ticket.GetParameterDefinitionNode("JobCopiesAllDocuments", Psk);
    ASSERT_TRUE(copies);
    EXPECT_EQ(copies->LocalName(), "ParameterDef");
    EXPECT_FALSE(ticket.GetParameterDefinitionNode("NoSuchParameter", Psk));
    // The name is the one found above, so only the undeclared namespace can be the reason for the
    // null result.
    EXPECT_FALSE(ticket.GetParameterDefinitionNode("JobCopiesAllDocuments", "http://example.com/undeclared"));

    // The fixture printer has no import marker: nothing is selected or committed.
    ticket.UpdatePageImportSettingsParameter();
    EXPECT_EQ(session->Committed, nullptr);
}

TEST_F(PrintTicketTest, TheWindowOnlySettingsAreReadOnceAndKept)
{
    ViewModels::SettingActivatedMainPageViewModel::SetSavePrinterName("Office");
    const std::string path = YamlFileUiUtil::GetYamlPath("OnlyUISettings");
    Tasks::Shared::OnlyUISettingYamlFile record;
    record.AlwaysShowPrintProfilesTabFirst = true;
    record.OriginalDefaultPaperSize = "ISOA4";
    YamlFileUiUtil::SaveYamlContentFromPath(path, record);

    // No session has been set here, so these settings can be read without one. This first call
    // loads the record from the file saved above.
    ASSERT_TRUE(ticket.GetOnlyUISettingYamlFile());
    EXPECT_EQ(*ticket.GetOnlyUISettingYamlFile(), record);
    // The file now says something else, yet the getter must go on giving "ISOA4": after the first
    // read the ticket answers from memory.
    record.OriginalDefaultPaperSize = "NorthAmericaLetter";
    YamlFileUiUtil::SaveYamlContentFromPath(path, record);
    EXPECT_EQ(ticket.GetOnlyUISettingYamlFile()->OriginalDefaultPaperSize, "ISOA4");
    // The name is static state that outlives this test, so it is cleared for those that follow.
    ViewModels::SettingActivatedMainPageViewModel::SetSavePrinterName({});
}

// No byte order mark is added: "A" becomes the bytes 41 00, hence "QQA=". Beyond the basic plane a
// character takes two units; U+1F5A8 is D83D DDA8, stored as 3D D8 A8 DD, hence "Pdio3Q==".
TEST_F(PrintTicketTest, TextParametersAreBase64OfUtf16LittleEndian)
{
    EXPECT_EQ(PrintTicket::EncodeText(""), "");
    EXPECT_EQ(PrintTicket::EncodeText("A"), "QQA=");
    EXPECT_EQ(PrintTicket::EncodeText("Ab"), "QQBiAA==");
    EXPECT_EQ(PrintTicket::EncodeText("日本"), "5WUsZw==");
    EXPECT_EQ(PrintTicket::EncodeText("\xF0\x9F\x96\xA8"), "Pdio3Q=="); // a surrogate pair
    EXPECT_EQ(PrintTicket::EncodeColor(std::string("Blue"), 255), PrintTicket::EncodeText("Blue,255"));
    // Without a colour name the number is dropped as well, so only the comma is encoded and not
    // ",255".
    EXPECT_EQ(PrintTicket::EncodeColor(std::nullopt, 255), PrintTicket::EncodeText(","));
}

// A merge ends by putting a new ticket object in place of the old one. Writes made while it is
// pending would vanish with the old object unless they were carried over to the result.
TEST_F(PrintTicketTest, AWriteMadeDuringAMergeSurvivesItAndASecondMergeIsDropped)
{
    ticket.SetPrintTicket(session);
    Testing::ManualScheduler scheduler;
    const auto before = ticket.Ticket();

    // Only queues the work; nothing is validated until RunAll. The ticket must already report that
    // it is merging, since that state is what turns the next request away.
    auto merge = ticket.MergePrintTicketAsync(scheduler);
    EXPECT_TRUE(ticket.IsMerging());
    // The second request comes back already completed and queues nothing, so the one pending item
    // belongs to the first merge.
    auto dropped = ticket.MergePrintTicketAsync(scheduler);
    EXPECT_TRUE(dropped.IsCompleted());
    EXPECT_EQ(scheduler.PendingPool(), 1u);

    // The user changes the copies and the colour while the ticket is validated.
    ticket.SetParameterInitializer("JobCopiesAllDocuments", Psk, std::int32_t{7});
    ASSERT_TRUE(ticket.SetSelectedOption("PageOutputColor", Psk, "Monochrome"));
    scheduler.RunAll();
    ASSERT_TRUE(merge.IsCompleted());
    merge.Get();

    EXPECT_NE(ticket.Ticket(), before) << "the merge's result is the ticket now";
    EXPECT_FALSE(ticket.IsMerging());
    EXPECT_EQ(ticket.GetParamInitializer("JobCopiesAllDocuments", Psk)->Value()->GetValueAsInteger(), 7);
    EXPECT_EQ(Selected("PageOutputColor"), "Monochrome");
}

TEST_F(PrintTicketTest, AnEmptyPinSurvivesAMergeAsEmpty)
{
    const auto& v1 = Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1;
    ticket.SetPrintTicket(session);
    ASSERT_TRUE(ticket.SetParameterInitializer("JobPasscodeString", v1, std::string()));
    Testing::ManualScheduler scheduler;
    auto merge = ticket.MergePrintTicketAsync(scheduler);
    scheduler.RunAll();
    merge.Get();
    const auto pin = ticket.GetParamInitializer("JobPasscodeString", v1);
    // Checked apart from the text: an empty PIN has to remain a parameter with an empty value, and
    // a merge that dropped it would stop here.
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->Value()->GetValueAsString(), "");
}

// Binary mode keeps line ends as they are, so the size matches the bytes on disk when it is used
// as a device file's count. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every log category on for the test's life, the dumps in a fresh Logs folder.
class AllLogsOn
{
  public:
    AllLogsOn() : m_saved(Tasks::Shared::DebugUtil::GetInstance().LogLevelList())
    {
        // Works on a copy, so m_saved keeps the levels to restore. The FILEPRINT category stays at
        // the level it had.
        auto levels = m_saved;
        for (auto& [name, level] : levels) {
            if (name != Tasks::Shared::LogName::FILEPRINT) {
                level = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
            }
        }
        Tasks::Shared::DebugUtil::GetInstance().SetLogLevelList(levels);
        // Removes dumps of earlier runs, which could otherwise stand in for dumps this test failed
        // to produce.
        fs::remove_all(Folder());
    }
    // Runs also when a failed ASSERT leaves the test early, so the raised levels do not leak into
    // other tests.
    ~AllLogsOn() { Tasks::Shared::DebugUtil::GetInstance().SetLogLevelList(m_saved); }
    static fs::path Folder()
    {
        return fs::path(
            Tasks::Shared::DebugUtil::GetInstance().GetLogFilePath(Tasks::Shared::LogName::PRINTTICKET));
    }

  private:
    Tasks::Shared::DebugUtil::LogLevelMap m_saved;
};

TEST_F(PrintTicketTest, TheDumpsOfTheSessionAndTheMergeNeverShowThePin)
{
    const auto& v1 = Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1;
    const std::string pin = "73519";
    // Set on the session's ticket before the hand-over, so the first dumps are already taken from
    // a ticket that holds the PIN.
    ASSERT_TRUE(session->Ticket->SetParameterInitializerAsString("JobPasscodeString", v1, pin));
    AllLogsOn logs;
    ticket.SetPrintTicket(session);
    Testing::ManualScheduler scheduler;
    auto merge = ticket.MergePrintTicketAsync(scheduler);
    scheduler.RunAll();
    merge.Get();
    EXPECT_EQ(ticket.GetParamInitializer("JobPasscodeString", v1)->Value()->GetValueAsString(), pin)
        << "the ticket itself keeps the PIN";

    std::set<std::string> dumps;
    // Starts one level above the ticket's log folder, so the files of neighbouring log categories
    // are searched for the PIN too.
    for (const auto& entry : fs::recursive_directory_iterator(AllLogsOn::Folder().parent_path())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        for (const char* dump : {"PrintTicket_Raw.xml", "PrintCapabilities_Raw.xml",
                                 "PrintTicket_Raw_UnMerge.xml", "PrintTicket_Raw_Merged.xml"}) {
            // Dump names carry a varying beginning, so only the ending is compared, with the
            // underscore that separates the two.
            if (name.ends_with(std::string("_") + dump)) {
                dumps.insert(dump);
            }
        }
        EXPECT_EQ(ReadAll(entry.path()).find(pin), std::string::npos) << entry.path();
    }
    // All four dumps must have been found. Without this the search for the PIN would also pass
    // when nothing was written.
    EXPECT_EQ(dumps, (std::set<std::string>{"PrintTicket_Raw.xml", "PrintCapabilities_Raw.xml",
                                            "PrintTicket_Raw_UnMerge.xml", "PrintTicket_Raw_Merged.xml"}));
}

TEST_F(PrintTicketTest, DefaultsComeFromTheDeviceFileWithoutAskingThePrinter)
{
    fs::create_directories(DevicePath().parent_path());
    const std::string pdc = ReadAll(Lumetra::Testing::FixturesDir() / "tickets" / "final-pdc.xml");
    Lumetra::Testing::WriteFile(DevicePath(), DeviceFile(pdc, static_cast<std::uint32_t>(pdc.size())));
    // A printer is present in this session, so the null attributes below show that it was not
    // asked, not that there was none to ask.
    session->Device =
        std::make_shared<Platform::Ipp::IppPrintDevice>("ipp://127.0.0.1:9/ipp/print", "Office: 2/3");
    ticket.SetPrintTicket(session);
    // Deleted straight after the hand-over: the defaults below must come from the text the ticket
    // already holds.
    fs::remove(DevicePath());
    EXPECT_EQ(ticket.Attributes(), nullptr) << "with capabilities text the printer is never asked";

    struct OptionRow
    {
        const char* Feature;
        std::optional<std::string> Expected;
    };
    const OptionRow options[] = {
        {"PageOutputColor", "Monochrome"},    // marked in the capabilities text
        {"PageCustomUnitType", "UnitInch"},   // a maker feature
        {"PagePoster", "SheetsPerPage1"},     // a maker option of a standard feature
        {"JobDocumentType", "DocumentPhoto"}, // not in the text: the attribute table answers
        {"NoSuchFeature", std::nullopt},
    };
    for (const auto& row : options) {
        EXPECT_EQ(ticket.GetDefaultOption(row.Feature), row.Expected) << row.Feature;
    }
    struct ParamRow
    {
        const char* Param;
        std::int32_t Number;
        std::string Text;
    };
    // The number is 0 and the text empty both for a text parameter with an empty default and for
    // an unknown name, so neither getter tells the two apart.
    const ParamRow params[] = {
        {"JobCopiesAllDocuments", 1, "1"}, {"PageMediaSizeMediaSizeHeight", 297000, "297000"},
        {"SmudgeLevel", 5, "5"},           {"JobTitle", 0, ""}, // a text parameter with an empty default
        {"NoSuchParameter", 0, ""},
    };
    for (const auto& row : params) {
        EXPECT_EQ(ticket.GetDefaultParam(row.Param), row.Number) << row.Param;
        EXPECT_EQ(ticket.GetDefaultParamText(row.Param), row.Text) << row.Param;
    }
    EXPECT_TRUE(ticket.GetParamDefinition("JobCopiesAllDocuments", Psk));
    // This lookup respects the namespace: the same name under the maker's schema finds nothing,
    // while the default getters above take a name alone.
    EXPECT_FALSE(
        ticket.GetParamDefinition("JobCopiesAllDocuments", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA));
}

TEST_F(PrintTicketTest, TheUnitIsInchOnlyWhenTheTicketSelectsInch)
{
    const auto& maker = Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA;
    ticket.SetPrintTicket(session);
    // Both options are set in turn on one ticket, so the second pass also shows that the answer
    // follows the current selection and does not stick at inch.
    for (const auto& [option, inch] : {std::pair{"UnitInch", true}, std::pair{"UnitMm", false}}) {
        ASSERT_TRUE(ticket.SetSelectedOption("PageCustomUnitType", maker, option));
        EXPECT_EQ(ticket.GetUnitIsInch(), inch) << option;
    }
}

} // namespace
} // namespace Lumetra::Models
