/*
 * Lets a radio group pick one of a feature's options, with the model as the sole holder of the
 * selection. A click runs the command and a key press goes through NoticeRadioButtonKeyDown; both
 * reach RadioButtonSelectedChanged, which changes the model and then sends the information area
 * and print profile updates. The view is told to reread the options through the "OptionNames"
 * property change.
 */
#include "Lumetra/ViewModels/BaseRadioButtonViewModel.h"

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"

namespace Lumetra::Base::ViewModel {

BaseRadioButtonViewModel::BaseRadioButtonViewModel(QObject* parent) : BaseSelectionViewModel(parent) {}

BaseRadioButtonViewModel::~BaseRadioButtonViewModel() = default;

Model::BaseSelectionModel* BaseRadioButtonViewModel::SelectionModel()
{
    return Model();
}

// Creates the command on first use and returns the same one afterwards.
DelegateCommandT<QString>* BaseRadioButtonViewModel::RadioButtonCheckedCommand()
{
    if (_radioButtonCheckedCommand == nullptr) {
        _radioButtonCheckedCommand = new DelegateCommandT<QString>(
            [this](const QString& name) {
                // A null QString becomes nullopt, which RadioButtonSelectedChanged ignores; an
                // empty but non-null string is still passed on as a name.
                RadioButtonSelectedChanged(name.isNull() ? std::nullopt : std::optional(name.toStdString()));
            },
            [this](const QString&) { return _commandCanExecute; });
        // Makes this object the Qt parent, which deletes the command along with it.
        _radioButtonCheckedCommand->setParent(this);
        connect(_radioButtonCheckedCommand, &DelegateCommandBase::CanExecuteChanged, this,
                [this] { OnPropertyChanged("RadioButtonCheckedCommand"); });
    }
    return _radioButtonCheckedCommand;
}

QStringList BaseRadioButtonViewModel::OptionNames()
{
    QStringList names;
    if (auto* model = Model()) {
        for (const auto& option : model->Options()) {
            names.append(QString::fromStdString(option.Name()));
        }
    }
    return names;
}

// Runs over the options in the same order as OptionNames, so equal indexes in the two lists mean
// the same option.
QStringList BaseRadioButtonViewModel::OptionDisplayNames()
{
    QStringList names;
    if (auto* model = Model()) {
        for (auto option : model->Options()) {
            names.append(QString::fromStdString(option.DisplayName()));
        }
    }
    return names;
}

QString BaseRadioButtonViewModel::SelectedOptionName()
{
    auto* model = Model();
    // A null string stands for "nothing selected", which the command in turn treats as no choice.
    return model != nullptr && model->SelectedOption ? QString::fromStdString(model->SelectedOption->Name())
                                                     : QString();
}

void BaseRadioButtonViewModel::SetInitProperty()
{
    if (!SupportedOrHidden()) {
        return;
    }
    auto* model = Model();
    SetHeader(QString::fromStdString(model->LocalizedFeatureName));
    OnPropertyChanged("OptionNames");
    // A single option leaves nothing to choose, so the group is hidden; its enabled state then
    // stays as it was.
    SetIsVisible(model->GetOptionsNum() > 1);
    if (_isVisible) {
        SetIsEnable(true);
    }
}

void BaseRadioButtonViewModel::RadioButtonSelectedChanged(const std::optional<std::string>& optionName)
{
    LogUi("BaseRadioButtonViewModel.RadioButtonSelectedChanged", "start");
    auto* model = Model();
    // Choosing the current option again ends here, so it causes no model change and no messages.
    if (model == nullptr || !optionName || (model->SelectedOption && model->SelectedOption->Name() == *optionName)) {
        return;
    }
    // The command's predicate reads this flag, so each flip needs its own RaiseCanExecuteChanged
    // for the view to notice.
    _commandCanExecute = false;
    RadioButtonCheckedCommand()->RaiseCanExecuteChanged();
    Forget(model->ChangeOption(*optionName), "BaseRadioButtonViewModel.RadioButtonSelectedChanged");
    _commandCanExecute = true;
    RadioButtonCheckedCommand()->RaiseCanExecuteChanged();
    SendInformationAreaUpdate();
    ChangePrintProfileNoticeFromModel();
    // The view then rereads the selection from the model, so the group shows what the model holds
    // rather than what was clicked.
    OnPropertyChanged("OptionNames");
    LogUi("BaseRadioButtonViewModel.RadioButtonSelectedChanged", "end");
}

void BaseRadioButtonViewModel::ChangeOptionNoticeFromModel()
{
    OnPropertyChanged("OptionNames");
    SendInformationAreaUpdate();
}

void BaseRadioButtonViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
    // Passes the field as it stands after the setter, not the argument.
    SendInformationAreaUpdate(_isEnable);
}

InformationFeatureOptionItem BaseRadioButtonViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto* model = Model();
    InformationFeatureOptionItem item;
    item.FeatureNodeName = FeatureKeyword();
    // With no model, no support or no selection, the item carries just the feature name and is
    // marked invisible.
    if (model == nullptr || !model->SupportFeature || !model->SelectedOption) {
        item.IsVisible = false;
        return item;
    }
    // A given argument wins over the stored state, so a caller can report an enabled state of its
    // own.
    const bool enabled = isEnable.value_or(_isEnable);
    auto option = *model->SelectedOption;
    // Unless the feature is shown by default, an option appears only when it differs from the
    // default. With default "Off", a selected "On" is shown and "Off" is not; with no default
    // option known, nothing is.
    item.IsVisible =
        _isVisible && enabled &&
        (IsInformationAreaDefaultVisibleFeature() || (model->DefaultOption && option.Name() != *model->DefaultOption));
    item.OptionNodeName = option.Name();
    item.DisplayText = option.DisplayName();
    return item;
}

PrintProfileFeatureOptionItem BaseRadioButtonViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    return SelectedOptionProfileItem();
}

void BaseRadioButtonViewModel::NoticeRadioButtonKeyDown(VirtualKey, const std::string& content)
{
    LogUi("BaseRadioButtonViewModel.NoticeRadioButtonKeyDown", "start");
    if (auto* model = Model()) {
        for (auto option : model->Options()) {
            // The key event brings the button's caption, so the display name is matched and the
            // internal name passed on. If two options share a caption, the first one wins.
            if (option.DisplayName() == content) {
                RadioButtonSelectedChanged(option.Name());
                break;
            }
        }
    }
    LogUi("BaseRadioButtonViewModel.NoticeRadioButtonKeyDown", "end");
}

}  // namespace Lumetra::Base::ViewModel
