// The printer's default of each print-ticket feature: the default table row by
// row, from a printer that reports no defaults and from one that reports its
// own; the option a PDC marks as default; a parameter's default value; the
// forms for a whole ticket.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CapabilitiesTestSupport.h"
#include "Platform/Xml/XmlException.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/ExclusiveUtil.h"
#include "Tasks/CustomFunctions/CustomFunctionsTestSupport.h"

namespace {

using namespace Lumetra::Testing::Capabilities;
using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using Tasks::DeviceCapabilities;
using Default = DeviceCapabilities::DefaultOption;

// A default-constructed value, the expectation for a feature that has no default. Describe turns
// it into none.
const Default kNone;

// Turns a default into text so that a mismatch prints readably and the kind of value counts as
// well as its content. The quotes keep the text "0" of PagePrintProfileSelectID apart from the
// number 0 of PageDarkness, and an empty text apart from no default at all.
std::string Describe(const Default& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return "\"" + *text + "\"";
    }
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*number);
    }
    return "none";
}

// A printer that reports its own default for every feature that reads one.
IppAttributeMap ConfiguredPrinter()
{
    using V = IppAttributeValue;
    // Many of these values lead to another option than a printer without defaults gets, so a query
    // that ignored the attribute would fail its row: number-up 4 gives 4in1 instead of Normal,
    // finishings 4 gives Staple instead of None. Tray and media type sit inside the
    // media-col-default collection and the two offsets inside a collection of their own, so those
    // rows cover nested lookups too.
    return {
        {"media-default", V::CreateKeywordArray({"iso_a4_210x297mm"})},
        {"media-col-default",
         V::CreateCollection(IppAttributeMap{{"media-source", V::CreateKeywordArray({"tray-2"})},
                                             {"media-type", V::CreateKeywordArray({"com.qv.thicker"})}})},
        {"output-bin-default", V::CreateKeywordArray({"face-down"})},
        {"sides-default", V::CreateKeywordArray({"two-sided-long-edge"})},
        {"number-up-default", V::CreateIntegerArray({4})},
        {"finishings-default", V::CreateEnumArray({4})},
        {"copies-default", V::CreateIntegerArray({3})},
        {"print-color-mode-default", V::CreateKeywordArray({"color"})},
        {"orientation-requested-default", V::CreateEnumArray({4})},
        {"print-quality-default", V::CreateEnumArray({5})},
        {"multiple-document-handling-default", V::CreateKeywordArray({"separate-documents-collated-copies"})},
        {"smi7316-brightness-default", V::CreateIntegerArray({2})},
        {"smi7316-contrast-default", V::CreateIntegerArray({-1})},
        {"smi7316-document-position-adjustment-default",
         V::CreateCollection(IppAttributeMap{{"x-offset", V::CreateIntegerArray({10})},
                                             {"y-offset", V::CreateIntegerArray({-5})}})},
        {"smi7316-economode-default", V::CreateEnumArray({1})},
        {"smi7316-quiet-mode-default", V::CreateEnumArray({2})},
        {"smi7316-color-mode-default", V::CreateEnumArray({2})},
        {"smi7316-bi-direction-default", V::CreateBooleanArray({false})},
        {"smi7316-avoid-mailbox-full-default", V::CreateEnumArray({1})},
        {"smi7316-improve-gray-default", V::CreateEnumArray({2})},
        {"smi7316-improve-print-output-default", V::CreateEnumArray({3})},
        {"smi7316-enhance-black-default", V::CreateEnumArray({2})},
        {"smi7316-reduce-smudge-default", V::CreateIntegerArray({3})},
        {"smi7316-density-default", V::CreateIntegerArray({0})},
        {"smi7316-reduce-uneven-lines-default", V::CreateIntegerArray({2})},
    };
}

// One feature with the two answers expected for it. A row whose answers are equal, such as
// PageReduceSmudgeLevel with 5 and 5, states that the attributes set in ConfiguredPrinter do not
// move that default.
struct TableRow
{
    const char* feature;
    Default withoutDefaults; // a printer that reports no default
    Default configured;      // ConfiguredPrinter()
};

// The rows whose default the feature's class reads from the printer.
const std::vector<TableRow> kComputedRows = {
    {"JobInputBin", "Tray1", "Tray2"},
    {"JobOutputBin", "Auto", "FaceDown"},
    {"JobColorMode", "Auto", "Vivid"},
    {"JobDocumentType", "DocumentPhoto", "DocumentPhoto"},
    {"JobQuietMode", "Auto", "On"},
    {"JobBrightness", 0, 2},
    {"JobContrast", 0, -1},
    {"PageMediaSize", "NorthAmericaLetter", "ISOA4"},
    {"PageBorderless", "None", "None"},
    {"PageMediaType", "Plain", "QvThicker"},
    {"PageOutputColor", "Monochrome", "Color"},
    {"PageOrientation", "Portrait", "Landscape"},
    {"PageOutputQuality", "Normal", "High"},
    {"DocumentCollate", "Uncollated", "Collated"},
    {"JobCopiesAllDocuments", 1, 3},
    {"JobDuplexAllDocumentsContiguously", kNone, "TwoSidedLongEdge"},
    {"JobDuplexBooklet", "Duplex", "Duplex"},
    {"JobDuplexBookletOffsetUnit", "UnitInch", "UnitMm"},
    {"PageDocumentPositionAdjustmentUnit", "UnitInch", "UnitMm"},
    {"PageDocumentPositionAdjustmentWidth", 0, 10},
    {"PageDocumentPositionAdjustmentHeight", 0, -5},
    {"JobNUpAllDocumentsContiguously", "Normal", "4in1"},
    {"JobStapleAllDocuments", "None", "Staple"},
    {"JobBindAllDocuments", "JogOffset", "JogOffset"},
    {"JobTonerSaveMode", "TonerSaveMode", "Off"},
    {"JobBiDirectional", "BiDirectional", "UniDirectional"},
    {"JobAvoidMailBoxFull", "AvoidMailBoxFull", "Off"},
    {"JobImproveGrayColor", "ImproveGrayColor", "ImproveGrayColor"},
    {"JobImprovePrintOutput", "Off", "ImproveTonerFixing"},
    {"JobEnhanceBlackPrinting", "Off", "EnhanceBlackPrinting"},
    {"PageFitMediaSize", "NorthAmericaLetter", "ISOA4"},
    {"PageReduceSmudge", "Off", "ReduceSmudge"},
    {"PageReduceSmudgeLevel", 5, 5},
    {"PageDensityAdjustment", "DensityAdjustment", "DensityAdjustment"},
    {"PageDensityAdjustmentLevel", 0, 0},
    {"PageReduceUnevenLinesStandardSize", "Off", "ReduceUnevenLines"},
    {"PageReduceUnevenLinesLargeSize", "Off", "Off"},
    {"PageReduceUnevenLinesOtherSize", "Off", "Off"},
};

// The rows of a fixed default, whatever the printer reports.
const std::vector<std::pair<const char*, Default>> kFixedRows = {
    {"JobPasscode", "Off"},
    {"JobPrintPreview", "Off"},
    {"JobDuplexBookletOffsetControl", "Off"},
    {"PageWatermark", "Off"},
    {"PageOutlineTxt", "Off"},
    {"PageHeaderFooter", "Off"},
    {"PageReverseImage", "Off"},
    {"PageCustomSettings", "Off"},
    {"PageImportSettings", "Off"},
    {"PagePrintCutOutLine", "Off"},
    {"PageAutomaticallyCentered", "Off"},
    {"PageIDPrint", "None"},
    {"PageScaling", "None"},
    {"PageMirrorImage", "None"},
    {"PageCustomWatermarkSettingsOther", "None"},
    {"JobPasscodeString", ""},
    {"PageWatermarkText", ""},
    {"PageWatermarkTitle", ""},
    {"PageWatermarkFileName", ""},
    {"PageWatermarkPreviewText", ""},
    {"PageWatermarkSettingPreviewText", ""},
    {"PageIDPrintCustomName", ""},
    {"PageUserDefinedSizeTitle", ""},
    {"PageUserDefinedColorTitle", ""},
    {"PageFontColor", "Black"},
    {"PageWatermarkFontColor", "Black"},
    {"PageFontStyle", "Regular"},
    {"PageWatermarkFontStyle", "Regular"},
    {"PageDateFormatDateFormat", "Type1"},
    {"PageTimeFormatTimeFormat", "Type1"},
    {"PagePoster", "SheetsPerPage1"},
    {"JobPageOrder", "Reverse"},
    {"PageFontSize", "11"},
    {"PagePositionX", "Right"},
    {"PagePositionY", "Bottom"},
    {"PageBorderLine", "SolidLine"},
    {"PageBackground", "Transparent"},
    {"PageBackgroudColor", "White"},
    {"PageLayoutOrder", "Background"},
    {"PagePreviewText", "[Date] [Time]"},
    {"PageWatermarkStyle", "UseText"},
    {"PageCustomUnitType", "UnitMm"},
    {"PagePrintProfileSelectID", "0"},
    {"JobBookletPrintingMethod", "AllPagesAtOnce"},
    {"JobDuplexBookletBindType", "BindLeft"},
    {"JobNUpPresentationDirection", "RightBottom"},
    {"PageDarkness", 0},
    {"PageBmpLightness", 0},
    {"PageWatermarkAngle", 0},
    {"PageWatermarkPostionX", 0},
    {"PageWatermarkPostionY", 0},
    {"JobDuplexBookletOffset", 0},
    {"JobBindBookletDivideSheets", 5},
    {"PageWatermarkFontSize", 8},
    {"PageWatermarkScaling", 25},
    {"PageScalingScale", 100},
    {"PageWatermarkDarkness", 100},
};

// Walks both tables. Computed rows have an answer for each of the two printers; fixed rows are put
// to the same two printers and must give one answer. The regional features are checked apart, as
// their default depends on a setting besides the attributes.
TEST(DefaultOptionsTest, TheDefaultTableRowByRow)
{
    const IppAttributeMap empty;
    const IppAttributeMap configured = ConfiguredPrinter();
    for (const TableRow& row : kComputedRows) {
        const auto none = DeviceCapabilities::GetDefaultOptionWithKeyValue(empty, std::string(row.feature));
        // The answer pairs the value with the name asked for, and the name comes back even where
        // the value is none, as for JobDuplexAllDocumentsContiguously.
        EXPECT_EQ(none.first, std::optional<std::string>(row.feature));
        EXPECT_EQ(Describe(none.second), Describe(row.withoutDefaults)) << row.feature << " without defaults";
        EXPECT_EQ(
            Describe(DeviceCapabilities::GetDefaultOptionWithKeyValue(configured, std::string(row.feature))
                         .second),
            Describe(row.configured))
            << row.feature << " with the printer's defaults";
    }
    for (const auto& [feature, expected] : kFixedRows) {
        // Asking both printers shows that the attributes do not matter here: PageWatermarkScaling
        // is 25 with the empty map and with ConfiguredPrinter.
        for (const IppAttributeMap* printer : {&empty, &configured}) {
            EXPECT_EQ(
                Describe(
                    DeviceCapabilities::GetDefaultOptionWithKeyValue(*printer, std::string(feature)).second),
                Describe(expected))
                << feature;
        }
    }
    // The header's font and the first watermark follow the home region.
    const auto regional = [&](const char* feature) {
        return Describe(DeviceCapabilities::GetDefaultOptionWithKeyValue(empty, std::string(feature)).second);
    };
    {
        // The inner braces end this region before the JP object is made, so the two never overlap.
        // The attribute map stays empty throughout, which leaves the region as the only difference
        // between CONFIDENTIAL and CONFIDENTIALJP.
        const Lumetra::Testing::CustomFunctions::ScopedHomeRegion region("US");
        EXPECT_EQ(regional("PageFontName"), "\"Arial\"");
        EXPECT_EQ(regional("PageCustomWatermarkSettingsFirst"), "\"CONFIDENTIAL\"");
    }
    const Lumetra::Testing::CustomFunctions::ScopedHomeRegion region("JP");
    EXPECT_EQ(regional("PageCustomWatermarkSettingsFirst"), "\"CONFIDENTIALJP\"");
}

// The names miss the table in different ways: PageResolution has no row, pagemediasize differs in
// case, PageBackgroundColor is not the table's own spelling PageBackgroudColor, psk:PageMediaSize
// carries a prefix, and the last is empty. A name must match its row letter for letter, and a miss
// gives none, not an error.
TEST(DefaultOptionsTest, NamesWithoutARowGiveNoDefault)
{
    const IppAttributeMap printer = ConfiguredPrinter();
    for (const char* name :
         {"PageResolution", "pagemediasize", "PageBackgroundColor", "psk:PageMediaSize", ""}) {
        const auto pair = DeviceCapabilities::GetDefaultOptionWithKeyValue(printer, std::string(name));
        // The name is handed back on a miss too, so a caller must look at the value to tell
        // whether there was a default.
        EXPECT_EQ(pair.first, std::optional<std::string>(name));
        EXPECT_EQ(Describe(pair.second), "none") << name;
    }
    // No name at all throws, unlike the empty or unknown names above, which get an answer.
    EXPECT_THROW(DeviceCapabilities::GetDefaultOptionWithKeyValue(printer, std::nullopt),
                 std::invalid_argument);
}

// Looks the default up in the PDC text instead of the printer's attributes. A feature without a
// default gives no name here either, unlike GetDefaultOptionWithKeyValue, which hands the name
// back with none.
TEST(DefaultOptionsTest, TheOptionThePdcMarksAsDefault)
{
    // Builds an N-up feature with two options. The first has one page per sheet and is marked
    // false; the second holds the pages given and is marked true. Both elements are called
    // psf:Option, so only the PagesPerSheet inside tells them apart.
    const auto nUp = [](const std::string& pages) {
        return "<psk:JobNUpAllDocumentsContiguously psf2:psftype='Feature'>"
               "<psf:Option psf2:psftype='Option' psf2:default='false'><psk:PagesPerSheet "
               "psf2:psftype='ScoredProperty' "
               "xsi:type='xsd:integer'>1</psk:PagesPerSheet></psf:Option>"
               "<psf:Option psf2:psftype='Option' psf2:default='true'><psk:PagesPerSheet "
               "psf2:psftype='ScoredProperty' "
               "xsi:type='xsd:integer'>" +
               pages + "</psk:PagesPerSheet></psf:Option></psk:JobNUpAllDocumentsContiguously>";
    };
    // PageMediaSize exists under psk: and qvpsk:, each with a marked default, so the answer shows
    // which prefix wins; its first psk: option has no default mark and must be passed over.
    // JobQuietMode exists only under qvpsk: and JobNUpPresentationDirection only under ns0000:, so
    // they show that the search goes on to those prefixes.
    const std::string pdc = Pdc("<!-- a comment first --><psk:PageMediaSize psf2:psftype='Feature'> "
                                "<psk:ISOA5 psf2:psftype='Option'/>"
                                "<psk:ISOA4 psf2:psftype='Option' psf2:default='true'/></psk:PageMediaSize>" +
                                Feature("qvpsk:PageMediaSize", {"qvpsk:QvOther"}) +
                                Feature("psk:PageResolution", {"psk:Dpi600"}) +
                                "<psk:PageMediaType psf2:psftype='Feature'><psk:Plain "
                                "psf2:default='True'/><psk:Label psf2:default='false'/>"
                                "</psk:PageMediaType>" +
                                Feature("qvpsk:JobQuietMode", {"qvpsk:On", "qvpsk:Off"}) +
                                Feature("ns0000:JobNUpPresentationDirection", {"ns0000:BottomRight"}));
    const auto pair = [&](const std::string& feature) {
        const auto result = DeviceCapabilities::GetDefaultOptionFromPdcString(pdc, feature);
        return result.first.value_or("(none)") + "=" + Describe(result.second);
    };
    // psk: is tried before qvpsk:; a comment and white space are passed over.
    EXPECT_EQ(pair("PageMediaSize"), "PageMediaSize=\"ISOA4\"");
    EXPECT_EQ(pair("JobQuietMode"), "JobQuietMode=\"On\"");
    EXPECT_EQ(pair("JobNUpPresentationDirection"), "JobNUpPresentationDirection=\"BottomRight\"");
    // Only "true" marks a default.
    EXPECT_EQ(pair("PageMediaType"), "(none)=none");
    // The PDC marks Dpi600 as the default, yet nothing comes back, so a marked option alone is not
    // enough. PageResolution has no row in the default table either.
    EXPECT_EQ(pair("PageResolution"), "(none)=none");
    EXPECT_EQ(pair("PageOutputColor"), "(none)=none");
    // N-up by the pages per sheet of its default option.
    EXPECT_EQ(Describe(DeviceCapabilities::GetDefaultOptionFromPdcString(Pdc(nUp("1")),
                                                                         "JobNUpAllDocumentsContiguously")
                           .second),
              "\"Normal\"");
    // The first option still says 1, so 2in1 can only come from the option marked true.
    EXPECT_EQ(Describe(DeviceCapabilities::GetDefaultOptionFromPdcString(Pdc(nUp("2")),
                                                                         "JobNUpAllDocumentsContiguously")
                           .second),
              "\"2in1\"");
    // Text that is not well-formed XML throws the parser's exception through to the caller instead
    // of giving no default.
    EXPECT_THROW(DeviceCapabilities::GetDefaultOptionFromPdcString("<unclosed>", "PageMediaSize"),
                 Platform::Xml::XmlException);
}

// Reads a parameter's default value according to its declared data type. The integer and the
// string give a value, the decimal gives none, and so do a definition without a DefaultValue and a
// parameter the PDC lacks.
TEST(DefaultOptionsTest, AParameterDefinitionsDefaultValue)
{
    // Writes one definition under qvpsk:. An empty value leaves the whole DefaultValue element
    // out, so PageWatermarkPostionX stands for a missing element and not for an empty one.
    const auto parameter = [](const std::string& name, const std::string& type, const std::string& value) {
        std::string xml = "<qvpsk:" + name +
                          " psf2:psftype='ParameterDef'><psf:DataType psf2:psftype='Property' "
                          "xsi:type='xsd:QName'>" +
                          type + "</psf:DataType>";
        if (!value.empty()) {
            xml += "<psf:DefaultValue psf2:psftype='Property'>" + value + "</psf:DefaultValue>";
        }
        return xml + "</qvpsk:" + name + ">";
    };
    const std::string pdc = Pdc(parameter("PageWatermarkAngle", "xsd:integer", " -3 ") +
                                parameter("PageWatermarkText", "xsd:string", "DRAFT") +
                                parameter("PageWatermarkScaling", "xsd:decimal", "2.5") +
                                parameter("PageWatermarkPostionX", "xsd:integer", "") +
                                parameter("PageWatermarkPostionY", "xsd:integer", "three"));
    // The PDC text has a blank on both sides of -3; the number must come out with its sign and
    // without them.
    EXPECT_EQ(Describe(DeviceCapabilities::GetDefaultParamFromPdcString(pdc, "PageWatermarkAngle")), "-3");
    EXPECT_EQ(Describe(DeviceCapabilities::GetDefaultParamFromPdcString(pdc, "PageWatermarkText")),
              "\"DRAFT\"");
    // The value 2.5 fits its declared type, yet the answer is neither a rounded number nor the
    // text 2.5.
    EXPECT_EQ(Describe(DeviceCapabilities::GetDefaultParamFromPdcString(pdc, "PageWatermarkScaling")),
              "none");
    EXPECT_EQ(Describe(DeviceCapabilities::GetDefaultParamFromPdcString(pdc, "PageWatermarkPostionX")),
              "none");
    // The PDC has no definition of this name. The default table gives 100 for it, but the PDC
    // query does not fall back to that.
    EXPECT_EQ(Describe(DeviceCapabilities::GetDefaultParamFromPdcString(pdc, "PageWatermarkDarkness")),
              "none");
    // An integer type with a text that is no number throws, so a damaged value can be told from an
    // absent one.
    EXPECT_THROW(DeviceCapabilities::GetDefaultParamFromPdcString(pdc, "PageWatermarkPostionY"),
                 std::runtime_error);
}

// Runs the two whole-ticket queries on the same ticket features and checks where they differ: both
// give the same tray, but the size is ISOA5 from the PDC and ISOA4 from the attributes, and only
// the attributes give a media type.
TEST(DefaultOptionsTest, TheDefaultsOfATicketsFeatures)
{
    // Has to come before the queries: the checks at the end look for the lines they write to the
    // job's log.
    SwitchJobLogOn();
    // Feature marks the first option of each list, so ISOA5, Tray2 and Color are the defaults.
    // PageMediaType is written out because its one option has to be marked false, which leaves
    // that feature without a default.
    const std::string pdc = Pdc(
        Feature("psk:PageMediaSize", {"psk:ISOA5", "psk:ISOA4"}) +
        Feature("psk:JobInputBin", {"psk:Tray2", "psk:Tray1"}) +
        "<psk:PageMediaType psf2:psftype='Feature'><psk:Plain psf2:psftype='Option' psf2:default='false'/>"
        "</psk:PageMediaType>" +
        Feature("psk:PageOutputColor", {"psk:Color"}));
    const auto ticket = DefaultTicket(pdc);
    // Both queries take their list of features from this, so a feature missing here is missing
    // from both answers, even if the PDC or the printer has a default for it.
    const auto current = Tasks::ExclusiveUtil::GetValidTargetFeaturesCurrentParameter(*ticket);

    // From the PDC: only the features it marks a default for; not the colour,
    // which is no validated feature.
    std::vector<std::string> fromPdc;
    for (const auto& [feature, value] :
         DeviceCapabilities::GetDefaultOptionsFromPdcWithPrinting(pdc, current)) {
        fromPdc.push_back(feature + "=" + Describe(value));
    }
    // The comparison fixes the order too. JobInputBin comes first though the PDC declares
    // PageMediaSize before it, so the result does not follow the order of the PDC.
    EXPECT_EQ(fromPdc, (std::vector<std::string>{"JobInputBin=\"Tray2\"", "PageMediaSize=\"ISOA5\""}));

    // From the attributes: every feature of the table.
    std::vector<std::string> fromAttributes;
    for (const auto& [feature, value] :
         DeviceCapabilities::GetDefaultOptionsWithPrinting(ConfiguredPrinter(), current)) {
        fromAttributes.push_back(feature + "=" + Describe(value));
    }
    EXPECT_EQ(fromAttributes, (std::vector<std::string>{"JobInputBin=\"Tray2\"", "PageMediaSize=\"ISOA4\"",
                                                        "PageMediaType=\"QvThicker\""}));

    EXPECT_TRUE(DeviceCapabilities::GetDefaultOptionsWithPrinting(ConfiguredPrinter(), {}).empty());
    EXPECT_TRUE(DeviceCapabilities::GetDefaultOptionsFromPdcWithPrinting(pdc, {}).empty());
    // Read only after the queries have run. JobLog gives an empty text when there is no log file,
    // so a log that was never written fails the checks below instead of throwing.
    const std::string log = JobLog();
    for (const char* function : {"DeviceCapabilities.GetDefaultOptionsWithPrinting",
                                 "DeviceCapabilities.GetDefaultOptionsFromPdcWithPrinting"}) {
        for (const char* reason : {"start", "end"}) {
            EXPECT_NE(log.find(std::string("Function Name = ") + function + ", log Reason = " + reason),
                      std::string::npos)
                << function << " " << reason;
        }
    }
}

} // namespace
