// What the converter reads: the ticket's settings, the printer's output
// attributes with the device capabilities' PWG raster types, and the
// resolution and type it chooses from them.
#include <gtest/gtest.h>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Pdl/JobInputs.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Printing/PrintTicketTestSupport.h"

namespace {

using namespace Platform::Pdl;
using Platform::Ipp::IppAttributeValue;
using Lumetra::Testing::PskUri;

// The ASSERT checks return from this helper only, so after a failed lookup the calling test goes
// on with the option unchanged and the failure recorded. Both lookups must come first, because
// SetSelectedOption is called through the feature and takes the option object, not its name.
void Select(Platform::Printing::WorkflowPrintTicket& ticket, const char* feature, const char* option)
{
    auto found = ticket.GetFeature(feature, PskUri);
    ASSERT_TRUE(found) << feature;
    auto chosen = found->GetOption(option, PskUri);
    ASSERT_TRUE(chosen) << option;
    found->SetSelectedOption(chosen);
}

TEST(JobInputs, ReadsTheTicketSettings)
{
    auto ticket = Platform::Printing::CreateDefaultTicket(Lumetra::Testing::TicketModel("a4-mono-laser"));
    JobSettings defaults = ReadJobSettings(*ticket);
    // Sizes are in micrometres, so A4 at 210 x 297 mm reads as 210000 x 297000.
    EXPECT_EQ(defaults.mediaWidthUm, 210000);
    EXPECT_EQ(defaults.mediaHeightUm, 297000);
    EXPECT_EQ(defaults.duplex, Duplex::OneSided);
    EXPECT_EQ(defaults.copies, 1);
    EXPECT_TRUE(defaults.collated);
    EXPECT_FALSE(defaults.reverseOrder);
    EXPECT_EQ(defaults.resolutionX, 600);
    EXPECT_EQ(defaults.resolutionY, 600);
    EXPECT_EQ(defaults.outputColor, "Monochrome");
    EXPECT_EQ(defaults.outputColorNamespace, PskUri);

    // The same ticket is edited and read a second time. Each choice differs from the default
    // checked above, so a setting that ReadJobSettings ignored would still show its old value.
    Select(*ticket, "PageMediaSize", "NorthAmericaLetter");
    Select(*ticket, "JobDuplexAllDocumentsContiguously", "TwoSidedShortEdge");
    Select(*ticket, "DocumentCollate", "Uncollated");
    Select(*ticket, "JobPageOrder", "Reverse");
    Select(*ticket, "PageOrientation", "ReverseLandscape");
    // The number of copies is a ticket parameter, not a feature with options, so it is set by
    // value and not through Select.
    ticket->SetParameterInitializerAsInteger("JobCopiesAllDocuments", PskUri, 3);
    JobSettings changed = ReadJobSettings(*ticket);
    // Letter is 8.5 x 11 inches, and at 25400 micrometres to the inch that is 215900 x 279400.
    EXPECT_EQ(changed.mediaWidthUm, 215900);
    EXPECT_EQ(changed.mediaHeightUm, 279400);
    EXPECT_EQ(changed.duplex, Duplex::TwoSidedShortEdge);
    EXPECT_EQ(changed.copies, 3);
    EXPECT_FALSE(changed.collated);
    EXPECT_TRUE(changed.reverseOrder);
    EXPECT_EQ(changed.orientation, "ReverseLandscape");
}

// A custom size names its width and height through the size parameters.
TEST(JobInputs, ReadsACustomSizeFromItsParameters)
{
    auto ticket = Platform::Printing::CreateDefaultTicket(Lumetra::Testing::TicketModel("final"));
    Select(*ticket, "PageMediaSize", "CustomMediaSize");
    // 100 x 150 mm. The two values differ so that a swapped width and height would fail the test.
    ticket->SetParameterInitializerAsInteger("PageMediaSizeMediaSizeWidth", PskUri, 100000);
    ticket->SetParameterInitializerAsInteger("PageMediaSizeMediaSizeHeight", PskUri, 150000);
    const JobSettings settings = ReadJobSettings(*ticket);
    EXPECT_EQ(settings.mediaWidthUm, 100000);
    EXPECT_EQ(settings.mediaHeightUm, 150000);
}

TEST(JobInputs, ReadsTheOutputAttributesAndTheCapabilitiesRasterTypes)
{
    // The two resolutions use different units on purpose, the second being given in dots per
    // centimetre.
    Platform::Ipp::IppAttributeMap attributes{
        {"document-format-supported", IppAttributeValue::CreateMimeMediaArray({"application/pdf", "image/pwg-raster"})},
        {"pwg-raster-document-resolution-supported",
         IppAttributeValue::CreateResolutionArray({{300, 300}, {236, 236, Platform::Ipp::IppResolutionUnit::DotsPerCentimeter}})},
        {"pwg-raster-document-type-supported", IppAttributeValue::CreateKeywordArray({"black_1", "black_8"})},
        {"pclm-strip-height-preferred", IppAttributeValue::CreateInteger(32)},
        {"pclm-compression-method-preferred", IppAttributeValue::CreateKeywordArray({"jpeg", "flate"})},
    };
    const auto pdc = Lumetra::Testing::TicketFixture("a4-mono-laser-pdc.xml").GetXml();
    const auto caps = ReadOutputCaps(attributes, pdc);
    EXPECT_EQ(caps.documentFormats.size(), 2u);
    // The count is asserted before entry 1 is read, since indexing past the end of a vector is
    // undefined.
    ASSERT_EQ(caps.pwgResolutions.size(), 2u);
    // 236 dots per centimetre times 2.54 is 599.44 dots per inch, which is kept as the whole
    // number 599.
    EXPECT_EQ(caps.pwgResolutions[1], (PrinterOutputCaps::Resolution{599, 599}));
    // The attribute map above names no sheet back, so this value does not come from it.
    EXPECT_EQ(caps.pwgSheetBack, "normal");
    EXPECT_EQ(caps.pclmStripHeight, 32);
    ASSERT_EQ(caps.pdcRasterTypes.size(), 2u);
    EXPECT_EQ(caps.pdcRasterTypes[1].colorName, "Grayscale");
    EXPECT_EQ(caps.pdcRasterTypes[1].colorNamespace, PskUri);
    // The type keeps the spelling of the capabilities, with a capital S. ChooseRasterType is what
    // brings it together with the lower-case names of the printer's list.
    EXPECT_EQ(caps.pdcRasterTypes[1].type, "Sgray_8");
    // Capabilities that are not well-formed XML give an empty list of types and no exception, so
    // the attributes alone still yield a result.
    EXPECT_TRUE(ReadOutputCaps(attributes, "<not xml").pdcRasterTypes.empty());
}

TEST(JobInputs, ChoosesResolutionAndRasterType)
{
    using R = PrinterOutputCaps::Resolution;
    struct ResolutionCase
    {
        // Empty stands for a ticket that names no resolution. The loop gives the same value to
        // both axes.
        std::optional<int> asked;
        std::vector<R> supported;
        R expected;
    };
    // A listed resolution is taken as asked. 720 is not listed and gives 600, which is 120 away
    // where 1200 is 480 away. With nothing asked, the 1200 entry is chosen over 2400, and an empty
    // list gives 300 x 300 even though 600 was asked for.
    const ResolutionCase resolutions[] = {
        {600, {{300, 300}, {600, 600}}, {600, 600}},
        {1200, {{300, 300}, {600, 600}, {1200, 1200}}, {1200, 1200}},
        {720, {{300, 300}, {600, 600}, {1200, 1200}}, {600, 600}},
        {{}, {{1200, 1200}, {2400, 2400}}, {1200, 1200}},
        {600, {}, {300, 300}},
    };
    for (const auto& c : resolutions) {
        JobSettings settings;
        settings.resolutionX = c.asked;
        settings.resolutionY = c.asked;
        EXPECT_EQ(ChooseResolution(settings, c.supported), c.expected) << c.asked.value_or(0);
    }

    struct TypeCase
    {
        std::string colour;
        std::vector<std::string> listed;
        // An empty string means that the capabilities get no entry at all.
        std::string pdcType;  // for Grayscale
        std::string expected;
    };
    // In the first row Sgray_8 from the capabilities matches sgray_8 in the list despite the
    // capital, and the list's spelling is returned. The last two rows have no list to choose from,
    // so the colour alone decides: srgb_8 for Color and sgray_8 for Monochrome.
    const TypeCase types[] = {
        {"Grayscale", {"black_1", "sgray_8"}, "Sgray_8", "sgray_8"},
        {"Grayscale", {"black_1", "black_8"}, "Sgray_8", "black_8"},      // the capabilities' grey as black_8
        {"Grayscale", {"black_1"}, "Sgray_8", "black_1"},                 // then the fallbacks
        {"Color", {"sgray_8", "srgb_8"}, "Sgray_8", "srgb_8"},             // no capabilities entry for colour
        {"Monochrome", {"srgb_8", "black_8"}, "", "black_8"},
        {"Color", {}, "", "srgb_8"},
        {"Monochrome", {}, "", "sgray_8"},
    };
    for (const auto& c : types) {
        JobSettings settings;
        settings.outputColor = c.colour;
        settings.outputColorNamespace = PskUri;
        PrinterOutputCaps caps;
        caps.pwgTypes = c.listed;
        if (!c.pdcType.empty()) {
            // The entry is for Grayscale whatever colour the case asks for, which is why the Color
            // row with Sgray_8 finds no match here and falls back to srgb_8.
            caps.pdcRasterTypes = {{PskUri, "Grayscale", c.pdcType}};
        }
        EXPECT_EQ(ChooseRasterType(settings, caps), c.expected) << c.colour;
    }
}

}  // namespace
