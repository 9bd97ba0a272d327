#pragma once

// The option view models of the watermark setting page and the watermark edit
// page: the first-page and other-pages choices with the separation switch, the
// layout order and outline switches, and on the edit page the list of stored
// watermarks with Add and Delete, the title, text or picture, the text and its
// font, size, style, colour and darkness, the picture file with its picker,
// scaling and lightness, the automatic centring, the position and the angle.
// Each shows what its model (Lumetra/Models/Watermark*.h) tells it through
// IWatermarkViewModel. QtCore.

#include <QtCore/QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Task.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Lumetra/Models/WatermarkSupport.h"
#include "Lumetra/ViewModels/BaseTextBoxViewModel.h"
#include "Lumetra/ViewModels/OptionViewModel.h"
#include "Lumetra/ViewModels/OptionTextBoxViewModel.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"

namespace Lumetra::Base {
class IPickerService;
}

namespace Lumetra::ViewModels {

inline constexpr OptionRow kWatermarkControlRow{false, false, nullptr};
// A value box of a detail page: its invalid input turns the page's Save off.
inline constexpr OptionRow kWatermarkEntryRow{false, true, nullptr};
inline constexpr OptionRow kWatermarkFirstRow{false, false, "WatermarkEditPage"};
inline constexpr OptionRow kWatermarkFontColorRow{false, false, "UserDefinedColorSettingPage"};

// What an edit-page member shows of its model's notices.
template <class Base> class WatermarkControl : public Base, public Models::IWatermarkViewModel
{
  public:
    void ChangeVisibleProperty(bool isVisible) override { this->SetIsVisible(isVisible); }
};

template <class M, const OptionRow& R = kWatermarkEntryRow>
class WatermarkTextEntry : public WatermarkControl<OptionViewModel<OptionTextBoxViewModel, M, R>>
{
  public:
    void ChangeTextValue(const std::string& text) override { this->SetValue(QString::fromStdString(text)); }
};

template <class M>
class WatermarkNumberEntry
    : public WatermarkControl<OptionViewModel<OptionNumberTextBoxViewModel, M, kWatermarkEntryRow>>
{
  public:
    void ChangeValue(std::int32_t value) override { this->SetValue(QString::number(value)); }
};

template <class M, const OptionRow& R = kWatermarkControlRow>
class WatermarkComboEntry : public WatermarkControl<OptionViewModel<OptionComboBoxViewModel, M, R>>
{
  public:
    void ChangeSelectedIndex(int index) override { this->SetSelectedIndex(index); }
    void OptionSelectedChanged() override { OptionComboBoxViewModel::OptionSelectedChanged(); }
};

// ---- the setting page ------------------------------------------------------------

// The first-page and other-pages choices are shown whenever the feature is
// offered and enabled while they hold an entry.
template <class M, const OptionRow& R>
class WatermarkChoiceViewModel : public DetailOptionViewModel<OptionComboBoxViewModel, M, R>
{
  public:
    void SetInitProperty() override;
};

class CustomWatermarkSettingsFirstViewModel final
    : public WatermarkChoiceViewModel<Models::CustomWatermarkSettingsFirst, kWatermarkFirstRow>
{
    Q_OBJECT

  public:
    // The Edit button: the list selects this choice's watermark, the edit
    // picture folder becomes a fresh copy of the stored pictures, the edit page
    // opens with its Save off.
    void MoveDetailSettingPage() override;

  protected:
    void NavigatedTo() override;
    void PrepareMoveDetailSettingPage() override;
};

class CustomWatermarkSettingsOtherViewModel final
    : public WatermarkChoiceViewModel<Models::CustomWatermarkSettingsOther, kWatermarkControlRow>
{
    Q_OBJECT
};

// The switch that gives the other pages their own watermark; the choices' list
// text is grey while it is off.
class WatermarkCustomSettingsViewModel final
    : public DetailOptionViewModel<OptionCheckBoxViewModel, Models::WatermarkCustomSettings, kWatermarkControlRow>
{
    Q_OBJECT
    Q_PROPERTY(QString ListViewForeground READ ListViewForeground NOTIFY ListViewForegroundChanged)

  public:
    const QString& ListViewForeground() const { return m_listViewForeground; }
    void CheckBoxClicked() override;
    Q_SIGNAL void ListViewForegroundChanged();

  private:
    QString m_listViewForeground = QStringLiteral("#000000");
};

class WatermarkLayoutOrderViewModel final
    : public DetailOptionViewModel<OptionCheckBoxViewModel, Models::WatermarkLayoutOrder, kWatermarkControlRow>
{
    Q_OBJECT
};

class WatermarkOutlineTxtViewModel final
    : public DetailOptionViewModel<OptionCheckBoxViewModel, Models::WatermarkOutlineTxt, kWatermarkControlRow>
{
    Q_OBJECT
};

// ---- the edit page ----------------------------------------------------------------

// The list of stored watermarks with its Add and Delete buttons. Add makes a
// first entry "User Defined Watermark" or a copy of the selected entry named
// "<name> (n)" (with its own copy of the picture); Delete asks first and may
// remove only the user's entries; the page's Save follows the working copy's
// validity.
class SelectedWatermarkViewModel final
    : public WatermarkComboEntry<Models::SelectedWatermark>,
      public Models::IWatermarkListViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool DeleteButtonIsEnabled READ DeleteButtonIsEnabled NOTIFY DeleteButtonIsEnabledChanged)
    Q_PROPERTY(QString WatermarkAddButtonContent READ WatermarkAddButtonContent NOTIFY TextsChanged)
    Q_PROPERTY(QString WatermarkDeleteButtonContent READ WatermarkDeleteButtonContent NOTIFY TextsChanged)
    Q_PROPERTY(QObject* AddButtonClickCommand READ AddButtonClickCommand CONSTANT)
    Q_PROPERTY(QObject* DeleteButtonClickCommand READ DeleteButtonClickCommand CONSTANT)

  public:
    static constexpr const char* UserDefinedWatermarkName = "User Defined Watermark";

    bool DeleteButtonIsEnabled() const { return m_deleteButtonIsEnabled; }
    const QString& WatermarkAddButtonContent() const { return m_addContent; }
    const QString& WatermarkDeleteButtonContent() const { return m_deleteContent; }
    Base::DelegateCommand* AddButtonClickCommand();
    Base::DelegateCommand* DeleteButtonClickCommand();

    void SetInitProperty() override;
    void OptionSelectedChanged() override;
    void AddButtonClick();
    Base::Task<> DeleteButtonClick();
    // 100 entries of the user's beside the region's samples.
    int GetMaxWatermarkCount() const;
    bool CheckSaveWatermarkValid();
    void ChangeSaveButtonIsEnable(bool valid);

    void NoticeChangeWatermarkItemsFromModel() override;
    void ChangeDeleteButtonIsEnabled(bool isEnabled) override;
    void ChangeSelectedIndex(int index) override { SetSelectedIndex(index); }

    // Tells the page whether its Save may be used.
    Base::Event<QObject*, const Models::DisableOKApplyButton&> OKButtonEnableChangeFromViewModel;

    // The name a copy of `base` takes among the names of the list.
    static std::string CopyName(const std::string& base, const std::vector<std::string>& names);

    Q_SIGNAL void DeleteButtonIsEnabledChanged();
    Q_SIGNAL void TextsChanged();

  protected:
    void NavigatedTo() override;

  private:
    void SetDeleteButtonIsEnabled(bool value);
    bool DeleteAllowedAt(int index);
    Base::Task<> ShowAddWarningDialog();
    Base::Task<> ShowDeleteWarningDialog(std::string name);

    bool m_deleteButtonIsEnabled = false;
    QString m_addContent;
    QString m_deleteContent;
    std::optional<bool> _isOKButtonEnable;
    Base::DelegateCommand* m_addCommand = nullptr;
    Base::DelegateCommand* m_deleteCommand = nullptr;
};

class WatermarkTitleViewModel final : public WatermarkTextEntry<Models::WatermarkTitle>
{
    Q_OBJECT
};

class WatermarkTextViewModel final : public WatermarkTextEntry<Models::WatermarkText>
{
    Q_OBJECT
};

class WatermarkFontNameViewModel final : public WatermarkComboEntry<Models::WatermarkFontName>
{
    Q_OBJECT
};

class WatermarkTextFontStyleViewModel final : public WatermarkComboEntry<Models::WatermarkFontStyle>
{
    Q_OBJECT
};

class WatermarkTextFontSizeViewModel final : public WatermarkNumberEntry<Models::WatermarkFontSize>
{
    Q_OBJECT
};

class WatermarkTextDarknessViewModel final : public WatermarkNumberEntry<Models::WatermarkDarkness>
{
    Q_OBJECT
};

class WatermarkTextAngleViewModel final : public WatermarkNumberEntry<Models::WatermarkAngle>
{
    Q_OBJECT
};

class WatermarkPostionXViewModel final : public WatermarkNumberEntry<Models::WatermarkPostionX>
{
    Q_OBJECT
};

class WatermarkPostionYViewModel final : public WatermarkNumberEntry<Models::WatermarkPostionY>
{
    Q_OBJECT
};

// The scaling box also gives the picture's size in the edit page's preview.
class WatermarkScalingViewModel final : public WatermarkNumberEntry<Models::WatermarkScaling>
{
    Q_OBJECT
    LUMETRA_PROPERTY(double, WidthScaling)
    LUMETRA_PROPERTY(double, HeightScaling)

  public:
    void ChangeValue(std::int32_t value) override { WatermarkNumberEntry::ChangeValue(value); }
    void ChangeValue(std::int32_t value, double widthFactor, double heightFactor) override;
};

// The lightness box also gives the picture's opacity (0 opaque, 100 gone).
class BmpLightnessViewModel final : public WatermarkNumberEntry<Models::BmpLightness>
{
    Q_OBJECT
    LUMETRA_PROPERTY(double, Opacity)

  public:
    void ChangeValue(std::int32_t value) override;

  protected:
    void NavigatedTo() override { SetOpacity(1.0); }
};

// The font colour list; its button opens the user-defined colour page.
class WatermarkFontColorViewModel final : public WatermarkComboEntry<Models::WatermarkFontColor, kWatermarkFontColorRow>
{
    Q_OBJECT
    LUMETRA_PROPERTY(bool, ButtonIsEnable)

  public:
    void ChangeButtonIsEnable(bool isEnable) override { SetButtonIsEnable(isEnable); }

  protected:
    void NavigatedTo() override;
    void PrepareMoveDetailSettingPage() override;
};

// The picture file: a read-only path box, the browse button and the picture
// shown in the preview.
class WatermarkFileNameViewModel final : public WatermarkTextEntry<Models::WatermarkFileName>
{
    Q_OBJECT
    LUMETRA_PROPERTY(bool, IsTextBoxEnable)
    LUMETRA_PROPERTY(bool, IsBroweButtonVisible)
    LUMETRA_PROPERTY(bool, IsEmptyErrorVisible)
    LUMETRA_PROPERTY(QString, ImageSource)
    Q_PROPERTY(QObject* GetPicButtonClickCommand READ GetPicButtonClickCommand CONSTANT)

  public:
    Base::DelegateCommand* GetPicButtonClickCommand();
    // The browse button: the picker over the Pictures library; a picture that
    // reads as one of the accepted formats within the picture limits is copied
    // into the edit picture folder under a new name and becomes the selected
    // watermark's picture.
    Base::Task<> GetPicButtonClick();
    // Nothing for a file that is no picture this app can print, else its size.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> CheckPicture(const std::filesystem::path& path);

    void ChangeVisibleProperty(bool isVisible) override;
    void ChangeButtonErrorVisible();
    void ChangeImageSource(const std::optional<std::string>& path) override;
    void ChangeBroweButtonVisible(bool isVisible) override;

  protected:
    void NavigatedTo() override;

  private:
    Base::DelegateCommand* m_pickCommand = nullptr;
};

class WatermarkStyleViewModel final
    : public WatermarkControl<OptionViewModel<RadioOptionGroupViewModel, Models::WatermarkStyle, kRadioGroupRow>>
{
    Q_OBJECT
    Q_PROPERTY(int CheckedOptionEnum READ CheckedValue NOTIFY CheckedOptionEnumChanged)
    Q_PROPERTY(QString UseTextRadioButtonContent READ UseTextRadioButtonContent NOTIFY
                   UseTextRadioButtonContentChanged)
    Q_PROPERTY(QString UseImageFileRadioButtonContent READ UseImageFileRadioButtonContent NOTIFY
                   UseImageFileRadioButtonContentChanged)

  public:
    static inline const std::string UseText = "UseText";
    static inline const std::string UseImageFile = "UseImageFile";
    QString UseTextRadioButtonContent() const { return ContentOf(UseText); }
    QString UseImageFileRadioButtonContent() const { return ContentOf(UseImageFile); }
    std::string HelpMessage() override;

  Q_SIGNALS:
    void CheckedOptionEnumChanged();
    void UseTextRadioButtonContentChanged();
    void UseImageFileRadioButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "WatermarkStyleViewModel"; }
    const std::vector<RadioButtonEntry>& Buttons() const override;
};

class AutomaticallyCenteredViewModel final
    : public WatermarkControl<
          OptionViewModel<RadioOptionGroupViewModel, Models::AutomaticallyCentered, kRadioGroupRow>>
{
    Q_OBJECT
    Q_PROPERTY(int CheckedOptionEnum READ CheckedValue NOTIFY CheckedOptionEnumChanged)
    Q_PROPERTY(QString OnRadioButtonContent READ OnRadioButtonContent NOTIFY OnRadioButtonContentChanged)
    Q_PROPERTY(QString OffRadioButtonContent READ OffRadioButtonContent NOTIFY OffRadioButtonContentChanged)

  public:
    AutomaticallyCenteredViewModel();
    QString OnRadioButtonContent() const { return ContentOf("On"); }
    QString OffRadioButtonContent() const { return ContentOf("Off"); }
    std::string HelpMessage() override;

  Q_SIGNALS:
    void CheckedOptionEnumChanged();
    void OnRadioButtonContentChanged();
    void OffRadioButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "AutomaticallyCenteredViewModel"; }
    const std::vector<RadioButtonEntry>& Buttons() const override;
};

// Where the watermark view models reach the picker (the container's).
Base::IPickerService* WatermarkPickerService();

}  // namespace Lumetra::ViewModels
