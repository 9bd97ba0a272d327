#pragma once

// Switches every log category on, so that a test can look for what must never
// be written (a PIN) or must be written (a view model's log point).

#include "Tasks/Shared/DebugUtil.h"

namespace Lumetra::Testing {

inline void LogEveryCategory()
{
    using Tasks::Shared::DebugUtil;
    auto levels = DebugUtil::GetInstance().LogLevelList();
    for (auto& [category, level] : levels) {
        if (category != Tasks::Shared::LogName::NOTOUTPUT) {
            level = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
        }
    }
    DebugUtil::GetInstance().SetLogLevelList(levels);
}

} // namespace Lumetra::Testing
