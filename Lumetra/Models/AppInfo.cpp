#include "Lumetra/Models/AppInfo.h"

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

AppInfo::AppInfo()
    : m_appName(Base::LoadString(Tasks::Shared::LocalizationKeys::PrinterAppName.Map,
                                 Tasks::Shared::LocalizationKeys::PrinterAppName.Key))
{
    // "{0} {1}.{2}.{3}": the revision is not shown.
    std::string version = PackageVersion();
    if (const auto last = version.rfind('.'); last != std::string::npos) {
        version.resize(last);
    }
    m_version = Base::LoadString(Tasks::Shared::LocalizationKeys::PrinterAppVersion.Map,
                                 Tasks::Shared::LocalizationKeys::PrinterAppVersion.Key) +
                " " + version;
}

} // namespace Lumetra::Models
