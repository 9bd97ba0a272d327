// The printer's default option of a print-ticket feature, from its IPP
// attributes through a fixed table, or from the PDC: the option marked
// psf2:default="true", or a parameter definition's default value.

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "Platform/Text/NumberFormat.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/CustomFunctions/HeaderFooter.h"
#include "Tasks/CustomFunctions/Watermark.h"
#include "Tasks/Features/BiDirectionalList.h"
#include "Tasks/Features/BrightnessContrast.h"
#include "Tasks/Features/ColorModeList.h"
#include "Tasks/Features/CopyCollateList.h"
#include "Tasks/Features/DensityAdjustmentList.h"
#include "Tasks/Features/DocumentPositionAdjustment.h"
#include "Tasks/Features/DuplexBooklet.h"
#include "Tasks/Features/InputBinList.h"
#include "Tasks/Features/MakerOptionLists.h"
#include "Tasks/Features/MediaTypeList.h"
#include "Tasks/Features/MultiplePage.h"
#include "Tasks/Features/OffsetList.h"
#include "Tasks/Features/OrientationList.h"
#include "Tasks/Features/OutputBinList.h"
#include "Tasks/Features/OutputColorList.h"
#include "Tasks/Features/PrintQualityResolutionList.h"
#include "Tasks/Features/ReduceSmudgeList.h"
#include "Tasks/Features/ReduceUnevenLinesList.h"
#include "Tasks/Features/ScalingPrint.h"
#include "Tasks/Features/StapleList.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

namespace {

using Platform::Ipp::IppAttributeMap;
using Platform::Xml::XmlDocument;
using Platform::Xml::XmlNode;
using Platform::Xml::XmlNodeType;
using DefaultOption = DeviceCapabilities::DefaultOption;

// Carries "the printer gives no answer" over as a default-constructed option, so callers need not
// handle an optional inside the option.
DefaultOption Text(const std::optional<std::string>& text)
{
    return text.has_value() ? DefaultOption(*text) : DefaultOption();
}

// The attributes as the paper-size list takes them, without copying them.
std::shared_ptr<const IppAttributeMap> Borrowed(const IppAttributeMap& attributes)
{
    // The aliasing constructor with an empty owner gives a pointer that counts no references and
    // deletes nothing. It is valid only as long as the caller's map, so it must not be kept beyond
    // the call it is made for.
    return std::shared_ptr<const IppAttributeMap>(std::shared_ptr<void>(), &attributes);
}

// Features whose default the feature's class answers from the attributes.
struct ComputedDefault
{
    // Compared exactly, including case, and without a namespace prefix.
    std::string_view Feature;
    // A plain function pointer, so a row's lambda cannot capture anything; all it may use is the
    // attribute map and static members.
    DefaultOption (*Default)(const IppAttributeMap& attributes);
};

// The declared size has to be changed together with the rows. Too many rows do not compile, but
// too few do: the rest is filled with rows whose function pointer is null. This table is searched
// before the two fixed ones, so a name listed here hides the same name there.
const std::array<ComputedDefault, 40> kComputedDefaults = {{
    {"JobInputBin",
     [](const IppAttributeMap& a) { return DefaultOption(InputBinList::GetDefaultOption(a)); }},
    {"JobOutputBin",
     [](const IppAttributeMap& a) { return DefaultOption(OutputBinList::GetDefaultOption(a)); }},
    {"JobColorMode", [](const IppAttributeMap& a) { return Text(ColorModeList::GetDefaultOption(a)); }},
    {"JobDocumentType",
     [](const IppAttributeMap&) { return DefaultOption(ColorModeList::s_documentTypeDefaultOption); }},
    {"JobQuietMode", [](const IppAttributeMap& a) { return Text(QuietModeList::GetDefaultOption(a)); }},
    {"JobBrightness",
     [](const IppAttributeMap& a) {
         return DefaultOption(BrightnessContrast::GetBrightnessDefaultOption(a));
     }},
    {"JobContrast",
     [](const IppAttributeMap& a) { return DefaultOption(BrightnessContrast::GetContrastDefaultOption(a)); }},
    {"PageMediaSize",
     [](const IppAttributeMap& a) {
         // The list wants a shared pointer while this table works on a reference, and Borrowed
         // bridges the two for the length of this call.
         return DefaultOption(PaperSizeList::GetMediaSizeDefaultOption(Borrowed(a)));
     }},
    {"PageBorderless",
     [](const IppAttributeMap&) { return DefaultOption(PaperSizeList::GetBorderlessDefaultOption()); }},
    {"PageMediaType",
     [](const IppAttributeMap& a) { return DefaultOption(MediaTypeList::GetDefaultOption(a)); }},
    {"PageOutputColor",
     [](const IppAttributeMap& a) { return DefaultOption(OutputColorList::GetDefaultOption(a)); }},
    {"PageOrientation", [](const IppAttributeMap& a) { return Text(OrientationList::GetDefaultOption(a)); }},
    {"PageOutputQuality",
     [](const IppAttributeMap& a) { return Text(PrintQualityResolutionList::GetDefaultOption(a)); }},
    {"DocumentCollate",
     [](const IppAttributeMap& a) { return DefaultOption(CopyCollateList::GetDefaultOption(a)); }},
    {"JobCopiesAllDocuments",
     [](const IppAttributeMap& a) { return DefaultOption(CopyCollateList::GetCopiesDefaultOption(a)); }},
    {"JobDuplexAllDocumentsContiguously",
     [](const IppAttributeMap& a) { return Text(DuplexBooklet::GetDefaultOption(a)); }},
    {"JobDuplexBooklet",
     [](const IppAttributeMap& a) { return DefaultOption(DuplexBooklet::GetDuplexBookletDefaultOption(a)); }},
    {"JobDuplexBookletOffsetUnit",
     [](const IppAttributeMap& a) {
         return DefaultOption(DuplexBooklet::GetDuplexBookletOffsetUnitDefaultOption(a));
     }},
    {"PageDocumentPositionAdjustmentUnit",
     [](const IppAttributeMap& a) {
         // The same function answers for the booklet offset unit above, so both units share one
         // default and a change there affects both features.
         return DefaultOption(DuplexBooklet::GetDuplexBookletOffsetUnitDefaultOption(a));
     }},
    {"PageDocumentPositionAdjustmentWidth",
     [](const IppAttributeMap& a) {
         return DefaultOption(DocumentPositionAdjustment::GetDocumentPositionAdjustmentXDefaultOption(a));
     }},
    {"PageDocumentPositionAdjustmentHeight",
     [](const IppAttributeMap& a) {
         return DefaultOption(DocumentPositionAdjustment::GetDocumentPositionAdjustmentYDefaultOption(a));
     }},
    {"JobNUpAllDocumentsContiguously",
     [](const IppAttributeMap& a) { return DefaultOption(MultiplePage::GetNUpDefaultOption(a)); }},
    {"JobStapleAllDocuments", [](const IppAttributeMap& a) { return Text(StapleList::GetDefaultOption(a)); }},
    {"JobBindAllDocuments", [](const IppAttributeMap&) { return Text(OffsetList::GetDefaultOption()); }},
    {"JobTonerSaveMode",
     [](const IppAttributeMap& a) { return Text(TonerSaveModeList::GetDefaultOption(a)); }},
    {"JobBiDirectional",
     [](const IppAttributeMap& a) { return DefaultOption(BiDirectionalList::GetDefaultOption(a)); }},
    {"JobAvoidMailBoxFull",
     [](const IppAttributeMap& a) { return Text(AvoidMailBoxFullList::GetDefaultOption(a)); }},
    {"JobImproveGrayColor",
     [](const IppAttributeMap& a) { return Text(ImproveGrayColorList::GetDefaultOption(a)); }},
    {"JobImprovePrintOutput",
     [](const IppAttributeMap& a) { return Text(ImprovePrintOutputList::GetDefaultOption(a)); }},
    {"JobEnhanceBlackPrinting",
     [](const IppAttributeMap& a) { return Text(EnhanceBlackPrintingList::GetDefaultOption(a)); }},
    {"PageFitMediaSize",
     [](const IppAttributeMap& a) { return Text(ScalingPrint::GetFitToPaperSizeDefaultOption(a)); }},
    {"PageReduceSmudge",
     [](const IppAttributeMap& a) { return DefaultOption(ReduceSmudgeList::GetDefaultOption(a)); }},
    {"PageReduceSmudgeLevel",
     [](const IppAttributeMap&) { return DefaultOption(ReduceSmudgeList::s_defaultValue); }},
    {"PageDensityAdjustment",
     [](const IppAttributeMap& a) { return DefaultOption(DensityAdjustmentList::GetDefaultOption(a)); }},
    {"PageDensityAdjustmentLevel",
     [](const IppAttributeMap&) { return DefaultOption(DensityAdjustmentList::s_defaultValue); }},
    {"PageReduceUnevenLinesStandardSize",
     [](const IppAttributeMap& a) {
         // One function serves the three paper-size groups and tells them apart by the feature
         // name, so the name passed must match the row's own.
         return DefaultOption(
             ReduceUnevenLinesList::GetDefaultOption("PageReduceUnevenLinesStandardSize", a));
     }},
    {"PageReduceUnevenLinesLargeSize",
     [](const IppAttributeMap& a) {
         return DefaultOption(ReduceUnevenLinesList::GetDefaultOption("PageReduceUnevenLinesLargeSize", a));
     }},
    {"PageReduceUnevenLinesOtherSize",
     [](const IppAttributeMap& a) {
         return DefaultOption(ReduceUnevenLinesList::GetDefaultOption("PageReduceUnevenLinesOtherSize", a));
     }},
    {"PageFontName",
     [](const IppAttributeMap&) {
         return DefaultOption(CustomFunctions::HeaderFooter::GetFontNameDefaultOption());
     }},
    {"PageCustomWatermarkSettingsFirst",
     [](const IppAttributeMap&) {
         return DefaultOption(CustomFunctions::Watermark::GetCustomWatermarkSettingsFirstDefaultOption());
     }},
}};

// Features with a fixed text default.
struct TextDefault
{
    // Both views point to string literals, which live as long as the program, so the table owns no
    // text.
    std::string_view Feature;
    std::string_view Default;
};

// These defaults do not depend on the printer. A number in quotes stays text: "PageFontSize"
// yields the string "11", while "PageWatermarkFontSize" in the integer table yields the integer 8,
// so moving a row between the tables changes the type callers receive.
const std::array<TextDefault, 46> kTextDefaults = {{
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
}};

// Features with a fixed integer default.
struct IntegerDefault
{
    std::string_view Feature;
    std::int32_t Default;
};

// For features whose value callers receive as a 32-bit integer. It is searched last, after the
// computed and the text defaults.
const std::array<IntegerDefault, 11> kIntegerDefaults = {{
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
}};

// "PageResolution" has no default: the printer's resolution follows its quality.
bool HasNoDefault(const std::string& featureName)
{
    // Both lookup routes ask this first, so an option marked as default in the PDC is ignored for
    // this feature too.
    return featureName == FeatureName::PAGERESOLUTION;
}

// The first element named prefix + name, trying the prefixes of the schema
// table in order; each prefix is declared as the search reaches it.
XmlNode FirstNamedElement(const XmlDocument& pdc, const std::string& name)
{
    // Grows by one namespace declaration per round, so each query can resolve its own prefix and
    // the ones before it. The name goes into the query as it is and must therefore be a bare
    // element name.
    std::string declarations;
    for (const auto& [prefix, uri] : DeviceCapabilities::s_schemaDictionary()) {
        // The table's prefixes carry their colon: it is cut off for the declaration and kept for
        // the query. With "psf2:" and a URI u this adds xmlns:psf2='u', and the query becomes
        // "//psf2:" followed by the name.
        declarations += "xmlns:" + prefix.substr(0, prefix.find(':')) + "='" + uri + "' ";
        // The leading "//" finds the element at any depth. An earlier prefix in the table wins
        // over a later one, even if the later one's element stands first in the document.
        if (const XmlNode node = pdc.SelectSingleNodeNS("//" + prefix + name, declarations)) {
            return node;
        }
    }
    return {};
}

constexpr const char* kWithPrinting = "DeviceCapabilities.GetDefaultOptionsWithPrinting";
constexpr const char* kFromPdcWithPrinting = "DeviceCapabilities.GetDefaultOptionsFromPdcWithPrinting";

void Log(const char* function, const char* reason)
{
    Shared::DebugUtil::GetInstance().WriteTextLogs(Shared::LogName::PRINTING, function, reason);
}

} // namespace

// Searches the computed, text and integer tables in that order and stops at the first hit, so the
// map holds one entry at most. An empty map means no feature name, an unknown one or one without a
// default; an entry with an empty option means the feature is known but the printer's attributes
// gave no answer. "PageWatermarkScaling", for instance, misses the first two tables and comes back
// from the third with 25.
DeviceCapabilities::DefaultOptionMap
DeviceCapabilities::GetDefaultOption(const IppAttributeMap& attributes,
                                     const std::optional<std::string>& featureName)
{
    DefaultOptionMap defaults;
    if (!featureName.has_value() || HasNoDefault(*featureName)) {
        return defaults;
    }
    const std::string& name = *featureName;
    for (const ComputedDefault& row : kComputedDefaults) {
        if (row.Feature == name) {
            defaults[name] = row.Default(attributes);
            return defaults;
        }
    }
    for (const TextDefault& row : kTextDefaults) {
        if (row.Feature == name) {
            // Makes a string from the view, so that the option owns its text.
            defaults[name] = std::string(row.Default);
            return defaults;
        }
    }
    for (const IntegerDefault& row : kIntegerDefaults) {
        if (row.Feature == name) {
            defaults[name] = row.Default;
            return defaults;
        }
    }
    return defaults;
}

// Unlike GetDefaultOption it refuses a missing name with an exception, as it has no key to return.
// A name without a table row comes back paired with an empty option, which looks the same as a
// known feature for which the printer gave no answer.
DeviceCapabilities::DefaultOptionPair
DeviceCapabilities::GetDefaultOptionWithKeyValue(const IppAttributeMap& attributes,
                                                 const std::optional<std::string>& featureName)
{
    if (!featureName.has_value()) {
        throw std::invalid_argument("DeviceCapabilities.GetDefaultOptionWithKeyValue: no feature name");
    }
    const DefaultOptionMap defaults = GetDefaultOption(attributes, featureName);
    const auto found = defaults.find(*featureName);
    return {featureName, found == defaults.end() ? DefaultOption() : found->second};
}

// Merges the single lookups for the current parameters into one map. Features without a table row
// add nothing, while known ones without an answer appear with an empty option.
DeviceCapabilities::DefaultOptionMap
DeviceCapabilities::GetDefaultOptionsWithPrinting(const IppAttributeMap& attributes,
                                                  const ExclusiveUtil::CurrentParameters& currentParameters)
{
    Log(kWithPrinting, "start");
    DefaultOptionMap defaults;
    // Each parameter must have its Feature set, because it is dereferenced without a check.
    for (const ExclusiveUtil::CurrentParameter& parameter : currentParameters) {
        // The returned map is a temporary that lives until the loop ends, so its value can be
        // moved out below instead of copied.
        for (auto& [name, value] : GetDefaultOption(attributes, parameter.Feature->Name())) {
            // A second feature of the same name (another namespace) keeps the first default.
            if (!defaults.contains(name)) {
                defaults[name] = std::move(value);
            }
        }
    }
    Log(kWithPrinting, "end");
    return defaults;
}

// Takes the first child element of the feature that is marked as default; later marked ones are
// not looked at. If the feature is absent or no option is marked, the name in the pair is empty as
// well, and that is how the batch version below recognises a miss.
DeviceCapabilities::DefaultOptionPair
DeviceCapabilities::GetDefaultOptionFromPdc(const XmlDocument& pdc, const std::string& featureName)
{
    if (HasNoDefault(featureName)) {
        return {};
    }
    const XmlNode feature = FirstNamedElement(pdc, featureName);
    if (!feature) {
        return {};
    }
    for (const XmlNode& option : feature.ChildNodes()) {
        // Child nodes can also be white space or comments between the options, which have no
        // attributes to ask for.
        if (option.NodeType() != XmlNodeType::Element) {
            continue;
        }
        // The attribute is looked up by its literal prefixed name, and only the exact text "true"
        // counts; "1" or "True" leaves the option unmarked.
        const std::string flag =
            option.HasAttribute("psf2:default") ? option.GetAttribute("psf2:default") : "false";
        if (flag != "true") {
            continue;
        }
        // For other features the option's element name is the answer, but N-up options carry their
        // page count as text.
        if (featureName != FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY) {
            return {featureName, GetCanonicalName(option.NodeName())};
        }
        const std::string pages = option.InnerText();
        // A text of "1" becomes "Normal" and "4" becomes "4in1" before the name is made canonical.
        return {featureName, GetCanonicalName(pages == "1" ? "Normal" : pages + "in1")};
    }
    return {};
}

// Parses the text on each call and lets a parse error pass to the caller. For several features,
// GetDefaultOptionsFromPdcWithPrinting parses only once.
DeviceCapabilities::DefaultOptionPair
DeviceCapabilities::GetDefaultOptionFromPdcString(const std::string& pdcString,
                                                  const std::string& featureName)
{
    return GetDefaultOptionFromPdc(XmlDocument::Parse(pdcString), featureName);
}

DeviceCapabilities::DefaultOptionMap DeviceCapabilities::GetDefaultOptionsFromPdcWithPrinting(
    const std::string& pdcString, const ExclusiveUtil::CurrentParameters& currentParameters)
{
    return GetDefaultOptionsFromPdcWithPrinting(XmlDocument::Parse(pdcString), currentParameters);
}

// Reads the defaults from the PDC alone, without falling back to the attribute tables, so a
// feature without a marked option is simply missing from the map.
DeviceCapabilities::DefaultOptionMap DeviceCapabilities::GetDefaultOptionsFromPdcWithPrinting(
    const XmlDocument& pdc, const ExclusiveUtil::CurrentParameters& currentParameters)
{
    Log(kFromPdcWithPrinting, "start");
    DefaultOptionMap defaults;
    for (const ExclusiveUtil::CurrentParameter& parameter : currentParameters) {
        auto [name, value] = GetDefaultOptionFromPdc(pdc, parameter.Feature->Name());
        // An empty name is a miss. For repeated names the first hit stays, as in the attribute
        // version.
        if (name.has_value() && !defaults.contains(*name)) {
            defaults[*name] = std::move(value);
        }
    }
    Log(kFromPdcWithPrinting, "end");
    return defaults;
}

DeviceCapabilities::DefaultOption
DeviceCapabilities::GetDefaultParamFromPdcString(const std::string& pdcString, const std::string& paramName)
{
    return GetDefaultParamFromPdc(XmlDocument::Parse(pdcString), paramName);
}

// Collects the data type and the default text first and converts only after the loop, so the two
// children may come in either order. If one of them is repeated, the last one counts.
DeviceCapabilities::DefaultOption DeviceCapabilities::GetDefaultParamFromPdc(const XmlDocument& pdc,
                                                                             const std::string& paramName)
{
    const XmlNode parameter = FirstNamedElement(pdc, paramName);
    if (!parameter) {
        return {};
    }
    std::string dataType;
    std::optional<std::string> defaultText;
    for (const XmlNode& child : parameter.ChildNodes()) {
        const std::string name = child.NodeName();
        for (const auto& [prefix, uri] : s_schemaDictionary()) {
            // Either child is accepted under any prefix of the schema table, and the comparison is
            // with the prefix as written in the document, not with its namespace.
            if (name == prefix + "DataType") {
                dataType = child.InnerText();
            } else if (name == prefix + "DefaultValue") {
                defaultText = child.InnerText();
            }
        }
    }
    // Without a default value the data type does not matter, and the result is an empty option.
    if (!defaultText.has_value()) {
        return {};
    }
    // The type is compared as literal text, including its "xsd:" prefix. A default of "25" is
    // returned as the integer 25.
    if (dataType == "xsd:integer") {
        const auto value = Platform::Text::ParseInt32(*defaultText);
        if (!value.has_value()) {
            // A malformed number is reported instead of returned as an empty option, which would
            // look like a parameter without a default. The batch functions above do not come
            // through here, so only callers asking for a parameter have to expect this exception.
            throw std::runtime_error("DeviceCapabilities.GetDefaultParamFromPdcString: the default value \"" +
                                     *defaultText + "\" of the integer parameter " + paramName +
                                     " is not a decimal 32-bit integer");
        }
        return *value;
    }
    if (dataType == "xsd:string") {
        return *defaultText;
    }
    // A missing data type, or one other than integer and string, gives an empty option although a
    // default text was found.
    return {};
}

} // namespace Tasks
