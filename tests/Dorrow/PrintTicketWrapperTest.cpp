/*
 * Feeds print tickets built from strings to PrintTicketWrapper and checks the result from three
 * sides. The first test asks the typed readers, such as Copies and IsCollated, about many small
 * tickets; the second looks at the node tree itself; the third covers input that the constructor
 * must reject. Small helpers supply the shared root element and the common features, so each case
 * shows only the markup it is about.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Dorrow/PrintTicketWrapper.h"

using Dorrow::PrintTicketWrapper;

namespace {

// The body is pasted in unescaped, so it must be well-formed and use only the prefixes declared on
// this root. The ns1 prefix is bound to a different namespace for the case where a familiar
// keyword must not match.
std::string Ticket(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\""
           " xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\""
           " xmlns:ns1=\"http://example.com/other\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " version=\"1\">" +
           body + "</psf:PrintTicket>";
}

// Both arguments carry their own prefix, which lets a case put a known keyword under a foreign
// one. The choice sits in the option's name attribute, not in element text.
std::string Feature(const std::string& name, const std::string& option)
{
    return "<psf:Feature name=\"" + name + "\"><psf:Option name=\"" + option + "\"/></psf:Feature>";
}

// The text is inserted as given, so callers can also pass blanks, signs, words or numbers that are
// too large.
std::string Copies(const std::string& text)
{
    return "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">" +
           text + "</psf:Value></psf:ParameterInit>";
}

} // namespace

TEST(PrintTicketWrapperTest, ReadersAnswerFromTheFirstMatchingTopLevelNode)
{
    struct Case
    {
        // Printed with a failed check, since all rows share the same four expectations.
        const char* what;
        std::string body;
        bool collated;
        int copies;
        bool twoSided;
        bool landscape;
    };
    // A ticket that doesn't mention a setting gives false, or 1 for copies, so each row differs
    // from false, 1, false, false only where its markup should be noticed. For example, " +12"
    // gives 12 copies, while a 5 typed as a string is passed over and leaves 1.
    const Case cases[] = {
        {"empty ticket", "", false, 1, false, false},
        {"three copies", Copies("3"), false, 3, false, false},
        {"zero copies count as one", Copies("0"), false, 1, false, false},
        {"copies with blanks and a sign", Copies(" +12"), false, 12, false, false},
        {"collated", Feature("psk:DocumentCollate", "psk:Collated"), true, 1, false, false},
        {"uncollated", Feature("psk:DocumentCollate", "psk:Uncollated"), false, 1, false, false},
        {"short-edge duplex", Feature("psk:JobDuplexAllDocumentsContiguously", "psk:TwoSidedShortEdge"),
         false, 1, true, false},
        {"one-sided", Feature("psk:JobDuplexAllDocumentsContiguously", "psk:OneSided"), false, 1, false,
         false},
        {"duplex feature without an option",
         "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\"></psf:Feature>", false, 1, false,
         false},
        {"landscape", Feature("psk:PageOrientation", "psk:Landscape"), false, 1, false, true},
        {"reversed landscape is not landscape", Feature("psk:PageOrientation", "psk:ReverseLandscape"), false,
         1, false, false},
        {"keywords of another prefix",
         Feature("ns1:DocumentCollate", "psk:Collated") +
             "<psf:ParameterInit name=\"ns1:JobCopiesAllDocuments\"><psf:Value "
             "xsi:type=\"xsd:integer\">4</psf:Value></psf:ParameterInit>",
         false, 1, false, false},
        {"the first of two features counts",
         Feature("psk:DocumentCollate", "psk:Collated") + Feature("psk:DocumentCollate", "psk:Uncollated"),
         true, 1, false, false},
        {"copies typed as text are not read",
         "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
         "xsi:type=\"xsd:string\">5</psf:Value>"
         "</psf:ParameterInit>",
         false, 1, false, false},
        {"a feature written as an empty element does not take its neighbour's option",
         "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\"/>" +
             Feature("psk:DocumentCollate", "psk:Collated"),
         true, 1, false, false},
        {"scored properties and nested features are read past",
         "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"><psf:ScoredProperty "
         "name=\"psk:MediaSizeWidth\"><psf:Value "
         "xsi:type=\"xsd:integer\">210000</psf:Value></psf:ScoredProperty>"
         "</psf:Option></psf:Feature>" +
             Feature("psk:PageOrientation", "psk:Landscape") + Copies("2"),
         false, 2, false, true},
    };
    for (const Case& c : cases) {
        // Parsing happens in the constructor, so a row that throws ends the test and the rows
        // after it are not checked.
        const PrintTicketWrapper ticket(Ticket(c.body));
        EXPECT_EQ(ticket.IsCollated(), c.collated) << c.what;
        EXPECT_EQ(ticket.Copies(), c.copies) << c.what;
        EXPECT_EQ(ticket.IsTwoSided(), c.twoSided) << c.what;
        EXPECT_EQ(ticket.IsLandscape(), c.landscape) << c.what;
    }
    // A wrapper made without any ticket text gives the same default as an empty ticket.
    EXPECT_EQ(PrintTicketWrapper().Copies(), 1);
}

TEST(PrintTicketWrapperTest, TheTreeKeepsNamesSelectedOptionsAndScoredProperties)
{
    const PrintTicketWrapper ticket(
        Ticket("<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"><psf:ScoredProperty "
               "name=\"psk:MediaSizeWidth\"><psf:Value "
               "xsi:type=\"xsd:integer\">210000</psf:Value></psf:ScoredProperty>"
               "</psf:Option></psf:Feature><psf:Property name=\"psk:Ignored\"/>" +
               Copies("7")));
    // The Property element between the two makes no node, so the copies parameter is at index 1.
    // The assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(ticket.Nodes().size(), 2u);
    const PrintTicketWrapper::Node& media = ticket.Nodes()[0];
    EXPECT_EQ(media.kind, PrintTicketWrapper::NodeKind::Feature);
    EXPECT_EQ(media.name, "psk:PageMediaSize");
    // For a feature, valueText is the name of the selected option; for the parameter further down,
    // it is the text of its Value element.
    EXPECT_EQ(media.valueText, "psk:ISOA4");
    // The option gets no node of its own: its kind and prefix are stored on the feature, and the
    // scored property inside it becomes the feature's sub-node.
    EXPECT_EQ(media.childKind, PrintTicketWrapper::NodeKind::Option);
    EXPECT_EQ(media.childPrefix, "psf");
    ASSERT_EQ(media.subNodes.size(), 1u);
    EXPECT_EQ(media.subNodes[0].name, "psk:MediaSizeWidth");
    EXPECT_EQ(media.subNodes[0].integerValue, 210000);
    const PrintTicketWrapper::Node& copies = ticket.Nodes()[1];
    EXPECT_EQ(copies.kind, PrintTicketWrapper::NodeKind::ParameterInit);
    EXPECT_EQ(copies.childKind, PrintTicketWrapper::NodeKind::Value);
    EXPECT_EQ(copies.valueText, "7");
    EXPECT_EQ(copies.integerValue, 7);
    // An unknown element name also maps to Value, so that kind alone doesn't prove that a Value
    // element was read.
    EXPECT_EQ(PrintTicketWrapper::KindOf("Unknown"), PrintTicketWrapper::NodeKind::Value);
}

TEST(PrintTicketWrapperTest, UnreadableTicketsAreRefusedWithTheReason)
{
    try {
        PrintTicketWrapper ticket(Ticket(Copies("many")));
        // Reached only if the constructor returns; an exception of another type would leave the
        // try block and fail the test as well.
        ADD_FAILURE() << "read an integer without digits";
    } catch (const std::invalid_argument& failure) {
        // The message is compared whole. Standard libraries word their stoi errors differently, so
        // passing on the message of whichever one is in use could break this check.
        EXPECT_STREQ(failure.what(), "invalid stoi argument");
    }
    try {
        // One more than 2147483647, the largest 32-bit signed value.
        PrintTicketWrapper ticket(Ticket(Copies("2147483648")));
        ADD_FAILURE() << "read an integer beyond 32 bits";
    } catch (const std::out_of_range& failure) {
        EXPECT_STREQ(failure.what(), "stoi argument out of range");
    }
    // The smallest 32-bit value is still readable, and unlike zero it is not turned into one copy.
    // It is written as a subtraction because 2147483648 doesn't fit in an int before the minus
    // sign is applied.
    EXPECT_EQ(PrintTicketWrapper(Ticket(Copies("-2147483648"))).Copies(), -2147483647 - 1);
    // The start tag is never closed; any exception type will do here, as only the refusal matters.
    EXPECT_ANY_THROW(PrintTicketWrapper("<psf:PrintTicket"));
    // A document type (which could declare entities) is refused outright.
    EXPECT_ANY_THROW(PrintTicketWrapper("<!DOCTYPE t [<!ENTITY x \"3\">]><t><Feature name=\"a\"/></t>"));
}
