#pragma once

// The header and footer function: the features and parameters it adds to the
// device capabilities (PDC), with date and time formats chosen by the user's
// home region, and, for a job, the line of text (date, time and user name
// composed at that moment), its font, colours and position as the page
// editing draws them.

#include "Platform/Xml/XmlNode.h"
#include "Tasks/CustomFunctions/DateTimeFormat.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/YamlRecords.h"
#include "Tembrel/XpsEditOption.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Tasks::CustomFunctions {

class HeaderFooter
{
  public:
    static inline const std::string s_userDefinedColorYamlFileName = "UserDefinedColorYamlFile.yml";

    // The user-defined colours read once for the getters of one job, keyed by
    // file name (a file that does not read is kept as none).
    using YamlContents = std::map<std::string, std::optional<Shared::UserDefinedColorYamlFile>>;

    // The home region now and the system clock.
    HeaderFooter();
    // A given region and clock (tests).
    HeaderFooter(std::string osRegion, LocalClock clock);

    // The writers append their element as root's last child, in this order;
    // defaults is the printer's saved settings (may be null).
    // Writes every feature and parameter of the function, in the PDC
    // builder's order (the 15 writers below).
    void SetAll(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetHeaderFooter(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetDateFormat(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetTimeFormat(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetIDPrint(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetIDPrintCustomName(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetPreviewText(Platform::Xml::XmlNode root) const;
    void SetPositionX(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetPositionY(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetBackground(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetDarkness(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetFontName(Platform::Xml::XmlNode root) const;
    void SetFontSize(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetFontStyle(Platform::Xml::XmlNode root, const SavedSettings* defaults) const;
    void SetFontColor(Platform::Xml::XmlNode root) const;
    void SetBackgroudColor(Platform::Xml::XmlNode root) const;

    // The ticket selects "On" for PageHeaderFooter.
    bool GetIsHeaderFooter(Shared::IWorkflowPrintTicket& printTicket) const;
    // Date, time and identification, composed now, without outer white space.
    std::string GetHeaderFooterText(Shared::IWorkflowPrintTicket& printTicket) const;
    // "PageFontName", or the region's fallback family when it is empty.
    std::string GetFontFamilyName(Shared::IWorkflowPrintTicket& printTicket) const;
    Tembrel::FontSytle GetFontSytle(Shared::IWorkflowPrintTicket& printTicket) const;
    std::int32_t GetFontSize(Shared::IWorkflowPrintTicket& printTicket) const;
    Tembrel::HeaderFooterPosition GetHeaderFooterPosition(Shared::IWorkflowPrintTicket& printTicket) const;
    // Opaque ARGB text colour; the colour file is read into yamlContents once.
    std::uint32_t GetFontColor(Shared::IWorkflowPrintTicket& printTicket, YamlContents& yamlContents) const;
    // ARGB background; 0 for a transparent background.
    std::uint32_t GetFontBackgroundColor(Shared::IWorkflowPrintTicket& printTicket,
                                         YamlContents& yamlContents) const;
    // The integer of "PageDarkness" (0 when the ticket has none).
    std::int32_t GetDarkness(Shared::IWorkflowPrintTicket& printTicket) const;
    // "PageBackground" selects anything but "Transparent".
    bool GetIsBackground(Shared::IWorkflowPrintTicket& printTicket) const;

    // The option's "StringFormat" text, or the format that a "Dictionary..."
    // key of it stands for.
    static std::string GetDateTimeFormat(const Shared::IPrintTicketOption& option);
    // Whether the option prints nothing / is written in the country's culture;
    // kind "Date" or anything else for time; judged by the home region now.
    static bool IsNoneOption(const std::string& optionName, const std::string& kind);
    static bool IsCountyOption(const std::string& optionName, const std::string& kind);

    static std::string GetHeaderFooterDefaultOption() { return "Off"; }
    static std::string GetDateFormatDefaultOption() { return "Type1"; }
    static std::string GetTimeFormatDefaultOption() { return "Type1"; }
    static std::string GetIDPrintDefaultOption() { return "None"; }
    static std::string GetIDPrintCustomNameDefaultOption() { return ""; }
    static std::string GetPreviewTextDefaultOption() { return "[Date] [Time]"; }
    static std::string GetPositionXDefaultOption() { return "Right"; }
    static std::string GetPositionYDefaultOption() { return "Bottom"; }
    static std::string GetBackgroundDefaultOption() { return "Transparent"; }
    static std::int32_t GetDarknessDefaultOption() { return 0; }
    // The English name of the home region's default font.
    static std::string GetFontNameDefaultOption();
    static std::string GetFontStyleDefaultOption() { return "Regular"; }
    static std::string GetFontSizeDefaultOption() { return "11"; }
    static std::string GetFontColorDefaultOption() { return "Black"; }
    static std::string GetBackgroudColorDefaultOption() { return "White"; }

  private:
    // The date or time part: the selected option's format written now in its
    // culture and one blank; empty for a none option or no match.
    std::string FormattedPart(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword,
                              const std::string& kind, const std::string& region) const;

    std::string _osRegion;
    LocalClock m_clock;
};

} // namespace Tasks::CustomFunctions
