#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tasks {

// Smudge reduction: qvpsk:PageReduceSmudge ("Off", "ReduceSmudge") with the
// level parameter qvpsk:PageReduceSmudgeLevel (1 to the end of
// "smi7316-reduce-smudge-supported"); a job sends "smi7316-reduce-smudge-level".
class ReduceSmudgeList
{
  public:
    // The level written when the saved settings hold none in range.
    static constexpr std::int32_t s_defaultValue = 5;

    ReduceSmudgeList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    const OptionItemList<Platform::Ipp::IppIntegerRange>& GetItemList() const
    {
        return _reduceSmudgeItemList;
    }

    // "ReduceSmudge" when "smi7316-reduce-smudge-default" is not 0, else "Off".
    static std::string GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    static std::int32_t GetDefaultValue() { return s_defaultValue; }

    // ("smi7316-reduce-smudge-level", the ticket's level for "ReduceSmudge", 0
    // for "Off"); none when the ticket lacks the feature or the level, or
    // selects no option of the table.
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);

  private:
    OptionItemList<Platform::Ipp::IppIntegerRange> _reduceSmudgeItemList;
};

} // namespace Tasks
