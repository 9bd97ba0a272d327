/*
 * Declares an abstract radio group view model that gives a view two parallel option lists, the
 * selected name and one command for changing it. The selection itself is not stored here but read
 * from the model each time; the private state is just the command, its permission flag and the
 * header.
 */
#pragma once

// The view model of a group of radio buttons over a feature's options. QtCore.

#include <QtCore/QStringList>

#include <optional>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/ViewModels/BaseSelectionViewModel.h"

namespace Lumetra::Base::Model {
class BaseRadioButtonModel;
}

namespace Lumetra::Base::ViewModel {

class BaseRadioButtonViewModel : public BaseSelectionViewModel, public IRadioButtonKeyTarget
{
    Q_OBJECT
    Q_PROPERTY(QString Header READ Header WRITE SetHeader NOTIFY HeaderChanged)
    Q_PROPERTY(
        QObject* RadioButtonCheckedCommand READ RadioButtonCheckedCommand NOTIFY RadioButtonCheckedCommandChanged)
    // The options as the group draws them (names, display names) and the
    // selected option's name; the view reads them, the command writes.
    Q_PROPERTY(QStringList OptionNames READ OptionNames NOTIFY OptionsChanged)
    Q_PROPERTY(QStringList OptionDisplayNames READ OptionDisplayNames NOTIFY OptionsChanged)
    Q_PROPERTY(QString SelectedOptionName READ SelectedOptionName NOTIFY OptionsChanged)

public:
    explicit BaseRadioButtonViewModel(QObject* parent = nullptr);
    ~BaseRadioButtonViewModel() override;

    // May return null; the option lists are then empty and the selected name is a null string.
    virtual Model::BaseRadioButtonModel* Model() = 0;
    Model::BaseSelectionModel* SelectionModel() override;
    // Declared pure again, so each concrete group has to say which headers it answers to.
    bool IsApplicableViewModelFromHeader(const std::string& content) override = 0;
    virtual bool IsInformationAreaDefaultVisibleFeature() = 0;

    const QString& Header() const { return _header; }
    void SetHeader(const QString& value) { SetProperty(_header, value, "Header"); }
    // The object keeps ownership; callers must not delete the command.
    DelegateCommandT<QString>* RadioButtonCheckedCommand();
    QStringList OptionNames();
    QStringList OptionDisplayNames();
    QString SelectedOptionName();

    virtual void SetInitProperty();
    // Null or the name of the current option has no effect.
    virtual void RadioButtonSelectedChanged(const std::optional<std::string>& optionName);
    void ChangeOptionNoticeFromModel() override;
    // Final, so a subclass cannot drop the information area update that goes with the change.
    void ChangeEnableProperty(bool isEnable) final;
    InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;

    void NoticeRadioButtonKeyDown(VirtualKey key, const std::string& content) override;

Q_SIGNALS:
    void HeaderChanged();
    void RadioButtonCheckedCommandChanged();
    // Shared by the two lists and the selected name, so one emission makes bindings reread all
    // three.
    void OptionsChanged();

protected:
    const char* LogClassName() const override { return "BaseRadioButtonViewModel"; }

private:
    DelegateCommandT<QString>* _radioButtonCheckedCommand = nullptr;
    QString _header;
    // False only while RadioButtonSelectedChanged is handing a choice to the model.
    bool _commandCanExecute = true;
};

}  // namespace Lumetra::Base::ViewModel
