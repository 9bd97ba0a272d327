// The constraint model of every printer profile and real printer set, served
// by a real IPP printer: the printer's constraints as read by hand from the
// attribute file, their PDC constructs, and a ticket that breaks one repaired
// as the printer's resolver says.

#include "Tasks/Features/FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Ipp/IppPrintDevice.h"
#include "PrinterProfileSupport.h"
#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Features/DuplexBooklet.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Features;
using Tasks::ConstraintResolvers;
using Tasks::ExclusiveUtil;
using Tasks::ResolverItem;
using Strings = std::vector<std::string>;

// One printer constraint as read by hand from the attribute file.
struct PrinterRule
{
    std::string name;
    // The options of the first and second entry, in the constraint's order.
    std::string firstFeature;
    Strings firstOptions;
    std::string secondFeature;
    Strings secondOptions;
    ResolverItem resolver;
    // A ticket that breaks the rule: (feature, option) selections, and the
    // feature with the option the repair gives it.
    std::vector<std::pair<std::string, std::string>> broken;
    std::pair<std::string, std::string> repaired;
    // The third entry's, for a rule of three members.
    std::string thirdFeature = {};
    Strings thirdOptions = {};
};

struct PrinterExpectation
{
    const char* profile; // "own/<stem>" or "shared/<stem>"
    bool constraints;    // the printer sends job-constraints-supported and job-resolvers-supported
    std::vector<PrinterRule> rules;
};

const Strings kDuplexBooklet = {"qvpsk:Duplex", "qvpsk:Booklet"};
const std::pair<std::string, std::string> kOneSided = {"JobDuplexBooklet", "None"};

const std::vector<PrinterExpectation> kExpectations = {
    {"own/a4-mono-laser", false, {}},
    // "staple-manual" has only an enumeration (skipped) and a tray: too few members.
    {"own/letter-colour-laser",
     true,
     {{"duplex-envelope",
       "qvpsk:JobDuplexBooklet",
       kDuplexBooklet,
       "psk:PageMediaType",
       {"psk:EnvelopePlain"},
       {"duplex-envelope", "qvpsk:JobDuplexBooklet", "qvpsk:None"},
       {{"JobDuplexBooklet", "Duplex"}, {"PageMediaType", "EnvelopePlain"}},
       kOneSided},
      // "transparency" is no media type of the app's table: the rule stands
      // with its resolver but without a combination.
      {"duplex-transparency",
       "qvpsk:JobDuplexBooklet",
       kDuplexBooklet,
       "psk:PageMediaType",
       {},
       {"duplex-transparency", "qvpsk:JobDuplexBooklet", "qvpsk:None"},
       {},
       {}}}},
    {"own/photo-inkjet-borderless", false, {}},
    {"shared/a3-inkjet-mfp", false, {}},
    // media-col { media-size x 12, media-type x 7 }: three members, all kept:
    // two-sided is ruled out on these sizes only on these media types. The #10 and monarch
    // envelopes are given rounded (104.8 x 241.3, 98.4 x 190.5 mm); 100 x 150
    // mm is no size of the app's table. This set has no media-col-database:
    // its PDC offers the sizes the base PDC gives.
    {"shared/colour-laser-mfp-letter",
     true,
     {{"duplex-unsupported-media",
       "qvpsk:JobDuplexBooklet",
       kDuplexBooklet,
       "psk:PageMediaSize",
       {"psk:NorthAmerica4x6", "qvpsk:QvIndexCard", "psk:ISOA5", "psk:ISOA6", "psk:JapanHagakiPostcard",
        "psk:JapanDoubleHagakiPostcardRotated", "psk:NorthAmericaNumber10Envelope",
        "psk:NorthAmericaMonarchEnvelope", "psk:ISOB5Envelope", "psk:ISOC5Envelope", "psk:ISODLEnvelope"},
       {"duplex-unsupported-media", "qvpsk:JobDuplexBooklet", "qvpsk:None"},
       {{"JobDuplexBooklet", "Duplex"}, {"PageMediaSize", "ISOA5"}, {"PageMediaType", "Label"}},
       kOneSided,
       "psk:PageMediaType",
       {"psk:Label", "psk:EnvelopePlain"}}}},
    {"shared/colour-laser-mfp-simplex-letter", false, {}},
    // Government letter, invoice, A2 envelope, the 4x8 and 4x12 photos and
    // 100 x 150 mm are no sizes of the app's table; A6 and 4x6 stand twice in
    // the attribute. No media-col-database here either.
    {"shared/inkjet-mfp-photo-tray",
     true,
     {{"duplex-sizes",
       "qvpsk:JobDuplexBooklet",
       kDuplexBooklet,
       "psk:PageMediaSize",
       {"psk:NorthAmericaLegal", "psk:ISOA5", "psk:JISB5", "psk:ISOA6", "psk:ISOA6", "psk:NorthAmerica4x6",
        "qvpsk:QvIndexCard", "qvpsk:Qv3x5", "psk:NorthAmericaMonarchEnvelope",
        "psk:NorthAmericaNumber10Envelope", "psk:ISODLEnvelope", "psk:ISOC5Envelope", "psk:JapanYou2Envelope",
        "psk:JapanChou3Envelope", "psk:Japan2LPhoto", "psk:NorthAmerica4x6", "psk:OtherMetricFolio"},
       {"duplex-sizes", "qvpsk:JobDuplexBooklet", "qvpsk:None"},
       {{"JobDuplexBooklet", "Booklet"}, {"PageMediaSize", "NorthAmericaLegal"}},
       kOneSided}}},
    // media-col { media-type envelope }; the resolver's first member is sides.
    {"shared/mono-laser-mfp-a4",
     true,
     {{"duplex_envelope",
       "qvpsk:JobDuplexBooklet",
       kDuplexBooklet,
       "psk:PageMediaType",
       {"psk:EnvelopePlain"},
       {"duplex_envelope", "qvpsk:JobDuplexBooklet", "qvpsk:None"},
       {{"JobDuplexBooklet", "Duplex"}, {"PageMediaType", "EnvelopePlain"}},
       kOneSided}}},
    {"shared/mono-laser-mfp-a4-two-bins", false, {}},
    {"shared/photo-inkjet-borderless", false, {}},
};

Strings Combinations(const PrinterRule& rule)
{
    Strings texts;
    for (const std::string& a : rule.firstOptions) {
        for (const std::string& b : rule.secondOptions) {
            const std::string pair = rule.firstFeature + "=" + a + "|" + rule.secondFeature + "=" + b;
            if (rule.thirdFeature.empty()) {
                texts.push_back(pair);
            }
            for (const std::string& c : rule.thirdOptions) {
                texts.push_back(pair + "|" + rule.thirdFeature + "=" + c);
            }
        }
    }
    return texts;
}

Strings Texts(const std::vector<ConstraintResolvers::Combination>& combinations)
{
    Strings texts;
    for (const auto& combination : combinations) {
        std::string text;
        for (const auto& entry : combination) {
            text += (text.empty() ? "" : "|") + entry.Feature + "=" + entry.Option;
        }
        texts.push_back(text);
    }
    return texts;
}

std::shared_ptr<Tasks::Shared::IPrintTicketFeature> FeatureOf(Tasks::Shared::IWorkflowPrintTicket& ticket,
                                                              const std::string& name)
{
    const bool maker = name == "JobDuplexBooklet" || name == "PageHeaderFooter";
    return ticket.GetFeature(name, maker ? Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA
                                         : Tasks::PrintSchema::PRINT_TICKET_SCHEMA);
}

class ConstraintResolversPrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
  protected:
    ScopedDataHome home;
};

TEST_P(ConstraintResolversPrinterTest, PrinterConstraintsInTheModelThePdcAndTheRepair)
{
    const PrinterExpectation* expected = FindExpectation(kExpectations, GetParam());
    ASSERT_NE(expected, nullptr) << "no expectations for " << GetParam();

    TestPrinter printer(GetParam());
    const auto attributes = FetchAttributes(printer);
    ASSERT_NE(attributes, nullptr);
    const Platform::Ipp::IppPrintDevice device(printer.Uri());

    const LogName log = LogName::NOTOUTPUT;
    const Tasks::MediaCollaboration media(attributes, log);
    Tasks::PaperSizeList list(attributes, media, log);
    Tasks::DuplexBooklet duplex(*attributes, log);

    // The PDC builder's order: paper sizes, the features, the constraint
    // model, the media rules.
    PatchedPdc documents = BasePdc(Platform::Printing::BasePdcGenerator::FetchPrinterAttributes(device));
    list.Update(documents.pdc, &documents.pdr, "Printer", nullptr);
    UpdateAllFeatures(documents, *attributes, nullptr, list.IsMmModel(), list.IsA3Model());
    duplex.Update(documents.pdc, list.IsMmModel(), nullptr);
    const ConstraintResolvers model(attributes, list, duplex.IsSupportDuplex(), log);
    model.Update(documents.pdc, list);
    media.Update(documents.pdc, model.GetInvalidCombinations(),
                 model.SupportConstraintsBorderlessWithPaperSize(), model.IsExistConstraintsAttribute());

    EXPECT_EQ(model.IsExistConstraintsAttribute(), expected->constraints);
    // The fixed rules first, then the printer's, in the order of the attribute.
    Strings printerKeys;
    bool fixed = true;
    for (const auto& [name, combinations] : model.ConstraintsCombinationDictionary()) {
        const bool isPrinters = std::any_of(expected->rules.begin(), expected->rules.end(),
                                            [&](const PrinterRule& rule) { return rule.name == name; });
        EXPECT_TRUE(fixed || isPrinters) << name << " follows a printer constraint";
        fixed = fixed && !isPrinters;
        if (isPrinters) {
            printerKeys.push_back(name);
        }
    }
    Strings expectedKeys;
    for (const PrinterRule& rule : expected->rules) {
        expectedKeys.push_back(rule.name);
    }
    EXPECT_EQ(printerKeys, expectedKeys);

    const auto pairs = ExclusiveUtil::GetInvalidCombinations(media, model, log);
    const auto capabilities = Model(documents);
    // "entries->resolver" of each resolver construct of the PDC.
    Strings written;
    for (const XmlNode& combination :
         documents.Select("/*/qvpsk:ResolversCombinations/qvpsk:ResolverCombination")) {
        std::string text;
        for (const XmlNode& entry : combination.ChildNodes()) {
            const std::string pair =
                entry.GetAttribute("psf2:feature") + "=" + entry.GetAttribute("psf2:option");
            text += entry.LocalName() == "Resolver" ? "->" + pair : (text.empty() ? "" : "|") + pair;
        }
        written.push_back(text);
    }
    // The defaults of the repair without a resolver: the PDC's defaults.
    ExclusiveUtil::DefaultMap defaults;
    auto defaultTicket =
        Tasks::Shared::ExtendWorkflowPrintTicket(Platform::Printing::CreateDefaultTicket(capabilities));
    for (const std::string& name : ExclusiveUtil::GetRetainValuePriorityFeatureList()) {
        if (const auto feature = FeatureOf(defaultTicket, name)) {
            defaults[name] = feature->GetSelectedOption()->Name();
        }
    }
    for (const PrinterRule& rule : expected->rules) {
        SCOPED_TRACE(rule.name);
        ASSERT_TRUE(model.ConstraintsCombinationDictionary().contains(rule.name));
        EXPECT_EQ(Texts(model.ConstraintsCombinationDictionary().at(rule.name)), Combinations(rule));
        const auto& items = model.ResolverItemList();
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const ResolverItem& i) { return i.ResolverName == rule.name; });
        ASSERT_NE(item, items.end());
        EXPECT_EQ(*item, rule.resolver);

        // Each combination stands in the PDC with the printer's resolver.
        for (const std::string& combination : Combinations(rule)) {
            EXPECT_NE(
                std::find(written.begin(), written.end(),
                          combination + "->" + *rule.resolver.FeatureName + "=" + *rule.resolver.Option),
                written.end())
                << combination;
        }
        if (rule.broken.empty()) {
            continue;
        }

        // A ticket that breaks the rule is repaired as the resolver says.
        auto ticket =
            Tasks::Shared::ExtendWorkflowPrintTicket(Platform::Printing::CreateDefaultTicket(capabilities));
        for (const auto& [feature, option] : rule.broken) {
            const auto selected = FeatureOf(ticket, feature);
            ASSERT_NE(selected, nullptr) << feature;
            for (const auto& candidate : *selected->Options()) {
                if (candidate->Name() == option) {
                    selected->SetSelectedOption(candidate);
                }
            }
            ASSERT_EQ(selected->GetSelectedOption()->Name(), option) << feature;
        }
        ExclusiveUtil::ResolveTicket(ticket, pairs, model.GetValidCutomMediaSizeData(), defaults, log);
        // The resolver's feature changes; the other choices stay.
        for (const auto& [feature, option] : rule.broken) {
            EXPECT_EQ(FeatureOf(ticket, feature)->GetSelectedOption()->Name(),
                      feature == rule.repaired.first ? rule.repaired.second : option)
                << feature;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OwnProfiles, ConstraintResolversPrinterTest,
                         ::testing::ValuesIn(TestPrinter::OwnProfiles()), ProfileTestName);
INSTANTIATE_TEST_SUITE_P(RealPrinters, ConstraintResolversPrinterTest,
                         ::testing::ValuesIn(TestPrinter::SharedProfiles()), ProfileTestName);

} // namespace
