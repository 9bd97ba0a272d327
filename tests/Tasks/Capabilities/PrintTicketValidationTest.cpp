// A job's ticket made printable: the duplex and booklet features agree, broken
// combinations are repaired from the PDC's rules or, without a usable PDC,
// from the printer's attributes; a repair that does not settle stops.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CapabilitiesTestSupport.h"
#include "Tasks/Capabilities/PrintTicket.h"
#include "Tasks/Features/MultiplePage.h"
#include "Tasks/Shared/ScopedDataHome.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Capabilities;
using Tasks::PrintTicket;
using Tasks::Shared::ExtendWorkflowPrintTicket;
using Strings = std::vector<std::string>;

// Builds small capability documents (PDCs) with chosen rules, derives tickets from them with
// chosen selections, and checks what PrintTicket::SetValidCombination leaves selected and logs.
// Rules become XML through Entry and PrinterPdc; Ticket then picks options on a ticket made from
// that text, and Selected flattens the outcome into strings that compare in one step. The repair
// changes the ticket in place, so each scenario needs a fresh one. The tests share the constant
// rules and KnownPdc, while the fixture gives each test its own data home with the job log
// switched on before the body runs.
std::string Entry(const std::string& name, const std::string& feature, const std::string& option)
{
    return "<" + name + " psf2:feature='" + feature + "' psf2:option='" + option + "'/>";
}

// One rule: an invalid combination of two entries, and its resolver when given.
struct Rule
{
    // The rule is broken when both entries are selected at once; either one alone is allowed.
    std::pair<std::string, std::string> first;
    std::pair<std::string, std::string> second;
    // The feature and option to select when the rule is broken. An empty feature name means there
    // is no resolver, and PrinterPdc then writes the invalid combination alone.
    std::pair<std::string, std::string> resolver;
};

// The resolver changes the N-up side and leaves the scaling alone, so 2in1 with CustomSquare
// becomes Normal with CustomSquare.
const Rule kNUpScaling{{"psk:JobNUpAllDocumentsContiguously", "qvpsk:2in1"},
                       {"psk:PageScaling", "psk:CustomSquare"},
                       {"psk:JobNUpAllDocumentsContiguously", "qvpsk:Normal"}};
// The empty third pair leaves this rule without a resolver, which exercises the fallback to a
// default option.
const Rule kSizeTray{{"psk:PageMediaSize", "psk:ISOA5"}, {"psk:JobInputBin", "psk:Tray1"}, {}};

// A small printer's PDC with its rules, N-up and poster as the app writes them.
std::string PrinterPdc(const std::vector<Rule>& rules)
{
    std::string invalid = "<psf2:InvalidCombinations>";
    std::string resolvers = "<qvpsk:ResolversCombinations>";
    for (const Rule& rule : rules) {
        // The entries are written without XML escaping, so names in a rule must not contain
        // quotes, ampersands or angle brackets.
        const std::string entries =
            Entry("psf2:InvalidCombinationEntry", rule.first.first, rule.first.second) +
            Entry("psf2:InvalidCombinationEntry", rule.second.first, rule.second.second);
        invalid += "<psf2:InvalidCombination>" + entries + "</psf2:InvalidCombination>";
        // A resolver combination repeats both entries of its rule before naming the resolver,
        // because that pair is what ties it to the invalid combination written above.
        if (!rule.resolver.first.empty()) {
            resolvers += "<qvpsk:ResolverCombination>" +
                         Entry("qvpsk:ResolversCombinationEntry", rule.first.first, rule.first.second) +
                         Entry("qvpsk:ResolversCombinationEntry", rule.second.first, rule.second.second) +
                         Entry("qvpsk:Resolver", rule.resolver.first, rule.resolver.second) +
                         "</qvpsk:ResolverCombination>";
        }
    }
    // The text is parsed first because the N-up and poster steps work on the document's root
    // element; the final text is taken after both have run. The features listed here have to cover
    // the size, tray, media type, scaling and duplex options that the rules and tickets in these
    // tests name.
    auto pdc = Platform::Xml::XmlDocument::Parse(
        Pdc(Feature("psk:PageMediaSize", {"psk:ISOA4", "psk:ISOA5"}) +
            Feature("psk:JobInputBin", {"psk:AutoSelect", "psk:Tray1"}) +
            Feature("psk:PageMediaType", {"psk:Plain", "psk:EnvelopePlain"}) +
            Feature("psk:PageScaling", {"psk:None", "psk:CustomSquare", "qvpsk:FitToPaper"}) +
            Feature("qvpsk:JobDuplexBooklet", {"qvpsk:None", "qvpsk:Duplex", "qvpsk:Booklet"}) +
            Feature("psk:JobDuplexAllDocumentsContiguously", {"psk:OneSided", "psk:TwoSidedLongEdge"}) +
            invalid + "</psf2:InvalidCombinations>" + resolvers + "</qvpsk:ResolversCombinations>"));
    const Tasks::MultiplePage page;
    page.SetNUpPrint(pdc.DocumentElement(), nullptr);
    page.SetPosterPrint(pdc.DocumentElement(), nullptr);
    return pdc.GetXml();
}

const std::string& KnownPdc()
{
    // Built once, on the first call, and then shared by reference; tests must treat it as
    // read-only, and take a copy when they need a damaged version.
    static const std::string pdc = PrinterPdc({kNUpScaling, kSizeTray});
    return pdc;
}

// A ticket of the PDC with these selections: (feature, option name, or the
// pages per sheet for N-up).
std::shared_ptr<ExtendWorkflowPrintTicket>
Ticket(const std::string& pdc, const std::vector<std::pair<std::string, std::string>>& selections)
{
    auto ticket = DefaultTicket(pdc);
    // A selection that fails is reported as a test failure, but the ticket is still returned, so
    // later expectations may fail as a consequence.
    EXPECT_TRUE(SelectOptions(*ticket, selections));
    return ticket;
}

Strings Selected(ExtendWorkflowPrintTicket& ticket)
{
    Strings selected;
    // The order of these names fixes the order of the result, so the expected lists in the tests
    // must follow it. The lookup result is used without a null check, so the ticket must hold each
    // of the six features.
    for (const char* name : {"PageMediaSize", "JobInputBin", "PageScaling", "JobNUpAllDocumentsContiguously",
                             "JobDuplexBooklet", "JobDuplexAllDocumentsContiguously"}) {
        const auto option = FeatureOf(ticket, name)->GetSelectedOption();
        // An option without a name is shown by its display name. That is how N-up appears as its
        // pages per sheet, for example "JobNUpAllDocumentsContiguously=2", while scaling appears
        // as "PageScaling=None".
        selected.push_back(std::string(name) + "=" +
                           (option->Name().empty() ? option->DisplayName() : option->Name()));
    }
    return selected;
}

// Breaks both rules of KnownPdc at once: two pages per sheet with CustomSquare, and ISOA5 with
// Tray1. The "2" is the pages per sheet of the option the rule calls qvpsk:2in1.
const std::vector<std::pair<std::string, std::string>> kBroken = {{"JobNUpAllDocumentsContiguously", "2"},
                                                                  {"PageScaling", "CustomSquare"},
                                                                  {"PageMediaSize", "ISOA5"},
                                                                  {"JobInputBin", "Tray1"}};

class PrintTicketValidationTest : public ::testing::Test
{
  protected:
    // The member home is constructed before SetUp runs, so the scoped data home is already in
    // place when logging is switched on.
    void SetUp() override { SwitchJobLogOn(); }
    ScopedDataHome home;
};

TEST_F(PrintTicketValidationTest, RepairsByThePdcsResolversAndDefaults)
{
    const auto ticket = Ticket(KnownPdc(), kBroken);
    Tasks::Shared::IWorkflowPrintTicket& result =
        PrintTicket::SetValidCombination(*ticket, nullptr, KnownPdc());
    // The returned reference must be the object passed in, which shows that the repair works in
    // place and makes no copy.
    EXPECT_EQ(&result, ticket.get());
    // N-up and scaling: the PDC's resolver (one page per sheet); size and
    // tray: no resolver, so the tray goes back to the PDC's default.
    EXPECT_EQ(Selected(*ticket),
              (Strings{"PageMediaSize=ISOA5", "JobInputBin=AutoSelect", "PageScaling=CustomSquare",
                       "JobNUpAllDocumentsContiguously=1", "JobDuplexBooklet=None",
                       "JobDuplexAllDocumentsContiguously=OneSided"}));
    const std::string log = JobLog();
    EXPECT_NE(log.find("Function Name = PrintTicket.SetValidCombination, log Reason = start"),
              std::string::npos);
    EXPECT_NE(log.find("Function Name = PrintTicket.SetValidCombination, log Reason = end"),
              std::string::npos);
}

// Only the booklet feature is set to Duplex here, while the duplex feature stays at OneSided. The
// expected agreement is that the booklet feature gives way and ends at None; neither rule is
// broken, so the other selections keep their defaults.
TEST_F(PrintTicketValidationTest, AValidTicketGetsOnlyTheDuplexAndBookletAgreement)
{
    const auto ticket = Ticket(KnownPdc(), {{"JobDuplexBooklet", "Duplex"}});
    PrintTicket::SetValidCombination(*ticket, nullptr, KnownPdc());
    EXPECT_EQ(Selected(*ticket), (Strings{"PageMediaSize=ISOA4", "JobInputBin=AutoSelect", "PageScaling=None",
                                          "JobNUpAllDocumentsContiguously=1", "JobDuplexBooklet=None",
                                          "JobDuplexAllDocumentsContiguously=OneSided"}));
}

TEST_F(PrintTicketValidationTest, APdcTextThatCannotBeReadGivesThePathWithoutPdc)
{
    // The printer's attributes know only the fixed rules: N-up with scaling
    // turns scaling off, and no rule holds the size and the tray.
    const Strings fromAttributes = {"PageMediaSize=ISOA5",   "JobInputBin=Tray1",
                                    "PageScaling=None",      "JobNUpAllDocumentsContiguously=2",
                                    "JobDuplexBooklet=None", "JobDuplexAllDocumentsContiguously=OneSided"};
    // An empty map, so the expected result cannot depend on anything the printer reports.
    const auto attributes = std::make_shared<const Platform::Ipp::IppAttributeMap>();
    const std::string& whole = KnownPdc();
    // The optional separates a PDC that was not supplied from one that is empty. Dropping the last
    // 40 characters cuts off the closing tag of the root element, so that text is no longer
    // well-formed XML.
    const std::vector<std::pair<const char*, std::optional<std::string>>> texts = {
        {"no PDC", std::nullopt},
        {"empty", std::string()},
        {"truncated", whole.substr(0, whole.size() - 40)},
        {"not XML", std::string("printDeviceCapabilities\x01\x02")},
    };
    for (const auto& [what, text] : texts) {
        // A new ticket for each text, since the previous round has already repaired its own;
        // reusing it would let a case pass without any repair.
        const auto ticket = Ticket(whole, kBroken);
        ASSERT_NO_THROW(PrintTicket::SetValidCombination(*ticket, attributes, text)) << what;
        EXPECT_EQ(Selected(*ticket), fromAttributes) << what;
    }
    // Without attributes either, the same fixed rules apply.
    const auto ticket = Ticket(whole, kBroken);
    // Combines both gaps: null attributes, and a lone "<" that cannot be parsed.
    PrintTicket::SetValidCombination(*ticket, nullptr, std::string("<"));
    EXPECT_EQ(Selected(*ticket), fromAttributes);

    // The log is read once after all the cases, so these checks prove that each message was
    // written at some point, not which text caused it.
    const std::string log = JobLog();
    EXPECT_NE(log.find("log Reason = empty PDC, rules from the printer's attributes"), std::string::npos);
    EXPECT_NE(log.find("log Reason = unreadable PDC, rules from the printer's attributes: Exception:"),
              std::string::npos);
}

TEST_F(PrintTicketValidationTest, ARepairThatDoesNotSettleEndsWithTheLastTicketAndALogRecord)
{
    // The resolver names a feature the rule does not hold: the rule stays broken.
    const std::string pdc = PrinterPdc({{{"psk:JobNUpAllDocumentsContiguously", "qvpsk:2in1"},
                                         {"psk:PageScaling", "psk:CustomSquare"},
                                         {"psk:PageMediaType", "psk:EnvelopePlain"}}});
    // With this selection the resolver sets PageMediaType to EnvelopePlain, yet 2in1 and
    // CustomSquare both stay selected. The next round therefore finds the same broken rule again,
    // and only a limit on the rounds can end the repair.
    const auto ticket =
        Ticket(pdc, {{"JobNUpAllDocumentsContiguously", "2"}, {"PageScaling", "CustomSquare"}});
    PrintTicket::SetValidCombination(*ticket, nullptr, pdc);
    // N-up is still 2 although the media type below has changed: the resolver was applied, but the
    // rule it belongs to is still broken.
    EXPECT_EQ(FeatureOf(*ticket, "JobNUpAllDocumentsContiguously")->GetSelectedOption()->DisplayName(), "2");
    EXPECT_EQ(FeatureOf(*ticket, "PageMediaType")->GetSelectedOption()->Name(), "EnvelopePlain");
    const std::string log = JobLog();
    // The limit is part of the message, so changing the number of rounds means changing this text
    // too.
    EXPECT_NE(log.find("repair of JobNUpAllDocumentsContiguously stopped after 32 rounds"),
              std::string::npos);
    // The end record shows that giving up is a normal return and not an exception.
    EXPECT_NE(log.find("Function Name = PrintTicket.SetValidCombination, log Reason = end"),
              std::string::npos);
}

} // namespace
