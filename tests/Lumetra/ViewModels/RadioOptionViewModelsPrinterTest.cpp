// The radio-button groups over the project's printers: the checked button follows
// the ticket and a pressed button reaches the ticket, each button is labelled with
// its option's display name, quiet mode starts on the device settings, and
// improve print output shows only the buttons of the options the printer offers.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <filesystem>
#include <string>

#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/DocumentPositionAdjustment.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/ViewModels/OptionViewModelSession.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Shared/Localization.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::OptionViewModelSession;
using Lumetra::Testing::TestPrinter;

std::string TicketOption(const OptionViewModelSession& window, const std::string& feature)
{
    const auto found = window.Session->Ticket->GetFeature(feature, Models::PskNamespace())
                           ? window.Session->Ticket->GetFeature(feature, Models::PskNamespace())
                           : window.Session->Ticket->GetFeature(feature, Models::QvpskNamespace());
    return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string("<none>");
}

// The display name the model gives its option of that name (null when absent).
template <class M> QString DisplayNameOf(const std::string& option)
{
    // Takes the text from the model and not from a fixed string, so the comparisons hold in
    // whatever language the tests run. An absent option gives a null string, which the callers can
    // tell from an empty text.
    auto entry = OptionViewModelSession::Model<M>()->GetLocalizedOption(option);
    return entry ? QString::fromStdString(entry->DisplayName()) : QString();
}

// Opens a new session for the printer named by the test parameter before every test, so a choice
// made in one test is not in force in the next. The tests then take the view models and models out
// of that session through its static Get and Model, and hold the checked button against the
// ticket.
class RadioOptionViewModelsPrinterTest : public Lumetra::Testing::OptionViewModelSessionTest
{
  protected:
    void SetUp() override { Open(); }
};

TEST_P(RadioOptionViewModelsPrinterTest, CheckedButtonAndTicketFollowEachOther)
{
    auto* orientation = OptionViewModelSession::Get<OrientationViewModel>();
    ASSERT_TRUE(orientation->IsVisible());
    // The group has to start on portrait, so that the first press below is a real change.
    EXPECT_EQ(TicketOption(*window, "PageOrientation"), "Portrait");
    EXPECT_EQ(orientation->CheckedOptionEnum(), OrientationOptionEnum::PORTRAIT);
    EXPECT_EQ(orientation->PortraitRadioButtonContent(), DisplayNameOf<Models::Orientation>("Portrait"));
    EXPECT_EQ(orientation->LandscapeRadioButtonContent(), DisplayNameOf<Models::Orientation>("Landscape"));
    // Two null strings would also compare equal above, so the text is checked not to be empty as
    // well.
    EXPECT_FALSE(orientation->PortraitRadioButtonContent().isEmpty());

    struct Row
    {
        const char* Pressed;
        OrientationOptionEnum Checked;
    };
    // Landscape comes twice to show that pressing the checked button again keeps it. The last row
    // goes back to portrait, so the change made by the model further down is a change again.
    for (const Row& row : {Row{"Landscape", OrientationOptionEnum::LANDSCAPE},
                           Row{"Landscape", OrientationOptionEnum::LANDSCAPE},
                           Row{"Portrait", OrientationOptionEnum::PORTRAIT}}) {
        SCOPED_TRACE(row.Pressed);
        // The command takes the option's ticket name, not the text shown on the button.
        orientation->RadioButtonCheckedCommand()->Execute(QString::fromUtf8(row.Pressed));
        EXPECT_EQ(TicketOption(*window, "PageOrientation"), row.Pressed);
        EXPECT_EQ(orientation->CheckedOptionEnum(), row.Checked);
    }

    // A change the model makes itself (a profile, a conflict's way out) checks the
    // button too, and says so once.
    Lumetra::Testing::BusRecorder bus;
    // The spy is set up after the presses, so its count holds only the signal of the change made
    // by the model.
    QSignalSpy checked(orientation, &OrientationViewModel::CheckedOptionEnumChanged);
    OptionViewModelSession::Model<Models::Orientation>()->SetOption(std::string("Landscape"));
    EXPECT_EQ(orientation->CheckedOptionEnum(), OrientationOptionEnum::LANDSCAPE);
    EXPECT_EQ(checked.count(), 1);
    // An orientation never updates a print profile.
    for (const auto& message : bus.Profile) {
        EXPECT_NE(message.FeatureNodeName, "PageOrientation");
    }

    // Keyboard routing finds the group by a button's text only.
    EXPECT_TRUE(orientation->IsApplicableViewModelFromHeader(
        orientation->PortraitRadioButtonContent().toStdString()));
    EXPECT_TRUE(orientation->IsApplicableViewModelFromHeader(
        orientation->LandscapeRadioButtonContent().toStdString()));
    // The group's own header must not find it, and neither may a near match: "Portrait " with a
    // blank at its end is refused.
    EXPECT_FALSE(orientation->IsApplicableViewModelFromHeader(orientation->Header().toStdString()));
    EXPECT_FALSE(orientation->IsApplicableViewModelFromHeader("Portrait "));
}

TEST_P(RadioOptionViewModelsPrinterTest, QuietModeStartsOnTheDeviceSettingsAndKnowsOnlyItsTwoButtons)
{
    // Before it reads the ticket.
    EXPECT_EQ(QuietModeViewModel().CheckedOptionEnum(), QuietModeEnum::USEDEVICESETTINGS);

    auto* quiet = OptionViewModelSession::Get<QuietModeViewModel>();
    auto* model = OptionViewModelSession::Model<Models::JobQuietMode>();
    ASSERT_TRUE(model->SupportFeature);
    // The printers start on different options, so the expectations branch on what the ticket holds
    // and not on the printer's name.
    const std::string selected = TicketOption(*window, "JobQuietMode");
    if (selected == "On" || selected == "Auto") {
        // "On" checks its own button, and "Auto" the one for the device settings.
        EXPECT_EQ(quiet->CheckedOptionEnum(),
                  selected == "On" ? QuietModeEnum::ON : QuietModeEnum::USEDEVICESETTINGS);
        EXPECT_EQ(quiet->OnRadioButtonContent(), DisplayNameOf<Models::JobQuietMode>("On"));
        EXPECT_EQ(quiet->UseDeviceSettingsRadioButtonContent(), DisplayNameOf<Models::JobQuietMode>("Auto"));
    } else {
        // An option without a button ("Off") stops the first reading: the group
        // keeps its first state and no texts.
        EXPECT_EQ(quiet->CheckedOptionEnum(), QuietModeEnum::USEDEVICESETTINGS);
        // Null and not merely empty: the texts were never set, because the reading stopped before
        // them.
        EXPECT_TRUE(quiet->OnRadioButtonContent().isNull());
        EXPECT_TRUE(quiet->UseDeviceSettingsRadioButtonContent().isNull());
    }
    // A press works whatever the first reading did, also after one that stopped on an option
    // without a button. It needs the printer to offer "On", though.
    if (model->GetLocalizedOption("On")) {
        quiet->RadioButtonCheckedCommand()->Execute(QStringLiteral("On"));
        EXPECT_EQ(TicketOption(*window, "JobQuietMode"), "On");
        EXPECT_EQ(quiet->CheckedOptionEnum(), QuietModeEnum::ON);
    }
    // The information area names the quiet-mode page, not the option.
    EXPECT_EQ(quiet->GetInformationFeatureOptionItem().DisplayText,
              Tasks::Shared::Localization::GetInstance().LoadString("Title", "QuietModeSettingPage"));
    // The feature name stays that of the setting, although the text shown is the page's title.
    EXPECT_EQ(quiet->GetInformationFeatureOptionItem().FeatureNodeName, "JobQuietMode");
}

TEST_P(RadioOptionViewModelsPrinterTest, UnitGroupsFollowTheirUnitAndRecordTheOffsetUnit)
{
    auto* position = OptionViewModelSession::Get<DocumentPositionAdjustmentViewModel>();
    auto* positionModel = OptionViewModelSession::Model<Models::DocumentPositionAdjustment>();
    ASSERT_TRUE(positionModel->SupportFeature);
    // Going to inch, to millimetres and back covers a change in both directions, whichever unit
    // the printer started with.
    for (const char* unit : {"UnitInch", "UnitMm", "UnitInch"}) {
        SCOPED_TRACE(unit);
        position->RadioButtonCheckedCommand()->Execute(QString::fromUtf8(unit));
        EXPECT_EQ(TicketOption(*window, "PageDocumentPositionAdjustmentUnit"), unit);
        EXPECT_EQ(position->CheckedOptionEnum(), std::string(unit) == "UnitInch"
                                                     ? DocumentPositionAdjustmentUnitOptionEnum::INCH
                                                     : DocumentPositionAdjustmentUnitOptionEnum::MM);
    }
    EXPECT_EQ(position->MMRadioButtonContent(), DisplayNameOf<Models::DocumentPositionAdjustment>("UnitMm"));
    // The unit is listed while either offset is not the printer's own (nullptr).
    auto* x = OptionViewModelSession::Model<Models::DocumentPositionAdjustmentX>();
    auto* y = OptionViewModelSession::Model<Models::DocumentPositionAdjustmentY>();
    struct Offsets
    {
        const char* X;
        const char* Y;
        bool Listed;
    };
    // A null text puts the offset back to the printer's own value; any other text is entered as if
    // typed.
    const auto set = [](Models::DocumentPositionAdjustmentOffset* offset, const char* text) {
        if (text == nullptr) {
            offset->SetDefaultOption();
        } else {
            offset->ChangeText(text);
        }
    };
    // Either offset alone is enough to list the unit, and a negative one counts too. The last row
    // repeats the first, to show that the line goes away once both offsets are reset.
    for (const Offsets& row : {Offsets{nullptr, nullptr, false}, Offsets{"1", nullptr, true},
                               Offsets{nullptr, "-1", true}, Offsets{nullptr, nullptr, false}}) {
        SCOPED_TRACE(std::string(row.X ? row.X : "preset") + "," + (row.Y ? row.Y : "preset"));
        set(x, row.X);
        set(y, row.Y);
        const auto line = position->GetInformationFeatureOptionItem(true);
        EXPECT_EQ(line.IsVisible, row.Listed);
        // The text is the same in every row, listed or not; only the visibility tells them apart.
        EXPECT_EQ(line.DisplayText, Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
                                        "DocumentPositionAdjustment", "DocumentPositionAdjustment",
                                        Models::PrintTicket::GetInstance().IsInkModel()));
    }
    EXPECT_EQ(position->INCHRadioButtonContent(),
              DisplayNameOf<Models::DocumentPositionAdjustment>("UnitInch"));

    auto* offsetUnit = OptionViewModelSession::Get<DuplexBookletOffsetUnitViewModel>();
    auto* offsetUnitModel = OptionViewModelSession::Model<Models::DuplexBookletOffsetUnit>();
    // A printer without this feature in its ticket ends the test here, since there is no unit left
    // to change. The view model must then show its initial millimetres.
    if (!window->Session->Ticket->GetFeature("JobDuplexBookletOffsetUnit", Models::QvpskNamespace())) {
        // One-sided printers: nothing to read, nothing recorded.
        EXPECT_FALSE(offsetUnit->IsVisible());
        EXPECT_EQ(offsetUnit->CheckedOptionEnum(), DuplexBookletOffsetUnitOptionEnum::MM);
        // The recorded unit is static, so this would also catch one left behind by an earlier
        // session.
        EXPECT_EQ(DuplexBookletOffsetUnitViewModel::DuplexBookletOffsetUnitOption(), nullptr);
        return;
    }
    const std::string first = TicketOption(*window, "JobDuplexBookletOffsetUnit");
    EXPECT_EQ(offsetUnit->CheckedOptionEnum(), first == "UnitInch" ? DuplexBookletOffsetUnitOptionEnum::INCH
                                                                   : DuplexBookletOffsetUnitOptionEnum::MM);
    // The unit of the first reading is kept whatever is chosen later.
    ASSERT_NE(DuplexBookletOffsetUnitViewModel::DuplexBookletOffsetUnitOption(), nullptr);
    EXPECT_EQ(DuplexBookletOffsetUnitViewModel::DuplexBookletOffsetUnitOption()->Name(), first);
    // Choosing the unit that is not selected guarantees a real change, whichever one the printer
    // starts with.
    const std::string other = first == "UnitInch" ? "UnitMm" : "UnitInch";
    // The result is not waited for; the ticket and the button are checked right after the call, so
    // the change has to be in force when it returns.
    Base::Forget(offsetUnitModel->ChangeOption(other), "test");
    EXPECT_EQ(TicketOption(*window, "JobDuplexBookletOffsetUnit"), other);
    EXPECT_EQ(offsetUnit->CheckedOptionEnum(), other == "UnitInch" ? DuplexBookletOffsetUnitOptionEnum::INCH
                                                                   : DuplexBookletOffsetUnitOptionEnum::MM);
    // The ticket and the button have moved on to the other unit, but the recorded one still names
    // the first.
    EXPECT_EQ(DuplexBookletOffsetUnitViewModel::DuplexBookletOffsetUnitOption()->Name(), first);
}

INSTANTIATE_TEST_SUITE_P(OwnPrinters, RadioOptionViewModelsPrinterTest,
                         ::testing::Values("a4-mono-laser", "letter-colour-laser",
                                           "photo-inkjet-borderless"));

// A printer whose improve-print-output attributes are replaced by the given lines.
fs::path ImproveOutputPrinter(const std::string& name, const std::string& supported,
                              const std::string& preset)
{
    // The mono laser's attributes serve as the base, so everything except the two replaced lines
    // is the same in each row.
    std::string attributes = Lumetra::Testing::ReadFile(TestPrinter::OwnProfile("a4-mono-laser"));
    // Swaps the whole line from the given start up to its line end, so the old values go with it.
    // The start must occur in the file, and the first place it does is taken; the expectation
    // names it if it is missing.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = attributes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        attributes.replace(at, attributes.find('\n', at) - at, to);
    };
    // Supported "1,3" turns the line into the attribute name followed by 1,3, and the values that
    // stood there are dropped.
    replace("ATTR enum smi7316-improve-print-output-supported",
            "ATTR enum smi7316-improve-print-output-supported " + supported);
    replace("ATTR enum smi7316-improve-print-output-default",
            "ATTR enum smi7316-improve-print-output-default " + preset);
    // The row's name goes into the file name, so each row has a file of its own.
    const fs::path path = Lumetra::Testing::DataHome() / (name + ".conf");
    Lumetra::Testing::WriteFile(path, attributes);
    return path;
}

TEST(ImprovePrintOutputPrinterTest, OnlyTheOfferedButtonsShowAndAShownOneIsChecked)
{
    using E = ImprovePrintOutputEnum;
    struct Row
    {
        const char* Name;
        const char* Supported; // 1 Off, 2 paper curl, 3 toner fixing, 4 device settings
        const char* Preset;
        bool Off, PaperCurl, TonerFixing, DeviceSettings;
        E Checked;
    };
    // The rows take the full set, a part of it and a single option. With "1,3" and preset "3" only
    // the off and toner buttons show, and toner fixing is checked. The preset is in the supported
    // list each time, so the checked button is always one that shows.
    const Row rows[] = {
        {"Improve all four", "1,2,3,4", "2", true, true, true, true, E::ReducePaperCurl},
        {"Improve off and toner", "1,3", "3", true, false, true, false, E::ImproveTonerFixing},
        {"Improve device only", "4", "4", false, false, false, true, E::UseDeviceSettings},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // The changed attributes have to be on disk before the capabilities are made from them,
        // and the session needs those before it can start.
        const auto profile = ImproveOutputPrinter(row.Name, row.Supported, row.Preset);
        OptionViewModelSession window(Lumetra::Testing::StoredCapabilities(profile, row.Name), row.Name);
        window.Start();
        auto* improve = OptionViewModelSession::Get<ImprovePrintOutputViewModel>();
        EXPECT_EQ(improve->IsOffRadioButtonVisible(), row.Off);
        EXPECT_EQ(improve->IsReducePaperCurlRadioButtonVisible(), row.PaperCurl);
        EXPECT_EQ(improve->IsImproveTonerFixingRadioButtonVisible(), row.TonerFixing);
        EXPECT_EQ(improve->IsUseDeviceSettingsRadioButtonVisible(), row.DeviceSettings);
        // A hidden button has no text; a shown one its option's display name.
        EXPECT_EQ(improve->OffRadioButtonContent().isNull(), !row.Off);
        EXPECT_EQ(improve->ReducePaperCurlRadioButtonContent().isNull(), !row.PaperCurl);
        EXPECT_EQ(improve->ImproveTonerFixingRadioButtonContent().isNull(), !row.TonerFixing);
        // Compared with the model and not with null. Where "Auto" is not offered, as in the second
        // row, DisplayNameOf gives a null string, so one check covers both cases.
        EXPECT_EQ(improve->UseDeviceSettingsRadioButtonContent(),
                  DisplayNameOf<Models::ImprovePrintOutputModel>("Auto"));
        EXPECT_EQ(improve->CheckedOptionEnum(), row.Checked);
        EXPECT_EQ(
            improve->GetInformationFeatureOptionItem().DisplayText,
            Tasks::Shared::Localization::GetInstance().LoadString("Title", "ImprovePrintOutputSettingPage"));
        // Off can only be pressed where the printer offers it, so the row with the device settings
        // alone skips this part.
        if (row.Off) {
            improve->RadioButtonCheckedCommand()->Execute(QStringLiteral("Off"));
            EXPECT_EQ(TicketOption(window, "JobImprovePrintOutput"), "Off");
            EXPECT_EQ(improve->CheckedOptionEnum(), E::Off);
        }
    }
    // The pair a page binds for an option, and for none.
    EXPECT_EQ(ImprovePrintOutputViewModel::GetBindingPropertyFromTicketOption(std::nullopt),
              std::make_pair(QString(), false));
}

} // namespace
} // namespace Lumetra::ViewModels
