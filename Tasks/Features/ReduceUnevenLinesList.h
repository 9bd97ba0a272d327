#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Tasks {

// Uneven-line reduction, one on/off feature per paper size group
// ("qvpsk:PageReduceUnevenLines" + "LargeSize", "StandardSize", "OtherSize").
// The printer reports the groups it supports and those on by default as bits of
// "smi7316-reduce-uneven-lines-supported" (the range's end) and
// "smi7316-reduce-uneven-lines-default": LargeSize 4, StandardSize 2, OtherSize 1.
// A job sends the groups switched on as one integer, "smi7316-reduce-uneven-lines".
class ReduceUnevenLinesList
{
  public:
    // The size groups in feature order.
    static inline const std::array<std::string, 3> s_SizeGroupList = {"LargeSize", "StandardSize",
                                                                      "OtherSize"};

    // What a ticket says: whether it carries any group feature, and per group
    // feature keyword whether reduction is on (false for a group it lacks).
    using TicketState = std::pair<bool, std::map<std::string, bool>>;

    // isA3Model: the printer takes A3-class paper; without it the large-size
    // group is never offered.
    ReduceUnevenLinesList(const Platform::Ipp::IppAttributeMap& attributes, bool isA3Model,
                          Shared::LogName logType);

    // Appends one feature per supported group to the PDC's document element.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    // Group name -> (supported, on by default); empty when the printer does not
    // report the feature.
    const std::map<std::string, std::pair<bool, bool>>& GetSupportDictionary() const
    {
        return _reduceUnevenLinesSupportDic;
    }

    // "ReduceUnevenLines" or "Off" for a group's feature keyword, from "-default";
    // "Off" for a keyword that names no group.
    static std::string GetDefaultOption(const std::string& featureName,
                                        const Platform::Ipp::IppAttributeMap& attributes);

    // 2 for "LargeSize", 1 for "StandardSize", 0 for "OtherSize", 3 for any other name.
    static std::int32_t GetBitPosition(const std::string& groupItem);

    static TicketState IsSupportAndChecked(Shared::IWorkflowPrintTicket& printTicket);

    // ("smi7316-reduce-uneven-lines", integer of the groups switched on); none
    // when the ticket carries no group feature.
    static std::optional<JobAttribute>
    GetCustomJobAttribute(const TicketState& isReduceUnevenLinesSupportAndChecked);

    // The group feature keyword that governs a paper size: "ISOA4" and
    // "NorthAmericaLetter" the standard size, "ISOA3", "JISB4" and
    // "NorthAmericaTabloid" the large size, any other the other size.
    static std::string GroupFeatureOfPaperSize(const std::string& paperSize);

  private:
    void SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode, const std::string& groupItem,
                           const SavedSettings* defaultDictionary) const;

    std::map<std::string, std::pair<bool, bool>> _reduceUnevenLinesSupportDic;
};

} // namespace Tasks
