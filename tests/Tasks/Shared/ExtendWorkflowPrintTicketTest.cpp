/*
 * Checks the wrappers placed around a platform print ticket and its features, options,
 * initializers and values. Lookups pass through to the platform ticket, and a result that does not
 * exist comes back as a null pointer instead of a wrapper around null. Selections and set calls
 * made through a wrapper show up in the platform ticket. Wrappers built directly on null can be
 * asked whether they hold something, but reading through them throws std::logic_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketTestSupport.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"

using namespace Tasks::Shared;
using namespace Lumetra::Testing;

namespace {

std::shared_ptr<Platform::Printing::WorkflowPrintTicket> DefaultTicket()
{
    return Platform::Printing::CreateDefaultTicket(TicketModel("final"));
}

} // namespace

// Lookups at each level of the ticket must tell "absent" from "present but empty".
TEST(ExtendWorkflowPrintTicketTest, ReturnsNullInsteadOfWrappersAroundNull)
{
    // Holds one example of each state: a feature without an option, a feature with one, and an
    // initializer without a value.
    auto platformTicket = Platform::Printing::ParseTicket(
        TicketModel("final"),
        "<psf:PrintTicket xmlns:psf=\"" + std::string(PsfUri) + "\" xmlns:psk=\"" + PskUri +
            "\" version=\"1\"><psf:Feature name=\"psk:PageOrientation\"/>"
            "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"/></psf:Feature>"
            "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"/></psf:PrintTicket>");
    ExtendWorkflowPrintTicket ticket(platformTicket);
    // Pointer equality: the wrapper holds the very ticket it was given.
    EXPECT_EQ(ticket.WorkflowPrintTicket(), platformTicket);

    // A feature the ticket does not hold; names need the namespace URI, not a prefix.
    EXPECT_EQ(ticket.GetFeature("PageOutputColor", PskUri), nullptr);
    EXPECT_EQ(ticket.GetFeature("PageMediaSize", "psk"), nullptr);
    auto size = ticket.GetFeature("PageMediaSize", PskUri);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->Name(), "PageMediaSize");
    EXPECT_EQ(size->XmlNamespace(), PskUri);
    // This text is not in the ticket above, so it has to come from the printer model.
    EXPECT_EQ(size->DisplayName(), "Paper size");

    // A feature without a selected option.
    auto orientation = ticket.GetFeature("PageOrientation", PskUri);
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->GetSelectedOption(), nullptr);

    // Options and values that do not exist.
    EXPECT_EQ(size->GetOption("ISOA3", PskUri), nullptr);
    auto a4 = size->GetOption("ISOA4", PskUri);
    ASSERT_NE(a4, nullptr);
    // The property exists, but in PskUri; a right name in the wrong namespace finds nothing.
    EXPECT_EQ(a4->GetScoredPropertyValue("MediaSizeWidth", QvUri), nullptr);
    EXPECT_EQ(a4->GetPropertyValue("Missing", PskUri), nullptr);
    // Node lookups return a node object rather than a pointer, and it tests false when nothing was
    // found.
    EXPECT_FALSE(a4->GetPropertyNodes("Missing", PskUri));
    // Sizes are in microns: A4 is 210 mm wide, hence 210000.
    EXPECT_EQ(a4->GetScoredPropertyValue("MediaSizeWidth", PskUri)->GetValueAsInteger(), 210000);
    EXPECT_EQ(a4->GetPropertyNodes("PortraitImageableSize", Psk12Uri).NodeName(), "psf:Property");
    EXPECT_EQ(a4->GetScoredPropertyNode("MediaSizeHeight", PskUri).InnerText(), "297000");
    EXPECT_EQ(a4->XmlNode().GetAttribute("name"), "psk:ISOA4");

    // An initializer without a value: a value wrapper that is not null, answering IsNotNull false.
    auto copies = ticket.GetParameterInitializer("JobCopiesAllDocuments", PskUri);
    ASSERT_NE(copies, nullptr);
    // IsNotNull belongs to the concrete wrapper, not to the interface that Value returns, so a
    // cast is needed.
    auto copiesValue = std::dynamic_pointer_cast<ExtendPrintTicketValue>(copies->Value());
    ASSERT_NE(copiesValue, nullptr);
    EXPECT_FALSE(copiesValue->IsNotNull());
    EXPECT_THROW(copiesValue->GetValueAsInteger(), std::logic_error);
    EXPECT_EQ(ticket.GetParameterInitializer("JobTitle", QvUri), nullptr);
    // An initializer that is absent gives null, unlike the one above that exists without a value.
    EXPECT_EQ(ticket.GetParameterInitializer("JobCopiesAllDocuments", QvUri), nullptr);
}

TEST(ExtendWorkflowPrintTicketTest, ForwardsToThePlatformTicket)
{
    ExtendWorkflowPrintTicket ticket(DefaultTicket());

    // Options: three wrappers in the platform's order, the same list on every call.
    auto size = ticket.GetFeature("PageMediaSize", PskUri);
    auto options = size->Options();
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->size(), 3u);
    EXPECT_EQ((*options)[0]->Name(), "ISOA4");
    EXPECT_EQ((*options)[1]->Name(), "NorthAmericaLetter");
    EXPECT_EQ((*options)[2]->Name(), "CustomMediaSize");
    // Compares the list pointers, so the list is built once and then reused.
    EXPECT_EQ(size->Options(), options);

    // Selecting a wrapper from the list selects it in the platform ticket.
    size->SetSelectedOption((*options)[1]);
    // The selected option is wrapped afresh, so callers must compare options by name and not by
    // pointer.
    auto selected = size->GetSelectedOption();
    ASSERT_NE(selected, nullptr);
    EXPECT_NE(selected, (*options)[1]); // a new wrapper
    EXPECT_EQ(selected->Name(), "NorthAmericaLetter");
    // Read from the platform side, to show that the selection did not stay in the wrapper.
    EXPECT_EQ(ticket.WorkflowPrintTicket()->PageMediaSizeFeature()->GetSelectedOption()->Name(),
              "NorthAmericaLetter");
    // ... and a platform option directly.
    size->SetSelectedOption(ticket.WorkflowPrintTicket()->PageMediaSizeFeature()->Options()[0]);
    EXPECT_EQ(size->GetSelectedOption()->Name(), "ISOA4");
    // An option of another feature is refused by the platform, unchanged.
    auto orientation = ticket.GetFeature("PageOrientation", PskUri);
    EXPECT_THROW(size->SetSelectedOption((*orientation->Options())[1]), Platform::Printing::TicketError);
    // The typed empty pointer states which overload is meant. Null ends in the platform's
    // TicketError, not in the logic_error of an empty wrapper.
    EXPECT_THROW(size->SetSelectedOption(std::shared_ptr<IPrintTicketOption>()),
                 Platform::Printing::TicketError);

    // Unnamed N-up options: the page count is their display name and scored property.
    auto nup = ticket.GetFeature("JobNUpAllDocumentsContiguously", PskUri);
    EXPECT_EQ((*nup->Options())[1]->DisplayName(), "2");
    EXPECT_EQ((*nup->Options())[1]->Name(), "");
    EXPECT_EQ((*nup->Options())[1]->GetScoredPropertyValue("PagesPerSheet", PskUri)->GetValueAsInteger(), 2);

    // Initializers: set creates or replaces and returns the wrapped initializer,
    // whose value is taken when it is built.
    auto title = ticket.SetParameterInitializerAsString("JobTitle", QvUri, "report");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Value()->GetValueAsString(), "report");
    EXPECT_EQ(title->Name(), "JobTitle");
    EXPECT_EQ(title->XmlNamespace(), QvUri);
    // The caller passes only the namespace URI; the prefix in the node is supplied by the ticket.
    EXPECT_EQ(title->XmlNode().GetAttribute("name"), "qvpsk:JobTitle");
    auto copies = ticket.SetParameterInitializerAsInteger("JobCopiesAllDocuments", PskUri, 3);
    EXPECT_EQ(copies->Value()->GetValueAsInteger(), 3);
    ticket.SetParameterInitializerAsInteger("JobCopiesAllDocuments", PskUri, 4);
    // The older wrapper still answers 3 after the ticket has moved to 4; only a newly fetched
    // initializer sees the change.
    EXPECT_EQ(copies->Value()->GetValueAsInteger(), 3);
    EXPECT_EQ(ticket.GetParameterInitializer("JobCopiesAllDocuments", PskUri)->Value()->GetValueAsString(),
              "4");

    // The ticket's own capabilities, unwrapped.
    auto capabilities = ticket.GetCapabilities();
    ASSERT_NE(capabilities, nullptr);
    EXPECT_NE(capabilities->GetFeature("PageMediaSize", PskUri), nullptr);
}

// Each wrapper accepts null when built, and the failure comes at the first call that needs the
// wrapped object.
TEST(ExtendWorkflowPrintTicketTest, WrappersOverNullAnswerOnlyTheirFlag)
{
    ExtendPrintTicketFeature feature(nullptr);
    EXPECT_FALSE(feature.IsSupported());
    // A null pointer, not an empty list, so callers must test it before iterating.
    EXPECT_EQ(feature.Options(), nullptr);
    EXPECT_THROW(feature.Name(), std::logic_error);

    ExtendPrintTicketOption option(nullptr);
    EXPECT_FALSE(option.IsNotNull());
    EXPECT_EQ(option.SrcOption(), nullptr);
    EXPECT_THROW(option.GetScoredPropertyValue("PagesPerSheet", PskUri), std::logic_error);

    ExtendPrintTicketParameterInitializer initializer(nullptr);
    EXPECT_FALSE(initializer.IsSupported());
    // Null here, because there is no initializer at all; an existing one without a value returns a
    // value wrapper instead.
    EXPECT_EQ(initializer.Value(), nullptr);
    EXPECT_THROW(initializer.XmlNode(), std::logic_error);

    ExtendPrintTicketValue value(nullptr);
    EXPECT_FALSE(value.IsNotNull());
    EXPECT_THROW(value.GetValueAsString(), std::logic_error);

    // Building the ticket wrapper on null succeeds too; the lookup is what throws.
    ExtendWorkflowPrintTicket ticket(nullptr);
    EXPECT_THROW(ticket.GetFeature("PageMediaSize", PskUri), std::logic_error);
}
