// The feature classes on a base PDC made from attributes written here: the
// features, options, defaults and parameters they patch in, read with XPath.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace Lumetra::Testing::Features;
using Platform::Ipp::IppIntegerRange;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

// A printer with two paper sizes and two media types, plus the given attributes.
IppAttributeMap Printer(std::initializer_list<IppAttributeMap::value_type> extra = {})
{
    // Carries none of the maker's attributes, so the maker's features seen in a test come from
    // what that test adds.
    IppAttributeMap attributes{
        {"media-supported", V::CreateKeywordArray({"iso_a4_210x297mm", "na_letter_8.5x11in"})},
        {"media-default", V::CreateKeyword("iso_a4_210x297mm")},
        {"media-type-supported", V::CreateKeywordArray({"stationery", "labels"})},
        {"media-col-default",
         V::CreateCollection(IppAttributeMap{{"media-type", V::CreateKeyword("stationery")}})},
    };
    // Lets a test replace one of the attributes above, such as the media types, and not only add
    // new ones.
    for (const auto& [name, value] : extra) {
        attributes.insert_or_assign(name, value);
    }
    return attributes;
}

// Both ends belong to the range: Range(0, 3) leads to a maximum of 3.
V Range(int start, int end)
{
    return V::CreateRangeOfInteger(IppIntegerRange{start, end});
}

// Both model flags are on unless a test says otherwise, so tests about inches or printers without
// large paper have to pass them.
PatchedPdc Patched(const IppAttributeMap& attributes, const SavedSettings* saved = nullptr,
                   bool isMmModel = true, bool isA3Model = true)
{
    // The base PDC has to exist first, since the feature classes patch the documents in place and
    // some of them refill features that the system wrote.
    PatchedPdc documents = BasePdc(attributes);
    UpdateAllFeatures(documents, attributes, saved, isMmModel, isA3Model);
    return documents;
}

// The six values of a level parameter: data type, default, mandatory, min, max, step.
Strings Parameter(const PatchedPdc& documents, const std::string& keyword)
{
    return documents.Properties("qvpsk:" + keyword);
}

// The entries are compared as a whole list, so their order has to be that of the document.
// LevelValues(1, 3, "3") expects the default 3, the minimum 1 and the maximum 3, with a step of 1.
Strings LevelValues(int minimum, int maximum, const std::string& defaultValue)
{
    return {"DataType=xsd:integer",
            "DefaultValue=" + defaultValue,
            "Mandatory=psk:Unconditional",
            "MinValue=" + std::to_string(minimum),
            "MaxValue=" + std::to_string(maximum),
            "Multiple=1"};
}

TEST(FeatureCatalogueTest, MakerFeaturesFollowTheBaseFeaturesInTheBuildersOrder)
{
    IppAttributeMap printer = Printer();
    for (const auto& [name, value] : MakerSupportedAttributes()) {
        printer.insert_or_assign(name, value);
    }
    const PatchedPdc documents = Patched(printer);

    Strings maker;
    // The root's children come in document order, so the list checks the order as well as the
    // presence. The two elements skipped here are in the maker's namespace too, but come with
    // every printer.
    for (const std::string& name : documents.RootChildren()) {
        if (name.rfind("qvpsk:", 0) == 0 && name != "qvpsk:JobAttributesNotSupportFeatures" &&
            name != "qvpsk:DocumentInsertBlankPageRequired") {
            maker.push_back(name);
        }
    }
    // A new feature has to be added here at the place where the builder writes it. The smudge and
    // density levels stand right behind the switch they belong to, and the document type right
    // before the colour mode.
    EXPECT_EQ(
        maker,
        (Strings{"qvpsk:JobBiDirectional", "qvpsk:PageReduceSmudge", "qvpsk:PageReduceSmudgeLevel",
                 "qvpsk:PageDensityAdjustment", "qvpsk:PageDensityAdjustmentLevel",
                 "qvpsk:PageReduceUnevenLinesStandardSize", "qvpsk:JobTonerSaveMode",
                 "qvpsk:JobImprovePrintOutput", "qvpsk:JobQuietMode",
                 "qvpsk:PageDocumentPositionAdjustmentUnit", "qvpsk:PageDocumentPositionAdjustmentWidth",
                 "qvpsk:PageDocumentPositionAdjustmentHeight", "qvpsk:JobDocumentType", "qvpsk:JobColorMode",
                 "qvpsk:JobImproveGrayColor", "qvpsk:JobEnhanceBlackPrinting", "qvpsk:JobBrightness",
                 "qvpsk:JobContrast", "qvpsk:JobAvoidMailBoxFull"}));
    // The maker's elements are in the maker's namespace and typed.
    for (const XmlNode& node : documents.Select(kMakerFeatures)) {
        // Compares the namespace itself, because the prefix in a name is only text and proves
        // nothing about the namespace bound to it.
        EXPECT_EQ(node.NamespaceUri(), Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA) << node.NodeName();
        EXPECT_TRUE(node.GetAttribute("psf2:psftype") == "Feature" ||
                    node.GetAttribute("psf2:psftype") == "ParameterDef")
            << node.NodeName();
    }
    EXPECT_EQ(documents.Options("qvpsk:JobImprovePrintOutput"),
              (Strings{"qvpsk:Off=false", "qvpsk:ReducePaperCurl=false", "qvpsk:ImproveTonerFixing=false",
                       "qvpsk:Auto=true"}));
    EXPECT_EQ(documents.Options("qvpsk:JobBiDirectional"),
              (Strings{"qvpsk:BiDirectional=true", "qvpsk:UniDirectional=false"}));
    // The PDC still loads as capabilities with every maker feature.
    const auto model = Model(documents);
    // Reads the default through the print system's own model and not with XPath, so a PDC that is
    // well formed but cannot be loaded would show up here.
    EXPECT_EQ(Tasks::Shared::ExtendWorkflowPrintTicket(Platform::Printing::CreateDefaultTicket(model))
                  .GetFeature("JobAvoidMailBoxFull", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA)
                  ->GetSelectedOption()
                  ->Name(),
              "Off");
}

// The printer's supported and default values, and the saved setting, choose
// the options and the marked default.
TEST(FeatureCatalogueTest, OptionsAndDefaultsOfTheOnOffFeatures)
{
    struct Case
    {
        const char* Name;
        // The raw enum values of the attribute: 1 becomes Off, 2 becomes TonerSaveMode, and the 7
        // in one row stands for a value outside the table.
        std::vector<int> Supported;
        // No value leaves the default attribute out, which is not the same as a default that
        // cannot be used.
        std::optional<int> Default;
        const char* Saved; // JobTonerSaveMode, "" for no saved settings
        Strings Options;
    };
    // The default is sought in order: the saved name, then the printer's value, then Off. With {2,
    // 7} and the default 7, the 7 gives no option, so TonerSaveMode is the only one left and stays
    // unmarked. The saved name "Bogus" matches nothing, so the printer's 2 decides.
    const Case cases[] = {
        {"no default: Off", {1, 2}, std::nullopt, "", {"qvpsk:Off=true", "qvpsk:TonerSaveMode=false"}},
        {"printer default", {1, 2}, 2, "", {"qvpsk:Off=false", "qvpsk:TonerSaveMode=true"}},
        {"non-member skipped", {2, 7}, 7, "", {"qvpsk:TonerSaveMode=false"}},
        {"saved wins", {1, 2}, 1, "TonerSaveMode", {"qvpsk:Off=false", "qvpsk:TonerSaveMode=true"}},
        {"saved names no option", {1, 2}, 2, "Bogus", {"qvpsk:Off=false", "qvpsk:TonerSaveMode=true"}},
        {"repeated value written once", {1, 2, 1, 2}, 1, "", {"qvpsk:Off=true", "qvpsk:TonerSaveMode=false"}},
        {"empty list", {}, 1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        IppAttributeMap printer = Printer({{"smi7316-economode-supported", V::CreateEnumArray(c.Supported)}});
        if (c.Default) {
            printer.insert_or_assign("smi7316-economode-default", V::CreateEnum(*c.Default));
        }
        const SavedSettings saved{{"JobTonerSaveMode", c.Saved}};
        // An empty string passes a null pointer, so these rows test missing settings and not
        // settings with an empty value.
        const PatchedPdc documents = Patched(printer, *c.Saved ? &saved : nullptr);
        EXPECT_EQ(documents.Options("qvpsk:JobTonerSaveMode"), c.Options);
        // An empty option list could also come from a feature without options; the count makes
        // sure that the element itself is absent.
        EXPECT_EQ(documents.Select("/*/qvpsk:JobTonerSaveMode").size(), c.Options.empty() ? 0u : 1u);
    }
    // A printer without the attribute gets no feature.
    EXPECT_TRUE(Patched(Printer()).Select(kMakerFeatures).empty());
}

TEST(FeatureCatalogueTest, DefaultQueriesReadOnlyTheDefaultAttribute)
{
    const IppAttributeMap none = Printer();
    // This query is not the rule the writer uses. Without a default attribute it answers
    // TonerSaveMode, while the patched feature of a printer without a default marks Off. Several
    // of the features below answer with their active option in the same way.
    EXPECT_EQ(Tasks::TonerSaveModeList::GetDefaultOption(none), "TonerSaveMode");
    EXPECT_EQ(Tasks::ImprovePrintOutputList::GetDefaultOption(none), "Off");
    EXPECT_EQ(Tasks::QuietModeList::GetDefaultOption(none), "Auto");
    EXPECT_EQ(Tasks::EnhanceBlackPrintingList::GetDefaultOption(none), "Off");
    EXPECT_EQ(Tasks::ImproveGrayColorList::GetDefaultOption(none), "ImproveGrayColor");
    EXPECT_EQ(Tasks::AvoidMailBoxFullList::GetDefaultOption(none), "AvoidMailBoxFull");
    EXPECT_EQ(Tasks::BiDirectionalList::GetDefaultOption(none), "BiDirectional");
    EXPECT_EQ(Tasks::ColorModeList::GetDefaultOption(none), "Auto");
    EXPECT_EQ(Tasks::ReduceSmudgeList::GetDefaultOption(none), "Off");
    EXPECT_EQ(Tasks::DensityAdjustmentList::GetDefaultOption(none), "DensityAdjustment");
    // The uneven-lines query also needs the feature name, because one attribute holds the defaults
    // of all size groups.
    EXPECT_EQ(Tasks::ReduceUnevenLinesList::GetDefaultOption("PageReduceUnevenLinesLargeSize", none), "Off");
    EXPECT_EQ(Tasks::DocumentPositionAdjustment::GetDocumentPositionAdjustmentUnitDefaultOption(none),
              "UnitMm");

    const IppAttributeMap set = Printer({
        {"smi7316-improve-gray-default", V::CreateEnum(9)},
        {"smi7316-quiet-mode-default", V::CreateEnum(2)},
        {"smi7316-color-mode-default", V::CreateEnum(9)},
        {"smi7316-density-default", V::CreateInteger(3)},
        {"smi7316-reduce-uneven-lines-default", V::CreateInteger(4)},
        {"smi7316-bi-direction-default", V::CreateBoolean(false)},
        {"smi7316-brightness-default", V::CreateInteger(-2)},
        {"media-default", V::CreateKeyword("na_letter_8.5x11in")},
    });
    // The value 9 is no member and gives Off, whereas the missing attribute gave ImproveGrayColor
    // above: unknown and missing are different cases here.
    EXPECT_EQ(Tasks::ImproveGrayColorList::GetDefaultOption(set), "Off");
    EXPECT_EQ(Tasks::QuietModeList::GetDefaultOption(set), "On");
    // For the colour mode an unknown value and a missing attribute both end at Auto.
    EXPECT_EQ(Tasks::ColorModeList::GetDefaultOption(set), "Auto");
    EXPECT_EQ(Tasks::DensityAdjustmentList::GetDefaultOption(set), "Off");
    // The value is a set of bits: 4 is binary 100, so bit 2 is set, and that is the position of
    // LargeSize.
    EXPECT_EQ(Tasks::ReduceUnevenLinesList::GetDefaultOption("PageReduceUnevenLinesLargeSize", set),
              "ReduceUnevenLines");
    // A name without a size group is given position 3, and that bit is not set in 4, so the answer
    // is Off.
    EXPECT_EQ(Tasks::ReduceUnevenLinesList::GetDefaultOption("PageReduceUnevenLines", set), "Off");
    EXPECT_EQ(Tasks::BiDirectionalList::GetDefaultOption(set), "UniDirectional");
    // Returned as the printer gave it. No supported range is present here, so there is nothing to
    // fit the value into.
    EXPECT_EQ(Tasks::BrightnessContrast::GetBrightnessDefaultOption(set), -2);
    // The unit follows the default paper: letter gives inches, while the A4 default of the first
    // printer gave millimetres.
    EXPECT_EQ(Tasks::DocumentPositionAdjustment::GetDocumentPositionAdjustmentUnitDefaultOption(set),
              "UnitInch");
    // Together with StandardSize at bit 1 these are the three known groups. Position 3 is the
    // answer for any other text, one above the highest bit in use.
    EXPECT_EQ(Tasks::ReduceUnevenLinesList::GetBitPosition("LargeSize"), 2);
    EXPECT_EQ(Tasks::ReduceUnevenLinesList::GetBitPosition("OtherSize"), 0);
    EXPECT_EQ(Tasks::ReduceUnevenLinesList::GetBitPosition("Other"), 3);
}

// A level default outside the printer's range is moved into it; a saved level
// in range is kept as saved.
TEST(FeatureCatalogueTest, LevelParametersStayInThePrintersRange)
{
    // Some defaults lie outside their range: brightness 9 with a maximum of 5, and a horizontal
    // offset of 500 with a maximum of 300. The smudge level has no default at all.
    const IppAttributeMap printer = Printer({
        {"smi7316-reduce-smudge-supported", Range(0, 3)},
        {"smi7316-density-supported", Range(0, 6)},
        {"smi7316-density-default", V::CreateInteger(3)},
        {"smi7316-brightness-supported", Range(-5, 5)},
        {"smi7316-brightness-default", V::CreateInteger(9)},
        {"smi7316-contrast-supported", Range(-5, 5)},
        {"smi7316-contrast-default", V::CreateInteger(-1)},
        {"smi7316-document-position-adjustment-supported",
         V::CreateCollection(
             IppAttributeMap{{"x-offset", Range(-300, 300)}, {"y-offset", Range(-300, 300)}})},
        {"smi7316-document-position-adjustment-default",
         V::CreateCollection(
             IppAttributeMap{{"x-offset", V::CreateInteger(500)}, {"y-offset", V::CreateInteger(-30)}})},
    });
    PatchedPdc documents = Patched(printer);
    // The printer's range of 0 to 3 is written as 1 to 3, since off is an option of
    // PageReduceSmudge and not a level.
    EXPECT_EQ(Parameter(documents, "PageReduceSmudgeLevel"), LevelValues(1, 3, "3"));
    // The printer counts from 0 to 6 and the PDC from -6 to 6, so the printer's default of 3, the
    // middle, is written as 0.
    EXPECT_EQ(Parameter(documents, "PageDensityAdjustmentLevel"), LevelValues(-6, 6, "0"));
    // The default 9 is cut to the nearest end of the range, 5. The same rule turns the horizontal
    // offset of 500 into 300 and leaves the vertical -30 alone.
    EXPECT_EQ(Parameter(documents, "JobBrightness"), LevelValues(-5, 5, "5"));
    EXPECT_EQ(Parameter(documents, "JobContrast"), LevelValues(-5, 5, "-1"));
    EXPECT_EQ(Parameter(documents, "PageDocumentPositionAdjustmentWidth"), LevelValues(-300, 300, "300"));
    EXPECT_EQ(Parameter(documents, "PageDocumentPositionAdjustmentHeight"), LevelValues(-300, 300, "-30"));
    // The density 3 is the neutral level 0 in the PDC, so the switch beside it is Off.
    EXPECT_EQ(documents.Options("qvpsk:PageDensityAdjustment"),
              (Strings{"qvpsk:DensityAdjustment=false", "qvpsk:Off=true"}));
    EXPECT_EQ(documents.Options("qvpsk:PageReduceSmudge"),
              (Strings{"qvpsk:Off=true", "qvpsk:ReduceSmudge=false"}));
    EXPECT_EQ(documents.Options("qvpsk:PageDocumentPositionAdjustmentUnit"),
              (Strings{"qvpsk:UnitMm=true", "qvpsk:UnitInch=false"}));

    // Usable and unusable values are mixed: the density 7 is above 6, the brightness "x" is no
    // number, and the offsets are in inches because the saved unit says so.
    const SavedSettings saved{{"PageReduceSmudgeLevel", "2"},
                              {"PageDensityAdjustmentLevel", "7"},
                              {"JobBrightness", "x"},
                              {"JobContrast", "-5"},
                              {"PageDocumentPositionAdjustmentUnit", "UnitInch"},
                              {"PageDocumentPositionAdjustmentWidth", "0.5"},
                              {"PageDocumentPositionAdjustmentHeight", "1.5"}};
    documents = Patched(printer, &saved);
    EXPECT_EQ(Parameter(documents, "PageReduceSmudgeLevel"), LevelValues(1, 3, "2"));
    // The saved 7 is dropped and the printer's default stands. Cutting it to the range would have
    // given 6, so saved values are treated differently from printer defaults.
    EXPECT_EQ(Parameter(documents, "PageDensityAdjustmentLevel"), LevelValues(-6, 6, "0"));
    EXPECT_EQ(Parameter(documents, "JobBrightness"), LevelValues(-5, 5, "5"));
    EXPECT_EQ(Parameter(documents, "JobContrast"), LevelValues(-5, 5, "-5"));
    // Offsets are written in steps of 1/300 inch, so 0.5 inch becomes 150.
    EXPECT_EQ(Parameter(documents, "PageDocumentPositionAdjustmentWidth"), LevelValues(-300, 300, "150"));
    // 1.5 inches would be 450 and lies above 300, so the saved height is ignored and the printer's
    // -30 remains.
    EXPECT_EQ(Parameter(documents, "PageDocumentPositionAdjustmentHeight"), LevelValues(-300, 300, "-30"));
    EXPECT_EQ(documents.Options("qvpsk:PageDocumentPositionAdjustmentUnit"),
              (Strings{"qvpsk:UnitMm=false", "qvpsk:UnitInch=true"}));

    // No unit is saved, so the number is read in the default unit, millimetres: 10 / 25.4 * 300 is
    // 118.1, written as 118.
    const SavedSettings millimetres{{"PageDocumentPositionAdjustmentWidth", "10"}};
    EXPECT_EQ(Parameter(Patched(printer, &millimetres), "PageDocumentPositionAdjustmentWidth"),
              LevelValues(-300, 300, "118"));
}

TEST(FeatureCatalogueTest, PositionUnitIsWrittenForAPrinterWithTheVerticalOffsetOnly)
{
    const PatchedPdc documents =
        Patched(Printer({{"smi7316-document-position-adjustment-supported",
                          V::CreateCollection(IppAttributeMap{{"y-offset", Range(-150, 150)}})}}),
                nullptr, false);
    // The default paper is still A4, so the inches come from the false model flag. The writer goes
    // by the flag, while the default query goes by the paper.
    EXPECT_EQ(documents.Options("qvpsk:PageDocumentPositionAdjustmentUnit"),
              (Strings{"qvpsk:UnitMm=false", "qvpsk:UnitInch=true"}));
    EXPECT_FALSE(documents.One("/*/qvpsk:PageDocumentPositionAdjustmentWidth"));
    // Without a default attribute the offset starts at 0.
    EXPECT_EQ(Parameter(documents, "PageDocumentPositionAdjustmentHeight"), LevelValues(-150, 150, "0"));
}

TEST(FeatureCatalogueTest, WritingTwiceLeavesEachFeatureOnce)
{
    const IppAttributeMap printer = Printer({{"smi7316-economode-supported", V::CreateEnumArray({1, 2})},
                                             {"smi7316-brightness-supported", Range(-5, 5)},
                                             {"smi7316-color-mode-supported", V::CreateEnumArray({1, 4})}});
    PatchedPdc documents = Patched(printer);
    // Kept as text, because the second pass changes the same document.
    const std::string once = documents.pdc.GetXml();
    // The arguments have to equal those that Patched used, no saved settings and both flags on;
    // others could change the content for good reason.
    UpdateAllFeatures(documents, printer, nullptr, true, true);
    EXPECT_EQ(documents.Select("/*/qvpsk:JobTonerSaveMode").size(), 1u);
    EXPECT_EQ(documents.Select("/*/qvpsk:JobBrightness").size(), 1u);
    EXPECT_EQ(documents.Select("/*/qvpsk:JobDocumentType").size(), 1u);
    // Stricter than the counts above, as it also notices elements that moved or whose content
    // changed.
    EXPECT_EQ(documents.pdc.GetXml(), once);
}

TEST(FeatureCatalogueTest, UnevenLinesOneFeaturePerOfferedSizeGroup)
{
    // The end of the range tells which groups exist: 6 is binary 110, so large and standard size
    // are offered and other size is not. The default 2 is binary 010, which switches on the
    // standard size alone.
    const IppAttributeMap printer = Printer({{"smi7316-reduce-uneven-lines-supported", Range(0, 6)},
                                             {"smi7316-reduce-uneven-lines-default", V::CreateInteger(2)}});
    PatchedPdc documents = Patched(printer);
    EXPECT_EQ(documents.Options("qvpsk:PageReduceUnevenLinesLargeSize"),
              (Strings{"qvpsk:ReduceUnevenLines=false", "qvpsk:Off=true"}));
    EXPECT_EQ(documents.Options("qvpsk:PageReduceUnevenLinesStandardSize"),
              (Strings{"qvpsk:ReduceUnevenLines=true", "qvpsk:Off=false"}));
    EXPECT_FALSE(documents.One("/*/qvpsk:PageReduceUnevenLinesOtherSize"));

    // 7 is binary 111, so the attribute offers all three groups.
    const IppAttributeMap all = Printer({{"smi7316-reduce-uneven-lines-supported", Range(0, 7)}});
    // The A3 flag is off, so the large size is left out of the PDC although the printer's value
    // includes it.
    documents = Patched(all, nullptr, true, false);
    EXPECT_FALSE(documents.One("/*/qvpsk:PageReduceUnevenLinesLargeSize"));
    EXPECT_TRUE(documents.One("/*/qvpsk:PageReduceUnevenLinesStandardSize"));
    EXPECT_TRUE(documents.One("/*/qvpsk:PageReduceUnevenLinesOtherSize"));
    // The dictionary reports every group in the attribute's value, including the large size that
    // is missing from the document above.
    EXPECT_EQ(Tasks::ReduceUnevenLinesList(all, false, LogName::NOTOUTPUT).GetSupportDictionary().size(), 3u);
}

TEST(FeatureCatalogueTest, ColourModesInDisplayOrderAfterTheDocumentType)
{
    // The values are given out of order, so the order checked below cannot simply be the
    // printer's.
    const IppAttributeMap printer =
        Printer({{"smi7316-color-mode-supported", V::CreateEnumArray({4, 1, 2, 3})},
                 {"smi7316-color-mode-default", V::CreateEnum(1)}});
    PatchedPdc documents = Patched(printer);
    const Strings children = documents.RootChildren();
    // The document type has no attribute of its own here; it is written along with the colour mode
    // and has to stand before it.
    EXPECT_EQ(Strings(children.end() - 2, children.end()),
              (Strings{"qvpsk:JobDocumentType", "qvpsk:JobColorMode"}));
    EXPECT_EQ(documents.Options("qvpsk:JobColorMode"),
              (Strings{"qvpsk:None=false", "qvpsk:Normal=true", "qvpsk:Vivid=false", "qvpsk:Auto=false"}));
    // Without a saved choice DocumentPhoto is the marked type, whatever colour mode the printer
    // has as its default.
    EXPECT_EQ(documents.Options("qvpsk:JobDocumentType"),
              (Strings{"qvpsk:Document=false", "qvpsk:Photo=false", "qvpsk:DocumentPhoto=true",
                       "qvpsk:Custom=false"}));

    const SavedSettings saved{{"JobDocumentType", "Photo"}, {"JobColorMode", "Vivid"}};
    documents = Patched(printer, &saved);
    EXPECT_EQ(documents.Options("qvpsk:JobColorMode"),
              (Strings{"qvpsk:None=false", "qvpsk:Normal=false", "qvpsk:Vivid=true", "qvpsk:Auto=false"}));
    EXPECT_EQ(documents.Options("qvpsk:JobDocumentType")[1], "qvpsk:Photo=true");

    // The default 9 is no colour mode, so Auto takes the mark; only the two modes that the printer
    // reports are written.
    documents = Patched(Printer({{"smi7316-color-mode-supported", V::CreateEnumArray({1, 4})},
                                 {"smi7316-color-mode-default", V::CreateEnum(9)}}));
    EXPECT_EQ(documents.Options("qvpsk:JobColorMode"), (Strings{"qvpsk:Normal=false", "qvpsk:Auto=true"}));
    // Only the sign of the result matters: a positive value puts the first mode after the second,
    // which is what brings Auto to the end of the list.
    EXPECT_GT(Tasks::ColorModeList::CompareColorMode(Tasks::COLORMODE::Auto, Tasks::COLORMODE::None), 0);
    EXPECT_LT(Tasks::ColorModeList::CompareColorMode(Tasks::COLORMODE::Normal, Tasks::COLORMODE::Vivid), 0);
}

TEST(FeatureCatalogueTest, MediaTypesRefillTheSystemsFeature)
{
    // Holds a repeated keyword, an unknown one, and two different keywords for the same thicker
    // paper.
    const IppAttributeMap printer = Printer({
        {"media-type-supported",
         V::CreateKeywordArray({"stationery", "stationery-letterhead", "com.qv.thicker",
                                "com.quorvel-thicker", "photographic-glossy", "no-such-type", "stationery"})},
        {"media-col-default",
         V::CreateCollection(IppAttributeMap{{"media-type", V::CreateKeyword("photographic-glossy")}})},
    });
    PatchedPdc documents = Patched(printer);
    // Seven keywords become four options, each at the place where it first turns up. The default
    // comes from the media type in "media-col-default".
    EXPECT_EQ(documents.Options("psk:PageMediaType"),
              (Strings{"psk:Plain=false", "ns0000:Letterhead=false", "qvpsk:QvThicker=false",
                       "psk:PhotographicGlossy=true"}));
    // Two keywords lead to this option and the first one reported sets the version, here 2. The
    // version is needed to turn the option back into the right keyword.
    EXPECT_EQ(documents.Text("/*/psk:PageMediaType/qvpsk:QvThicker/qvpsk:Version[@psf2:psftype='Property']"),
              "2");
    // The feature was refilled in place; a second one beside the system's would make the count
    // two.
    EXPECT_EQ(documents.Select("/*/psk:PageMediaType").size(), 1u);

    const SavedSettings saved{{"PageMediaType", "Plain"}};
    documents = Patched(printer, &saved);
    // The saved type takes the mark from the printer's default, and the check after it makes sure
    // that the old mark is gone.
    EXPECT_EQ(documents.Options("psk:PageMediaType")[0], "psk:Plain=true");
    EXPECT_EQ(documents.Options("psk:PageMediaType")[3], "psk:PhotographicGlossy=false");

    // Version 0 carries no version property.
    documents = Patched(Printer({{"media-type-supported", V::CreateKeywordArray({"com.quorvel-thicker"})}}));
    // The default of this printer is still "stationery", which is no longer among its types, so no
    // option is marked.
    EXPECT_EQ(documents.Options("psk:PageMediaType"), (Strings{"qvpsk:QvThicker=false"}));
    // Searches the whole document, so a version property at any other element would be found as
    // well.
    EXPECT_FALSE(documents.One("//qvpsk:Version"));

    // A printer whose media types the table does not know keeps the system's feature.
    documents = Patched(Printer({{"media-type-supported", V::CreateKeywordArray({"no-such-type"})}}));
    // Clearing the feature first and then finding nothing to write would leave it empty, so the
    // known types have to be settled before the old options go.
    EXPECT_FALSE(documents.Options("psk:PageMediaType").empty());

    // A document without the feature is an error.
    XmlDocument bare;
    // A root element with its namespace and nothing else, so the media type feature is certain to
    // be absent.
    bare.LoadXml("<psf2:PrintDeviceCapabilities xmlns:psf2='" +
                 Tasks::PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "'/>");
    // Made from the printer with usable media types, so the exception can only be due to the
    // document.
    Tasks::MediaTypeList list(printer, LogName::NOTOUTPUT);
    // The media type feature is only ever refilled, unlike the bin features, which are created
    // when the PDC lacks them.
    EXPECT_THROW(list.Update(bare, nullptr), std::runtime_error);
    EXPECT_EQ(Tasks::MediaTypeList::GetDefaultOption(printer), "PhotographicGlossy");
    // An attribute present without a value is handled like a missing default and gives Plain.
    EXPECT_EQ(Tasks::MediaTypeList::GetDefaultOption(Printer({{"media-col-default", V::CreateNoValue()}})),
              "Plain");
}

} // namespace
