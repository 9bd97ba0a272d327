#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Ipp/IppValueEnums.h"
#include "Tasks/Shared/LogName.h"

#include <optional>
#include <string>
#include <vector>

namespace Tasks {

// The jog-offset feature (psk:JobBindAllDocuments): none or an offset between
// output sets, the offset being the default whenever the printer has it.
// Written only when the printer offers both; otherwise removed from the PDC.
class OffsetList
{
  public:
    OffsetList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Refills (or creates) psk:JobBindAllDocuments, or removes it when the
    // printer offers fewer than two options.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    // Writes the options into the feature.
    void SetOptionElements(Platform::Xml::XmlNode feature, const SavedSettings* defaultDictionary) const;

    const OptionItemList<FINISHINGS>& GetOffsetItemList() const { return _offsetItemList; }

    // The option name of the jog offset; none when the table lacks it.
    static std::optional<std::string> GetDefaultOption();

    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "finishings-supported", "finishings-default" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

  private:
    OptionItemList<FINISHINGS> _offsetItemList;
};

} // namespace Tasks
