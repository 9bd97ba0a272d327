/*
 * Builds the Advanced page from a list of view models and works out once, in the constructor,
 * whether its graphics button shows and what it is called. The controls come from the list passed
 * in, while the button is decided from view models looked up in the service locator. Detail
 * requests raised by four of the controls come back to MoveDetailSettingPage, which drops the
 * subscriptions before the base class changes page. DefaultButtonClick lets the base class reset
 * first and then records the secure print values as the new starting point.
 */
#include "Lumetra/ViewModels/AdvancedSettingPageViewModel.h"

#include "Lumetra/Models/SecurePrint.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Lumetra/ViewModels/BinOptionViewModels.h"
#include "Lumetra/ViewModels/SecurePrintViewModels.h"
#include "Lumetra/ViewModels/SliderOptionViewModels.h"

namespace Lumetra::ViewModels {

namespace {

template <class T> T* Shared()
{
    return Models::ServiceLocator::Instance().GetService<T>();
}

template <class T> bool IsShown(T* viewModel)
{
    // A null view model counts as not shown, so callers can pass the result of Shared without a
    // test of their own.
    return viewModel != nullptr && viewModel->IsVisible();
}

template <class T> QString HeaderOf(T* viewModel)
{
    return viewModel != nullptr ? viewModel->Header() : QString();
}

// Makes the model's current option its initial one. A null model, or one whose feature is not
// supported, is left as it is.
template <class M> void KeepAsInitial()
{
    auto* model = Shared<M>();
    if (model != nullptr && model->SupportFeature) {
        model->SetInitOptionToCurrentOption();
    }
}

} // namespace

AdvancedSettingPageViewModel::AdvancedSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    SetWatermarkViewModel(FirstOfType<ViewModels::WatermarkViewModel>(viewModels));
    SetHeaderFooterViewModel(FirstOfType<ViewModels::HeaderFooterViewModel>(viewModels));
    SetTonerSaveModeViewModel(FirstOfType<ViewModels::TonerSaveModeViewModel>(viewModels));
    SetPINPrintViewModel(FirstOfType<ViewModels::PINPrintViewModel>(viewModels));
    SetPINPrintPassViewModel(FirstOfType<ViewModels::PINPrintPassViewModel>(viewModels));
    SetDocumentTypeViewModel(FirstOfType<ViewModels::DocumentTypeViewModel>(viewModels));
    SetAvoidMailBoxFullViewModel(FirstOfType<ViewModels::AvoidMailBoxFullViewModel>(viewModels));

    // The first parameter is generic because the four view model types share this one handler;
    // only the page name is used.
    const auto moveDetail = [this](auto*, const std::string& pageName) { MoveDetailSettingPage(pageName); };
    if (auto* viewModel = WatermarkViewModel()) {
        _subscriptions.Add(viewModel->MoveDetailSettingPageFromViewModel, moveDetail);
    }
    if (auto* viewModel = HeaderFooterViewModel()) {
        _subscriptions.Add(viewModel->MoveDetailSettingPageFromViewModel, moveDetail);
    }
    if (auto* viewModel = PINPrintViewModel()) {
        _subscriptions.Add(viewModel->MoveDetailSettingPageFromViewModel, moveDetail);
    }
    if (auto* viewModel = DocumentTypeViewModel()) {
        _subscriptions.Add(viewModel->MoveDetailSettingPageFromViewModel, moveDetail);
    }

    // Both properties fed from here are CONSTANT, so their values must be settled before the
    // constructor ends.
    auto* brightness = Shared<BrightnessViewModel>();
    auto* contrast = Shared<ContrastViewModel>();
    if (IsShown(Shared<ViewModels::DocumentTypeViewModel>())) {
        _brightnessContrastButtonIsVisible = false;
    } else {
        _brightnessContrastButtonIsVisible = IsShown(brightness) || IsShown(contrast) ||
                                             IsShown(Shared<ImproveGrayColorViewModel>()) ||
                                             IsShown(Shared<EnhanceBlackPrintingViewModel>());
    }
    // A null view model gives an empty half but the slash stays: with no brightness and a contrast
    // header "Contrast" the text is "/Contrast".
    _brightnessContrastHeader = HeaderOf(brightness) + QStringLiteral("/") + HeaderOf(contrast);
}

AdvancedSettingPageViewModel::~AdvancedSettingPageViewModel() = default;

void AdvancedSettingPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    // This must come before the base call: the handlers capture this page, and it should not
    // answer further detail requests once navigation starts.
    _subscriptions.RemoveAll();
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

void AdvancedSettingPageViewModel::DefaultButtonClick()
{
    // The reset has to run first, because the lines below record whatever option is current at
    // that moment.
    BaseSettingPageViewModel::DefaultButtonClick();
    KeepAsInitial<Models::PINPrint>();
    KeepAsInitial<Models::PINPrintPass>();
}

} // namespace Lumetra::ViewModels
