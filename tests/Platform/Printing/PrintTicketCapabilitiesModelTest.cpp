#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/PrintTicketTypes.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "PrintTicketTestSupport.h"

using namespace Platform::Printing;
using namespace Lumetra::Testing;

namespace {

std::string Local(const QName& name)
{
    return name.LocalName;
}

} // namespace

TEST(PrintTicketCapabilitiesModelTest, ClassifiesEveryRootChildOfTheFinalPdc)
{
    const auto model = TicketModel("final");

    // Features in document order: attribute-less features with options count,
    // the empty media type and the second PageOrientation do not.
    std::vector<std::string> features;
    for (const CapabilityFeature& feature : model->Features()) {
        features.push_back(Local(feature.Name));
    }
    const std::vector<std::string> expectedFeatures = {"PageMediaSize",
                                                       "PageBorderless",
                                                       "PageOutputColor",
                                                       "PageOrientation",
                                                       "JobDuplexAllDocumentsContiguously",
                                                       "JobDuplexBooklet",
                                                       "JobDuplexBookletBindType",
                                                       "JobNUpAllDocumentsContiguously",
                                                       "PagePoster",
                                                       "PageCustomUnitType",
                                                       "JobPasscode"};
    EXPECT_EQ(features, expectedFeatures);

    std::vector<std::string> parameters;
    for (const CapabilityParameter& parameter : model->Parameters()) {
        parameters.push_back(Local(parameter.Name));
    }
    const std::vector<std::string> expectedParameters = {"PageMediaSizeMediaSizeWidth",
                                                         "PageMediaSizeMediaSizeHeight",
                                                         "JobCopiesAllDocuments",
                                                         "SmudgeLevel",
                                                         "JobTitle",
                                                         "ToneLevel",
                                                         "JobPasscodeString"};
    EXPECT_EQ(parameters, expectedParameters);

    // The first PageOrientation wins: four options, Portrait the default.
    const CapabilityFeature* orientation = model->FindFeature({PskUri, "PageOrientation"});
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->Options.size(), 4u);
    EXPECT_EQ(orientation->DefaultOption().Name.LocalName, "Portrait");
    EXPECT_EQ(model->FindFeature({PskUri, "PageMediaType"}), nullptr);
}

TEST(PrintTicketCapabilitiesModelTest, OptionsDefaultsAndDisplayNames)
{
    const auto model = TicketModel("final");

    struct Case
    {
        QName feature;
        size_t option;
        const char* name; // "" for unnamed
        const char* displayName;
        bool isDefault;
    };
    const Case cases[] = {
        {{PskUri, "PageMediaSize"}, 0, "ISOA4", "A4", true}, // PDR, first entry of a key wins
        {{PskUri, "PageMediaSize"}, 2, "CustomMediaSize", "CustomMediaSize", false}, // no PDR entry
        {{PskUri, "PageOutputColor"}, 0, "Monochrome", "Black and white", true},     // own DisplayName first
        {{PskUri, "JobNUpAllDocumentsContiguously"}, 0, "", "1", false}, // unnamed: the pages per sheet
        {{PskUri, "JobNUpAllDocumentsContiguously"}, 2, "", "4", false},
        {{QvUri, "PageCustomUnitType"}, 1, "UnitInch", "UnitInch", true},
        {{QvUri, "JobDuplexBooklet"}, 0, "None", "None", true},
    };
    for (const Case& c : cases) {
        const CapabilityFeature* feature = model->FindFeature(c.feature);
        ASSERT_NE(feature, nullptr) << c.feature.LocalName;
        ASSERT_LT(c.option, feature->Options.size());
        const CapabilityOption& option = feature->Options[c.option];
        EXPECT_EQ(option.Name.LocalName, c.name) << c.feature.LocalName;
        EXPECT_EQ(option.IsUnnamed(), std::string(c.name).empty()) << c.feature.LocalName;
        EXPECT_EQ(option.DisplayName, c.displayName) << c.feature.LocalName;
        EXPECT_EQ(option.IsDefault, c.isDefault) << c.feature.LocalName;
    }
    // No option marked: the first is the default.
    EXPECT_EQ(model->FindFeature({PskUri, "JobNUpAllDocumentsContiguously"})->DefaultIndex, 0u);
    // Default marked on the second option.
    EXPECT_EQ(model->FindFeature({QvUri, "PageCustomUnitType"})->DefaultIndex, 1u);

    EXPECT_EQ(model->FindFeature({PskUri, "PageMediaSize"})->DisplayName, "Paper size");
    EXPECT_EQ(model->FindFeature({QvUri, "JobDuplexBooklet"})->DisplayName, "Booklet printing");
    EXPECT_EQ(model->FindParameter({QvUri, "JobTitle"})->DisplayName, "Job title");
    EXPECT_EQ(model->FindParameter({Psk11Uri, "JobPasscodeString"})->DisplayName, "JobPasscodeString");

    // The custom size refers to its parameters.
    const PrintSchemaProperty* width = model->FindFeature({PskUri, "PageMediaSize"})
                                           ->Options[2]
                                           .FindProperty({PskUri, "MediaSizeWidth"}, true);
    ASSERT_NE(width, nullptr);
    EXPECT_TRUE(width->IsParameterRef());
    ASSERT_TRUE(width->QNameValue.has_value());
    EXPECT_EQ(*width->QNameValue, (QName{PskUri, "PageMediaSizeMediaSizeWidth"}));
}

TEST(PrintTicketCapabilitiesModelTest, WithoutPdrOrDocumentElement)
{
    const auto pdc = TicketFixture("final-pdc.xml");
    const auto model = LoadCapabilities(pdc, nullptr);
    EXPECT_EQ(model->FindFeature({PskUri, "PageMediaSize"})->DisplayName, "PageMediaSize");
    EXPECT_EQ(model->FindFeature({PskUri, "PageMediaSize"})->Options[0].DisplayName, "ISOA4");

    Platform::Xml::XmlDocument empty;
    try {
        LoadCapabilities(empty, nullptr);
        FAIL() << "an empty PDC was accepted";
    } catch (const TicketError& error) {
        EXPECT_EQ(error.ErrorCode(), TicketError::Code::Format);
    }
}

TEST(PrintTicketCapabilitiesModelTest, ResourceKeyDropsTheScheme)
{
    EXPECT_EQ(ResourceKey({PskUri, "ISOA4"}),
              "schemas.microsoft.com/windows/2003/08/printing/printschemakeywords/ISOA4");
    EXPECT_EQ(ResourceKey({"urn:example", "X"}), "urn:example/X");
}

TEST(PrintTicketCapabilitiesModelTest, FilledFeatureWinsOverAnEmptyOneOfTheSameName)
{
    // The shape the app's feature writers leave: the system's feature emptied,
    // then their own filled one appended (or the other way round).
    const std::string head = std::string("<psf2:PrintDeviceCapabilities version=\"2\" xmlns:psf2=\"") +
                             "http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2" +
                             "\" xmlns:psk=\"" + PskUri + "\">";
    const std::string empty = "<psk:JobInputBin psf2:psftype=\"Feature\"/>";
    const std::string filled = "<psk:JobInputBin><psk:AutoSelect psf2:psftype=\"Option\"/>"
                               "<psk:Manual psf2:psftype=\"Option\" psf2:default=\"true\"/></psk:JobInputBin>";
    const std::string tail = "</psf2:PrintDeviceCapabilities>";

    for (const std::string& body : {empty + filled, filled + empty, empty + empty + filled}) {
        SCOPED_TRACE(body);
        const auto pdc = Platform::Xml::XmlDocument::Parse(head + body + tail);
        const auto model = LoadCapabilities(pdc, nullptr);
        const CapabilityFeature* bin = model->FindFeature({PskUri, "JobInputBin"});
        ASSERT_NE(bin, nullptr);
        ASSERT_EQ(bin->Options.size(), 2u);
        EXPECT_EQ(bin->DefaultOption().Name.LocalName, "Manual");
        EXPECT_EQ(model->Features().size(), 1u);
        EXPECT_NE(CreateDefaultTicket(model)->GetFeature("JobInputBin", PskUri), nullptr);
    }
}
