#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"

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

}  // namespace Lumetra::ViewModels
