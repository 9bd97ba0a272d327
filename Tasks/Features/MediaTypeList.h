#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionNamespace.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tasks {

// The media-type feature (psk:PageMediaType). Several IPP keywords of one maker
// media type share one option name; the option's qvpsk:Version property tells
// which of them the printer reported, and a job maps the option back to that
// keyword.
class MediaTypeList
{
  public:
    // The media type sent when no other can be determined.
    static inline const std::string s_stationery = "stationery";

    // The option names of the postcard media types.
    static const std::vector<std::string>& HagakiMediaTypePdcNameList();

    MediaTypeList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Refills the system's psk:PageMediaType feature with the printer's media
    // types; std::runtime_error when the document has no such feature with
    // options. A printer without a media type of the table leaves the
    // feature as it is.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    // (IPP keyword, option) in the printer's order.
    const OptionItemList<std::string>& GetMediaTypeItemList() const { return _mediaTypeItemList; }

    // The option name of the "media-type" of the first "media-col-default"
    // ("stationery"'s when there is none or the table lacks it).
    static std::string GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // ("media-type", keyword of the selected option with that version);
    // "stationery" when the ticket selects nothing the table has.
    static JobAttribute GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                              std::int32_t version);

    // Adds "media-type-supported" and "media-col-default" where missing.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    // The namespace of the option for a "media-type" keyword: the IPP keywords
    // namespace for the four stationery types that the Print Schema keywords lack
    // ("stationery-lightweight", "stationery-heavyweight", "stationery-colored",
    // "stationery-letterhead"), the maker's for the media-type table's maker rows,
    // else the Print Schema keywords namespace (also for unknown keywords).
    static OptionNamespace GetMediaTypeNamespace(const std::string& keyword);

  private:
    void SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode,
                           const std::vector<FeatureElements::OptionDraft>& options) const;
    std::vector<FeatureElements::OptionDraft> DraftOptions(const SavedSettings* defaultDictionary) const;

    OptionItemList<std::string> _mediaTypeItemList;
    Shared::LogName _logType;
};

} // namespace Tasks
