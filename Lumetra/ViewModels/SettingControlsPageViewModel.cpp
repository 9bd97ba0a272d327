#include "Lumetra/ViewModels/SettingControlsPageViewModel.h"

#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/CopiesCollate.h"
#include "Lumetra/Models/SecurePrint.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/BaseCheckBoxViewModel.h"
#include "Lumetra/ViewModels/BaseComboBoxViewModel.h"
#include "Lumetra/ViewModels/BaseNumberTextBoxViewModel.h"
#include "Lumetra/ViewModels/BasePasswordBoxViewModel.h"
#include "Lumetra/ViewModels/BaseRadioButtonViewModel.h"
#include "Lumetra/ViewModels/BaseSliderViewModel.h"

namespace Lumetra::ViewModels {

namespace {

namespace VM = Base::ViewModel;
namespace BM = Base::Model;

// Each control view model serves one feature model of the container and
// initialises it from the session's ticket when the page is built.
template <class M> M* Service()
{
    return Models::ServiceLocator::Instance().GetService<M>();
}

template <class M> class ComboBoxViewModel final : public VM::BaseComboBoxViewModel
{
  public:
    BM::BaseComboBoxModel* Model() override { return Service<M>(); }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
};

template <class M> class CheckBoxViewModel final : public VM::BaseCheckBoxViewModel
{
  public:
    BM::BaseCheckBoxModel* Model() override { return Service<M>(); }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
};

// A radio button is found by its option's display name.
template <class M> class RadioButtonViewModel final : public VM::BaseRadioButtonViewModel
{
  public:
    BM::BaseRadioButtonModel* Model() override { return Service<M>(); }
    bool IsApplicableViewModelFromHeader(const std::string& content) override
    {
        for (auto option : Service<M>()->Options()) {
            if (option.DisplayName() == content) {
                return true;
            }
        }
        return false;
    }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
};

template <class M> class NumberTextBoxViewModel final : public VM::BaseNumberTextBoxViewModel
{
  public:
    BM::BaseNumberTextBoxModel* Model() override { return Service<M>(); }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
};

// A signed level from its minimum to its maximum, one tick per step.
template <class M> class SliderTextViewModel final : public VM::BaseSliderTextViewModel
{
  public:
    BM::BaseSliderTextModel* Model() override { return Service<M>(); }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    int GetTickNum() override { return 21; }
    bool IsSignApplied() override { return true; }
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
};

class PasswordBoxViewModel final : public VM::BasePasswordBoxViewModel,
                                   public Models::IPINPrintPassErrorDisplay
{
  public:
    BM::BasePasswordBoxModel* Model() override { return Service<Models::PINPrintPass>(); }
    // The OK button's PIN message belongs to the window's buttons, which this
    // page does not have.
    void ShowSecureInvalidMessageForOKButton() override {}
    void ChangeErrorMessageVisibility() override {}
    void NoticeOnNavigatedTo() override
    {
        Model()->InitModel(this);
        SetInitProperty();
    }
};

} // namespace

template <class ViewModel> ViewModel* SettingControlsPageViewModel::Add(std::unique_ptr<ViewModel> viewModel)
{
    ViewModel* added = viewModel.get();
    ControlInterfaces.push_back(added);
    _controls.push_back(std::move(viewModel));
    return added;
}

SettingControlsPageViewModel::SettingControlsPageViewModel()
{
    _outputColor = Add(std::make_unique<ComboBoxViewModel<Models::OutputColor>>());
    _collate = Add(std::make_unique<CheckBoxViewModel<Models::Collate>>());
    _orientation = Add(std::make_unique<RadioButtonViewModel<Models::Orientation>>());
    _copies = Add(std::make_unique<NumberTextBoxViewModel<Models::Copies>>());
    _brightness = Add(std::make_unique<SliderTextViewModel<Models::Brightness>>());
    _pinPrint = Add(std::make_unique<CheckBoxViewModel<Models::PINPrint>>());
    _pinPrintPass = Add(std::make_unique<PasswordBoxViewModel>());
    for (VM::IViewModel* control : ControlInterfaces) {
        control->NoticeOnNavigatedTo();
    }
    for (VM::IViewModel* control : ControlInterfaces) {
        control->NoticeAllFeatureModelSet();
    }
}

SettingControlsPageViewModel::~SettingControlsPageViewModel() = default;

} // namespace Lumetra::ViewModels
