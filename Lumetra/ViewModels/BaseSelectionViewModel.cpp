/*
 * Holds what option-based view models have in common: it forwards defaults, profile values and
 * dependency setup to the model from SelectionModel(), and sends the current choice out as
 * Messenger messages. The items to send come from virtual getters, so a subclass decides their
 * contents while the sending stays here. A null model leads to no action, an empty name or a false
 * result.
 */
#include "Lumetra/ViewModels/BaseSelectionViewModel.h"

#include <exception>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseSelectionModel.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/Messenger.h"

namespace Lumetra::Base::ViewModel {

BaseSelectionViewModel::BaseSelectionViewModel(QObject* parent) : BaseViewModel(parent) {}

BaseSelectionViewModel::~BaseSelectionViewModel() = default;

// Gives an empty string when there is no model.
std::string BaseSelectionViewModel::FeatureKeyword() const
{
    auto* model = const_cast<BaseSelectionViewModel*>(this)->SelectionModel();
    return model != nullptr ? model->GetFeatureName() : std::string();
}

// True guarantees a model that is not null, so callers may use it unchecked. It does not show or
// enable anything in that case; the caller does that.
bool BaseSelectionViewModel::SupportedOrHidden()
{
    auto* model = SelectionModel();
    if (model == nullptr || !model->SupportFeature) {
        SetIsVisible(false);
        SetIsEnable(false);
        return false;
    }
    return true;
}

void BaseSelectionViewModel::ChangeToDefault()
{
    if (auto* model = SelectionModel()) {
        model->SetDefaultOption();
    }
}

void BaseSelectionViewModel::SetModelByProfile(const std::any& option)
{
    if (auto* model = SelectionModel()) {
        model->SetOption(option);
    }
}

void BaseSelectionViewModel::NoticeAllFeatureModelSet()
{
    try {
        if (auto* model = SelectionModel()) {
            model->SetDependFunc();
        }
    } catch (const std::exception& error) {
        LogUi(std::string(LogClassName()) + ".NoticeAllFeatureModelSet",
              "FeatureName:" + FeatureKeyword() + ", exception:" + error.what());
    }
}

bool BaseSelectionViewModel::IsApplicableViewModel(const std::string& featureName) const
{
    try {
        auto* model = const_cast<BaseSelectionViewModel*>(this)->SelectionModel();
        return model != nullptr && model->IsApplicableFeature(featureName);
    } catch (const std::exception& error) {
        LogUi(std::string(LogClassName()) + ".IsApplicableViewModel", error.what());
        // A model that throws counts as not applicable.
        return false;
    }
}

// Empty on purpose: a choice arrives by option name through another method, not as a raw value.
void BaseSelectionViewModel::NoticeValueChangedFromUI(const std::any&, const std::string&) {}

void BaseSelectionViewModel::ChangePrintProfileNoticeFromModel()
{
    // Virtual call: for a radio group it ends in SelectedOptionProfileItem below.
    const auto item = GetPrintProfileFeatureOptionItem();
    Models::Messenger::GetInstance().Send(
        Models::PrintProfileFeatureOptionUpdate{item.FeatureNodeName, item.OptionNodeName, item.DisplayText});
}

// Without a supported, selected option the item still names its feature, with an empty display
// text, so the receiver can tell whose entry is blank.
PrintProfileFeatureOptionItem BaseSelectionViewModel::SelectedOptionProfileItem()
{
    auto* model = SelectionModel();
    PrintProfileFeatureOptionItem item;
    item.FeatureNodeName = FeatureKeyword();
    if (model == nullptr || !model->SupportFeature || !model->SelectedOption) {
        item.DisplayText = std::string();
        return item;
    }
    auto option = *model->SelectedOption;
    item.OptionNodeName = option.Name();
    item.DisplayText = option.DisplayName();
    return item;
}

// An absent isEnable leaves the choice to the getter; the radio group then uses its stored enabled
// state.
void BaseSelectionViewModel::SendInformationAreaUpdate(std::optional<bool> isEnable)
{
    const auto item = GetInformationFeatureOptionItem(isEnable);
    // The values are matched by position, so their order must follow the message's fields.
    Models::Messenger::GetInstance().Send(Models::InformationAreaFeatureOptionUpdate{
        item.FeatureNodeName, item.OptionNodeName, item.DisplayText, item.IsVisible});
}

}  // namespace Lumetra::Base::ViewModel
