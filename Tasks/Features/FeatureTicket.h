#pragma once

// How every feature class reads a job's print ticket: the option selected for
// a feature and the IPP value it stands for, and the integer of a parameter.
// A ticket that selects nothing usable gives none, and the reason is logged
// (category PRINTING, function name "<class>.GetCustomJobAttribute"): a job
// attribute is never built from a guessed value.

#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Ipp/IppToPdcDictionaryAlias.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tasks::FeatureTicket {

// Logs one record of a feature's ticket reading.
void LogJobAttribute(std::string_view className, std::string_view reason);

// The name of the feature's selected option; none when nothing is selected or
// the option has no name.
std::optional<std::string> SelectedOptionName(const Shared::IPrintTicketFeature& feature);

// The key of the table row whose option has this name and version; none when
// no row has.
template <class K>
std::optional<K> FindIppValue(const IppToPdcDictionaryAlias<K>& table, const std::string& name,
                              std::int32_t version)
{
    for (const auto& [key, option] : table) {
        if (option.Name == name && option.Version == version) {
            return key;
        }
    }
    return std::nullopt;
}

// The IPP value of the feature's selected option (version 0); none, logged,
// when nothing is selected or the option is not in the table.
template <class K>
std::optional<K> SelectedIppValue(const Shared::IPrintTicketFeature& feature,
                                  const IppToPdcDictionaryAlias<K>& table, std::string_view className)
{
    const std::optional<std::string> name = SelectedOptionName(feature);
    if (!name.has_value()) {
        LogJobAttribute(className, "NoSelectedOption:" + feature.Name());
        return std::nullopt;
    }
    std::optional<K> value = FindIppValue(table, *name, 0);
    if (!value.has_value()) {
        LogJobAttribute(className, "UnknownOption:" + feature.Name() + "=" + *name);
    }
    return value;
}

// The maker's feature of that keyword in the ticket, or null.
std::shared_ptr<Shared::IPrintTicketFeature> MakerFeature(Shared::IWorkflowPrintTicket& printTicket,
                                                          const std::string& keyword);

// The integer of the maker's parameter; none when the ticket lacks it, or it has
// no integer value (logged). The value is moved into the range that the
// ticket's capabilities define for the parameter.
std::optional<std::int32_t> MakerParameterValue(Shared::IWorkflowPrintTicket& printTicket,
                                                const std::string& keyword, std::string_view className);

// (attribute, integer of the maker's parameter) as MakerParameterValue reads it;
// none when the ticket has no such level.
std::optional<JobAttribute> MakerParameterJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                                       const std::string& keyword,
                                                       const std::string& attribute,
                                                       std::string_view className);

} // namespace Tasks::FeatureTicket
