/*
 * Checks the imageable page area that a ticket's capabilities work out from the selected size, the
 * borderless choice, the orientation and the two initializers of the custom size. The first test
 * makes a fresh default ticket per table row, applies the row's choices, asks for the capabilities
 * and compares six numbers twice: in the returned struct and in the capabilities' XML. The second
 * test takes a ticket that selects nothing and expects zeros, while the features of its
 * capabilities still answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "PrintTicketTestSupport.h"

using namespace Platform::Printing;
using namespace Lumetra::Testing;

namespace {

// A failed ASSERT returns from this helper and not from the test that calls it. The failure is
// recorded, but the caller goes on with the ticket's earlier selection.
void Select(const std::shared_ptr<WorkflowPrintTicket>& ticket, const char* feature, const char* option)
{
    auto f = ticket->GetFeature(feature, PskUri);
    ASSERT_NE(f, nullptr) << feature;
    auto o = f->GetOption(option, PskUri);
    ASSERT_NE(o, nullptr) << option;
    f->SetSelectedOption(o);
}

// A value of psk:PageImageableSize read as the layout code reads it: children
// found by the value of their first attribute, texts parsed as integers.
int64_t ReadImageable(const Platform::Xml::XmlDocument& document, const std::string& name)
{
    const std::string ns = "xmlns:psf='" + std::string(PsfUri) + "'";
    // The // step finds the property at any depth below PageImageableSize, so one query serves
    // direct and nested values. The psf prefix is bound through ns, but psk: is compared as plain
    // attribute text, so the document has to write exactly that prefix.
    auto node =
        document.SelectSingleNodeNS("/psf:PrintCapabilities/psf:Property[@name='psk:PageImageableSize']//"
                                    "psf:Property[@name='psk:" +
                                        name + "']/psf:Value",
                                    ns);
    // ASSERT cannot be used in a function that returns a value. The -1 returned instead differs
    // from every expected number in the table, since those are zero or more.
    EXPECT_TRUE(node) << name;
    return node ? std::stoll(node.InnerText()) : -1;
}

} // namespace

TEST(PrintTicketCapabilitiesTest, PageImageableSizeFollowsSizeBorderlessAndOrientation)
{
    struct Case
    {
        const char* size;
        const char* borderless;
        const char* orientation;
        int32_t customWidth; // 0: not the custom size
        int32_t customHeight;
        // Page width and height, origin from the left and the top, then the extent. Letter in
        // portrait leaves 215900 - 3000 - 7000 = 205900 by 279400 - 5000 - 8000 = 266400. Turning
        // the page picks other margins for the origin: bottom and left (8000, 3000) for Landscape,
        // top and right (5000, 7000) for ReverseLandscape, right and bottom (7000, 8000) for
        // ReversePortrait.
        PageImageableSize expected;
    };
    // Letter has unequal margins: left 3000, top 5000, right 7000, bottom 8000.
    const Case cases[] = {
        {"ISOA4", "None", "Portrait", 0, 0, {210000, 297000, 4200, 4200, 201600, 288600}},
        {"ISOA4", "Borderless", "Portrait", 0, 0, {210000, 297000, 0, 0, 210000, 297000}},
        {"ISOA4", "None", "Landscape", 0, 0, {297000, 210000, 4200, 4200, 288600, 201600}},
        {"NorthAmericaLetter", "None", "Portrait", 0, 0, {215900, 279400, 3000, 5000, 205900, 266400}},
        {"NorthAmericaLetter", "None", "Landscape", 0, 0, {279400, 215900, 8000, 3000, 266400, 205900}},
        {"NorthAmericaLetter",
         "None",
         "ReverseLandscape",
         0,
         0,
         {279400, 215900, 5000, 7000, 266400, 205900}},
        {"NorthAmericaLetter", "None", "ReversePortrait", 0, 0, {215900, 279400, 7000, 8000, 205900, 266400}},
        // No borderless area for Letter: its portrait area stays.
        {"NorthAmericaLetter", "Borderless", "Portrait", 0, 0, {215900, 279400, 3000, 5000, 205900, 266400}},
        // The custom size: W and H from the initializers, margins from its properties.
        {"CustomMediaSize", "None", "Portrait", 100000, 150000, {100000, 150000, 1000, 2000, 96000, 144000}},
        {"CustomMediaSize", "None", "Landscape", 100000, 150000, {150000, 100000, 4000, 1000, 144000, 96000}},
    };
    const auto model = TicketModel("final");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.borderless + " " + c.orientation);
        // A new ticket for each case, so that no selection or custom size carries over from the
        // row before.
        auto ticket = CreateDefaultTicket(model);
        Select(ticket, "PageMediaSize", c.size);
        Select(ticket, "PageBorderless", c.borderless);
        Select(ticket, "PageOrientation", c.orientation);
        if (c.customWidth != 0) {
            ticket->SetParameterInitializerAsInteger("PageMediaSizeMediaSizeWidth", PskUri, c.customWidth);
            ticket->SetParameterInitializerAsInteger("PageMediaSizeMediaSizeHeight", PskUri, c.customHeight);
        }
        auto capabilities = ticket->GetCapabilities();
        const PageImageableSize& size = capabilities->ImageableSize();
        EXPECT_EQ(size.ImageableSizeWidth, c.expected.ImageableSizeWidth);
        EXPECT_EQ(size.ImageableSizeHeight, c.expected.ImageableSizeHeight);
        EXPECT_EQ(size.OriginWidth, c.expected.OriginWidth);
        EXPECT_EQ(size.OriginHeight, c.expected.OriginHeight);
        EXPECT_EQ(size.ExtentWidth, c.expected.ExtentWidth);
        EXPECT_EQ(size.ExtentHeight, c.expected.ExtentHeight);

        const auto document = capabilities->XmlNode();
        EXPECT_EQ(ReadImageable(document, "ImageableSizeWidth"), c.expected.ImageableSizeWidth);
        EXPECT_EQ(ReadImageable(document, "ImageableSizeHeight"), c.expected.ImageableSizeHeight);
        EXPECT_EQ(ReadImageable(document, "OriginWidth"), c.expected.OriginWidth);
        EXPECT_EQ(ReadImageable(document, "OriginHeight"), c.expected.OriginHeight);
        EXPECT_EQ(ReadImageable(document, "ExtentWidth"), c.expected.ExtentWidth);
        EXPECT_EQ(ReadImageable(document, "ExtentHeight"), c.expected.ExtentHeight);
    }
}

TEST(PrintTicketCapabilitiesTest, NoSelectedSizeGivesZeros)
{
    const auto model = TicketModel("final");
    // The root element alone, so there is no page size from which an area could be worked out.
    const auto ticket =
        ParseTicket(model, "<psf:PrintTicket xmlns:psf=\"" + std::string(PsfUri) + "\" version=\"1\"/>");
    auto capabilities = ticket->GetCapabilities();
    const PageImageableSize& size = capabilities->ImageableSize();
    EXPECT_EQ(size.ImageableSizeWidth, 0);
    EXPECT_EQ(size.ExtentHeight, 0);
    // The capabilities' features still answer, with the defaults selected.
    EXPECT_EQ(capabilities->PageMediaSizeFeature()->GetSelectedOption()->Name(), "ISOA4");
    EXPECT_EQ(capabilities->GetFeature("PageMediaType", PskUri), nullptr);
    EXPECT_EQ(capabilities->Name(), "PrintCapabilities");
}
