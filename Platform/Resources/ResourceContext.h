#pragma once

#include <map>
#include <string>

namespace Platform::Resources {

// The qualifiers that choose the app's resources: "Language", the language
// tag (or a list of tags separated by ";") in which texts are shown, and
// "homeregion", the user's home region. A qualifier the environment does not
// name is absent from the map; the reader decides the default.
class ResourceContext
{
  public:
    static constexpr const char* LanguageQualifier = "Language";
    static constexpr const char* HomeRegionQualifier = "homeregion";

    explicit ResourceContext(std::map<std::string, std::string> qualifierValues)
        : m_qualifierValues(std::move(qualifierValues))
    {}

    // The context of the running app, read from the environment on each call:
    //   Language:   $LUMETRA_LANGUAGE (one tag or a ";" list), else the language
    //               of the first of LC_ALL, LC_MESSAGES, LANG that is set
    //               ("ja_JP.UTF-8" gives "ja-JP"; "C" and "POSIX" give none);
    //   homeregion: $LUMETRA_HOME_REGION, else the territory of the first of
    //               LC_ALL, LANG that is set ("ja_JP.UTF-8" gives "JP").
    // Tags and regions are kept in their usual letter case; a value that is no
    // well-formed tag or region is left out with a log record.
    static ResourceContext GetForCurrentView();

    const std::map<std::string, std::string>& QualifierValues() const { return m_qualifierValues; }

  private:
    std::map<std::string, std::string> m_qualifierValues;
};

} // namespace Platform::Resources
