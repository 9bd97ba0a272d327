/*
 * Checks how PaperSizeList reads the paper of a print ticket and turns it into the margins and the
 * x and y dimensions that a job sends. The tests build a small capabilities document and a ticket
 * as XML, write the user-defined sizes and the printer's UI settings as YAML files, and then
 * compare results. Capabilities and ticket parameters are in micrometres, the YAML sizes in
 * millimetres and the job values in hundredths of a millimetre. Asking for the job attributes can
 * also change the ticket, so tests take a fresh ticket for each case and inspect it after the
 * call.
 */
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"

using Lumetra::Testing::ScopedDataHome;
using Tasks::Margin;
using Tasks::PaperSizeList;
using Tasks::Shared::ExtendWorkflowPrintTicket;
using Tasks::Shared::LogName;
using Tasks::Shared::YamlFileUtil;

namespace {

constexpr const char* kNamespaces =
    "xmlns:psf='http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework' "
    "xmlns:psf2='http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2' "
    "xmlns:psk='http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords' "
    "xmlns:psk12='http://schemas.microsoft.com/windows/2013/12/printing/printschemakeywordsv12' "
    "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xmlns:xsd='http://www.w3.org/2001/XMLSchema' "
    "xmlns:qvpsk='http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords'";

// The ns argument sets the prefix of the width and height elements, which is psk under
// PageMediaSize and qvpsk under PageFitMediaSize. An imageable area is written as left, top, width
// and height in micrometres; when it is empty the element is left out, so the option then carries
// no margins.
std::string SizeOption(const std::string& name, const std::string& ns, int width, int height,
                       const std::string& imageable)
{
    return "<" + name + " psf2:psftype='Option' psf2:default='false'>" + "<" + ns +
           ":MediaSizeWidth psf2:psftype='ScoredProperty' xsi:type='xsd:integer'>" + std::to_string(width) +
           "</" + ns + ":MediaSizeWidth><" + ns +
           ":MediaSizeHeight psf2:psftype='ScoredProperty' xsi:type='xsd:integer'>" + std::to_string(height) +
           "</" + ns + ":MediaSizeHeight>" +
           (imageable.empty() ? ""
                              : "<psk12:PortraitImageableSize psf2:psftype='Property' "
                                "xsi:type='psf2:ImageableAreaType'>" +
                                    imageable + "</psk12:PortraitImageableSize>") +
           "</" + name + ">";
}

// The arguments are minimum, maximum and default, while the XML states the default first. Swapped
// arguments would still compile, as all three are int.
std::string ParameterDef(const std::string& name, int min, int max, int value)
{
    return "<psk:" + name + " psf2:psftype='ParameterDef'>" +
           "<psf:DataType psf2:psftype='Property' xsi:type='xsd:QName'>xsd:integer</psf:DataType>" +
           "<psf:DefaultValue psf2:psftype='Property' xsi:type='xsd:integer'>" + std::to_string(value) +
           "</psf:DefaultValue><psf:MinValue psf2:psftype='Property' xsi:type='xsd:integer'>" +
           std::to_string(min) +
           "</psf:MinValue><psf:MaxValue psf2:psftype='Property' xsi:type='xsd:integer'>" +
           std::to_string(max) +
           "</psf:MaxValue><psf:UnitType psf2:psftype='Property' "
           "xsi:type='xsd:string'>microns</psf:UnitType></psk:" +
           name + ">";
}

// The custom size has no lengths of its own and names two parameters instead. The same text is
// used under both features, so a fit target of custom size refers to the same PageMediaSize
// parameters as the paper itself.
const std::string kCustomMediaSize =
    "<psk:CustomMediaSize psf2:psftype='Option' psf2:default='false'>"
    "<psk:MediaSizeWidth psf2:psftype='ScoredProperty' "
    "xsi:type='psf:ParameterRef'>psk:PageMediaSizeMediaSizeWidth"
    "</psk:MediaSizeWidth><psk:MediaSizeHeight psf2:psftype='ScoredProperty' xsi:type='psf:ParameterRef'>"
    "psk:PageMediaSizeMediaSizeHeight</psk:MediaSizeHeight></psk:CustomMediaSize>";

// A4, DL envelope, one user-defined size and the custom size; borderless with
// an unknown third option; fit to paper with a target inside the paper sizes
// (A4), one outside (a postcard of the maker's) and the custom size.
std::shared_ptr<const Platform::Printing::CapabilitiesModel> Model()
{
    // The user-defined option has its own 100000 x 148000 here, deliberately different from the
    // 100 x 150 mm that a test writes to the size file, so a result shows which of the two was
    // used. QvPostcard exists under PageFitMediaSize only, which makes it a fit target outside the
    // paper sizes.
    const std::string pdc =
        std::string("<psf2:PrintDeviceCapabilities version='2' ") + kNamespaces + ">" +
        "<psk:PageMediaSize psf2:psftype='Feature'>" +
        SizeOption("psk:ISOA4", "psk", 210000, 297000, "4200,4200,201600,288600") +
        SizeOption("psk:ISODLEnvelope", "psk", 110000, 220000, "5000,3000,100000,212000") +
        SizeOption("qvpsk:CustomDefinedPaperSize7", "psk", 100000, 148000, "") + kCustomMediaSize +
        "</psk:PageMediaSize>" + ParameterDef("PageMediaSizeMediaSizeWidth", 50000, 400000, 210000) +
        ParameterDef("PageMediaSizeMediaSizeHeight", 50000, 900000, 297000) +
        "<psk:PageBorderless psf2:psftype='Feature'><psk:None psf2:psftype='Option' psf2:default='true'/>"
        "<psk:Borderless psf2:psftype='Option' psf2:default='false'/>"
        "<psk:Bleed psf2:psftype='Option' psf2:default='false'/></psk:PageBorderless>"
        "<psk:PageScaling psf2:psftype='Feature'><psk:None psf2:psftype='Option' psf2:default='true'/>"
        "<psk:FitToPaper psf2:psftype='Option' psf2:default='false'/></psk:PageScaling>"
        "<qvpsk:PageFitMediaSize psf2:psftype='Feature'>" +
        SizeOption("psk:ISOA4", "qvpsk", 210000, 297000, "") +
        SizeOption("qvpsk:QvPostcard", "qvpsk", 100000, 148000, "") + kCustomMediaSize +
        "</qvpsk:PageFitMediaSize>" + "</psf2:PrintDeviceCapabilities>";
    return Platform::Printing::LoadCapabilities(Platform::Xml::XmlDocument::Parse(pdc), nullptr);
}

// A ticket with the given selections ("psk:PageMediaSize=psk:ISOA4") and
// integer parameters.
std::shared_ptr<ExtendWorkflowPrintTicket>
Ticket(const std::vector<std::pair<std::string, std::string>>& selections,
       const std::vector<std::pair<std::string, int>>& parameters = {})
{
    // Features and options are passed with their prefix, whereas parameter names get psk: added
    // here. Names and values go into the XML unescaped, so they must not contain quotes or markup.
    std::string xml = std::string("<psf:PrintTicket version='1' ") + kNamespaces + ">";
    for (const auto& [feature, option] : selections) {
        xml += "<psf:Feature name='" + feature + "'><psf:Option name='" + option + "'/></psf:Feature>";
    }
    for (const auto& [name, value] : parameters) {
        xml += "<psf:ParameterInit name='psk:" + name + "'><psf:Value xsi:type='xsd:integer'>" +
               std::to_string(value) + "</psf:Value></psf:ParameterInit>";
    }
    xml += "</psf:PrintTicket>";
    // The model is built anew for each ticket, so a change that one case makes cannot reach the
    // next.
    return std::make_shared<ExtendWorkflowPrintTicket>(Platform::Printing::ParseTicket(Model(), xml));
}

// Returns the option name without its prefix, as in "ISOA4", and an empty string when the ticket
// has no paper size feature or no selected option.
std::string SelectedSize(ExtendWorkflowPrintTicket& ticket)
{
    const auto feature = ticket.WorkflowPrintTicket()->PageMediaSizeFeature();
    const auto option = feature == nullptr ? nullptr : feature->GetSelectedOption();
    return option == nullptr ? "" : option->Name();
}

// Saves a record that holds just the given papers. Their order matters, because the fit index
// written by WriteFitIndex is a position in this list.
void WriteUserSizes(const std::vector<Tasks::Shared::UserDefinedPaperYamlItem>& papers)
{
    Tasks::Shared::UserDefinedSizeYamlFile record;
    record.Paper = papers;
    YamlFileUtil::SaveYamlContentFromPath(LogName::PRINTING,
                                          YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml"), record);
}

// The printer name becomes the start of the file name, so the index applies to that printer alone.
// The name is used here as given, which means a caller must pass it without characters that a file
// name cannot hold.
void WriteFitIndex(const std::string& printer, int index)
{
    Tasks::Shared::OnlyUISettingYamlFile record;
    record.FitToPaperSizeSelectedIndex = index;
    YamlFileUtil::SaveYamlContentFromPath(
        LogName::PRINTING, YamlFileUtil::GetYamlPath(printer + "OnlyUISettingYamlFile.yml"), record);
}

// Width and height are in millimetres whatever the unit says. The option name ties a size to an
// option of the capabilities, and a size without one can be reached only by its title or its
// position in the list.
Tasks::Shared::UserDefinedPaperYamlItem Paper(const std::string& title, double width, double height,
                                              const std::string& unit = "UnitMm",
                                              const std::string& optionName = "")
{
    Tasks::Shared::UserDefinedPaperYamlItem paper;
    paper.Title = title;
    paper.Unit = unit;
    paper.WidthMm = width;
    paper.HeightMm = height;
    paper.OptionName = optionName;
    return paper;
}

// Besides returning the dimensions, the call may select another paper size in the ticket or set
// its custom size parameters. The printer name is fixed, so only settings written for "Printer"
// affect the result.
std::pair<int, int> MediaSize(ExtendWorkflowPrintTicket& ticket)
{
    const auto attributes = PaperSizeList::GetCustomJobAttribute(LogName::PRINTING, ticket, "Printer");
    EXPECT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0].first, "x-dimension");
    EXPECT_EQ(attributes[1].first, "y-dimension");
    return {attributes[0].second.GetIntegerArray().front(), attributes[1].second.GetIntegerArray().front()};
}

TEST(PaperSizeListJobTest, MarginsOfTheTicketsPaperInHundredthsOfAMillimetre)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> selections;
        Margin expected;
    };
    // Margins are derived from the imageable area, the top one first. For the DL envelope the top
    // is 3000 micrometres, giving 300; the left is 5000, the right 110000 - 5000 - 100000 = 5000
    // and the bottom 220000 - 3000 - 212000 = 5000, giving 500 each. Without a borderless
    // selection the paper's own margins apply, Borderless gives zeros, and the unknown Bleed
    // option gives -1 throughout.
    const Case cases[] = {
        {{{"psk:PageMediaSize", "psk:ISOA4"}, {"psk:PageBorderless", "psk:None"}}, {420, 420, 420, 420}},
        {{{"psk:PageMediaSize", "psk:ISODLEnvelope"}}, {300, 500, 500, 500}},
        {{{"psk:PageMediaSize", "psk:ISODLEnvelope"}, {"psk:PageBorderless", "psk:Borderless"}},
         {0, 0, 0, 0}},
        {{{"psk:PageMediaSize", "psk:ISOA4"}, {"psk:PageBorderless", "psk:Bleed"}}, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        auto ticket = Ticket(c.selections);
        EXPECT_EQ(PaperSizeList::GetMarginValues(*ticket), c.expected) << c.selections.front().second;
    }
}

TEST(PaperSizeListJobTest, MediaSizeOfTheJob)
{
    ScopedDataHome home;
    // Only "Photo" names an option of the capabilities. Its height of 150 mm differs from the 148
    // mm stated there, so an expected 15000 proves that the file takes precedence.
    WriteUserSizes(
        {Paper("Card", 100.5, 148.25), Paper("Photo", 100, 150, "UnitMm", "CustomDefinedPaperSize7")});

    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> selections;
        std::vector<std::pair<std::string, int>> parameters;
        std::pair<int, int> expected;
        const char* selectedAfter;
    };
    // Micrometres are divided by ten and cut off, not rounded: 123456 gives 12345 and 234567 gives
    // 23456. The selectedAfter column records the side effect on the ticket. Fitting to A4 moves
    // the selection from the envelope to A4, while fitting to the postcard keeps the envelope,
    // both as the selection and as the size sent.
    const Case cases[] = {
        {"a standard size",
         {{"psk:PageMediaSize", "psk:ISODLEnvelope"}},
         {},
         {11000, 22000},
         "ISODLEnvelope"},
        {"no paper size", {}, {}, {0, 0}, ""},
        {"the custom size from its parameters",
         {{"psk:PageMediaSize", "psk:CustomMediaSize"}},
         {{"PageMediaSizeMediaSizeWidth", 123456}, {"PageMediaSizeMediaSizeHeight", 234567}},
         {12345, 23456},
         "CustomMediaSize"},
        {"a user-defined size from the size file",
         {{"psk:PageMediaSize", "qvpsk:CustomDefinedPaperSize7"}},
         {},
         {10000, 15000},
         "CustomDefinedPaperSize7"},
        {"fit to a paper size of the ticket selects it",
         {{"psk:PageMediaSize", "psk:ISODLEnvelope"},
          {"psk:PageScaling", "psk:FitToPaper"},
          {"qvpsk:PageFitMediaSize", "psk:ISOA4"}},
         {},
         {21000, 29700},
         "ISOA4"},
        {"fit to a size outside the paper sizes sets the custom parameters only",
         {{"psk:PageMediaSize", "psk:ISODLEnvelope"},
          {"psk:PageScaling", "psk:FitToPaper"},
          {"qvpsk:PageFitMediaSize", "qvpsk:QvPostcard"}},
         {},
         {11000, 22000},
         "ISODLEnvelope"},
        {"fit to the custom size without a chosen user-defined size: A4",
         {{"psk:PageMediaSize", "psk:ISODLEnvelope"},
          {"psk:PageScaling", "psk:FitToPaper"},
          {"qvpsk:PageFitMediaSize", "psk:CustomMediaSize"}},
         {},
         {21000, 29700},
         "CustomMediaSize"},
        {"fit to paper without a fit target keeps the paper",
         {{"psk:PageMediaSize", "psk:ISODLEnvelope"}, {"psk:PageScaling", "psk:FitToPaper"}},
         {},
         {11000, 22000},
         "ISODLEnvelope"},
    };
    // An index of -1 means that no user-defined size is chosen, which is what the case with the
    // custom fit target relies on to arrive at A4.
    WriteFitIndex("Printer", -1);
    for (const Case& c : cases) {
        auto ticket = Ticket(c.selections, c.parameters);
        EXPECT_EQ(MediaSize(*ticket), c.expected) << c.what;
        EXPECT_EQ(SelectedSize(*ticket), c.selectedAfter) << c.what;
    }

    // The postcard target's own size went into the custom parameters.
    auto postcard = Ticket(cases[5].selections);
    // Called for its effect on the ticket only. The width parameter must then hold the postcard's
    // 100000 micrometres, not the envelope's 110000 and not a value divided by ten.
    MediaSize(*postcard);
    EXPECT_EQ(postcard
                  ->GetParameterInitializer(
                      "PageMediaSizeMediaSizeWidth",
                      "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords")
                  ->Value()
                  ->GetValueAsInteger(),
              100000);
}

TEST(PaperSizeListJobTest, FitToTheCustomSizeTakesTheChosenUserDefinedSize)
{
    ScopedDataHome home;
    WriteUserSizes({Paper("Card", 90, 120), Paper("Wide", 100.5, 148.25)});
    const std::vector<std::pair<std::string, std::string>> fit = {
        {"psk:PageMediaSize", "psk:ISOA4"},
        {"psk:PageScaling", "psk:FitToPaper"},
        {"qvpsk:PageFitMediaSize", "psk:CustomMediaSize"}};
    // The index counts from 0 in the order of the size file: 1 is "Wide", whose 100.5 x 148.25 mm
    // become 10050 x 14825. With two sizes in the file, 2 is already out of range, and any index
    // that matches no size leads to A4.
    const std::pair<int, std::pair<int, int>> cases[] = {
        {1, {10050, 14825}},
        {0, {9000, 12000}},
        {2, {21000, 29700}},  // past the end
        {-2, {21000, 29700}}, // a negative index chooses nothing either
    };
    for (const auto& [index, expected] : cases) {
        WriteFitIndex("Printer", index);
        auto ticket = Ticket(fit);
        EXPECT_EQ(MediaSize(*ticket), expected) << index;
    }

    // No UI settings file for the printer: A4.
    auto ticket = Ticket(fit);
    EXPECT_EQ(
        PaperSizeList::GetCustomJobAttribute(LogName::PRINTING, *ticket, "Other")[0].second.GetIntegerArray(),
        std::vector<int32_t>{21000});

    // The settings file is named by the printer's name without the characters
    // no file name holds, as the settings window writes it.
    WriteFitIndex("OfficeA4", 1);
    // Index 1 is "Wide" again, so 10050 x 14825 can only appear if the settings of "OfficeA4" were
    // found for "Office/A4"; a missing file would give 21000 as above.
    ticket = Ticket(fit);
    const auto office = PaperSizeList::GetCustomJobAttribute(LogName::PRINTING, *ticket, "Office/A4");
    EXPECT_EQ(office[0].second.GetIntegerArray(), std::vector<int32_t>{10050});
    EXPECT_EQ(office[1].second.GetIntegerArray(), std::vector<int32_t>{14825});
}

// A size file may come from an import and hold any number: a chosen size
// whose width or height is no usable length fits to A4, and a selected
// user-defined size of no usable length is never sent with its lengths.
TEST(PaperSizeListJobTest, AUserDefinedSizeOfNoUsableLengthIsNeverSent)
{
    ScopedDataHome home;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each pair has one bad side and one ordinary side, so a single bad length must be enough to
    // reject the size. The last pair is finite and positive but too large: 1e7 mm are 1e10
    // micrometres, beyond a 32-bit integer, although the same length in hundredths of a
    // millimetre, 1e9, would still fit.
    const std::pair<double, double> sizes[] = {{nan, 148}, {100, inf}, {-inf, 148}, {-3, 148}, {100, 1e7}};
    // Index 0 is valid and points at the one size in the file, so the A4 result below comes from
    // rejecting its lengths and not from a missing choice.
    WriteFitIndex("Printer", 0);
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // The size has an option name as well as a position, so the same record serves both
        // tickets below: one reaches it through the index, the other through the selected option.
        WriteUserSizes({Paper("Bad", width, height, "UnitMm", "CustomDefinedPaperSize7")});
        auto fit = Ticket({{"psk:PageMediaSize", "psk:ISOA4"},
                           {"psk:PageScaling", "psk:FitToPaper"},
                           {"qvpsk:PageFitMediaSize", "psk:CustomMediaSize"}});
        EXPECT_EQ(MediaSize(*fit), (std::pair<int, int>{21000, 29700}));
        // The selected user-defined size counts as one the file does not
        // hold: the option's own size in the PDC is sent.
        auto chosen = Ticket({{"psk:PageMediaSize", "qvpsk:CustomDefinedPaperSize7"}});
        EXPECT_EQ(MediaSize(*chosen), (std::pair<int, int>{10000, 14800}));
    }
}

TEST(PaperSizeListJobTest, EnvelopesAndUserDefinedSizesByTitle)
{
    EXPECT_TRUE(PaperSizeList::IsEnvelopePaperSize(
        Ticket({{"psk:PageMediaSize", "psk:ISODLEnvelope"}})->WorkflowPrintTicket()));
    EXPECT_FALSE(PaperSizeList::IsEnvelopePaperSize(
        Ticket({{"psk:PageMediaSize", "psk:ISOA4"}})->WorkflowPrintTicket()));
    EXPECT_FALSE(PaperSizeList::IsEnvelopePaperSize(Ticket({})->WorkflowPrintTicket()));

    ScopedDataHome home;
    // The third element tells how the lookup ended: 0 for a size in inches, 1 for one in
    // millimetres and 2 when nothing was found, with both lengths 0. This check has to come before
    // the size file is written.
    EXPECT_EQ(PaperSizeList::GetMediaSizeInPage(LogName::PRINTING, "Card"), (std::vector<int32_t>{0, 0, 2}))
        << "no size file";
    WriteUserSizes({Paper("Card", 100.5, 148, "UnitInch"), Paper("Photo", 89, 127)});
    // Lengths are returned in micrometres and not in hundredths of a millimetre: 100.5 becomes
    // 100500. The inch unit changes only the last element, because the stored lengths are
    // millimetres in either case.
    EXPECT_EQ(PaperSizeList::GetMediaSizeInPage(LogName::PRINTING, "Card"),
              (std::vector<int32_t>{100500, 148000, 0}));
    EXPECT_EQ(PaperSizeList::GetMediaSizeInPage(LogName::PRINTING, "Photo"),
              (std::vector<int32_t>{89000, 127000, 1}));
    EXPECT_EQ(PaperSizeList::GetMediaSizeInPage(LogName::PRINTING, "Other"), (std::vector<int32_t>{0, 0, 2}));
    EXPECT_EQ(PaperSizeList::GetMediaSizeInPage(LogName::PRINTING, ""), (std::vector<int32_t>{0, 0, 2}));
}

} // namespace
