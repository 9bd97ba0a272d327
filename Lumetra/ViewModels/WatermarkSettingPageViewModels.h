#pragma once

// The page view models of the watermark setting page ("WatermarkSettingPage",
// back to the Advanced tab) and the watermark edit page ("WatermarkEditPage",
// back to the setting page), and of the header-and-footer setting page
// ("HeaderFooterSettingPage", back to the Advanced tab). Each is made anew for
// a visit over the container's option view models. QtCore.

#include <QtCore/QString>

#include <string>
#include <vector>

#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Models/WatermarkSupport.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::Models {
class SelectedWatermark;
}

namespace Lumetra::ViewModels {

class CustomWatermarkSettingsFirstViewModel;
class CustomWatermarkSettingsOtherViewModel;
class WatermarkSettingPreviewTextViewModel;
class WatermarkLayoutOrderViewModel;
class WatermarkOutlineTxtViewModel;
class WatermarkCustomSettingsViewModel;
class SelectedWatermarkViewModel;
class WatermarkTitleViewModel;
class WatermarkPreviewTextViewModel;
class AutomaticallyCenteredViewModel;
class WatermarkPostionXViewModel;
class WatermarkPostionYViewModel;
class WatermarkTextAngleViewModel;
class WatermarkStyleViewModel;
class WatermarkTextViewModel;
class WatermarkFontNameViewModel;
class WatermarkTextFontStyleViewModel;
class WatermarkTextFontSizeViewModel;
class WatermarkTextDarknessViewModel;
class WatermarkFontColorViewModel;
class WatermarkFileNameViewModel;
class WatermarkScalingViewModel;
class BmpLightnessViewModel;
class DateFormatViewModel;
class TimeFormatViewModel;
class IDPrintViewModel;
class IDPrintCustomNameViewModel;
class HeaderFooterPreviewTextViewModel;
class HeaderFooterPositionXViewModel;
class HeaderFooterPositionYViewModel;
class HeaderFooterBackgroundViewModel;
class HeaderFooterDarknessViewModel;
class HeaderFooterFontNameViewModel;
class HeaderFooterFontSizeViewModel;
class HeaderFooterFontStyleViewModel;
class HeaderFooterFontColorViewModel;
class HeaderFooterBackgroudColorViewModel;

class WatermarkSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(CustomWatermarkSettingsFirstViewModel, CustomWatermarkSettingsFirstViewModel)
    LUMETRA_OPTION_HOLDER(CustomWatermarkSettingsOtherViewModel, CustomWatermarkSettingsOtherViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkSettingPreviewTextViewModel, WatermarkSettingPreviewTextViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkLayoutOrderViewModel, WatermarkLayoutOrderViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkOutlineTxtViewModel, WatermarkOutlineTxtViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkCustomSettingsViewModel, WatermarkCustomSettingsViewModel)
    Q_PROPERTY(QString TitleText READ TitleText NOTIFY TextsChanged)
    Q_PROPERTY(QString OtherSettingText READ OtherSettingText NOTIFY TextsChanged)

  public:
    explicit WatermarkSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~WatermarkSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "WatermarkSettingPage"; }
    std::string GetBackPageName() override { return "AdvancedSettingPage"; }
    QString TitleText() const;
    QString OtherSettingText() const;
    void MoveDetailSettingPage(const std::string& pageName) override;

    // Where the preview's watermark stands: the position of the last record of
    // the region's watermark file whose title is the first-page choice's name
    // ((0, 0) when none, or when the file does not read).
    Q_INVOKABLE QVariantList PreviewPosition() const;
    // The first-page choice's watermark is text (else its picture is placed).
    Q_INVOKABLE bool PreviewIsText() const;
    Q_INVOKABLE bool IsPortrait() const;

  private:
    EventSubscriptions _subscriptions;
};

class WatermarkEditPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(SelectedWatermarkViewModel, SelectedWatermarkViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkTitleViewModel, WatermarkTitleViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkPreviewTextViewModel, WatermarkPreviewTextViewModel)
    LUMETRA_OPTION_HOLDER(AutomaticallyCenteredViewModel, AutomaticallyCenteredViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkPostionXViewModel, WatermarkPostionXViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkPostionYViewModel, WatermarkPostionYViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkTextAngleViewModel, WatermarkTextAngleViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkStyleViewModel, WatermarkStyleViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkTextViewModel, WatermarkTextViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkFontNameViewModel, WatermarkFontNameViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkTextFontStyleViewModel, WatermarkTextFontStyleViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkTextFontSizeViewModel, WatermarkTextFontSizeViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkTextDarknessViewModel, WatermarkTextDarknessViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkFontColorViewModel, WatermarkFontColorViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkFileNameViewModel, WatermarkFileNameViewModel)
    LUMETRA_OPTION_HOLDER(WatermarkScalingViewModel, WatermarkScalingViewModel)
    LUMETRA_OPTION_HOLDER(BmpLightnessViewModel, BmpLightnessViewModel)
    LUMETRA_OPTION_HOLDER(CustomWatermarkSettingsFirstViewModel, CustomWatermarkSettingsFirstViewModel)
    LUMETRA_OPTION_HOLDER(CustomWatermarkSettingsOtherViewModel, CustomWatermarkSettingsOtherViewModel)
    Q_PROPERTY(QString TitleText READ TitleText NOTIFY TextsChanged)

  public:
    explicit WatermarkEditPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~WatermarkEditPageViewModel() override;

    std::string GetCurrentPageName() override { return "WatermarkEditPage"; }
    std::string GetBackPageName() override { return "WatermarkSettingPage"; }
    QString TitleText() const;
    void MoveDetailSettingPage(const std::string& pageName) override;

    // Commits the working copy: both regions' watermark files, the stored
    // pictures, the setting page's choices; back to the setting page.
    void SaveButtonClick() override;
    // Leaves without saving; asks first when the working copy was changed.
    void CancelButtonClick() override;
    Base::Task<> ShowCancelWarningDialog();
    // The working copy becomes the stored copy again, the edit pictures go;
    // the list selects the first-page choice's watermark.
    void DiscardChanges();

    // The selected watermark is text (else its picture is placed), its
    // position, and the pixel size of its picture (0, 0 when none reads).
    Q_INVOKABLE bool PreviewIsText() const;
    Q_INVOKABLE QVariantList PreviewPosition() const;
    Q_INVOKABLE QVariantList PictureSize() const;
    Q_INVOKABLE int PreviewScaling() const;
    Q_INVOKABLE bool IsPortrait() const;

  private:
    void GoBack();
    // Selects in the list the watermark of the first-page choice (the first
    // entry when none has its name).
    static void ChangeSelectedWatermarkOption(Models::SelectedWatermark& list);

    EventSubscriptions _subscriptions;
};

class HeaderFooterSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(DateFormatViewModel, DateFormatViewModel)
    LUMETRA_OPTION_HOLDER(TimeFormatViewModel, TimeFormatViewModel)
    LUMETRA_OPTION_HOLDER(IDPrintViewModel, IDPrintViewModel)
    LUMETRA_OPTION_HOLDER(IDPrintCustomNameViewModel, IDPrintCustomNameViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterPreviewTextViewModel, HeaderFooterPreviewTextViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterPositionXViewModel, HeaderFooterPositionXViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterPositionYViewModel, HeaderFooterPositionYViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterBackgroundViewModel, HeaderFooterBackgroundViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterDarknessViewModel, HeaderFooterDarknessViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterFontNameViewModel, HeaderFooterFontNameViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterFontSizeViewModel, HeaderFooterFontSizeViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterFontStyleViewModel, HeaderFooterFontStyleViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterFontColorViewModel, HeaderFooterFontColorViewModel)
    LUMETRA_OPTION_HOLDER(HeaderFooterBackgroudColorViewModel, HeaderFooterBackgroudColorViewModel)
    Q_PROPERTY(QString TitleText READ TitleText NOTIFY TextsChanged)

  public:
    explicit HeaderFooterSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~HeaderFooterSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "HeaderFooterSettingPage"; }
    std::string GetBackPageName() override { return "AdvancedSettingPage"; }
    QString TitleText() const;
    void MoveDetailSettingPage(const std::string& pageName) override;
    // The horizontal position's option name ("Left", "Center", "Right").
    Q_INVOKABLE QString PositionXName() const;

  private:
    EventSubscriptions _subscriptions;
};

}  // namespace Lumetra::ViewModels
