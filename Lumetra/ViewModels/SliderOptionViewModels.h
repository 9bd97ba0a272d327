#pragma once

// The option view models of the sliders: brightness and contrast (a slider with a
// value box on the graphics page, five tick labels below it) and the density and
// reduce-smudge levels (a plain slider on their detail pages). The labels at the
// second and fourth tick sit at margins that move with the slider's width, so
// they stay under their ticks. QtCore.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <string>

#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/ViewModels/OptionViewModel.h"

namespace Lumetra::ViewModels {

// Brightness and contrast report a typed value to the graphics page's own OK;
// the levels are plain sliders.
inline constexpr OptionRow kSliderTextRow{false, true, nullptr};
inline constexpr OptionRow kLevelSliderRow{false, false, nullptr};

// Brightness and contrast: five ticks at the minimum, the quarter points and the
// maximum; the margins (left, top, right, bottom) of the labels at the second and
// fourth tick.
class BrightnessContrastViewModel : public OptionSliderTextViewModel,
                                    public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT
    Q_PROPERTY(QList<double> Position2ItemMargin READ Position2ItemMargin NOTIFY Position2ItemMarginChanged)
    Q_PROPERTY(QList<double> Position4ItemMargin READ Position4ItemMargin NOTIFY Position4ItemMarginChanged)

  public:
    ~BrightnessContrastViewModel() override;

    int GetTickNum() override { return 5; }
    bool IsSignApplied() override { return true; }
    std::string GetInformationHeader() override { return Header().toStdString(); }

    const QList<double>& Position2ItemMargin() const { return _position2ItemMargin; }
    const QList<double>& Position4ItemMargin() const { return _position4ItemMargin; }

    // The slider's width changed by widthChange pixels: the second label moves
    // left and the fourth right by a quarter of the change per unit of the range
    // (the steps add up over calls). The outer labels stay.
    void AdjustRectanglePosition(double widthChange);

  Q_SIGNALS:
    void Position2ItemMarginChanged();
    void Position4ItemMarginChanged();

  protected:
    BrightnessContrastViewModel();
    // Without the parameter the row still shows its name.
    void NavigatedTo() override;

  private:
    QList<double> _position2ItemMargin{-30, 0, 0, 0};
    QList<double> _position4ItemMargin{30, 0, 0, 0};
};

class BrightnessViewModel final
    : public DetailOptionViewModel<BrightnessContrastViewModel, Models::Brightness, kSliderTextRow>
{
    Q_OBJECT

  protected:
    const char* LogClassName() const override { return "BrightnessViewModel"; }
};

class ContrastViewModel final
    : public DetailOptionViewModel<BrightnessContrastViewModel, Models::Contrast, kSliderTextRow>
{
    Q_OBJECT
    Q_PROPERTY(QStringList ImageSources READ ImageSources NOTIFY ImageSourcesChanged)

  public:
    // The five preview pictures, lowest contrast first.
    const QStringList& ImageSources() const { return _imageSources; }

  Q_SIGNALS:
    void ImageSourcesChanged();

  protected:
    const char* LogClassName() const override { return "ContrastViewModel"; }
    void NavigatedTo() override;

  private:
    QStringList _imageSources;
};

// The density and reduce-smudge levels: one tick per unit of the range.
class LevelSliderViewModel : public OptionSliderViewModel
{
    Q_OBJECT

  public:
    ~LevelSliderViewModel() override;

    int GetTickNum() override;

  protected:
    LevelSliderViewModel();
};

class DensityAdjustmentLevelViewModel final
    : public DetailOptionViewModel<LevelSliderViewModel, Models::DensityAdjustmentLevel, kLevelSliderRow>
{
    Q_OBJECT

  protected:
    const char* LogClassName() const override { return "DensityAdjustmentLevelViewModel"; }
};

class ReduceSmudgeLevelViewModel final
    : public DetailOptionViewModel<LevelSliderViewModel, Models::ReduceSmudgeLevel, kLevelSliderRow>
{
    Q_OBJECT

  protected:
    const char* LogClassName() const override { return "ReduceSmudgeLevelViewModel"; }
};

// The graphics page's slider rows: the width change of a slider, told by the
// slider's tag ("JobBrightness" or "JobContrast"), moves that slider's labels;
// any other tag is ignored.
void AdjustRectanglePositions(BrightnessViewModel* brightness, ContrastViewModel* contrast,
                              double previousWidth, double newWidth, const std::string& tag);

} // namespace Lumetra::ViewModels
