/*
 * Checks print tickets that are XML documents bound to a printer model: the default ticket,
 * lookups, setters, merging, validation and the exact text written. A test creates or parses a
 * ticket, changes it through feature and initializer objects or in the document itself, and reads
 * it back through small text helpers. Setters show in the document at once; a caller who edits the
 * document calls NotifyXmlChanged so that the ticket reads it again. Validate reports what needs
 * repair and leaves the ticket as it is, while MergeAndValidateTicket returns a repaired ticket
 * and leaves its inputs alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketParameterDefinition.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "PrintTicketTestSupport.h"

using namespace Platform::Printing;
using namespace Lumetra::Testing;

namespace {

// Turns a selection into one comparable string. A missing feature and a feature without a valid
// selection give different markers in angle brackets, which cannot be mistaken for option names.
// An unnamed option is shown by its display name behind "#", so the option for four pages per
// sheet reads "#4".
std::string SelectedName(const std::shared_ptr<WorkflowPrintTicket>& ticket, const char* name,
                         const char* uri)
{
    auto feature = ticket->GetFeature(name, uri);
    if (!feature) {
        return "<no feature>";
    }
    auto option = feature->GetSelectedOption();
    if (!option) {
        return "<no option>";
    }
    return option->Name().empty() ? "#" + option->DisplayName() : option->Name();
}

std::string InitializerText(const std::shared_ptr<WorkflowPrintTicket>& ticket, const char* name,
                            const char* uri)
{
    auto initializer = ticket->GetParameterInitializer(name, uri);
    if (!initializer) {
        return "<none>";
    }
    auto value = initializer->Value();
    return value ? value->GetValueAsString() : "<no value>";
}

// A ticket text with the engine's prefixes declared, around the given body.
std::string TicketText(const std::string& body)
{
    // The prefixes are declared on the root, so a body can use them without declarations of its
    // own; xsi and xsd serve the type attributes of values. A body with any other prefix must
    // declare it, or its names cannot be resolved. An empty body gives a ticket without features
    // or initializers.
    return std::string("<psf:PrintTicket version=\"1\""
                       " xmlns:psf=\"") +
           PsfUri + "\" xmlns:psk=\"" + PskUri + "\" xmlns:psk11=\"" + Psk11Uri + "\" xmlns:qvpsk=\"" +
           QvUri +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" +
           body + "</psf:PrintTicket>";
}

} // namespace

TEST(WorkflowPrintTicketTest, DefaultTicketSelectsDefaultsAndInitializesParameters)
{
    const auto ticket = CreateDefaultTicket(TicketModel("final"));
    EXPECT_EQ(SelectedName(ticket, "PageMediaSize", PskUri), "ISOA4");
    EXPECT_EQ(SelectedName(ticket, "PageCustomUnitType", QvUri), "UnitInch");
    // The selected option has no name, so the helper falls back to its display name, here one page
    // per sheet.
    EXPECT_EQ(SelectedName(ticket, "JobNUpAllDocumentsContiguously", PskUri), "#1");
    EXPECT_EQ(SelectedName(ticket, "PageMediaType", PskUri), "<no feature>"); // empty in the PDC

    EXPECT_EQ(InitializerText(ticket, "JobCopiesAllDocuments", PskUri), "1");
    EXPECT_EQ(InitializerText(ticket, "SmudgeLevel", QvUri), "3"); // default 5 clamped to 1..3
    // String parameters start with an initializer that holds an empty value, which is not the same
    // as having none.
    EXPECT_EQ(InitializerText(ticket, "JobTitle", QvUri), "");
    EXPECT_EQ(InitializerText(ticket, "JobPasscodeString", Psk11Uri), "");
    EXPECT_EQ(InitializerText(ticket, "ToneLevel", QvUri), "<none>"); // decimal: no initializer

    // Validate fills the report as well, so the report is read after it; an untouched default
    // ticket needs no repair.
    EXPECT_TRUE(ticket->Validate().Validated);
    EXPECT_TRUE(ticket->LastValidationReport().empty());
}

TEST(WorkflowPrintTicketTest, MembersAnswerPresentAndAbsentCases)
{
    const auto model = TicketModel("final");
    const auto ticket = CreateDefaultTicket(model);

    // GetFeature: null when absent from the capabilities, and when only in the ticket.
    EXPECT_EQ(ticket->GetFeature("PageMediaType", PskUri), nullptr);
    // Lookup is exact in both parts: the right name in another namespace finds nothing, and
    // neither does the right name in lower case.
    EXPECT_EQ(ticket->GetFeature("PageMediaSize", QvUri), nullptr);
    EXPECT_EQ(ticket->GetFeature("pagemediasize", PskUri), nullptr);
    const auto onlyInTicket = ParseTicket(
        model,
        TicketText("<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"psk:Plain\"/></psf:Feature>"));
    EXPECT_EQ(onlyInTicket->GetFeature("PageMediaType", PskUri), nullptr);
    EXPECT_EQ(onlyInTicket->GetFeature("PageMediaSize", PskUri), nullptr); // capabilities only

    // Fixed feature properties.
    ASSERT_NE(ticket->PageMediaSizeFeature(), nullptr);
    EXPECT_EQ(ticket->PageOrientationFeature()->Name(), "PageOrientation");
    EXPECT_EQ(ticket->JobPasscodeFeature()->XmlNamespace(), Psk11Uri);
    // A fixed property answers null for an absent feature, just as GetFeature does, so callers
    // must check it before use.
    EXPECT_EQ(ticket->DocumentDuplexFeature(), nullptr);

    // A new object on every call; options in capability order; one stable list.
    const auto size = ticket->GetFeature("PageMediaSize", PskUri);
    EXPECT_NE(size, ticket->GetFeature("PageMediaSize", PskUri));
    // Compares addresses, not contents: a reference to the list stays usable across calls on the
    // same feature object.
    EXPECT_EQ(&size->Options(), &size->Options());
    ASSERT_EQ(size->Options().size(), 3u);
    EXPECT_EQ(size->Options()[0]->Name(), "ISOA4");
    EXPECT_EQ(size->Options()[1]->Name(), "NorthAmericaLetter");
    EXPECT_EQ(size->Options()[2]->Name(), "CustomMediaSize");
    EXPECT_EQ(size->DisplayName(), "Paper size");
    EXPECT_EQ(size->SelectionType(), PrintTicketFeatureSelectionType::PickOne);

    // GetOption: by name and namespace; never an unnamed option.
    EXPECT_NE(size->GetOption("ISOA4", PskUri), nullptr);
    EXPECT_EQ(size->GetOption("ISOA4", QvUri), nullptr);
    EXPECT_EQ(size->GetOption("ISOA3", PskUri), nullptr);
    const auto nup = ticket->GetFeature("JobNUpAllDocumentsContiguously", PskUri);
    // Several options of this feature have no name, so an empty name could not tell them apart and
    // must find none of them.
    EXPECT_EQ(nup->GetOption("", ""), nullptr);

    // SetSelectedOption with an option of a second feature object of the same ticket.
    const auto other = ticket->GetFeature("PageMediaSize", PskUri);
    size->SetSelectedOption(other->GetOption("NorthAmericaLetter", PskUri));
    EXPECT_EQ(size->GetSelectedOption()->Name(), "NorthAmericaLetter");
    // Both objects look at the same ticket, so a selection made through one is seen through the
    // other without fetching it again.
    EXPECT_EQ(other->GetSelectedOption()->Name(), "NorthAmericaLetter");
    // ... of the capabilities, and of another ticket of the same printer.
    size->SetSelectedOption(ticket->GetCapabilities()->GetFeature("PageMediaSize", PskUri)->Options()[0]);
    EXPECT_EQ(SelectedName(ticket, "PageMediaSize", PskUri), "ISOA4");
    // An option of another feature, and null, are refused.
    const auto orientation = ticket->PageOrientationFeature();
    // Orientation options belong to a different feature. The check after the two refusals shows
    // that the earlier selection, ISOA4, was not disturbed.
    EXPECT_THROW(size->SetSelectedOption(orientation->Options()[1]), TicketError);
    EXPECT_THROW(size->SetSelectedOption(nullptr), TicketError);
    EXPECT_EQ(SelectedName(ticket, "PageMediaSize", PskUri), "ISOA4");

    // Unnamed options are selected by their scored properties.
    nup->SetSelectedOption(nup->Options()[2]);
    EXPECT_EQ(nup->GetSelectedOption()->DisplayName(), "4");
    // The very object from the option list comes back, so callers may compare pointers to find the
    // selected entry.
    EXPECT_EQ(nup->GetSelectedOption(), nup->Options()[2]);

    // Scored property values: namespace is part of the lookup; types.
    const auto a4 = size->GetOption("ISOA4", PskUri);
    // Sizes are in micrometres: 210000 is the 210 mm width of an A4 sheet.
    EXPECT_EQ(a4->GetScoredPropertyValue("MediaSizeWidth", PskUri)->GetValueAsInteger(), 210000);
    EXPECT_EQ(a4->GetScoredPropertyValue("MediaSizeWidth", PskUri)->Type(), PrintTicketValueType::Integer);
    EXPECT_EQ(a4->GetScoredPropertyValue("MediaSizeWidth", QvUri), nullptr);
    EXPECT_EQ(a4->GetPropertyValue("MediaSizeWidth", PskUri), nullptr); // scored, not a property
    // The four numbers are left, top, width and height. They fit the sheet with equal margins:
    // 4200 + 201600 + 4200 = 210000 across, and 4200 + 288600 + 4200 = 297000 down.
    const auto area = a4->GetPropertyValue("PortraitImageableSize", Psk12Uri);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Type(), PrintTicketValueType::String);
    EXPECT_EQ(area->GetValueAsString(), "4200,4200,201600,288600");
    // Text is not converted to a number on request; asking a string value for an integer throws.
    EXPECT_THROW(area->GetValueAsInteger(), TicketError);
    // The custom size has no fixed width. Its scored property refers to a parameter, so the value
    // is the parameter's name with type Unknown, and reading it as an integer throws.
    const auto customWidth =
        size->GetOption("CustomMediaSize", PskUri)->GetScoredPropertyValue("MediaSizeWidth", PskUri);
    EXPECT_EQ(customWidth->Type(), PrintTicketValueType::Unknown);
    EXPECT_EQ(customWidth->GetValueAsString(), "psk:PageMediaSizeMediaSizeWidth");
    EXPECT_THROW(customWidth->GetValueAsInteger(), TicketError);

    // Nodes: the option's elements in the capabilities document.
    const auto node = a4->XmlNode();
    ASSERT_TRUE(node);
    EXPECT_EQ(node.NodeName(), "psf:Option");
    EXPECT_EQ(node.GetAttribute("name"), "psk:ISOA4");
    const auto scored = a4->GetScoredPropertyNode("MediaSizeHeight", PskUri);
    ASSERT_TRUE(scored);
    EXPECT_EQ(scored.InnerText(), "297000");
    // Scored properties and plain properties are looked up apart for nodes as well as for values.
    EXPECT_FALSE(a4->GetPropertyNode("MediaSizeHeight", PskUri));
    EXPECT_EQ(size->XmlNode().GetAttribute("name"), "psk:PageMediaSize");
}

TEST(WorkflowPrintTicketTest, ParameterInitializersAndDefinitions)
{
    const auto ticket = CreateDefaultTicket(TicketModel("final"));

    // Set creates or replaces, and is visible at once.
    auto copies = ticket->SetParameterInitializerAsInteger("JobCopiesAllDocuments", PskUri, 5);
    EXPECT_EQ(copies->Value()->GetValueAsInteger(), 5);
    ticket->SetParameterInitializerAsInteger("JobCopiesAllDocuments", PskUri, 7);
    EXPECT_EQ(copies->Value()->GetValueAsInteger(), 7);
    ticket->SetParameterInitializerAsString("JobTitle", QvUri, "first");
    auto title = ticket->SetParameterInitializerAsString("JobTitle", QvUri, "second");
    EXPECT_EQ(title->Value()->GetValueAsString(), "second");
    EXPECT_EQ(title->Value()->Type(), PrintTicketValueType::String);
    // The caller passes a namespace, not a prefix; the ticket writes the prefix it has declared
    // for that namespace.
    EXPECT_EQ(title->XmlNode().GetAttribute("name"), "qvpsk:JobTitle");
    // A maker's parameter the capabilities do not define is kept until validated.
    ticket->SetParameterInitializerAsString("Unknown", QvUri, "x");
    EXPECT_EQ(InitializerText(ticket, "Unknown", QvUri), "x");
    // JobTitle exists only in the other namespace here, so the same local name with PskUri finds
    // nothing.
    EXPECT_EQ(ticket->GetParameterInitializer("JobTitle", PskUri), nullptr);

    // SetValue replaces; null removes the value but keeps the initializer.
    copies->SetValue(PrintTicketValue::FromInteger(3));
    EXPECT_EQ(InitializerText(ticket, "JobCopiesAllDocuments", PskUri), "3");
    // Afterwards there is still an initializer to find, but its Value() is null, so code that
    // reads it has to test for both.
    copies->SetValue(nullptr);
    EXPECT_EQ(InitializerText(ticket, "JobCopiesAllDocuments", PskUri), "<no value>");

    const auto capabilities = ticket->GetCapabilities();
    // One expected parameter definition. For integers, min and max bound the value; for string
    // types they describe the length.
    struct Case
    {
        const char* name;
        const char* uri;
        PrintTicketParameterDataType type;
        int32_t min;
        int32_t max;
        const char* unit;
    };
    // The custom height range is in micrometres as well: 127000 is 127 mm or 5 inches, and 355600
    // is 355.6 mm or 14 inches.
    const Case cases[] = {
        {"JobCopiesAllDocuments", PskUri, PrintTicketParameterDataType::Integer, 1, 999, "copies"},
        {"JobPasscodeString", Psk11Uri, PrintTicketParameterDataType::NumericString, 4, 4, "numeric"},
        // Strings report the maximum length as minimum too (the settings models read RangeMin).
        {"JobTitle", QvUri, PrintTicketParameterDataType::String, 256, 256, ""},
        {"PageMediaSizeMediaSizeHeight", PskUri, PrintTicketParameterDataType::Integer, 127000, 355600, ""},
    };
    for (const Case& c : cases) {
        auto definition = capabilities->GetParameterDefinition(c.name, c.uri);
        ASSERT_NE(definition, nullptr) << c.name;
        EXPECT_EQ(definition->DataType(), c.type) << c.name;
        EXPECT_EQ(definition->RangeMin(), c.min) << c.name;
        EXPECT_EQ(definition->RangeMax(), c.max) << c.name;
        EXPECT_EQ(definition->UnitType(), c.unit) << c.name;
        // Looks for a colon to prove that the definition's node keeps its qualified name; lookups
        // take the local name without it.
        EXPECT_EQ(definition->XmlNode().GetAttribute("name").find(':') != std::string::npos, true) << c.name;
    }
    EXPECT_EQ(capabilities->GetParameterDefinition("ToneLevel", QvUri), nullptr); // decimal
    EXPECT_EQ(capabilities->GetParameterDefinition("Missing", QvUri), nullptr);

    // Capabilities features are read-only; their selection is the default.
    auto unit = capabilities->GetFeature("PageCustomUnitType", QvUri);
    EXPECT_EQ(unit->GetSelectedOption()->Name(), "UnitInch");
    // Even an option from the feature's own list is refused here, so the exception comes from the
    // feature being read-only and not from a wrong option.
    EXPECT_THROW(unit->SetSelectedOption(unit->Options()[0]), TicketError);
}

// Merges one small faulty or valid delta at a time into the same default ticket. Repair prefers
// the nearest usable value: a number outside its range moves to the bound, while an unknown option
// or an unreadable number falls back to the default. What the capabilities do not define is
// removed. Each repair leaves a line in the report, and input that needs none leaves the report
// empty.
TEST(WorkflowPrintTicketTest, MergeAndValidationRepairBadTickets)
{
    const auto model = TicketModel("final");
    const auto base = CreateDefaultTicket(model);

    struct Case
    {
        const char* title;
        // Holds only the elements inside the ticket root; TicketText wraps them before parsing.
        std::string delta;
        // expectations after the merge
        const char* feature;
        // A case checks a feature or a parameter. The group it does not use is null, and the loop
        // skips that check.
        const char* featureUri;
        const char* selected;
        const char* parameter;
        const char* parameterUri;
        const char* value;
        const char* reportContains; // "" = the report is empty
    };
    // For copies the range is 1 to 999: 0 becomes 1, 5000 becomes 999, and "many" becomes the
    // default 1. Three pages per sheet is not on offer, so that feature returns to "#1", while 4
    // matches the unnamed option "#4". A PIN of two digits is kept although the definition gives a
    // length of 4. A feature with the undeclared prefix zz is dropped, so the base ticket's ISOA4
    // remains.
    const Case cases[] = {
        {"unknown feature removed",
         "<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"psk:Plain\"/></psf:Feature>",
         "PageMediaType", PskUri, "<no feature>", nullptr, nullptr, nullptr, "removed: not offered"},
        {"unknown option replaced by the default",
         "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA3\"/></psf:Feature>",
         "PageMediaSize", PskUri, "ISOA4", nullptr, nullptr, nullptr, "replaced by psk:ISOA4"},
        {"feature without option gets the default", "<psf:Feature name=\"psk:PageOrientation\"/>",
         "PageOrientation", PskUri, "Portrait", nullptr, nullptr, nullptr, "no option"},
        {"valid option kept",
         "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Landscape\"/></psf:Feature>",
         "PageOrientation", PskUri, "Landscape", nullptr, nullptr, nullptr, ""},
        {"unnamed option matched by pages per sheet",
         "<psf:Feature name=\"psk:JobNUpAllDocumentsContiguously\"><psf:Option><psf:ScoredProperty "
         "name=\"psk:PagesPerSheet\"><psf:Value xsi:type=\"xsd:integer\">4</psf:Value></psf:ScoredProperty>"
         "</psf:Option></psf:Feature>",
         "JobNUpAllDocumentsContiguously", PskUri, "#4", nullptr, nullptr, nullptr, ""},
        {"unnamed option with an unknown page count",
         "<psf:Feature name=\"psk:JobNUpAllDocumentsContiguously\"><psf:Option><psf:ScoredProperty "
         "name=\"psk:PagesPerSheet\"><psf:Value xsi:type=\"xsd:integer\">3</psf:Value></psf:ScoredProperty>"
         "</psf:Option></psf:Feature>",
         "JobNUpAllDocumentsContiguously", PskUri, "#1", nullptr, nullptr, nullptr, "replaced by"},
        {"integer below range clamped",
         "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
         "xsi:type=\"xsd:integer\">0</psf:Value>"
         "</psf:ParameterInit>",
         nullptr, nullptr, nullptr, "JobCopiesAllDocuments", PskUri, "1", "clamped from 0 to 1"},
        {"integer above range clamped",
         "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
         "xsi:type=\"xsd:integer\">5000</psf:Value>"
         "</psf:ParameterInit>",
         nullptr, nullptr, nullptr, "JobCopiesAllDocuments", PskUri, "999", "clamped from 5000 to 999"},
        {"unparsable integer gets the default",
         "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
         "xsi:type=\"xsd:integer\">many</psf:Value>"
         "</psf:ParameterInit>",
         nullptr, nullptr, nullptr, "JobCopiesAllDocuments", PskUri, "1", "is not an integer"},
        {"integer written as a string is accepted",
         "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
         "xsi:type=\"xsd:string\">12</psf:Value>"
         "</psf:ParameterInit>",
         nullptr, nullptr, nullptr, "JobCopiesAllDocuments", PskUri, "12", ""},
        {"empty string kept",
         "<psf:ParameterInit name=\"psk11:JobPasscodeString\"><psf:Value xsi:type=\"xsd:string\"></psf:Value>"
         "</psf:ParameterInit>",
         nullptr, nullptr, nullptr, "JobPasscodeString", Psk11Uri, "", ""},
        {"partly typed PIN kept",
         "<psf:ParameterInit name=\"psk11:JobPasscodeString\"><psf:Value "
         "xsi:type=\"xsd:string\">12</psf:Value>"
         "</psf:ParameterInit>",
         nullptr, nullptr, nullptr, "JobPasscodeString", Psk11Uri, "12", ""},
        {"integer written on a string parameter becomes a string",
         "<psf:ParameterInit name=\"qvpsk:JobTitle\"><psf:Value xsi:type=\"xsd:integer\">42</psf:Value>"
         "</psf:ParameterInit>",
         nullptr, nullptr, nullptr, "JobTitle", QvUri, "42",
         "qvpsk:JobTitle: integer value rewritten as a string"},
        {"unknown initializer removed",
         "<psf:ParameterInit name=\"qvpsk:Nothing\"><psf:Value xsi:type=\"xsd:integer\">1</psf:Value>"
         "</psf:ParameterInit>",
         nullptr, nullptr, nullptr, "Nothing", QvUri, "<none>", "removed: not defined"},
        {"name with an undeclared prefix dropped",
         "<psf:Feature name=\"zz:PageMediaSize\"><psf:Option name=\"psk:ISOA3\"/></psf:Feature>",
         "PageMediaSize", PskUri, "ISOA4", nullptr, nullptr, nullptr, "without a usable name"},
    };
    for (const Case& c : cases) {
        // Adds the case title to failure messages, since the cases share the same checks.
        SCOPED_TRACE(c.title);
        const auto delta = ParseTicket(model, TicketText(c.delta));
        const auto merged = base->MergeAndValidateTicket(delta);
        if (c.feature != nullptr) {
            EXPECT_EQ(SelectedName(merged, c.feature, c.featureUri), c.selected);
        }
        if (c.parameter != nullptr) {
            EXPECT_EQ(InitializerText(merged, c.parameter, c.parameterUri), c.value);
        }
        // Joins the report lines so that the expected fragment may stand in whichever of them
        // holds it.
        std::string report;
        for (const std::string& line : merged->LastValidationReport()) {
            report += line + "\n";
        }
        // find("") succeeds in any text, so an expected empty report needs a comparison of its
        // own.
        if (std::string(c.reportContains).empty()) {
            EXPECT_EQ(report, "");
        } else {
            EXPECT_NE(report.find(c.reportContains), std::string::npos) << report;
        }
        // Validate() of the delta itself is true exactly when it needs no repair;
        // the merged ticket is always valid.
        EXPECT_TRUE(merged->Validate().Validated) << merged->LastValidationReport().size();
        // Neither input was changed.
        EXPECT_EQ(SelectedName(base, "PageMediaSize", PskUri), "ISOA4");
        EXPECT_EQ(InitializerText(base, "JobCopiesAllDocuments", PskUri), "1");
    }
}

TEST(WorkflowPrintTicketTest, ValidateReportsWhetherARepairIsNeeded)
{
    const auto model = TicketModel("final");
    const auto partial = ParseTicket(
        model,
        TicketText("<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA3\"/></psf:Feature>"));
    const WorkflowPrintTicketValidationResult result = partial->Validate();
    EXPECT_FALSE(result.Validated);
    // The literal has its top bit set and is therefore unsigned; the cast gives the negative
    // number that the int32_t field holds.
    EXPECT_EQ(result.ExtendedError, static_cast<int32_t>(0x8007000D));
    EXPECT_FALSE(partial->LastValidationReport().empty());
    // Validate does not change the ticket.
    EXPECT_EQ(partial->GetFeature("PageMediaSize", PskUri)->GetSelectedOption(), nullptr);

    // The settings window's two calls: (t, null) then (t, result) gives the same ticket.
    const auto first = partial->MergeAndValidateTicket(nullptr);
    const auto second = partial->MergeAndValidateTicket(first);
    // Comparing the serialised text covers names, values and order at once, and shows that a
    // second pass over a repaired ticket changes nothing.
    EXPECT_EQ(SerializeTicket(*first), SerializeTicket(*second));
    const WorkflowPrintTicketValidationResult valid = first->Validate();
    EXPECT_TRUE(valid.Validated);
    // Success is reported as error code 0 together with Validated being true.
    EXPECT_EQ(valid.ExtendedError, 0);
    EXPECT_TRUE(first->LastValidationReport().empty());

    // A value whose type the pass would change is a repair too.
    const auto retyped = CreateDefaultTicket(model);
    // JobTitle is a string parameter. The setter takes the integer all the same, and the mismatch
    // shows up only in validation, as a single report line.
    retyped->SetParameterInitializerAsInteger("JobTitle", QvUri, 42);
    EXPECT_FALSE(retyped->Validate().Validated);
    EXPECT_EQ(retyped->LastValidationReport().size(), 1u);
    EXPECT_TRUE(retyped->MergeAndValidateTicket(nullptr)->Validate().Validated);
}

TEST(WorkflowPrintTicketTest, BadTicketTexts)
{
    // The tests below separate text the parser rejects, which throws, from well-formed XML with
    // the wrong content, which is accepted and repaired later.
    const auto model = TicketModel("final");
    // Not XML at all: an error with the parser's message.
    try {
        ParseTicket(model, "this is not <xml");
        FAIL() << "accepted";
    } catch (const TicketError& error) {
        // The code lets a caller recognise bad input without reading the message, which comes from
        // the parser and is checked only for not being empty.
        EXPECT_EQ(error.ErrorCode(), TicketError::Code::Format);
        EXPECT_FALSE(std::string(error.what()).empty());
    }
    // XML but not a print ticket: repaired into the default ticket, and reported.
    const auto notATicket = ParseTicket(model, "<root><data name=\"x\"/></root>");
    EXPECT_FALSE(notATicket->Validate().Validated);
    const auto repaired = CreateDefaultTicket(model)->MergeAndValidateTicket(notATicket);
    ASSERT_FALSE(repaired->LastValidationReport().empty());
    // The first report line must name the main problem, so a log that shows just this line is
    // still useful.
    EXPECT_NE(repaired->LastValidationReport()[0].find("not a print ticket"), std::string::npos);
    // Nothing of the foreign document survives: the result is the same text as an untouched
    // default ticket.
    EXPECT_EQ(SerializeTicket(*repaired), SerializeTicket(*CreateDefaultTicket(model)));
    // A document type declaration is refused by the parser.
    EXPECT_THROW(ParseTicket(model, "<!DOCTYPE x [<!ENTITY e \"e\">]><x>&e;</x>"), TicketError);
}

TEST(WorkflowPrintTicketTest, SerialisationIsCanonical)
{
    const auto model = TicketModel("a4-mono-laser");
    const auto ticket = CreateDefaultTicket(model);
    const std::string text = SerializeTicket(*ticket);
    // rfind with start position 0 can match only at the beginning, so this is a test for a prefix.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("xmlns:qvpsk=\"" + std::string(QvUri) + "\""), std::string::npos);
    // A selected option is written with its scored properties, so the ticket states the paper
    // width itself and not just the name ISOA4.
    EXPECT_NE(
        text.find(
            "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"><psf:ScoredProperty "
            "name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">210000</psf:Value>"),
        std::string::npos)
        << text;
    // An unnamed option has no name attribute, so its PagesPerSheet value is what identifies it
    // when the ticket is read again.
    EXPECT_NE(
        text.find("<psf:Feature name=\"psk:JobNUpAllDocumentsContiguously\"><psf:Option><psf:ScoredProperty "
                  "name=\"psk:PagesPerSheet\"><psf:Value xsi:type=\"xsd:integer\">1</psf:Value>"),
        std::string::npos);
    // A feature and its option may come from different namespaces, each with its own prefix: psk11
    // for the feature, psk for Off.
    EXPECT_NE(
        text.find("<psf:Feature name=\"psk11:JobPasscode\"><psf:Option name=\"psk:Off\"/></psf:Feature>"),
        std::string::npos);
    EXPECT_NE(
        text.find(
            "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">1"
            "</psf:Value></psf:ParameterInit>"),
        std::string::npos);
    EXPECT_EQ(text.find("\n<psf:Feature"), std::string::npos); // compact

    // Features before initializers, both in capability order.
    const size_t mediaSize = text.find("psk:PageMediaSize\"");
    const size_t passcode = text.find("psk11:JobPasscode\"");
    const size_t copies = text.find("psk:JobCopiesAllDocuments\"");
    const size_t pin = text.find("psk11:JobPasscodeString\"");
    EXPECT_LT(mediaSize, passcode);
    EXPECT_LT(passcode, copies);
    EXPECT_LT(copies, pin);

    // The root declares every prefix (the settings window reads them as a map).
    std::vector<std::string> declared;
    // Namespace declarations appear among the root's attributes; the local name of "xmlns:psk" is
    // the prefix psk itself.
    for (const auto& attribute : ticket->XmlNode().DocumentElement().Attributes()) {
        if (attribute.NodeName().rfind("xmlns:", 0) == 0) {
            declared.push_back(attribute.LocalName());
        }
    }
    // These are all expected on the root even if no name in the ticket uses them.
    for (const char* prefix : {"psf", "psf2", "psk", "psk11", "psk12", "ns0000", "qvpsk", "xsi", "xsd"}) {
        EXPECT_NE(std::find(declared.begin(), declared.end(), prefix), declared.end()) << prefix;
    }

    // Other prefixes, a default namespace and another order read the same.
    const std::string foreign =
        "<?xml version=\"1.0\"?><PrintTicket xmlns=\"" + std::string(PsfUri) + "\" xmlns:k=\"" + PskUri +
        "\" xmlns:pskv11=\"" + Psk11Uri +
        "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:s=\"http://www.w3.org/2001/XMLSchema\""
        " version=\"1\">\n  <ParameterInit name=\"k:JobCopiesAllDocuments\"><Value "
        "i:type=\"s:integer\">1</Value>"
        "</ParameterInit>\n  <Feature name=\"pskv11:JobPasscode\"><Option name=\"k:Off\"/></Feature>\n"
        "  <Property name=\"k:Ignored\"/>\n</PrintTicket>";
    const auto reread = CreateDefaultTicket(model)->MergeAndValidateTicket(ParseTicket(model, foreign));
    // Equal bytes show that differences in prefix, order and layout are gone once a ticket has
    // been merged and written.
    EXPECT_EQ(SerializeTicket(*reread), text);

    // Another maker's keywords are kept until validated, under a prefix of their own.
    const auto withForeign = ParseTicket(
        model,
        TicketText("<psf:Feature name=\"o:Finisher\" xmlns:o=\"urn:other-maker\"><psf:Option name=\"o:On\"/>"
                   "</psf:Feature><psf:ParameterInit name=\"p:Level\" xmlns:p=\"urn:third-maker\"><psf:Value "
                   "xsi:type=\"xsd:integer\">2</psf:Value></psf:ParameterInit>"));
    const std::string foreignText = SerializeTicket(*withForeign);
    EXPECT_NE(foreignText.find("xmlns:nsx1=\"urn:other-maker\""), std::string::npos) << foreignText;
    EXPECT_NE(foreignText.find("<psf:Feature name=\"nsx1:Finisher\"><psf:Option name=\"nsx1:On\"/>"),
              std::string::npos);
    EXPECT_NE(foreignText.find("<psf:ParameterInit name=\"nsx2:Level\">"), std::string::npos);
    // The foreign feature and the foreign initializer are each removed with one report line, which
    // makes two.
    EXPECT_EQ(CreateDefaultTicket(model)->MergeAndValidateTicket(withForeign)->LastValidationReport().size(),
              2u);

    // NotifyXmlChanged re-reads a document changed by a caller.
    auto document = ticket->XmlNode();
    // XPath does not know the document's own prefixes, so psf has to be bound in the second
    // argument. The psk in the name test is plain attribute text and needs no binding.
    auto orientation = document.SelectSingleNodeNS("//psf:Feature[@name='psk:PageOrientation']/psf:Option",
                                                   "xmlns:psf='" + std::string(PsfUri) + "'");
    ASSERT_TRUE(orientation);
    orientation.SetAttribute("name", "psk:Landscape");
    ticket->NotifyXmlChanged();
    EXPECT_EQ(SelectedName(ticket, "PageOrientation", PskUri), "Landscape");
}

// Guards the direction of the update: reading the document again must not throw away what was set
// through the ticket's own methods.
TEST(WorkflowPrintTicketTest, NotifyXmlChangedKeepsWhatTheSettersWrote)
{
    const auto model = TicketModel("final");
    const std::string psf = "xmlns:psf='" + std::string(PsfUri) + "'";

    // A ticket whose document nobody has read keeps its content.
    const auto fresh = CreateDefaultTicket(model);
    // Taken from a second default ticket, so that the ticket under test has done nothing before
    // NotifyXmlChanged is called on it.
    const std::string before = SerializeTicket(*CreateDefaultTicket(model));
    fresh->NotifyXmlChanged();
    EXPECT_EQ(SerializeTicket(*fresh), before);
    EXPECT_EQ(SelectedName(fresh, "PageOrientation", PskUri), "Portrait");

    // Setter changes are in the document at once, so a caller's own change of
    // the document after them keeps them.
    const auto ticket = CreateDefaultTicket(model);
    // Fetched before the setters run, so the queries below show that this earlier handle sees
    // their changes.
    auto document = ticket->XmlNode();
    ticket->SetParameterInitializerAsInteger("JobCopiesAllDocuments", PskUri, 3);
    ticket->GetFeature("PageOrientation", PskUri)
        ->SetSelectedOption(ticket->GetFeature("PageOrientation", PskUri)->GetOption("Landscape", PskUri));
    EXPECT_TRUE(document.SelectSingleNodeNS(
        "//psf:ParameterInit[@name='psk:JobCopiesAllDocuments']/psf:Value[.='3']", psf));
    auto orientation =
        document.SelectSingleNodeNS("//psf:Feature[@name='psk:PageOrientation']/psf:Option", psf);
    ASSERT_TRUE(orientation);
    EXPECT_EQ(orientation.GetAttribute("name"), "psk:Landscape");
    // Undoes the setter's Landscape by hand. After the next call the orientation must follow this
    // edit, while the 3 copies from the setter stay.
    orientation.SetAttribute("name", "psk:Portrait");
    ticket->NotifyXmlChanged();
    EXPECT_EQ(InitializerText(ticket, "JobCopiesAllDocuments", PskUri), "3");
    EXPECT_EQ(SelectedName(ticket, "PageOrientation", PskUri), "Portrait");
}

// Fixes the layout of the capabilities document, which callers walk and query directly: prefixes,
// order of the root's children, and how ranges and references are written.
TEST(WorkflowPrintTicketTest, CapabilitiesDocumentShape)
{
    const auto ticket = CreateDefaultTicket(TicketModel("final"));
    const auto document = ticket->GetCapabilities()->XmlNode();
    const auto root = document.DocumentElement();
    EXPECT_EQ(root.NodeName(), "psf:PrintCapabilities");
    EXPECT_EQ(root.GetAttribute("version"), "1");
    EXPECT_EQ(root.GetAttribute("xmlns:qvpsk"), QvUri);

    // Root children found by the value of their first attribute.
    std::vector<std::string> names;
    for (auto child = root.FirstChild(); child; child = child.NextSibling()) {
        // The next line reads attribute 0 as the name, which holds only while a root child has
        // exactly one attribute.
        ASSERT_EQ(child.Attributes().size(), 1u) << child.GetXml();
        names.push_back(child.NodeName() + " " + child.Attributes()[0].NodeValue());
    }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "psf:Feature psk:PageMediaSize");
    // The printable area of the page comes last, after the features and parameter definitions.
    EXPECT_EQ(names.back(), "psf:Property psk:PageImageableSize");
    EXPECT_NE(std::find(names.begin(), names.end(), "psf:ParameterDef psk11:JobPasscodeString"), names.end());

    const std::string ns = "xmlns:psf='" + std::string(PsfUri) + "'";
    // The same 1 that the definition reports as RangeMin, here as the property it has in the
    // document.
    auto minValue = document.SelectSingleNodeNS(
        "/psf:PrintCapabilities/psf:ParameterDef[@name='psk:JobCopiesAllDocuments']/"
        "psf:Property[@name='psf:MinValue']",
        ns);
    ASSERT_TRUE(minValue);
    EXPECT_EQ(minValue.InnerText(), "1");
    // A reference stands where a fixed size has a value; this is the element behind the parameter
    // name that the custom size's width returns as its text.
    auto reference =
        document.SelectSingleNodeNS("//psf:Option[@name='psk:CustomMediaSize']/"
                                    "psf:ScoredProperty[@name='psk:MediaSizeWidth']/psf:ParameterRef",
                                    ns);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference.GetAttribute("name"), "psk:PageMediaSizeMediaSizeWidth");
}

// Compares two ways to the same text: the document kept up to date change by change, and a new
// document written from the ticket's state. A setter that puts an element in the wrong place,
// leaves an unused declaration behind or escapes text differently fails at the step that did it.
TEST(WorkflowPrintTicketTest, ChangedTicketReadsAsTheTicketWrittenWhole)
{
    // Each step changes one feature or initializer; after it, the ticket's
    // document must be the document written whole from the same content,
    // byte for byte, and a copy of the document taken before must show it.
    enum class Kind
    {
        Select,
        Integer,
        String,
        // Removes the value but leaves the initializer, so the element must remain in the document
        // without one.
        NoValue,
        Document
    };
    // One change; which of the strings are used, and how they are read, depends on the kind.
    struct Step
    {
        Kind kind;
        std::string name;  // "prefix:Local"; for Document the ticket body read through NotifyXmlChanged
        std::string value; // option "prefix:Local", "#n" for the n-th option, or the value
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
    };
    // Three namespaces with different fates. The one of s:Sideways is used by that option alone,
    // so selecting Landscape removes its last name and with it the declaration; the other two are
    // still in use at that point.
    const std::string foreignBody =
        "<psf:Feature name=\"o:Finisher\" xmlns:o=\"urn:other-maker\"><psf:Option name=\"o:On\"/>"
        "</psf:Feature><psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"s:Sideways\" "
        "xmlns:s=\"urn:sixth-maker\"/>"
        "</psf:Feature><psf:ParameterInit name=\"p:Level\" xmlns:p=\"urn:third-maker\"><psf:Value "
        "xsi:type=\"xsd:integer\">2</psf:Value></psf:ParameterInit>";
    // The order of steps matters, since each builds on the text left by the one before. In the
    // second case the document first holds just the orientation, so PageMediaSize has to be
    // inserted in front of it, not appended. Selecting Landscape again in the first case must
    // leave the text as it was, and the title with &, < and quotes checks the escaping.
    const std::vector<Case> cases = {
        {"options replaced, named, unnamed and with parameter references",
         {{Kind::Select, "psk:PageOrientation", "psk:Landscape"},
          {Kind::Select, "psk:PageMediaSize", "psk:CustomMediaSize"},
          {Kind::Select, "psk:JobNUpAllDocumentsContiguously", "#2"},
          {Kind::Select, "psk:PagePoster", "qvpsk:SheetsPerPage4"},
          {Kind::Select, "qvpsk:JobDuplexBookletBindType", "qvpsk:BindTop"},
          {Kind::Select, "psk:PageMediaSize", "psk:ISOA4"},
          {Kind::Select, "psk:PageOrientation", "psk:Landscape"}}},
        {"features added back, each where capability order puts it",
         {{Kind::Document,
           "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/>"
           "</psf:Feature><psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
           "xsi:type=\"xsd:integer\">2</psf:Value></psf:ParameterInit>",
           ""},
          {Kind::Select, "psk:PagePoster", "qvpsk:SheetsPerPage1"},
          {Kind::Select, "psk:PageMediaSize", "psk:NorthAmericaLetter"},
          {Kind::Select, "qvpsk:PageCustomUnitType", "qvpsk:UnitMm"},
          {Kind::Select, "psk:PageOutputColor", "psk:Color"},
          {Kind::Select, "psk:JobNUpAllDocumentsContiguously", "#0"}}},
        {"features added to an empty ticket",
         {{Kind::Document, "", ""},
          {Kind::Select, "psk:PageOrientation", "psk:ReversePortrait"},
          {Kind::Select, "psk:PageMediaSize", "psk:CustomMediaSize"},
          {Kind::Integer, "psk:JobCopiesAllDocuments", "4"},
          {Kind::Select, "qvpsk:PageCustomUnitType", "qvpsk:UnitInch"}}},
        {"features the capabilities lack stay after those they know",
         {{Kind::Document,
           "<psf:Feature name=\"psk:JobStapleAllDocuments\"><psf:Option name=\"psk:None\"/>"
           "</psf:Feature><psf:Feature name=\"psk:PageOrientation\"><psf:Option "
           "name=\"psk:Portrait\"/></psf:Feature>",
           ""},
          {Kind::Select, "qvpsk:PageCustomUnitType", "qvpsk:UnitMm"},
          {Kind::Select, "psk:PageMediaSize", "psk:ISOA4"},
          {Kind::Select, "psk:PageOrientation", "psk:Landscape"}}},
        {"other makers' namespaces keep their prefixes, or lose them with their last name",
         {{Kind::Document, foreignBody, ""},
          {Kind::Select, "psk:PageOrientation", "psk:Landscape"},
          {Kind::Select, "psk:PageMediaSize", "psk:ISOA4"},
          {Kind::Integer, "psk:JobCopiesAllDocuments", "2"},
          {Kind::String, "{urn:fourth-maker}Grade", "fine"},
          {Kind::Integer, "{urn:third-maker}Level", "3"}}},
        {"a new namespace gets the next prefix",
         {{Kind::String, "{urn:third-maker}Level", "x"},
          {Kind::Select, "psk:PageOrientation", "psk:Landscape"},
          {Kind::Integer, "psk:JobCopiesAllDocuments", "4"},
          {Kind::Select, "{urn:other-maker}Finisher", ""},
          {Kind::String, "{urn:fifth-maker}Edge", "y"}}},
        {"parameters replaced, added, emptied, unknown and without a namespace",
         {{Kind::Document,
           "<psf:ParameterInit name=\"qvpsk:JobTitle\"><psf:Value xsi:type=\"xsd:string\">a"
           "</psf:Value></psf:ParameterInit>",
           ""},
          {Kind::Integer, "psk:JobCopiesAllDocuments", "3"},
          {Kind::Integer, "psk:PageMediaSizeMediaSizeWidth", "100000"},
          {Kind::String, "qvpsk:JobTitle", "Report & <draft> \"1\""},
          {Kind::NoValue, "qvpsk:JobTitle", ""},
          {Kind::String, "psk11:JobPasscodeString", "1234"},
          {Kind::Integer, "psk:UnknownParameter", "1"},
          {Kind::Integer, "qvpsk:ToneLevel", "2"},
          {Kind::Integer, "Plain", "7"},
          {Kind::Integer, "psk:JobCopiesAllDocuments", "-1"},
          {Kind::Select, "psk:PageOrientation", "psk:Landscape"}}},
    };

    const auto model = TicketModel("final");
    // Covers just the prefixes the table uses; at() throws for any other, so a mistyped name stops
    // the test instead of testing the wrong thing.
    const std::map<std::string, std::string> uris = {{"psk", PskUri}, {"psk11", Psk11Uri}, {"qvpsk", QvUri}};
    // "prefix:Local" or "{uri}Local" as (uri, local name).
    const auto split = [&](const std::string& name) -> std::pair<std::string, std::string> {
        if (name.rfind('{', 0) == 0) {
            // For "{urn:third-maker}Level" the brace closes at index 16, so the namespace is the
            // 15 characters from index 1 and the rest is "Level".
            const size_t close = name.find('}');
            return {name.substr(1, close - 1), name.substr(close + 1)};
        }
        const size_t colon = name.find(':');
        // A name without a colon, such as "Plain", has no namespace and is passed on with an empty
        // one.
        if (colon == std::string::npos) {
            return {"", name};
        }
        return {uris.at(name.substr(0, colon)), name.substr(colon + 1)};
    };
    const std::string psf = "xmlns:psf='" + std::string(PsfUri) + "'";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ticket = CreateDefaultTicket(model);
        // Taken once, before the first step, and used until the last; it must follow each change,
        // including those made through the ticket.
        auto earlierCopy = ticket->XmlNode();
        // Feature objects taken while the ticket holds every feature, so that
        // features dropped from the document can be selected again.
        std::map<std::string, std::shared_ptr<PrintTicketFeature>> features;
        // Names the features the steps may select; a selection of any other throws in features.at
        // below.
        for (const char* name : {"psk:PageMediaSize", "psk:PageOutputColor", "psk:PageOrientation",
                                 "qvpsk:JobDuplexBookletBindType", "psk:JobNUpAllDocumentsContiguously",
                                 "psk:PagePoster", "qvpsk:PageCustomUnitType"}) {
            const auto [uri, local] = split(name);
            features[name] = ticket->GetFeature(local, uri);
            ASSERT_NE(features[name], nullptr) << name;
        }
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.name + " " + step.value);
            // The name of a Document step is XML text, not a qualified name. Splitting it would
            // look up "<psf" as a prefix and throw, so such a step gets an empty pair.
            const auto [uri, local] =
                step.kind == Kind::Document ? std::pair<std::string, std::string>() : split(step.name);
            switch (step.kind) {
            case Kind::Document:
                // Replaces the content inside the existing document object, so the handle and the
                // ticket still share one document afterwards.
                earlierCopy.LoadXml(TicketText(step.name));
                ticket->NotifyXmlChanged();
                break;
            case Kind::Select: {
                if (step.name.rfind('{', 0) == 0) {
                    // A feature of another maker is written in through the document.
                    auto root = earlierCopy.DocumentElement();
                    auto feature = earlierCopy.CreateElementNS(PsfUri, "psf:Feature");
                    // Features stand before initializers in the written order, so the new one goes
                    // in front of the first initializer rather than at the end.
                    root.InsertBefore(feature, root.SelectSingleNodeNS("psf:ParameterInit", psf));
                    // The prefix m is declared on the element itself. The ticket replaces it with
                    // a prefix of its own when it writes the name, so m must not appear in the
                    // compared text.
                    feature.SetAttribute("xmlns:m", uri);
                    feature.SetAttribute("name", "m:" + local);
                    ticket->NotifyXmlChanged();
                    break;
                }
                const auto& feature = features.at(step.name);
                // "#n" here is an index from 0, so "#2" is the third option. This differs from
                // SelectedName, where the number is the display name.
                if (step.value[0] == '#') {
                    feature->SetSelectedOption(feature->Options().at(std::stoul(step.value.substr(1))));
                } else {
                    const auto [optionUri, optionLocal] = split(step.value);
                    // A misspelt option would give null, which SetSelectedOption refuses by
                    // throwing; checking first ends the test with a clearer failure.
                    ASSERT_NE(feature->GetOption(optionLocal, optionUri), nullptr);
                    feature->SetSelectedOption(feature->GetOption(optionLocal, optionUri));
                }
                break;
            }
            case Kind::Integer:
                ticket->SetParameterInitializerAsInteger(local, uri, std::stoi(step.value));
                break;
            case Kind::String:
                ticket->SetParameterInitializerAsString(local, uri, step.value);
                break;
            case Kind::NoValue:
                // Needs an initializer to exist, since an absent one comes back as null; in the
                // table a String step for the same name comes first.
                ticket->GetParameterInitializer(local, uri)->SetValue(nullptr);
                break;
            }
            // Create builds a new ticket from the same state, so its text is written in one go and
            // owes nothing to the earlier edits.
            const std::string whole = SerializeTicket(*WorkflowPrintTicket::Create(model, ticket->State()));
            EXPECT_EQ(SerializeTicket(*ticket), whole);
            // The handle is checked separately from the ticket's own text, so a ticket that had
            // switched to a new document would fail here.
            EXPECT_EQ(earlierCopy.GetXml(), whole);
        }
    }
}
