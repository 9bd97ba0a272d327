#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "Platform/Storage/LocalSettings.h"

namespace Tasks::Shared {

// Typed access to the app's local settings, the small values that pass between
// the processes of the app (the workflow task and the user interface), and the
// keys of the preview hand-over. Every get or set is one call of the shared
// settings store; a missing key is never an error.
class LocalSettingsAccess
{
public:
    LocalSettingsAccess() = delete;

    // Keys of the preview hand-over.
    static inline const std::string PreviewFileSection = "PreviewFile";         // string
    static inline const std::string SkipPagesSection = "SkipPages";             // string
    static inline const std::string PreviewCommandSection = "PreviewCommand";   // string
    static inline const std::string FixDuplexSelection = "FixDuplex";           // 32-bit integer, 0 or 1
    static inline const std::string RotateBack = "RotateBack";                  // 32-bit integer, 0 or 1
    static inline const std::string EvenPageRotateBack = "EvenPageRotateBack";  // 32-bit integer, 0 or 1

    // Stores the value under the key, replacing any earlier value of any type.
    static void SetSectionValue(const std::string& key, const std::string& value);
    // The same for any type the store holds (std::string, std::int32_t,
    // std::int64_t, double, bool).
    template <class T>
    static void SetSectionValue(const std::string& key, const T& value)
    {
        Platform::Storage::LocalSettings::Values().Insert(key, Platform::Storage::LocalSettingValue(value));
    }
    static void SetSectionValueInt(const std::string& key, std::int32_t value);

    // The stored string; nothing when the key is missing or holds another type.
    static std::optional<std::string> GetSectionValue(const std::string& key);
    // What the generic form gives for a T: std::optional<std::string> for a
    // string, so that a missing key stays apart from an empty string; T itself
    // for the other types.
    template <class T>
    using SectionValue = std::conditional_t<std::is_same_v<T, std::string>, std::optional<std::string>, T>;
    // The stored T; T's empty value (0, 0.0, false) when the key is missing or
    // holds another type. For std::string, the same as the non-generic form.
    template <class T>
    static SectionValue<T> GetSectionValue(const std::string& key)
    {
        if constexpr (std::is_same_v<T, std::string>) {
            return GetSectionValue(key);
        } else {
            const auto stored = Platform::Storage::LocalSettings::Values().Lookup(key);
            if (stored) {
                if (const T* value = stored->TryGet<T>()) {
                    return *value;
                }
            }
            return T{};
        }
    }
    // The stored integer; 0 when the key is missing or holds another type (the
    // text "1" included).
    static std::int32_t GetSectionValueInt(const std::string& key);
};

}  // namespace Tasks::Shared
