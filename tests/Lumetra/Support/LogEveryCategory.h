#pragma once

// Switches every log category on while it lives, so that a test can look for
// what must never be written (a PIN) or must be written (a view model's log
// point); the categories as they were come back when it goes, so that tests
// after it in the same process see the switches they expect.

#include "Tasks/Shared/DebugUtil.h"

namespace Lumetra::Testing {

class LogEveryCategory
{
  public:
    LogEveryCategory() : m_levels(Tasks::Shared::DebugUtil::GetInstance().LogLevelList())
    {
        auto levels = m_levels;
        for (auto& [category, level] : levels) {
            if (category != Tasks::Shared::LogName::NOTOUTPUT) {
                level = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
            }
        }
        Tasks::Shared::DebugUtil::GetInstance().SetLogLevelList(std::move(levels));
    }
    ~LogEveryCategory() { Tasks::Shared::DebugUtil::GetInstance().SetLogLevelList(m_levels); }
    LogEveryCategory(const LogEveryCategory&) = delete;
    LogEveryCategory& operator=(const LogEveryCategory&) = delete;

  private:
    Tasks::Shared::DebugUtil::LogLevelMap m_levels;
};

} // namespace Lumetra::Testing
