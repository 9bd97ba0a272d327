/*
 * Reads the environment and builds the qualifiers for language and home region. For each one the
 * app's own variable is looked at first, and the locale variables count only when it is unset or
 * empty. Values go through the tag and region checks, and only those that pass enter the map.
 */
#include "Platform/Resources/ResourceContext.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Resources/LanguageTag.h"

namespace Platform::Resources {
namespace {

constexpr const char* kFunction = "ResourceContext.GetForCurrentView";

// Unset and empty both come back as an empty view. The view points into the environment itself, so
// it must be used before the variable is changed.
std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// The first of the variables that is set and not empty, as POSIX orders them.
std::string_view FirstLocale(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (const std::string_view value = Environment(name); !value.empty()) {
            return value;
        }
    }
    return {};
}

void Refused(const char* variable, std::string_view value, const char* what)
{
    PlatformLog(kFunction, std::string(variable) + " \"" + std::string(value) + "\" ignored: not " + what);
}

// $LUMETRA_LANGUAGE: each tag of the list in its usual case, ill-formed ones
// left out.
std::optional<std::string> LanguageList(std::string_view value)
{
    std::string list;
    for (const std::string_view item : SplitLanguageList(value)) {
        if (auto tag = CanonicalLanguageTag(item)) {
            // The separator goes in only once something is kept: "ja_jp;x;en" gives "ja-JP;en",
            // and "x" is logged.
            list += (list.empty() ? "" : ";") + *tag;
        } else {
            Refused("LUMETRA_LANGUAGE", item, "a language tag");
        }
    }
    return list.empty() ? std::nullopt : std::optional<std::string>(list);
}

std::optional<std::string> Language()
{
    if (const std::string_view value = Environment("LUMETRA_LANGUAGE"); !value.empty()) {
        // A list with no usable tag gives no language here; the locale variables are not tried
        // after it.
        return LanguageList(value);
    }
    // The first non-empty variable decides alone: LC_ALL=C gives no language even when LANG names
    // one.
    const std::string_view locale = FirstLocale({"LC_ALL", "LC_MESSAGES", "LANG"});
    return locale.empty() ? std::nullopt : LocaleLanguageTag(locale);
}

std::optional<std::string> HomeRegion()
{
    if (const std::string_view value = Environment("LUMETRA_HOME_REGION"); !value.empty()) {
        auto region = CanonicalRegion(value);
        if (!region) {
            Refused("LUMETRA_HOME_REGION", value, "a region code");
        }
        return region;
    }
    const std::string_view locale = FirstLocale({"LC_ALL", "LANG"});
    return locale.empty() ? std::nullopt : LocaleTerritory(locale);
}

} // namespace

ResourceContext ResourceContext::GetForCurrentView()
{
    std::map<std::string, std::string> values;
    if (auto language = Language()) {
        values.emplace(LanguageQualifier, std::move(*language));
    }
    if (auto region = HomeRegion()) {
        values.emplace(HomeRegionQualifier, std::move(*region));
    }
    return ResourceContext(std::move(values));
}

} // namespace Platform::Resources
