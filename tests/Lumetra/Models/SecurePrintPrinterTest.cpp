// Secure print over a printer that asks for an eight-digit PIN: what each typed
// text does, and that no PIN reaches a log or a dump with every category on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Support/LogEveryCategory.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Shared/DebugUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::FeatureHarness;
using Lumetra::Testing::TestPrinter;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogLevel;
using Tasks::Shared::LogName;

// Opens a settings session on stored capabilities of the laser profile and starts a harness for
// each test, so that PINs can be typed through the view models and read back from the session's
// ticket.
class SecurePrintPrinterTest : public ::testing::Test
{
  protected:
    // Every category logs while the test runs.
    Lumetra::Testing::LogEveryCategory logEveryCategory;

    void SetUp() override
    {
        session = Lumetra::Testing::OpenSettingsSession(
            Lumetra::Testing::StoredCapabilities(TestPrinter::OwnProfile("letter-colour-laser"), "Secure"),
            "Secure");
        harness = std::make_unique<FeatureHarness>();
        harness->Start();
    }
    void TearDown() override
    {
        // The harness goes before PrintTicket is reset, the reverse of SetUp, where the session is
        // opened before the harness starts.
        harness.reset();
        PrintTicket::GetInstance().Reset();
    }

    // Acts like a click on the secure-print box. CheckBoxClicked takes no argument, so the new
    // state has to be set on the view model first.
    void SecurePrint(bool on) const
    {
        auto* check = harness->ViewModelAs<Base::ViewModel::BaseCheckBoxViewModel>("JobPasscode");
        check->SetIsChecked(on);
        check->CheckBoxClicked();
    }
    std::string TicketPin() const
    {
        const auto pin = session->Ticket->GetParameterInitializer("JobPasscodeString", Psk11Namespace());
        return pin && pin->Value() ? pin->Value()->GetValueAsString() : std::string("<none>");
    }

    std::shared_ptr<Lumetra::Testing::PrinterSettingsSession> session;
    std::unique_ptr<FeatureHarness> harness;
};

TEST_F(SecurePrintPrinterTest, EachTypedPinIsValidatedAndOnlyDigitsReachTheTicket)
{
    auto* model = FeatureHarness::Model<PINPrintPass>();
    ASSERT_TRUE(model->SupportFeature);
    EXPECT_EQ(model->MaxLength, 8);
    // The window starts with secure print off: the PIN box takes nothing.
    EXPECT_FALSE(harness->ViewModelAs<Base::ViewModel::BaseCheckBoxViewModel>("JobPasscode")->IsChecked());
    EXPECT_FALSE(harness->Pin->IsEnable());
    struct Row
    {
        bool SecurePrint;
        const char* Typed;
        PasswordErrorType Error;
        const char* InTicket;
    };
    // The rows run in order on one model, so a row can depend on the one before: "12a45678" leaves
    // "123" in the ticket because the row above put it there. A PIN that is too short is reported
    // but still written, while a non-numeric one is not. With secure print off, "2468" gives no
    // error although it is short.
    const Row rows[] = {
        {true, "12345678", PasswordErrorType::NotError, "12345678"},
        {true, "123", PasswordErrorType::NotEnoughLength, "123"},
        // Refused: the last accepted PIN is written again.
        {true, "12a45678", PasswordErrorType::NotNumeric, "123"},
        {true,
         "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94\xEF\xBC\x95\xEF\xBC\x96\xEF\xBC\x97\xEF\xBC\x98",
         PasswordErrorType::NotNumeric, "123"},
        {true, "", PasswordErrorType::NotEnoughLength, ""},
        {false, "2468", PasswordErrorType::NotError, "2468"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.SecurePrint ? "on: " : "off: ") + row.Typed);
        SecurePrint(row.SecurePrint);
        EXPECT_EQ(harness->Pin->IsEnable(), row.SecurePrint);
        // Counted after the checkbox click, so that refreshes caused by the click are left out.
        // PasswordChanged must then add exactly one, for refused text too.
        const int refreshes = harness->Pin->ErrorDisplayRefreshes;
        harness->Pin->PasswordChanged(row.Typed);
        EXPECT_EQ(model->ErrorType, row.Error);
        EXPECT_EQ(TicketPin(), row.InTicket);
        EXPECT_EQ(harness->Pin->ErrorDisplayRefreshes, refreshes + 1);
    }
    // Turning secure print on checks the PIN it already holds.
    SecurePrint(true);
    EXPECT_TRUE(harness->Pin->IsEnable());
    // The four digits of "2468" raised no error while secure print was off; the length check
    // applies again once it is on.
    EXPECT_EQ(model->ErrorType, PasswordErrorType::NotEnoughLength);
    EXPECT_EQ(TicketPin(), "2468");

    // Cancel on the secure-print page goes back to the last save.
    model->SetInitOptionToCurrentOption();
    // The checkbox and the PIN belong to two models, so both must save their state: on, and
    // "2468".
    FeatureHarness::Model<PINPrint>()->SetInitOptionToCurrentOption();
    harness->Pin->PasswordChanged("87654321");
    SecurePrint(false);
    // Each model undoes its own change: the checkbox goes from off back to on, and the PIN from
    // "87654321" back to "2468".
    FeatureHarness::Model<PINPrint>()->SetOptionToInitOption();
    model->SetOptionToInitOption();
    EXPECT_EQ(TicketPin(), "2468");
    EXPECT_TRUE(FeatureHarness::Model<PINPrint>()->IsChecked());
}

// Lists the regular files at any depth below the folder, in no fixed order. A missing folder gives
// an empty list, where the directory iterator would throw.
std::vector<fs::path> FilesBelow(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

TEST_F(SecurePrintPrinterTest, NoPinReachesALogOrADump)
{
    // Two PINs of full length and a short one, so that both the accepting and the error path of
    // the validation run while logging is on.
    const std::vector<std::string> pins = {"31415926", "27182818", "1618"};
    SecurePrint(true);
    for (const auto& pin : pins) {
        harness->Pin->PasswordChanged(pin);
    }
    // This PIN arrives through a profile instead of typing, and it is the one the ticket holds
    // when it is dumped.
    harness->Pin->SetModelByProfile(std::string("14142135"));
    harness->Pin->GetInformationFeatureOptionItem();
    // The settings window takes the session over again (its ticket now holds a
    // PIN), which dumps the ticket.
    PrintTicket::GetInstance().SetPrintTicket(session);
    // If the ticket did not hold the PIN, searching its dump would prove nothing.
    ASSERT_EQ(TicketPin(), "14142135");

    // The path of one category's log leads to the folder, and the search then covers whatever lies
    // below it.
    const fs::path logs =
        fs::path(DebugUtil::GetInstance().GetLogFilePath(LogName::USERINTERFACE)).parent_path();
    const auto files = FilesBelow(logs);
    // With no files the loop would not run and no PIN could be found, so the test stops here
    // instead of passing.
    ASSERT_FALSE(files.empty()) << logs;
    // These flags show that the validation log and the ticket dump were among the searched files.
    // Without them, a missing PIN could just mean that neither was written.
    bool sawValidation = false;
    bool sawTicketDump = false;
    for (const auto& file : files) {
        sawTicketDump =
            sawTicketDump || file.filename().string().find("PrintTicket_Raw") != std::string::npos;
        const std::string content = Lumetra::Testing::ReadFile(file);
        sawValidation =
            sawValidation || content.find("PINPrintPass.CheckValidSecurePass") != std::string::npos;
        for (const std::string& pin : {std::string("31415926"), std::string("27182818"), std::string("1618"),
                                       std::string("14142135")}) {
            EXPECT_EQ(content.find(pin), std::string::npos) << pin << " in " << file;
        }
    }
    EXPECT_TRUE(sawValidation);
    EXPECT_TRUE(sawTicketDump);
}

} // namespace
} // namespace Lumetra::Models
