// The rules between the feature models, over real printers: the output tray
// decides stapling, jog offset and mailbox-full avoidance; copies, secure print
// and stapling decide collation; output colour and colour mode decide the colour
// enhancements; the check boxes decide their levels; quality decides the
// resolution; detail pages go back to their last saved state on Cancel.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

using Lumetra::Testing::FeatureHarness;
using Lumetra::Testing::TestPrinter;
namespace VM = Lumetra::Base::ViewModel;

// The mono laser printer with a finisher tray and mailboxes, colour modes with
// their enhancements, and a draft quality: what the project's printers do not
// offer together.
std::string AddFinisherAndColourModes(std::string pdc)
{
    // Swaps the whole output bin feature for one with three bins, Standard being the default. The
    // pattern is non-greedy, so it ends at the feature's own closing tag. A dot does not match a
    // line break here, so the feature has to stand on one line of the capabilities; without a
    // match the text comes back unchanged.
    pdc = std::regex_replace(pdc,
                             std::regex("<psk:JobOutputBin psf2:psftype=\"Feature\">.*?</psk:JobOutputBin>"),
                             "<psk:JobOutputBin psf2:psftype=\"Feature\">"
                             "<qvpsk:Standard psf2:psftype=\"Option\" psf2:default=\"true\"/>"
                             "<qvpsk:SFoutput psf2:psftype=\"Option\"/><qvpsk:Mailbox1 "
                             "psf2:psftype=\"Option\"/></psk:JobOutputBin>");
    // In the replacement "$&" stands for the matched opening tag itself, so Draft becomes the
    // first option of the quality feature and the options already there stay behind it.
    pdc = std::regex_replace(pdc, std::regex("<psk:PageOutputQuality psf2:psftype=\"Feature\">"),
                             "$&<psk:Draft psf2:psftype=\"Option\"/>");
    // Every added feature marks one option as its default (None, Off or Normal), so a fresh ticket
    // has a known start. Stapling and binding are in the psk namespace, the other features in
    // qvpsk, and a ticket lookup in the tests has to name the same one.
    const std::string added =
        "<psk:JobStapleAllDocuments psf2:psftype=\"Feature\"><psk:None psf2:psftype=\"Option\" "
        "psf2:default=\"true\"/><psk:Staple psf2:psftype=\"Option\"/></psk:JobStapleAllDocuments>"
        "<psk:JobBindAllDocuments psf2:psftype=\"Feature\"><psk:None psf2:psftype=\"Option\" "
        "psf2:default=\"true\"/><qvpsk:JogOffset psf2:psftype=\"Option\"/></psk:JobBindAllDocuments>"
        "<qvpsk:JobAvoidMailBoxFull psf2:psftype=\"Feature\"><qvpsk:Off psf2:psftype=\"Option\" "
        "psf2:default=\"true\"/><qvpsk:AvoidMailBoxFull psf2:psftype=\"Option\"/></qvpsk:JobAvoidMailBoxFull>"
        "<qvpsk:JobColorMode psf2:psftype=\"Feature\"><qvpsk:Normal psf2:psftype=\"Option\" "
        "psf2:default=\"true\"/><qvpsk:Vivid psf2:psftype=\"Option\"/><qvpsk:Auto psf2:psftype=\"Option\"/>"
        "</qvpsk:JobColorMode>"
        "<qvpsk:JobImproveGrayColor psf2:psftype=\"Feature\"><qvpsk:Off psf2:psftype=\"Option\" "
        "psf2:default=\"true\"/><qvpsk:ImproveGrayColor "
        "psf2:psftype=\"Option\"/></qvpsk:JobImproveGrayColor>";
    // The last closing tag is the root's, so inserting in front of it makes the new features
    // direct children of the root. If the tag were absent, the position would be npos and insert
    // would throw std::out_of_range, ending the test at once.
    const auto end = pdc.rfind("</psf2:PrintDeviceCapabilities>");
    pdc.insert(end, added);
    return pdc;
}

// One open printer with its view models, driven the way a user drives the dialog and read back
// through the view models, the models and the ticket. The ticket singleton and the service locator
// are shared by the whole process, so two of these must not be alive together.
class RulesSession
{
  public:
    explicit RulesSession(std::shared_ptr<const Platform::Printing::CapabilitiesModel> capabilities,
                          const std::string& name)
    {
        // The session is opened before the harness starts, and the destructor takes the two down
        // in the opposite order.
        session = Lumetra::Testing::OpenSettingsSession(capabilities, name);
        harness = std::make_unique<FeatureHarness>();
        harness->Start();
    }
    ~RulesSession()
    {
        // Members are destroyed only after this body has run. Without the explicit reset the view
        // models would still be alive while the shared ticket is cleared beneath them.
        harness.reset();
        PrintTicket::GetInstance().Reset();
    }

    // Asks the view model, which is what the user sees, and not the model. A keyword belongs
    // either to a selection or to a value entry such as a level; the first lookup gives null for
    // the second kind. The second result is used unchecked, so the keyword must be one of the two.
    bool Enabled(const std::string& keyword) const
    {
        if (auto* selection = harness->ViewModelAs<VM::BaseSelectionViewModel>(keyword)) {
            return selection->IsEnable();
        }
        return harness->ViewModelAs<VM::BaseValueEntryViewModel>(keyword)->IsEnable();
    }
    // Goes through the same two lookups as Enabled, with the same condition on the keyword. Tests
    // ask it first where a printer may not show a feature, as with JobEnhanceBlackPrinting.
    bool Visible(const std::string& keyword) const
    {
        if (auto* selection = harness->ViewModelAs<VM::BaseSelectionViewModel>(keyword)) {
            return selection->IsVisible();
        }
        return harness->ViewModelAs<VM::BaseValueEntryViewModel>(keyword)->IsVisible();
    }
    // Picks an option by name, though the combo box is driven by index. The function must return
    // void, because a failed ASSERT leaves it with a plain return; the calling test then carries
    // on, so a wrong name can bring further failures after the first.
    void ChooseCombo(const std::string& keyword, const std::string& option) const
    {
        auto* model = dynamic_cast<Base::Model::BaseSelectionModel*>(
            ServiceLocator::GetControlInterfaceService(keyword));
        const auto names = model->GetOptionNames();
        // An unknown name makes find return the end, and the index then equals the size. In a list
        // of three the third name gives 2 and passes, while a missing one gives 3 and fails the
        // check below.
        const auto index = std::find(names.begin(), names.end(), option) - names.begin();
        ASSERT_LT(index, static_cast<long>(names.size())) << keyword << " offers no " << option;
        auto* combo = harness->ViewModelAs<VM::BaseComboBoxViewModel>(keyword);
        // The index is set first because the change handler takes no argument and has to find the
        // new choice in the view model.
        combo->SetSelectedIndex(static_cast<int>(index));
        combo->OptionSelectedChanged();
    }
    void Check(const std::string& keyword, bool isChecked) const
    {
        auto* check = harness->ViewModelAs<VM::BaseCheckBoxViewModel>(keyword);
        // As with the combo box, the new state has to be in place before the click handler runs.
        // The state is given outright and not toggled, so callers need not know the present one.
        check->SetIsChecked(isChecked);
        check->CheckBoxClicked();
    }
    // Reads the model and not the box, so a test sees what a rule did to the state itself, apart
    // from whether the box is enabled.
    bool Checked(const std::string& keyword) const
    {
        return dynamic_cast<Base::Model::BaseCheckBoxModel*>(
                   ServiceLocator::GetControlInterfaceService(keyword))
            ->IsChecked();
    }
    // A missing feature and a feature without a selected option both give an empty string, so a
    // comparison with an option name fails with a readable message instead of following a null
    // pointer.
    std::string TicketOption(const std::string& keyword, const std::string& ns) const
    {
        const auto feature = session->Ticket->GetFeature(keyword, ns);
        return feature && feature->GetSelectedOption() ? feature->GetSelectedOption()->Name() : std::string();
    }
    // The marker keeps an absent parameter apart from one that holds an empty text. Numbers are
    // compared as text too, so two copies read as "2".
    std::string TicketParameter(const std::string& keyword, const std::string& ns) const
    {
        const auto parameter = session->Ticket->GetParameterInitializer(keyword, ns);
        return parameter && parameter->Value() ? parameter->Value()->GetValueAsString()
                                               : std::string("<none>");
    }

    // Held for the two ticket readers, which look straight into the session's ticket without
    // asking a model.
    std::shared_ptr<Lumetra::Testing::PrinterSettingsSession> session;
    std::unique_ptr<FeatureHarness> harness;
};

// The a4 mono laser's capabilities go through AddFinisherAndColourModes before the session opens
// on them.
RulesSession FinisherPrinter()
{
    // The class cannot be copied, because of its unique_ptr, and its destructor keeps it from
    // having a move constructor. Returning an unnamed temporary works because it is built directly
    // in the caller's variable; a named local returned from here would not compile.
    return RulesSession(Lumetra::Testing::StoredCapabilities(TestPrinter::OwnProfile("a4-mono-laser"),
                                                             "Finisher", AddFinisherAndColourModes),
                        "Finisher");
}

// The capabilities are used unchanged, so the rules run over what this profile offers by itself,
// including a stapler without any choice of output bin.
RulesSession ColourLaserPrinter()
{
    return RulesSession(
        Lumetra::Testing::StoredCapabilities(TestPrinter::OwnProfile("letter-colour-laser"), "Colour laser"),
        "Colour laser");
}

TEST(FeatureRulesPrinterTest, TheOutputTrayDecidesStaplingJogOffsetAndMailboxFullAvoidance)
{
    const auto printer = FinisherPrinter();
    // Visibility is settled by what the printer offers, before any tray is chosen. The rows below
    // then test only whether the shown boxes are enabled.
    for (const char* keyword : {"JobStapleAllDocuments", "JobBindAllDocuments", "JobAvoidMailBoxFull"}) {
        EXPECT_TRUE(printer.Visible(keyword)) << keyword;
    }
    struct Row
    {
        const char* Tray;
        bool Staple;
        bool JogOffset;
        bool AvoidMailBoxFull;
    };
    // Standard is the default tray and comes last, so every row, the first included, really
    // changes the tray. SFoutput allows stapling and jog offset, a mailbox allows only the
    // avoidance of a full mailbox, and Standard allows none of the three.
    const Row rows[] = {
        {"SFoutput", true, true, false},
        {"Mailbox1", false, false, true},
        {"Standard", false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Tray);
        printer.ChooseCombo("JobOutputBin", row.Tray);
        // A failed choice only leaves ChooseCombo, so the tray in the ticket is checked first;
        // otherwise a wrong tray could look like a broken rule.
        EXPECT_EQ(printer.TicketOption("JobOutputBin", PskNamespace()), row.Tray);
        EXPECT_EQ(printer.Enabled("JobStapleAllDocuments"), row.Staple);
        EXPECT_EQ(printer.Enabled("JobBindAllDocuments"), row.JogOffset);
        EXPECT_EQ(printer.Enabled("JobAvoidMailBoxFull"), row.AvoidMailBoxFull);
    }

    // Stapling keeps its state (and the ticket keeps it) while another tray
    // disables it.
    printer.ChooseCombo("JobOutputBin", "SFoutput");
    // The box is checked while the finisher tray still allows it. The tray change that follows
    // then has a checked state to keep, and the assertions tell disabling from unchecking.
    printer.Check("JobStapleAllDocuments", true);
    printer.ChooseCombo("JobOutputBin", "Standard");
    EXPECT_FALSE(printer.Enabled("JobStapleAllDocuments"));
    EXPECT_TRUE(printer.Checked("JobStapleAllDocuments"));
    EXPECT_EQ(printer.TicketOption("JobStapleAllDocuments", PskNamespace()), "Staple");
}

// A printer whose stapler is not in the maker's "SFoutput" tray staples in
// whichever output bin the job goes to (the enterprise laser's mailboxes; the
// project's colour laser offers no output bin choice at all): stapling is
// offered and usable with every bin, and reaches the ticket.
TEST(FeatureRulesPrinterTest, AStaplerOutsideTheFinisherTrayIsOfferedWithEveryBin)
{
    {
        // The inner block ends this session before the colour laser's is opened. Its destructor
        // resets the shared ticket, which must not happen while the second session is using it.
        const RulesSession printer(
            Lumetra::Testing::StoredCapabilities(
                Lumetra::Testing::FixturesDir() / "printer-kinds" / "enterprise-laser-stapler-four-bins.conf",
                "Enterprise laser"),
            "Enterprise laser");
        ASSERT_TRUE(printer.Visible("JobStapleAllDocuments"));
        for (const char* bin : {"Mailbox1", "Mailbox2", "Mailbox3"}) {
            SCOPED_TRACE(bin);
            printer.ChooseCombo("JobOutputBin", bin);
            EXPECT_EQ(printer.TicketOption("JobOutputBin", PskNamespace()), bin);
            EXPECT_TRUE(printer.Enabled("JobStapleAllDocuments"));
        }
        // Mailbox3 is still chosen at this point. On the finisher printer a mailbox disables
        // stapling; here the same kind of bin leaves it usable and the ticket takes "Staple".
        printer.Check("JobStapleAllDocuments", true);
        EXPECT_EQ(printer.TicketOption("JobStapleAllDocuments", PskNamespace()), "Staple");
    }
    const auto printer = ColourLaserPrinter();
    EXPECT_TRUE(printer.Visible("JobStapleAllDocuments"));
    EXPECT_TRUE(printer.Enabled("JobStapleAllDocuments"));
}

TEST(FeatureRulesPrinterTest, CopiesSecurePrintAndStaplingDecideCollation)
{
    const auto printer = ColourLaserPrinter();
    auto* copies = printer.harness->ViewModelAs<VM::BaseNumberTextBoxViewModel>("JobCopiesAllDocuments");
    struct Row
    {
        const char* Copies;
        bool SecurePrint;
        bool Enabled;
        bool Checked; // collation was unchecked before the row
    };
    // With one copy collation is disabled and stays unchecked, secure print or not. Two copies
    // free it for the user. Two copies with secure print force it: the box shows checked and
    // cannot be changed, as the third row expects.
    const Row rows[] = {
        {"1", false, false, false},
        {"2", false, true, false},
        {"2", true, false, true},
        {"1", true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Copies) + (row.SecurePrint ? " copies, secure print" : " copies"));
        // Each row starts from the same state: secure print off and two copies make collation
        // free, and only then is it unchecked as a user would do it. Without this the fourth row
        // would begin with the collation the third one forced on.
        printer.Check("JobPasscode", false);
        copies->TextChanged("2");
        printer.Check("DocumentCollate", false);
        // Copies come before secure print, so in the third row secure print is what turns a free
        // collation box into a forced one.
        copies->TextChanged(row.Copies);
        printer.Check("JobPasscode", row.SecurePrint);
        EXPECT_EQ(printer.TicketParameter("JobCopiesAllDocuments", PskNamespace()), row.Copies);
        EXPECT_EQ(printer.Enabled("DocumentCollate"), row.Enabled);
        EXPECT_EQ(printer.Checked("DocumentCollate"), row.Checked);
        // Forcing collation on shows it; the ticket keeps what the user chose.
        EXPECT_EQ(printer.TicketOption("DocumentCollate", PskNamespace()), "Uncollated");
    }
}

TEST(FeatureRulesPrinterTest, OutputColourAndColourModeDecideTheColourEnhancements)
{
    struct Row
    {
        const char* Printer;
        const char* OutputColor; // nullptr: the printer's only one
        const char* ColorMode;
        bool Enabled;
    };
    // On the colour printer both conditions must hold: Color with Auto fails on the mode,
    // Monochrome with Vivid fails on the output colour, and Color with Normal passes. Vivid is
    // enough by itself on the finisher printer, whose rows name no output colour.
    const Row rows[] = {
        {"colour", "Color", "Auto", false},
        {"colour", "Color", "Normal", true},
        {"colour", "Monochrome", "Vivid", false},
        {"colour", "Monochrome", "Auto", false},
        // A printer without colour output: the colour mode alone decides.
        {"finisher", nullptr, "Vivid", true},
        {"finisher", nullptr, "Auto", false},
    };
    for (const char* which : {"colour", "finisher"}) {
        // Both branches are temporaries of the same type, so the chosen one is built in place,
        // which the uncopyable session needs. One session serves all rows of a printer, so each
        // row starts from the choices of the row before.
        const auto printer = std::string(which) == "colour" ? ColourLaserPrinter() : FinisherPrinter();
        // The starting state is taken from the model and not assumed, because the two printers
        // need not agree on it. Every later row must find it unchanged.
        const bool grayWasChecked = printer.Checked("JobImproveGrayColor");
        for (const auto& row : rows) {
            // The conversion to std::string makes this a comparison of text; two plain character
            // pointers would be compared by address.
            if (std::string(row.Printer) != which) {
                continue;
            }
            // A null pointer must not be appended to a string, so the trace shows a dash for a
            // printer without a choice of output colour.
            SCOPED_TRACE(std::string(which) + " " + (row.OutputColor ? row.OutputColor : "-") + " " +
                         row.ColorMode);
            if (row.OutputColor) {
                printer.ChooseCombo("PageOutputColor", row.OutputColor);
            }
            printer.ChooseCombo("JobColorMode", row.ColorMode);
            EXPECT_EQ(printer.Enabled("JobImproveGrayColor"), row.Enabled);
            // Not both printers need to offer this enhancement, so it is tested only where it is
            // shown. Where it is, it follows the same rule as the gray one.
            if (printer.Visible("JobEnhanceBlackPrinting")) {
                EXPECT_EQ(printer.Enabled("JobEnhanceBlackPrinting"), row.Enabled);
            }
            // Enabled or not, the enhancement keeps its state.
            EXPECT_EQ(printer.Checked("JobImproveGrayColor"), grayWasChecked);
        }
    }
}

TEST(FeatureRulesPrinterTest, TheCheckBoxesDecideTheirLevels)
{
    const auto printer = ColourLaserPrinter();
    struct Row
    {
        const char* CheckBox;
        bool Checked;
        const char* Level;
        bool LevelEnabled;
    };
    // The two pairs work in opposite directions: checking PageReduceSmudge frees its level, while
    // checking PageDensityAdjustment locks its level.
    const Row rows[] = {
        {"PageReduceSmudge", true, "PageReduceSmudgeLevel", true},
        {"PageReduceSmudge", false, "PageReduceSmudgeLevel", false},
        {"PageDensityAdjustment", true, "PageDensityAdjustmentLevel", false},
        {"PageDensityAdjustment", false, "PageDensityAdjustmentLevel", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.CheckBox) + (row.Checked ? " checked" : " unchecked"));
        // The opposite state is set first, so the second call is a real change whatever the box
        // held before, and the level cannot pass merely by keeping its initial state.
        printer.Check(row.CheckBox, !row.Checked);
        printer.Check(row.CheckBox, row.Checked);
        EXPECT_EQ(printer.Enabled(row.Level), row.LevelEnabled);
    }
}

TEST(FeatureRulesPrinterTest, QualitySelectsTheResolutionThePrinterPairsWithIt)
{
    // One session at a time: a new session's container replaces the models the
    // view models of the one before observe.
    {
        const auto printer = FinisherPrinter();
        struct Row
        {
            const char* Quality;
            const char* Resolution;
        };
        // The printer offers 300 and 600 dots per inch: high quality takes the
        // largest below its own 1200.
        const Row rows[] = {{"Draft", "DPI300x300"},
                            {"High", "DPI600x600"},
                            {"Draft", "DPI300x300"},
                            {"Normal", "DPI600x600"}};
        // Draft comes again after High to show that the resolution also goes back down from 600 to
        // 300, and Normal then has to raise it once more.
        for (const auto& row : rows) {
            SCOPED_TRACE(row.Quality);
            printer.ChooseCombo("PageOutputQuality", row.Quality);
            EXPECT_EQ(printer.TicketOption("PageOutputQuality", PskNamespace()), row.Quality);
            EXPECT_EQ(printer.TicketOption("PageResolution", PskNamespace()), row.Resolution);
        }
    }
    // A printer with one resolution keeps it whatever the quality.
    const auto colour = ColourLaserPrinter();
    // The same Draft quality lowered the finisher printer to 300; with 600 as the only resolution
    // there is nothing to pair it with, so the ticket stays at 600.
    colour.ChooseCombo("PageOutputQuality", "Draft");
    EXPECT_EQ(colour.TicketOption("PageResolution", PskNamespace()), "DPI600x600");
}

TEST(FeatureRulesPrinterTest, CancelGoesBackToTheLastSave)
{
    const auto printer = ColourLaserPrinter();
    auto& harness = *printer.harness;
    auto* contrast = harness.ViewModelAs<VM::BaseSliderTextViewModel>("JobContrast");
    struct Row
    {
        const char* Keyword;
        std::function<void()> Change;
        std::function<std::string()> Read;
    };
    // The lambdas capture by reference the printer, the harness and the contrast view model, all
    // declared earlier and so alive as long as the rows. Each Read looks at the ticket, so the
    // test proves what a job would get and not just what the control shows.
    const Row rows[] = {
        {"JobContrast", [&] { contrast->ValueChanged(5, contrast->Value()); },
         [&] { return printer.TicketParameter("JobContrast", QvpskNamespace()); }},
        {"JobQuietMode",
         [&] {
             harness.ViewModelAs<VM::BaseRadioButtonViewModel>("JobQuietMode")
                 ->RadioButtonSelectedChanged("On");
         },
         [&] { return printer.TicketOption("JobQuietMode", QvpskNamespace()); }},
        {"JobColorMode", [&] { printer.ChooseCombo("JobColorMode", "Vivid"); },
         [&] { return printer.TicketOption("JobColorMode", QvpskNamespace()); }},
        {"PageReduceSmudge", [&] { printer.Check("PageReduceSmudge", !printer.Checked("PageReduceSmudge")); },
         [&] { return printer.TicketOption("PageReduceSmudge", QvpskNamespace()); }},
        {"PageDensityAdjustmentLevel",
         [&] {
             // The slider handler is given the new value together with the one it held until now,
             // so the present value has to be read at the moment of the change.
             auto* level = harness.ViewModelAs<VM::BaseSliderViewModel>("PageDensityAdjustmentLevel");
             level->ValueChanged(3, level->Value());
         },
         [&] { return printer.TicketParameter("PageDensityAdjustmentLevel", QvpskNamespace()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Keyword);
        // Going back and saving are offered through the detail setting interface, not through the
        // selection types. A model without it gives null, and the assertion ends the test before
        // the pointer is used.
        auto* model = dynamic_cast<Base::Model::IDetailSettingModel*>(
            ServiceLocator::GetControlInterfaceService(row.Keyword));
        ASSERT_NE(model, nullptr);
        const std::string started = row.Read();
        row.Change();
        const std::string changed = row.Read();
        // A change that did not reach the ticket would let the check after going back pass for no
        // reason, so it is ruled out first.
        ASSERT_NE(changed, started);
        // Nothing has been saved yet, so this returns to the state the session opened with.
        model->SetOptionToInitOption();
        EXPECT_EQ(row.Read(), started);
        // The same change is made again from the restored state. That matters for the
        // PageReduceSmudge toggle: starting from the original state, it lands on the changed value
        // a second time.
        row.Change();
        // This is the save: the present option becomes the one to go back to. Going back right
        // after it must therefore keep the change, for example "Vivid" for the colour mode.
        model->SetInitOptionToCurrentOption();
        model->SetOptionToInitOption();
        EXPECT_EQ(row.Read(), changed);
    }
}

TEST(FeatureRulesPrinterTest, DocumentPositionOffsetsAreShownAndWrittenInTheChosenUnit)
{
    const auto printer = ColourLaserPrinter();
    auto* offset = FeatureHarness::Model<DocumentPositionAdjustmentX>();
    ASSERT_TRUE(offset->SupportFeature);
    auto* unit =
        printer.harness->ViewModelAs<VM::BaseRadioButtonViewModel>("PageDocumentPositionAdjustmentUnit");

    // 1/300 inch to the display unit: millimetres unrounded, inches cut to hundredths.
    struct Shown
    {
        const char* Ticket;
        bool IsInch;
        double Display;
    };
    // Worked values: 150/300 is 0.50 inch, or 12.7 mm; 100/300 is 0.333 and is cut to 0.33;
    // -151/300 is -0.503 and is cut toward zero to -0.50. Text that is no number shows as 0.
    const Shown shown[] = {
        {"150", true, 0.50},   {"150", false, 12.7}, {"100", true, 0.33},
        {"-151", true, -0.50}, {"x", false, 0},
    };
    for (const auto& row : shown) {
        EXPECT_NEAR(offset->GetDispValueFromPrintTicketValue(row.Ticket, row.IsInch), row.Display, 1e-9)
            << row.Ticket << (row.IsInch ? " in" : " mm");
    }

    // Typed values: millimetres rounded half to even, inches cut toward zero.
    struct Typed
    {
        const char* Unit;
        const char* Text;
        const char* InTicket;
    };
    // One inch is 300 units, so 1.00 gives 300 and -0.51 gives -153. Ten millimetres are 10 × 300
    // / 25.4 = 118.11 units, which become 118.
    const Typed typed[] = {
        {"UnitInch", "1.00", "300"},
        {"UnitMm", "10.0", "118"},
        {"UnitInch", "-0.51", "-153"},
        {"UnitMm", "0", "0"},
    };
    for (const auto& row : typed) {
        SCOPED_TRACE(std::string(row.Unit) + " " + row.Text);
        // The unit is chosen before the text is typed, because the text is read in the unit in
        // force at that moment.
        unit->RadioButtonSelectedChanged(std::string(row.Unit));
        offset->SetOption(std::string(row.Text));
        EXPECT_EQ(printer.TicketParameter("PageDocumentPositionAdjustmentWidth", QvpskNamespace()),
                  row.InTicket);
    }

    // A change of unit converts the text, sets the unit's fixed range and writes
    // the offset again as read in the new unit.
    unit->RadioButtonSelectedChanged(std::string("UnitMm"));
    // 42.3 mm is the upper limit in this unit and comes to 499.6 units, rounded to 500. The
    // switches below start from this text.
    offset->SetOption(std::string("42.3"));
    EXPECT_EQ(printer.TicketParameter("PageDocumentPositionAdjustmentWidth", QvpskNamespace()), "500");
    struct Switch
    {
        const char* Unit;
        const char* Text;
        double Limit;
        const char* InTicket;
    };
    // Each switch cuts digits, so the offset shrinks a little. 42.3 mm is 1.665 inch, shown as
    // 1.66 and written as 498; 1.66 inch is 42.16 mm, shown as 42.1 and written as 497. The rows
    // depend on this order, since each converts the text the one before left.
    const Switch switches[] = {{"UnitInch", "1.66", 1.66, "498"}, {"UnitMm", "42.1", 42.3, "497"}};
    for (const auto& row : switches) {
        SCOPED_TRACE(row.Unit);
        unit->RadioButtonSelectedChanged(std::string(row.Unit));
        EXPECT_EQ(offset->Value, row.Text);
        EXPECT_DOUBLE_EQ(offset->MaxValue, row.Limit);
        EXPECT_DOUBLE_EQ(offset->MinValue, -row.Limit);
        EXPECT_EQ(printer.TicketParameter("PageDocumentPositionAdjustmentWidth", QvpskNamespace()),
                  row.InTicket);
    }

    // A unit applied by name (as a print profile applies it) converts the offsets
    // the same way.
    FeatureHarness::Model<DocumentPositionAdjustment>()->SetOption(std::string("UnitInch"));
    // The text was 42.1 mm, which is 1.657 inch; cut to 1.65 it gives 495 units.
    EXPECT_EQ(offset->Value, "1.65");
    EXPECT_EQ(printer.TicketParameter("PageDocumentPositionAdjustmentWidth", QvpskNamespace()), "495");
}

TEST(FeatureRulesPrinterTest, InformationAreaIconPartsFollowTheSettingsAndThePrinterKind)
{
    using Settings = InformationAreaSettings;
    struct Row
    {
        const char* Printer; // "inkjet" or "laser"
        // The icon functions are static members, so a plain function pointer holds any of them.
        // They take only the settings, which means the printer kind has to come from the session
        // that is open during the call.
        std::string (*Part)(const Settings&);
        Settings Given;
        const char* Expected;
    };
    // Several settings appear for both kinds because the answer differs: Draft quality is "eco" on
    // the inkjet and nothing on the laser, glossy photo paper is "Photo" on the inkjet and
    // "Document" on the laser, and toner saving counts only on the laser. Rows with empty settings
    // show the fallback, which is Portrait, Mono or no icon part.
    const Row rows[] = {
        {"laser", &Orientation::GetPdcOptionToInformationAreaIcon, {}, "Portrait"},
        {"laser",
         &Orientation::GetPdcOptionToInformationAreaIcon,
         {{"PageOrientation", std::string("Landscape")}},
         "Landscape"},
        {"laser", &OutputColor::GetPdcOptionToInformationAreaIcon, {}, "Mono"},
        {"laser",
         &OutputColor::GetPdcOptionToInformationAreaIcon,
         {{"PageOutputColor", std::string("Color")}},
         "Color"},
        {"inkjet",
         &OutputColor::GetPdcOptionToInformationAreaIcon,
         {{"PageOutputColor", std::string("Grayscale")}},
         "Mono"},
        {"inkjet",
         &OutputQuality::GetPdcOptionToInformationAreaIcon,
         {{"PageOutputQuality", std::string("Draft")}},
         "eco"},
        {"laser",
         &OutputQuality::GetPdcOptionToInformationAreaIcon,
         {{"PageOutputQuality", std::string("Draft")}},
         ""},
        {"inkjet", &OutputQuality::GetPdcOptionToInformationAreaIcon, {}, ""},
        {"laser",
         &DocumentType::GetPdcOptionToInformationAreaIcon,
         {{"JobDocumentType", std::string("DocumentPhoto")}},
         "DocPhoto"},
        {"laser",
         &DocumentType::GetPdcOptionToInformationAreaIcon,
         {{"JobDocumentType", std::string("Photo")}},
         "Photo"},
        {"laser", &DocumentType::GetPdcOptionToInformationAreaIcon, {}, ""},
        {"inkjet",
         &MediaType::GetPdcOptionToInformationAreaIcon,
         {{"PageMediaType", std::string("QvPlainHagakiMessage")}},
         "Document"},
        {"inkjet",
         &MediaType::GetPdcOptionToInformationAreaIcon,
         {{"PageMediaType", std::string("PhotographicGlossy")}},
         "Photo"},
        {"laser",
         &MediaType::GetPdcOptionToInformationAreaIcon,
         {{"PageMediaType", std::string("PhotographicGlossy")}},
         "Document"},
        {"laser", &MediaType::GetPdcOptionToInformationAreaIcon, {}, ""},
        {"laser", &TonerSaveMode::GetPdcOptionToInformationAreaIcon, {{"JobTonerSaveMode", true}}, "eco"},
        {"laser", &TonerSaveMode::GetPdcOptionToInformationAreaIcon, {{"JobTonerSaveMode", false}}, ""},
        {"inkjet", &TonerSaveMode::GetPdcOptionToInformationAreaIcon, {{"JobTonerSaveMode", true}}, ""},
        {"laser", &TonerSaveMode::GetPdcOptionToInformationAreaIcon, {}, ""},
    };
    for (const std::string kind : {"inkjet", "laser"}) {
        const std::string profile = kind == "inkjet" ? "photo-inkjet-borderless" : "a4-mono-laser";
        const auto session = Lumetra::Testing::OpenSettingsSession(
            Lumetra::Testing::StoredCapabilities(TestPrinter::OwnProfile(profile), kind), kind);
        // The rows have no names of their own, so the index goes into the failure message to tell
        // them apart.
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            if (rows[i].Printer == kind) {
                EXPECT_EQ(rows[i].Part(rows[i].Given), rows[i].Expected) << kind << " row " << i;
            }
        }
        // No RulesSession is used here, so the shared ticket is cleared by hand before the next
        // kind of printer opens its session.
        PrintTicket::GetInstance().Reset();
    }
}

TEST(FeatureRulesPrinterTest, OrientationAndBinsAnswerWhatOtherModelsAsk)
{
    const auto printer = FinisherPrinter();
    auto* orientation = FeatureHarness::Model<Orientation>();
    auto* radio = printer.harness->ViewModelAs<VM::BaseRadioButtonViewModel>("PageOrientation");
    EXPECT_TRUE(orientation->SelectedOptionIsPortrait());
    radio->RadioButtonSelectedChanged(std::string("Landscape"));
    EXPECT_FALSE(orientation->SelectedOptionIsPortrait());
    EXPECT_EQ(printer.TicketOption("PageOrientation", PskNamespace()), "Landscape");
    // The name asked for by option must be the one the selected option displays; an option the
    // printer does not have gives an empty name and no failure.
    EXPECT_EQ(orientation->GetLocalizedOptionName("Landscape"), orientation->SelectedOption->DisplayName());
    EXPECT_EQ(orientation->GetLocalizedOptionName("Sideways"), "");

    auto* outputBin = FeatureHarness::Model<OutputBin>();
    // The first two questions are about what the printer offers, the others about the tray chosen
    // now. With Standard chosen the printer supports mailboxes and yet the bin is not one, until
    // Mailbox1 is picked below.
    EXPECT_TRUE(outputBin->IsSupportSFOutputTray());
    EXPECT_TRUE(outputBin->IsSupportMailbox());
    EXPECT_FALSE(outputBin->IsMailbox());
    printer.ChooseCombo("JobOutputBin", "Mailbox1");
    EXPECT_TRUE(outputBin->IsMailbox());
    EXPECT_FALSE(outputBin->IsSFOutputTray());

    // Input bins: "AutoSelect" with two trays is a choice of three.
    auto* inputBin = FeatureHarness::Model<InputBin>();
    EXPECT_TRUE(inputBin->SupportFeature);
    EXPECT_EQ(inputBin->GetOptionNames(), (std::vector<std::string>{"AutoSelect", "Tray1", "Manual"}));
}

} // namespace
} // namespace Lumetra::Models
