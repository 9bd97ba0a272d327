#pragma once

#include <optional>
#include <string>

#include "Platform/Text/OrderedMap.h"
#include "Tasks/Shared/Informations.h"

namespace Tasks::Shared {

// The YAML text form of the printer-information record: the six keys of
// Informations in order, one per line ("Key: value"), no header.
class CacheInformation
{
public:
    // The record the text holds; nothing when the text holds no document.
    // Reading is strict (an unknown key or a wrong type throws a
    // std::runtime_error), and errors reach the caller.
    static std::optional<Informations> ParseInformationString(const std::string& text);

    static std::string CreateInformationString(const Informations& information);

    // key + ": " + value + "\n" for every entry in order, without quoting or
    // escaping: values that need YAML quoting give text that does not read back.
    static std::string CreateInformationStringFromDictionary(
        const Platform::Text::OrderedMap<std::string, std::string>& values);
};

}  // namespace Tasks::Shared
