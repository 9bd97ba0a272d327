/*
 * Covers both ends of the header and footer settings. The Set methods append features and
 * parameters to the PDC root, with defaults from the saved settings where they take them; the Get
 * methods read the user's choices back from a print ticket and turn them into text, font, position
 * and ARGB colours. The two halves meet only in keywords and option names such as "Type1" or
 * "Size11", so a name changed on one side must change on the other. What a date or time option
 * means depends on the region, through the tables below. Colours come from a YAML file that is
 * kept in a map owned by the caller.
 */
#include "Tasks/CustomFunctions/HeaderFooter.h"

#include "Platform/Text/FontCatalog.h"
#include "Platform/Text/TextEncoding.h"
#include "Tasks/CustomFunctions/CustomElements.h"
#include "Tasks/CustomFunctions/SystemFontList.h"
#include "Tasks/CustomFunctions/TicketText.h"
#include "Tasks/CustomFunctions/Watermark.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"
#include "Tasks/Shared/CheckConfig.h"
#include "Tasks/Shared/YamlFileUtil.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Tasks::CustomFunctions {

using Platform::Xml::XmlNode;

namespace {

// Used by the Set methods that write the features and by GetHeaderFooterText that reads them, so
// both sides keep the same keyword.
const std::string kDateFormat = "PageDateFormatDateFormat";
const std::string kTimeFormat = "PageTimeFormatTimeFormat";
const std::string kDateKind = "Date";
// The alpha byte of an ARGB value; taken alone it is also opaque black, which GetFontColor returns
// for printers without colour.
const std::uint32_t kOpaque = 0xFF000000u;
const std::uint32_t kWhite = 0x00FFFFFFu;

// The formats that the date and time options name by key.
const std::vector<std::pair<std::string, std::string>> kDateTimeFormat = {
    {"Dictionary_JpnDateFormatOne", "ggy年M月d日"},
    {"Dictionary_JpnDateFormatTwo", "yyyy年M月d日"},
    {"Dictionary_JpnDateFormatThree", "ggy年M月d日 dddd"},
    {"Dictionary_ChnDateFormatOne", "yyyy年M月d日,dddd"},
    {"Dictionary_ChnDateFormatTwo", "yyyy年M月d日"},
    {"Dictionary_JpnTimeFormatOne", "H時m分s秒"},
    {"Dictionary_JpnTimeFormatTwo", "H時m分"},
    {"Dictionary_JpnTimeFormatThree", "tth時m分s秒"},
    {"Dictionary_JpnTimeFormatFour", "tth時m分"},
};

// The StringFormat texts of the options Type1, Type2, ... by the region at
// the PDC build; the row of region "" serves every other region.
struct FormatListRow
{
    std::string Region;
    std::vector<std::string> Formats;
};

// The position in a list gives the option its name: the JP list has eight entries, so "なし" is
// Type8. Adding, removing or moving an entry renumbers the ones after it, and kNoneOptions and
// kCountryOptions must then follow. The row with the empty region has to stay last, because
// FormatsOf takes the first row that fits.
const std::vector<FormatListRow> kDateFormats = {
    {"JP",
     {"Dictionary_JpnDateFormatOne", "Dictionary_JpnDateFormatTwo", "Dictionary_JpnDateFormatThree",
      "ddd,d MMM yyyy", "ddd,M/d/yyyy", "d MMM yyyy", "M/d/yyyy", "なし"}},
    {"CN", {"Dictionary_ChnDateFormatOne", "Dictionary_ChnDateFormatTwo", "yyyy.M.d", "无"}},
    {"", {"ddd,d MMM yyyy", "ddd,M/d/yyyy", "d MMM yyyy", "M/d/yyyy", "None"}},
};

// TR offers no 12-hour formats, so its "none" entry is already Type3, where JP reaches it at Type9
// and the other regions at Type5.
const std::vector<FormatListRow> kTimeFormats = {
    {"JP",
     {"Dictionary_JpnTimeFormatOne", "Dictionary_JpnTimeFormatTwo", "Dictionary_JpnTimeFormatThree",
      "Dictionary_JpnTimeFormatFour", "H:mm:ss", "H:mm", "h:mm:ss tt", "h:mm tt", "なし"}},
    {"TR", {"H:mm:ss", "H:mm", "Hiçbiri"}},
    {"", {"H:mm:ss", "H:mm", "h:mm:ss tt", "h:mm tt", "None"}},
};

// One option class: for the kind (date or time), the option named is of the
// class in the listed regions, or, with Except, in every region but them.
struct OptionClassRow
{
    bool Date;
    std::string Option;
    std::vector<std::string> Regions;
    bool Except = false;
};

// These rows point at the last entry of each format list. For dates, Type5 is "none" outside JP;
// CN offers just four date options and has its own row for Type4.
const std::vector<OptionClassRow> kNoneOptions = {
    {true, "Type8", {"JP"}},  {true, "Type4", {"CN"}},  {true, "Type5", {"JP"}, true},
    {false, "Type9", {"JP"}}, {false, "Type3", {"TR"}}, {false, "Type5", {"JP", "TR"}, true},
};

// The options whose text needs a regional culture: the era name and year, the weekday name or the
// AM/PM designator. JP date Type2 is not among them, because under the era calendar its yyyy would
// give the year of the era instead of the Gregorian one.
const std::vector<OptionClassRow> kCountryOptions = {
    {true, "Type1", {"JP"}},  {true, "Type3", {"JP"}},  {true, "Type1", {"CN"}},
    {false, "Type3", {"JP"}}, {false, "Type4", {"JP"}},
};

// The family used when the ticket names none, by the region at construction.
const std::vector<std::pair<std::string, std::string>> kRegionFallbackFamily = {
    {"JP", "MS Gothic"}, {"CN", "SimSun"}, {"TW", "MingLiU"}, {"KR", "Batang"}, {"TH", "Tahoma"},
};

// The result is dereferenced without a test for end(), which holds only as long as the table has a
// row with the empty region. The reference points into that static table.
const std::vector<std::string>& FormatsOf(const std::vector<FormatListRow>& rows, const std::string& region)
{
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const FormatListRow& candidate) {
        return candidate.Region == region || candidate.Region.empty();
    });
    return row->Formats;
}

// Takes the region from HomeRegion() at the time of the call, not from the object.
bool InClass(const std::vector<OptionClassRow>& rows, const std::string& optionName, const std::string& kind)
{
    const bool date = kind == kDateKind;
    const std::string region = HomeRegion();
    return std::any_of(rows.begin(), rows.end(), [&](const OptionClassRow& row) {
        const bool listed = std::find(row.Regions.begin(), row.Regions.end(), region) != row.Regions.end();
        // With Except set, the row applies where the region is not listed. Date Type5 in US:
        // listed is false and Except true, so it matches; in JP both are true and it does not.
        return row.Date == date && row.Option == optionName && listed != row.Except;
    });
}

// The feature of Type1, Type2, ... each with its StringFormat.
void AppendFormatFeature(XmlNode root, const std::string& keyword, const std::vector<std::string>& formats,
                         const SavedSettings* defaults)
{
    std::vector<std::string> options;
    std::vector<FeatureElements::TypedChild> children;
    // Both lists grow together, because AppendFeature gives option i the child i. The names count
    // from 1: formats[0] becomes Type1.
    for (std::size_t i = 0; i < formats.size(); ++i) {
        options.push_back("Type" + std::to_string(i + 1));
        children.push_back(
            CustomElements::MakerScoredProperty("StringFormat", SchemaPrefix::XSD + "string", formats[i]));
    }
    CustomElements::AppendSavedFeature(root, keyword, options, defaults, "Type1", children);
}

// The first `count` UTF-16 units of the text; a surrogate pair that the cut
// would split is left out whole, so the result is still a text.
std::string FirstUnits(const std::string& text, std::size_t count)
{
    std::u16string units = Platform::Text::Utf8ToUtf16(text);
    if (units.size() <= count) {
        return text;
    }
    // A unit in 0xD800 to 0xDBFF is the first half of a pair whose second half would fall behind
    // the cut. With count 63 and such a unit at index 62, 62 units are kept.
    if (count > 0 && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) {
        --count;
    }
    units.resize(count);
    return Platform::Text::Utf16ToUtf8(units);
}

// The user's folder name: the third part of the profile folder's path
// ("C:\Users\user1" on Windows, "/home/user1" here); empty when it has fewer.
std::string UserFolderName()
{
    const char* profile = std::getenv("USERPROFILE");
    if (profile == nullptr) {
        profile = std::getenv("HOME");
    }
    if (profile == nullptr) {
        return {};
    }
    std::vector<std::string> parts(1);
    for (const char* c = profile; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/') {
            parts.emplace_back();
        } else {
            parts.back().push_back(*c);
        }
    }
    return parts.size() >= 3 ? parts[2] : std::string();
}

// The colour the ticket names: (name, number) from "<name>,<number>"; empty
// and 0 when the ticket has none or it does not read.
std::pair<std::string, std::int32_t> TicketColor(Shared::IWorkflowPrintTicket& printTicket,
                                                 const std::string& keyword)
{
    const std::string text =
        TicketText::MakerParameterUserText(printTicket, keyword, "HeaderFooter.GetColor");
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return {};
    }
    // The number ends at a second comma or at the end of the text, so "Red,255,x" still reads as
    // 255. Without a second comma find gives npos, which min replaces by the size.
    const std::size_t end = std::min(text.find(',', comma + 1), text.size());
    std::int32_t number = 0;
    const char* first = text.data() + comma + 1;
    const char* last = text.data() + end;
    const auto [stop, error] = std::from_chars(first, last, number);
    // The whole field must be a number that fits 32 bits: "Red,", "Red, 5" and "Red,5a" are all
    // refused, and the caller then sees an empty name, as if no colour had been chosen.
    if (error != std::errc() || stop != last || first == last) {
        return {};
    }
    return {text.substr(0, comma), number};
}

// Loads the colour file on the first request and keeps the outcome in the caller's map, an absent
// content included, so later calls with the same map do not read it again. The returned reference
// points into that map and must not outlive the entry.
const std::optional<Shared::UserDefinedColorYamlFile>& ColorFile(HeaderFooter::YamlContents& yamlContents)
{
    const std::string& name = HeaderFooter::s_userDefinedColorYamlFileName;
    auto found = yamlContents.find(name);
    if (found == yamlContents.end()) {
        found =
            yamlContents
                .emplace(name, Shared::YamlFileUtil::GetYamlContentFromPath<Shared::UserDefinedColorYamlFile>(
                                   Shared::LogName::PRINTING, Shared::YamlFileUtil::GetYamlPath(name)))
                .first;
    }
    return found->second;
}

// The ColorInt of the first colour of that name and number.
std::optional<std::int32_t> MatchingColor(const std::vector<Shared::CustomDefinedColorYamlItem>& colors,
                                          const std::string& name, std::int32_t number)
{
    // Name and number must both agree, so the value returned equals `number`; the search decides
    // whether the file still has that colour.
    const auto found = std::find_if(colors.begin(), colors.end(), [&](const auto& item) {
        return item.ColorName.value_or(std::string()) == name && item.ColorInt == number;
    });
    return found == colors.end() ? std::nullopt : std::optional<std::int32_t>(found->ColorInt);
}

// Drops whatever the top byte held and sets full alpha: 0x123456 becomes 0xFF123456, and -1
// becomes 0xFFFFFFFF.
std::uint32_t Opaque(std::int64_t rgb)
{
    return (static_cast<std::uint32_t>(rgb) & 0x00FFFFFFu) | kOpaque;
}

} // namespace

// The region is read once here and kept, so the format lists and the fallback font of this object
// do not follow a later change of region.
HeaderFooter::HeaderFooter() : HeaderFooter(HomeRegion(), CurrentLocalTime) {}

HeaderFooter::HeaderFooter(std::string osRegion, LocalClock clock)
    : _osRegion(std::move(osRegion)), m_clock(std::move(clock))
{}

void HeaderFooter::SetHeaderFooter(XmlNode root, const SavedSettings* defaults) const
{
    CustomElements::AppendSavedFeature(root, "PageHeaderFooter", {"Off", "On"}, defaults,
                                       GetHeaderFooterDefaultOption());
}

void HeaderFooter::SetDateFormat(XmlNode root, const SavedSettings* defaults) const
{
    AppendFormatFeature(root, kDateFormat, FormatsOf(kDateFormats, _osRegion), defaults);
}

void HeaderFooter::SetTimeFormat(XmlNode root, const SavedSettings* defaults) const
{
    AppendFormatFeature(root, kTimeFormat, FormatsOf(kTimeFormats, _osRegion), defaults);
}

void HeaderFooter::SetIDPrint(XmlNode root, const SavedSettings* defaults) const
{
    CustomElements::AppendSavedFeature(root, "PageIDPrint", {"UserName", "Custom", "None"}, defaults,
                                       GetIDPrintDefaultOption());
}

void HeaderFooter::SetIDPrintCustomName(XmlNode root, const SavedSettings* defaults) const
{
    // The saved name is cut to 63 UTF-16 units before it becomes the default, while the parameter
    // itself declares a maximum of 256.
    const std::string name = "PageIDPrintCustomName";
    CustomElements::AppendStringParameter(root, name, 256,
                                          FirstUnits(FeatureElements::SavedSetting(defaults, name), 63));
}

// Takes no saved settings: the preview text starts from its own default each time the PDC is
// built.
void HeaderFooter::SetPreviewText(XmlNode root) const
{
    CustomElements::AppendStringParameter(root, "PagePreviewText", 256, GetPreviewTextDefaultOption());
}

void HeaderFooter::SetPositionX(XmlNode root, const SavedSettings* defaults) const
{
    CustomElements::AppendSavedFeature(root, "PagePositionX", {"Left", "Center", "Right"}, defaults,
                                       GetPositionXDefaultOption());
}

void HeaderFooter::SetPositionY(XmlNode root, const SavedSettings* defaults) const
{
    CustomElements::AppendSavedFeature(root, "PagePositionY", {"Top", "Bottom"}, defaults,
                                       GetPositionYDefaultOption());
}

void HeaderFooter::SetBackground(XmlNode root, const SavedSettings* defaults) const
{
    CustomElements::AppendSavedFeature(root, "PageBackground", {"Transparent", "Opaque"}, defaults,
                                       GetBackgroundDefaultOption());
}

void HeaderFooter::SetDarkness(XmlNode root, const SavedSettings* defaults) const
{
    // The bounds 0 and 100 stand twice, in the parameter and in the check of the saved value, and
    // have to be changed together. GetFontBackgroundColor also counts on this percentage scale.
    const std::string name = "PageDarkness";
    const XmlNode definition = CustomElements::AppendIntegerParameter(
        root, name, 0, 100, Shared::CheckConfig::GetValidDictValue(defaults, name, 100, 0, "0"));
    FeatureElements::AppendProperties(
        definition, {{"Mandatory", SchemaPrefix::XSD + "QName", SchemaPrefix::PSK + "Unconditional"}});
}

void HeaderFooter::SetFontName(XmlNode root) const
{
    CustomElements::AppendStringParameter(root, "PageFontName", 256);
}

void HeaderFooter::SetFontSize(XmlNode root, const SavedSettings* defaults) const
{
    std::vector<std::string> options;
    std::vector<FeatureElements::TypedChild> children;
    // GetFontSize recognises these options by the name "Size" and the number, so a size added here
    // needs a counterpart there; otherwise it reads back as 12.
    for (const int size : {8, 9, 10, 11, 12}) {
        options.push_back("Size" + std::to_string(size));
        children.push_back(CustomElements::MakerScoredProperty("FontSize", SchemaPrefix::XSD + "integer",
                                                               std::to_string(size)));
    }
    CustomElements::AppendSavedFeature(root, "PageFontSize", options, defaults, "Size11", children);
}

void HeaderFooter::SetFontStyle(XmlNode root, const SavedSettings* defaults) const
{
    CustomElements::AppendSavedFeature(root, "PageFontStyle", {"Regular", "Bold", "Italic", "BoldItalic"},
                                       defaults, GetFontStyleDefaultOption());
}

void HeaderFooter::SetFontColor(XmlNode root) const
{
    CustomElements::AppendStringParameter(root, "PageFontColor", 256);
}

void HeaderFooter::SetBackgroudColor(XmlNode root) const
{
    CustomElements::AppendStringParameter(root, "PageBackgroudColor", 256);
}

bool HeaderFooter::GetIsHeaderFooter(Shared::IWorkflowPrintTicket& printTicket) const
{
    return TicketText::MakerSelectedOptionName(printTicket, "PageHeaderFooter") == "On";
}

// Gives the date or the time as text followed by one blank, or nothing when the ticket lacks the
// feature, has no selection, names an option the feature does not offer, or selects the "none"
// entry. The trailing blank separates the parts that GetHeaderFooterText joins.
std::string HeaderFooter::FormattedPart(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword,
                                        const std::string& kind, const std::string& region) const
{
    const auto feature = printTicket.GetFeature(keyword, PrintSchema::QVPRINT_TICKET_SCHEMA);
    if (feature == nullptr) {
        return {};
    }
    const std::string selected = TicketText::MakerSelectedOptionName(printTicket, keyword);
    const auto options = feature->Options();
    if (selected.empty() || options == nullptr) {
        return {};
    }
    const auto option = std::find_if(options->begin(), options->end(),
                                     [&](const auto& candidate) { return candidate->Name() == selected; });
    // The "none" entries carry a word as their StringFormat. Without this test "None" would be
    // printed as it stands, since it holds no format letter.
    if (option == options->end() || IsNoneOption(selected, kind)) {
        return {};
    }
    DateCulture culture = DateCulture::EnglishUs;
    // Only the options in kCountryOptions leave the English culture. That table lists times for JP
    // alone, so times get the Japanese culture; a date gets it in JP and the Chinese one
    // otherwise.
    if (IsCountyOption(selected, kind)) {
        culture =
            kind == kDateKind && region != "JP" ? DateCulture::ChineseSimplified : DateCulture::JapaneseEra;
    }
    return FormatDateTime(m_clock(), GetDateTimeFormat(**option), culture) + " ";
}

std::string HeaderFooter::GetHeaderFooterText(Shared::IWorkflowPrintTicket& printTicket) const
{
    // Read once, so that the date and the time part choose their culture by the same region.
    const std::string region = HomeRegion();
    std::string text = FormattedPart(printTicket, kDateFormat, kDateKind, region) +
                       FormattedPart(printTicket, kTimeFormat, "Time", region);
    const std::string identification = TicketText::MakerSelectedOptionName(printTicket, "PageIDPrint");
    if (identification == "UserName") {
        const std::string user = UserFolderName();
        // An unknown user adds nothing, not even the separating blank.
        text += user.empty() ? std::string() : user + " ";
    } else if (identification == "Custom") {
        text += TicketText::MakerParameterUserText(printTicket, "PageIDPrintCustomName",
                                                   "HeaderFooter.GetHeaderFooterText") +
                " ";
    }
    // Removes the blank left by the last part, along with blanks at the outer ends of a custom
    // name: "1/2/2024 10:05 user1 " becomes "1/2/2024 10:05 user1". When no part gave any visible
    // text, the result is empty.
    const std::string blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A font named in the ticket wins without a check that it is installed. Otherwise the region kept
// at construction picks the family, and regions without a row get Arial.
std::string HeaderFooter::GetFontFamilyName(Shared::IWorkflowPrintTicket& printTicket) const
{
    const std::string name =
        TicketText::MakerParameterText(printTicket, "PageFontName").value_or(std::string());
    if (!name.empty()) {
        return name;
    }
    const auto found = std::find_if(kRegionFallbackFamily.begin(), kRegionFallbackFamily.end(),
                                    [&](const auto& row) { return row.first == _osRegion; });
    return found == kRegionFallbackFamily.end() ? "Arial" : found->second;
}

Tembrel::FontSytle HeaderFooter::GetFontSytle(Shared::IWorkflowPrintTicket& printTicket) const
{
    return Watermark::GetFontSytle(TicketText::MakerSelectedOptionName(printTicket, "PageFontStyle"));
}

std::int32_t HeaderFooter::GetFontSize(Shared::IWorkflowPrintTicket& printTicket) const
{
    const std::string size = TicketText::MakerSelectedOptionName(printTicket, "PageFontSize");
    // 12 is left out because it is also the answer for everything else: Size12, no selection and
    // an unknown name all end at the last return.
    for (const std::int32_t points : {8, 9, 10, 11}) {
        if (size == "Size" + std::to_string(points)) {
            return points;
        }
    }
    return 12;
}

Tembrel::HeaderFooterPosition
HeaderFooter::GetHeaderFooterPosition(Shared::IWorkflowPrintTicket& printTicket) const
{
    const bool top = TicketText::MakerSelectedOptionName(printTicket, "PagePositionY") == "Top";
    const std::string x = TicketText::MakerSelectedOptionName(printTicket, "PagePositionX");
    const int column = x == "Left" ? 0 : x == "Center" ? 1 : 2;
    // The number is built from a row base of 0 or 4 and a column of 0 to 2, so it relies on the
    // values of the enumeration: top centre is 1, bottom left 4, bottom right 6, and 3 does not
    // occur. A missing selection counts as bottom and right.
    return static_cast<Tembrel::HeaderFooterPosition>((top ? 0 : 4) + column);
}

std::uint32_t HeaderFooter::GetFontColor(Shared::IWorkflowPrintTicket& printTicket,
                                         YamlContents& yamlContents) const
{
    // Without colour the text is opaque black, and the colour file is not loaded.
    if (!TicketText::IsColorPrinter(printTicket)) {
        return kOpaque;
    }
    const auto [name, number] = TicketColor(printTicket, "PageFontColor");
    const auto& file = ColorFile(yamlContents);
    std::int32_t color = 0;
    if (file.has_value() && file->Colors.has_value()) {
        const auto& colors = *file->Colors;
        // With no colour in the ticket the first one of the file is used. A named colour that the
        // file does not hold gives black, as does a missing file.
        if (name.empty()) {
            color = colors.empty() ? 0 : colors.front().ColorInt;
        } else {
            color = MatchingColor(colors, name, number).value_or(0);
        }
    }
    return Opaque(color);
}

std::uint32_t HeaderFooter::GetFontBackgroundColor(Shared::IWorkflowPrintTicket& printTicket,
                                                   YamlContents& yamlContents) const
{
    // White stays the answer when the colour file is missing, has no colours, or does not hold the
    // colour named in the ticket.
    std::int64_t color = kWhite;
    if (TicketText::IsColorPrinter(printTicket)) {
        const auto [name, number] = TicketColor(printTicket, "PageBackgroudColor");
        const auto& file = ColorFile(yamlContents);
        if (file.has_value() && file->Colors.has_value()) {
            const auto& colors = *file->Colors;
            const bool hasWhite = std::any_of(colors.begin(), colors.end(), [](const auto& item) {
                return item.LangKey.value_or(std::string()) == "White";
            });
            if (name.empty()) {
                // With no colour chosen, a file that lists white keeps the white background; only
                // a file without it lends its first colour.
                color = colors.empty() || hasWhite ? color : colors.front().ColorInt;
            } else {
                color = MatchingColor(colors, name, number).value_or(color);
            }
        }
    } else {
        const std::int32_t darkness = GetDarkness(printTicket);
        // Darkness is a percentage, turned into one grey level for all three channels with the
        // fraction dropped: 30 gives 30 * 255 / 100 = 76, then 255 - 76 = 179, so the colour is
        // 0xB3B3B3. 0 gives white and 100 black.
        const auto grey = static_cast<std::uint8_t>(255 - darkness * 255 / 100);
        color = grey << 16 | grey << 8 | grey;
    }
    // Transparency overrides the colour found above: 0 has an alpha of zero, which Opaque would
    // otherwise fill in.
    if (TicketText::MakerSelectedOptionName(printTicket, "PageBackground") == "Transparent") {
        return 0;
    }
    return Opaque(color);
}

std::int32_t HeaderFooter::GetDarkness(Shared::IWorkflowPrintTicket& printTicket) const
{
    return TicketText::MakerParameterInteger(printTicket, "PageDarkness").value_or(0);
}

bool HeaderFooter::GetIsBackground(Shared::IWorkflowPrintTicket& printTicket) const
{
    // A ticket without a selection counts as having a background, which agrees with
    // GetFontBackgroundColor, where only "Transparent" gives 0.
    return TicketText::MakerSelectedOptionName(printTicket, "PageBackground") != "Transparent";
}

std::string HeaderFooter::GetDateTimeFormat(const Shared::IPrintTicketOption& option)
{
    const auto value = option.GetScoredPropertyValue("StringFormat", PrintSchema::QVPRINT_TICKET_SCHEMA);
    const std::string text = value == nullptr ? std::string() : value->GetValueAsString();
    // A StringFormat is either a format itself, such as "M/d/yyyy", or a key into kDateTimeFormat:
    // "Dictionary_JpnTimeFormatTwo" gives "H時m分". A key that is not in the table is returned
    // unchanged and would be formatted as text.
    if (text.rfind("Dictionary", 0) == 0) {
        for (const auto& [key, format] : kDateTimeFormat) {
            if (key == text) {
                return format;
            }
        }
    }
    return text;
}

bool HeaderFooter::IsNoneOption(const std::string& optionName, const std::string& kind)
{
    return InClass(kNoneOptions, optionName, kind);
}

bool HeaderFooter::IsCountyOption(const std::string& optionName, const std::string& kind)
{
    return InClass(kCountryOptions, optionName, kind);
}

std::string HeaderFooter::GetFontNameDefaultOption()
{
    return CustomFunctions::GetFontNameDefaultOption(*Platform::Fonts::Catalog::System(), HomeRegion());
}

// Each setter appends at the end of the root, so the order of these calls is the order of the
// elements in the PDC.
void HeaderFooter::SetAll(Platform::Xml::XmlNode root, const SavedSettings* defaults) const
{
    SetHeaderFooter(root, defaults);
    SetDateFormat(root, defaults);
    SetTimeFormat(root, defaults);
    SetIDPrint(root, defaults);
    SetIDPrintCustomName(root, defaults);
    SetPreviewText(root);
    SetPositionX(root, defaults);
    SetPositionY(root, defaults);
    SetBackground(root, defaults);
    SetDarkness(root, defaults);
    SetFontName(root);
    SetFontSize(root, defaults);
    SetFontStyle(root, defaults);
    SetFontColor(root);
    SetBackgroudColor(root);
}

} // namespace Tasks::CustomFunctions
