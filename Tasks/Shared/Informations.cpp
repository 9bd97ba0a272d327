/*
 * Decides whether a cached printer record is out of date, by app version or by firmware version,
 * and shortens a model name. A missing cached version makes either check answer true.
 */
#include "Tasks/Shared/Informations.h"

#include <exception>
#include <stdexcept>

#include "Platform/Text/Version.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks::Shared {

bool Informations::IsAppVersionUpdate(const std::optional<std::string>& runningVersion, const Informations& cached)
{
    if (!cached.AppVersion.has_value()) {
        return true;
    }
    try {
        // The throw sends a missing running version down the same path as one that does not parse:
        // it is logged and the answer is true.
        if (!runningVersion.has_value()) {
            throw std::invalid_argument("Value cannot be null. (Parameter 'input')");
        }
        return Platform::Text::Version::Parse(*runningVersion) > Platform::Text::Version::Parse(*cached.AppVersion);
    } catch (const std::exception& e) {
        DebugUtil::GetInstance().WriteTextLogs(LogName::USERINTERFACE, "Informations.IsAppVersionUpdate",
                                               std::string("Exception: ") + e.what());
        return true;
    }
}

bool Informations::IsFWVersionUpdate(const std::optional<std::string>& currentVersion, const Informations& cached)
{
    // Two absent versions would compare equal, so the has_value test is what makes that case an
    // update.
    return !cached.FWVersion.has_value() || cached.FWVersion != currentVersion;
}

std::optional<std::string> Informations::GetCanonicalModelName(const std::optional<std::string>& modelName)
{
    if (!modelName.has_value() || modelName->empty()) {
        return std::nullopt;
    }
    const size_t blank = modelName->find(' ');
    if (blank == std::string::npos) {
        return std::nullopt;
    }
    // "Alpha Beta 500" gives "Beta 500". A name whose only blank is its last character gives an
    // empty string, not an absent one.
    return modelName->substr(blank + 1);
}

}  // namespace Tasks::Shared
