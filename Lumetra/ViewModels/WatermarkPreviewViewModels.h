#pragma once

// The view models of the two watermark pictures: the edit page's, which draws
// the watermark being edited, and the setting page's, which draws the
// first-page watermark (text, or picture with its size and opacity). Values are
// in preview units of the page picture (108 by 150 portrait, 150 by 108
// landscape). QtCore.

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include "Lumetra/Base/ViewModel/Property.h"
#include "Lumetra/Models/WatermarkPreview.h"
#include "Lumetra/ViewModels/BaseTextBoxViewModel.h"

namespace Lumetra::ViewModels {

class WatermarkPreviewTextViewModelBase : public Base::ViewModel::BaseTextBoxViewModel,
                                          public Models::IWatermarkPreviewViewModel
{
    Q_OBJECT
    LUMETRA_PROPERTY(QString, FontFamily)
    LUMETRA_PROPERTY(double, FontSize)
    LUMETRA_PROPERTY(int, FontStyle)
    LUMETRA_PROPERTY(int, FontWeight)
    LUMETRA_PROPERTY(int, FontColor)
    LUMETRA_PROPERTY(double, BackgroundDarknesss)
    LUMETRA_PROPERTY(int, Angle)
    LUMETRA_PROPERTY(QVariantList, FontThickness)
    LUMETRA_PROPERTY(QString, ItemSource)
    LUMETRA_PROPERTY(int, ItemSourceWidth)
    LUMETRA_PROPERTY(int, ItemSourceHeight)
    LUMETRA_PROPERTY(QVariantList, ItemSourceMargin)
    LUMETRA_PROPERTY(QVariantList, ItemSourceClip)

  public:
    // The landscape picture's left margin on this page.
    explicit WatermarkPreviewTextViewModelBase(Models::WatermarkPreviewBase* model, int landscapeLeft);

    Base::Model::BaseTextBoxModel* Model() override { return m_model; }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override;

    // The page picture and its size, margin and clip.
    void ChangeItemSource(const std::string& path) override;
    // 0.15 preview units per point on A4, in proportion to the paper's width.
    double SizeProportion() const;
    void ChangeFontSize(std::int32_t size) override;
    // "Regular", "Italic", "Bold", "BoldItalic"; any other name changes nothing.
    void ChangeFontStyle(const std::string& styleName) override;
    void ChangeAngle(std::int32_t angle) override;
    void ChangeBackgroundDarkness(std::int32_t darkness) override;

    void ChangePreviewValue(const std::string& text) override;
    void ChangePreviewVisible(bool isVisible) override;
    void ChangeFontFamily(const std::string& family) override;
    void ChangeFontColor(std::int32_t color) override;
    void ChangeFontThickness(const std::vector<double>& thickness) override;

  private:
    Models::WatermarkPreviewBase* m_model;
    int m_landscapeLeft;
};

class WatermarkPreviewTextViewModel final : public WatermarkPreviewTextViewModelBase
{
    Q_OBJECT

  public:
    explicit WatermarkPreviewTextViewModel(Models::WatermarkPreviewText* model);
};

class WatermarkSettingPreviewTextViewModel final : public WatermarkPreviewTextViewModelBase
{
    Q_OBJECT
    LUMETRA_PROPERTY(bool, PreviewImageIsVisible)
    LUMETRA_PROPERTY(QString, ImageFileSource)
    LUMETRA_PROPERTY(double, WidthScaling)
    LUMETRA_PROPERTY(double, HeightScaling)
    LUMETRA_PROPERTY(double, Opacity)

  public:
    explicit WatermarkSettingPreviewTextViewModel(Models::WatermarkSettingPreviewText* model);

    void ChangeScaling(std::int32_t scaling, double widthFactor, double heightFactor) override;
    void ChangeOpacity(std::int32_t lightness) override;
    void ChangePreviewImageIsVisible(bool isVisible) override { SetPreviewImageIsVisible(isVisible); }
    void ChangeImageFileSource(const std::string& path) override
    {
        SetImageFileSource(QString::fromStdString(path));
    }
    double PreviewWidthScaling() const override { return m_WidthScaling; }
    double PreviewHeightScaling() const override { return m_HeightScaling; }
};

} // namespace Lumetra::ViewModels
