#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionStandardItem.h"

#include <string>

namespace Tasks {

// The printer's own scaling: the system's psk:PageScaling is taken out of the
// PDC (the page editing scales, see ScalingPrint) and every job asks the
// printer not to scale again.
class ScalingList
{
  public:
    explicit ScalingList(const Platform::Ipp::IppAttributeMap& attributes);

    // Refills the system's psk:PageScaling with the printer's scaling keywords;
    // nothing when the PDC has none.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities) const;

    const OptionItemList<std::string>& GetItemList() const { return _scalingItemList; }

    // Removes the system's scaling feature and its comment. Throws
    // std::runtime_error, removing nothing, when either is missing.
    static void DeletePdcFeatureNode(Platform::Xml::XmlDocument& printDeviceCapabilities);

    // ("print-scaling", "none"), whatever the ticket says.
    static JobAttribute GetCustomJobAttribute();

  private:
    void SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode) const;

    std::string _ippScalingNone = "none";
    OptionItemList<std::string> _scalingItemList;
};

} // namespace Tasks
