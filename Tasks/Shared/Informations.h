#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "Tasks/Shared/YamlProperty.h"

namespace Tasks::Shared {

// The printer-information record kept beside a printer's cached capabilities
// (the device file "...printDeviceInformations.data", as YAML text with these
// keys in this order, see CacheInformation).
struct Informations
{
    // The app version recorded with the cached capabilities: two to four
    // dot-separated numbers.
    std::optional<std::string> AppVersion;
    // The printer's firmware version at that time, compared as text.
    std::optional<std::string> FWVersion;
    // Rebuild request for the cached capabilities (interpreted by the extension task).
    int32_t UpdatePDC = -1;
    std::optional<std::string> ModelName;
    std::optional<std::string> PrinterDivision;
    // The import check of user-defined sizes runs only when this is set.
    bool IsCustomSupported = false;

    // True when the running app is newer than the one the cached record was
    // made with, compared as versions (1.10 is newer than 1.9; 1.2.0 is newer
    // than 1.2). Also true when the cached version is absent, and when either
    // version does not parse (after the log record "Exception: " + the error
    // under USERINTERFACE), so that the capabilities are rebuilt.
    static bool IsAppVersionUpdate(const std::optional<std::string>& runningVersion, const Informations& cached);

    // True unless the cached firmware version is present and equal, as an exact
    // string, to the current one. A downgrade counts as an update.
    static bool IsFWVersionUpdate(const std::optional<std::string>& currentVersion, const Informations& cached);

    // The model name without its first word: everything after the first blank.
    // Absent for an absent or empty name and for a name without a blank.
    static std::optional<std::string> GetCanonicalModelName(const std::optional<std::string>& modelName);

    static constexpr std::string_view YamlTypeName = "Informations";
    static constexpr auto YamlProperties()
    {
        using R = Informations;
        return std::make_tuple(MakeYamlProperty("AppVersion", &R::AppVersion),
                               MakeYamlProperty("FWVersion", &R::FWVersion),
                               MakeYamlProperty("UpdatePDC", &R::UpdatePDC),
                               MakeYamlProperty("ModelName", &R::ModelName),
                               MakeYamlProperty("PrinterDivision", &R::PrinterDivision),
                               MakeYamlProperty("IsCustomSupported", &R::IsCustomSupported));
    }
    friend bool operator==(const Informations&, const Informations&) = default;
};

}  // namespace Tasks::Shared
