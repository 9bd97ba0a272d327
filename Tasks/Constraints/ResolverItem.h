#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace Tasks {

// The option to fall back to when one of the combinations standing under
// ResolverName is broken: set FeatureName to Option (names with their prefix).
// An item with all three strings absent stands for "no resolver" (the media
// rules carry it).
struct ResolverItem
{
    std::optional<std::string> ResolverName;
    std::optional<std::string> FeatureName;
    std::optional<std::string> Option;

    // All three equal, exactly; absent equals absent.
    friend bool operator==(const ResolverItem&, const ResolverItem&) = default;

    // The hash of the first present string of ResolverName, FeatureName, Option;
    // 1 when all three are absent.
    std::size_t GetHashCode() const
    {
        for (const std::optional<std::string>* field : {&ResolverName, &FeatureName, &Option}) {
            if (field->has_value()) {
                return std::hash<std::string>{}(**field);
            }
        }
        return 1;
    }
};

}  // namespace Tasks

template <>
struct std::hash<Tasks::ResolverItem>
{
    std::size_t operator()(const Tasks::ResolverItem& item) const noexcept { return item.GetHashCode(); }
};
