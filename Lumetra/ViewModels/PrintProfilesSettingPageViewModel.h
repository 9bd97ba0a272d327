#pragma once

// The Print Profiles tab ("PrintProfilesSettingPage"): its place in the window's
// navigation. A tab: no page to go back to, and showing it does not merge the
// ticket. QtCore.

#include <string>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"

namespace Lumetra::ViewModels {

class PrintProfilesSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT

  public:
    PrintProfilesSettingPageViewModel();
    ~PrintProfilesSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "PrintProfilesSettingPage"; }
    std::string GetBackPageName() override { return ""; }
    static bool IsExecuteMergePrintTicketTab() { return false; }
};

} // namespace Lumetra::ViewModels
