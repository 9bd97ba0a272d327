#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Ipp/IppToPdcDictionaryAlias.h"
#include "Tasks/Ipp/IppValueEnums.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tasks {

// One print quality as the quality feature writes it.
struct PrintQualityItem
{
    std::optional<std::string> PdcName;
    bool IsDefault = false;
};

// One resolution, in dots per inch as the printer reports it.
struct ResolutionItem
{
    std::optional<std::string> PdcName;
    bool IsDefault = false;
    std::int32_t XResolution = 0;
    std::int32_t YResolution = 0;
};

// The print-quality (psk:PageOutputQuality) and resolution (psk:PageResolution)
// features. Qualities stand for fixed resolutions (draft 300, normal 600, high
// 1200 dots per inch); a printer with a single quality but several resolutions
// offers one quality per known resolution instead, so that the user picks the
// resolution through the quality.
class PrintQualityResolutionList
{
  public:
    PrintQualityResolutionList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Refills (or creates) both features.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    const std::vector<std::pair<PRINTQUALITY, PrintQualityItem>>& GetPrintQualityItemList() const
    {
        return _printQualityItemList;
    }
    const std::vector<std::pair<ResolutionKey, ResolutionItem>>& GetResolutionItemList() const
    {
        return _resolutionItemList;
    }

    // ((x, y), quality) of the qualities that stand for a resolution; a new list
    // on every read.
    static std::vector<std::pair<ResolutionKey, PRINTQUALITY>> ResolutionToPrintQualityMap();

    // The option name of "print-quality-default" (normal's when there is none
    // or it is no quality); none when the table lacks it.
    static std::optional<std::string> GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // Adds "print-quality-supported", "print-quality-default",
    // "pwg-raster-document-resolution-supported", "printer-resolution-supported",
    // "printer-resolution-default" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    // The printer offers normal quality only (also when it reports no quality):
    // jobs are sent normal quality.
    static bool IsPrintQualityIppAttributeNormalOnly(const Platform::Ipp::IppAttributeMap& attributes);

    // [x, y] of the resolution to send for the quality, chosen from the ticket's
    // resolution options: the quality's own resolution when offered, else the
    // largest offered below it in both directions, else the smallest offered.
    // Without usable options: the quality's own resolution (600 by 600 for a
    // value that is no quality).
    static std::vector<std::int32_t>
    GetResolutionFromPrintQuality(PRINTQUALITY printQuality,
                                  const std::vector<std::shared_ptr<Shared::IPrintTicketOption>>* options);

    // The larger of the two values of the resolution for the ticket's quality.
    static float GetResolutionFromPrintTicket(Shared::IWorkflowPrintTicket& printTicket);

    // "Draft" -> DRAFT, "High" -> HIGH, any other name NORMAL.
    static PRINTQUALITY GetPrintQualityEnumfromPdcName(const std::string& pdcName);

  private:
    void SetPrintQualityOptionElements(Platform::Xml::XmlNode feature,
                                       const SavedSettings* defaultDictionary) const;
    void SetResolutionOptionElements(Platform::Xml::XmlNode feature) const;
    void SubstituteResolutionElements(Platform::Xml::XmlNode feature) const;
    bool IsShowResolutionAsPrintQuality() const;
    // (x, y) of the option's scored properties ResolutionX and ResolutionY;
    // none when either is missing.
    static std::optional<ResolutionKey>
    GetResolutionValueFromPrintTicket(const Shared::IPrintTicketOption& option);

    std::vector<std::pair<PRINTQUALITY, PrintQualityItem>> _printQualityItemList;
    std::vector<std::pair<ResolutionKey, ResolutionItem>> _resolutionItemList;
};

} // namespace Tasks
