// The help texts of the option view models over the project's inkjet and colour
// laser: each member's text as the help pop-up shows it (the golden table), the
// compositions over option lists the printers do not offer (finisher and
// mailbox trays, a two-sided list without booklet, automatic colour before
// another mode), and the compositions that follow another feature's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Lumetra/ViewModels/OptionHelpTexts.h"
#include "Lumetra/ViewModels/OptionWindowSupport.h"

namespace Lumetra::ViewModels {
namespace {

using Lumetra::Testing::OptionWindowSession;
using Option = Tasks::Shared::LocalizedPrintTicketOption;

// The golden table runs over both printers. The tests with hand-built option lists and the booklet
// test use the laser alone, which offers the "Booklet" choice that the last test has to select.
constexpr const char* kInkjet = "photo-inkjet-borderless";
constexpr const char* kLaser = "letter-colour-laser";

// The help text of the member named so: the family's own view model where it
// exists, else the composition over the options of the feature's model (for the
// members whose classes live elsewhere).
std::string HelpOf(const Lumetra::Testing::OptionWindow& window, const std::string& name, const char* keyword)
{
    // A member found here answers with its own HelpMessage and the keyword is never looked at. The
    // cast skips members that do not implement IOptionViewModel, and ShortClassName has to equal
    // the table's name exactly, including its spelling.
    for (auto* member : window.FamilyMembers()) {
        auto* option = dynamic_cast<IOptionViewModel*>(member);
        if (option != nullptr && option->ShortClassName() == name) {
            return option->HelpMessage();
        }
    }
    // Reached only when no family member has that name. With a null keyword the list stays empty,
    // so the composition has to manage on the name alone.
    std::vector<Option> options;
    if (keyword != nullptr) {
        // The keyword must name a service that is a BaseSelectionModel, because the cast's result
        // is used without a check. A row with a wrong keyword would end the test run instead of
        // failing one expectation.
        auto* model = dynamic_cast<Base::Model::BaseSelectionModel*>(
            Models::ServiceLocator::GetControlInterfaceService(keyword));
        options = model->Options();
    }
    return ComposeHelpMessage(name, options).value_or("<none>");
}

// One expected text per printer. As an empty Laser means "same as the inkjet", a row cannot
// express a member that has a text on the inkjet and none on the laser; the other way round works,
// as BookletPrintingMethodViewModel shows.
struct GoldenRow
{
    const char* ViewModel;
    const char* OptionsKeyword; // for members composed over another class's options
    // An empty string here expects the member to show no text at all.
    std::string Inkjet;
    std::string Laser; // empty: as on the inkjet
};

// Kept apart from the blocks below because an empty option list must yield exactly this part,
// closing blank line included. OptionListCompositionsFollowTheOptionsOffered checks that.
const std::string kDocumentTypeHeading =
    "Choose the kind of document you print; the printer adjusts its colors to "
    "it.\n\nNote: The available types depend on the printer model.\n\n";
// The blocks are separated by a blank line, and the last one has none after it. The order is the
// one in which the options are offered, so a printer that lists them differently would need its
// own text.
const std::string kDocumentTypeBlocks =
    "<b>Document</b>\nSuited to text and line drawings.\n\n"
    "<b>Photo</b>\nSuited to photos.\n\n"
    "<b>Document and photo</b>\nSuited to documents that mix text and photos.\n\n"
    "<b>Custom</b>\nUses the graphics settings you choose.";
// The automatic block adds no blank line after itself while the other modes do, so this text ends
// cleanly only because the automatic mode comes last. The space after "Note:" and before the line
// break belongs to the text and must stay for the comparison to hold.
const std::string kColorMode = "Choose how colors are reproduced.\n\n"
                               "<b>None</b>\nPrints the colors without correction.\n\n"
                               "<b>Normal</b>\nPrints natural colors.\n\n"
                               "<b>Vivid</b>\nPrints bright, strong colors.\n\n"
                               "<b>Automatic</b>\nThe printer chooses the colors for each document.\nNote: \n"
                               "The result depends on the document.";
// One text covers both orientations and every page count, so the row expects it whatever is
// selected. Only 2 in 1 is split by orientation; the larger counts share four directions.
const std::string kNUpOrder =
    "Choose the order of the pages when 2 or more pages are printed on one sheet.\n\n"
    "2 in 1\nOrientation : Portrait\n<b>Left to right</b>\n<b>Right to left</b>\n"
    "Orientation : Landscape\n<b>Top to bottom</b>\n\n"
    "4 in 1, 9 in 1, 16 in 1, 25 in 1\n<b>Right, then down</b>\n<b>Down, then right</b>\n"
    "<b>Left, then down</b>\n<b>Down, then left</b>";
// The order of pages is explained under NUpPresentationDirectionViewModel, and this text only
// points to it. As in the colour mode text, the space before the line break after "Note:" counts
// in the comparison.
const std::string kMultiplePage = "<b>Pages per sheet</b>\nPrints several pages reduced on one sheet.\n"
                                  "Choose the order of the pages with Page order.\n\n"
                                  "<b>Poster</b>\nEnlarges one page over several sheets.\n"
                                  "Join the sheets to make the poster.\n\n"
                                  "Note: \nPages per sheet and poster cannot be used with booklet printing.";
// The sentences under "Fit to paper size" and "Custom scaling" are also the whole texts of the
// FitToPaperSzieScaleViewModel and ScalingScaleViewModel rows. A change of wording there has to be
// made in both places.
const std::string kScaling = "Enlarges or reduces the printed page.\n\n"
                             "<b>Off</b>\nPrints at the document's own size.\n\n"
                             "<b>Fit to paper size</b>\nFits the document to the paper size you choose.\n"
                             "The document's size is kept in the application.\n\n"
                             "<b>Custom scaling</b>\nEnter a scale from the allowed range.";

const std::vector<GoldenRow>& GoldenTable()
{
    // Built on the first call, which comes from a running test, so the namespace-scope strings
    // copied into the rows already exist. The table then lives until the program ends, which lets
    // the test hold references into it.
    static const std::vector<GoldenRow> rows{
        {"MediaSizeViewModel", nullptr, "Choose the size of the paper you print on.", ""},
        {"MediaTypeViewModel", nullptr, "Choose the type of paper loaded in the printer.", ""},
        {"OutputQualityViewModel", nullptr, "Choose the print quality. Higher quality prints more slowly.",
         ""},
        {"OutputColorViewModel", nullptr,
         "<b>Color</b>\nPrints in color.\n\n<b>Grayscale</b>\nPrints in shades of gray.",
         "<b>Color</b>\nPrints in color.\n\n<b>Black and white</b>\nPrints in black and white."},
        {"DocumentTypeViewModel", nullptr, kDocumentTypeHeading + kDocumentTypeBlocks, ""},
        {"DuplexBookletViewModel", nullptr,
         "Prints on both sides of the paper, or as a booklet.\n\nUse Settings to choose the binding edge and "
         "margin.",
         "Prints on both sides of the paper, or as a booklet.\n\n<b>Booklet</b>\nPrints the pages so that "
         "the folded "
         "sheets form a booklet.\n\nUse Settings to choose the binding edge and margin."},
        {"OrientationViewModel", nullptr,
         "Choose how the page is turned on the paper. Landscape prints the long side across.", ""},
        {"CopiesViewModel", nullptr, "Enter the number of copies to print.", ""},
        {"CollateViewModel", nullptr, "Prints complete sets of the document one after another.", ""},
        {"PageOrderViewModel", nullptr, "Prints the pages from the last to the first.", ""},
        {"BorderlessViewModel", nullptr, "Prints to the edges of the paper without margins.", ""},
        {"ScalingViewModel", "PageScaling", kScaling, ""},
        {"ScalingScaleViewModel", nullptr, "Enter a scale from the allowed range.", ""},
        {"FitToPaperSzieScaleViewModel", nullptr,
         "Fits the document to the paper size you choose.\nThe document's size is kept in the application.",
         ""},
        {"MultiplePageViewModel", nullptr, kMultiplePage, ""},
        {"NUpPresentationDirectionViewModel", nullptr, kNUpOrder, ""},
        {"BorderLineViewModel", nullptr, "Draws a line around each page on the sheet.", ""},
        {"PrintCutoutLineViewModel", nullptr, "Prints lines that show where to cut the poster sheets.", ""},
        {"MirrorPrintViewModel", nullptr, "Prints the page mirrored.", ""},
        {"ReversePrintViewModel", nullptr, "Prints the page with light and dark reversed.", ""},
        {"InputBinViewModel", nullptr, "Choose where the printer takes the paper from.", ""},
        // Neither printer has a mailbox or a finisher: the heading alone.
        {"OutputBinViewModel", nullptr, "Choose where the printed sheets come out.\n\n", ""},
        {"StapleViewModel", nullptr, "Staples each printed set.", ""},
        {"JogOffsetViewModel", nullptr, "Shifts each printed set so that the sets are easy to separate.", ""},
        {"AvoidMailBoxFullViewModel", nullptr, "Switches to another tray when the mailbox is full.", ""},
        {"DuplexBookletBindTypeViewModel", nullptr, "Choose the edge the two-sided pages are bound on.", ""},
        // The inkjet has no booklet printing method: the list-only composition is empty.
        {"BookletPrintingMethodViewModel", "JobBookletPrintingMethod", "",
         "<b>All pages at once</b>\nFolds all pages into one booklet.\n\n<b>Divide into sets</b>\nDivides "
         "the pages "
         "into sets, each folded on its own."},
        {"DuplexBookletOffsetViewModel", nullptr, "Leaves a margin on the binding edge.", ""},
        {"ColorModeViewModel", nullptr, kColorMode, ""},
        {"BrightnessViewModel", nullptr, "Makes the printed page lighter or darker.", ""},
        {"ContrastViewModel", nullptr, "Raises or lowers the difference between light and dark.", ""},
        {"ImproveGrayColorViewModel", nullptr, "Prints gray areas with black only.", ""},
        {"EnhanceBlackPrintingViewModel", nullptr, "Prints black text and lines more deeply.", ""},
        {"TonerSaveModeViewModel", nullptr, "Prints with less toner.\n\nNote: \nPrinted pages are lighter.",
         ""},
        {"PINPrintViewModel", nullptr,
         "Keeps the job at the printer until you enter the PIN there.\nEnter the PIN in the box below.\nThe "
         "job is "
         "deleted when it is not printed in time.",
         ""},
        {"PINPrintPassViewModel", nullptr,
         "Enter the PIN of digits only, of the length the printer asks for.", ""},
        {"BiDirectionalViewModel", nullptr,
         "Prints in both directions of the print head, which is faster.\nTurn it off when lines are out of "
         "line.",
         ""},
        {"QuietModeViewModel", nullptr, "Lowers the printer's noise. Printing is slower.", ""},
        {"ImprovePrintOutputViewModel", nullptr,
         "<b>Reduce paper curl</b>\nKeeps the printed paper flat.\n\n<b>Improve toner fixing</b>\nFixes the "
         "toner to "
         "the paper more firmly.\nPrinting is slower.",
         ""},
        {"ReduceSmudgeViewModel", nullptr,
         "Reduces smudges on thick paper.\n\n<b>Level</b>\nA higher level reduces more smudges.", ""},
        {"DensityAdjustmentViewModel", nullptr, "Adjusts the density of the print.", ""},
        {"ReduceUnevenLinesStandardViewModel", nullptr, "Reduces uneven lines for the paper size printed on.",
         ""},
        {"DocumentPositionAdjustmentViewModel", nullptr,
         "Moves the printed image on the paper.\nEnter how far to move it across and down.", ""},
        {"WatermarkViewModel", nullptr,
         "Prints a text or a picture over the pages.\nUse Settings to choose and edit the watermarks.", ""},
        {"HeaderFooterViewModel", nullptr,
         "Prints the date, the time and a user name at the top or bottom of the pages.", ""},
        // Members without a help button.
        {"ReduceUnevenLinesLargeViewModel", nullptr, "", ""},
        {"ReduceUnevenLinesOtherViewModel", nullptr, "", ""},
        {"DocumentPositionAdjustmentXViewModel", nullptr, "", ""},
    };
    return rows;
}

TEST(OptionHelpTextsPrinterTest, EveryMemberShowsItsTextOnTheInkjetAndTheLaser)
{
    // Each pass opens its own session and closes it at the end of the pass, so the laser's models
    // do not meet those of the inkjet.
    for (const bool inkjet : {true, false}) {
        OptionWindowSession printer(inkjet ? kInkjet : kLaser);
        // Members have no feature model until the window starts, so texts built from a printer's
        // options can be read only after this call.
        printer.Window->Start();
        for (const auto& row : GoldenTable()) {
            // The "or" binds before the conditional: the Inkjet text is taken on the inkjet or
            // when Laser is empty. On the laser, MediaSizeViewModel therefore expects the Inkjet
            // text, while OutputColorViewModel expects its own with "Black and white".
            const std::string& expected = inkjet || row.Laser.empty() ? row.Inkjet : row.Laser;
            std::string text = HelpOf(*printer.Window, row.ViewModel, row.OptionsKeyword);
            // Here a missing text and an empty one count as the same, since the table writes both
            // as an empty string. The tests below that call ComposeHelpMessage directly do tell
            // them apart.
            if (text == "<none>") {
                text.clear(); // a member without help has no text
            }
            // An expectation rather than an assertion, so one wrong text does not hide the rows
            // after it; the message names the member and the printer.
            EXPECT_EQ(text, expected) << row.ViewModel << (inkjet ? " on the inkjet" : " on the laser");
        }
    }
}

TEST(OptionHelpTextsPrinterTest, HelpTitlesNameTheScalingChoice)
{
    // The window is not started: the titles are looked up by class name, and the view model is
    // asked for a title it does not have.
    OptionWindowSession printer(kLaser);
    EXPECT_EQ(HelpTitleOf("ScalingScaleViewModel"), std::optional<std::string>("Custom scaling"));
    EXPECT_EQ(HelpTitleOf("FitToPaperSzieScaleViewModel"), std::optional<std::string>("Fit to paper size"));
    EXPECT_EQ(HelpTitleOf("MediaTypeViewModel"), std::nullopt);
    // The missing title reaches the control as an empty string. Qt treats a null and an empty
    // QString as equal, so either would pass.
    EXPECT_EQ(printer.Window->Get<MediaTypeViewModel>()->HelpTitleText(), QString());
}

std::vector<Option> Bare(std::initializer_list<const char*> names)
{
    // These options carry a name and no display text, so the expected texts show the raw name in
    // bold: "Auto" here, where the printer's own option gives "Automatic".
    std::vector<Option> options;
    for (const char* name : names) {
        options.emplace_back(name, false);
    }
    return options;
}

// The output tray composition over trays the printers do not have; the
// mailbox-full paragraph follows whether that feature's model is supported
// (which the project's printers, having no mailbox, never are: the case sets it).
TEST(OptionHelpTextsPrinterTest, OutputTraysComposeTheirMailboxAndFinisherSections)
{
    // The expected texts are joined from these pieces, so each piece has to carry its own
    // indentation and closing blank line.
    const std::string heading = "Choose where the printed sheets come out.\n\n";
    const std::string standard = "  <b>Standard tray</b>\n  The printer's own output tray.\n\n";
    const std::string mailbox = "<b>Mailbox</b>\n";
    const std::string mailboxTrays =
        "  <b>Mailbox trays</b>\n  Sends the printed sheets to a mailbox tray.\n\n";
    const std::string avoid =
        "  <b>Avoid a full mailbox</b>\n  Switches to another tray when the mailbox is full.\n\n";
    const std::string finisher = "<b>Finisher</b>\n";
    // The only piece without a closing blank line, because the finisher section comes last. A text
    // that ends with the mailbox section does keep its blank line.
    const std::string finisherTray = "  <b>Sorter</b>\n  Sends the printed sheets to the finisher tray.";
    struct Case
    {
        // Written into the model's SupportFeature before the composition, not passed to it.
        bool AvoidMailBoxFull;
        std::vector<Option> Options;
        std::string Expected;
    };
    // Two mailbox trays still give a single "Mailbox trays" paragraph, and without a "Standard"
    // option the standard paragraph is left out. The first and last cases have the mailbox-full
    // feature supported but no mailbox, and expect no paragraph about it.
    const std::vector<Case> cases{
        // A finisher without a mailbox: the finisher section with the standard paragraph.
        {true, Bare({"Standard", "SFoutput"}), heading + finisher + standard + finisherTray},
        // Both: the standard paragraph in each section.
        {true, Bare({"Standard", "Mailbox1", "SFoutput"}),
         heading + mailbox + standard + mailboxTrays + avoid + finisher + standard + finisherTray},
        // Mailboxes on a printer without the mailbox-full feature: no avoid paragraph.
        {false, Bare({"Mailbox1", "Mailbox2"}), heading + mailbox + mailboxTrays},
        {true, Bare({}), heading},
    };
    OptionWindowSession printer(kLaser);
    printer.Window->Start();
    for (const auto& test : cases) {
        // The composition finds this model by itself, so the flag has to be set before the call.
        // All cases share one session and the value stays on the model, which is why each case
        // sets it, also when it is false.
        printer.Window->Model<Models::AvoidMailBoxFull>()->SupportFeature = test.AvoidMailBoxFull;
        EXPECT_EQ(ComposeHelpMessage("OutputBinViewModel", test.Options), test.Expected);
    }
}

TEST(OptionHelpTextsPrinterTest, OptionListCompositionsFollowTheOptionsOffered)
{
    // No start is needed, as these compositions are checked against nothing but the list handed
    // in.
    OptionWindowSession printer(kLaser);
    struct Case
    {
        const char* ViewModel;
        std::vector<Option> Options;
        std::string Expected;
    };
    // With "Auto" first, its block runs straight into "<b>Vivid</b>" and the text ends in Vivid's
    // blank line. In kColorMode the automatic mode comes last, so neither effect shows there.
    const std::vector<Case> cases{
        // Without a booklet option: the two texts alone.
        {"DuplexBookletViewModel", Bare({"None", "Duplex"}),
         "Prints on both sides of the paper, or as a booklet.\n\nUse Settings to choose the binding edge and "
         "margin."},
        // Automatic followed by another mode: the next bold name follows at once.
        {"ColorModeViewModel", Bare({"Auto", "Vivid"}),
         "Choose how colors are reproduced.\n\n<b>Auto</b>\nThe printer chooses the colors for each "
         "document.\nNote: "
         "\nThe result depends on the document.<b>Vivid</b>\nPrints bright, strong colors.\n\n"},
        // Every "All" is taken out of the option's name.
        {"BookletPrintingMethodViewModel", Bare({"AllPagesAtOnce"}),
         "<b>AllPagesAtOnce</b>\nFolds all pages into one booklet."},
        // An empty list: the heading alone, or nothing for a list-only composition.
        {"DocumentTypeViewModel", Bare({}), kDocumentTypeHeading},
        {"ScalingViewModel", Bare({}), "Enlarges or reduces the printed page.\n\n"},
        {"OutputColorViewModel", Bare({}), ""},
    };
    for (const auto& test : cases) {
        // The result is an optional, and one without a value never equals a string. The empty text
        // expected for OutputColorViewModel therefore means a composition that exists and is
        // empty, which is stricter than the golden table's check.
        EXPECT_EQ(ComposeHelpMessage(test.ViewModel, test.Options), test.Expected) << test.ViewModel;
    }
}

// The bind-type text follows the two-sided choice, read anew on every call.
TEST(OptionHelpTextsPrinterTest, BindTypeTextFollowsTheBookletChoice)
{
    OptionWindowSession printer(kLaser);
    // Has to come before the model is used below, because the member is bound to it only by the
    // start.
    printer.Window->Start();
    auto* duplex = printer.Window->Get<DuplexBookletViewModel>();
    const auto names = duplex->Model()->GetOptionNames();
    // The position among the model's names serves as the combo box index. With names None, Duplex,
    // Booklet it would be 2, and 2 < 3 passes; a name that is not found gives the list's size, 3,
    // and the assertion stops the test before a bad index is used.
    const auto booklet = std::find(names.begin(), names.end(), "Booklet") - names.begin();
    ASSERT_LT(booklet, static_cast<long>(names.size()));
    // The option list is empty on purpose, since the wording comes from the two-sided model's
    // state. This first check relies on the laser not starting with booklet chosen.
    EXPECT_EQ(ComposeHelpMessage("DuplexBookletBindTypeViewModel", {}),
              std::optional<std::string>("Choose the edge the two-sided pages are bound on."));
    // Setting the index is followed by the handler for a changed choice, the same two steps in the
    // same order as a choice made in the combo box.
    duplex->SetSelectedIndex(static_cast<int>(booklet));
    duplex->OptionSelectedChanged();
    // Asserted first, so that a choice that did not reach the model is reported as such and not as
    // a wrong help text.
    ASSERT_EQ(duplex->Model()->SelectedOption->Name(), "Booklet");
    // The same call with the same arguments as before the choice, so a text kept from the first
    // call would fail here.
    EXPECT_EQ(ComposeHelpMessage("DuplexBookletBindTypeViewModel", {}),
              std::optional<std::string>("Choose the edge the booklet is bound on."));
}

} // namespace
} // namespace Lumetra::ViewModels
