/*
 * Writes the watermark's features and parameters from one table, and turns a job's ticket into the
 * two settings blocks for drawing. For writing, each Set function names a row of kRows and
 * WriteRow picks the element to append. For reading, SetWatermarkToXps decodes the chosen titles,
 * and GetWatermarkSettingAsync finds each in the region's YAML file and fills in position, text,
 * colour and picture. A title without a record ends in GetWatermarkSettingNone. The YAML path and
 * the font names ask HomeRegion() at each call instead of using the region stored in the object.
 */
#include "Tasks/CustomFunctions/Watermark.h"

#include "Platform/Storage/AppData.h"
#include "Platform/Text/FontCatalog.h"
#include "Platform/Text/TextEncoding.h"
#include "Tasks/CustomFunctions/CustomElements.h"
#include "Tasks/CustomFunctions/SystemFontList.h"
#include "Tasks/CustomFunctions/TicketText.h"
#include "Tasks/CustomFunctions/WatermarkPicture.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tasks::CustomFunctions {

using Platform::Xml::XmlNode;

namespace {

// The two keywords name the ticket parameters and also tell GetWatermarkSettingAsync which picture
// suffix to use.
const std::string kFirst = "PageCustomWatermarkSettingsFirst";
const std::string kOther = "PageCustomWatermarkSettingsOther";
// A decoded title equal to this asks for no watermark. An empty title is a different choice: it
// selects the file's default record.
const std::string kNone = "None";
// FileAddress of a record without a picture.
const std::string kNoPicture = "空欄";

// Decides which CustomElements writer WriteRow calls, and so which fields of a row are read.
enum class RowKind
{
    Feature,
    String,
    Integer,
};

// One feature or parameter definition of the watermark, in writing order.
struct WatermarkRow
{
    std::string Keyword;
    RowKind Kind;
    std::vector<std::string> Options = {}; // Feature
    std::string Default = {};              // Feature: option name; Integer: value
    bool SavedDefault = false;             // the printer's saved settings may replace the default
    // Not passed on for a string row, where Maximum is the only bound: 256 unless the row gives
    // another, as PageWatermarkFileName does with 259.
    std::int32_t Minimum = 0;              // Integer
    std::int32_t Maximum = 256;            // Integer; String: maximum length
};

// kFirst and kOther must stay defined above this table, because objects at namespace scope in one
// source file are initialised in the order of their definitions. The values are positional: the
// PageWatermarkAngle row reads as an integer with no options, default 0, no saved default, and a
// range of 0 to 359.
const std::vector<WatermarkRow> kRows = {
    {"PageWatermark", RowKind::Feature, {"Off", "On"}, "Off", true},
    {"PageLayoutOrder", RowKind::Feature, {"Background", "Foreground"}, "Background", true},
    {"PageOutlineTxt", RowKind::Feature, {"Off", "On"}, "Off", true},
    {"PageCustomSettings", RowKind::Feature, {"Off", "On"}, "Off", true},
    {kFirst, RowKind::String},
    {kOther, RowKind::String},
    {"PageWatermarkSettingPreviewText", RowKind::String},
    {"PageWatermarkTitle", RowKind::String},
    {"PageWatermarkPreviewText", RowKind::String},
    {"PageAutomaticallyCentered", RowKind::Feature, {"Off", "On"}, "Off"},
    {"PageWatermarkPostionX", RowKind::Integer, {}, "0", false, -100, 100},
    {"PageWatermarkPostionY", RowKind::Integer, {}, "0", false, -100, 100},
    {"PageWatermarkAngle", RowKind::Integer, {}, "0", false, 0, 359},
    {"PageWatermarkStyle", RowKind::Feature, {"UseText", "UseImageFile"}, "UseText"},
    {"PageWatermarkText", RowKind::String},
    {"PageWatermarkFontStyle", RowKind::Feature, {"Regular", "Bold", "Italic", "BoldItalic"}, "Regular"},
    {"PageWatermarkFontSize", RowKind::Integer, {}, "8", false, 8, 255},
    {"PageWatermarkFontColor", RowKind::String},
    {"PageWatermarkDarkness", RowKind::Integer, {}, "100", false, 0, 100},
    {"PageWatermarkFileName", RowKind::String, {}, {}, false, 0, 259},
    {"PageWatermarkScaling", RowKind::Integer, {}, "25", false, 25, 999},
    {"PageBmpLightness", RowKind::Integer, {}, "0", false, 0, 100},
};

// Record fields are optional; an absent one becomes the empty text, so the comparisons below treat
// absent and empty alike.
std::string Text(const std::optional<std::string>& value)
{
    return value.value_or(std::string());
}

} // namespace

// The region is read once, here. The clock is passed as a function, so the time is read when a
// picture is prepared and not when the object is made.
Watermark::Watermark() : Watermark(HomeRegion(), CurrentLocalTime) {}

// Member and parameter share a name: in the initialiser the outer osRegion is the member, the one
// inside move the parameter.
Watermark::Watermark(std::string osRegion, LocalClock clock)
    : osRegion(std::move(osRegion)), m_clock(std::move(clock))
{}

// Only composes the path; the folder is not created here.
std::filesystem::path Watermark::imageSavePath()
{
    return Platform::Storage::AppData::LocalFolder() / "WatermarkImage";
}

void Watermark::WriteRow(XmlNode root, const std::string& keyword, const SavedSettings* defaults) const
{
    // The search result is used without an end test, so keyword must have a row in kRows. Add the
    // row before adding a Set function for it.
    const auto row = std::find_if(kRows.begin(), kRows.end(), [&](const WatermarkRow& candidate) {
        return candidate.Keyword == keyword;
    });
    switch (row->Kind) {
    case RowKind::Feature: {
        // The switch itself is the standard PageWatermark; its options and
        // every other feature are the maker's.
        const OptionNamespace space =
            keyword == "PageWatermark" ? PrintSchemaKeywordsNamespace() : MakerKeywordsNamespace();
        // The four Set functions that take defaults are those whose rows have SavedDefault. The
        // others pass null, and their features start from the table's default.
        const std::string chosen =
            row->SavedDefault ? FeatureElements::SavedOr(defaults, keyword, row->Default) : row->Default;
        CustomElements::AppendFeature(root, space, keyword, row->Options, chosen);
        break;
    }
    case RowKind::String:
        CustomElements::AppendStringParameter(root, keyword, row->Maximum);
        break;
    case RowKind::Integer:
        CustomElements::AppendIntegerParameter(root, keyword, row->Minimum, row->Maximum, row->Default);
        break;
    }
}

void Watermark::SetWatermark(XmlNode root, const SavedSettings* defaults) const
{
    WriteRow(root, "PageWatermark", defaults);
}
void Watermark::SetLayoutOrder(XmlNode root, const SavedSettings* defaults) const
{
    WriteRow(root, "PageLayoutOrder", defaults);
}
void Watermark::SetOutlineTxt(XmlNode root, const SavedSettings* defaults) const
{
    WriteRow(root, "PageOutlineTxt", defaults);
}
void Watermark::SetCustomSettings(XmlNode root, const SavedSettings* defaults) const
{
    WriteRow(root, "PageCustomSettings", defaults);
}
void Watermark::SetCustomWatermarkSettingsFirst(XmlNode root) const
{
    WriteRow(root, kFirst, nullptr);
}
void Watermark::SetCustomWatermarkSettingsOther(XmlNode root) const
{
    WriteRow(root, kOther, nullptr);
}
void Watermark::SetWatermarkSettingPreviewText(XmlNode root) const
{
    WriteRow(root, "PageWatermarkSettingPreviewText", nullptr);
}
void Watermark::SetWatermarkTitle(XmlNode root) const
{
    WriteRow(root, "PageWatermarkTitle", nullptr);
}
void Watermark::SetWatermarkPreviewText(XmlNode root) const
{
    WriteRow(root, "PageWatermarkPreviewText", nullptr);
}
void Watermark::SetAutomaticallyCentered(XmlNode root) const
{
    WriteRow(root, "PageAutomaticallyCentered", nullptr);
}
void Watermark::SetWatermarkPostionX(XmlNode root) const
{
    WriteRow(root, "PageWatermarkPostionX", nullptr);
}
void Watermark::SetWatermarkPostionY(XmlNode root) const
{
    WriteRow(root, "PageWatermarkPostionY", nullptr);
}
void Watermark::SetWatermarkAngle(XmlNode root) const
{
    WriteRow(root, "PageWatermarkAngle", nullptr);
}
void Watermark::SetWatermarkStyle(XmlNode root) const
{
    WriteRow(root, "PageWatermarkStyle", nullptr);
}
void Watermark::SetWatermarkText(XmlNode root) const
{
    WriteRow(root, "PageWatermarkText", nullptr);
}
void Watermark::SetWatermarkFontStyle(XmlNode root) const
{
    WriteRow(root, "PageWatermarkFontStyle", nullptr);
}
void Watermark::SetWatermarkFontSize(XmlNode root) const
{
    WriteRow(root, "PageWatermarkFontSize", nullptr);
}
void Watermark::SetWatermarkFontColor(XmlNode root) const
{
    WriteRow(root, "PageWatermarkFontColor", nullptr);
}
void Watermark::SetWatermarkDarkness(XmlNode root) const
{
    WriteRow(root, "PageWatermarkDarkness", nullptr);
}
void Watermark::SetWatermarkFileName(XmlNode root) const
{
    WriteRow(root, "PageWatermarkFileName", nullptr);
}
void Watermark::SetWatermarkScaling(XmlNode root) const
{
    WriteRow(root, "PageWatermarkScaling", nullptr);
}
void Watermark::SetBmpLightness(XmlNode root) const
{
    WriteRow(root, "PageBmpLightness", nullptr);
}

bool Watermark::GetWatermarkIsChecked(Shared::IWorkflowPrintTicket& printTicket) const
{
    // Read from the standard namespace, matching the one WriteRow gives this feature; the other
    // switches are read from the maker's.
    return TicketText::SelectedOptionName(printTicket, "PageWatermark", PrintSchema::PRINT_TICKET_SCHEMA) ==
           "On";
}

bool Watermark::GetIsBringToFront(Shared::IWorkflowPrintTicket& printTicket) const
{
    // Background, a missing feature and a feature with nothing selected all give false.
    return TicketText::MakerSelectedOptionName(printTicket, "PageLayoutOrder") == "Foreground";
}

bool Watermark::GetIsInOutlineText(Shared::IWorkflowPrintTicket& printTicket) const
{
    return TicketText::MakerSelectedOptionName(printTicket, "PageOutlineTxt") == "On";
}

// Entry 1 describes the first page and entry 0 the other pages. With PageCustomSettings on, first
// "None" and other "A" give entry 0 the record A and entry 1 the none setting, switched on. First
// "A" and other "None" give entry 1 the record A and entry 0 the none setting. With it off, the
// title under kFirst goes to entry 0, and the one under kOther plays no part.
std::array<Tembrel::WaterMarkSettings, 2>
Watermark::SetWatermarkToXps(Shared::IWorkflowPrintTicket& printTicket, const std::string& printName) const
{
    const std::string function = "Watermark.SetWatermarkToXps";
    // A missing or undecodable parameter arrives as an empty title, which is not kNone and
    // therefore leads to the default record.
    const std::string first = TicketText::MakerParameterUserText(printTicket, kFirst, function);
    const std::string other = TicketText::MakerParameterUserText(printTicket, kOther, function);
    std::array<Tembrel::WaterMarkSettings, 2> result;
    if (TicketText::MakerSelectedOptionName(printTicket, "PageCustomSettings") == "On") {
        // The first page set apart; the first page's record is looked up first.
        result[1] = first == kNone ? GetWatermarkSettingNone(printTicket)
                                   : GetWatermarkSettingAsync(printTicket, kFirst, first, printName);
        if (other != kNone) {
            result[0] = GetWatermarkSettingAsync(printTicket, kOther, other, printName);
            // An empty first page among watermarked ones: on, of no type.
            result[1].isWaterMark = result[1].isWaterMark || first == kNone;
        } else {
            // When both choices are None, entry 1 already holds the none setting and is copied;
            // otherwise entry 0 gets one of its own.
            result[0] = first == kNone ? result[1] : GetWatermarkSettingNone(printTicket);
        }
        return result;
    }
    result[1] = GetWatermarkSettingNone(printTicket);
    result[0] = first == kNone ? GetWatermarkSettingNone(printTicket)
                               : GetWatermarkSettingAsync(printTicket, kFirst, first, printName);
    return result;
}

Tembrel::WaterMarkSettings Watermark::GetWatermarkSettingNone(Shared::IWorkflowPrintTicket& printTicket) const
{
    // Everything except the two flags taken from the ticket stays at the defaults of the structure
    // itself.
    Tembrel::WaterMarkSettings none;
    none.isBringToFront = GetIsBringToFront(printTicket);
    none.isInOutlineText = GetIsInOutlineText(printTicket);
    return none;
}

// Despite its name it returns the finished settings, with any picture already prepared. It asks
// for the YAML file at each call, so a job with two titles does so twice.
Tembrel::WaterMarkSettings Watermark::GetWatermarkSettingAsync(Shared::IWorkflowPrintTicket& printTicket,
                                                               const std::string& featureName,
                                                               const std::string& waterMarkName,
                                                               const std::string& printName) const
{
    const auto file = Shared::YamlFileUtil::GetYamlContentFromPath<Shared::WatermarkYamlFile>(
        Shared::LogName::PRINTING, GetWatermarkYamlFilePath());
    if (!file.has_value() || !file->Watermark.has_value()) {
        return GetWatermarkSettingNone(printTicket);
    }
    const std::vector<Shared::WatermarkYamlItem>& records = *file->Watermark;
    // When both choices name the same record, this suffix and the clock's reading are all that
    // differ between the two calls of PrepareWatermarkPicture.
    const std::string suffix = featureName == kFirst ? "OriginFirst.png" : "OriginOther.png";
    std::string title = waterMarkName;
    if (title.empty()) {
        // An empty choice is the file's default watermark, its second record.
        if (records.size() < 2) {
            return GetWatermarkSettingNone(printTicket);
        }
        title = Text(records[1].Title);
    }
    // Titles are compared exactly and the first match wins. The default title takes the same path,
    // so an earlier record with that title would be used in place of the second one.
    const auto record = std::find_if(records.begin(), records.end(),
                                     [&](const auto& candidate) { return Text(candidate.Title) == title; });
    if (record == records.end()) {
        return GetWatermarkSettingNone(printTicket);
    }

    Tembrel::WaterMarkSettings settings;
    settings.isWaterMark = true;
    settings.isBringToFront = GetIsBringToFront(printTicket);
    settings.isInOutlineText = GetIsInOutlineText(printTicket);
    // Shifts a position of -100 to 100 into the unsigned range 0 to 200: PointX -100 becomes 0, 0
    // becomes 100, 100 becomes 200. The vertical axis is turned over as well, so PointY 100
    // becomes 0 and -100 becomes 200. A result outside 0 to 255 would wrap in the cast.
    settings.originX = static_cast<std::uint8_t>(record->PointX + 100);
    settings.originY = static_cast<std::uint8_t>(100 - record->PointY);
    // By the ranges in kRows an angle reaches 359 and a scaling 999, more than a byte holds, so
    // both are 16 bits wide. The font size ends at 255 and fits in one.
    settings.angle = static_cast<std::int16_t>(record->Angle);
    // The record spells the style "Use Text" with a blank, unlike the ticket option "UseText". Any
    // other text, or none, means an image.
    settings.type = Text(record->WatermarkStyle) == "Use Text" ? Tembrel::WaterMarkType::Text
                                                               : Tembrel::WaterMarkType::Image;
    settings.textSettings.text = Platform::Text::Utf8ToUtf16(Text(record->Text));
    settings.textSettings.fontFamily = GetFontFamilyName(Text(record->Font));
    settings.textSettings.fontStyle = GetFontSytle(Text(record->Style));
    settings.textSettings.fontSize = static_cast<std::uint8_t>(record->Size);
    // The text settings are filled for image records too, so on a colour printer those records
    // also need a decimal ChooseColor.
    settings.textSettings.fontColor = ToColor(printTicket, Text(record->ChooseColor), record->Drakness);
    settings.imageSettings.scalingRate = static_cast<std::uint16_t>(record->Scaling);
    settings.imageSettings.transparency = static_cast<std::uint8_t>(record->Transparency);
    const std::string address = Text(record->FileAddress);
    // Only this exact marker skips the picture; an absent FileAddress reads as the empty text and
    // goes on to the preparation.
    if (address == kNoPicture) {
        return settings;
    }
    // Whatever the record's style, a record with a picture has it prepared.
    const PreparedPicture picture =
        PrepareWatermarkPicture(Text(record->GuidFileName), suffix, printName, m_clock());
    settings.imageSettings.imageFile = picture.imageFile;
    settings.imageSettings.dpiX = picture.dpiX;
    settings.imageSettings.dpiY = picture.dpiY;
    settings.imageSettings.width = picture.width;
    settings.imageSettings.height = picture.height;
    return settings;
}

// A printer without colour ignores the chosen colour and gets a grey from the darkness; a colour
// printer ignores the darkness.
std::uint32_t Watermark::ToColor(Shared::IWorkflowPrintTicket& printTicket, const std::string& colorText,
                                 std::int32_t darkness)
{
    if (!TicketText::IsColorPrinter(printTicket)) {
        // Darkness must be 0 to 100: 0 gives 255 (white), 100 gives 0 (black), and 50 gives 255 -
        // 127 = 128, the colour 0xFF808080. Multiplying before dividing matters, since 50 / 100 in
        // integers would be 0.
        const auto grey = static_cast<std::uint8_t>(255 - darkness * 255 / 100);
        return 0xFF000000u | static_cast<std::uint32_t>(grey) << 16 | static_cast<std::uint32_t>(grey) << 8 |
               grey;
    }
    std::int32_t value = 0;
    const char* first = colorText.data();
    const char* last = first + colorText.size();
    // The whole text must be one number in the 32-bit signed range. A minus sign is accepted; a
    // plus sign, blanks or trailing characters lead to the exception.
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error != std::errc() || stop != last || first == last) {
        throw std::invalid_argument("watermark colour \"" + colorText + "\" is not a decimal integer");
    }
    // The colour's upper-case hexadecimal text of at least six digits gives
    // red, green and blue by its first three digit pairs.
    char hex[16];
    // The padding guarantees the six characters read below: 255 becomes "0000FF", which is blue,
    // and 16711680 becomes "FF0000", which is red.
    std::snprintf(hex, sizeof hex, "%06X", static_cast<std::uint32_t>(value));
    const std::uint32_t rgb = static_cast<std::uint32_t>(std::stoul(std::string(hex, 6), nullptr, 16));
    return 0xFF000000u | rgb;
}

Tembrel::FontSytle Watermark::GetFontSytle(const std::string& style)
{
    if (style == "Italic") {
        return Tembrel::FontSytle::Italic;
    }
    if (style == "Bold") {
        return Tembrel::FontSytle::Bold;
    }
    // An unknown or empty style falls back to Regular.
    return style == "BoldItalic" ? Tembrel::FontSytle::ItalicAndBold : Tembrel::FontSytle::Regular;
}

std::string Watermark::GetFontFamilyName(const std::string& shownName)
{
    // The namespace is spelled out because the member of the same name hides the free function.
    // The font list is built anew for each call, in the language of the current region.
    return CustomFunctions::GetFontFamilyName(
        GetFontLibrary(*Platform::Fonts::Catalog::System(), HomeRegion()), shownName);
}

std::string Watermark::GetCustomWatermarkSettingsFirstDefaultOption()
{
    // Makes the same JP test as GetWatermarkYamlFilePath, so the default title and the sample file
    // follow the same region.
    return HomeRegion() == "JP" ? "CONFIDENTIALJP" : "CONFIDENTIAL";
}

std::string Watermark::GetWatermarkYamlFilePath()
{
    return Shared::YamlFileUtil::GetYamlPath(HomeRegion() == "JP" ? "WatermarkSampleFileJP.yml"
                                                                  : "WatermarkSampleFileOther.yml");
}

// Calls the Set functions in the order of the rows in kRows. The table is not looped over, so a
// new row is written only once it has a Set function and a call here, at the matching place.
void Watermark::SetAll(Platform::Xml::XmlNode root, const SavedSettings* defaults) const
{
    SetWatermark(root, defaults);
    SetLayoutOrder(root, defaults);
    SetOutlineTxt(root, defaults);
    SetCustomSettings(root, defaults);
    SetCustomWatermarkSettingsFirst(root);
    SetCustomWatermarkSettingsOther(root);
    SetWatermarkSettingPreviewText(root);
    SetWatermarkTitle(root);
    SetWatermarkPreviewText(root);
    SetAutomaticallyCentered(root);
    SetWatermarkPostionX(root);
    SetWatermarkPostionY(root);
    SetWatermarkAngle(root);
    SetWatermarkStyle(root);
    SetWatermarkText(root);
    SetWatermarkFontStyle(root);
    SetWatermarkFontSize(root);
    SetWatermarkFontColor(root);
    SetWatermarkDarkness(root);
    SetWatermarkFileName(root);
    SetWatermarkScaling(root);
    SetBmpLightness(root);
}

} // namespace Tasks::CustomFunctions
