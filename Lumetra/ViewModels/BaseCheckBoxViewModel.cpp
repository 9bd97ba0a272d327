/*
 * Keeps a check box and its two-option model in step. SetInitProperty fills the text, the tick and
 * the visibility from the model; a click or key press then carries _isChecked to the model, and
 * ChangeOptionNoticeFromModel brings the model's state back. While the model works the box is
 * disabled, and _tmpIsEnable holds the earlier state so that the information area does not take
 * the feature for a disabled one.
 */
#include "Lumetra/ViewModels/BaseCheckBoxViewModel.h"

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseCheckBoxModel.h"

namespace Lumetra::Base::ViewModel {

BaseCheckBoxViewModel::BaseCheckBoxViewModel(QObject* parent) : BaseSelectionViewModel(parent) {}

BaseCheckBoxViewModel::~BaseCheckBoxViewModel() = default;

Model::BaseSelectionModel* BaseCheckBoxViewModel::SelectionModel()
{
    return Model();
}

DelegateCommand* BaseCheckBoxViewModel::CheckBoxClickedCommand()
{
    // Created at the first read and kept, as the property is CONSTANT; the parent deletes it
    // together with this object.
    if (_checkBoxClickedCommand == nullptr) {
        _checkBoxClickedCommand = new DelegateCommand([this] { CheckBoxClicked(); });
        _checkBoxClickedCommand->setParent(this);
    }
    return _checkBoxClickedCommand;
}

void BaseCheckBoxViewModel::SetInitProperty()
{
    if (!SupportedOrHidden()) {
        return;
    }
    auto* model = Model();
    SetContent(QString::fromStdString(model->LocalizedFeatureName));
    SetIsChecked(model->IsChecked());
    // A single option leaves nothing to choose, so the box is hidden; with two it is shown.
    SetIsVisible(model->Options().size() > 1);
    if (_isVisible) {
        SetIsEnable(true);
    }
}

void BaseCheckBoxViewModel::CheckBoxClicked()
{
    // Cuts the namespaces off the class name, leaving what follows the last colon. Without a
    // colon, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    const std::string log =
        std::string(metaObject()->className()).substr(std::string(metaObject()->className()).rfind(':') + 1) +
        ".CheckBoxClicked";
    LogUi(log, "start");
    auto* model = Model();
    // Equal states mean that there is nothing to send, as when the tick was set from the model.
    if (model == nullptr || _isChecked == model->IsChecked()) {
        return;
    }
    // Must be saved before the box is disabled, or the state restored below would be false.
    _tmpIsEnable = _isEnable;
    SetIsEnable(false);
    Forget(model->IsCheckedChanged(_isChecked, false), "BaseCheckBoxViewModel.CheckBoxClicked");
    SetIsEnable(_tmpIsEnable.value_or(false));
    _tmpIsEnable.reset();
    LogUi(log, "end");
}

void BaseCheckBoxViewModel::ChangeOptionNoticeFromModel()
{
    if (auto* model = Model()) {
        SetIsChecked(model->IsChecked());
    }
    SendInformationAreaUpdate();
}

void BaseCheckBoxViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
    SendInformationAreaUpdate(_isEnable);
}

InformationFeatureOptionItem BaseCheckBoxViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto* model = Model();
    InformationFeatureOptionItem item;
    item.FeatureNodeName = FeatureKeyword();
    // An explicit argument wins, then the state kept during a change, and last the present state,
    // which here also needs the box to be visible.
    const bool enabled = isEnable ? *isEnable : _tmpIsEnable.value_or(_isEnable && _isVisible);
    const bool checked = model != nullptr && model->IsChecked();
    item.IsVisible = model != nullptr && model->SupportFeature && enabled && checked;
    item.OptionNodeName = checked;
    item.DisplayText = _content.toStdString();
    return item;
}

PrintProfileFeatureOptionItem BaseCheckBoxViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    auto* model = Model();
    PrintProfileFeatureOptionItem item;
    item.FeatureNodeName = FeatureKeyword();
    item.DisplayText = _content.toStdString();
    std::optional<Model::LocalizedPrintTicketOption> option;
    if (model != nullptr && model->SupportFeature) {
        const std::any selected = model->GetSelectedOption();
        // The pointer form of any_cast gives null instead of throwing when the value has another
        // type; the item then carries the tick as a bool rather than an option name.
        if (const auto* entry = std::any_cast<Model::LocalizedPrintTicketOption>(&selected)) {
            option = *entry;
        }
    }
    if (!option) {
        item.OptionNodeName = model != nullptr && model->IsChecked();
    } else {
        item.OptionNodeName = option->Name();
    }
    return item;
}

bool BaseCheckBoxViewModel::IsApplicableViewModelFromHeader(const std::string& content)
{
    auto* model = Model();
    return model != nullptr && model->SupportFeature && _content.toStdString() == content;
}

void BaseCheckBoxViewModel::NoticeCheckBoxKeyDown()
{
    LogUi("BaseCheckBoxViewModel.NoticeCheckBoxKeyDown", "start");
    // A key press does not flip the tick by itself, so it is flipped here first; otherwise
    // CheckBoxClicked would find it equal to the model's and return.
    SetIsChecked(!_isChecked);
    CheckBoxClicked();
    LogUi("BaseCheckBoxViewModel.NoticeCheckBoxKeyDown", "end");
}

}  // namespace Lumetra::Base::ViewModel
