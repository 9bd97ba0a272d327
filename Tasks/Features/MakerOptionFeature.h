#pragma once

// The shape that the maker's on/off features share: the printer reports the
// supported IPP enum values in "<attribute>-supported" and its default in
// "<attribute>-default"; the feature "qvpsk:<keyword>" carries one option per
// supported value; a job sends the selected option's value as "<attribute>".
// Each feature is one constant row; the functions below do the work for all.

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Features/OptionStandardItem.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/IppToPdcDictionaryAlias.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tasks {

template <IppValueEnum E> struct MakerOptionFeatureRow
{
    std::string_view ClassName;   // function names of the log records
    const std::string& Attribute; // the job attribute; the printer's carry "-supported" / "-default"
    const std::string& Keyword;   // feature keyword without prefix
    IppToPdcDictionaryAlias<E> (*Table)();
    E ConstructorFallback; // the printer's default when "-default" is missing
    E QueryFallback;       // GetDefaultOption when "-default" is missing
    E QueryReplacement;    // GetDefaultOption when "-default" is not a member
    // The printer's default when "-default" is not a member; none: the first member.
    std::optional<E> ConstructorReplacement = std::nullopt;
};

namespace MakerOptionFeature {

template <IppValueEnum E> bool IsMember(std::int32_t value)
{
    for (const auto& [member, name] : IppValueEnumNames<E>::Members) {
        if (static_cast<std::int32_t>(member) == value) {
            return true;
        }
    }
    return false;
}

// The options of a printer: one item per supported member (other values are
// skipped), the printer's default marked; the first member stands in for a
// default that is not a member. Logs "NotContainsAttributes" or the count.
template <IppValueEnum E>
OptionItemList<E> ReadItems(const MakerOptionFeatureRow<E>& row,
                            const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType)
{
    const std::string function = std::string(row.ClassName) + ".Instance";
    const std::string supported = row.Attribute + "-supported";
    OptionItemList<E> items;
    if (!DevCapsUtil::ContainsAttributes(attributes, supported)) {
        Shared::DebugUtil::GetInstance().WriteTextLogs(logType, function, "NotContainsAttributes");
        return items;
    }
    const auto values = DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, supported);
    const std::int32_t printerDefault = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, row.Attribute + "-default"),
        static_cast<std::int32_t>(row.ConstructorFallback));
    const E replacement = row.ConstructorReplacement.value_or(IppValueEnumNames<E>::Members[0].first);
    const std::int32_t defaultKey =
        IsMember<E>(printerDefault) ? printerDefault : static_cast<std::int32_t>(replacement);
    const auto table = row.Table();
    for (const std::int32_t value : values) {
        if (!IsMember<E>(value)) {
            continue;
        }
        const E key = static_cast<E>(value);
        const PdcOption* option = table.Find(key);
        items.emplace_back(key, OptionStandardItem(option ? std::optional(option->Name) : std::nullopt,
                                                   option != nullptr && option->IsVendor, value == defaultKey,
                                                   std::nullopt));
    }
    Shared::DebugUtil::GetInstance().WriteTextLogs(
        logType, function, std::string(row.ClassName) + ":" + std::to_string(items.size()));
    return items;
}

// Appends the feature to the PDC's document element; nothing for a printer
// without options.
template <IppValueEnum E>
void Update(const MakerOptionFeatureRow<E>& row, const OptionItemList<E>& items,
            Platform::Xml::XmlDocument& printDeviceCapabilities, const SavedSettings* defaultDictionary)
{
    if (items.empty()) {
        return;
    }
    FeatureElements::AppendMakerOptionFeature(DevCapsUtil::GetFeatureParentNode(printDeviceCapabilities),
                                              row.Keyword, items, defaultDictionary);
}

// The option name of the printer's default, from "-default" alone.
template <IppValueEnum E>
std::optional<std::string> GetDefaultOption(const MakerOptionFeatureRow<E>& row,
                                            const Platform::Ipp::IppAttributeMap& attributes)
{
    std::int32_t value = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, row.Attribute + "-default"),
        static_cast<std::int32_t>(row.QueryFallback));
    if (!IsMember<E>(value)) {
        value = static_cast<std::int32_t>(row.QueryReplacement);
    }
    const auto table = row.Table();
    const PdcOption* option = table.Find(static_cast<E>(value));
    return option ? std::optional(option->Name) : std::nullopt;
}

// The enum of the feature's selected option; none when the ticket lacks the
// feature, selects nothing or selects an option that is not in the table.
template <IppValueEnum E>
std::optional<E> SelectedValue(const MakerOptionFeatureRow<E>& row, Shared::IWorkflowPrintTicket& printTicket)
{
    const auto feature = FeatureTicket::MakerFeature(printTicket, row.Keyword);
    if (feature == nullptr) {
        return std::nullopt;
    }
    return FeatureTicket::SelectedIppValue(*feature, row.Table(), row.ClassName);
}

template <IppValueEnum E> JobAttribute EnumJobAttribute(const MakerOptionFeatureRow<E>& row, E value)
{
    return {row.Attribute, Platform::Ipp::IppAttributeValue::CreateEnum(static_cast<std::int32_t>(value))};
}

// The job attribute of the selected option; none when there is nothing to send.
template <IppValueEnum E>
std::optional<JobAttribute> GetCustomJobAttribute(const MakerOptionFeatureRow<E>& row,
                                                  Shared::IWorkflowPrintTicket& printTicket)
{
    const std::optional<E> value = SelectedValue(row, printTicket);
    if (!value.has_value()) {
        return std::nullopt;
    }
    return EnumJobAttribute(row, *value);
}

} // namespace MakerOptionFeature
} // namespace Tasks
