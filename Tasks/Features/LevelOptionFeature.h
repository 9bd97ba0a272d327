#pragma once

// The shape of the maker's level features with an on/off choice (smudge
// reduction, density): the printer reports the allowed levels as a range of
// integers in "<attribute>-supported" and its level in "<attribute>-default";
// the PDC carries a feature with two options, the first for level 0 and the
// second for the levels 1 to the range's end, and a level parameter.

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/IppToPdcDictionaryAlias.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/LogName.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tasks::LevelOptionFeature {

using Platform::Ipp::IppIntegerRange;

// The two options of a printer whose range ends above 0 (none otherwise): the
// table's option for 0 over the levels 0 to 0, default at the printer's level
// 0, and the option for 1 over the levels 1 to the range's end. A printer
// without the attribute is logged "NotContainsAttributes" under
// "<className>.Instance".
template <IppValueEnum E>
OptionItemList<IppIntegerRange> ReadItems(const Platform::Ipp::IppAttributeMap& attributes,
                                          const std::string& supported, const std::string& printerDefault,
                                          const IppToPdcDictionaryAlias<E>& table, std::string_view className,
                                          Shared::LogName logType)
{
    OptionItemList<IppIntegerRange> items;
    if (!DevCapsUtil::ContainsAttributes(attributes, supported)) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(logType, std::string(className) + ".Instance",
                                                       "NotContainsAttributes");
        return items;
    }
    const IppIntegerRange range = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<IppIntegerRange>(attributes, supported), IppIntegerRange{});
    const std::int32_t level =
        DevCapsUtil::FirstOr(DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, printerDefault), 0);
    if (range.End == 0) {
        return items;
    }
    const PdcOption* zero = table.Find(static_cast<E>(0));
    const PdcOption* above = table.Find(static_cast<E>(1));
    items.emplace_back(IppIntegerRange{0, 0},
                       OptionStandardItem(zero->Name, zero->IsVendor, level == 0, std::nullopt));
    items.emplace_back(IppIntegerRange{1, range.End},
                       OptionStandardItem(above->Name, above->IsVendor, level != 0, std::nullopt));
    return items;
}

// The option name of the printer's level: the option for 0 at level 0 (also
// when "-default" is missing), else the option for 1.
template <IppValueEnum E>
std::string GetDefaultOption(const Platform::Ipp::IppAttributeMap& attributes,
                             const std::string& printerDefault, const IppToPdcDictionaryAlias<E>& table)
{
    const std::int32_t level =
        DevCapsUtil::FirstOr(DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, printerDefault), 0);
    return table.Find(static_cast<E>(level != 0 ? 1 : 0))->Name;
}

// Appends the option feature and then the level parameter; nothing for a
// printer without options.
inline void Update(const OptionItemList<IppIntegerRange>& items,
                   Platform::Xml::XmlDocument& printDeviceCapabilities, const std::string& featureKeyword,
                   const std::string& levelKeyword, std::int32_t minimum, std::int32_t maximum,
                   std::int32_t fallback, const SavedSettings* defaultDictionary)
{
    if (items.empty()) {
        return;
    }
    const Platform::Xml::XmlNode root = DevCapsUtil::GetFeatureParentNode(printDeviceCapabilities);
    FeatureElements::AppendMakerOptionFeature(root, featureKeyword, items, defaultDictionary);
    FeatureElements::AppendParameterDef(
        root, {levelKeyword, minimum, maximum,
               FeatureElements::LevelDefault(defaultDictionary, levelKeyword, minimum, maximum, fallback)});
}

} // namespace Tasks::LevelOptionFeature
