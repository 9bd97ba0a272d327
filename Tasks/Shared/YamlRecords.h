#pragma once

// The records of the shared YAML settings files in the folder "yaml". Plain
// data: the public members are the properties and their names are the YAML
// keys, in declaration order (misspellings such as Drakness,
// PageBackgroudColor and MinKvxVersion are part of the file format). A fresh
// record has every text, list and map absent, numbers 0 and flags false;
// only PrintProfileYamlItem::SettingInfos starts as an empty map.
//
// Files and their root records (the printer base name is the file-name-safe
// printer name, Platform::Storage::FileNameSafe):
//   base + "PrintSettingYamlFile.yml"     PrintSettingYamlFile
//   base + "OnlyUISettingYamlFile.yml"    OnlyUISettingYamlFile
//   "UserDefinedSizeYamlFile.yml"         UserDefinedSizeYamlFile
//   "UserDefinedColorYamlFile.yml"        UserDefinedColorYamlFile
//   "WatermarkSampleFileJP.yml", "WatermarkSampleFileOther.yml"   WatermarkYamlFile
//   "InkjetPrintProfiles.yml", "ColorLaserPrintProfiles.yml",
//   "MonoLaserPrintProfiles.yml"          PrintProfileYamlFile
//   "FontNameYamlFile.yml"                FontNameYamlFile

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Platform/Text/OrderedMap.h"
#include "Tasks/Shared/YamlProperty.h"

namespace Tasks::Shared {

using YamlStringMap = Platform::Text::OrderedMap<std::string, std::string>;
using YamlIntegerMap = Platform::Text::OrderedMap<std::string, int32_t>;

// A printer's print-setting file.
struct PrintSettingYamlFile
{
    int32_t ModelFlag = 0;  // 1 inkjet, 2 colour laser, other values mono laser
    std::optional<std::string> PrinterName;
    bool IsFirstSetting = false;
    // Feature keyword without prefix -> option keyword without prefix, plus the
    // window values "PageFontName", "PageFontColor", "PageBackgroudColor",
    // "PageCustomWatermarkSettingsFirst", "PageCustomWatermarkSettingsOther".
    std::optional<YamlStringMap> PrintSetting;

    static constexpr std::string_view YamlTypeName = "PrintSettingYamlFile";
    static constexpr auto YamlProperties()
    {
        using R = PrintSettingYamlFile;
        return std::make_tuple(MakeYamlProperty("ModelFlag", &R::ModelFlag),
                               MakeYamlProperty("PrinterName", &R::PrinterName),
                               MakeYamlProperty("IsFirstSetting", &R::IsFirstSetting),
                               MakeYamlProperty("PrintSetting", &R::PrintSetting));
    }
    friend bool operator==(const PrintSettingYamlFile&, const PrintSettingYamlFile&) = default;
};

// Choices only the settings window uses.
struct OnlyUISettingYamlFile
{
    bool AlwaysShowPrintProfilesTabFirst = false;
    int32_t PaperSizeSelectedIndex = 0;       // -1 after an import
    int32_t FitToPaperSizeSelectedIndex = 0;  // -1 after an import
    std::optional<std::string> PageFontName;
    std::optional<std::string> PageFontColor;
    std::optional<std::string> PageBackgroudColor;
    std::optional<std::string> PageCustomWatermarkSettingsFirst;
    std::optional<std::string> PageCustomWatermarkSettingsOther;
    std::optional<std::string> OriginalDefaultPaperSize;

    static constexpr std::string_view YamlTypeName = "OnlyUISettingYamlFile";
    static constexpr auto YamlProperties()
    {
        using R = OnlyUISettingYamlFile;
        return std::make_tuple(MakeYamlProperty("AlwaysShowPrintProfilesTabFirst", &R::AlwaysShowPrintProfilesTabFirst),
                               MakeYamlProperty("PaperSizeSelectedIndex", &R::PaperSizeSelectedIndex),
                               MakeYamlProperty("FitToPaperSizeSelectedIndex", &R::FitToPaperSizeSelectedIndex),
                               MakeYamlProperty("PageFontName", &R::PageFontName),
                               MakeYamlProperty("PageFontColor", &R::PageFontColor),
                               MakeYamlProperty("PageBackgroudColor", &R::PageBackgroudColor),
                               MakeYamlProperty("PageCustomWatermarkSettingsFirst", &R::PageCustomWatermarkSettingsFirst),
                               MakeYamlProperty("PageCustomWatermarkSettingsOther", &R::PageCustomWatermarkSettingsOther),
                               MakeYamlProperty("OriginalDefaultPaperSize", &R::OriginalDefaultPaperSize));
    }
    friend bool operator==(const OnlyUISettingYamlFile&, const OnlyUISettingYamlFile&) = default;
};

// One watermark.
struct WatermarkYamlItem
{
    std::optional<std::string> LangKey;  // localized title of a built-in entry
    std::optional<std::string> WatermarkStyle;
    std::optional<std::string> Title;
    std::optional<std::string> Text;
    std::optional<std::string> Font;
    std::optional<std::string> Style;  // "Italic", "Bold", "BoldItalic", anything else regular
    int32_t Size = 0;
    int32_t Drakness = 0;
    std::optional<std::string> ChooseColor;
    std::optional<std::string> ChooseColorName;
    std::optional<std::string> FileAddress;   // source path of an image watermark
    std::optional<std::string> GuidFileName;  // name of the image's copy
    int32_t Transparency = 0;
    int32_t Scaling = 0;
    std::optional<std::string> AutomaticallyCentered;
    int32_t PointX = 0;
    int32_t PointY = 0;
    int32_t Angle = 0;
    int32_t DeleteFlag = 0;  // 0 or 1
    int32_t IsChange = 0;    // 0 or 1
    int32_t ID = 0;
    std::optional<std::string> PointXText;
    std::optional<std::string> PointYText;
    std::optional<std::string> AngleText;
    std::optional<std::string> SizeText;
    std::optional<std::string> ScalingText;
    std::optional<std::string> DarknessText;
    std::optional<std::string> TransparencyText;

    static constexpr std::string_view YamlTypeName = "WatermarkYamlItem";
    static constexpr auto YamlProperties()
    {
        using R = WatermarkYamlItem;
        return std::make_tuple(
            MakeYamlProperty("LangKey", &R::LangKey), MakeYamlProperty("WatermarkStyle", &R::WatermarkStyle),
            MakeYamlProperty("Title", &R::Title), MakeYamlProperty("Text", &R::Text),
            MakeYamlProperty("Font", &R::Font), MakeYamlProperty("Style", &R::Style),
            MakeYamlProperty("Size", &R::Size), MakeYamlProperty("Drakness", &R::Drakness),
            MakeYamlProperty("ChooseColor", &R::ChooseColor), MakeYamlProperty("ChooseColorName", &R::ChooseColorName),
            MakeYamlProperty("FileAddress", &R::FileAddress), MakeYamlProperty("GuidFileName", &R::GuidFileName),
            MakeYamlProperty("Transparency", &R::Transparency), MakeYamlProperty("Scaling", &R::Scaling),
            MakeYamlProperty("AutomaticallyCentered", &R::AutomaticallyCentered),
            MakeYamlProperty("PointX", &R::PointX), MakeYamlProperty("PointY", &R::PointY),
            MakeYamlProperty("Angle", &R::Angle), MakeYamlProperty("DeleteFlag", &R::DeleteFlag),
            MakeYamlProperty("IsChange", &R::IsChange), MakeYamlProperty("ID", &R::ID),
            MakeYamlProperty("PointXText", &R::PointXText), MakeYamlProperty("PointYText", &R::PointYText),
            MakeYamlProperty("AngleText", &R::AngleText), MakeYamlProperty("SizeText", &R::SizeText),
            MakeYamlProperty("ScalingText", &R::ScalingText), MakeYamlProperty("DarknessText", &R::DarknessText),
            MakeYamlProperty("TransparencyText", &R::TransparencyText));
    }
    friend bool operator==(const WatermarkYamlItem&, const WatermarkYamlItem&) = default;
};

// A list of watermarks.
struct WatermarkYamlFile
{
    std::optional<std::vector<WatermarkYamlItem>> Watermark;

    static constexpr std::string_view YamlTypeName = "WatermarkYamlFile";
    static constexpr auto YamlProperties()
    {
        return std::make_tuple(MakeYamlProperty("Watermark", &WatermarkYamlFile::Watermark));
    }
    friend bool operator==(const WatermarkYamlFile&, const WatermarkYamlFile&) = default;
};

// One user-defined colour.
struct CustomDefinedColorYamlItem
{
    std::optional<std::string> ColorName;
    int32_t ColorInt = 0;
    int32_t IsChange = 0;    // 0 or 1
    int32_t DeleteFlag = 0;  // 0 or 1
    std::optional<std::string> LangKey;  // localized name of a built-in colour
    int32_t ID = 0;

    static constexpr std::string_view YamlTypeName = "CustomDefinedColorYamlItem";
    static constexpr auto YamlProperties()
    {
        using R = CustomDefinedColorYamlItem;
        return std::make_tuple(MakeYamlProperty("ColorName", &R::ColorName), MakeYamlProperty("ColorInt", &R::ColorInt),
                               MakeYamlProperty("IsChange", &R::IsChange), MakeYamlProperty("DeleteFlag", &R::DeleteFlag),
                               MakeYamlProperty("LangKey", &R::LangKey), MakeYamlProperty("ID", &R::ID));
    }
    friend bool operator==(const CustomDefinedColorYamlItem&, const CustomDefinedColorYamlItem&) = default;
};

// The user-defined colours.
struct UserDefinedColorYamlFile
{
    std::optional<std::vector<CustomDefinedColorYamlItem>> Colors;

    static constexpr std::string_view YamlTypeName = "UserDefinedColorYamlFile";
    static constexpr auto YamlProperties()
    {
        return std::make_tuple(MakeYamlProperty("Colors", &UserDefinedColorYamlFile::Colors));
    }
    friend bool operator==(const UserDefinedColorYamlFile&, const UserDefinedColorYamlFile&) = default;
};

// One user-defined paper size. The setters keep what they are given: nothing
// converts between the millimetre and inch values.
struct UserDefinedPaperYamlItem
{
    std::optional<std::string> Title;
    std::optional<std::string> Unit;
    double HeightMm = 0;
    double WidthMm = 0;
    double HeightInch = 0;
    double WidthInch = 0;
    int32_t IsChange = 0;  // 0 or 1
    std::optional<std::string> OptionName;  // the size's option name in the printer's PDC
    int32_t ID = 0;
    std::optional<std::string> WidthTextValue;
    std::optional<std::string> HeightTextValue;

    static constexpr std::string_view YamlTypeName = "UserDefinedPaperYamlItem";
    static constexpr auto YamlProperties()
    {
        using R = UserDefinedPaperYamlItem;
        return std::make_tuple(MakeYamlProperty("Title", &R::Title), MakeYamlProperty("Unit", &R::Unit),
                               MakeYamlProperty("HeightMm", &R::HeightMm), MakeYamlProperty("WidthMm", &R::WidthMm),
                               MakeYamlProperty("HeightInch", &R::HeightInch), MakeYamlProperty("WidthInch", &R::WidthInch),
                               MakeYamlProperty("IsChange", &R::IsChange), MakeYamlProperty("OptionName", &R::OptionName),
                               MakeYamlProperty("ID", &R::ID), MakeYamlProperty("WidthTextValue", &R::WidthTextValue),
                               MakeYamlProperty("HeightTextValue", &R::HeightTextValue));
    }
    friend bool operator==(const UserDefinedPaperYamlItem&, const UserDefinedPaperYamlItem&) = default;
};

// The user-defined paper sizes, shared by all printers.
struct UserDefinedSizeYamlFile
{
    std::optional<std::vector<UserDefinedPaperYamlItem>> Paper;
    // Printer base name -> 1 when that printer's forms must be refreshed, 0 when current.
    std::optional<YamlIntegerMap> UpdatePrint;
    int32_t CustomDefinedPaperSizeCount = 0;

    static constexpr std::string_view YamlTypeName = "UserDefinedSizeYamlFile";
    static constexpr auto YamlProperties()
    {
        using R = UserDefinedSizeYamlFile;
        return std::make_tuple(MakeYamlProperty("Paper", &R::Paper), MakeYamlProperty("UpdatePrint", &R::UpdatePrint),
                               MakeYamlProperty("CustomDefinedPaperSizeCount", &R::CustomDefinedPaperSizeCount));
    }
    friend bool operator==(const UserDefinedSizeYamlFile&, const UserDefinedSizeYamlFile&) = default;
};

// Font names per language.
struct FontNameYamlFile
{
    std::optional<std::string> OsRegion;
    std::optional<YamlStringMap> FontName;

    static constexpr std::string_view YamlTypeName = "FontNameYamlFile";
    static constexpr auto YamlProperties()
    {
        return std::make_tuple(MakeYamlProperty("OsRegion", &FontNameYamlFile::OsRegion),
                               MakeYamlProperty("FontName", &FontNameYamlFile::FontName));
    }
    friend bool operator==(const FontNameYamlFile&, const FontNameYamlFile&) = default;
};

// One print profile.
struct PrintProfileYamlItem
{
    int32_t PresetID = 0;
    std::optional<std::string> LangKey;  // localized name of a built-in profile
    std::optional<std::string> Title;
    std::optional<std::string> Icon;
    std::optional<std::string> Region;
    int32_t DeleteFlag = 0;  // 0 or 1
    std::optional<std::string> MinKvxVersion;  // minimum app version of the profile
    YamlStringMap SettingInfos;  // feature keyword -> option keyword; empty when made

    static constexpr std::string_view YamlTypeName = "PrintProfileYamlItem";
    static constexpr auto YamlProperties()
    {
        using R = PrintProfileYamlItem;
        return std::make_tuple(MakeYamlProperty("PresetID", &R::PresetID), MakeYamlProperty("LangKey", &R::LangKey),
                               MakeYamlProperty("Title", &R::Title), MakeYamlProperty("Icon", &R::Icon),
                               MakeYamlProperty("Region", &R::Region), MakeYamlProperty("DeleteFlag", &R::DeleteFlag),
                               MakeYamlProperty("MinKvxVersion", &R::MinKvxVersion),
                               MakeYamlProperty("SettingInfos", &R::SettingInfos));
    }
    friend bool operator==(const PrintProfileYamlItem&, const PrintProfileYamlItem&) = default;
};

// The print profiles of one model kind.
struct PrintProfileYamlFile
{
    std::optional<std::vector<PrintProfileYamlItem>> PrintProfileInfos;

    static constexpr std::string_view YamlTypeName = "PrintProfileYamlFile";
    static constexpr auto YamlProperties()
    {
        return std::make_tuple(MakeYamlProperty("PrintProfileInfos", &PrintProfileYamlFile::PrintProfileInfos));
    }
    friend bool operator==(const PrintProfileYamlFile&, const PrintProfileYamlFile&) = default;
};

}  // namespace Tasks::Shared
