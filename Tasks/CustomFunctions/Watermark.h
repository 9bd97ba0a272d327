#pragma once

// The watermark function: the watermark features and parameters it adds to
// the device capabilities (PDC), and, for a job, the two watermarks (of the
// first page and of the others) that the ticket chooses by the titles of the
// stored watermark records, as the page editing draws them.

#include "Platform/Xml/XmlNode.h"
#include "Tasks/CustomFunctions/DateTimeFormat.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tembrel/XpsEditOption.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Tasks::CustomFunctions {

class Watermark
{
  public:
    // The home region now and the system clock.
    Watermark();
    // A given region and clock (tests).
    Watermark(std::string osRegion, LocalClock clock);

    // The folder "WatermarkImage" of the local folder: the copies of the
    // pictures the user chose, each under its record's GuidFileName.
    static std::filesystem::path imageSavePath();

    // The writers append their element as root's last child, in this order;
    // defaults is the printer's saved settings (may be null).
    // Writes every feature and parameter of the function, in the PDC
    // builder's order (the 22 writers below).
    void SetAll(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetWatermark(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetLayoutOrder(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetOutlineTxt(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetCustomSettings(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetCustomWatermarkSettingsFirst(Platform::Xml::XmlNode root) const;
    void SetCustomWatermarkSettingsOther(Platform::Xml::XmlNode root) const;
    void SetWatermarkSettingPreviewText(Platform::Xml::XmlNode root) const;
    void SetWatermarkTitle(Platform::Xml::XmlNode root) const;
    void SetWatermarkPreviewText(Platform::Xml::XmlNode root) const;
    void SetAutomaticallyCentered(Platform::Xml::XmlNode root) const;
    void SetWatermarkPostionX(Platform::Xml::XmlNode root) const;
    void SetWatermarkPostionY(Platform::Xml::XmlNode root) const;
    void SetWatermarkAngle(Platform::Xml::XmlNode root) const;
    void SetWatermarkStyle(Platform::Xml::XmlNode root) const;
    void SetWatermarkText(Platform::Xml::XmlNode root) const;
    void SetWatermarkFontStyle(Platform::Xml::XmlNode root) const;
    void SetWatermarkFontSize(Platform::Xml::XmlNode root) const;
    void SetWatermarkFontColor(Platform::Xml::XmlNode root) const;
    void SetWatermarkDarkness(Platform::Xml::XmlNode root) const;
    void SetWatermarkFileName(Platform::Xml::XmlNode root) const;
    void SetWatermarkScaling(Platform::Xml::XmlNode root) const;
    void SetBmpLightness(Platform::Xml::XmlNode root) const;

    // The ticket selects "On" for the standard PageWatermark.
    bool GetWatermarkIsChecked(Shared::IWorkflowPrintTicket& printTicket) const;
    // The ticket selects "Foreground" for PageLayoutOrder.
    bool GetIsBringToFront(Shared::IWorkflowPrintTicket& printTicket) const;
    // The ticket selects "On" for PageOutlineTxt.
    bool GetIsInOutlineText(Shared::IWorkflowPrintTicket& printTicket) const;

    // Element 0: the watermark of every page (of the pages after the first);
    // element 1: the watermark of the first page. Throws when a chosen
    // picture cannot be prepared or a record's colour is not a number.
    std::array<Tembrel::WaterMarkSettings, 2> SetWatermarkToXps(Shared::IWorkflowPrintTicket& printTicket,
                                                                const std::string& printName) const;

    // "Italic", "Bold", "BoldItalic"; anything else is Regular.
    static Tembrel::FontSytle GetFontSytle(const std::string& style);
    // The English family name of a family as the settings window shows it.
    static std::string GetFontFamilyName(const std::string& shownName);

    static std::string GetWatermarkDefaultOption() { return "Off"; }
    static std::string GetLayoutOrderDefaultOption() { return "Background"; }
    static std::string GetOutlineTxtDefaultOption() { return "Off"; }
    static std::string GetCustomSettingsDefaultOption() { return "Off"; }
    // "CONFIDENTIALJP" when the home region is "JP", else "CONFIDENTIAL".
    static std::string GetCustomWatermarkSettingsFirstDefaultOption();
    static std::string GetCustomWatermarkSettingsOtherDefaultOption() { return "None"; }
    static std::string GetWatermarkSettingPreviewTextDefaultOption() { return ""; }
    static std::string GetWatermarkTitleDefaultOption() { return ""; }
    static std::string GetWatermarkPreviewTextDefaultOption() { return ""; }
    static std::string GetAutomaticallyCenteredDefaultOption() { return "Off"; }
    static std::int32_t GetWatermarkPostionXDefaultOption() { return 0; }
    static std::int32_t GetWatermarkPostionYDefaultOption() { return 0; }
    static std::int32_t GetWatermarkAngleDefaultOption() { return 0; }
    static std::string GetWatermarkStyleDefaultOption() { return "UseText"; }
    static std::string GetWatermarkTextDefaultOption() { return ""; }
    static std::string GetWatermarkFontStyleDefaultOption() { return "Regular"; }
    static std::int32_t GetWatermarkFontSizeDefaultOption() { return 8; }
    static std::string GetWatermarkFontColorDefaultOption() { return "Black"; }
    static std::int32_t GetWatermarkDarknessDefaultOption() { return 100; }
    static std::string GetWatermarkFileNameDefaultOption() { return ""; }
    static std::int32_t GetWatermarkScalingDefaultOption() { return 25; }
    static std::int32_t GetBmpLightnessDefaultOption() { return 0; }

    // The stored records: "WatermarkSampleFileJP.yml" of the YAML folder when
    // the home region is "JP", else "WatermarkSampleFileOther.yml".
    static std::string GetWatermarkYamlFilePath();

    // The value of no watermark, with the ticket's front and outline choices.
    Tembrel::WaterMarkSettings GetWatermarkSettingNone(Shared::IWorkflowPrintTicket& printTicket) const;
    // The record titled waterMarkName (empty: the file's second record) for
    // the page group of featureName; the none value when there is none.
    Tembrel::WaterMarkSettings GetWatermarkSettingAsync(Shared::IWorkflowPrintTicket& printTicket,
                                                        const std::string& featureName,
                                                        const std::string& waterMarkName,
                                                        const std::string& printName) const;
    // Opaque ARGB: the colour text (decimal 24-bit RGB) on a colour printer,
    // the grey of the darkness (0 to 100) on a monochrome one.
    // std::invalid_argument when a colour printer's text is no decimal integer.
    static std::uint32_t ToColor(Shared::IWorkflowPrintTicket& printTicket, const std::string& colorText,
                                 std::int32_t darkness);

  private:
    void WriteRow(Platform::Xml::XmlNode root, const std::string& keyword,
                  const SavedSettings* defaults) const;

    std::string osRegion;
    LocalClock m_clock;
};

} // namespace Tasks::CustomFunctions
