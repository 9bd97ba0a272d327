/*
 * String and 32-bit integer access to the local settings, where a read treats a value of another
 * type like a missing key.
 */
#include "Tasks/Shared/LocalSettingsAccess.h"

namespace Tasks::Shared {

using Platform::Storage::LocalSettings;
using Platform::Storage::LocalSettingValue;

void LocalSettingsAccess::SetSectionValue(const std::string& key, const std::string& value)
{
    LocalSettings::Values().Insert(key, LocalSettingValue(value));
}

void LocalSettingsAccess::SetSectionValueInt(const std::string& key, std::int32_t value)
{
    LocalSettings::Values().Insert(key, LocalSettingValue(value));
}

std::optional<std::string> LocalSettingsAccess::GetSectionValue(const std::string& key)
{
    const auto stored = LocalSettings::Values().Lookup(key);
    if (stored) {
        if (const std::string* text = stored->TryGet<std::string>()) {
            return *text;
        }
    }
    return std::nullopt;
}

std::int32_t LocalSettingsAccess::GetSectionValueInt(const std::string& key)
{
    // The explicit template argument selects the generic form. Without it the string overload
    // would be called, whose optional string does not convert to an integer.
    return GetSectionValue<std::int32_t>(key);
}

}  // namespace Tasks::Shared
