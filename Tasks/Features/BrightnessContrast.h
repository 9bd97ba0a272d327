#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <cstdint>
#include <optional>

namespace Tasks {

// Brightness and contrast: the level parameters qvpsk:JobBrightness and
// qvpsk:JobContrast over the printer's ranges "smi7316-brightness-supported"
// and "smi7316-contrast-supported"; a job sends "smi7316-brightness" and
// "smi7316-contrast".
class BrightnessContrast
{
  public:
    BrightnessContrast(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Appends each parameter whose range the printer reports.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    // The printer's default level, 0 when it reports none.
    static std::int32_t GetBrightnessDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);
    static std::int32_t GetContrastDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // The ticket's level; none when the ticket lacks the parameter.
    static std::optional<JobAttribute>
    GetBrightnessCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);
    static std::optional<JobAttribute>
    GetContrastCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket);

  private:
    void SetBrightnessElements(Platform::Xml::XmlNode defaultFeatureNode,
                               const SavedSettings* defaultDictionary) const;
    void SetContrastElements(Platform::Xml::XmlNode defaultFeatureNode,
                             const SavedSettings* defaultDictionary) const;

    std::int32_t _brightnessDefaultValue = 0;
    std::int32_t _contrastDefaultValue = 0;
    Platform::Ipp::IppIntegerRange _brightnessRange;
    Platform::Ipp::IppIntegerRange _contrastRange;
};

} // namespace Tasks
