#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/OptionNamespace.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Ipp/IppValueEnums.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <optional>
#include <string>
#include <vector>

namespace Tasks {

// The staple feature (psk:JobStapleAllDocuments), written only when the
// printer's finishings offer a real choice (none and staple); otherwise it is
// removed from the PDC.
class StapleList
{
  public:
    StapleList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Refills (or creates) psk:JobStapleAllDocuments, or removes it when the
    // printer offers fewer than two staple options.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary);

    // Writes the options into the feature.
    void SetOptionElements(Platform::Xml::XmlNode feature, const SavedSettings* defaultDictionary) const;

    const OptionItemList<FINISHINGS>& GetStapleItemList() const { return _stapleItemList; }

    // The option name of "finishings-default" (none's when there is none or it
    // is no finishing of the table); none when the table lacks it.
    static std::optional<std::string> GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes);

    // Whether the ticket selects stapling; false without the feature or a selection.
    static bool IsStaple(Shared::IWorkflowPrintTicket& printTicket);

    // The namespace of the option for a finishings value: the Print Schema
    // keywords namespace for NONE and JOGOFFSET; for any other value the maker's
    // when the finishings table marks it so, else the IPP keywords namespace.
    static OptionNamespace GetStapleNamespace(FINISHINGS value);

    // A value that is not a finishings value has its option in the Print Schema
    // keywords namespace.
    template <class V> static OptionNamespace GetStapleNamespace(const V&)
    {
        return PrintSchemaKeywordsNamespace();
    }

    // Adds "finishings-supported" and "finishings-default" where missing.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

  private:
    OptionItemList<FINISHINGS> _stapleItemList;
};

} // namespace Tasks
