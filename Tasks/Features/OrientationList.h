#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Ipp/IppValueEnums.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <optional>
#include <string>
#include <vector>

namespace Tasks {

// The orientation feature (psk:PageOrientation): portrait and landscape.
class OrientationList
{
  public:
    OrientationList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Refills the system's psk:PageOrientation; std::runtime_error when the
    // document has no such feature with options (the document is unchanged).
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    // Writes the options into the document's psk:PageOrientation.
    void SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode,
                           const SavedSettings* defaultDictionary) const;

    const OptionItemList<ORIENTATION>& GetOrientationItemList() const { return _orientationItemList; }

    // The option name of "orientation-requested-default" (portrait's when there
    // is none or it is no orientation); none when the table lacks it.
    static std::optional<std::string> GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // ("orientation-requested", enum of the selected option); none, logged,
    // when the ticket selects no orientation the table has.
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);

    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "orientation-requested-supported", "orientation-requested-default" where missing, in
    // this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

  private:
    OptionItemList<ORIENTATION> _orientationItemList;
};

} // namespace Tasks
