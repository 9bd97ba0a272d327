#pragma once

// The tab of the trays ("InputOutputBinSettingPage"): input and output tray,
// stapling, jog offset and mailbox-full avoidance. Created anew for each visit.
// QtCore.

#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::ViewModels {

class InputBinViewModel;
class OutputBinViewModel;
class StapleViewModel;
class JogOffsetViewModel;
class AvoidMailBoxFullViewModel;

class InputOutputBinSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(InputBinViewModel, InputBinViewModel)
    LUMETRA_OPTION_HOLDER(OutputBinViewModel, OutputBinViewModel)
    LUMETRA_OPTION_HOLDER(StapleViewModel, StapleViewModel)
    LUMETRA_OPTION_HOLDER(JogOffsetViewModel, JogOffsetViewModel)
    LUMETRA_OPTION_HOLDER(AvoidMailBoxFullViewModel, AvoidMailBoxFullViewModel)

  public:
    explicit InputOutputBinSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~InputOutputBinSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "InputOutputBinSettingPage"; }
    std::string GetBackPageName() override { return ""; }
    static bool IsExecuteMergePrintTicketTab() { return false; }
};

} // namespace Lumetra::ViewModels
