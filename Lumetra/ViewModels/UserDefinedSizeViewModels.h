#pragma once

// The controls of the user-defined size page: the list of the user's sizes with
// its Add and Delete buttons, the width and height boxes, the millimetre/inch
// switch and the name box. Singletons of the container over the size models.
// The settings window starts them in rank order (list, then unit and name, then
// width and height), so each finds the one it follows already started. QtCore.

#include <QtCore/QString>

#include <optional>
#include <string>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Event.h"
#include "Lumetra/Models/CustomPaperSize.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/ViewModels/OptionTextBoxViewModel.h"
#include "Lumetra/ViewModels/OptionViewModel.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"

namespace Lumetra::ViewModels {

inline constexpr OptionRow kUserDefinedSizeRow{false, true, nullptr};

enum class UnitOptionEnum : int
{
    MM = 0,
    INCH = 1,
};

class SelectedUserDefinedSizeViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::SelectedUserDefinedSize, kUserDefinedSizeRow>,
      public Models::ISelectedUserDefinedSizeViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString AddButtonContent READ AddButtonContent NOTIFY ButtonContentChanged)
    Q_PROPERTY(QString DeleteButtonContent READ DeleteButtonContent NOTIFY ButtonContentChanged)
    Q_PROPERTY(bool DeleteButtonIsEnabled READ DeleteButtonIsEnabled WRITE SetDeleteButtonIsEnabled NOTIFY
                   DeleteButtonIsEnabledChanged)
    Q_PROPERTY(QObject* AddButtonClickCommand READ AddButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* DeleteButtonClickCommand READ DeleteButtonClickCommand CONSTANT)

  public:
    const QString& AddButtonContent() const { return _addButtonContent; }
    const QString& DeleteButtonContent() const { return _deleteButtonContent; }
    bool DeleteButtonIsEnabled() const { return _deleteButtonIsEnabled; }
    void SetDeleteButtonIsEnabled(const bool& value)
    {
        SetProperty(_deleteButtonIsEnabled, value, "DeleteButtonIsEnabled");
    }
    Base::DelegateCommand* AddButtonClickCommand();
    Base::DelegateCommand* DeleteButtonClickCommand();

    // True once the first NoticeOnNavigatedTo completed.
    bool IsReady() const { return _isReadyNavigatedTo; }

    void SetInitProperty() override;
    // -1 is refused while an entry may be chosen; every accepted value raises
    // "SelectedIndex".
    void SetSelectedIndex(const int& value) override;
    void SetSelectedIndex(int index) override { ChangeSelectIndex(index); }
    void ChangeSelectIndex(int index);
    void OptionSelectedChanged() override;
    void NoticeChangeUserDefinedSizeItemsFromModel() override;

    // Adds a size (at most 20; the 21st asks the add dialog instead).
    void AddButtonClick();
    // Asks to delete the selected size; the answer is awaited on the window's
    // thread.
    void DeleteButtonClick();
    Base::Task<> ShowDeleteWarningDialog(std::string titleName);
    Base::Task<> ShowAddWarningDialog();
    std::optional<bool> CheckSaveCustomDefinedSizeValid();
    // Tells the page whether its Save button may be pressed.
    void ChangeSaveButtonIsEnable(bool valid);

    // (sender, record): the page keeps its Save button by it.
    Base::Event<QObject*, const Models::DisableOKApplyButton&> OKButtonEnableChangeFromViewModel;

  Q_SIGNALS:
    void ButtonContentChanged();
    void DeleteButtonIsEnabledChanged();

  protected:
    const char* LogClassName() const override { return "SelectedUserDefinedSizeViewModel"; }
    void FillControl() override;
    void NavigatedTo() override;

  private:
    QString _addButtonContent;
    QString _deleteButtonContent;
    bool _deleteButtonIsEnabled = false;
    bool _isReadyNavigatedTo = false;
    std::optional<bool> _isOKButtonEnable;
    Base::DelegateCommand* _addButtonClickCommand = nullptr;
    Base::DelegateCommand* _deleteButtonClickCommand = nullptr;
};

// The width and height boxes: one decimal in millimetres, two in inches (the
// number format follows the unit switch through the base).
class CustomPaperWidthViewModel final
    : public OptionViewModel<OptionUnitConvertNumberTextBoxViewModel, Models::CustomPaperSizeWidth,
                             kUserDefinedSizeRow>
{
    Q_OBJECT

  protected:
    const char* LogClassName() const override { return "CustomPaperWidthViewModel"; }
};

class CustomPaperHeightViewModel final
    : public OptionViewModel<OptionUnitConvertNumberTextBoxViewModel, Models::CustomPaperSizeHeight,
                             kUserDefinedSizeRow>
{
    Q_OBJECT

  protected:
    const char* LogClassName() const override { return "CustomPaperHeightViewModel"; }
};

class CustomPaperUnitViewModel final
    : public OptionViewModel<RadioOptionGroupViewModel, Models::CustomPaperSizeUnit, kRadioGroupRow>
{
    Q_OBJECT
    Q_PROPERTY(int CheckedOptionEnum READ CheckedOptionEnumValue NOTIFY CheckedOptionEnumChanged)
    Q_PROPERTY(QString MMRadioButtonContent READ MMRadioButtonContent NOTIFY MMRadioButtonContentChanged)
    Q_PROPERTY(
        QString INCHRadioButtonContent READ INCHRadioButtonContent NOTIFY INCHRadioButtonContentChanged)

  public:
    CustomPaperUnitViewModel();

    UnitOptionEnum CheckedOptionEnum() const { return static_cast<UnitOptionEnum>(CheckedValue()); }
    int CheckedOptionEnumValue() const { return CheckedValue(); }
    QString MMRadioButtonContent() const { return ContentOf(Models::CustomPaperSizeUnit::UnitMm); }
    QString INCHRadioButtonContent() const { return ContentOf(Models::CustomPaperSizeUnit::UnitInch); }
    bool IsReady() const { return _isReadyNavigatedTo; }
    void ChangeVisibleProperty(bool isVisible) { SetIsVisible(isVisible); }

  Q_SIGNALS:
    void CheckedOptionEnumChanged();
    void MMRadioButtonContentChanged();
    void INCHRadioButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "CustomPaperUnitViewModel"; }
    const std::vector<RadioButtonEntry>& Buttons() const override;
    void FillControl() override;

  private:
    bool _isReadyNavigatedTo = false;
};

class UserDefinedSizeTitleViewModel final
    : public OptionViewModel<OptionTextBoxViewModel, Models::UserDefinedSizeTitle, kUserDefinedSizeRow>,
      public Models::IUserDefinedSizeTitleViewModel
{
    Q_OBJECT

  public:
    using BaseTextBoxViewModel::SetValue;
    void SetValue(const std::string& value) override { SetValue(QString::fromStdString(value)); }
    void ChangeValue(const std::string& text) { SetValue(text); }

  protected:
    const char* LogClassName() const override { return "UserDefinedSizeTitleViewModel"; }
};

} // namespace Lumetra::ViewModels
