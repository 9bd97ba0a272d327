// The two-sided and booklet detail controls over the project's printers: what the
// offset controls record on their first reading of the ticket, the offset box's
// header with the range in the unit in force, and which controls the main choice
// and the offset switch enable or show.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <string>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/ViewModels/OptionViewModelSession.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Shared/Localization.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

using Lumetra::Testing::CapabilitiesOf;
using Lumetra::Testing::OptionViewModelSession;
using Lumetra::Testing::PrinterName;
using Lumetra::Testing::TestPrinter;

// The length test has to come first: the sizes are unsigned, so for a shorter text the subtraction
// would wrap round to a huge position, and compare throws std::out_of_range for a position past
// the end.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Reads the selection from the ticket itself, so that the tests can hold a view model's record
// against a second source. An empty string stands both for a feature that is missing and for one
// without a selected option. Only the Qvpsk namespace is searched; the standard two-sided feature
// needs its own lookup in the Psk namespace further down.
std::string TicketSelection(const OptionViewModelSession& window, const std::string& feature)
{
    const auto found = window.Session->Ticket->GetFeature(feature, Models::QvpskNamespace());
    return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string();
}

// Each body runs once for every profile named in the instantiation below. Bodies branch on the
// models' support flags rather than on the profile name, so another profile needs no change in
// them.
class DuplexBookletDetailViewModelsPrinterTest : public Lumetra::Testing::OptionViewModelSessionTest
{
  protected:
    void SetUp() override { Open(); }

    // The number's model answers for the whole offset group: the tests take this one flag as
    // telling whether the switch, the unit and the number are offered.
    bool OffersOffset() const
    {
        return OptionViewModelSession::Model<Models::DuplexBookletOffsetNumber>()->SupportFeature;
    }
};

TEST_P(DuplexBookletDetailViewModelsPrinterTest, TheFirstReadingOfTheTicketIsRecordedAndKept)
{
    // The records are reached through static functions, so a value left over from a session opened
    // earlier would show here as a non-null option or a number other than 0.
    if (!OffersOffset()) {
        EXPECT_EQ(DuplexBookletOffsetViewModel::DuplexBookletOffsetOption(), nullptr);
        EXPECT_EQ(DuplexBookletOffsetUnitViewModel::DuplexBookletOffsetUnitOption(), nullptr);
        EXPECT_EQ(DuplexBookletOffsetNumberViewModel::DuplexBookletOffsetNumber(), 0);
        EXPECT_TRUE(OptionViewModelSession::Get<DuplexBookletOffsetNumberViewModel>()->Header().isEmpty());
        return;
    }
    const auto offset =
        window->Session->Ticket->GetParameterInitializer("JobDuplexBookletOffset", Models::QvpskNamespace());
    // Fatal checks, because the lines below dereference both pointers and a null would end the run
    // instead of failing one test.
    ASSERT_NE(offset, nullptr);
    ASSERT_NE(DuplexBookletOffsetViewModel::DuplexBookletOffsetOption(), nullptr);
    EXPECT_EQ(DuplexBookletOffsetViewModel::DuplexBookletOffsetOption()->Name(),
              TicketSelection(*window, "JobDuplexBookletOffsetControl"));
    EXPECT_EQ(DuplexBookletOffsetNumberViewModel::DuplexBookletOffsetNumber(),
              offset->Value()->GetValueAsInteger());

    // Later choices do not touch the record.
    auto* offsetSwitch = OptionViewModelSession::Get<DuplexBookletOffsetViewModel>();
    // Kept as a copy of the name, so the last check compares with the text from before the click
    // even if the record were replaced.
    const std::string first = DuplexBookletOffsetViewModel::DuplexBookletOffsetOption()->Name();
    // Sets the opposite of what was recorded: a recorded "On" gives unchecked, anything else gives
    // checked. The click therefore has to change the ticket on each printer, whichever state its
    // ticket started in.
    offsetSwitch->SetIsChecked(first != "On");
    offsetSwitch->CheckBoxClicked();
    EXPECT_NE(TicketSelection(*window, "JobDuplexBookletOffsetControl"), first);
    EXPECT_EQ(DuplexBookletOffsetViewModel::DuplexBookletOffsetOption()->Name(), first);
}

TEST_P(DuplexBookletDetailViewModelsPrinterTest, TheOffsetHeaderNamesTheRangeOfTheUnitInForce)
{
    if (!OffersOffset()) {
        GTEST_SKIP() << "no binding offset";
    }
    auto* number = OptionViewModelSession::Get<DuplexBookletOffsetNumberViewModel>();
    auto* unit = OptionViewModelSession::Model<Models::DuplexBookletOffsetUnit>();
    // The name is looked up with the printer's ink flag, so the expected heading follows the kind
    // of printer the session was opened for.
    const std::string name = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        "JobDuplexBookletOffset", "JobDuplexBookletOffset", Models::PrintTicket::GetInstance().IsInkModel());
    // Inches are written with two decimals and the other unit with one. Both texts name the same
    // span: 8.00 in times 25.4 is 203.2 mm. Any name but "UnitInch", an empty one included, is
    // given the millimetre text.
    const auto expected = [&](const std::string& unitName) {
        return name + (unitName == "UnitInch" ? " [ 0.00 - 8.00 ]" : " [ 0.0 - 203.2 ]");
    };
    EXPECT_EQ(number->Header().toStdString(),
              expected(TicketSelection(*window, "JobDuplexBookletOffsetUnit")));
    EXPECT_TRUE(EndsWith(number->Header().toStdString(), "]"));

    // The unit buttons work while the offset is on.
    auto* offsetSwitch = OptionViewModelSession::Get<DuplexBookletOffsetViewModel>();
    offsetSwitch->SetIsChecked(true);
    offsetSwitch->CheckBoxClicked();
    // Each unit is chosen twice in turn, so from the second round on every choice is a real
    // change. Rounding that piled up while converting back and forth would show as a different
    // range in the second pass.
    for (const char* chosen : {"UnitInch", "UnitMm", "UnitInch", "UnitMm"}) {
        SCOPED_TRACE(chosen);
        OptionViewModelSession::Get<DuplexBookletOffsetUnitViewModel>()->RadioButtonCheckedCommand()->Execute(
            QString::fromUtf8(chosen));
        EXPECT_EQ(unit->SelectedOption->Name(), chosen);
        EXPECT_EQ(number->Header().toStdString(), expected(chosen));
        // Typing shows the range, its bounds cut on their decimal values: the
        // maximum converted from 8.00 in is 203.2 mm, which the box takes.
        const bool inch = std::string(chosen) == "UnitInch";
        // Replaces the text lookup by a fixed pattern, so the message can be compared whole:
        // "PageMediaSize/OutOfRangeMessage 0 to 8" in inches. It is put in after the header check
        // and covers only the message.
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            return std::string(map) + "/" + std::string(key) + " %s to %s";
        });
        // The maximum itself is typed first and must be accepted; the next step above it at the
        // unit's precision, 8.01 or 203.3, must be an error.
        number->NoticeValueChangingFromUI(inch ? "8" : "203.2");
        EXPECT_EQ(number->OutOfRangeMessage().toStdString(),
                  std::string("PageMediaSize/OutOfRangeMessage 0 to ") + (inch ? "8" : "203.2"));
        EXPECT_FALSE(number->IsErrorValue());
        number->NoticeValueChangingFromUI(inch ? "8.01" : "203.3");
        EXPECT_TRUE(number->IsErrorValue());
        // Ends the replacement before the next round compares the header. The checks since it was
        // set are non-fatal, so this line is reached even when one of them fails.
        Base::SetStringSource(nullptr);
    }
}

TEST_P(DuplexBookletDetailViewModelsPrinterTest, TheMainChoiceAndTheOffsetSwitchGateTheDetailControls)
{
    auto* duplex = OptionViewModelSession::Model<Models::DuplexBooklet>();
    auto* method = OptionViewModelSession::Get<BookletPrintingMethodViewModel>();
    auto* bind = OptionViewModelSession::Get<DuplexBookletBindTypeViewModel>();
    if (!duplex->SupportFeature) {
        EXPECT_FALSE(method->IsVisible());
        EXPECT_FALSE(bind->IsVisible());
        return;
    }
    // The binding side is never listed in the information area.
    EXPECT_FALSE(bind->GetInformationFeatureOptionItem(true).IsVisible);

    // A printer can offer the main choice without a booklet option, so that option is looked up
    // before it is set.
    if (duplex->FindOption("Booklet")) {
        duplex->SetOption(std::string("Booklet"));
        EXPECT_TRUE(method->IsVisible());
    }
    duplex->SetOption(std::string("None"));
    EXPECT_FALSE(method->IsVisible());

    if (!OffersOffset()) {
        return;
    }
    // The steps above left the choice at "None"; the offset controls are examined under a
    // two-sided choice.
    duplex->SetOption(std::string("Duplex"));
    auto* offsetSwitch = OptionViewModelSession::Get<DuplexBookletOffsetViewModel>();
    auto* unit = OptionViewModelSession::Get<DuplexBookletOffsetUnitViewModel>();
    auto* number = OptionViewModelSession::Get<DuplexBookletOffsetNumberViewModel>();
    // Starting with on and returning to it shows that switching off is not final, whatever state
    // the ticket opened with.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        offsetSwitch->SetIsChecked(on);
        offsetSwitch->CheckBoxClicked();
        EXPECT_EQ(unit->IsEnable(), on);
        EXPECT_EQ(number->IsEnable(), on);
    }
}

TEST_P(DuplexBookletDetailViewModelsPrinterTest,
       SaveSetsTheStandardTwoSidedOptionAndCancelEndsTheBindingReset)
{
    auto* duplex = OptionViewModelSession::Model<Models::DuplexBooklet>();
    auto* bindType = OptionViewModelSession::Model<Models::DuplexBookletBindType>();
    auto& ticket = Models::PrintTicket::GetInstance();
    // Looks the feature up anew on each call, since the steps below change the ticket between
    // readings.
    const auto standard = [&] {
        const auto feature = ticket.GetFeature("JobDuplexAllDocumentsContiguously", Models::PskNamespace());
        return feature && feature->GetSelectedOption() ? feature->GetSelectedOption()->Name() : std::string();
    };
    if (duplex->SupportFeature) {
        duplex->SetOption(std::string("Duplex"));
        // Something else wrote one-sided since: Save puts the two-sided option back.
        ticket.SetSelectedOption("JobDuplexAllDocumentsContiguously", Models::PskNamespace(), "OneSided");
        // Makes sure the one-sided value really arrived; otherwise the check after BeforeSave
        // could pass on the option set earlier.
        ASSERT_EQ(standard(), "OneSided");
        DuplexBookletDetailPageSteps::BeforeSave();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: binding on the long or on the short edge is equally accepted.
        EXPECT_EQ(standard().rfind("TwoSided", 0), 0u) << standard();
        duplex->SetOption(std::string("None"));
        DuplexBookletDetailPageSteps::BeforeSave();
        EXPECT_EQ(standard(), "OneSided");
    } else {
        // A printer without the feature may have any value here, even none, and Save must leave it
        // as it was.
        const std::string before = standard();
        DuplexBookletDetailPageSteps::BeforeSave();
        EXPECT_EQ(standard(), before);
    }
    // Raised by hand, so that a lowered flag can come only from AfterCancel.
    bindType->IsToDefault = true;
    DuplexBookletDetailPageSteps::AfterCancel();
    // Without the binding feature the model is left alone.
    EXPECT_EQ(bindType->IsToDefault, !bindType->SupportFeature);
}

INSTANTIATE_TEST_SUITE_P(OwnPrinters, DuplexBookletDetailViewModelsPrinterTest,
                         ::testing::Values("a4-mono-laser", "letter-colour-laser",
                                           "photo-inkjet-borderless"));

// Builds its own session instead of using the fixture, because the ticket has to be changed
// between construction and Start.
TEST(DuplexBookletOffsetWithoutUnitPrinterTest, AnOffsetWithoutAUnitInTheTicketGetsNoHeaderAndNoRecord)
{
    const auto profile = TestPrinter::OwnProfile("a4-mono-laser");
    OptionViewModelSession window(CapabilitiesOf(profile), PrinterName(profile));
    // The session's ticket without the offset unit.
    auto document = window.Session->Ticket->XmlNode();
    // Matching on the local name and on the part after the colon keeps the search independent of
    // the prefixes the ticket happens to use.
    auto unit = document.SelectSingleNode(
        "//*[local-name()='Feature' and substring-after(@name, ':')='JobDuplexBookletOffsetUnit']");
    ASSERT_TRUE(unit);
    unit.ParentNode().RemoveChild(unit);
    // The XML was changed underneath the ticket object, so it is told before Start reads it; the
    // lookup two steps on confirms that the feature is gone.
    window.Session->Ticket->NotifyXmlChanged();
    window.Start();
    ASSERT_EQ(window.Session->Ticket->GetFeature("JobDuplexBookletOffsetUnit", Models::QvpskNamespace()),
              nullptr);
    // Support is still reported, so the empty header and the hidden box below stem from the
    // missing unit and not from a printer without an offset.
    ASSERT_TRUE(OptionViewModelSession::Model<Models::DuplexBookletOffsetNumber>()->SupportFeature);
    auto* number = OptionViewModelSession::Get<DuplexBookletOffsetNumberViewModel>();
    EXPECT_TRUE(number->Header().isEmpty());
    EXPECT_FALSE(number->IsVisible());
    EXPECT_EQ(DuplexBookletOffsetNumberViewModel::DuplexBookletOffsetNumber(), 0);
}

} // namespace
} // namespace Lumetra::ViewModels
