// Secure print through the window's own view models over a printer that asks for
// an eight-digit PIN: the PIN box follows the check box, an invalid PIN is
// flagged and blocks the page's OK only while secure print is on, the dialog
// explains it, and no PIN reaches a log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/SecurePrint.h"
#include "Lumetra/Support/LogEveryCategory.h"
#include "Lumetra/ViewModels/OptionViewModelSession.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/Localization.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::CapabilitiesOf;
using Lumetra::Testing::OptionViewModelSession;
using Lumetra::Testing::PrinterName;
using Lumetra::Testing::TestPrinter;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogLevel;
using Tasks::Shared::LogName;

// Each test gets its own option session on the colour laser profile. SetUp swaps in a scripted
// dialog service, fetches the check box and PIN box view models and records what the PIN box tells
// the page about OK. The tests then drive the two view models as the window would and read the
// results from them, from the ticket, from the scripted dialogs or from the log files.
class SecurePrintViewModelsPrinterTest : public ::testing::Test
{
  protected:
    // Every category logs while the test runs.
    Lumetra::Testing::LogEveryCategory logEveryCategory;

    // The order matters: the view models can be fetched only once the session exists, and the OK
    // handler is attached before Start so that a report raised while starting is recorded too.
    void SetUp() override
    {
        const auto profile = TestPrinter::OwnProfile("letter-colour-laser");
        window = std::make_unique<OptionViewModelSession>(
            CapabilitiesOf(profile), PrinterName(profile), [](Models::ServiceCollection& services) {
                Models::ConfigureServices(services);
                // Registered after ConfigureServices, because the lookup below has to get this
                // scripted service and not a real dialog.
                services.AddSingleton<Base::IDialogService>(
                    [](Models::ServiceProvider&) -> std::unique_ptr<Base::IDialogService> {
                        return std::make_unique<Lumetra::Testing::ScriptedDialogService>();
                    });
            });
        // The container owns the service and this pointer only borrows it. If another
        // implementation were resolved, the cast would give null.
        dialogs = dynamic_cast<Lumetra::Testing::ScriptedDialogService*>(
            Models::ServiceLocator::Instance().GetService<Base::IDialogService>());
        check = OptionViewModelSession::Get<PINPrintViewModel>();
        pin = OptionViewModelSession::Get<PINPrintPassViewModel>();
        pin->OKButtonEnableChangeFromViewModel.Add(
            [this](Base::ViewModel::BaseValueEntryViewModel*, const Models::DisableOKApplyButton& record) {
                okReports.push_back(record);
            });
        window->Start();
    }
    // Members are destroyed in reverse order, so okReports would go before window. Ending the
    // session here keeps the vector alive for a handler that writes to it during shutdown.
    void TearDown() override { window.reset(); }

    // Plays a user's click in two steps: the new state is set first, then the click is announced.
    // A test that only set the state would skip whatever the click handler does.
    void SecurePrint(bool on) const
    {
        check->SetIsChecked(on);
        check->CheckBoxClicked();
    }
    std::string TicketPin() const
    {
        const auto value =
            window->Session->Ticket->GetParameterInitializer("JobPasscodeString", Models::Psk11Namespace());
        return value && value->Value() ? value->Value()->GetValueAsString() : std::string("<none>");
    }

    std::unique_ptr<OptionViewModelSession> window;
    PINPrintViewModel* check = nullptr;
    PINPrintPassViewModel* pin = nullptr;
    Lumetra::Testing::ScriptedDialogService* dialogs = nullptr;
    // Reports in order of arrival, so back() is the state the page's OK heard last.
    std::vector<Models::DisableOKApplyButton> okReports;
};

TEST_F(SecurePrintViewModelsPrinterTest, ThePinBoxFollowsTheCheckBoxAndFlagsAnInvalidPinOnlyWhileOn)
{
    // Both controls must be offered by this printer, otherwise the rows below would say nothing.
    ASSERT_TRUE(check->IsVisible());
    ASSERT_TRUE(pin->IsVisible());
    EXPECT_FALSE(check->IsChecked());
    EXPECT_FALSE(pin->IsEnable());
    EXPECT_EQ(pin->WarningHeader().toStdString(),
              OptionViewModelSession::Model<Models::PINPrintPass>()->GetWarningMessage());

    // One step and the state expected after it. The rows share the same view models, so each
    // starts from what the previous one left.
    struct Row
    {
        const char* Step;
        bool SecurePrint;
        const char* Typed; // nullptr: nothing typed
        bool Reveal;       // the show-characters button pressed before the step
        bool Enabled;
        bool Flagged;
        bool Revealed;
    };
    const Row rows[] = {
        {"on, nothing typed yet", true, nullptr, false, true, true, false},
        {"a whole PIN", true, "12345678", false, true, false, false},
        {"too short", true, "1234", true, true, true, true},
        // Unchecking disables the box, hides the characters and the message.
        {"off while shown", false, nullptr, false, false, false, false},
        {"typed while off", false, "12", false, false, false, false},
        // Checking again looks at the PIN the box holds.
        {"on again", true, nullptr, false, true, true, false},
        {"a whole PIN again", true, "87654321", false, true, false, false},
    };
    // The carried state decides some rows. "12" is typed while secure print is off and is not
    // flagged; the next row types nothing, but switching on flags those same two characters.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Step);
        // Pressed before the step so that the row shows what the step does to revealed characters:
        // typing "1234" leaves them shown, and unchecking in the next row hides them.
        if (row.Reveal) {
            pin->SetRevealModeButtonIsChecked(true);
        }
        // Emptied for each row, so a report found afterwards was raised by this step and not by an
        // earlier one.
        okReports.clear();
        // Clicks only on a change; a second click for a row that stays on would add a report that
        // typing did not cause.
        if (check->IsChecked() != row.SecurePrint) {
            SecurePrint(row.SecurePrint);
        }
        if (row.Typed != nullptr) {
            pin->PasswordTyped(QString::fromUtf8(row.Typed));
        }
        EXPECT_EQ(pin->IsEnable(), row.Enabled);
        EXPECT_EQ(pin->IsPINCodeInValid(), row.Flagged);
        EXPECT_EQ(pin->RevealModeButtonIsChecked(), row.Revealed);
        EXPECT_EQ(pin->IsPasswordVisible(), row.Revealed);
        // The page's OK hears the last state: blocked exactly while flagged.
        ASSERT_FALSE(okReports.empty());
        // With secure print off the report is valid even though the box holds "12", so a leftover
        // PIN cannot block OK.
        EXPECT_EQ(okReports.back().IsValid, !row.Flagged);
        EXPECT_EQ(okReports.back().FeatureName, "JobPasscodeString");
        EXPECT_EQ(okReports.back().IsEnableVisible, row.Enabled);
    }
    EXPECT_EQ(TicketPin(), "87654321");

    // Cancel on the secure-print page: both go back to their starting point.
    check->SetInitOptionToCurrentOption();
    // The starting point is now secure print on with 87654321. The lines below type another PIN
    // and switch off, and restoring has to undo both.
    pin->SetInitOptionToCurrentOption();
    pin->PasswordTyped(QStringLiteral("11112222"));
    SecurePrint(false);
    check->SetOptionToInitOption();
    pin->SetOptionToInitOption();
    EXPECT_TRUE(check->IsChecked());
    EXPECT_EQ(TicketPin(), "87654321");
}

TEST_F(SecurePrintViewModelsPrinterTest, TheCheckBoxNamesItsStateAndOpensTheSecurePrintPage)
{
    EXPECT_EQ(check->DetailSettingPageButtonContent().toStdString(),
              Tasks::Shared::Localization::GetInstance().LoadString("Settings", "Settings"));
    EXPECT_EQ(check->GetInformationHeader(), check->Content().toStdString());
    EXPECT_FALSE(check->GetInformationHeader().empty());
    // Off comes first although the box starts unchecked, so the off texts are also read after a
    // click and not just in the initial state.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        SecurePrint(on);
        const std::string text =
            Tasks::Shared::Localization::GetInstance().LoadString("JobPasscode", on ? "On" : "Off");
        EXPECT_EQ(check->GetInformationFeatureOptionItem().DisplayText, text);
        // The information entry is shown only while secure print is on, though its text is filled
        // in both states.
        EXPECT_EQ(check->GetInformationFeatureOptionItem().IsVisible, on);
        // The profile item holds its text in a std::any. The cast throws if the stored type is not
        // std::string, which fails the test.
        EXPECT_EQ(std::any_cast<std::string>(check->GetPrintProfileFeatureOptionItem().DisplayText), text);
    }

    std::vector<std::string> moves;
    check->MoveDetailSettingPageFromViewModel.Add([&](QObject* sender, const std::string& page) {
        EXPECT_EQ(sender, static_cast<QObject*>(check));
        moves.push_back(page);
    });
    // The command gets an empty argument; the page name comes from the view model itself.
    check->DetailSettingPageButtonClickCommand()->Execute(QVariant());
    EXPECT_EQ(moves, std::vector<std::string>{"SecurePrintSettingPage"});
}

TEST_F(SecurePrintViewModelsPrinterTest, TheInvalidPinDialogExplainsAndChangesNothing)
{
    SecurePrint(true);
    pin->PasswordTyped(QStringLiteral("123"));
    // The answer is queued before the dialog is asked for, since the scripted service answers
    // without a user.
    dialogs->Answers.push_back(Base::ContentDialogResult::Primary);
    pin->ShowSecureInvalidMessageForOKButton();
    ASSERT_EQ(dialogs->Requests.size(), 1u);
    // The scripted service records a notice as "Notice:" followed by its title.
    EXPECT_EQ(dialogs->Requests[0], "Notice:" + Tasks::Shared::Localization::GetInstance().LoadString(
                                                    "JobPasscode", "JobPasscode"));
    ASSERT_EQ(dialogs->Notices.size(), 1u);
    // The text's marked line breaks are real ones.
    EXPECT_NE(dialogs->Notices[0].Text.find('\n'), std::string::npos);
    // This searches for the two characters backslash and n, which would remain if the marker in
    // the localized text were not turned into a line break.
    EXPECT_EQ(dialogs->Notices[0].Text.find("\\n"), std::string::npos);
    EXPECT_EQ(dialogs->Notices[0].Primary,
              Tasks::Shared::Localization::GetInstance().LoadString("Settings", "Ok"));
    EXPECT_TRUE(pin->IsPINCodeInValid());
    // The invalid PIN is in the ticket as typed. The dialog neither corrects nor removes it, so
    // blocking OK is what holds it back.
    EXPECT_EQ(TicketPin(), "123");
}

// Collects the regular files at every depth. A folder that does not exist gives an empty list, not
// an exception, so callers must check for empty themselves.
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

TEST_F(SecurePrintViewModelsPrinterTest, NoPinTypedIntoTheBoxReachesALog)
{
    // Two PINs of eight digits, one too short and one with a letter, so both accepted and rejected
    // input is searched for.
    const std::vector<std::string> pins = {"31415926", "27182818", "1618", "99x1"};
    SecurePrint(true);
    pin->SetRevealModeButtonIsChecked(true);
    for (const auto& typed : pins) {
        pin->PasswordTyped(QString::fromStdString(typed));
        // Calls the notice path directly with the same text, in addition to the typing path, so
        // that its logging is covered as well.
        pin->NoticeValueChangedFromUI({}, typed);
        pin->GetInformationFeatureOptionItem();
        check->GetInformationFeatureOptionItem();
    }
    pin->ShowSecureInvalidMessageForOKButton();
    SecurePrint(false);

    // The folder is taken from the user interface log, but the files of the other categories below
    // it are searched too.
    const fs::path logs =
        fs::path(DebugUtil::GetInstance().GetLogFilePath(LogName::USERINTERFACE)).parent_path();
    const auto files = FilesBelow(logs);
    ASSERT_FALSE(files.empty()) << logs;
    // Finding no PIN proves something only if the PIN box logged at all. This flag demands its
    // "PasswordChanged" entry in at least one file.
    bool sawBox = false;
    for (const auto& file : files) {
        const std::string content = Lumetra::Testing::ReadFile(file);
        sawBox = sawBox || content.find("PasswordChanged") != std::string::npos;
        for (const auto& typed : pins) {
            EXPECT_EQ(content.find(typed), std::string::npos) << typed << " in " << file;
        }
    }
    EXPECT_TRUE(sawBox);
}

// Uses a local session and not the fixture, because the fixture is tied to a printer that has
// secure print.
TEST(SecurePrintWithoutPinPrinterTest, APrinterWithoutSecurePrintHidesBothAndNamesNoHeading)
{
    const auto profile = TestPrinter::OwnProfile("photo-inkjet-borderless");
    OptionViewModelSession window(CapabilitiesOf(profile), PrinterName(profile));
    window.Start();
    auto* check = OptionViewModelSession::Get<PINPrintViewModel>();
    auto* pin = OptionViewModelSession::Get<PINPrintPassViewModel>();
    // Stops here if the profile ever gains secure print, since the expectations below hold only
    // without it.
    ASSERT_FALSE(OptionViewModelSession::Model<Models::PINPrint>()->SupportFeature);
    EXPECT_FALSE(check->IsVisible());
    EXPECT_FALSE(pin->IsVisible());
    EXPECT_EQ(check->GetInformationHeader(), "");
    EXPECT_TRUE(check->DetailSettingPageButtonContent().isEmpty());
    // With no PIN entered the box is still not flagged, because the feature is absent.
    EXPECT_FALSE(pin->IsPINCodeInValid());
}

} // namespace
} // namespace Lumetra::ViewModels
