// Checking a ticket against the invalid combinations and repairing it: the
// current options, which broken rule is repaired first, how a resolver or a
// default is applied, the custom size ranges, and the bound of the repair loop.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MediaAttributes.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/Features/MultiplePage.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"

using namespace Lumetra::Testing::Media;
using Tasks::CombinationEntry;
using Tasks::CustomSizeRange;
using Tasks::ExclusiveUtil;
using Tasks::ResolverItem;
using Tasks::Shared::ExtendWorkflowPrintTicket;
using Tasks::Shared::LogName;
using RulePair = ExclusiveUtil::RulePair;
using Strings = std::vector<std::string>;

namespace {

// Each generated element relies on these prefixes being declared on the root, since Feature and
// ParameterDef write prefixed names without declaring them. The qvpsk address is taken from the
// program's own constant, so lookups in Ticket and Selected with that same constant find the
// features built here.
const std::string kNamespaces =
    "xmlns:psf='http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework' "
    "xmlns:psf2='http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2' "
    "xmlns:psk='http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords' "
    "xmlns:ns0000='http://schemas.microsoft.com/windows/2018/04/printing/printschemakeywords/Ipp' "
    "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xmlns:xsd='http://www.w3.org/2001/XMLSchema' "
    "xmlns:qvpsk='" +
    Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA + "'";

// A feature of the given options ("psk:None"), the first one the default.
std::string Feature(const std::string& name, const Strings& options)
{
    std::string xml = "<" + name + " psf2:psftype='Feature'>";
    for (const std::string& option : options) {
        // The first option is recognised by its address, not its text, so exactly one option is
        // marked as the default even if a name were repeated. With {"psk:None", "psk:Borderless"},
        // None gets default='true' and Borderless 'false'. An empty list never reaches front() and
        // gives a feature without options.
        xml += "<" + option + " psf2:psftype='Option' psf2:default='" +
               (&option == &options.front() ? "true" : "false") + "'/>";
    }
    return xml + "</" + name + ">";
}

// Takes the name without a prefix, unlike Feature, because psk: is added to both the opening and
// the closing tag. The custom sizes such as 150000 or 297000 lie inside the declared 10000 to
// 900000; the 0 that some repair cases write as the width does not.
std::string ParameterDef(const std::string& name)
{
    return "<psk:" + name +
           " psf2:psftype='ParameterDef'><psf:DataType psf2:psftype='Property' "
           "xsi:type='xsd:QName'>xsd:integer"
           "</psf:DataType><psf:DefaultValue psf2:psftype='Property' "
           "xsi:type='xsd:integer'>100000</psf:DefaultValue>"
           "<psf:MinValue psf2:psftype='Property' xsi:type='xsd:integer'>10000</psf:MinValue>"
           "<psf:MaxValue psf2:psftype='Property' xsi:type='xsd:integer'>900000</psf:MaxValue></psk:" +
           name + ">";
}

// The capabilities the tickets come from; without `appFeatures` those of a
// printer whose PDC the app has not written yet: no borderless printing and
// no duplex or booklet choice.
std::shared_ptr<const Platform::Printing::CapabilitiesModel> Capabilities(bool appFeatures = true)
{
    // Option order matters: the first of each list becomes the ticket's default, so a ticket
    // starts with ISOA4, Plain and AutoSelect. JISB6 is deliberately absent from the sizes, as two
    // repair cases depend on the ticket offering only _128x182mm.
    auto pdc = Platform::Xml::XmlDocument::Parse(
        "<psf2:PrintDeviceCapabilities version='2' " + kNamespaces + ">" +
        Feature("psk:PageMediaSize", {"psk:ISOA4", "psk:ISOA5", "psk:CustomMediaSize", "ns0000:_128x182mm"}) +
        ParameterDef("PageMediaSizeMediaSizeWidth") + ParameterDef("PageMediaSizeMediaSizeHeight") +
        Feature("psk:PageMediaType", {"psk:Plain", "psk:EnvelopePlain"}) +
        Feature("psk:JobInputBin", {"psk:AutoSelect", "psk:Tray1", "qvpsk:Manual"}) +
        Feature("psk:PageScaling", {"psk:None", "psk:CustomSquare", "qvpsk:FitToPaper"}) +
        (appFeatures ? Feature("psk:PageBorderless", {"psk:None", "psk:Borderless"}) +
                           Feature("qvpsk:JobDuplexBooklet", {"qvpsk:None", "qvpsk:Duplex", "qvpsk:Booklet"})
                     : std::string()) +
        Feature("psk:JobDuplexAllDocumentsContiguously", {"psk:OneSided", "psk:TwoSidedLongEdge"}) +
        Feature("psk:JobStapleAllDocuments", {"psk:None", "ns0000:Staple"}) +
        Feature("psk:DocumentCollate", {"psk:Collated", "psk:Uncollated"}) +
        "</psf2:PrintDeviceCapabilities>");
    // The N-up and poster features are added to the parsed document by MultiplePage, not spelled
    // out above. This has to happen before LoadCapabilities builds the model that the tickets are
    // made from.
    const Tasks::MultiplePage page;
    page.SetNUpPrint(pdc.DocumentElement(), nullptr);
    page.SetPosterPrint(pdc.DocumentElement(), nullptr);
    return Platform::Printing::LoadCapabilities(pdc, nullptr);
}

// A default ticket with the given selections: (feature, option name), the
// N-up option by its pages per sheet; the custom size unless both are 0.
std::shared_ptr<ExtendWorkflowPrintTicket>
Ticket(const std::vector<std::pair<std::string, std::string>>& selections, int width = 0, int height = 0,
       bool appFeatures = true)
{
    // Both models are built once, at the first call, and shared as const by the tickets made
    // later. Each call still creates its own ticket, so a repair in one test case cannot leak into
    // the next.
    static const auto capabilities = Capabilities();
    static const auto baseCapabilities = Capabilities(false);
    auto ticket = std::make_shared<ExtendWorkflowPrintTicket>(
        Platform::Printing::CreateDefaultTicket(appFeatures ? capabilities : baseCapabilities));
    // A name is looked up in both namespaces, so callers write it without a prefix. A feature
    // found in neither is skipped, and an option that matches nothing leaves the default selected;
    // neither is reported, so spell new selections exactly.
    for (const auto& [name, option] : selections) {
        for (const std::string& ns :
             {Tasks::PrintSchema::PRINT_TICKET_SCHEMA, Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA}) {
            const auto feature = ticket->GetFeature(name, ns);
            if (feature == nullptr) {
                continue;
            }
            for (const auto& candidate : *feature->Options()) {
                // N-up options have no name of their own and are matched by display name, which is
                // why callers select "2" here while the rules say "qvpsk:2in1". The display name
                // counts only when the name is empty.
                if (candidate->Name() == option ||
                    (candidate->Name().empty() && candidate->DisplayName() == option)) {
                    feature->SetSelectedOption(candidate);
                }
            }
        }
    }
    // One nonzero side is enough to write both parameters. A call with 0 and 297000 therefore
    // stores an explicit width of 0, which the cases without a custom size need, while 0 and 0
    // leaves the parameters of the default ticket alone.
    if (width != 0 || height != 0) {
        ticket->SetParameterInitializerAsInteger("PageMediaSizeMediaSizeWidth",
                                                 Tasks::PrintSchema::PRINT_TICKET_SCHEMA, width);
        ticket->SetParameterInitializerAsInteger("PageMediaSizeMediaSizeHeight",
                                                 Tasks::PrintSchema::PRINT_TICKET_SCHEMA, height);
    }
    return ticket;
}

// The selected option of each named feature ("2" for two pages per sheet).
Strings Selected(ExtendWorkflowPrintTicket& ticket, const Strings& features)
{
    // The result follows the order of the requested names. A feature that the ticket lacks adds no
    // entry instead of failing, so the same list also serves tickets made without the app's
    // features.
    Strings selected;
    for (const std::string& name : features) {
        for (const std::string& ns :
             {Tasks::PrintSchema::PRINT_TICKET_SCHEMA, Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA}) {
            if (const auto feature = ticket.GetFeature(name, ns)) {
                const auto option = feature->GetSelectedOption();
                selected.push_back(name + "=" +
                                   (option->Name().empty() ? option->DisplayName() : option->Name()));
            }
        }
    }
    return selected;
}

RulePair Rule(std::vector<CombinationEntry> combination, const std::string& name = "",
              const std::string& feature = "", const std::string& option = "")
{
    // An empty name means a rule without a resolver: feature and option are then ignored, and the
    // repair has to pick a feature of the combination itself and set it to its default.
    if (name.empty()) {
        return {std::move(combination), ResolverItem{}};
    }
    return {std::move(combination), ResolverItem{name, feature, option}};
}

// Rules write feature and option with their prefixes, whereas tickets, defaults and size ranges
// use bare names. The entries below are shared by rules and expectations, so changing one alters
// several tests at once.
const CombinationEntry kNUp2{"psk:JobNUpAllDocumentsContiguously", "qvpsk:2in1"};
const CombinationEntry kPoster4{"psk:PagePoster", "qvpsk:SheetsPerPage4"};
const CombinationEntry kSquare{"psk:PageScaling", "psk:CustomSquare"};
const CombinationEntry kFit{"psk:PageScaling", "qvpsk:FitToPaper"};
const CombinationEntry kCustom{"psk:PageMediaSize", "psk:CustomMediaSize"};
const CombinationEntry kTray1{"psk:JobInputBin", "psk:Tray1"};
const CombinationEntry kBooklet{"qvpsk:JobDuplexBooklet", "qvpsk:Booklet"};
const CombinationEntry kEnvelope{"psk:PageMediaType", "psk:EnvelopePlain"};
const CombinationEntry kBorderless{"psk:PageBorderless", "psk:Borderless"};
const CombinationEntry kStaple{"psk:JobStapleAllDocuments", "ns0000:Staple"};
const CombinationEntry kUncollated{"psk:DocumentCollate", "psk:Uncollated"};

// Each pair holds the options that may not be selected together and how to mend that. The
// poster-borderless resolver names the N-up feature but gives it a poster option, and
// a5-borderless names a size the ticket only has as _128x182mm; both exercise a translation
// between rule and ticket names. No rule forbids nine-sheet posters or JISB6 with borderless, so
// these two repairs end after one change.
const std::vector<RulePair> kRules = {
    Rule({kNUp2, kSquare}, "multipage-scaling", "psk:PageScaling", "psk:None"),
    Rule({kPoster4, kFit}, "multipage-scaling", "psk:PageScaling", "psk:None"),
    Rule({kBooklet, kSquare}, "booklet-scaling", "psk:PageScaling", "psk:None"),
    Rule({kBooklet, kEnvelope}, "duplex-mediatype", "qvpsk:JobDuplexBooklet", "qvpsk:None"),
    Rule({kNUp2, kBorderless}, "multipage-borderless", "psk:JobNUpAllDocumentsContiguously", "qvpsk:Normal"),
    Rule({kPoster4, kBorderless}, "poster-borderless", "psk:JobNUpAllDocumentsContiguously",
         "qvpsk:SheetsPerPage9"),
    Rule({{"psk:PageMediaSize", "psk:ISOA5"}, kBorderless}, "a5-borderless", "psk:PageMediaSize",
         "psk:JISB6"),
    // media rules: no resolver
    Rule({kCustom, kTray1}),
    Rule({kCustom, kBorderless}),
    Rule({{"psk:PageMediaSize", "psk:ISOA5"}, kEnvelope, {"psk:JobInputBin", "qvpsk:Manual"}}),
    Rule({{"psk:PageMediaSize", "psk:JISB6"}, kEnvelope}),
};

// Used for the rules without a resolver. There is no entry for the paper size, so a repair that
// chose to change the size by default would find nothing here.
const ExclusiveUtil::DefaultMap kDefaults = {
    {"JobInputBin", "AutoSelect"}, {"PageBorderless", "None"}, {"PageMediaType", "Plain"}};
// The bounds form two pairs, 100000 to 200000 and 100000 to 300000. A size of 150000 by 200000
// fits both, the latter value exactly on a limit. In 210000 by 297000 both sides exceed 200000, so
// the narrower pair is broken whichever side it applies to.
const ExclusiveUtil::CustomSizeRangeMap kTray1Range = {
    {"Tray1", CustomSizeRange{100000, 200000, 100000, 300000}}};

// The repair cases compare all of these features, so a side effect on any of them fails the case.
// Stapling and collation are not listed; the test that uses them names them itself.
const Strings kShown = {"PageMediaSize",
                        "PageMediaType",
                        "JobInputBin",
                        "PageScaling",
                        "PageBorderless",
                        "JobDuplexBooklet",
                        "JobDuplexAllDocumentsContiguously",
                        "JobNUpAllDocumentsContiguously",
                        "PagePoster"};

class ExclusiveUtilTest : public ::testing::Test
{
  protected:
    // Runs before each test body, so the log is already on when the first ticket is repaired.
    // Repeated calls do nothing, because the switch is thrown once per process.
    void SetUp() override { SwitchChangePrintQueueLogOn(); }
};

// One row of the table test. The selections and the size go to Ticket, and what is printed when
// the row fails.
struct RepairCase
{
    const char* what;
    std::vector<std::pair<std::string, std::string>> selections;
    int width;
    int height;
    // Entries have the form "Feature=Option" as Selected prints them. An empty list demands that
    // the repair leaves every compared feature as it was.
    Strings changed; // the features whose option the repair changes, with the new option
};

// The rows on custom sizes belong together. Custom size with Tray1 is broken at 210000 by 297000,
// but not at 150000 by 200000, which the tray accepts, nor with a width of 0. Custom size with
// borderless is broken even at 150000 by 200000, as no tray is part of that rule. In the booklet
// row the resolver sets only JobDuplexBooklet, yet the standard duplex feature has to follow to
// OneSided.
const RepairCase kRepairCases[] = {
    {"N-up with scaling keeps N-up and turns scaling off",
     {{"JobNUpAllDocumentsContiguously", "2"}, {"PageScaling", "CustomSquare"}},
     210000,
     297000,
     {"PageScaling=None"}},
    {"a poster with fit-to-paper keeps the poster",
     {{"JobNUpAllDocumentsContiguously", "1"},
      {"PagePoster", "SheetsPerPage4"},
      {"PageScaling", "FitToPaper"}},
     210000,
     297000,
     {"PageScaling=None"}},
    {"a custom size outside the tray's range moves to the default tray",
     {{"PageMediaSize", "CustomMediaSize"}, {"JobInputBin", "Tray1"}},
     210000,
     297000,
     {"JobInputBin=AutoSelect"}},
    {"a custom size inside the tray's range is kept",
     {{"PageMediaSize", "CustomMediaSize"}, {"JobInputBin", "Tray1"}},
     150000,
     200000,
     {}},
    {"without a custom size a rule on other features still counts",
     {{"JobNUpAllDocumentsContiguously", "2"}, {"PageScaling", "CustomSquare"}},
     0,
     297000,
     {"PageScaling=None"}},
    {"without a custom size a rule on the custom size and a tray is passed over",
     {{"PageMediaSize", "CustomMediaSize"}, {"JobInputBin", "Tray1"}},
     0,
     297000,
     {}},
    {"a rule with borderless counts whatever the custom size",
     {{"PageMediaSize", "CustomMediaSize"}, {"PageBorderless", "Borderless"}},
     150000,
     200000,
     {"PageBorderless=None"}},
    {"a booklet on envelopes becomes one-sided",
     {{"JobDuplexBooklet", "Booklet"},
      {"JobDuplexAllDocumentsContiguously", "TwoSidedLongEdge"},
      {"PageMediaType", "EnvelopePlain"}},
     210000,
     297000,
     {"JobDuplexBooklet=None", "JobDuplexAllDocumentsContiguously=OneSided"}},
    {"N-up repaired to Normal: one page per sheet and no poster",
     {{"JobNUpAllDocumentsContiguously", "2"}, {"PageBorderless", "Borderless"}},
     210000,
     297000,
     {"JobNUpAllDocumentsContiguously=1"}},
    {"N-up repaired to a poster option: one page per sheet and that poster",
     {{"JobNUpAllDocumentsContiguously", "1"},
      {"PagePoster", "SheetsPerPage4"},
      {"PageBorderless", "Borderless"}},
     210000,
     297000,
     {"PagePoster=SheetsPerPage9"}},
    {"a resolver's JISB6 selects the ticket's _128x182mm",
     {{"PageMediaSize", "ISOA5"}, {"PageBorderless", "Borderless"}},
     210000,
     297000,
     {"PageMediaSize=_128x182mm"}},
    {"a rule on JISB6 holds for the ticket's _128x182mm",
     {{"PageMediaSize", "_128x182mm"}, {"PageMediaType", "EnvelopePlain"}},
     210000,
     297000,
     {"PageMediaType=Plain"}},
    {"a size, type and tray media rule changes the tray",
     {{"PageMediaSize", "ISOA5"}, {"PageMediaType", "EnvelopePlain"}, {"JobInputBin", "Manual"}},
     210000,
     297000,
     {"JobInputBin=AutoSelect"}},
};

TEST_F(ExclusiveUtilTest, RepairsEachBrokenRuleByItsResolverOrTheDefault)
{
    for (const RepairCase& c : kRepairCases) {
        const auto ticket = Ticket(c.selections, c.width, c.height);
        // The expectation starts as the state before the repair, and only the entries named in
        // changed are replaced. Every other feature must therefore keep its option, without each
        // row having to list all nine.
        Strings expected = Selected(*ticket, kShown);
        for (const std::string& change : c.changed) {
            const std::string feature = change.substr(0, change.find('='));
            for (std::string& shown : expected) {
                // The '=' is part of the compared prefix, so a feature whose name merely begins
                // with the searched one is not replaced.
                if (shown.rfind(feature + "=", 0) == 0) {
                    shown = change;
                }
            }
        }
        // All tests of the process write to the same log. Remembering its length and cutting there
        // later leaves only the records of this case, which holds as long as the log only grows.
        const std::size_t logged = ChangePrintQueueLog().size();
        // The ticket is changed in place, so the expected options had to be read before this call.
        ExclusiveUtil::ResolveTicket(*ticket, kRules, kTray1Range, kDefaults, LogName::CHANGEPRINTERQUEUE);
        EXPECT_EQ(Selected(*ticket, kShown), expected) << c.what;
        // Every repair settles: a rule it mended does not stay counted as broken.
        const std::string log = ChangePrintQueueLog().substr(logged);
        EXPECT_EQ(log.find("rounds,"), std::string::npos) << c.what << "\n" << log;
    }
}

TEST_F(ExclusiveUtilTest, CurrentOptionsCombineNUpAndPoster)
{
    // One page per sheet together with a poster is the state in which the two features must be
    // reported as one choice: both entries are expected to carry SheetsPerPage9, although the
    // ticket's own N-up option is "1".
    const auto ticket = Ticket({{"JobNUpAllDocumentsContiguously", "1"}, {"PagePoster", "SheetsPerPage9"}});
    Strings current;
    for (const auto& parameter : ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(*ticket)) {
        current.push_back(parameter.Feature->Name() + "=" + parameter.OptionName);
    }
    // The comparison also fixes the order of the list. Everything apart from the poster is a
    // default, that is, the first option given in Capabilities.
    EXPECT_EQ(current, (Strings{"DocumentCollate=Collated", "JobDuplexAllDocumentsContiguously=OneSided",
                                "JobInputBin=AutoSelect", "JobStapleAllDocuments=None", "PageMediaSize=ISOA4",
                                "PageMediaType=Plain", "JobDuplexBooklet=None",
                                "JobNUpAllDocumentsContiguously=SheetsPerPage9", "PagePoster=SheetsPerPage9",
                                "PageBorderless=None", "PageScaling=None"}));
}

TEST_F(ExclusiveUtilTest, TheRuleToRepairFirst)
{
    // Of two broken rules with the selected media type, the one holding the paper size.
    const RulePair sizeTypeBin = Rule({{"psk:PageMediaSize", "psk:ISOA5"}, kEnvelope, kTray1});
    // The narrower rule is passed first in the calls below, so picking sizeTypeBin cannot be an
    // effect of list order.
    const RulePair typeBin = Rule({kEnvelope, kTray1});
    EXPECT_EQ(ExclusiveUtil::GetResolveTargetCombinations({typeBin, sizeTypeBin}, LogName::PRINTING),
              std::vector<RulePair>{sizeTypeBin});
    EXPECT_EQ(ExclusiveUtil::GetResolveTargetCombination("PageMediaType", {typeBin, sizeTypeBin},
                                                         LogName::PRINTING),
              sizeTypeBin);
    // Equal candidates never replace the earlier choice.
    const RulePair typeBin2 = Rule({kEnvelope, {"psk:JobInputBin", "qvpsk:Manual"}});
    // Both rules combine a media type with a tray and differ only in which tray, so they rank the
    // same and the first one has to win. With an empty list there is nothing to choose, which is
    // an error and not an empty result.
    EXPECT_EQ(
        ExclusiveUtil::GetResolveTargetCombination("PageMediaType", {typeBin, typeBin2}, LogName::PRINTING),
        typeBin);
    EXPECT_THROW(ExclusiveUtil::GetResolveTargetCombination("PageMediaType", {}, LogName::PRINTING),
                 std::invalid_argument);

    // Without a resolver: the tray (index 12) before anything else; borderless before the size.
    EXPECT_EQ(ExclusiveUtil::GetLowRetainValuePriorityFeature(sizeTypeBin, LogName::PRINTING), kTray1);
    EXPECT_EQ(
        ExclusiveUtil::GetLowRetainValuePriorityFeature(Rule({kCustom, kBorderless}), LogName::PRINTING),
        kBorderless);
    // Collation has no place in the priority order. A rule made of such features alone yields an
    // empty entry, which callers must be ready for.
    EXPECT_EQ(ExclusiveUtil::GetLowRetainValuePriorityFeature(Rule({kUncollated}), LogName::PRINTING),
              CombinationEntry{});

    // The results are places in the priority order, not positions in the argument: the tray stands
    // first in the argument but has index 12. A lower index means the feature is kept longer, so
    // the media type at 1 outlasts the tray.
    EXPECT_EQ(ExclusiveUtil::GetHighRetainValuePriorityFeatureIndex({"JobInputBin", "PageMediaType"}), 1);
    EXPECT_EQ(ExclusiveUtil::GetLowRetainValuePriorityFeatureIndex({"JobInputBin", "PageMediaType"}), 12);
    // One unranked name is enough for -1, even though the media type beside it does have a place.
    // An empty list is again an error.
    EXPECT_EQ(ExclusiveUtil::GetHighRetainValuePriorityFeatureIndex({"DocumentCollate", "PageMediaType"}),
              -1);
    EXPECT_THROW(ExclusiveUtil::GetLowRetainValuePriorityFeatureIndex({}), std::invalid_argument);
}

// Stapling is not possible from tray 1, nor with uncollated copies. The
// staple goes; the collation the user chose, which no rule ranks, stays.
TEST_F(ExclusiveUtilTest, AFeatureWithoutPriorityIsNotChangedBeforeAListedOne)
{
    // Both rules are broken at the start and share the staple, and the one that would change the
    // collation stands first. Repairing it first would switch to Collated and still leave staple
    // with Tray1 broken, so the staple would go as well. Removing the staple first mends both
    // rules with one change.
    const std::vector<RulePair> rules = {
        Rule({kStaple, kUncollated}, "staple-collate", "psk:DocumentCollate", "psk:Collated"),
        Rule({kStaple, kTray1}, "staple-tray", "psk:JobStapleAllDocuments", "psk:None")};
    const auto ticket = Ticket(
        {{"JobStapleAllDocuments", "Staple"}, {"DocumentCollate", "Uncollated"}, {"JobInputBin", "Tray1"}},
        210000, 297000);
    ExclusiveUtil::ResolveTicket(*ticket, rules, std::nullopt, kDefaults, LogName::PRINTING);
    EXPECT_EQ(Selected(*ticket, {"JobStapleAllDocuments", "DocumentCollate", "JobInputBin"}),
              (Strings{"JobStapleAllDocuments=None", "DocumentCollate=Uncollated", "JobInputBin=Tray1"}));
}

TEST_F(ExclusiveUtilTest, ARepairLoopThatDoesNotSettleEndsWithALogRecord)
{
    // Neither set can ever be satisfied. In the first, scaling stays CustomSquare however often
    // the media type is set. In the second, CustomSquare becomes FitToPaper, which breaks the
    // other rule, whose resolver brings CustomSquare back.
    const std::vector<std::vector<RulePair>> cases = {
        // the resolver changes a feature that the rule does not hold
        {Rule({kNUp2, kSquare}, "elsewhere", "psk:PageMediaType", "psk:EnvelopePlain")},
        // two resolvers undo each other
        {Rule({kNUp2, kSquare}, "to-fit", "psk:PageScaling", "qvpsk:FitToPaper"),
         Rule({kNUp2, kFit}, "to-square", "psk:PageScaling", "psk:CustomSquare")},
    };
    for (const auto& rules : cases) {
        const auto ticket = Ticket({{"JobNUpAllDocumentsContiguously", "2"}, {"PageScaling", "CustomSquare"}},
                                   210000, 297000);
        // Returning at all is part of what is tested, since without a bound this call would loop
        // forever. N-up is the only feature checked afterwards, as no resolver here touches it.
        ExclusiveUtil::ResolveTicket(*ticket, rules, std::nullopt, kDefaults, LogName::CHANGEPRINTERQUEUE);
        EXPECT_EQ(Selected(*ticket, {"JobNUpAllDocumentsContiguously"}),
                  Strings{"JobNUpAllDocumentsContiguously=2"});
    }
    EXPECT_NE(ChangePrintQueueLog().find("repair of JobNUpAllDocumentsContiguously stopped after 32 rounds"),
              std::string::npos);
}

// A printer's PDC before the app wrote its features: the rules on booklet
// and borderless printing are not broken by a ticket that cannot choose
// them, and a resolver that would set such a feature is passed over with a
// log record instead of failing the job.
TEST_F(ExclusiveUtilTest, RulesAndResolversOnFeaturesTheTicketLacks)
{
    const CombinationEntry a5{"psk:PageMediaSize", "psk:ISOA5"};
    // The first two rules are half matched, since A5 is selected, but their other feature does not
    // exist in this ticket. The third is broken in full, and its resolver names a feature that is
    // missing, so it can be detected but not mended.
    const std::vector<RulePair> rules = {
        Rule({kBooklet, a5}, "duplex-sizes", "qvpsk:JobDuplexBooklet", "qvpsk:None"),
        Rule({a5, kBorderless}),
        Rule({kNUp2, kSquare}, "elsewhere", "qvpsk:JobDuplexBooklet", "qvpsk:None"),
    };
    const auto ticket = Ticket({{"PageMediaSize", "ISOA5"},
                                {"JobNUpAllDocumentsContiguously", "2"},
                                {"PageScaling", "CustomSquare"}},
                               210000, 297000, false);
    // Seven entries instead of nine, because the ticket has neither PageBorderless nor
    // JobDuplexBooklet.
    const Strings before = Selected(*ticket, kShown);
    const std::size_t logged = ChangePrintQueueLog().size();
    ASSERT_NO_THROW(
        ExclusiveUtil::ResolveTicket(*ticket, rules, std::nullopt, kDefaults, LogName::CHANGEPRINTERQUEUE));
    EXPECT_EQ(Selected(*ticket, kShown), before);
    const std::string log = ChangePrintQueueLog().substr(logged);
    EXPECT_NE(log.find("resolver skipped: the ticket has no feature JobDuplexBooklet to set to None"),
              std::string::npos)
        << log;
    // A skipped resolver leaves its rule broken, so the loop must drop that rule instead of trying
    // it again until the bound is reached.
    EXPECT_EQ(log.find("rounds,"), std::string::npos) << log;

    // Only the rule that the ticket breaks in full is found, and the skipped
    // repair takes it from the known list.
    std::vector<RulePair> known;
    // The ticket is still in its broken state here, as the repair above changed nothing. The call
    // reports the broken rule by returning false and also by adding it to known.
    EXPECT_FALSE(ExclusiveUtil::IsValidCombinations(
        *ticket, rules, known, std::nullopt, "JobNUpAllDocumentsContiguously",
        ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(*ticket)));
    // An assertion that ends the test, since the repair below needs exactly this rule in the list.
    ASSERT_EQ(known, std::vector<RulePair>{rules[2]});
    EXPECT_TRUE(
        ExclusiveUtil::IsValidCombinations(*ticket, rules, known, std::nullopt, "PageMediaSize",
                                           ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(*ticket)));
    // False tells the caller that nothing was set. Taking the rule out of known all the same is
    // what lets a repair loop move on.
    EXPECT_FALSE(ExclusiveUtil::ResolveInvalidCombination(*ticket, kDefaults, rules[2], known,
                                                          LogName::CHANGEPRINTERQUEUE));
    EXPECT_TRUE(known.empty());
}

TEST_F(ExclusiveUtilTest, ErrorsOfARepair)
{
    // All three calls use the rule of custom size and Tray1 and differ only in where the new
    // option should come from. The first has neither a resolver nor a default for the tray, the
    // feature given up first. A resolver naming PageOutputColor throws, unlike one naming the
    // absent JobDuplexBooklet in the previous test, which is passed over.
    const auto ticket =
        Ticket({{"PageMediaSize", "CustomMediaSize"}, {"JobInputBin", "Tray1"}}, 210000, 297000);
    std::vector<RulePair> known;
    // No default of the tray.
    EXPECT_THROW(ExclusiveUtil::ResolveInvalidCombination(*ticket, {}, Rule({kCustom, kTray1}), known,
                                                          LogName::PRINTING),
                 std::runtime_error);
    // An option the feature does not have.
    EXPECT_THROW(ExclusiveUtil::ResolveInvalidCombination(
                     *ticket, kDefaults, Rule({kCustom, kTray1}, "r", "psk:JobInputBin", "psk:Tray9"), known,
                     LogName::PRINTING),
                 std::runtime_error);
    // A feature the ticket does not validate.
    EXPECT_THROW(ExclusiveUtil::ResolveInvalidCombination(
                     *ticket, kDefaults, Rule({kCustom, kTray1}, "r", "psk:PageOutputColor", "psk:Color"),
                     known, LogName::PRINTING),
                 std::runtime_error);
}

} // namespace
