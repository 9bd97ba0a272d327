#pragma once

// The string resources the code names: every map and key that Localization
// and its callers read by a fixed name, and the tables that make keys from
// feature and option names. The app's English table must hold each of them
// (NamedStringResources, checked by a test); a caller that names a new key
// adds it here.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tasks::Shared {

// A text of the string resources: map name and key (read as map/key).
struct StringResourceId
{
    std::string_view Map;
    std::string_view Key;
};

namespace LocalizationKeys {

inline constexpr StringResourceId SettingsOk{"Settings", "Ok"};
inline constexpr StringResourceId SettingsCancel{"Settings", "Cancel"};
inline constexpr StringResourceId SettingsSave{"Settings", "Save"};
inline constexpr StringResourceId SettingsDefault{"Settings", "Default"};
// The app's name and the word before its version number.
inline constexpr StringResourceId PrinterAppName{"PrinterApp", "AppName"};
inline constexpr StringResourceId PrinterAppVersion{"PrinterApp", "Version"};
// "RTL" for a language read from right to left.
inline constexpr StringResourceId ApplicationLayoutDirection{"Application", "LayoutDirection"};

// The variants of a text that differ between ink and laser printers: the key
// followed by "/" and one of these.
inline constexpr std::string_view InkModelType = "Ink";
inline constexpr std::string_view LaserModelType = "Laser";

// N-up (FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY) and poster
// (FeatureName::PAGEPOSTER): the keys whose texts carry the number "%d".
inline constexpr std::string_view NormalKey = "Normal"; // one page per sheet, one sheet per page
inline constexpr std::string_view NUpKey = "Nin1";      // %d pages per sheet
inline constexpr std::string_view PosterKey = "Poster"; // %d x %d sheets
inline constexpr std::string_view NumberPlaceholder = "%d";

// The texts that have an ink and a laser variant: feature map and option key
// (the feature's own name is its title).
struct TranslationSwitch
{
    std::string_view Feature;
    std::string_view Option;
};
inline constexpr TranslationSwitch TranslationSwitches[] = {
    {"PageMediaType", "Plain"},
    {"PageMediaType", "PhotographicGlossy"},
    {"PageOutputColor", "PageOutputColor"},
    {"PageMediaSize", "ISODLEnvelope"},
    {"PageMediaSize", "ISOC5Envelope"},
    {"PageOutputQuality", "Draft"},
    {"DocumentPositionAdjustment", "DocumentPositionAdjustment"},
};

// The features whose conflict warnings name the feature alone, never the
// option; their titles (feature/feature) are the warning's text.
inline constexpr std::string_view FeaturesWithoutOptionInWarning[] = {
    "DocumentCollate",
    "PageBorderless",
    "JobPasscode",
    "JobStapleAllDocuments",
    "JobBindAllDocuments",
    "JobBiDirectional",
    "PageReduceSmudge",
    "PageReduceUnevenLinesStandardSize",
    "PageReduceUnevenLinesLargeSize",
    "PageReduceUnevenLinesOtherSize",
    "PageMirrorImage",
    "PageReverseImage",
    "JobPageOrder",
    "PageHeaderFooter",
};

} // namespace LocalizationKeys

// Every map/key the code names, built from the constants and tables above:
// the fixed texts, both variants of each translation switch, the N-up and
// poster titles and number texts, and the titles of the warning features.
std::vector<std::pair<std::string, std::string>> NamedStringResources();

} // namespace Tasks::Shared
