/*
 * Checks how the chosen print options become the layers of the information area's picture. Each
 * test first sets the printer kind through the process-wide PrintTicket, then feeds feature and
 * option pairs to an InformationAreaIcon and reads back layer names or image sources. The kind has
 * to be set before the icon is asked, because the same options can give different layers on an
 * inkjet and on a laser. Values are stored without complaint, and unusable ones fail only when the
 * picture is composed.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/ViewModels/InformationAreaIcon.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"

namespace Lumetra::ViewModels {
namespace {

using Options = std::vector<std::pair<std::string, std::any>>;

// A session over the fixture's ticket, whose printer knows borderless printing:
// an inkjet model.
class InkjetSession final : public Models::ISettingsSession
{
  public:
    // Builds the default ticket from a pair of capability files among the fixtures, so no printer
    // is needed. The ticket is made once, and SessionPrintTicket hands out that same shared object
    // on each call.
    InkjetSession()
    {
        const auto dir = Lumetra::Testing::FixturesDir() / "tickets";
        const auto pdc = Platform::Xml::XmlDocument::FromFile(dir / "final-pdc.xml");
        const auto pdr = Platform::Xml::XmlDocument::FromFile(dir / "final-pdr.xml");
        m_ticket = Platform::Printing::CreateDefaultTicket(Platform::Printing::LoadCapabilities(pdc, &pdr));
    }
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> SessionPrintTicket() override { return m_ticket; }
    bool IsUserDefaultPrintTicket() const override { return true; }
    std::string PrinterName() const override { return "Inkjet"; }
    // Drops the update, so the ticket stays as the constructor built it.
    void UpdatePrintTicket(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>&) override {}

  private:
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> m_ticket;
};

class InformationAreaIconTest : public ::testing::Test
{
  protected:
    // PrintTicket is a singleton that outlives the fixture; without the reset a later test would
    // begin with this test's inkjet session.
    void TearDown() override { Models::PrintTicket::GetInstance().Reset(); }

    // The window's ticket is an inkjet's, or (without a ticket) a laser's.
    void UsePrinter(bool inkjet)
    {
        // Rows of both kinds follow one another in one test, and a laser is represented by having
        // no ticket, so the ticket of the row before has to go first.
        Models::PrintTicket::GetInstance().Reset();
        if (inkjet) {
            Models::PrintTicket::GetInstance().SetPrintTicket(std::make_shared<InkjetSession>());
        }
        // Confirms the kind before any layer is compared. A failure here ends only this helper and
        // not the test that called it.
        ASSERT_EQ(Models::PrintTicket::GetInstance().IsInkModel(), inkjet);
    }

    // Begins with a fresh icon for each call, so no option carries over from one row to the next.
    // Options are applied in list order, and a feature given twice would keep its later value.
    static InformationAreaIcon With(const Options& options)
    {
        InformationAreaIcon icon;
        for (const auto& [feature, option] : options) {
            icon.UpdateFeatureOption(feature, option);
        }
        return icon;
    }

    // A member of the fixture, so it is in place before the test body and still there while
    // TearDown runs.
    Testing::ScopedDataHome home;
};

// The any must hold a std::string: a bare literal would be stored as const char*, a different type
// to any_cast.
std::any Text(const char* option)
{
    return std::string(option);
}

TEST_F(InformationAreaIconTest, LayerNamesFollowTheOptionsAndThePrinterKind)
{
    struct Row
    {
        const char* Case;
        // Decides the Eco layer in particular: draft quality brings it on an inkjet only, toner
        // save on a laser only.
        bool Inkjet;
        // Features left out take a default: portrait, mono and one page. A missing paper type
        // leaves its part of the name empty, hence the names that begin with an underscore.
        Options Given;
        // The parts are paper or document type, orientation, colour, binding if there is one, then
        // pages. Nine and sixteen pages share the four-page drawing, so "9in1" with "BottomLeft"
        // gives "_Portrait_Mono_4in1R".
        const char* Document;
        // Empty while the sheet has one page, one side and no poster. Unlike the document layer it
        // keeps the true page count, as in "9in1RB". A poster's sheet count becomes a square grid:
        // "SheetsPerPage9" gives "1in3x3" and "SheetsPerPage4" gives "1in2x2".
        const char* Frame;
        // Depends on the orientation and the saving option alone, so it can be present while Frame
        // is empty.
        const char* Eco;
    };
    // Bindings are named by edge length and side, so the same side changes its name with the
    // orientation: left is the short edge in landscape ("ShortEdgeL"), while bottom is the short
    // edge in portrait ("ShortEdgeB"). Without a bind type portrait takes "LongEdgeL" and
    // landscape "LongEdgeT"; two pages on a portrait sheet turn it, which makes the left edge the
    // short one. A booklet uses its own binding names and stays at "2in1" even when "4in1" is
    // chosen.
    const Row rows[] = {
        {"nothing known", false, {}, "_Portrait_Mono_1in1", "", ""},
        {"plain paper, laser, one page, single-sided",
         false,
         {{"PageMediaType", Text("Plain")},
          {"PageOrientation", Text("Portrait")},
          {"JobNUpAllDocumentsContiguously", Text("Normal")},
          {"JobDuplexBooklet", Text("None")},
          {"PageOutputColor", Text("Monochrome")}},
         "Document_Portrait_Mono_1in1", "", ""},
        {"photo paper, inkjet, landscape, colour, bound left, four pages",
         true,
         {{"PageMediaType", Text("PhotographicGlossy")},
          {"PageOrientation", Text("Landscape")},
          {"PageOutputColor", Text("Color")},
          {"JobDuplexBooklet", Text("Duplex")},
          {"JobDuplexBookletBindType", Text("BindLeft")},
          {"JobNUpAllDocumentsContiguously", Text("4in1")}},
         "Photo_Landscape_Color_ShortEdgeL_4in1L", "Frame_Landscape_ShortEdgeL_4in1LR", ""},
        {"plain paper on an inkjet is a document",
         true,
         {{"PageMediaType", Text("QvPlainHagakiAddress")}},
         "Document_Portrait_Mono_1in1", "", ""},
        {"the document type comes before the media type",
         true,
         {{"JobDocumentType", Text("DocumentPhoto")}, {"PageMediaType", Text("Plain")}},
         "DocPhoto_Portrait_Mono_1in1", "", ""},
        {"two pages, no direction, portrait",
         false,
         {{"JobNUpAllDocumentsContiguously", Text("2in1")}, {"PageOrientation", Text("Portrait")}},
         "_Portrait_Mono_2in1L", "Frame_Portrait_2in1LR", ""},
        {"two pages in landscape ignore the direction",
         false,
         {{"JobNUpAllDocumentsContiguously", Text("2in1")},
          {"PageOrientation", Text("Landscape")},
          {"JobNUpPresentationDirection", Text("LeftBottom")}},
         "_Landscape_Mono_2in1T", "Frame_Landscape_2in1TB", ""},
        {"two pages right to left in portrait",
         false,
         {{"JobNUpAllDocumentsContiguously", Text("2in1")}, {"JobNUpPresentationDirection", Text("LeftBottom")}},
         "_Portrait_Mono_2in1R", "Frame_Portrait_2in1RL", ""},
        {"two pages top to bottom in portrait",
         false,
         {{"JobNUpAllDocumentsContiguously", Text("2in1")}, {"JobNUpPresentationDirection", Text("TopBottom")}},
         "_Portrait_Mono_2in1T", "Frame_Portrait_2in1TB", ""},
        {"nine pages down then left",
         false,
         {{"JobNUpAllDocumentsContiguously", Text("9in1")}, {"JobNUpPresentationDirection", Text("BottomLeft")}},
         "_Portrait_Mono_4in1R", "Frame_Portrait_9in1RB", ""},
        {"sixteen pages down then right",
         false,
         {{"JobNUpAllDocumentsContiguously", Text("16in1")},
          {"JobNUpPresentationDirection", Text("BottomRight")}},
         "_Portrait_Mono_4in1L", "Frame_Portrait_16in1LB", ""},
        {"two-sided without a bind type",
         false,
         {{"JobDuplexBooklet", Text("Duplex")}, {"PageOrientation", Text("Portrait")}},
         "_Portrait_Mono_LongEdgeL_1in1", "Frame_Portrait_LongEdgeL_1in1", ""},
        {"two-sided without a bind type, two pages: the sheet is turned",
         false,
         {{"JobDuplexBooklet", Text("Duplex")},
          {"PageOrientation", Text("Portrait")},
          {"JobNUpAllDocumentsContiguously", Text("2in1")}},
         "_Portrait_Mono_ShortEdgeL_2in1L", "Frame_Portrait_ShortEdgeL_2in1LR", ""},
        {"two-sided landscape without a bind type binds the top",
         false,
         {{"JobDuplexBooklet", Text("Duplex")}, {"PageOrientation", Text("Landscape")}},
         "_Landscape_Mono_LongEdgeT_1in1", "Frame_Landscape_LongEdgeT_1in1", ""},
        {"two-sided bound at the bottom",
         false,
         {{"JobDuplexBooklet", Text("Duplex")}, {"JobDuplexBookletBindType", Text("BindBottom")}},
         "_Portrait_Mono_ShortEdgeB_1in1", "Frame_Portrait_ShortEdgeB_1in1", ""},
        {"a booklet without a bind type in landscape (a booklet prints two pages a sheet)",
         false,
         {{"JobDuplexBooklet", Text("Booklet")},
          {"PageOrientation", Text("Landscape")},
          {"JobNUpAllDocumentsContiguously", Text("2in1")}},
         "_Landscape_Mono_TopBinding_2in1", "Frame_Landscape_TopBinding_2in1", ""},
        {"a booklet with four pages chosen still prints two",
         false,
         {{"JobDuplexBooklet", Text("Booklet")}, {"JobNUpAllDocumentsContiguously", Text("4in1")}},
         "_Portrait_Mono_LeftBinding_2in1", "Frame_Portrait_LeftBinding_2in1", ""},
        {"a booklet turned over keeps its name with two pages",
         false,
         {{"JobDuplexBooklet", Text("Booklet")},
          {"JobDuplexBookletBindType", Text("BookletReverseFlip")},
          {"JobNUpAllDocumentsContiguously", Text("2in1")}},
         "_Portrait_Mono_RightBinding_2in1", "Frame_Portrait_RightBinding_2in1", ""},
        {"a poster of nine sheets",
         false,
         {{"JobNUpAllDocumentsContiguously", Text("SheetsPerPage9")}},
         "_Portrait_Mono_1in1", "Frame_Portrait_1in3x3", ""},
        {"a poster of four sheets",
         false,
         {{"JobNUpAllDocumentsContiguously", Text("SheetsPerPage4")}},
         "_Portrait_Mono_1in1", "Frame_Portrait_1in2x2", ""},
        {"draft on an inkjet saves ink",
         true,
         {{"PageOutputQuality", Text("Draft")}, {"PageOrientation", Text("Landscape")}},
         "_Landscape_Mono_1in1", "", "Frame_Landscape_eco"},
        {"draft on a laser saves nothing", false, {{"PageOutputQuality", Text("Draft")}}, "_Portrait_Mono_1in1", "",
         ""},
        {"toner save on a laser", false, {{"JobTonerSaveMode", true}}, "_Portrait_Mono_1in1", "",
         "Frame_Portrait_eco"},
        {"toner save off", false, {{"JobTonerSaveMode", false}}, "_Portrait_Mono_1in1", "", ""},
        {"toner save on an inkjet saves nothing", true, {{"JobTonerSaveMode", true}}, "_Portrait_Mono_1in1", "",
         ""},
        {"colour", false, {{"PageOutputColor", Text("Color")}}, "_Portrait_Color_1in1", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        UsePrinter(row.Inkjet);
        const InformationAreaIcon icon = With(row.Given);
        EXPECT_EQ(icon.GetIconFileName("Document"), row.Document);
        EXPECT_EQ(icon.GetIconFileName("Frame"), row.Frame);
        EXPECT_EQ(icon.GetIconFileName("Eco"), row.Eco);
        // A layer name the icon does not know gives an empty name and no error.
        EXPECT_EQ(icon.GetIconFileName("Shadow"), "");

        // The drawn layers in order, bottom first.
        std::vector<std::string> expected;
        // Derives the sources from the same row, skipping empty names. Toner save on a laser, for
        // example, expects two: "_Portrait_Mono_1in1" below and "Frame_Portrait_eco" above it. The
        // comparison covers the order too, since a swapped pair would paint the frame under the
        // document.
        for (const char* name : {row.Document, row.Frame, row.Eco}) {
            if (*name != '\0') {
                expected.push_back(std::string("ms-appx:///Assets/InformationArea/") + name + ".svg");
            }
        }
        EXPECT_EQ(icon.GetIconSources(), expected);
    }
}

TEST_F(InformationAreaIconTest, KeepsOnlyTheFeaturesOfThePictureAndTheirLastOption)
{
    UsePrinter(false);
    InformationAreaIcon icon;
    // Compared as a whole, order included, so a feature added to the picture has to be added here
    // at the same place.
    EXPECT_EQ(icon.GetIconSourceFeatureList(),
              (std::vector<std::string>{"JobDocumentType", "PageMediaType", "PageOrientation", "PageOutputColor",
                                        "JobNUpAllDocumentsContiguously", "JobNUpPresentationDirection",
                                        "PagePoster", "JobDuplexBooklet", "JobDuplexBookletBindType",
                                        "PageOutputQuality", "JobTonerSaveMode"}));
    EXPECT_TRUE(icon.IsIconSourceFeature("PageOrientation"));
    EXPECT_FALSE(icon.IsIconSourceFeature("PageMediaSize"));

    // A feature outside the list is dropped silently. The orientation is on the list, yet it is
    // missing from the dictionary until an option has been given for it.
    icon.UpdateFeatureOption("PageMediaSize", Text("ISOA4"));
    EXPECT_FALSE(icon.IsInFeatureOptionDictionary("PageMediaSize"));
    EXPECT_FALSE(icon.IsInFeatureOptionDictionary("PageOrientation"));

    icon.UpdateFeatureOption("PageOrientation", Text("Landscape"));
    EXPECT_TRUE(icon.IsInFeatureOptionDictionary("PageOrientation"));
    // Stores the option and composes in one call: the new "Portrait" replaces "Landscape" from the
    // line before, and the returned sources already show it.
    const auto sources = icon.UpdateIcon("PageOrientation", Text("Portrait"));
    EXPECT_EQ(sources, (std::vector<std::string>{"ms-appx:///Assets/InformationArea/_Portrait_Mono_1in1.svg"}));
    // An empty value counts as no option.
    icon.UpdateFeatureOption("PageOrientation", std::any());
    EXPECT_EQ(icon.GetIconFileName("Document"), "_Portrait_Mono_1in1");
}

TEST_F(InformationAreaIconTest, AValueOfTheWrongKindFailsTheComposition)
{
    UsePrinter(false);
    // The first two rows hold the wrong type, the last two have the right type but no usable
    // number. In "SheetsPerPage4b" the leading 4 is not enough; the whole rest of the name must be
    // a number.
    const std::pair<const char*, Options> rows[] = {
        {"text for the toner-save flag", {{"JobTonerSaveMode", Text("On")}}},
        {"a flag for an option", {{"PageOrientation", true}}},
        {"a poster without a number", {{"JobNUpAllDocumentsContiguously", Text("SheetsPerPageX")}}},
        {"a poster with a rest after the number", {{"JobNUpAllDocumentsContiguously", Text("SheetsPerPage4b")}}},
    };
    for (const auto& [name, options] : rows) {
        SCOPED_TRACE(name);
        // Stands outside the throw check on purpose of order: storing the value must succeed, and
        // only composing may fail.
        const InformationAreaIcon icon = With(options);
        // One exception type covers both a wrong type and a bad number. A plain any_cast failure
        // would not match, as std::bad_any_cast does not derive from std::invalid_argument.
        EXPECT_THROW(icon.GetIconSources(), std::invalid_argument);
    }
}

} // namespace
} // namespace Lumetra::ViewModels
