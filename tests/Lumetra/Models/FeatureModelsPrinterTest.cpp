// The feature models of the settings window over real printers: the project's
// three printers (inkjet, colour laser, mono laser) and the attribute sets of
// real printers. For every feature, whether the printer offers it or not: the
// options without duplicates, the selection the ticket holds, the control's
// visibility and enabled state, and the messages each choice sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Lumetra::Testing::FeatureHarness;
using Lumetra::Testing::TestPrinter;

// Decides which view model calls make a choice, and in which form the information area message is
// expected.
enum class Kind
{
    Combo,
    Check,
    Radio,
};

struct SelectionRow
{
    const char* Keyword;
    // Held as a function and called on use, so the static table does not read a namespace string
    // that another source file may not have constructed yet.
    const std::string& (*Namespace)();
    Kind Control;
};

// Every selection feature of the harness.
const SelectionRow kSelections[] = {
    {"JobInputBin", PskNamespace, Kind::Combo},
    {"PageOutputColor", PskNamespace, Kind::Combo},
    {"PageMediaType", PskNamespace, Kind::Combo},
    {"PageOutputQuality", PskNamespace, Kind::Combo},
    {"DocumentCollate", PskNamespace, Kind::Check},
    {"PageBorderless", PskNamespace, Kind::Check},
    {"PageOrientation", PskNamespace, Kind::Radio},
    {"JobDocumentType", QvpskNamespace, Kind::Combo},
    {"PageDocumentPositionAdjustmentUnit", QvpskNamespace, Kind::Radio},
    {"JobOutputBin", PskNamespace, Kind::Combo},
    {"JobStapleAllDocuments", PskNamespace, Kind::Check},
    {"JobBindAllDocuments", PskNamespace, Kind::Check},
    {"JobPasscode", Psk11Namespace, Kind::Check},
    {"PageMirrorImage", PskNamespace, Kind::Check},
    {"PageReverseImage", QvpskNamespace, Kind::Check},
    {"PageReduceSmudge", QvpskNamespace, Kind::Check},
    {"JobTonerSaveMode", QvpskNamespace, Kind::Check},
    {"PageDensityAdjustment", QvpskNamespace, Kind::Check},
    {"JobQuietMode", QvpskNamespace, Kind::Radio},
    {"JobImprovePrintOutput", QvpskNamespace, Kind::Radio},
    {"JobAvoidMailBoxFull", QvpskNamespace, Kind::Check},
    {"JobPrintPreview", QvpskNamespace, Kind::Check},
    {"JobColorMode", QvpskNamespace, Kind::Combo},
    {"JobImproveGrayColor", QvpskNamespace, Kind::Check},
    {"JobEnhanceBlackPrinting", QvpskNamespace, Kind::Check},
};

// The option names of a feature in the ticket's order, each once.
std::vector<std::string>
UniqueOptionNames(const std::shared_ptr<Platform::Printing::PrintTicketFeature>& feature)
{
    // A linear search instead of a set, because a set would sort the names and the tests compare
    // the order too. Options On, Off, On give On, Off. The feature must not be null.
    std::vector<std::string> names;
    for (const auto& option : feature->Options()) {
        if (std::find(names.begin(), names.end(), option->Name()) == names.end()) {
            names.push_back(option->Name());
        }
    }
    return names;
}

// A missing feature and a feature without a selection both give an empty string, so callers can
// compare with an option name without checking for null first.
std::string SelectedName(const std::shared_ptr<Platform::Printing::PrintTicketFeature>& feature)
{
    return feature && feature->GetSelectedOption() ? feature->GetSelectedOption()->Name() : std::string();
}

bool HasOption(const std::vector<std::string>& names, const std::string& wanted)
{
    return std::find(names.begin(), names.end(), wanted) != names.end();
}

// Null when the keyword's service is not a selection model, as for the value features.
Base::Model::BaseSelectionModel* SelectionModelOf(const std::string& keyword)
{
    return dynamic_cast<Base::Model::BaseSelectionModel*>(
        ServiceLocator::GetControlInterfaceService(keyword));
}

struct ControlState
{
    bool IsVisible;
    bool IsEnable;
};

// Selection and value entry view models are queried through different base classes, so the first
// cast doubles as the test for the family. The keyword must belong to one of the two, as the
// result of the second cast is used unchecked.
ControlState StateOf(const FeatureHarness& harness, const std::string& keyword)
{
    if (auto* selection = harness.ViewModelAs<Base::ViewModel::BaseSelectionViewModel>(keyword)) {
        return {selection->IsVisible(), selection->IsEnable()};
    }
    auto* entry = harness.ViewModelAs<Base::ViewModel::BaseValueEntryViewModel>(keyword);
    return {entry->IsVisible(), entry->IsEnable()};
}

using Lumetra::Testing::CapabilitiesOf;
using Lumetra::Testing::PrinterName;

class FeatureModelsPrinterTest : public ::testing::TestWithParam<fs::path>
{
  protected:
    void SetUp() override
    {
        // The session is opened before the harness, so that Start initialises the models while
        // this printer's ticket is in place.
        session = Lumetra::Testing::OpenSettingsSession(CapabilitiesOf(GetParam()), PrinterName(GetParam()));
        harness = std::make_unique<FeatureHarness>();
        harness->Start();
    }
    void TearDown() override
    {
        // Reverse of SetUp: the view models and the container go first, while the ticket they
        // worked on still exists.
        harness.reset();
        PrintTicket::GetInstance().Reset();
    }

    // Looked up afresh on each call, so after a choice it shows the ticket's current state. Null
    // when the ticket lacks the feature.
    std::shared_ptr<Platform::Printing::PrintTicketFeature> TicketFeature(const SelectionRow& row) const
    {
        return session->Ticket->GetFeature(row.Keyword, row.Namespace());
    }

    bool ExpectEnabled(const std::string& keyword) const;

    // Declared before harness, so member destruction also takes the harness down first.
    std::shared_ptr<Lumetra::Testing::PrinterSettingsSession> session;
    std::unique_ptr<FeatureHarness> harness;
};

// Whether the settings window offers the feature: the ticket has it, and the
// rules between features leave it usable.
bool ExpectSupported(const std::string& keyword,
                     const std::shared_ptr<Platform::Printing::PrintTicketFeature>& feature,
                     const std::map<std::string, std::vector<std::string>>& optionsOf,
                     bool outputBinSupported)
{
    // Comes before the rules by keyword, so none of them can report a feature as offered when the
    // ticket does not have it.
    if (!feature) {
        return false;
    }
    // Needs an entry for the output bin even when the printer has none, since at() throws on a
    // missing key. The caller stores an empty list in that case.
    const auto& outputBins = optionsOf.at("JobOutputBin");
    // Automatic selection does not count as a source. AutoSelect with one tray counts 1 and is not
    // offered; AutoSelect with two trays counts 2 and is.
    if (keyword == "JobInputBin") {
        return std::count_if(optionsOf.at(keyword).begin(), optionsOf.at(keyword).end(),
                             [](const std::string& name) { return name != "AutoSelect"; }) >= 2;
    }
    // Stapling and jog offset are offered with every bin, but only with the
    // finisher's bin on a printer that has it.
    if (keyword == "JobStapleAllDocuments" || keyword == "JobBindAllDocuments") {
        return true;
    }
    // One bin with Mailbox anywhere in its name is enough to offer the feature. Whether such a bin
    // is the selected one matters only for the enabled state, in ExpectEnabled.
    if (keyword == "JobAvoidMailBoxFull") {
        return outputBinSupported &&
               std::any_of(outputBins.begin(), outputBins.end(),
                           [](const std::string& name) { return name.find("Mailbox") != std::string::npos; });
    }
    return true;
}

// The enabled state the rules between features give at the window's start.
bool FeatureModelsPrinterTest::ExpectEnabled(const std::string& keyword) const
{
    // Reads the ticket and not the models, so the expectation is independent of the code under
    // test.
    const auto selected = [&](const char* name, const std::string& ns) {
        return SelectedName(session->Ticket->GetFeature(name, ns));
    };
    const auto copies = session->Ticket->GetParameterInitializer("JobCopiesAllDocuments", PskNamespace());
    // Collating needs several copies, with two exceptions: a ticket without a copies parameter,
    // and secure print switched on. One copy with JobPasscode Off gives disabled; one copy with it
    // On gives enabled. The 0 used for a missing parameter has no effect, since !copies already
    // decides.
    if (keyword == "DocumentCollate") {
        const bool pinPrint = selected("JobPasscode", Psk11Namespace()) == "On";
        const auto n = copies ? copies->Value()->GetValueAsInteger() : 0;
        return !copies || n >= 2 || pinPrint;
    }
    // The bin matters only where SFoutput is among the options. A printer without it leaves both
    // features enabled; a printer with it enables them only while it is selected.
    if (keyword == "JobStapleAllDocuments" || keyword == "JobBindAllDocuments") {
        const auto bins = session->Ticket->GetFeature("JobOutputBin", PskNamespace());
        return !bins || !HasOption(UniqueOptionNames(bins), "SFoutput") ||
               selected("JobOutputBin", PskNamespace()) == "SFoutput";
    }
    if (keyword == "JobAvoidMailBoxFull") {
        return selected("JobOutputBin", PskNamespace()).find("Mailbox") != std::string::npos;
    }
    // The rule draws on two features, each of which may be missing. Output colour counts as known
    // only if it offers Color, so a printer with other colours alone is judged by the colour mode.
    if (keyword == "JobImproveGrayColor" || keyword == "JobEnhanceBlackPrinting") {
        const auto color = session->Ticket->GetFeature("PageOutputColor", PskNamespace());
        const bool outputKnown = color && HasOption(UniqueOptionNames(color), "Color");
        const bool modeKnown = session->Ticket->GetFeature("JobColorMode", QvpskNamespace()) != nullptr;
        const bool isColor = SelectedName(color) == "Color";
        const bool isAuto = selected("JobColorMode", QvpskNamespace()) == "Auto";
        // With both known, both must agree: Color with mode Auto gives disabled, Color with
        // another mode gives enabled.
        if (outputKnown && modeKnown) {
            return isColor && !isAuto;
        }
        // With one known, that one decides; with neither, the control stays enabled.
        return outputKnown ? isColor : (modeKnown ? !isAuto : true);
    }
    // The two level rules run in opposite directions. The smudge level is enabled while its option
    // is chosen, the density level while its option is not. With the feature missing the selected
    // name is empty, so the first is disabled and the second enabled.
    if (keyword == "PageReduceSmudgeLevel") {
        return selected("PageReduceSmudge", QvpskNamespace()) == "ReduceSmudge";
    }
    if (keyword == "PageDensityAdjustmentLevel") {
        return selected("PageDensityAdjustment", QvpskNamespace()) != "DensityAdjustment";
    }
    return true;
}

TEST_P(FeatureModelsPrinterTest, EverySelectionFeatureShowsWhatItsTicketOffers)
{
    // Filled for the whole table before any check, because the rule for one feature may look at
    // the options of another, such as the output bins.
    std::map<std::string, std::vector<std::string>> optionsOf;
    for (const auto& row : kSelections) {
        const auto feature = TicketFeature(row);
        optionsOf[row.Keyword] = feature ? UniqueOptionNames(feature) : std::vector<std::string>{};
    }
    const auto smudgeLevel =
        session->Ticket->GetParameterInitializer("PageReduceSmudgeLevel", QvpskNamespace());

    for (const auto& row : kSelections) {
        SCOPED_TRACE(row.Keyword);
        const auto feature = TicketFeature(row);
        auto* model = SelectionModelOf(row.Keyword);
        ASSERT_NE(model, nullptr);
        bool supported =
            ExpectSupported(row.Keyword, feature, optionsOf,
                            session->Ticket->GetFeature("JobOutputBin", PskNamespace()) != nullptr);
        // The check box also depends on its level: without the level parameter it is not
        // supported, even if the ticket has the feature. ExpectSupported sees only features, so
        // this is added here.
        if (std::string(row.Keyword) == "PageReduceSmudge") {
            supported = supported && smudgeLevel != nullptr;
        }
        EXPECT_EQ(model->SupportFeature, supported);
        const ControlState state = StateOf(*harness, row.Keyword);
        // Without support only the hidden state is checked; there may be no feature to compare
        // options or selection with.
        if (!supported) {
            EXPECT_FALSE(state.IsVisible);
            continue;
        }
        EXPECT_EQ(model->GetOptionNames(), optionsOf[row.Keyword]);
        ASSERT_TRUE(model->SelectedOption);
        EXPECT_EQ(model->SelectedOption->Name(), SelectedName(feature));
        // A single option leaves nothing to choose, so a supported feature with one option is
        // hidden, and one with two is shown.
        EXPECT_EQ(state.IsVisible, optionsOf[row.Keyword].size() > 1);
        // The enabled state is compared only for controls the user can see.
        if (state.IsVisible) {
            EXPECT_EQ(state.IsEnable, ExpectEnabled(row.Keyword));
        }
    }
}

struct ValueRow
{
    const char* Keyword;
    const std::string& (*Namespace)();
    // The feature without which the parameter is not offered, or that lets the
    // window create a missing parameter.
    const char* Companion;
    // True means the companion can stand in for a missing parameter; false means that a companion,
    // if named, is required in addition to the parameter.
    bool CompanionCreates;
};

const ValueRow kValues[] = {
    {"JobCopiesAllDocuments", PskNamespace, nullptr, false},
    {"PageReduceSmudgeLevel", QvpskNamespace, nullptr, false},
    {"PageDensityAdjustmentLevel", QvpskNamespace, "PageDensityAdjustment", true},
    {"JobBrightness", QvpskNamespace, nullptr, false},
    {"JobContrast", QvpskNamespace, nullptr, false},
    {"PageDocumentPositionAdjustmentWidth", QvpskNamespace, "PageDocumentPositionAdjustmentUnit", false},
    {"PageDocumentPositionAdjustmentHeight", QvpskNamespace, "PageDocumentPositionAdjustmentUnit", false},
    {"JobPasscodeString", Psk11Namespace, "JobPasscode", true},
};

TEST_P(FeatureModelsPrinterTest, EveryValueFeatureShowsWhatItsTicketOffers)
{
    for (const auto& row : kValues) {
        SCOPED_TRACE(row.Keyword);
        // Read after SetUp has run Start, so it reflects the ticket as initialisation left it.
        const bool hasParameter =
            session->Ticket->GetParameterInitializer(row.Keyword, row.Namespace()) != nullptr;
        const bool hasCompanion = row.Companion != nullptr &&
                                  session->Ticket->GetFeature(row.Companion, row.Namespace()) != nullptr;
        // Worked through: PageDensityAdjustmentLevel without its parameter but with its companion
        // is supported. PageDocumentPositionAdjustmentWidth with its parameter but without the
        // unit feature starts as true and is turned to false by the next condition.
        bool supported = hasParameter || (row.CompanionCreates && hasCompanion);
        if (row.Companion != nullptr && !row.CompanionCreates) {
            supported = supported && hasCompanion;
        }
        EXPECT_EQ(ServiceLocator::GetControlInterfaceService(row.Keyword)->GetSupportFeature(), supported);
        const ControlState state = StateOf(*harness, row.Keyword);
        // Unlike a selection, a value has no option count to consider, so support alone decides
        // visibility.
        EXPECT_EQ(state.IsVisible, supported);
        // The PIN box follows the secure-print check box from its first change on
        // (SecurePrintRules); at the start its view model enables it.
        if (supported && std::string(row.Keyword) != "JobPasscodeString") {
            EXPECT_EQ(state.IsEnable, ExpectEnabled(row.Keyword));
            // For rows whose companion can create the parameter, this confirms that it really is
            // in the ticket once the window has started.
            EXPECT_NE(session->Ticket->GetParameterInitializer(row.Keyword, row.Namespace()), nullptr);
        }
    }
}

// Makes the choice of the option through the control's view model, as the page
// does when the user picks it.
void Choose(const FeatureHarness& harness, Kind kind, const std::string& keyword, const std::string& option)
{
    auto* model = SelectionModelOf(keyword);
    switch (kind) {
    case Kind::Combo: {
        auto* combo = harness.ViewModelAs<Base::ViewModel::BaseComboBoxViewModel>(keyword);
        const auto names = model->GetOptionNames();
        // The index is the option's position in the model's list, so the third name gives 2. The
        // option must be in the list: an unknown name would give the list's size, one past the
        // last valid index.
        combo->SetSelectedIndex(
            static_cast<int>(std::find(names.begin(), names.end(), option) - names.begin()));
        // Setting the index and reporting the change are two calls, made in the order the page
        // makes them: value first, then event.
        combo->OptionSelectedChanged();
        break;
    }
    case Kind::Check: {
        auto* check = harness.ViewModelAs<Base::ViewModel::BaseCheckBoxViewModel>(keyword);
        // Translates the option name into a tick by comparing it with the name mapped to true. Any
        // other name unticks the box.
        check->SetIsChecked(option ==
                            dynamic_cast<Base::Model::BaseCheckBoxModel*>(model)->BoolToOptionName.at(true));
        check->CheckBoxClicked();
        break;
    }
    case Kind::Radio:
        // Radio buttons take the option name itself, so no index or flag is needed.
        harness.ViewModelAs<Base::ViewModel::BaseRadioButtonViewModel>(keyword)->RadioButtonSelectedChanged(
            option);
        break;
    }
}

// Keeps the sending order, so back() on the result is the latest message for the keyword.
template <class Message>
std::vector<Message> MessagesOf(const std::vector<Message>& messages, const std::string& keyword)
{
    std::vector<Message> found;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(found), [&](const Message& message) {
        // The message types name their keyword member differently. The choice is made at compile
        // time and the other branch is not instantiated, so a message type needs just one of the
        // two members.
        if constexpr (requires { message.FeatureNodeName; }) {
            return message.FeatureNodeName == keyword;
        } else {
            return message.FeatureName == keyword;
        }
    });
    return found;
}

std::string OptionText(const std::any& value)
{
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return *text;
    }
    if (const auto* flag = std::any_cast<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    return "<none>";
}

// Each choice of a shown control reaches the ticket and tells the information
// area and the print-profile page the new option; choosing the option already
// chosen tells nobody.
TEST_P(FeatureModelsPrinterTest, EveryChoiceReachesTheTicketAndIsReported)
{
    // Created after SetUp has started the harness, so messages sent during the start are not among
    // the records.
    Lumetra::Testing::BusRecorder bus;
    for (const auto& row : kSelections) {
        auto* model = SelectionModelOf(row.Keyword);
        // Evaluated when the row's turn comes, because choices made for earlier rows may have
        // changed this feature's state.
        if (!model->SupportFeature || !StateOf(*harness, row.Keyword).IsVisible) {
            continue;
        }
        auto options = model->GetOptionNames();
        // The opposite state comes first and the current one second, so both clicks are real
        // changes and the box ends where it began. An unticked box is ticked, then unticked.
        if (row.Control == Kind::Check) {
            auto* check = dynamic_cast<Base::Model::BaseCheckBoxModel*>(model);
            options = {check->BoolToOptionName.at(!check->IsChecked()),
                       check->BoolToOptionName.at(check->IsChecked())};
        }
        for (const auto& option : options) {
            SCOPED_TRACE(std::string(row.Keyword) + " -> " + option);
            // Must be read before Choose alters the selection. For a combo or radio it is true
            // only if the first option is the one selected at the start: with A, B, C and A
            // selected, A is a repeat; with B selected, A moves the selection away and B is a
            // change again.
            const bool alreadyChosen = model->SelectedOption && model->SelectedOption->Name() == option;
            // Cleared for each option, so the messages checked below stem from this choice alone.
            bus.Clear();
            Choose(*harness, row.Control, row.Keyword, option);
            EXPECT_EQ(SelectedName(TicketFeature(row)), option);
            ASSERT_TRUE(model->SelectedOption);
            EXPECT_EQ(model->SelectedOption->Name(), option);
            const auto information = MessagesOf(bus.Information, row.Keyword);
            const auto profile = MessagesOf(bus.Profile, row.Keyword);
            // The ticket and the model have been checked by now; a repeated choice must leave them
            // right and stay silent on the bus.
            if (alreadyChosen) {
                EXPECT_TRUE(information.empty());
                EXPECT_TRUE(profile.empty());
                continue;
            }
            // Fatal assertions, because the checks below call back(), which is undefined on an
            // empty list.
            ASSERT_FALSE(information.empty());
            ASSERT_FALSE(profile.empty());
            // A check box tells the information area a bool but the print-profile page an option
            // name, hence the separate branch here and the shared profile check after it. It is
            // listed when ticked and enabled, whatever its default.
            if (row.Control == Kind::Check) {
                const bool checked =
                    option == dynamic_cast<Base::Model::BaseCheckBoxModel*>(model)->BoolToOptionName.at(true);
                EXPECT_EQ(OptionText(information.back().OptionNodeName), checked ? "true" : "false");
                EXPECT_EQ(information.back().IsVisible, checked && StateOf(*harness, row.Keyword).IsEnable);
            } else {
                EXPECT_EQ(OptionText(information.back().OptionNodeName), option);
                EXPECT_EQ(information.back().DisplayText, model->SelectedOption->DisplayName());
                // Returning to the default option or having a disabled control takes the feature
                // off the list; this matches the harness view models, which do not ask to be
                // listed always.
                EXPECT_EQ(information.back().IsVisible,
                          StateOf(*harness, row.Keyword).IsEnable && option != model->GetDefaultOptionName());
            }
            EXPECT_EQ(OptionText(profile.back().OptionNodeName), option);
            // A selection sends no validity report of its own.
            EXPECT_TRUE(MessagesOf(bus.OkButton, row.Keyword).empty());
        }
    }
}

// Runs each test once per profile path, with a name made by ProfileTestName, so a profile added to
// AllProfiles is covered without a change here.
INSTANTIATE_TEST_SUITE_P(Printers, FeatureModelsPrinterTest, ::testing::ValuesIn(TestPrinter::AllProfiles()),
                         Lumetra::Testing::ProfileTestName);

} // namespace
} // namespace Lumetra::Models
