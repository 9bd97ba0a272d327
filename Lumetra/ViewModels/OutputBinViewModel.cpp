#include "Lumetra/Base/Task.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/BinOptionViewModels.h"

namespace Lumetra::ViewModels {

namespace {

constexpr const char* kSeparateFinisherTray = "SFoutput";

// Re-applies a checked box's state to the model, which checks it against the
// tray now chosen.
Base::Task<> ReapplyChecked(Base::Model::BaseCheckBoxModel* model)
{
    if (model != nullptr && model->IsChecked()) {
        co_await model->IsCheckedChanged(true, true);
    }
}

// The tray goes to the model without its own conflict check; the boxes that
// depend on the tray follow, then the conflicts are resolved.
Base::Task<> ChooseSeparateFinisherTray(OutputBinViewModel* viewModel)
{
    viewModel->OptionSelectedChangedOperate(true);
    auto& container = Models::ServiceLocator::Instance();
    co_await ReapplyChecked(container.GetService<Models::JogOffset>());
    co_await ReapplyChecked(container.GetService<Models::Staple>());
    if (auto* exclusive = container.GetService<Models::Exclusive>()) {
        co_await exclusive->CommitResolveInvalidCombinations();
    }
}

} // namespace

void OutputBinViewModel::OptionSelectedChanged()
{
    const int index = SelectedIndex();
    const bool isSeparateFinisher =
        m_model != nullptr && index >= 0 && index < m_model->GetOptionsNum() &&
        m_model->LocalizedOptions[static_cast<std::size_t>(index)].Name() == kSeparateFinisherTray;
    if (!isSeparateFinisher) {
        OptionSelectedChangedOperate(false);
        return;
    }
    Base::Forget(ChooseSeparateFinisherTray(this), "OutputBinViewModel.OptionSelectedChanged");
}

} // namespace Lumetra::ViewModels
