/*
 * Maps print-schema keywords and paper-size options to their namespace URIs, and uses the keyword
 * map to read the session's ticket. Both tables are built by one helper from lists grouped by
 * namespace, on first use, and then shared by later calls. A read first turns the keyword into its
 * namespace, then asks the PrintTicket singleton for the feature or parameter with that pair. A
 * step that finds nothing ends the read with an empty optional, so callers need no null checks of
 * their own.
 */
#include "Lumetra/Models/FeatureNameAndNamespaces.h"

#include <initializer_list>
#include <string_view>

#include "Lumetra/Models/PrintTicket.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Ipp/PrintSchema.h"

namespace Lumetra::Models {

namespace {

// One namespace with the names that live in it, so that the URI is written once per group instead
// of once per name.
struct NamespaceGroup
{
    // Only a reference: the string must outlive the Build call, which the schema constants do.
    const std::string& Namespace;
    std::initializer_list<std::string_view> Names;
};

// Flattens the groups into one entry per name. Names and URIs are copied into strings the table
// owns, so nothing in it points back to the initializer lists, which end with the call.
Platform::Text::OrderedMap<std::string, std::string> Build(std::initializer_list<NamespaceGroup> groups)
{
    Platform::Text::OrderedMap<std::string, std::string> table;
    for (const auto& group : groups) {
        for (const auto name : group.Names) {
            table.insert({std::string(name), group.Namespace});
        }
    }
    return table;
}

} // namespace

// A keyword must be listed here under the right group to be readable by keyword alone. For
// example, JobPasscode yields the PRINT_TICKET_SCHEMA_V1 URI, while JobNUpPresentationDirection
// yields the PRINT_TICKET_SCHEMA_IPP one.
const Platform::Text::OrderedMap<std::string, std::string>&
FeatureNameAndNamespaces::featureNameAndXmlNamespaces()
{
    using Tasks::PrintSchema;
    // A function-local static is initialized once, even when several threads make the first call
    // together, and it lets the function hand out a reference that stays valid.
    static const auto table = Build({
        {PrintSchema::PRINT_TICKET_SCHEMA,
         {"JobInputBin",
          "JobOutputBin",
          "PageMediaSize",
          "PageOutputColor",
          "PageMediaType",
          "PageOutputQuality",
          "JobDuplexAllDocumentsContiguously",
          "PageOrientation",
          "PageScaling",
          "PageMediaSizeMediaSizeWidth",
          "PageMediaSizeMediaSizeHeight",
          "PageScalingScale",
          "JobCopiesAllDocuments",
          "DocumentCollate",
          "PageBorderless",
          "JobStapleAllDocuments",
          "JobBindAllDocuments",
          "PageMirrorImage",
          "JobPageOrder",
          "PageDensityAdjustmentLevel",
          "PageResolution",
          "CustomMediaSize",
          "PageWatermark",
          "JobNUpAllDocumentsContiguously",
          "PagePoster"}},
        {PrintSchema::QVPRINT_TICKET_SCHEMA,
         {"JobDuplexBooklet",
          "JobDuplexBookletBindType",
          "PageCustomWatermarkSettingsFirst",
          "PageCustomWatermarkSettingsOther",
          "PageCustomUnitType",
          "JobBookletPrintingMethod",
          "JobDuplexBookletOffsetUnit",
          "JobQuietMode",
          "PageDocumentPositionAdjustmentUnit",
          "JobDuplexBookletOffset",
          "PageSelectedUserDefinedColor",
          "PageUserDefinedColorTitle",
          "PageSelectedUserDefinedSize",
          "PageUserDefinedSizeTitle",
          "PageFitMediaSize",
          "JobBindBookletDivideSheets",
          "PageDocumentPositionAdjustmentWidth",
          "PageDocumentPositionAdjustmentHeight",
          "PageReverseImage",
          "JobBiDirectional",
          "PageReduceSmudge",
          "JobImprovePrintOutput",
          "JobDuplexBookletOffsetControl",
          "PageReduceUnevenLinesStandardSize",
          "PageReduceUnevenLinesLargeSize",
          "PageReduceUnevenLinesOtherSize",
          "JobTonerSaveMode",
          "PageDensityAdjustment",
          "JobAvoidMailBoxFull",
          "JobPrintPreview",
          "PageReduceSmudgeLevel",
          "Booklet",
          "Duplex",
          "PageHeaderFooter",
          "PageDateFormatDateFormat",
          "PageTimeFormatTimeFormat",
          "PageIDPrint",
          "PageIDPrintCustomName",
          "PagePreviewText",
          "PagePositionX",
          "PagePositionY",
          "PageBackground",
          "PageDarkness",
          "PageFontName",
          "PageFontStyle",
          "PageFontSize",
          "PageFontColor",
          "PageBackgroudColor",
          "PageLayoutOrder",
          "PageOutlineTxt",
          "PageCustomSettings",
          "PageBorderLine",
          "PagePrintCutOutLine",
          "JobDocumentType",
          "JobColorMode",
          "JobImproveGrayColor",
          "JobEnhanceBlackPrinting",
          "JobBrightness",
          "JobContrast"}},
        {PrintSchema::PRINT_TICKET_SCHEMA_V1, {"JobPasscode", "JobPasscodeString"}},
        {PrintSchema::PRINT_TICKET_SCHEMA_IPP, {"JobNUpPresentationDirection"}},
    });
    return table;
}

// Kept apart from the keyword table because these are option names: GetXmlNamespaces does not
// search here, so it returns the empty text for ISOA4.
const Platform::Text::OrderedMap<std::string, std::string>& FeatureNameAndNamespaces::PaperSizeNameSpace()
{
    using Tasks::PrintSchema;
    static const auto table = Build({
        {PrintSchema::PRINT_TICKET_SCHEMA,
         {"ISOA4",
          "NorthAmericaLetter",
          "NorthAmericaLegal",
          "NorthAmericaExecutive",
          "ISOA5",
          "ISOA6",
          "JISB5",
          "ISOB5Envelope",
          "JISB6",
          "NorthAmericaNumber10Envelope",
          "ISODLEnvelope",
          "ISOC5Envelope",
          "NorthAmericaMonarchEnvelope",
          "OtherMetricFolio",
          "JapanHagakiPostcard",
          "JapanYou4Envelope",
          "JapanChou4Envelope",
          "JapanChou3Envelope",
          "ISOA3",
          "NorthAmericaTabloid",
          "JISB4",
          "JapanKaku2Envelope",
          "JapanDoubleHagakiPostcardRotated",
          "NorthAmerica4x6",
          "JapanLPhoto",
          "Japan2LPhoto",
          "JapanYou2Envelope"}},
        {PrintSchema::QVPRINT_TICKET_SCHEMA,
         {"Qv3x5", "Qv16K_195x270mm", "Qv270mmPaper", "QvMexicanLegal", "QvIndiaLegal", "QvIndexCard",
          "QvLongPaper_210x900mm", "QvLongPaper_297x900mm", "QvLongPaper_297x1200mm"}},
    });
    return table;
}

// The lookup is by find and not by an inserting access, so an unknown keyword leaves the shared
// table as it is.
std::string FeatureNameAndNamespaces::GetXmlNamespaces(const std::string& keyword)
{
    const auto& table = featureNameAndXmlNamespaces();
    const auto found = table.find(keyword);
    return found == table.end() ? std::string() : found->second;
}

namespace {

// Shared first half of GetInstanceName and GetInstanceDisplayName. Null stands for both a missing
// feature and a feature without a selection, so the callers test one pointer.
std::shared_ptr<Platform::Printing::PrintTicketOption> SelectedOption(const std::string& keyword)
{
    // A keyword outside the table is still looked up, with an empty namespace; the result is then
    // whatever the ticket returns for that pair.
    const auto feature =
        PrintTicket::GetInstance().GetFeature(keyword, FeatureNameAndNamespaces::GetXmlNamespaces(keyword));
    return feature ? feature->GetSelectedOption() : nullptr;
}

} // namespace

// Gives the option's keyword name, the form to compare in code; GetInstanceDisplayName gives the
// form to show.
std::optional<std::string> FeatureNameAndNamespaces::GetInstanceName(const std::string& keyword)
{
    const auto option = SelectedOption(keyword);
    return option ? std::optional<std::string>(option->Name()) : std::nullopt;
}

std::optional<std::string> FeatureNameAndNamespaces::GetInstanceDisplayName(const std::string& keyword)
{
    const auto option = SelectedOption(keyword);
    return option ? std::optional<std::string>(option->DisplayName()) : std::nullopt;
}

// Parameters are not features, so this goes through the parameter initializer instead of
// SelectedOption.
std::optional<std::string> FeatureNameAndNamespaces::GetInstanceValue(const std::string& keyword)
{
    const auto initializer =
        PrintTicket::GetInstance().GetParamInitializer(keyword, GetXmlNamespaces(keyword));
    // Two things can be missing, the initializer and its value; both end up as a null value here
    // and share the one exit below.
    const auto value = initializer ? initializer->Value() : nullptr;
    if (!value) {
        return std::nullopt;
    }
    // The value is read as an integer and then written as text, so a stored 100 comes back as
    // "100".
    return std::to_string(value->GetValueAsInteger());
}

} // namespace Lumetra::Models
