// Every feature of the catalogue on every printer profile and real printer
// set, served by a real IPP printer: the patched PDC stays a valid PDC, the
// maker's features appear only for a printer with the maker's attributes, and
// the default ticket of the PDC gives sound job attributes.

#include "FeatureTestSupport.h"
#include "LivePrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Features;

// With the position argument 0, rfind matches at the start of the name only, so the text further
// inside a name does not count. One such attribute is enough, and an empty map gives false.
bool HasMakerAttributes(const IppAttributeMap& attributes)
{
    for (const auto& [name, value] : attributes) {
        if (name.rfind("smi7316-", 0) == 0) {
            return true;
        }
    }
    return false;
}

// Looks for a part of a keyword, so "iso_a4" finds "iso_a4_210x297mm". The kind is checked before
// the strings are read; a missing attribute or one of another kind simply counts as not offered.
bool Offers(const IppAttributeMap& attributes, const std::string& name, const std::string& keyword)
{
    const auto* value = attributes.find(name);
    if (value == nullptr || !IppAttributeValue::IsStringKind(value->Kind())) {
        return false;
    }
    for (const std::string& text : value->GetStringArray()) {
        if (text.find(keyword) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The parameter is the path of one printer profile; the two instantiations below supply the paths.
class FeatureCataloguePrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
};

TEST_P(FeatureCataloguePrinterTest, PatchesAValidPdcWithSoundJobAttributes)
{
    // The attributes below are a reference taken from this object, so it has to live as long as
    // they are used.
    const LivePrinter printer(GetParam());
    const IppAttributeMap& attributes = printer.Attributes();
    const bool maker = HasMakerAttributes(attributes);
    // Where the profile lies decides what is expected of it, so a profile put into the wrong
    // directory fails here first.
    const bool isOwnProfile = GetParam().parent_path() == FixturesDir() / "printers";
    EXPECT_EQ(maker, isOwnProfile) << "the own profiles carry the maker's attributes, the real sets none";

    PatchedPdc documents = printer.MakeBasePdc();
    // Counted before the patch, because UpdateAllFeatures changes the documents in place and the
    // growth is measured against this number.
    const std::size_t baseChildren = documents.RootChildren().size();
    // The model flags are worked out from the printer's papers: an A4 default makes it a
    // millimetre model, and any A3 or tabloid paper makes it an A3 model.
    const bool isMmModel = Offers(attributes, "media-default", "iso_a4");
    const bool isA3Model =
        Offers(attributes, "media-supported", "iso_a3") || Offers(attributes, "media-supported", "tabloid");
    UpdateAllFeatures(documents, attributes, nullptr, isMmModel, isA3Model);

    // The standard features stay; the maker's come only with the maker's
    // attributes (the markers and the blank-page property come with every printer).
    const std::size_t general =
        documents
            .Select("/*/qvpsk:JobAttributesNotSupportFeatures | /*/qvpsk:DocumentInsertBlankPageRequired")
            .size();
    // With 20 elements before and 2 general ones, 22 afterwards means that nothing of the maker's
    // was added, and 23 or more means that something was.
    EXPECT_EQ(documents.RootChildren().size() > baseChildren + general, maker);
    EXPECT_EQ(documents.Select(kMakerFeatures).empty(), !maker);
    ASSERT_EQ(documents.Select("/*/psk:PageMediaType").size(), 1u);
    EXPECT_FALSE(documents.Options("psk:PageMediaType").empty());

    // Each feature the catalogue writes: distinct options, at most one default.
    for (const XmlNode& feature :
         documents.Select("/*/qvpsk:*[@psf2:psftype='Feature'] | /*/psk:PageMediaType")) {
        SCOPED_TRACE(feature.NodeName());
        // The set catches repeated names, since insert reports false for a name that is already
        // there.
        std::set<std::string> names;
        int defaults = 0;
        for (const std::string& option : documents.Options(feature.NodeName())) {
            // Options come as text such as "qvpsk:Off=true": the part before the sign is the name,
            // the part after it tells whether it is the default.
            const auto at = option.find('=');
            EXPECT_TRUE(names.insert(option.substr(0, at)).second) << "repeated option " << option;
            // The comparison is evaluated first and adds 1 for a marked option and 0 for any
            // other.
            defaults += option.substr(at + 1) == "true";
        }
        // None is allowed as well, since a default the printer does not offer can leave every
        // option unmarked.
        EXPECT_LE(defaults, 1);
    }

    // The PDC loads, and its default ticket turns into job attributes that the
    // printer can take: no enum 0, no level outside the range.
    auto ticket =
        Tasks::Shared::ExtendWorkflowPrintTicket(Platform::Printing::CreateDefaultTicket(Model(documents)));
    // Worked out once, because both the bidirectional and the uneven-lines attribute depend on it
    // and must see the same answer.
    const auto uneven = Tasks::ReduceUnevenLinesList::IsSupportAndChecked(ticket);
    // An empty entry means that nothing is sent for that feature, which is the normal result on a
    // printer without it.
    const std::optional<Tasks::JobAttribute> sent[] = {
        Tasks::TonerSaveModeList::GetCustomJobAttribute(ticket),
        Tasks::ImprovePrintOutputList::GetCustomJobAttribute(ticket),
        Tasks::QuietModeList::GetCustomJobAttribute(ticket),
        Tasks::AvoidMailBoxFullList::GetCustomJobAttribute(ticket),
        Tasks::EnhanceBlackPrintingList::GetCustomJobAttribute(ticket),
        Tasks::ImproveGrayColorList::GetCustomJobAttribute(ticket),
        Tasks::ColorModeList::GetCustomJobAttribute(
            Tasks::ColorModeList::GetSendColorModeJobAttribute(ticket)),
        Tasks::BiDirectionalList::GetCustomJobAttribute(ticket, uneven),
        Tasks::ReduceUnevenLinesList::GetCustomJobAttribute(uneven),
        Tasks::ReduceSmudgeList::GetCustomJobAttribute(ticket),
        Tasks::DensityAdjustmentList::GetCustomJobAttribute(ticket),
        Tasks::BrightnessContrast::GetBrightnessCustomJobAttribute(ticket),
        Tasks::BrightnessContrast::GetContrastCustomJobAttribute(ticket),
        Tasks::DocumentPositionAdjustment::GetDocumentPositionAdjustmentXJobAttribute(ticket),
        Tasks::DocumentPositionAdjustment::GetDocumentPositionAdjustmentYJobAttribute(ticket),
    };
    int count = 0;
    for (const auto& attribute : sent) {
        if (!attribute.has_value()) {
            continue;
        }
        ++count;
        SCOPED_TRACE(Describe(attribute));
        // The position adjustments are sent under names with "-offset" and need not carry the
        // maker's prefix, hence the second condition.
        EXPECT_EQ(attribute->first.rfind("smi7316-", 0) == 0 ||
                      attribute->first.find("-offset") != std::string::npos,
                  true);
        // Reading the first element with at() throws on an empty list, so an enum without any
        // value fails the test too.
        if (attribute->second.Kind() == Platform::Ipp::IppAttributeValueKind::Enum) {
            EXPECT_NE(attribute->second.GetEnumArray().at(0), 0);
        }
    }
    // Holds in both directions: a printer with the maker's attributes gets at least one of these,
    // and any other printer gets none.
    EXPECT_EQ(count > 0, maker);
    // The media type is a standard attribute, so it is expected from every profile and kept out of
    // the count above.
    EXPECT_EQ(
        Describe(Tasks::MediaTypeList::GetCustomJobAttribute(ticket, 0)).rfind("media-type Keyword ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(OwnProfiles, FeatureCataloguePrinterTest,
                         ::testing::ValuesIn(TestPrinter::OwnProfiles()), ProfileTestName);
INSTANTIATE_TEST_SUITE_P(RealPrinters, FeatureCataloguePrinterTest,
                         ::testing::ValuesIn(TestPrinter::SharedProfiles()), ProfileTestName);
// Without this GoogleTest reports a failure when neither list yields a profile to run.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FeatureCataloguePrinterTest);

// The worked example of the colour laser profile, checked option by option.
class ColourLaserPrinterTest : public TestPrinterSuite<ColourLaserPrinterTest>
{
  public:
    // The base class receives this class as its template argument and can so reach the path by the
    // function's name.
    static std::filesystem::path ProfilePath() { return TestPrinter::OwnProfile("letter-colour-laser"); }
};

TEST_F(ColourLaserPrinterTest, SavedSettingsAndPrinterDefaultsChooseTheDefaults)
{
    const Platform::Ipp::IppPrintDevice device(Printer().Uri());
    // The attributes are used through a reference to what the cache hands out, so the cache stays
    // in scope for the whole test.
    const Tasks::CachedAttributes cache(device, LogName::NOTOUTPUT);
    const IppAttributeMap& attributes = *cache.GetCachedAttributes();
    // Two of these values can be used as they are; the smudge level 11 lies above the printer's
    // maximum of 10.
    const SavedSettings saved{
        {"JobQuietMode", "On"}, {"JobBrightness", "-3"}, {"PageReduceSmudgeLevel", "11"}};
    PatchedPdc documents = BasePdc(Platform::Printing::BasePdcGenerator::FetchPrinterAttributes(device));
    // Both model flags are false, for a letter printer without A3-class paper.
    UpdateAllFeatures(documents, attributes, &saved, false, false);

    EXPECT_EQ(documents.Options("qvpsk:JobQuietMode"),
              (std::vector<std::string>{"qvpsk:Off=false", "qvpsk:On=true", "qvpsk:Auto=false"}));
    // No colour mode was saved, so the mark does not come from the settings, unlike the quiet mode
    // above.
    EXPECT_EQ(documents.Options("qvpsk:JobColorMode"),
              (std::vector<std::string>{"qvpsk:None=false", "qvpsk:Normal=true", "qvpsk:Vivid=false",
                                        "qvpsk:Auto=false"}));
    EXPECT_EQ(documents.Options("qvpsk:JobImprovePrintOutput").back(), "qvpsk:Auto=true");
    EXPECT_EQ(documents.Options("qvpsk:PageDensityAdjustment"),
              (std::vector<std::string>{"qvpsk:DensityAdjustment=false", "qvpsk:Off=true"}));
    EXPECT_EQ(documents.Text("/*/qvpsk:JobBrightness/psf:DefaultValue"), "-3");
    // The saved 11 is dropped and not cut down to the maximum: the result is 5, where cutting
    // would have given 10.
    EXPECT_EQ(documents.Text("/*/qvpsk:PageReduceSmudgeLevel/psf:DefaultValue"), "5");
    EXPECT_EQ(documents.Text("/*/qvpsk:PageReduceSmudgeLevel/psf:MaxValue"), "10");
    EXPECT_EQ(documents.Text("/*/qvpsk:PageDocumentPositionAdjustmentWidth/psf:DefaultValue"), "30");
    // Letter model without A3-class paper: no large-size group.
    EXPECT_FALSE(documents.One("/*/qvpsk:PageReduceUnevenLinesLargeSize"));
    EXPECT_EQ(documents.Options("qvpsk:PageReduceUnevenLinesStandardSize"),
              (std::vector<std::string>{"qvpsk:ReduceUnevenLines=true", "qvpsk:Off=false"}));
}

} // namespace
