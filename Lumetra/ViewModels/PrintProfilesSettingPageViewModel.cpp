#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"

namespace Lumetra::ViewModels {

PrintProfilesSettingPageViewModel::PrintProfilesSettingPageViewModel() = default;

PrintProfilesSettingPageViewModel::~PrintProfilesSettingPageViewModel() = default;

} // namespace Lumetra::ViewModels
