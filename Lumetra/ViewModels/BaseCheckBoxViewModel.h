/*
 * Declares the state shared by check boxes of this kind and leaves the choice of model to the
 * derived class. The view writes IsChecked first and then runs the command, because
 * CheckBoxClicked compares the stored tick with the model's and passes on only a difference.
 */
#pragma once

// The view model of a check box over a two-option feature. QtCore.

#include <optional>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/ViewModels/BaseSelectionViewModel.h"

namespace Lumetra::Base::Model {
class BaseCheckBoxModel;
}

namespace Lumetra::Base::ViewModel {

class BaseCheckBoxViewModel : public BaseSelectionViewModel, public ICheckBoxKeyTarget
{
    Q_OBJECT
    Q_PROPERTY(QString Content READ Content WRITE SetContent NOTIFY ContentChanged)
    Q_PROPERTY(bool IsChecked READ IsChecked WRITE SetIsChecked NOTIFY IsCheckedChanged)
    Q_PROPERTY(QObject* CheckBoxClickedCommand READ CheckBoxClickedCommand CONSTANT)

public:
    explicit BaseCheckBoxViewModel(QObject* parent = nullptr);
    ~BaseCheckBoxViewModel() override;

    // May return null: the click, notice and item methods test for it. SelectionModel hands the
    // same object to the base class.
    virtual Model::BaseCheckBoxModel* Model() = 0;
    Model::BaseSelectionModel* SelectionModel() override;

    const QString& Content() const { return _content; }
    void SetContent(const QString& value) { SetProperty(_content, value, "Content"); }
    bool IsChecked() const { return _isChecked; }
    void SetIsChecked(const bool& value) { SetProperty(_isChecked, value, "IsChecked"); }
    DelegateCommand* CheckBoxClickedCommand();

    virtual void SetInitProperty();
    virtual void CheckBoxClicked();
    void ChangeOptionNoticeFromModel() override;
    // Final, so derived classes cannot change how enabling reaches the information area.
    void ChangeEnableProperty(bool isEnable) final;
    InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;

    bool IsApplicableViewModelFromHeader(const std::string& content) override;
    void NoticeCheckBoxKeyDown() override;

Q_SIGNALS:
    void ContentChanged();
    void IsCheckedChanged();

protected:
    const char* LogClassName() const override { return "BaseCheckBoxViewModel"; }

private:
    DelegateCommand* _checkBoxClickedCommand = nullptr;
    bool _isChecked = false;
    QString _content;
    // Has a value only while CheckBoxClicked hands a change to the model; it then holds the
    // enabled state from before the box was disabled.
    std::optional<bool> _tmpIsEnable;
};

}  // namespace Lumetra::Base::ViewModel
