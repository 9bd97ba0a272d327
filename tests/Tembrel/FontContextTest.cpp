#include <gtest/gtest.h>

#include <cstdlib>

#include "Tembrel/FontContext.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment
{
  public:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(FontContext, TheUsersLocaleIsTheFirstLanguageOfTheResourceContext)
{
    struct Row
    {
        const char* language; // LUMETRA_LANGUAGE
        const char* lcAll;
        std::string expected;
    } rows[] = {
        {"ja-JP;en-US", nullptr, "ja-JP"},
        {nullptr, "zh_CN.UTF-8", "zh-CN"},
        {nullptr, "C", "en-US"},
    };
    for (const auto& row : rows) {
        ScopedEnvironment environment;
        environment.Set("LUMETRA_LANGUAGE", row.language);
        environment.Set("LC_ALL", row.lcAll);
        environment.Set("LC_MESSAGES", nullptr);
        environment.Set("LANG", nullptr);
        EXPECT_EQ(Tembrel::SystemFontContext().userLocale(), row.expected)
            << (row.language ? row.language : row.lcAll);
    }
}

TEST(FontContext, TheSystemCatalogueListsTheInstalledCoreFonts)
{
    auto context = Tembrel::SystemFontContext();
    ASSERT_TRUE(context.catalog);
    EXPECT_NE(context.catalog->FindFamily("DejaVu Sans"), nullptr);
}

} // namespace
