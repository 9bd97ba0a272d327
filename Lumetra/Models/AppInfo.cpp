/*
 * Loads the application's name and builds its version text once, in the constructor; an existing
 * object keeps those texts even if the string source changes later.
 */
#include "Lumetra/Models/AppInfo.h"

#include <algorithm>

#include "Lumetra/Base/Strings.h"
#include "Tasks/Shared/LocalizationKeys.h"

namespace Lumetra::Models {

std::string AppInfo::PackageFamilyName()
{
    return "Lumetra";
}

std::string AppInfo::PackageVersion()
{
    return LUMETRA_VERSION_TEXT;
}

std::string AppInfo::ShownVersion(const std::string& packageVersion)
{
    std::string version = packageVersion;
    // Three dots mean that a revision is present. "1.0.0" has only two and passes unchanged;
    // without this test it would be cut to "1.0".
    if (std::count(version.begin(), version.end(), '.') >= 3) {
        version.resize(version.rfind('.'));
    }
    return version;
}

AppInfo::AppInfo()
    : m_appName(Base::LoadString(Tasks::Shared::LocalizationKeys::PrinterAppName.Map,
                                 Tasks::Shared::LocalizationKeys::PrinterAppName.Key))
{
    // "{0} {1}.{2}.{3}": the revision is not shown.
    const std::string version = ShownVersion(PackageVersion());
    m_version = Base::LoadString(Tasks::Shared::LocalizationKeys::PrinterAppVersion.Map,
                                 Tasks::Shared::LocalizationKeys::PrinterAppVersion.Key) +
                " " + version;
}

} // namespace Lumetra::Models
