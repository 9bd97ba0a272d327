#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Features/ReduceUnevenLinesList.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <optional>
#include <string>

namespace Tasks {

// Bidirectional printing ("smi7316-bi-direction", booleans; qvpsk:JobBiDirectional
// with the options "BiDirectional" and "UniDirectional").
class BiDirectionalList
{
  public:
    BiDirectionalList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Appends the feature to the PDC's document element when the printer offers it.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    const OptionItemList<bool>& GetItemList() const { return _biDirectionalItemList; }

    // "BiDirectional" or "UniDirectional" from "-default" ("BiDirectional" when missing).
    static std::string GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // ("smi7316-bi-direction", boolean of the selected option), forced to false
    // when uneven-line reduction is on for the size group of the ticket's paper.
    // None when the ticket lacks the feature or selects no option of the table.
    static std::optional<JobAttribute>
    GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                          const ReduceUnevenLinesList::TicketState& isReduceUnevenLinesSupportAndChecked);

  private:
    OptionItemList<bool> _biDirectionalItemList;
};

} // namespace Tasks
