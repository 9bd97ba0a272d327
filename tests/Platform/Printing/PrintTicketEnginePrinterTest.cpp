// The ticket engine over the base PDC and PDR of real IPP printers: each of the
// project's printer profiles and each real printer's attribute set is served by
// ippeveprinter, its attributes fetched and turned into the base documents, and
// the engine checked against what those documents offer.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketParameterDefinition.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "PrintTicketTestSupport.h"
#include "common/TestPrinter.h"

namespace {

using namespace Lumetra::Testing;
using namespace Platform::Printing;

// The namespace of the psftype and default attributes, which mark what an element of the PDC is.
// The lookups have to name it, because the attributes are matched by namespace and not by prefix.
constexpr const char* Psf2Uri = "http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2";

// What the PDC offers, read straight from the document (not through the engine).
struct PdcOption
{
    std::string ns;
    std::string name; // empty: unnamed
    std::string displayName;
    bool isDefault = false;
    std::map<std::string, std::string> properties; // "{ns}local" -> text
};

// A feature with its options in document order. ReadPdcFeatures drops features without options, so
// front() can be called on the options of whatever it returns.
struct PdcFeature
{
    std::string ns;
    std::string name;
    std::string displayName;
    std::vector<PdcOption> options;
};

// Joins namespace and local name, so that names compare equal whatever prefix a document uses and
// equal local names of two namespaces stay apart: namespace "urn:a" and local name "X" give
// "{urn:a}X".
std::string Key(const std::string& ns, const std::string& local)
{
    return "{" + ns + "}" + local;
}

// Maps each resource name of the PDR to its text. When a name occurs twice, emplace keeps the
// first text.
std::map<std::string, std::string> PdrTexts(const Platform::Xml::XmlDocument& pdr)
{
    std::map<std::string, std::string> texts;
    for (const auto& data : pdr.SelectNodes("/root/data")) {
        texts.emplace(data.GetAttribute("name"), data.SelectSingleNode("value").InnerText());
    }
    return texts;
}

// Builds the expected values by walking the XML itself, so that a mistake in the engine's own
// reading shows up as a difference. Only direct children of the root count as features and only
// direct children of a feature as options.
std::vector<PdcFeature> ReadPdcFeatures(const Platform::Xml::XmlDocument& pdc,
                                        const Platform::Xml::XmlDocument& pdr)
{
    const std::map<std::string, std::string> texts = PdrTexts(pdr);
    const auto text = [&](const std::string& ns, const std::string& local) {
        const std::string key = ns.substr(ns.find("://") + 3) + "/" + local;
        auto found = texts.find(key);
        return found != texts.end() ? found->second : local;
    };
    std::vector<PdcFeature> features;
    for (auto child = pdc.DocumentElement().FirstChild(); child; child = child.NextSibling()) {
        // Skips nodes that are not elements, such as white space, and elements of another psftype,
        // such as parameter definitions.
        if (child.NodeType() != Platform::Xml::XmlNodeType::Element ||
            child.GetAttributeNS(Psf2Uri, "psftype") != "Feature") {
            continue;
        }
        PdcFeature feature{
            child.NamespaceUri(), child.LocalName(), text(child.NamespaceUri(), child.LocalName()), {}};
        for (auto option = child.FirstChild(); option; option = option.NextSibling()) {
            if (option.NodeType() != Platform::Xml::XmlNodeType::Element ||
                option.GetAttributeNS(Psf2Uri, "psftype") != "Option") {
                continue;
            }
            PdcOption entry;
            // An option written as a plain psf:Option has no name of its own. Its ns and name stay
            // empty, which is how the code further down recognizes it.
            if (!(option.NamespaceUri() == PsfUri && option.LocalName() == "Option")) {
                entry.ns = option.NamespaceUri();
                entry.name = option.LocalName();
                entry.displayName = text(entry.ns, entry.name);
            }
            entry.isDefault = option.GetAttributeNS(Psf2Uri, "default") == "true";
            for (auto property = option.FirstChild(); property; property = property.NextSibling()) {
                if (property.NodeType() == Platform::Xml::XmlNodeType::Element) {
                    entry.properties[Key(property.NamespaceUri(), property.LocalName())] =
                        property.InnerText();
                }
            }
            // What tells unnamed options apart is their PagesPerSheet value. It becomes the
            // display name here and the key in OptionKey, so it can be set only after the
            // properties have been read.
            if (entry.name.empty()) {
                entry.displayName = entry.properties[Key(PskUri, "PagesPerSheet")];
            }
            feature.options.push_back(std::move(entry));
        }
        // The test compares this list with the model's features by count and by index. A feature
        // without options is left out here because the model is expected to leave it out as well.
        if (!feature.options.empty()) {
            features.push_back(std::move(feature));
        }
    }
    return features;
}

// Works out the upright page area from the size's own properties. Without a width or height, or
// with an area that is not four numbers, there is no expectation and the caller's ASSERT fails.
std::optional<PageImageableSize> ExpectedPortrait(const PdcOption& size, bool borderless)
{
    const auto width = size.properties.find(Key(PskUri, "MediaSizeWidth"));
    const auto height = size.properties.find(Key(PskUri, "MediaSizeHeight"));
    if (width == size.properties.end() || height == size.properties.end()) {
        return std::nullopt;
    }
    PageImageableSize expected;
    expected.ImageableSizeWidth = std::stoll(width->second);
    expected.ImageableSizeHeight = std::stoll(height->second);
    auto area =
        size.properties.find(Key(Psk12Uri, borderless ? "BorderlessImageableSize" : "PortraitImageableSize"));
    // A size without a borderless area keeps its portrait area even when borderless is selected.
    if (area == size.properties.end() && borderless) {
        area = size.properties.find(Key(Psk12Uri, "PortraitImageableSize"));
    }
    // With neither area given, the whole page counts as imageable.
    if (area == size.properties.end()) {
        expected.ExtentWidth = expected.ImageableSizeWidth;
        expected.ExtentHeight = expected.ImageableSizeHeight;
        return expected;
    }
    long long values[4] = {};
    // The area is written as origin x, origin y, extent width, extent height.
    // "4200,4200,201600,288600" yields four conversions and an extent of 201600 by 288600; fewer
    // than four means the text has another form.
    if (std::sscanf(area->second.c_str(), "%lld,%lld,%lld,%lld", &values[0], &values[1], &values[2],
                    &values[3]) != 4) {
        return std::nullopt;
    }
    expected.OriginWidth = values[0];
    expected.OriginHeight = values[1];
    expected.ExtentWidth = values[2];
    expected.ExtentHeight = values[3];
    return expected;
}

// The page turned a quarter counter-clockwise: the left margin comes from the
// bottom, the top from the left.
PageImageableSize Landscape(const PageImageableSize& portrait)
{
    // The bottom margin is not stored and has to be worked out. A page of 215900 by 279400 with
    // origin 3000,5000 and extent 205900 by 266400 has a bottom margin of 279400 - 5000 - 266400 =
    // 8000, so the turned page is 279400 by 215900 with origin 8000,3000 and extent 266400 by
    // 205900.
    const int64_t bottom = portrait.ImageableSizeHeight - portrait.OriginHeight - portrait.ExtentHeight;
    PageImageableSize turned;
    turned.ImageableSizeWidth = portrait.ImageableSizeHeight;
    turned.ImageableSizeHeight = portrait.ImageableSizeWidth;
    turned.OriginWidth = bottom;
    turned.OriginHeight = portrait.OriginWidth;
    turned.ExtentWidth = portrait.ExtentHeight;
    turned.ExtentHeight = portrait.ExtentWidth;
    return turned;
}

// Puts all six numbers into one string, so that a single EXPECT_EQ compares the whole area and
// prints both sides when they differ.
std::string Describe(const PageImageableSize& s)
{
    return std::to_string(s.ImageableSizeWidth) + "x" + std::to_string(s.ImageableSizeHeight) + " @" +
           std::to_string(s.OriginWidth) + "," + std::to_string(s.OriginHeight) + " " +
           std::to_string(s.ExtentWidth) + "x" + std::to_string(s.ExtentHeight);
}

// Gives the engine's option a key that can be compared with the PDC's. The "#" marks an unnamed
// option identified by its display text; keys of named options begin with "{", so the two kinds
// cannot collide. Both overloads have to build the same form.
std::string OptionKey(const PrintTicketOption& option)
{
    return option.Name().empty() ? "#" + option.DisplayName() : Key(option.XmlNamespace(), option.Name());
}

std::string OptionKey(const PdcOption& option)
{
    return option.name.empty() ? "#" + option.displayName : Key(option.ns, option.name);
}

// The parameter is the path of one printer profile, so each profile runs and fails as a test of
// its own.
class PrintTicketEnginePrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
};

// Takes one printer from its IPP attributes to the generated PDC and PDR, then checks four things
// against those documents: the offered features and defaults, the imageable area for each size,
// the repair of a bad ticket, and that valid choices pass through a merge unchanged.
TEST_P(PrintTicketEnginePrinterTest, EngineOverTheBasePdc)
{
    TestPrinter printer(GetParam());
    const auto attributes =
        BasePdcGenerator::FetchPrinterAttributes(Platform::Ipp::IppPrintDevice(printer.Uri()));
    const BasePdc base = BasePdcGenerator::Generate(attributes);
    const auto model = LoadCapabilities(base.pdc, &base.pdr);
    const std::vector<PdcFeature> offered = ReadPdcFeatures(base.pdc, base.pdr);
    // With an empty list the loops below would run zero times and check nothing, so the test stops
    // here.
    ASSERT_FALSE(offered.empty());

    const auto ticket = CreateDefaultTicket(model);
    EXPECT_TRUE(ticket->Validate().Validated);
    const auto capabilities = ticket->GetCapabilities();

    // Every feature and option the PDC offers, in its order, with the PDR's
    // display names; the default ticket selects each feature's default.
    ASSERT_EQ(model->Features().size(), offered.size());
    for (size_t i = 0; i < offered.size(); ++i) {
        const PdcFeature& want = offered[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(model->Features()[i].Name.LocalName, want.name);
        const auto feature = capabilities->GetFeature(want.name, want.ns);
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->DisplayName(), want.displayName);
        ASSERT_EQ(feature->Options().size(), want.options.size());
        std::optional<std::string> defaultKey;
        for (size_t j = 0; j < want.options.size(); ++j) {
            EXPECT_EQ(OptionKey(*feature->Options()[j]), OptionKey(want.options[j]));
            EXPECT_EQ(feature->Options()[j]->DisplayName(), want.options[j].displayName);
            // If several options are marked as default, the first one counts. If none is, the
            // check after the loop expects the feature's first option to be selected.
            if (want.options[j].isDefault && !defaultKey) {
                defaultKey = OptionKey(want.options[j]);
            }
        }
        const auto selected = ticket->GetFeature(want.name, want.ns)->GetSelectedOption();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(OptionKey(*selected), defaultKey.value_or(OptionKey(want.options.front())));
    }

    // PageImageableSize follows the size, borderless and the orientation.
    const PdcFeature* sizes = nullptr;
    bool hasBorderless = false;
    bool hasLandscape = false;
    for (const PdcFeature& feature : offered) {
        if (feature.ns == PskUri && feature.name == "PageMediaSize") {
            sizes = &feature;
        }
        hasBorderless = hasBorderless || (feature.ns == PskUri && feature.name == "PageBorderless");
        if (feature.ns == PskUri && feature.name == "PageOrientation") {
            for (const PdcOption& option : feature.options) {
                hasLandscape = hasLandscape || option.name == "Landscape";
            }
        }
    }
    ASSERT_NE(sizes, nullptr);
    for (const PdcOption& size : sizes->options) {
        for (bool borderless : {false, true}) {
            for (bool landscape : {false, true}) {
                // A printer without the borderless feature or without a Landscape option skips
                // these combinations, as there would be no option to select.
                if ((borderless && !hasBorderless) || (landscape && !hasLandscape)) {
                    continue;
                }
                SCOPED_TRACE(size.name + (borderless ? " borderless" : "") + (landscape ? " landscape" : ""));
                auto job = CreateDefaultTicket(model);
                job->PageMediaSizeFeature()->SetSelectedOption(
                    job->PageMediaSizeFeature()->GetOption(size.name, size.ns));
                // Where the feature exists it is set in both passes, because a printer's default
                // could be Borderless and the pass without it needs None.
                if (hasBorderless) {
                    auto feature = job->PageBorderlessFeature();
                    feature->SetSelectedOption(
                        feature->GetOption(borderless ? "Borderless" : "None", PskUri));
                }
                // The portrait pass leaves the orientation at the ticket's default, so its
                // expected value holds for a default of Portrait.
                if (landscape) {
                    auto feature = job->PageOrientationFeature();
                    feature->SetSelectedOption(feature->GetOption("Landscape", PskUri));
                }
                std::optional<PageImageableSize> expected = ExpectedPortrait(size, borderless);
                ASSERT_TRUE(expected.has_value());
                if (landscape) {
                    expected = Landscape(*expected);
                }
                EXPECT_EQ(Describe(job->GetCapabilities()->ImageableSize()), Describe(*expected));
            }
        }
    }

    // A bad ticket: unknown feature, unknown options everywhere, copies out of
    // range. Merging it over the default ticket repairs it back to the defaults.
    std::string body = "<psf:Feature name=\"psk:NoSuchFeature\"><psf:Option name=\"psk:X\"/></psf:Feature>";
    // Each feature of the bad ticket binds the prefix f to its own namespace. The feature is
    // therefore recognized whichever namespace it comes from, and just the option is unknown.
    for (const PdcFeature& feature : offered) {
        body += "<psf:Feature name=\"f:" + feature.name + "\" xmlns:f=\"" + feature.ns +
                "\"><psf:Option name=\"psk:NoSuchOption\"/></psf:Feature>";
    }
    body += "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
            "xsi:type=\"xsd:integer\">-5</psf:Value>"
            "</psf:ParameterInit>";
    const std::string bad = "<psf:PrintTicket xmlns:psf=\"" + std::string(PsfUri) + "\" xmlns:psk=\"" +
                            PskUri +
                            "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" version=\"1\">" +
                            body + "</psf:PrintTicket>";
    const auto badTicket = ParseTicket(model, bad);
    EXPECT_FALSE(badTicket->Validate().Validated);
    const auto repaired = ticket->MergeAndValidateTicket(badTicket);
    // One line per feature, one for the unknown feature, one for the copies.
    EXPECT_EQ(repaired->LastValidationReport().size(), offered.size() + 2);
    const auto copies = repaired->GetParameterInitializer("JobCopiesAllDocuments", PskUri);
    ASSERT_NE(copies, nullptr);
    const auto copiesDefinition = capabilities->GetParameterDefinition("JobCopiesAllDocuments", PskUri);
    ASSERT_NE(copiesDefinition, nullptr);
    // A number out of range is clamped to the nearest bound and not reset to the default, so -5
    // becomes the lower bound.
    EXPECT_EQ(copies->Value()->GetValueAsInteger(), copiesDefinition->RangeMin());
    // Since clamping need not give the default number of copies, the default is written back
    // first. After that the whole repaired ticket has to serialize to the same text as the default
    // one.
    repaired->SetParameterInitializerAsInteger(
        "JobCopiesAllDocuments", PskUri,
        ticket->GetParameterInitializer("JobCopiesAllDocuments", PskUri)->Value()->GetValueAsInteger());
    EXPECT_EQ(SerializeTicket(*repaired), SerializeTicket(*ticket));

    // Valid choices survive: the last option of every feature.
    auto last = CreateDefaultTicket(model);
    for (const PdcFeature& feature : offered) {
        auto f = last->GetFeature(feature.name, feature.ns);
        // The count of options was compared with the PDC's above, where features without options
        // are left out, so back() has an element to return.
        f->SetSelectedOption(f->Options().back());
    }
    // The ticket goes through text and back before the merge. An empty report shows that nothing
    // was repaired, and the equal text shows that the defaults of the base ticket replaced none of
    // the choices.
    const auto kept = ticket->MergeAndValidateTicket(ParseTicket(model, SerializeTicket(*last)));
    EXPECT_TRUE(kept->LastValidationReport().empty());
    EXPECT_EQ(SerializeTicket(*kept), SerializeTicket(*last));
}


INSTANTIATE_TEST_SUITE_P(OwnProfiles, PrintTicketEnginePrinterTest,
                         ::testing::ValuesIn(TestPrinter::OwnProfiles()), ProfileTestName);
INSTANTIATE_TEST_SUITE_P(RealPrinters, PrintTicketEnginePrinterTest,
                         ::testing::ValuesIn(TestPrinter::SharedProfiles()), ProfileTestName);
// If both profile lists are empty, no test is generated, and googletest would report the suite as
// a failure without this line.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PrintTicketEnginePrinterTest);

} // namespace
