#pragma once

// The graphics detail page ("GraphicsSettingPage"): colour mode, brightness,
// contrast, grey improvement and black enhancement. It is reached from the Basic
// tab's document type when the printer offers one, else from the Advanced tab,
// and returns there. Created anew for each visit. QtCore.

#include <QtCore/QList>
#include <QtCore/QString>

#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::ViewModels {

class ColorModeViewModel;
class BrightnessViewModel;
class ContrastViewModel;
class ImproveGrayColorViewModel;
class EnhanceBlackPrintingViewModel;

class GraphicsSettingsPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(ColorModeViewModel, ColorModeViewModel)
    LUMETRA_OPTION_HOLDER(BrightnessViewModel, BrightnessViewModel)
    LUMETRA_OPTION_HOLDER(ContrastViewModel, ContrastViewModel)
    LUMETRA_OPTION_HOLDER(ImproveGrayColorViewModel, ImproveGrayColorViewModel)
    LUMETRA_OPTION_HOLDER(EnhanceBlackPrintingViewModel, EnhanceBlackPrintingViewModel)
    Q_PROPERTY(QString TitleText READ TitleText NOTIFY TextsChanged)
    Q_PROPERTY(QString OtherColorSettingHeader READ OtherColorSettingHeader NOTIFY TextsChanged)
    Q_PROPERTY(bool IsColorModeBrightnessContrastBorderVisible READ IsColorModeBrightnessContrastBorderVisible
                   CONSTANT)
    Q_PROPERTY(bool IsOtherColorSettingVisible READ IsOtherColorSettingVisible CONSTANT)
    Q_PROPERTY(QList<double> SliderFeatureMargin READ SliderFeatureMargin NOTIFY SliderFeatureMarginChanged)

  public:
    // Takes its back page from whether the document type is shown now (a later
    // change of that control does not move it), registers for the window's Back
    // button, lets the brightness and contrast boxes turn this page's OK button
    // off while they hold invalid input, and puts the page's trail into the
    // breadcrumb.
    explicit GraphicsSettingsPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~GraphicsSettingsPageViewModel() override;

    std::string GetCurrentPageName() override { return "GraphicsSettingPage"; }
    std::string GetBackPageName() override;

    QString TitleText() const;
    QString OtherColorSettingHeader() const;
    // Colour mode, brightness or contrast is shown.
    bool IsColorModeBrightnessContrastBorderVisible() const;
    // Grey improvement or black enhancement is shown.
    bool IsOtherColorSettingVisible() const;
    // The margin of the slider rows: left, top, right, bottom. The rows are
    // indented below the colour mode while it is shown.
    const QList<double>& SliderFeatureMargin() const { return _sliderFeatureMargin; }
    void SetSliderFeatureMargin(const QList<double>& value);

    // A slider's rendered width changed: the tick labels of the slider whose tag
    // is "JobBrightness" or "JobContrast" follow; any other tag does nothing.
    void AdjustRectanglePositions(double previousWidth, double newWidth, const std::string& tag);

    void MoveDetailSettingPage(const std::string& pageName) override;

  Q_SIGNALS:
    void SliderFeatureMarginChanged();

  private:
    bool isSupportDocumentType = false;
    QList<double> _sliderFeatureMargin;
    EventSubscriptions _okEnableSubscriptions;
};

} // namespace Lumetra::ViewModels
