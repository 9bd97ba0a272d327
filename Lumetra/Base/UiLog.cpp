/*
 * Files the caller's two texts under the USERINTERFACE category of the shared DebugUtil instance,
 * unchanged.
 */
#include "Lumetra/Base/UiLog.h"

#include "Tasks/Shared/DebugUtil.h"

namespace Lumetra::Base {

void LogUi(std::string_view function, std::string_view reason)
{
    Tasks::Shared::DebugUtil::GetInstance().WriteTextLogs(Tasks::Shared::LogName::USERINTERFACE, function, reason);
}

}  // namespace Lumetra::Base
