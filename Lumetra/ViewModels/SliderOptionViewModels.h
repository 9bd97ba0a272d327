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
#include "Lumetra/ViewModels/BaseSliderViewModel.h"

namespace Lumetra::ViewModels {

// Brightness and contrast: five ticks at the minimum, the quarter points and the
// maximum; the margins (left, top, right, bottom) of the labels at the second and
// fourth tick.
class BrightnessContrastViewModel : public Base::ViewModel::BaseSliderTextViewModel,
                                    public Base::ViewModel::IDetailSettingViewModel,
                                    public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT
    Q_PROPERTY(QList<double> Position2ItemMargin READ Position2ItemMargin NOTIFY Position2ItemMarginChanged)
    Q_PROPERTY(QList<double> Position4ItemMargin READ Position4ItemMargin NOTIFY Position4ItemMarginChanged)

  public:
    ~BrightnessContrastViewModel() override;

    Base::Model::BaseSliderTextModel* Model() override { return _model; }
    int GetTickNum() override { return 5; }
    bool IsSignApplied() override { return true; }
    bool IsDetailSettingPageFeature() override { return true; }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override;
    std::string GetInformationHeader() override { return Header().toStdString(); }
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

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
    explicit BrightnessContrastViewModel(std::string keyword);
    // The model of the view model's parameter, from the service container.
    virtual Base::Model::BaseSliderTextModel* ResolveModel() = 0;
    virtual void AfterNavigatedTo() {}

    Base::Model::BaseSliderTextModel* _model = nullptr;

  private:
    const std::string _keyword;
    QList<double> _position2ItemMargin{-30, 0, 0, 0};
    QList<double> _position4ItemMargin{30, 0, 0, 0};
};

class BrightnessViewModel final : public BrightnessContrastViewModel
{
    Q_OBJECT

  public:
    BrightnessViewModel();

  protected:
    const char* LogClassName() const override { return "BrightnessViewModel"; }
    Base::Model::BaseSliderTextModel* ResolveModel() override;
};

class ContrastViewModel final : public BrightnessContrastViewModel
{
    Q_OBJECT
    Q_PROPERTY(QStringList ImageSources READ ImageSources NOTIFY ImageSourcesChanged)

  public:
    ContrastViewModel();

    // The five preview pictures, lowest contrast first.
    const QStringList& ImageSources() const { return _imageSources; }

  Q_SIGNALS:
    void ImageSourcesChanged();

  protected:
    const char* LogClassName() const override { return "ContrastViewModel"; }
    Base::Model::BaseSliderTextModel* ResolveModel() override;
    void AfterNavigatedTo() override;

  private:
    QStringList _imageSources;
};

// The density and reduce-smudge levels: one tick per unit of the range.
class LevelSliderViewModel : public Base::ViewModel::BaseSliderViewModel,
                             public Base::ViewModel::IDetailSettingViewModel
{
    Q_OBJECT

  public:
    ~LevelSliderViewModel() override;

    Base::Model::BaseSliderModel* SliderModel() override { return _model; }
    int GetTickNum() override;
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override;
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

  protected:
    LevelSliderViewModel();
    virtual Base::Model::BaseSliderModel* ResolveModel() = 0;

    Base::Model::BaseSliderModel* _model = nullptr;
};

class DensityAdjustmentLevelViewModel final : public LevelSliderViewModel
{
    Q_OBJECT

  public:
    DensityAdjustmentLevelViewModel();

  protected:
    const char* LogClassName() const override { return "DensityAdjustmentLevelViewModel"; }
    Base::Model::BaseSliderModel* ResolveModel() override;
};

class ReduceSmudgeLevelViewModel final : public LevelSliderViewModel
{
    Q_OBJECT

  public:
    ReduceSmudgeLevelViewModel();

  protected:
    const char* LogClassName() const override { return "ReduceSmudgeLevelViewModel"; }
    Base::Model::BaseSliderModel* ResolveModel() override;
};

// The graphics page's slider rows: the width change of a slider, told by the
// slider's tag ("JobBrightness" or "JobContrast"), moves that slider's labels;
// any other tag is ignored.
void AdjustRectanglePositions(BrightnessViewModel* brightness, ContrastViewModel* contrast,
                              double previousWidth, double newWidth, const std::string& tag);

} // namespace Lumetra::ViewModels
