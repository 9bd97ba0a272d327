/*
 * Collects the option view models of one detail page and wires them to it. The constructor sorts a
 * flat list into typed holders, then subscribes to the page's events through those holders, so the
 * holders have to be filled first. Save and cancel wrap the base page's versions with the shared
 * two-sided steps, and leaving for another page cuts the subscriptions first.
 */
#include "Lumetra/ViewModels/DuplexBookletSettingPagesViewModel.h"

#include "Lumetra/Models/Messenger.h"
#include "Lumetra/ViewModels/DuplexBookletDetailViewModels.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"

namespace Lumetra::ViewModels {

DuplexBookletSettingPagesViewModel::DuplexBookletSettingPagesViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    SetDuplexBookletBindTypeViewModel(FirstOfType<ViewModels::DuplexBookletBindTypeViewModel>(viewModels));
    SetBookletPrintingMethodViewModel(FirstOfType<ViewModels::BookletPrintingMethodViewModel>(viewModels));
    SetDivideIntoSetsNumberViewModel(FirstOfType<ViewModels::DivideIntoSetsNumberViewModel>(viewModels));
    SetDuplexBookletOffsetViewModel(FirstOfType<ViewModels::DuplexBookletOffsetViewModel>(viewModels));
    SetDuplexBookletOffsetUnitViewModel(
        FirstOfType<ViewModels::DuplexBookletOffsetUnitViewModel>(viewModels));
    SetDuplexBookletOffsetNumberViewModel(
        FirstOfType<ViewModels::DuplexBookletOffsetNumberViewModel>(viewModels));

    Models::Messenger::GetInstance().Register<Models::BackButtonClickItem>(
        this, [this](const Models::BackButtonClickItem& item) { BackButtonClick(item); });

    // The sender is not used, and its type is left open so that one handler fits both number
    // boxes.
    const auto okEnable = [this](auto*, const Models::DisableOKApplyButton& record) {
        OKButtonEnableChangeFromViewModel(record);
    };
    // The holder is empty when the list has no such view model, and then there is nothing to
    // subscribe to.
    if (auto* viewModel = DivideIntoSetsNumberViewModel()) {
        _okEnableSubscriptions.Add(viewModel->OKButtonEnableChangeFromViewModel, okEnable);
    }
    if (auto* viewModel = DuplexBookletOffsetNumberViewModel()) {
        _okEnableSubscriptions.Add(viewModel->OKButtonEnableChangeFromViewModel, okEnable);
    }

    SetDetailPageBreadCrumb(PageText("Title", "BasicSettingPage"),
                            PageText("Title", "DuplexBookletSettingPage"));
}

DuplexBookletSettingPagesViewModel::~DuplexBookletSettingPagesViewModel() = default;

QString DuplexBookletSettingPagesViewModel::TitleText() const
{
    return QString::fromStdString(PageText("Title", "DuplexBookletSettingPage"));
}

void DuplexBookletSettingPagesViewModel::SaveButtonClick()
{
    // The two-sided steps run ahead of the base save but, in the cancel below, after the base
    // restore; swapping either order changes the state they work on.
    DuplexBookletDetailPageSteps::BeforeSave();
    BaseSettingPageViewModel::SaveButtonClick();
}

void DuplexBookletSettingPagesViewModel::CancelButtonClick()
{
    BaseSettingPageViewModel::CancelButtonClick();
    DuplexBookletDetailPageSteps::AfterCancel();
}

void DuplexBookletSettingPagesViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    // The handlers capture this page, so they are dropped before the move; the option view models
    // come from outside and could otherwise still call into it.
    _okEnableSubscriptions.RemoveAll();
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

} // namespace Lumetra::ViewModels
