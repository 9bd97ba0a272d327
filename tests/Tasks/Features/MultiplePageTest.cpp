// N-up and poster: the fixed features written over the system's, their saved
// defaults, and the ticket read back into the page-editing values and the
// constraint checker's combined value.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Tasks/Features/MultiplePage.h"

namespace {

using namespace Lumetra::Testing::Features;
using Tasks::MultiplePage;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

// Both N-up attributes are switched separately, which gives four possible printers from one
// builder. A feature counts as not offered when its key is missing from the map, so the flags
// leave the entry out instead of adding an empty array.
IppAttributeMap Printer(bool numberUp, bool direction)
{
    IppAttributeMap attributes{
        {"media-supported", V::CreateKeywordArray({"iso_a4_210x297mm"})},
        {"media-default", V::CreateKeyword("iso_a4_210x297mm")},
    };
    if (numberUp) {
        // The printer names only 1, 2 and 4, yet the tests expect N-up options up to 25. The
        // option list is fixed and does not follow this attribute; only its presence matters to
        // the markers.
        attributes.insert_or_assign("number-up-supported", V::CreateIntegerArray({1, 2, 4}));
    }
    if (direction) {
        attributes.insert_or_assign("presentation-direction-number-up-supported",
                                    V::CreateKeywordArray({"toright-tobottom", "tobottom-toright"}));
    }
    return attributes;
}

// The base PDC is made from baseAttributes when given (a system PDC that offers
// more than the printer now reports).
PatchedPdc Patched(const IppAttributeMap& attributes, const SavedSettings* saved = nullptr,
                   const IppAttributeMap* baseAttributes = nullptr)
{
    // Only the base uses baseAttributes. The patching below always works from attributes, so the
    // two maps may disagree, and the base can then hold features this printer does not report.
    PatchedPdc documents = BasePdc(baseAttributes != nullptr ? *baseAttributes : attributes);
    const XmlNode root = documents.pdc.DocumentElement();
    const MultiplePage page;
    // This runs before the setters so that the fixed features are written into a PDC already
    // cleared for them. It is also the only patching step that receives the printer's attributes,
    // so markers that differ between printers over the same base can come only from here.
    page.DeleteNupBaseNode(attributes, documents.pdc, root);
    // The setters write through root, a handle into documents.pdc, and the change is visible in
    // the returned documents. Each one looks up its own feature name in saved; a null saved leaves
    // the built-in defaults.
    page.SetNUpPrint(root, saved);
    page.SetNUpPresentationDirection(root, saved);
    page.SetPosterPrint(root, saved);
    page.SetBorderLine(root, saved);
    page.SetPrintCutoutLine(root, saved);
    return documents;
}

// "pages=default" of each N-up option.
Strings PagesPerSheet(const PatchedPdc& documents)
{
    Strings options;
    // N-up options are told apart by their PagesPerSheet value, so the text is read from that
    // child and joined with the default flag, as in "4=true". The path starts at the root's direct
    // children and gives the options in document order.
    for (const XmlNode& option : documents.Select("/*/psk:JobNUpAllDocumentsContiguously/psf:Option")) {
        options.push_back(option.SelectSingleNodeNS("psk:PagesPerSheet", Declarations()).InnerText() + "=" +
                          option.GetAttribute("psf2:default"));
    }
    return options;
}

// Gives the local names, without prefix, of the elements under the marker node. The result is
// empty both when the node has no children and when it does not exist at all.
Strings Markers(const PatchedPdc& documents)
{
    Strings names;
    for (const XmlNode& marker : documents.Select("/*/qvpsk:JobAttributesNotSupportFeatures/*")) {
        names.push_back(marker.LocalName());
    }
    return names;
}

TEST(MultiplePageTest, FixedFeaturesWithTheirDefaults)
{
    const PatchedPdc documents = Patched(Printer(true, true));
    EXPECT_EQ(PagesPerSheet(documents),
              (Strings{"1=true", "2=false", "4=false", "9=false", "16=false", "25=false"}));
    // The search covers the whole document and not just the root's children, so a system feature
    // left at another depth would raise the count to 2.
    EXPECT_EQ(documents.Select("//psk:JobNUpAllDocumentsContiguously").size(), 1u);
    EXPECT_EQ(documents.Select("//ns0000:JobNUpPresentationDirection").size(), 1u);
    // All four directions are expected although the printer reports only two keywords. RightBottom
    // is first and is the default when nothing is saved.
    EXPECT_EQ(documents.Options("ns0000:JobNUpPresentationDirection"),
              (Strings{"psk:RightBottom=true", "psk:BottomRight=false", "psk:LeftBottom=false",
                       "psk:BottomLeft=false"}));
    EXPECT_EQ(
        documents.Options("psk:PagePoster"),
        (Strings{"qvpsk:SheetsPerPage1=true", "qvpsk:SheetsPerPage4=false", "qvpsk:SheetsPerPage9=false",
                 "qvpsk:SheetsPerPage16=false", "qvpsk:SheetsPerPage25=false"}));
    // The sheet count is stored as a scored property inside the option as well as in the option's
    // name, and both have to agree: SheetsPerPage9 holds the text 9.
    EXPECT_EQ(documents.Text(
                  "/*/psk:PagePoster/qvpsk:SheetsPerPage9/psk:SheetsPerPage[@psf2:psftype='ScoredProperty']"),
              "9");
    EXPECT_EQ(documents.Options("qvpsk:PageBorderLine"),
              (Strings{"qvpsk:SolidLine=true", "qvpsk:BreakLine=false", "qvpsk:None=false"}));
    EXPECT_EQ(documents.Options("qvpsk:PagePrintCutOutLine"), (Strings{"qvpsk:Off=true", "qvpsk:On=false"}));
    EXPECT_TRUE(Markers(documents).empty());
}

TEST(MultiplePageTest, PrinterWithoutNUpKeepsOneFeatureOfEachAndIsMarked)
{
    struct Case
    {
        const char* Name;
        bool NumberUp;
        bool Direction;
        Strings Markers;
    };
    // A missing direction alone gives no marker. In these rows JobNUpPresentationDirection is
    // marked only when number-up is missing too, while JobNUpAllDocumentsContiguously is marked
    // whenever number-up is missing, even if the direction is reported.
    const Case cases[] = {
        {"neither", false, false, {"JobNUpAllDocumentsContiguously", "JobNUpPresentationDirection"}},
        {"no direction: no marker", true, false, {}},
        {"direction only", false, true, {"JobNUpAllDocumentsContiguously"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The base always comes from a printer that offers both features, so every row starts with
        // system features already in place, whatever the row's own printer lacks.
        const IppAttributeMap offered = Printer(true, true);
        const PatchedPdc documents = Patched(Printer(c.NumberUp, c.Direction), nullptr, &offered);
        EXPECT_EQ(Markers(documents), c.Markers);
        // Written over whatever the system had: never two features of one name.
        EXPECT_EQ(documents.Select("//psk:JobNUpAllDocumentsContiguously").size(), 1u);
        EXPECT_EQ(documents.Select("//ns0000:JobNUpPresentationDirection").size(), 1u);
        // The six options are written even for a printer without N-up. The marker, not a missing
        // feature, is what shows that the printer cannot do it.
        EXPECT_EQ(PagesPerSheet(documents).size(), 6u);
    }
}

TEST(MultiplePageTest, SavedSettingsChooseTheDefaults)
{
    // Saved values are option names without their prefix, stored under the feature's local name:
    // "BottomLeft" selects psk:BottomLeft and "None" selects qvpsk:None. For N-up the value is the
    // page count as text.
    const SavedSettings four{{"JobNUpAllDocumentsContiguously", "4"},
                             {"JobNUpPresentationDirection", "BottomLeft"},
                             {"PagePoster", "SheetsPerPage16"},
                             {"PageBorderLine", "None"},
                             {"PagePrintCutOutLine", "On"}};
    const PatchedPdc documents = Patched(Printer(true, true), &four);
    EXPECT_EQ(PagesPerSheet(documents),
              (Strings{"1=false", "2=false", "4=true", "9=false", "16=false", "25=false"}));
    EXPECT_EQ(documents.Options("ns0000:JobNUpPresentationDirection").back(), "psk:BottomLeft=true");
    // The index counts from zero over 1, 4, 9, 16 and 25, so position 3 is SheetsPerPage16.
    EXPECT_EQ(documents.Options("psk:PagePoster").at(3), "qvpsk:SheetsPerPage16=true");
    EXPECT_EQ(documents.Options("qvpsk:PageBorderLine").back(), "qvpsk:None=true");
    EXPECT_EQ(documents.Options("qvpsk:PagePrintCutOutLine"), (Strings{"qvpsk:Off=false", "qvpsk:On=true"}));

    // No option has 3 pages per sheet. The saved value still replaces the built-in default, so no
    // option is marked, instead of 1 becoming the default again.
    const SavedSettings three{{"JobNUpAllDocumentsContiguously", "3"}};
    EXPECT_EQ(PagesPerSheet(Patched(Printer(true, true), &three)),
              (Strings{"1=false", "2=false", "4=false", "9=false", "16=false", "25=false"}));
}

// The option has no name attribute; the page count in its scored property is all that identifies
// it, so the ticket reader has to match it by value.
std::string NUp(int pages)
{
    return "<psf:Feature name='psk:JobNUpAllDocumentsContiguously'><psf:Option><psf:ScoredProperty "
           "name='psk:PagesPerSheet'><psf:Value xsi:type='xsd:integer'>" +
           std::to_string(pages) + "</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>";
}

// Both names go into the XML unchanged, so callers pass them with their prefix. The prefixes
// themselves must be declared by the ticket around this fragment.
std::string Feature(const std::string& feature, const std::string& option)
{
    return "<psf:Feature name='" + feature + "'><psf:Option name='" + option + "'/></psf:Feature>";
}

// This builder declares ns0000 on the feature element itself, so the fragment does not depend on
// the surrounding ticket for that prefix. It adds "psk:" to the option, so callers pass the bare
// name, such as "BottomRight".
std::string Direction(const std::string& option)
{
    return "<psf:Feature name='ns0000:JobNUpPresentationDirection' xmlns:ns0000='" +
           Tasks::PrintSchema::PRINT_TICKET_SCHEMA_IPP + "'><psf:Option name='psk:" + option +
           "'/></psf:Feature>";
}

const PatchedPdc& Documents()
{
    // The static is built on the first call and shared by the tests that read tickets against it.
    // It is returned as const because a change made by one test would reach the others.
    static const PatchedPdc documents = Patched(Printer(true, true));
    return documents;
}

TEST(MultiplePageTest, PageEditingValuesFromTheTicket)
{
    struct Case
    {
        std::string Ticket;
        const char* Expected; // nUp poster border order cutout
    };
    // N-up 1 and SheetsPerPage1 both read as 0, meaning the function is off. A poster gives the
    // side of its square, so 9 sheets become 3 and 25 become 5. Page order runs RightBottom 0,
    // BottomRight 1, LeftBottom 2, BottomLeft 3, and a ticket without a direction also gives 3. A
    // ticket without a border feature gives 0, although the PDC's default is SolidLine.
    const Case cases[] = {
        {"", "0 0 0 3 false"},
        {NUp(1) + Feature("psk:PagePoster", "qvpsk:SheetsPerPage1"), "0 0 0 3 false"},
        {NUp(4) + Direction("BottomRight") + Feature("qvpsk:PageBorderLine", "qvpsk:BreakLine"),
         "4 0 2 1 false"},
        {NUp(25) + Direction("LeftBottom") + Feature("qvpsk:PageBorderLine", "qvpsk:SolidLine"),
         "25 0 1 2 false"},
        {Direction("RightBottom") + Feature("psk:PagePoster", "qvpsk:SheetsPerPage9") +
             Feature("qvpsk:PagePrintCutOutLine", "qvpsk:On"),
         "0 3 0 0 true"},
        {Direction("BottomLeft") + Feature("psk:PagePoster", "qvpsk:SheetsPerPage25") +
             Feature("qvpsk:PageBorderLine", "qvpsk:None"),
         "0 5 0 3 false"},
    };
    const MultiplePage page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ticket);
        auto ticket = Ticket(Documents(), c.Ticket);
        // The five values are joined into one string in the order given at Expected, so a failing
        // row shows all of them at once.
        EXPECT_EQ(std::to_string(page.GetNUpNum(ticket)) + " " +
                      std::to_string(page.GetOneInNxNPages(ticket)) + " " +
                      std::to_string(page.GetBorderLine(ticket)) + " " +
                      std::to_string(page.GetPageOrder(ticket)) + " " +
                      (page.GetIsCutOutLine(ticket) ? "true" : "false"),
                  c.Expected);
    }
}

TEST(MultiplePageTest, NUpAndPosterAreValidatedAsOneValue)
{
    struct Case
    {
        std::string Ticket;
        const char* NUp;
        const char* Poster; // nullptr: no poster entry
    };
    // N-up above 1 gives "4in1" or "2in1". With N-up 1 the poster's value takes its place, so
    // NUp(1) with SheetsPerPage9 puts "SheetsPerPage9" under both features. Only when both are 1
    // does the N-up entry read "Normal".
    const Case cases[] = {
        {NUp(4) + Feature("psk:PagePoster", "qvpsk:SheetsPerPage1"), "4in1", "Normal"},
        {NUp(1) + Feature("psk:PagePoster", "qvpsk:SheetsPerPage9"), "SheetsPerPage9", "SheetsPerPage9"},
        {NUp(1) + Feature("psk:PagePoster", "qvpsk:SheetsPerPage1"), "Normal", "Normal"},
        {NUp(2), "2in1", "Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ticket);
        auto ticket = Ticket(Documents(), c.Ticket);
        const auto nUp =
            ticket.GetFeature("JobNUpAllDocumentsContiguously", Tasks::PrintSchema::PRINT_TICKET_SCHEMA);
        MultiplePage::ValidationOptions ret;
        MultiplePage::GetSelectedOptionForValidation(ticket, nUp, ret);
        // The result is keyed by the feature handle, so the entry is looked up with the same nUp
        // that was passed in. The second half of the value holds the option text.
        ASSERT_EQ(ret.count(nUp), 1u);
        EXPECT_EQ(ret.at(nUp).second, c.NUp);
        for (const auto& [feature, value] : ret) {
            if (feature != nUp) {
                EXPECT_EQ(feature->Name(), "PagePoster");
                EXPECT_EQ(value.second, c.Poster);
            }
        }
    }
    MultiplePage::ValidationOptions ret;
    auto empty = Ticket(Documents(), "");
    // A null feature is refused with an exception, because the feature is the key under which the
    // result is stored.
    EXPECT_THROW(MultiplePage::GetSelectedOptionForValidation(empty, nullptr, ret), std::invalid_argument);
}

TEST(MultiplePageTest, DefaultQueries)
{
    // One map is changed step by step: no default at all, then 1, then 2. The first two both read
    // "Normal", and only a count above 1 becomes "2in1".
    IppAttributeMap printer = Printer(true, false);
    EXPECT_EQ(MultiplePage::GetNUpDefaultOption(printer), "Normal");
    printer.insert_or_assign("number-up-default", V::CreateInteger(1));
    EXPECT_EQ(MultiplePage::GetNUpDefaultOption(printer), "Normal");
    printer.insert_or_assign("number-up-default", V::CreateInteger(2));
    EXPECT_EQ(MultiplePage::GetNUpDefaultOption(printer), "2in1");
    EXPECT_TRUE(MultiplePage::IsNUpAllDocumentsContiguouslySupported(printer));
    EXPECT_FALSE(MultiplePage::IsNUpPresentationDirectionSupported(printer));
    EXPECT_EQ(MultiplePage::GetPosterPrintDefaultOption(), "SheetsPerPage1");
}

} // namespace
