// What the option view models of the Basic, Layout and tray pages add for their
// pages: the output tray that re-applies its finishing boxes, the copies box that
// keeps the information area from adding a profile while its count is invalid,
// and a profile's pages per sheet.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Lumetra/Models/CopiesCollate.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/ViewModels/SettingPagesSupport.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

using Lumetra::Testing::Shared;
using Lumetra::Testing::StartedSettings;
using Lumetra::Testing::TestPrinter;

// A mono laser with a finisher: a standard tray, the finisher's tray
// ("SFoutput", where stapling and jog offset work) and a mailbox.
std::string AddFinisher(std::string pdc)
{
    // The lazy match ends at the first closing tag, so only the tray feature itself is swapped. A
    // dot does not match a line break here, so the feature has to sit on one line of the profile;
    // without a match the text comes back unchanged and the finisher's trays are absent.
    pdc = std::regex_replace(pdc,
                             std::regex("<psk:JobOutputBin psf2:psftype=\"Feature\">.*?</psk:JobOutputBin>"),
                             "<psk:JobOutputBin psf2:psftype=\"Feature\">"
                             "<qvpsk:Standard psf2:psftype=\"Option\" psf2:default=\"true\"/>"
                             "<qvpsk:SFoutput psf2:psftype=\"Option\"/><qvpsk:Mailbox1 "
                             "psf2:psftype=\"Option\"/></psk:JobOutputBin>");
    // Both finishing features default to None, so a jog offset seen in the ticket later was put
    // there by the test's own steps.
    const std::string added =
        "<psk:JobStapleAllDocuments psf2:psftype=\"Feature\"><psk:None psf2:psftype=\"Option\" "
        "psf2:default=\"true\"/><psk:Staple psf2:psftype=\"Option\"/></psk:JobStapleAllDocuments>"
        "<psk:JobBindAllDocuments psf2:psftype=\"Feature\"><psk:None psf2:psftype=\"Option\" "
        "psf2:default=\"true\"/><qvpsk:JogOffset psf2:psftype=\"Option\"/></psk:JobBindAllDocuments>";
    // The features must be children of the root element, hence the insertion before its last
    // closing tag. If that tag is missing, rfind gives npos and insert throws instead of producing
    // a broken document.
    pdc.insert(pdc.rfind("</psf2:PrintDeviceCapabilities>"), added);
    return pdc;
}

class PageOptionMembersPrinterTest : public ::testing::Test
{
  protected:
    // An absent feature and a feature with no selection both give an empty string, so comparing
    // with "None" also proves that an option is really selected. The settings must have been
    // created first, as they are dereferenced unchecked.
    std::string TicketOption(const std::string& keyword) const
    {
        const auto feature = settings->Session->Ticket->GetFeature(keyword, Models::PskNamespace());
        return feature && feature->GetSelectedOption() ? feature->GetSelectedOption()->Name() : std::string();
    }
    // Acts as the combo box does: the index is set first, then the change is announced. An unknown
    // tray gives the index one past the end, for example 3 with three names, and the assertion
    // stops this helper, though not the calling test.
    void ChooseTray(const std::string& tray) const
    {
        auto* viewModel = Shared<OutputBinViewModel>();
        const auto names = Shared<Models::OutputBin>()->GetOptionNames();
        const auto index = std::find(names.begin(), names.end(), tray) - names.begin();
        ASSERT_LT(index, static_cast<long>(names.size())) << tray;
        viewModel->SetSelectedIndex(static_cast<int>(index));
        viewModel->OptionSelectedChanged();
    }

    std::unique_ptr<StartedSettings> settings;
};

// The tray is moved while ticket and check box disagree, so that any jog offset coming back can
// only stem from the tray change.
TEST_F(PageOptionMembersPrinterTest, TheFinishersTrayReappliesACheckedJogOffsetAndOtherTraysDoNot)
{
    settings = std::make_unique<StartedSettings>(
        Lumetra::Testing::StoredCapabilities(TestPrinter::OwnProfile("a4-mono-laser"), "Finisher",
                                             AddFinisher),
        "Finisher");
    auto* jogOffset = Shared<Models::JogOffset>();
    ASSERT_TRUE(jogOffset->SupportFeature);
    ChooseTray("SFoutput");
    jogOffset->SetOption(*jogOffset->IsCheckedToOption(true));
    ASSERT_EQ(TicketOption("JobBindAllDocuments"), "JogOffset");

    // Elsewhere the ticket lost the jog offset; the check box still holds it.
    auto& ticket = Models::PrintTicket::GetInstance();
    // Writing straight to the ticket bypasses the jog offset's model, which is what leaves its
    // check box on. The check inside reads through the session, so it also shows that both routes
    // reach the same ticket.
    const auto clearJogOffset = [&] {
        ticket.SetSelectedOption("JobBindAllDocuments", Models::PskNamespace(), "None");
        ASSERT_EQ(TicketOption("JobBindAllDocuments"), "None");
    };
    // The ticket is cleared only after leaving the finisher's tray, so the next move, from
    // Standard to Mailbox1, runs between two trays that must both leave it alone.
    ChooseTray("Standard");
    clearJogOffset();
    ChooseTray("Mailbox1");
    EXPECT_EQ(TicketOption("JobOutputBin"), "Mailbox1");
    EXPECT_EQ(TicketOption("JobBindAllDocuments"), "None");
    // Nothing touches the jog offset between these two choices, so the step from None back to
    // JogOffset is the work of this tray change.
    ChooseTray("SFoutput");
    EXPECT_EQ(TicketOption("JobOutputBin"), "SFoutput");
    EXPECT_TRUE(jogOffset->IsChecked());
    EXPECT_EQ(TicketOption("JobBindAllDocuments"), "JogOffset");
}

TEST_F(PageOptionMembersPrinterTest, AnInvalidCopiesCountTurnsTheInformationAreasProfileButtonOff)
{
    settings = std::make_unique<StartedSettings>(TestPrinter::OwnProfile("letter-colour-laser"));
    struct Recorder
    {
        // The callback holds this object's address, so the recorder must stay where it was built
        // and is neither copied nor moved.
        Recorder()
        {
            Models::Messenger::GetInstance().Register<Models::InformationAreaProfileButton>(
                this, [this](const Models::InformationAreaProfileButton& message) {
                    Seen.emplace_back(message.FeatureNodeName, message.IsEnable);
                });
        }
        std::weak_ptr<void> LivenessToken() const { return liveness; }
        std::vector<std::pair<std::string, bool>> Seen;
        std::shared_ptr<void> liveness = std::make_shared<int>(0);
    } recorder;
    auto* copies = Shared<Models::Copies>();
    struct Step
    {
        const char* Typed;
        bool IsEnable;
    };
    // Invalid and valid counts alternate, so each step has to flip the button: "0" off, "3" on,
    // "abc" off, "2" on.
    for (const Step step : {Step{"0", false}, Step{"3", true}, Step{"abc", false}, Step{"2", true}}) {
        SCOPED_TRACE(step.Typed);
        recorder.Seen.clear();
        copies->ChangeText(step.Typed);
        // Without this check the loop below would pass on an empty list when no message was sent
        // at all.
        ASSERT_FALSE(recorder.Seen.empty());
        for (const auto& [feature, isEnable] : recorder.Seen) {
            EXPECT_EQ(feature, "JobCopiesAllDocuments");
            EXPECT_EQ(isEnable, step.IsEnable);
        }
    }
}

TEST_F(PageOptionMembersPrinterTest, AProfilesPagesPerSheetReachTheModelAsAProfilesValue)
{
    settings = std::make_unique<StartedSettings>(TestPrinter::OwnProfile("letter-colour-laser"));
    auto* multiplePage = Shared<Models::MultiplePage>();
    ASSERT_TRUE(multiplePage->SupportFeature);
    // An any keeps the exact type it is given, so the value is wrapped as a std::string; a bare
    // literal would be stored as a char pointer.
    Shared<MultiplePageViewModel>()->SetModelByProfile(std::any(std::string("4")));
    ASSERT_TRUE(multiplePage->SelectedOption.has_value());
    EXPECT_EQ(multiplePage->SelectedOption->Name(), "4in1");
}

} // namespace
} // namespace Lumetra::ViewModels
