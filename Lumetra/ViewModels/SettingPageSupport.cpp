/*
 * Stateless helpers for the setting pages: list filtering and text lookup just return values,
 * while the breadcrumb and the Cancel question act on process-wide objects.
 */
#include "Lumetra/ViewModels/SettingPageSupport.h"

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

std::vector<Base::ViewModel::IViewModel*>
PresentViewModels(const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    // Copies pointers only; duplicates stay, and an empty or all-null list gives an empty result.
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
    // Asked anew on each call, so the variant follows the ticket's current state.
    const bool isInk = Models::PrintTicket::GetInstance().IsInkModel();
    return Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(map, key, isInk);
}

void SetDetailPageBreadCrumb(const std::string& parentTitle, const std::string& ownTitle)
{
    Base::ViewModel::BaseSettingPageViewModel::BreadCrumbItems().Reset(
        {{parentTitle, true}, {ownTitle, false}});
}

// Parameters are taken by value so that they outlive the suspension; whatever the callbacks
// capture by reference or pointer must still exist when the answer arrives.
Base::Task<> AskCancelQuestion(std::string logPoint, bool canSave, int saveKind, int invalidKind,
                               std::function<void()> save, std::function<void()> discard)
{
    auto* dialogs = SettingsWindowServices::Process().Dialogs;
    if (dialogs == nullptr) {
        co_return;
    }
    Base::ContentDialogResult answer = Base::ContentDialogResult::None;
    try {
        answer = co_await dialogs->ShowUserDefinedWarningAsync(canSave ? saveKind : invalidKind, std::string());
    } catch (const std::exception& error) {
        // Only the dialog call is guarded; exceptions from save or discard are not caught here.
        Base::LogUi(logPoint, error.what());
        co_return;
    }
    const bool primary = answer == Base::ContentDialogResult::Primary;
    // An answer of None therefore runs discard when canSave is true, but neither callback when it
    // is false.
    if (canSave) {
        primary ? save() : discard();
    } else if (primary) {
        discard();
    }
}

} // namespace Lumetra::ViewModels
