#pragma once

// What the staple and jog-offset features share: both read the printer's
// "finishings-supported", and both are written only when they offer a choice.

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/OptionNamespace.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Ipp/IppValueEnums.h"
#include "Tasks/Shared/LogName.h"

#include <string>
#include <string_view>

namespace Tasks::FinishingsFeature {

using NamespaceOf = OptionNamespace (*)(const FINISHINGS&);

// The first "finishings-default"; NONE when there is none or it is no
// finishing of the enumeration.
FINISHINGS PrinterDefault(const Platform::Ipp::IppAttributeMap& attributes);

// The finishings of "finishings-supported" that are members of FINISHINGS,
// except the skipped one, each with the table's option and default when it is
// the given default. A printer without the attribute gives no items. Logs
// "<className>:<count>" or "NotContainsAttributes" under "<className>.Instance".
OptionItemList<FINISHINGS> ReadItems(const Platform::Ipp::IppAttributeMap& attributes, FINISHINGS skipped,
                                     FINISHINGS defaultValue, std::string_view className,
                                     Shared::LogName logType);

// Refills (or creates) "psk:<keyword>" with the options, or removes it when
// fewer than two distinct options are offered.
void Update(Platform::Xml::XmlDocument& printDeviceCapabilities, const std::string& keyword,
            const OptionItemList<FINISHINGS>& items, const SavedSettings* defaultDictionary,
            NamespaceOf namespaceOf);

// Writes the options into the feature, the saved setting of the keyword
// choosing the default when it names one of them.
void SetOptionElements(Platform::Xml::XmlNode feature, const std::string& keyword,
                       const OptionItemList<FINISHINGS>& items, const SavedSettings* defaultDictionary,
                       NamespaceOf namespaceOf);

} // namespace Tasks::FinishingsFeature
