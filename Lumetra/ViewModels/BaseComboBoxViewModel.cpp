/*
 * Connects a combo box to a model's option list and selected option. SetInitProperty binds the
 * list, then the index, then the visibility; a user's choice is stored by SetSelectedIndex and
 * carried to the model by OptionSelectedChangedOperate, which may instead put the old index back.
 * ChangeOptionNoticeFromModel goes the other way and refreshes the index from the model. Two
 * fields link these steps: _mustChangeSelectedIndex remembers a refused index, and _tmpIsEnable
 * keeps the enabled state while the model works.
 */
#include "Lumetra/ViewModels/BaseComboBoxViewModel.h"

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/ViewModel/ObservableListModel.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Platform/Printing/PrintTicketOption.h"

namespace Lumetra::Base::ViewModel {

namespace {

// Numbered from above Qt::UserRole to stay clear of Qt's own roles. A new role needs a case in
// OptionData and a name in BindOptions.
enum OptionRole
{
    NameRole = Qt::UserRole + 1,
    DisplayNameRole,
    FontColorRole,
    FontFamilyRole,
    FontStyleRole,
    FontWeightRole,
    IsNotGrayOutRole,
    ImageSourceRole,
};

QVariant OptionData(const Model::LocalizedPrintTicketOption& option, int role)
{
    switch (role) {
    case NameRole:
        return QString::fromStdString(option.Name());
    case Qt::DisplayRole:
    case DisplayNameRole: {
        // The option is const here, so DisplayName is called on a copy.
        auto copy = option;
        return QString::fromStdString(copy.DisplayName());
    }
    case FontColorRole:
        return option.FontColor;
    case FontFamilyRole:
        return option.FontFamily ? QString::fromStdString(*option.FontFamily) : QString();
    case FontStyleRole:
        return static_cast<int>(option.FontStyle);
    case FontWeightRole:
        return static_cast<int>(option.FontWeight);
    case IsNotGrayOutRole:
        return option.IsNotGrayOut;
    case ImageSourceRole:
        return option.ImageSource() ? QString::fromStdString(*option.ImageSource()) : QString();
    default:
        return {};
    }
}

}  // namespace

BaseComboBoxViewModel::BaseComboBoxViewModel(QObject* parent) : BaseSelectionViewModel(parent) {}

BaseComboBoxViewModel::~BaseComboBoxViewModel() = default;

Model::BaseSelectionModel* BaseComboBoxViewModel::SelectionModel()
{
    return Model();
}

QAbstractItemModel* BaseComboBoxViewModel::OptionsModel() const
{
    return _optionsModel.get();
}

// Puts an adapter over the model's option list for the view. It is rebuilt only when Model()
// returns another object, and dropped when that is null.
void BaseComboBoxViewModel::BindOptions()
{
    Model::BaseComboBoxModel* model = Model();
    if (model == _options && _optionsModel) {
        return;  // the adapter follows the model's list by itself
    }
    // SetSelectedIndex checks its range against this pointer, so it has to be current before an
    // index is set.
    _options = model;
    if (model == nullptr) {
        _optionsModel.reset();
    } else {
        QHash<int, QByteArray> roles{{Qt::DisplayRole, "display"},     {NameRole, "name"},
                                     {DisplayNameRole, "displayName"}, {FontColorRole, "fontColor"},
                                     {FontFamilyRole, "fontFamily"},   {FontStyleRole, "fontStyle"},
                                     {FontWeightRole, "fontWeight"},   {IsNotGrayOutRole, "isNotGrayOut"},
                                     {ImageSourceRole, "imageSource"}};
        _optionsModel = ObservableListModel::Over<Model::LocalizedPrintTicketOption>(model->LocalizedOptions, roles,
                                                                                     &OptionData, nullptr);
    }
    OnPropertyChanged("Options");
}

void BaseComboBoxViewModel::SetSelectedIndex(const int& value)
{
    // With three options, 0 to 2 are accepted, while 3 and -1 leave the stored index alone and set
    // the flag. With no list bound, every value is refused.
    const int count = _options != nullptr ? _options->GetOptionsNum() : -1;
    if (value != -1 && _options != nullptr && value <= count - 1) {
        SetPropetyEverytime(_selectedIndex, value, "SelectedIndex");
    } else {
        _mustChangeSelectedIndex = true;
    }
}

DelegateCommand* BaseComboBoxViewModel::ComboBoxSelectionChangedCommand()
{
    if (_comboBoxSelectionChangedCommand == nullptr) {
        _comboBoxSelectionChangedCommand = new DelegateCommand([this] { OptionSelectedChanged(); });
        _comboBoxSelectionChangedCommand->setParent(this);
    }
    return _comboBoxSelectionChangedCommand;
}

void BaseComboBoxViewModel::SetInitProperty()
{
    if (!SupportedOrHidden()) {
        return;
    }
    auto* model = Model();
    SetHeader(QString::fromStdString(model->LocalizedFeatureName));
    // Must precede the index: until a list is bound, SetSelectedIndex refuses what it is given.
    BindOptions();
    SetSelectedIndex(model->SelectedIndex());
    SetIsVisible(model->GetOptionsNum() > 1);
    if (_isVisible) {
        SetIsEnable(true);
    }
}

void BaseComboBoxViewModel::OptionSelectedChanged()
{
    auto* model = Model();
    // Evaluated anew at each call, so the start line names the option before the change and the
    // end line the one after it.
    const auto selectedText = [&] {
        return model != nullptr && model->SelectedOption ? model->SelectedOption->Name() : std::string();
    };
    LogUi("BaseComboBoxViewModel.OptionSelectedChanged", FeatureKeyword() + ":" + selectedText() + " start");
    OptionSelectedChangedOperate(false);
    LogUi("BaseComboBoxViewModel.OptionSelectedChanged", FeatureKeyword() + ":" + selectedText() + " end");
}

void BaseComboBoxViewModel::OptionSelectedChangedOperate(bool isExclusiveDetach)
{
    auto* model = Model();
    if (model == nullptr) {
        return;
    }
    // Stays -1 when the model has no selected option; the two ways of putting the old index back
    // are then skipped and the index goes to ChangeOption.
    int prev = -1;
    if (model->SelectedOption) {
        // The model already has this index and no value was refused, so there is nothing to do.
        // This also ends the round when the index was just set from the model.
        if (_selectedIndex == model->SelectedIndex() && !_mustChangeSelectedIndex) {
            return;
        }
        prev = model->SelectedIndex();
        // A refused value left the stored index equal to the model's, but the view may show
        // something else. Storing the same index again raises the notice that brings the view
        // back: with index 2 stored and -1 refused, 2 is announced again.
        if (prev >= 0 && _selectedIndex == prev && _mustChangeSelectedIndex) {
            SetPropetyEverytime(_selectedIndex, prev, "SelectedIndex");
            _mustChangeSelectedIndex = false;
            return;
        }
    }
    _tmpIsEnable = _isEnable;
    SetIsEnable(false);
    // The stored index can lie outside the options, for instance -1 from StoreSelectedIndex or 4
    // after the list shrank to three. The model's index is put back and the model is not asked to
    // change.
    if (prev >= 0 && (_selectedIndex < 0 || _selectedIndex >= model->GetOptionsNum())) {
        SetPropetyEverytime(_selectedIndex, prev, "SelectedIndex");
        SetIsEnable(*_tmpIsEnable);
        _tmpIsEnable.reset();
        return;
    }
    Forget(model->ChangeOption(_selectedIndex, isExclusiveDetach), "BaseComboBoxViewModel.OptionSelectedChanged");
    // The earlier enabled state returns before the updates below, so the information item built
    // from them no longer depends on the kept value.
    SetIsEnable(_tmpIsEnable.value_or(false));
    _tmpIsEnable.reset();
    _mustChangeSelectedIndex = false;
    SendInformationAreaUpdate();
    ChangePrintProfileNoticeFromModel();
}

void BaseComboBoxViewModel::ChangeOptionNoticeFromModel()
{
    if (auto* model = Model()) {
        // Goes through the range check, so a model index of -1 leaves the shown index unchanged
        // and sets the flag.
        SetSelectedIndex(model->SelectedIndex());
    }
    // The information area is updated only off the thread pool; on a pool thread just the index is
    // refreshed.
    if (!IsThreadPoolContext()) {
        SendInformationAreaUpdate();
    }
}

void BaseComboBoxViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
    if (!IsThreadPoolContext()) {
        // The new state is passed explicitly, because GetInformationFeatureOptionItem without an
        // argument prefers a kept _tmpIsEnable.
        SendInformationAreaUpdate(_isEnable);
    }
}

InformationFeatureOptionItem BaseComboBoxViewModel::GetInformationFeatureOptionItem(std::optional<bool> isEnable)
{
    auto* model = Model();
    InformationFeatureOptionItem item;
    item.FeatureNodeName = FeatureKeyword();
    const bool enabled = isEnable ? *isEnable : _tmpIsEnable.value_or(_isEnable);
    const bool selected = model != nullptr && model->SelectedOption.has_value();
    // With default "Off", a selected "Off" is left out and a selected "On" is listed, unless the
    // feature is shown at its default too. A missing default compares as an empty name.
    item.IsVisible = _isVisible && enabled &&
                     (IsInformationAreaDefaultVisibleFeature() ||
                      (selected && model->SelectedOption->Name() != model->DefaultOption.value_or(std::string())));
    if (model == nullptr || !model->SupportFeature || !selected) {
        item.OptionNodeName = std::any();
        item.DisplayText.clear();
    } else {
        auto option = *model->SelectedOption;
        item.OptionNodeName = option.Name();
        item.DisplayText = option.DisplayName();
    }
    return item;
}

PrintProfileFeatureOptionItem BaseComboBoxViewModel::GetPrintProfileFeatureOptionItem(std::optional<bool>)
{
    return SelectedOptionProfileItem();
}

bool BaseComboBoxViewModel::IsApplicableViewModelFromHeader(const std::string& header)
{
    // Compares the localized header text, so it matches only after SetInitProperty has set the
    // header.
    auto* model = Model();
    return model != nullptr && model->SupportFeature && _header.toStdString() == header;
}

void BaseComboBoxViewModel::NoticeComboBoxKeyDown(VirtualKey key)
{
    LogUi("BaseComboBoxViewModel.NoticeComboBoxKeyDown", "start");
    auto* model = Model();
    // The highest index, at which Down stops: with three options it is 2. Up stops at 0, so the
    // selection does not wrap around.
    const int last = model != nullptr ? model->GetOptionsNum() - 1 : -1;
    if (key == VirtualKey::Down) {
        if (_selectedIndex != last) {
            SetSelectedIndex(_selectedIndex + 1);
            // Storing the index alone does not reach the model; this call hands it over in the
            // same way as the combo box's command.
            OptionSelectedChanged();
        }
    } else if (key == VirtualKey::Up) {
        if (_selectedIndex != 0) {
            SetSelectedIndex(_selectedIndex - 1);
            OptionSelectedChanged();
        }
    }
    LogUi("BaseComboBoxViewModel.NoticeComboBoxKeyDown", "end");
}

}  // namespace Lumetra::Base::ViewModel
