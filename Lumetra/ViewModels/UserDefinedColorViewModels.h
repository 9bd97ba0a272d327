#pragma once

// The controls of the user-defined colour page: the list of the user's colours
// with Add and Delete and the colour the picker shows, and the name box of the
// selected colour. Singletons of the container over the colour models. QtCore.

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <string>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/UserDefinedColor.h"
#include "Lumetra/ViewModels/OptionTextBoxViewModel.h"
#include "Lumetra/ViewModels/OptionViewModel.h"

namespace Lumetra::ViewModels {

inline constexpr OptionRow kUserDefinedColorRow{false, true, nullptr};

class UserDefinedColorViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::UserDefinedColor, kUserDefinedColorRow>,
      public Models::IUserDefinedColorViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString AddButtonContent READ AddButtonContent NOTIFY ButtonContentChanged)
    Q_PROPERTY(QString DeleteButtonContent READ DeleteButtonContent NOTIFY ButtonContentChanged)
    Q_PROPERTY(bool DeleteButtonIsEnabled READ DeleteButtonIsEnabled WRITE SetDeleteButtonIsEnabledProperty NOTIFY
                   DeleteButtonIsEnabledChanged)
    // The picker's colour as 0xAARRGGBB.
    Q_PROPERTY(quint32 CustomColor READ CustomColor NOTIFY CustomColorChanged)
    Q_PROPERTY(QObject* AddButtonClickCommand READ AddButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* DeleteButtonClickCommand READ DeleteButtonClickCommand CONSTANT)

  public:
    // The user's own colours beside the named samples.
    static constexpr int MaxUserColorCount = 20;
    static inline const std::string NewColorName = "User Defined Color";

    const QString& AddButtonContent() const { return _addButtonContent; }
    const QString& DeleteButtonContent() const { return _deleteButtonContent; }
    bool DeleteButtonIsEnabled() const { return _deleteButtonIsEnabled; }
    void SetDeleteButtonIsEnabledProperty(const bool& value)
    {
        SetProperty(_deleteButtonIsEnabled, value, "DeleteButtonIsEnabled");
    }
    quint32 CustomColor() const { return _customColor; }
    Base::DelegateCommand* AddButtonClickCommand();
    Base::DelegateCommand* DeleteButtonClickCommand();
    bool DeleteFlg() const { return _deleteFlg; }

    // IUserDefinedColorViewModel
    void ChangeColor(std::int32_t colorInt) override;
    std::int32_t PickedColorInt() const override { return static_cast<std::int32_t>(_customColor & 0xFFFFFF); }
    void NoticeChangeCustomDefinedColorItemsFromModel() override;
    void SetDeleteButtonIsEnabled(bool isEnabled) override { SetDeleteButtonIsEnabledProperty(isEnabled); }

    void SetInitProperty() override;
    void OptionSelectedChanged() override;
    // 20 plus the named samples (those with a language key).
    int GetMaxColorCount() const;
    void AddButtonClick();
    void DeleteButtonClick();
    Base::Task<> ShowAddWarningDialog();
    Base::Task<> ShowDeleteWarningDialog(std::string titleName);
    std::optional<bool> CheckSaveCustomDefinedColorValid();
    void ChangeSaveButtonIsEnable(bool valid);
    // The list shows that entry as selected (the page's own rule).
    void StoreSelectedIndexFromPage(int index) { StoreSelectedIndex(index); }
    // The picker's colour as the page reports it (alpha ignored).
    void SetCustomColorFromPicker(std::int32_t colorInt);

    Base::Event<QObject*, const Models::DisableOKApplyButton&> OKButtonEnableChangeFromViewModel;

  Q_SIGNALS:
    void ButtonContentChanged();
    void DeleteButtonIsEnabledChanged();
    void CustomColorChanged();

  protected:
    const char* LogClassName() const override { return "UserDefinedColorViewModel"; }
    void NavigatedTo() override;

  private:
    void UpdateDeleteButton();

    QString _addButtonContent;
    QString _deleteButtonContent;
    bool _deleteButtonIsEnabled = false;
    bool _deleteFlg = false;
    quint32 _customColor = 0xFF000000u;
    std::optional<bool> _isOKButtonEnable;
    Base::DelegateCommand* _addButtonClickCommand = nullptr;
    Base::DelegateCommand* _deleteButtonClickCommand = nullptr;
};

class UserDefinedColorTitleViewModel final
    : public OptionViewModel<OptionTextBoxViewModel, Models::UserDefinedColorTitle, kUserDefinedColorRow>,
      public Models::IUserDefinedColorTitleViewModel
{
    Q_OBJECT

  public:
    void ShowValue(const std::string& text) override { SetValue(QString::fromStdString(text)); }
    void ChangeValue(const std::string& text) { ShowValue(text); }

  protected:
    const char* LogClassName() const override { return "UserDefinedColorTitleViewModel"; }
    // The box shows the selected colour's name, editable for the user's own
    // colours only.
    void NavigatedTo() override
    {
        if (auto* model = FeatureModel(); model != nullptr && model->SupportFeature) {
            model->SetPropertyByDependFeature();
        }
    }
};

} // namespace Lumetra::ViewModels
