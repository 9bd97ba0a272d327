// The invalid combinations of the capabilities: read from anywhere in the PDC
// with their names resolved, reported when a ticket selects all of a
// combination's options, and never applied to the ticket.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"
#include "PrintTicketTestSupport.h"

using namespace Platform::Printing;
using namespace Lumetra::Testing;

namespace {

const std::string kPsf2 = "http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2";

// Shared by the PDC and the tickets, so that a prefix stands for the same namespace in both. The
// text begins with a space because it is placed right after other attributes or an element name.
std::string Declarations()
{
    return std::string(" xmlns:psf=\"") + PsfUri + "\" xmlns:psk=\"" + PskUri + "\" xmlns:qvpsk=\"" + QvUri +
           "\" xmlns:psf2=\"" + kPsf2 + "\"";
}

// The feature and option are prefixed names inside attribute values. An XML parser does not
// resolve those, so the loader has to do it with the declarations in scope at the entry.
std::string Entry(const std::string& feature, const std::string& option)
{
    return "<psf2:InvalidCombinationEntry psf2:feature=\"" + feature + "\" psf2:option=\"" + option + "\"/>";
}

// Duplex and N-up-free features with one combination under the system's
// container, one under a second container with another prefix for the
// maker's namespace, one with an undeclared prefix and one without entries.
std::shared_ptr<const CapabilitiesModel> Model()
{
    // Both features have a default, Plain and None, and no combination is made of these, so a
    // default ticket over this model breaks none.
    const std::string pdc =
        "<psf2:PrintDeviceCapabilities version=\"2\"" + Declarations() +
        "><psk:PageMediaType psf2:psftype=\"Feature\"><psk:Plain psf2:psftype=\"Option\" "
        "psf2:default=\"true\"/>"
        "<psk:EnvelopePlain psf2:psftype=\"Option\"/></psk:PageMediaType>"
        "<qvpsk:JobDuplexBooklet psf2:psftype=\"Feature\"><qvpsk:None psf2:psftype=\"Option\" "
        "psf2:default=\"true\"/><qvpsk:Duplex psf2:psftype=\"Option\"/></qvpsk:JobDuplexBooklet>"
        "<psf2:InvalidCombinations><psf2:InvalidCombination>" +
        Entry("qvpsk:JobDuplexBooklet", "qvpsk:Duplex") + Entry("psk:PageMediaType", "psk:EnvelopePlain") +
        "</psf2:InvalidCombination><psf2:InvalidCombination>" +
        Entry("nope:JobDuplexBooklet", "nope:Duplex") +
        "</psf2:InvalidCombination><psf2:InvalidCombination/></psf2:InvalidCombinations>"
        "<psf2:InvalidCombinations xmlns:mk=\"" +
        QvUri + "\"><psf2:InvalidCombination>" + Entry("mk:JobDuplexBooklet", "mk:Duplex") +
        "</psf2:InvalidCombination></psf2:InvalidCombinations></psf2:PrintDeviceCapabilities>";
    return LoadCapabilities(Platform::Xml::XmlDocument::Parse(pdc), nullptr);
}

// Writes a combination as "JobDuplexBooklet=Duplex|PageMediaType=EnvelopePlain", in the order of
// its entries. Namespaces are left out, so a test that depends on them has to check them
// separately.
std::string Text(const InvalidCombination& combination)
{
    std::string text;
    for (const InvalidCombinationEntry& entry : combination) {
        text += (text.empty() ? "" : "|") + entry.Feature.LocalName + "=" + entry.Option.LocalName;
    }
    return text;
}

std::vector<std::string> Texts(const std::vector<InvalidCombination>& combinations)
{
    std::vector<std::string> texts;
    for (const auto& combination : combinations) {
        texts.push_back(Text(combination));
    }
    return texts;
}

// A ticket with exactly these two selections. The names are pasted in with fixed prefixes, so the
// caller passes local names that the model offers.
std::shared_ptr<WorkflowPrintTicket> Ticket(const std::shared_ptr<const CapabilitiesModel>& model,
                                            const std::string& duplex, const std::string& type)
{
    return ParseTicket(
        model, "<psf:PrintTicket version=\"1\"" + Declarations() +
                   "><psf:Feature name=\"qvpsk:JobDuplexBooklet\"><psf:Option name=\"qvpsk:" + duplex +
                   "\"/></psf:Feature><psf:Feature name=\"psk:PageMediaType\">"
                   "<psf:Option name=\"psk:" +
                   type + "\"/></psf:Feature></psf:PrintTicket>");
}

TEST(PrintTicketInvalidCombinationsTest, ReadFromEveryContainerWithResolvedNames)
{
    std::vector<std::string> log;
    // The sink has to be in place before Model(), because loading is what writes the record. It is
    // removed straight afterwards, as the lambda refers to the local log.
    Platform::SetPlatformLogSink(
        [&](std::string_view, std::string_view reason) { log.emplace_back(reason); });
    const auto model = Model();
    Platform::SetPlatformLogSink(nullptr);

    EXPECT_EQ(Texts(model->InvalidCombinations()),
              (std::vector<std::string>{"JobDuplexBooklet=Duplex|PageMediaType=EnvelopePlain",
                                        "JobDuplexBooklet=Duplex"}));
    // The last combination comes from the second container, whose prefix is mk. Its text looks the
    // same whatever mk stands for, so the namespace is what proves the prefix was resolved there.
    EXPECT_EQ(model->InvalidCombinations().back().front().Feature.Namespace, QvUri);
    // Two of the four combinations are dropped but one record is written: the undeclared prefix is
    // reported, the combination without entries is not.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log.front().find("nope:JobDuplexBooklet"), std::string::npos);
}

TEST(PrintTicketInvalidCombinationsTest, ValidationReportsBrokenCombinationsWithoutApplyingThem)
{
    const auto model = Model();
    struct Case
    {
        const char* duplex;
        const char* type;
        // In the order of the PDC. A combination is broken when all of its entries are selected:
        // Duplex with Plain breaks just the one that names Duplex alone, and EnvelopePlain with
        // None breaks neither.
        std::vector<std::string> broken;
    };
    const Case cases[] = {
        {"Duplex",
         "EnvelopePlain",
         {"JobDuplexBooklet=Duplex|PageMediaType=EnvelopePlain", "JobDuplexBooklet=Duplex"}},
        {"Duplex", "Plain", {"JobDuplexBooklet=Duplex"}},
        {"None", "EnvelopePlain", {}},
    };
    for (const Case& c : cases) {
        const auto ticket = Ticket(model, c.duplex, c.type);
        const WorkflowPrintTicketValidationResult result = ticket->Validate();
        // A broken combination does not make the ticket invalid; it is listed in
        // LastBrokenCombinations beside a positive result.
        EXPECT_TRUE(result.Validated) << c.duplex << " " << c.type;
        EXPECT_EQ(Texts(ticket->LastBrokenCombinations()), c.broken) << c.duplex << " " << c.type;

        // Recording starts after the ticket has been parsed and validated, so the count covers the
        // merge alone: one record for each broken combination.
        std::vector<std::string> log;
        Platform::SetPlatformLogSink(
            [&](std::string_view, std::string_view reason) { log.emplace_back(reason); });
        const auto merged = CreateDefaultTicket(model)->MergeAndValidateTicket(ticket);
        Platform::SetPlatformLogSink(nullptr);
        EXPECT_EQ(Texts(merged->LastBrokenCombinations()), c.broken);
        EXPECT_EQ(log.size(), c.broken.size());
        // The selections stay as the ticket made them.
        EXPECT_EQ(merged->GetFeature("JobDuplexBooklet", QvUri)->GetSelectedOption()->Name(), c.duplex);
        EXPECT_EQ(merged->GetFeature("PageMediaType", PskUri)->GetSelectedOption()->Name(), c.type);
    }
}

} // namespace
