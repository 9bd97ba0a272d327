#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"

#include <atomic>

namespace Lumetra::ViewModels {

std::mutex& SettingActivatedMainPageViewModel::StateMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& SettingActivatedMainPageViewModel::SavedName()
{
    static std::string name;
    return name;
}

std::string SettingActivatedMainPageViewModel::SavePrinterName()
{
    std::lock_guard lock(StateMutex());
    return SavedName();
}

void SettingActivatedMainPageViewModel::SetSavePrinterName(std::string name)
{
    std::lock_guard lock(StateMutex());
    SavedName() = std::move(name);
}

namespace {
std::atomic<bool> s_isExecuteMergePrintTicket{false};
}  // namespace

bool SettingActivatedMainPageViewModel::IsExecuteMergePrintTicket()
{
    return s_isExecuteMergePrintTicket.load();
}

void SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(bool value)
{
    s_isExecuteMergePrintTicket.store(value);
}

}  // namespace Lumetra::ViewModels
