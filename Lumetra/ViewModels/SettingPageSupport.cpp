#include "Lumetra/ViewModels/SettingPageSupport.h"

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

std::vector<Base::ViewModel::IViewModel*>
PresentViewModels(const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    std::vector<Base::ViewModel::IViewModel*> present;
    for (Base::ViewModel::IViewModel* viewModel : viewModels) {
        if (viewModel != nullptr) {
            present.push_back(viewModel);
        }
    }
    return present;
}

std::string PageText(std::string_view map, std::string_view key)
{
    return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
}

std::string PageTextForModelType(std::string_view map, std::string_view key)
{
    const bool isInk = Models::PrintTicket::GetInstance().IsInkModel();
    return Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(map, key, isInk);
}

void SetDetailPageBreadCrumb(const std::string& parentTitle, const std::string& ownTitle)
{
    Base::ViewModel::BaseSettingPageViewModel::BreadCrumbItems().Reset(
        {{parentTitle, true}, {ownTitle, false}});
}

} // namespace Lumetra::ViewModels
