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

// Density: qvpsk:PageDensityAdjustment, whose option "DensityAdjustment" is
// automatic density and "Off" a custom level, with the level parameter
// qvpsk:PageDensityAdjustmentLevel (-6 to 6); a job with a custom level sends
// "smi7316-density".
class DensityAdjustmentList
{
  public:
    // The level written when the saved settings hold none in range.
    static constexpr std::int32_t s_defaultValue = 0;
    static constexpr std::int32_t s_minimumLevel = -6;
    static constexpr std::int32_t s_maximumLevel = 6;

    DensityAdjustmentList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    const OptionItemList<Platform::Ipp::IppIntegerRange>& GetItemList() const
    {
        return _densityAdjustmentItemList;
    }

    // "Off" (custom) when "smi7316-density-default" is not 0, else "DensityAdjustment".
    static std::string GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    static std::int32_t GetDefaultValue() { return s_defaultValue; }

    // ("smi7316-density", the ticket's level) for a custom level; none for
    // automatic density, and when the ticket lacks the feature or the level.
    static std::optional<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);

  private:
    OptionItemList<Platform::Ipp::IppIntegerRange> _densityAdjustmentItemList;
};

} // namespace Tasks
