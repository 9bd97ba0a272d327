#pragma once

// The view model of a combo box over a feature's options. QtCore.

#include <QtCore/QAbstractItemModel>

#include <memory>
#include <optional>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/ViewModels/BaseSelectionViewModel.h"

namespace Lumetra::Base::Model {
class BaseComboBoxModel;
}

namespace Lumetra::Base::ViewModel {

class ObservableListModel;

class BaseComboBoxViewModel : public BaseSelectionViewModel, public IComboBoxKeyTarget
{
    Q_OBJECT
    Q_PROPERTY(QString Header READ Header WRITE SetHeader NOTIFY HeaderChanged)
    Q_PROPERTY(QAbstractItemModel* Options READ OptionsModel NOTIFY OptionsChanged)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex NOTIFY SelectedIndexChanged)
    Q_PROPERTY(QObject* ComboBoxSelectionChangedCommand READ ComboBoxSelectionChangedCommand CONSTANT)

public:
    explicit BaseComboBoxViewModel(QObject* parent = nullptr);
    ~BaseComboBoxViewModel() override;

    virtual Model::BaseComboBoxModel* Model() = 0;
    Model::BaseSelectionModel* SelectionModel() override;
    // True when the feature shows in the information area also at its default.
    virtual bool IsInformationAreaDefaultVisibleFeature() = 0;

    const QString& Header() const { return _header; }
    void SetHeader(const QString& value) { SetProperty(_header, value, "Header"); }
    QAbstractItemModel* OptionsModel() const;
    int SelectedIndex() const { return _selectedIndex; }
    // Refuses -1 and an index past the options (remembered for the next pass).
    virtual void SetSelectedIndex(const int& value);
    DelegateCommand* ComboBoxSelectionChangedCommand();

    virtual void SetInitProperty();
    virtual void OptionSelectedChanged();
    virtual void OptionSelectedChangedOperate(bool isExclusiveDetach);
    void ChangeOptionNoticeFromModel() override;
    void ChangeEnableProperty(bool isEnable) final;
    InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;

    bool IsApplicableViewModelFromHeader(const std::string& header) override;
    void NoticeComboBoxKeyDown(VirtualKey key) override;

Q_SIGNALS:
    void HeaderChanged();
    void OptionsChanged();
    void SelectedIndexChanged();

protected:
    const char* LogClassName() const override { return "BaseComboBoxViewModel"; }
    // Stores the index as it is (also -1), raising "SelectedIndex": for lists
    // whose own rule decides which values to keep.
    void StoreSelectedIndex(int value) { SetPropetyEverytime(_selectedIndex, value, "SelectedIndex"); }
    // The enabled state while the model works: the state kept for then, else IsEnable.
    bool EffectiveIsEnable() const { return _tmpIsEnable.value_or(_isEnable); }

private:
    void BindOptions();

    DelegateCommand* _comboBoxSelectionChangedCommand = nullptr;
    QString _header;
    bool _mustChangeSelectedIndex = false;
    Model::BaseComboBoxModel* _options = nullptr;  // whose list the adapter shows
    std::unique_ptr<ObservableListModel> _optionsModel;
    int _selectedIndex = 0;
    std::optional<bool> _tmpIsEnable;
};

}  // namespace Lumetra::Base::ViewModel
