// The job's ticket validated end to end on the test printers and the real
// printer sets with constraints: the PDC built as the extension task builds it
// (paper sizes, the catalogue's features, the constraint model, the media
// rules), its rules, option versions and defaults read back, and tickets that
// break N-up with scaling and a size with a tray repaired from the PDC and,
// the same way, from the attributes a job fetches when it has no PDC.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CapabilitiesTestSupport.h"
#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Capabilities/DeviceFiles.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Capabilities/PrintTicket.h"
#include "Tasks/Constraints/ConstraintResolvers.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Features/CatalogueBuilderOrder.h"
#include "Tasks/Features/DuplexBooklet.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Capabilities;
using Platform::Ipp::IppAttributeMap;
using Tasks::DeviceCapabilities;
using Tasks::ExclusiveUtil;
using Tasks::Shared::ExtendWorkflowPrintTicket;
using Tasks::Shared::LogName;
using Strings = std::vector<std::string>;

const LogName kLog = LogName::NOTOUTPUT;

// The printer's final PDC and PDR as the extension task builds them, in the
// builder's order: paper sizes, the catalogue's features, the constraint
// model, the media rules.
struct BuiltPdc
{
    std::string text;
    Platform::Xml::XmlDocument pdr;
    std::vector<ExclusiveUtil::RulePair> modelRules;
    std::optional<ExclusiveUtil::CustomSizeRangeMap> modelRanges;
};

BuiltPdc BuildPdc(const TestPrinter& printer, const std::shared_ptr<const IppAttributeMap>& attributes)
{
    const Platform::Ipp::IppPrintDevice device(printer.Uri());
    auto base = Platform::Printing::BasePdcGenerator::Generate(
        Platform::Printing::BasePdcGenerator::FetchPrinterAttributes(device));
    const Tasks::MediaCollaboration media(attributes, kLog);
    Tasks::PaperSizeList paperSizes(attributes, media, kLog);
    base.pdc.DocumentElement().SetAttribute("xmlns:qvpsk", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA);
    paperSizes.Update(base.pdc, &base.pdr, "Printer", nullptr);
    const auto patch = Features::PatchCatalogueInBuilderOrder(base.pdc, *attributes, nullptr, kLog);
    EXPECT_TRUE(patch.Failures.empty()) << testing::PrintToString(patch.Failures);
    const Tasks::DuplexBooklet duplex(*attributes, kLog);
    const Tasks::ConstraintResolvers model(attributes, paperSizes, duplex.IsSupportDuplex(), kLog);
    model.Update(base.pdc, paperSizes);
    media.Update(base.pdc, model.GetInvalidCombinations(), model.SupportConstraintsBorderlessWithPaperSize(),
                 model.IsExistConstraintsAttribute());
    return {base.pdc.GetXml(), base.pdr, ExclusiveUtil::GetInvalidCombinations(media, model, kLog),
            model.GetValidCutomMediaSizeData()};
}

// The attributes a job without PDC asks the printer for: the workflow's own
// six, then those the validated features and the two constraint classes need.
std::shared_ptr<const IppAttributeMap> ValidationAttributes(const TestPrinter& printer,
                                                            ExtendWorkflowPrintTicket& ticket)
{
    std::vector<std::optional<std::string>> names;
    for (const auto& parameter : ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(ticket)) {
        names.push_back(parameter.Feature->Name());
    }
    for (const char* name : {"MediaCollaboration", "ConstraintResolvers", "PageMediaType", "JobInputBin",
                             "JobDuplexAllDocumentsContiguously", "JobNUpAllDocumentsContiguously",
                             "JobNUpPresentationDirection", "PageScaling", "DocumentCollate", "JobOutputBin",
                             "PageOutputColor"}) {
        names.push_back(name);
    }
    Strings requested = {"document-format-default",     "document-format-supported",
                         "job-pages-per-set-supported", "pwg-raster-document-sheet-back",
                         "print-quality-supported",     "job-password-encryption-supported"};
    for (const std::string& name : Tasks::CachedAttributes::GetIppAttributesListForValidation(names)) {
        if (std::find(requested.begin(), requested.end(), name) == requested.end()) {
            requested.push_back(name);
        }
    }
    return Platform::Ipp::IppPrintDevice(printer.Uri()).GetPrinterAttributes(requested);
}

std::string Text(const DeviceCapabilities::DefaultOption& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*number);
    }
    return "(none)";
}

// "feature=option" of every validated feature (pages per sheet for N-up).
Strings Selected(ExtendWorkflowPrintTicket& ticket)
{
    Strings selected;
    for (const auto& parameter : ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(ticket)) {
        selected.push_back(parameter.Feature->Name() + "=" + OptionText(*parameter.Option));
    }
    return selected;
}

using Selections = std::vector<std::pair<std::string, std::string>>;

// What one printer's tickets are and become.
struct Expectation
{
    const char* profile; // "own/<stem>" or "shared/<stem>"
    // A ticket naming a size and a tray (where the printer has a media
    // database, one that breaks a media rule of the two), the tray the
    // repair leaves, and whether the repair settles.
    Selections sizeTray;
    std::string repairedTray;
    bool settles;
    // The rules the attributes fetched for validation cannot give: the
    // password rule ("job-password-supported" is not asked for, and neither
    // feature is repaired), and the custom size rules of a printer that
    // offers custom sizes through its maker attributes only.
    Strings missingWithoutPdc;
};

const std::string kPasswordCollate =
    "psk:JobPasscode=psk:On|psk:DocumentCollate=psk:Uncollated->psk:DocumentCollate=psk:Collated";

const std::vector<Expectation> kExpectations = {
    // The media database names no tray for letter, legal, A4 ... and only
    // the manual feed for the envelopes: no size lies in the default tray 1,
    // so the repair takes the first tray no such rule names (the automatic
    // one), as the settings window does, and settles.
    {"own/letter-colour-laser",
     {{"PageMediaSize", "NorthAmericaNumber10Envelope"}, {"JobInputBin", "Tray2"}},
     "AutoSelect",
     true,
     {kPasswordCollate,
      "psk:PageMediaSize=psk:CustomMediaSize|psk:JobStapleAllDocuments=ns0000:Staple->psk:"
      "JobStapleAllDocuments=psk:None",
      "qvpsk:JobDuplexBooklet=qvpsk:Duplex|psk:PageMediaSize=psk:CustomMediaSize->qvpsk:JobDuplexBooklet="
      "qvpsk:None",
      "qvpsk:JobDuplexBooklet=qvpsk:Booklet|psk:PageMediaSize=psk:CustomMediaSize->qvpsk:JobDuplexBooklet="
      "qvpsk:None"}},
    // The envelopes lie in the "envelope" tray only, which the app does not
    // offer; the default tray 1 holds none either.
    {"shared/mono-laser-mfp-a4",
     {{"PageMediaSize", "NorthAmericaMonarchEnvelope"}, {"JobInputBin", "Manual"}},
     "AutoSelect",
     true,
     {kPasswordCollate}},
    // No media database: every tray takes the sizes the printer lists, so a
    // ticket naming a tray keeps it.
    {"shared/colour-laser-mfp-letter",
     {{"PageMediaSize", "NorthAmericaLetter"}, {"JobInputBin", "Tray2"}},
     "Tray2",
     true,
     {}},
    // No media database and tray 1 the default: the default ticket is valid.
    {"shared/inkjet-mfp-photo-tray", {}, "Tray1", true, {}},
};

const Expectation& ExpectationOf(const std::filesystem::path& profile)
{
    const std::string key =
        std::string(profile.parent_path() == FixturesDir() / "printers" ? "own/" : "shared/") +
        profile.stem().string();
    const auto found = std::find_if(kExpectations.begin(), kExpectations.end(),
                                    [&](const Expectation& e) { return key == e.profile; });
    if (found == kExpectations.end()) {
        throw std::logic_error("no expectations for " + key);
    }
    return *found;
}

class PrintTicketValidationPrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
  protected:
    void SetUp() override { SwitchJobLogOn(); }

    ScopedDataHome home;
};

TEST_P(PrintTicketValidationPrinterTest, ThePdcsRulesAndDefaultsReadBackAndTheSameRepairsWithoutIt)
{
    const Expectation& expected = ExpectationOf(GetParam());
    TestPrinter printer(GetParam());
    const auto attributes =
        Tasks::CachedAttributes(Platform::Ipp::IppPrintDevice(printer.Uri()), kLog).GetCachedAttributes();
    ASSERT_NE(attributes, nullptr);
    const BuiltPdc built = BuildPdc(printer, attributes);
    const auto capabilities =
        Platform::Printing::LoadCapabilities(Platform::Xml::XmlDocument::Parse(built.text), &built.pdr);
    const auto newTicket = [&](const Selections& selections) {
        auto ticket = ExtendWorkflowPrintTicket(Platform::Printing::CreateDefaultTicket(capabilities));
        EXPECT_TRUE(SelectOptions(ticket, selections)) << testing::PrintToString(selections);
        return ticket;
    };

    // The rules read back are the model's and the media rules, in order, with
    // the same resolvers; the ranges are the model's.
    EXPECT_EQ(RuleTexts(DeviceCapabilities::GetInvalidCombinationsFromPdc(built.text, kLog)),
              RuleTexts(built.modelRules));
    const auto ranges = DeviceCapabilities::GetValidCustomMediaSizeDataFromPdc(built.text, kLog);
    ASSERT_EQ(ranges.has_value(), built.modelRanges.has_value());
    if (ranges.has_value()) {
        EXPECT_EQ(ranges->size(), built.modelRanges->size());
    }

    // Option versions and defaults: the PDC answers as the attributes do.
    auto ticket = newTicket({});
    const auto current = ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(ticket);
    for (const auto& parameter : current) {
        const std::string name = parameter.Feature->Name();
        for (const auto& option : *parameter.Feature->Options()) {
            if (name == "JobInputBin") {
                EXPECT_EQ(
                    DeviceCapabilities::GetInputBinOptionVersion(*attributes, built.text, option->Name()),
                    DeviceCapabilities::GetInputBinOptionVersion(*attributes, std::nullopt, option->Name()))
                    << option->Name();
            } else if (name == "PageMediaType") {
                EXPECT_EQ(
                    DeviceCapabilities::GetMediaTypeOptionVersion(*attributes, built.text, option->Name()),
                    DeviceCapabilities::GetMediaTypeOptionVersion(*attributes, std::nullopt, option->Name()))
                    << option->Name();
            }
        }
    }
    const auto fromPdc = DeviceCapabilities::GetDefaultOptionsFromPdcWithPrinting(built.text, current);
    const auto fromAttributes = DeviceCapabilities::GetDefaultOptionsWithPrinting(*attributes, current);
    for (const std::string& name : ExclusiveUtil::GetRetainValuePriorityFeatureList()) {
        if (std::none_of(current.begin(), current.end(), [&](const ExclusiveUtil::CurrentParameter& p) {
                return p.Feature->Name() == name;
            })) {
            continue;
        }
        ASSERT_TRUE(fromPdc.contains(name)) << name << " has no default in the PDC";
        EXPECT_EQ(Text(fromPdc.at(name)), Text(fromAttributes.at(name))) << name;
    }

    // Tickets that break N-up with scaling, and a size with a tray: repaired
    // from the PDC and from the attributes a job without PDC fetches.
    const auto fetched = ValidationAttributes(printer, ticket);
    {
        // Those attributes give the same rules as the PDC.
        const Tasks::MediaCollaboration media(fetched, kLog);
        const Tasks::PaperSizeList paperSizes(fetched, media, kLog);
        const Tasks::ConstraintResolvers model(fetched, paperSizes,
                                               Tasks::DuplexBooklet(*fetched, kLog).IsSupportDuplex(), kLog);
        // Those attributes give the PDC's rules, but for the rules that need
        // an attribute outside the validation lists.
        Strings expectedRules;
        for (const std::string& rule : RuleTexts(built.modelRules)) {
            if (std::find(expected.missingWithoutPdc.begin(), expected.missingWithoutPdc.end(), rule) ==
                expected.missingWithoutPdc.end()) {
                expectedRules.push_back(rule);
            }
        }
        EXPECT_EQ(RuleTexts(ExclusiveUtil::GetInvalidCombinations(media, model, kLog)), expectedRules);
    }
    struct Broken
    {
        const char* what;
        Selections selections;
        std::pair<std::string, std::string> repaired;
        bool settles;
    };
    const std::vector<Broken> cases = {
        // from the automatic tray, which no media rule holds
        {"N-up with scaling",
         {{"JobNUpAllDocumentsContiguously", "2"},
          {"PageScaling", "CustomSquare"},
          {"JobInputBin", "AutoSelect"}},
         {"PageScaling", "None"},
         true},
        {"size with tray", expected.sizeTray, {"JobInputBin", expected.repairedTray}, expected.settles},
    };
    for (const Broken& broken : cases) {
        SCOPED_TRACE(broken.what);
        Strings results;
        for (const bool withPdc : {true, false}) {
            auto job = newTicket(broken.selections);
            Strings before = Selected(job);
            const std::size_t logged = JobLog().size();
            Tasks::PrintTicket::SetValidCombination(job, withPdc ? attributes : fetched,
                                                    withPdc ? std::optional<std::string>(built.text)
                                                            : std::nullopt);
            EXPECT_EQ(OptionText(*FeatureOf(job, broken.repaired.first)->GetSelectedOption()),
                      broken.repaired.second)
                << (withPdc ? "with PDC" : "without PDC");
            const std::string log = JobLog().substr(logged);
            // The log record of a repair that did not settle.
            EXPECT_EQ(log.find("rounds,") == std::string::npos, broken.settles) << log;
            Strings after = Selected(job);
            results.push_back(testing::PrintToString(after));
            if (broken.settles) {
                // No other feature of the priority list changed (the binding
                // edge follows N-up in the duplex and booklet agreement).
                const Strings priority = ExclusiveUtil::GetRetainValuePriorityFeatureList();
                ASSERT_EQ(after.size(), before.size());
                for (std::size_t i = 0; i < before.size(); ++i) {
                    const std::string feature = before[i].substr(0, before[i].find('='));
                    if (feature != broken.repaired.first &&
                        std::find(priority.begin(), priority.end(), feature) != priority.end()) {
                        EXPECT_EQ(after[i], before[i]);
                    }
                }
            }
        }
        EXPECT_EQ(results[0], results[1]) << "the repairs with and without the PDC differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Printers, PrintTicketValidationPrinterTest,
                         ::testing::Values(TestPrinter::OwnProfile("letter-colour-laser"),
                                           RealDataDir() / "printers" / "mono-laser-mfp-a4.conf",
                                           RealDataDir() / "printers" / "colour-laser-mfp-letter.conf",
                                           RealDataDir() / "printers" / "inkjet-mfp-photo-tray.conf"),
                         ProfileTestName);

} // namespace

namespace {

// A printer just added, before any extension run: the job's ticket comes from
// the base PDC, which offers neither booklet nor borderless printing, and the
// rules from the attributes a job without PDC fetches. The printer's
// "duplex-sizes" constraint names Legal with two-sided printing, which the
// app's rules hold as a booklet choice this ticket cannot make.
TEST(PrintTicketValidationWithoutPdcPrinterTest, ALegalTicketOnTheBasePdcIsValidAsItStands)
{
    SwitchJobLogOn();
    ScopedDataHome home;
    TestPrinter printer(RealDataDir() / "printers" / "inkjet-mfp-photo-tray.conf");
    const Platform::Ipp::IppPrintDevice device(printer.Uri());
    const auto base = Platform::Printing::BasePdcGenerator::Generate(
        Platform::Printing::BasePdcGenerator::FetchPrinterAttributes(device));
    auto ticket = ExtendWorkflowPrintTicket(
        Platform::Printing::CreateDefaultTicket(Platform::Printing::LoadCapabilities(base.pdc, &base.pdr)));
    ASSERT_TRUE(SelectOptions(ticket, {{"PageMediaSize", "NorthAmericaLegal"}}));
    ASSERT_EQ(FeatureOf(ticket, "JobDuplexBooklet"), nullptr);
    const Strings before = Selected(ticket);

    const auto fetched = ValidationAttributes(printer, ticket);
    ASSERT_NO_THROW(Tasks::PrintTicket::SetValidCombination(ticket, fetched, std::nullopt)) << JobLog();
    EXPECT_EQ(Selected(ticket), before);
}

} // namespace

namespace {

// The print system reads the PDC's invalid combinations too: an entry that
// names no feature and option is left out with a log record at every job.
// The multiple-page rules name the PDC's own poster options; those on N-up
// choices, whose options carry no name, stand only where the app reads them,
// and the rules the app reads back stay the model's.
class PdcInvalidCombinationsPrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
  protected:
    ScopedDataHome home;
};

std::string QNameText(const Platform::Printing::QName& name)
{
    return "{" + name.Namespace + "}" + name.LocalName;
}

TEST_P(PdcInvalidCombinationsPrinterTest, EveryEntryNamesAFeatureAndOptionAndTheAppReadsTheModelsRules)
{
    TestPrinter printer(GetParam());
    // The PDC as the extension task hands it on and caches it.
    std::ostringstream errors;
    ASSERT_EQ(Platform::Hosts::RunExtensionCommand(
                  {"--printer", printer.Uri(), "--printer-name", "Printer"},
                  [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors),
              0)
        << errors.str();
    const std::string pdcText = Tasks::DecodeCapabilitiesFile(
        ReadFile(Platform::Storage::AppData::LocalFolder() / "data" / "PrinterprintDeviceCapabilities.data"));

    Strings records;
    Platform::SetPlatformLogSink([&records](std::string_view function, std::string_view reason) {
        records.push_back(std::string(function) + ": " + std::string(reason));
    });
    const auto capabilities =
        Platform::Printing::LoadCapabilities(Platform::Xml::XmlDocument::Parse(pdcText), nullptr);
    Platform::SetPlatformLogSink(nullptr);
    for (const std::string& record : records) {
        EXPECT_EQ(record.find("invalid combination"), std::string::npos) << record;
    }

    const auto written = Platform::Xml::XmlDocument::Parse(pdcText).SelectNodesNS(
        "//psf2:InvalidCombination", "xmlns:psf2='" + Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "'");
    EXPECT_EQ(capabilities->InvalidCombinations().size(), written.size());
    EXPECT_FALSE(capabilities->InvalidCombinations().empty());
    // The multiple-page entries name the PDC's own poster options; the N-up
    // options, which carry no name, are named by none.
    const Platform::Printing::QName nUp{Tasks::PrintSchema::PRINT_TICKET_SCHEMA,
                                        "JobNUpAllDocumentsContiguously"};
    const Platform::Printing::QName poster{Tasks::PrintSchema::PRINT_TICKET_SCHEMA, "PagePoster"};
    std::size_t posterEntries = 0;
    for (const auto& combination : capabilities->InvalidCombinations()) {
        for (const auto& entry : combination) {
            EXPECT_NE(entry.Feature, nUp);
            if (entry.Feature != poster) {
                continue;
            }
            ++posterEntries;
            const auto* feature = capabilities->FindFeature(entry.Feature);
            ASSERT_NE(feature, nullptr) << QNameText(entry.Feature) << " is no feature of the PDC";
            EXPECT_TRUE(std::any_of(feature->Options.begin(), feature->Options.end(),
                                    [&](const auto& option) { return option.Name == entry.Option; }))
                << QNameText(entry.Option) << " is no option of " << QNameText(entry.Feature);
        }
    }
    EXPECT_GE(posterEntries, 12u) << "the poster rules with scaling and with the header and footer";

    // The rules the app reads back are still the model's, in its order.
    const auto attributes =
        Tasks::CachedAttributes(Platform::Ipp::IppPrintDevice(printer.Uri()), kLog).GetCachedAttributes();
    ASSERT_NE(attributes, nullptr);
    const BuiltPdc built = BuildPdc(printer, attributes);
    EXPECT_EQ(RuleTexts(DeviceCapabilities::GetInvalidCombinationsFromPdc(built.text, kLog)),
              RuleTexts(built.modelRules));
}

INSTANTIATE_TEST_SUITE_P(Profiles, PdcInvalidCombinationsPrinterTest,
                         ::testing::ValuesIn(TestPrinter::AllProfiles()), ProfileTestName);

} // namespace
