#pragma once

#include <string>

namespace Lumetra::Models {

// The application's display name and its version text ("<Version text> 1.0.0").
class AppInfo
{
  public:
    AppInfo();
    const std::string& AppName() const { return m_appName; }
    const std::string& Version() const { return m_version; }

    // The package's family name and version (major, minor, build, revision).
    static std::string PackageFamilyName();
    static std::string PackageVersion();
    // The version as the app shows it: major, minor and build, without the
    // revision ("3.1.25.7" -> "3.1.25").
    static std::string ShownVersion(const std::string& packageVersion);

  private:
    std::string m_appName;
    std::string m_version;
};

} // namespace Lumetra::Models
