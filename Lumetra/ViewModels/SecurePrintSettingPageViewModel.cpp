/*
 * Assembles the secure-print detail page from the view models it is handed. It picks the check box
 * and the PIN box out of the list by type, answers the window's Back message, and passes the PIN
 * box's validity reports on to the OK button. Leaving through MoveDetailSettingPage ends those
 * reports.
 */
#include "Lumetra/ViewModels/SecurePrintSettingPageViewModel.h"

#include "Lumetra/Models/Messenger.h"
#include "Lumetra/ViewModels/SecurePrintViewModels.h"

namespace Lumetra::ViewModels {

SecurePrintSettingPageViewModel::SecurePrintSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    SetPINPrintViewModel(FirstOfType<ViewModels::PINPrintViewModel>(viewModels));
    SetPINPrintPassViewModel(FirstOfType<ViewModels::PINPrintPassViewModel>(viewModels));

    Models::Messenger::GetInstance().Register<Models::BackButtonClickItem>(
        this, [this](const Models::BackButtonClickItem& item) { BackButtonClick(item); });

    if (auto* viewModel = PINPrintPassViewModel()) {
        _okEnableSubscriptions.Add(viewModel->OKButtonEnableChangeFromViewModel,
                                   [this](auto*, const Models::DisableOKApplyButton& record) {
                                       OKButtonEnableChangeFromViewModel(record);
                                   });
    }

    SetDetailPageBreadCrumb(PageText("Title", "AdvancedSettingPage"), PageText("JobPasscode", "JobPasscode"));
}

SecurePrintSettingPageViewModel::~SecurePrintSettingPageViewModel() = default;

QString SecurePrintSettingPageViewModel::TitleText() const
{
    return QString::fromStdString(PageText("JobPasscode", "JobPasscode"));
}

void SecurePrintSettingPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    // The subscription goes before the base class moves on, so a report the PIN box raises during
    // or after the move no longer reaches this page's OK handling.
    _okEnableSubscriptions.RemoveAll();
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

} // namespace Lumetra::ViewModels
