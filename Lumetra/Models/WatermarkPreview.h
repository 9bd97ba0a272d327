#pragma once

// The two small pictures of a watermark on a sheet: WatermarkPreviewText on the
// edit page draws the watermark being edited from the edit models;
// WatermarkSettingPreviewText on the setting page draws the watermark chosen
// for the first page from the region's watermark file. Each keeps a text
// parameter of the ticket and fills its view model through
// IWatermarkPreviewViewModel. Qt-free; singletons of the service container.

#include <cstdint>
#include <string>
#include <vector>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/WatermarkSupport.h"

namespace Lumetra::Models {

class Orientation;
class OutputColor;
class SelectedWatermark;
class WatermarkStyle;
class WatermarkAngle;
class WatermarkPostionX;
class WatermarkPostionY;
class WatermarkText;
class WatermarkFontName;
class WatermarkFontSize;
class WatermarkFontStyle;
class WatermarkFontColor;
class WatermarkDarkness;
class CustomWatermarkSettingsFirst;

// What the preview models set on their view models (in preview units of the
// page picture).
class IWatermarkPreviewViewModel
{
  public:
    virtual ~IWatermarkPreviewViewModel() = default;
    virtual void ChangePreviewValue(const std::string& text) = 0;
    virtual void ChangePreviewVisible(bool isVisible) = 0;
    // The page picture; a path holding "Landspace" is the landscape one.
    virtual void ChangeItemSource(const std::string& path) = 0;
    virtual void ChangeFontFamily(const std::string& family) = 0;
    virtual void ChangeFontSize(std::int32_t size) = 0;
    virtual void ChangeFontStyle(const std::string& styleName) = 0;
    virtual void ChangeFontColor(std::int32_t color) = 0;
    virtual void ChangeBackgroundDarkness(std::int32_t darkness) = 0;
    virtual void ChangeAngle(std::int32_t angle) = 0;
    // The setting page's picture watermark.
    virtual void ChangePreviewImageIsVisible(bool isVisible) { (void)isVisible; }
    virtual void ChangeImageFileSource(const std::string& path) { (void)path; }
    virtual void ChangeScaling(std::int32_t scaling, double widthFactor, double heightFactor)
    {
        (void)scaling;
        (void)widthFactor;
        (void)heightFactor;
    }
    virtual void ChangeOpacity(std::int32_t lightness) { (void)lightness; }
    virtual void ChangeFontThickness(const std::vector<double>& thickness) { (void)thickness; }
    virtual double PreviewWidthScaling() const { return 0; }
    virtual double PreviewHeightScaling() const { return 0; }
};

inline constexpr const char* WatermarkPortraitPicture = "/Assets/Preview/Watermark_PreviewImage.png";
inline constexpr const char* WatermarkLandscapePicture =
    "/Assets/Preview/Watermark_PreviewImage_Landspace.png";

class WatermarkPreviewBase : public Base::Model::BaseTextBoxModel
{
  public:
    explicit WatermarkPreviewBase(std::string paramName) : Paramname(std::move(paramName)) {}
    std::string Paramname;
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return Paramname; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    bool IsInvalidInput(const std::string& text) override
    {
        (void)text;
        return false;
    }
    std::vector<std::string> GetNotSaveTexts() override { return {}; }
    void ChangeText(const std::string& text) override { SetOption(text); }
    // The text is kept as Base64 of its UTF-16LE bytes.
    void SetOption(const std::any& value) override;
    virtual void SetPropertyByDependFeature() = 0;

  protected:
    // The initializer and the decoded text; false when the ticket offers no
    // watermark.
    bool InitParameter(Base::ViewModel::IViewModel* viewModel, const char* logPoint);
    IWatermarkPreviewViewModel* Preview() const;
    void ShowPagePicture(Orientation* orientation);
};

class WatermarkPreviewText : public WatermarkPreviewBase
{
  public:
    WatermarkPreviewText() : WatermarkPreviewBase("PageWatermarkPreviewText") {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    bool IsNullDependModels() const;
    void SetPropertyByDependFeature() override;
    // The colour model's reset of the drawn colour (no watermark to show).
    void SetPreviewFontColor(std::int32_t color);

  private:
    Orientation* _orientationModel = nullptr;
    OutputColor* _outputColorModel = nullptr;
    SelectedWatermark* _selectedWatermarkModel = nullptr;
    WatermarkStyle* _watermarkStyleModel = nullptr;
    WatermarkAngle* _watermarkAngleModel = nullptr;
    WatermarkPostionX* _watermarkPostionXModel = nullptr;
    WatermarkPostionY* _watermarkPostionYModel = nullptr;
    WatermarkText* _watermarkTextModel = nullptr;
    WatermarkFontName* _watermarkFontNameModel = nullptr;
    WatermarkFontSize* _watermarkFontSizeModel = nullptr;
    WatermarkFontStyle* _watermarkFontStyleModel = nullptr;
    WatermarkFontColor* _watermarkFontColorModel = nullptr;
    WatermarkDarkness* _watermarkDarknessModel = nullptr;
};

class WatermarkSettingPreviewText : public WatermarkPreviewBase, public Base::Model::IDetailSettingModel
{
  public:
    WatermarkSettingPreviewText() : WatermarkPreviewBase("PageWatermarkSettingPreviewText") {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    bool IsNullDependModels() const;
    void SetPropertyByDependFeature() override;
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override { _initValue = Value; }

  private:
    // Draws the first record titled as the first-page choice.
    void RenderFirstPageChoice();
    void RenderRecord(const WatermarkYamlItem& record);
    void ApplyColorRule();

    std::string _initValue;
    OutputColor* _outputColorModel = nullptr;
    CustomWatermarkSettingsFirst* _customWatermarkSettingsFirstModel = nullptr;
    Orientation* _orientationModel = nullptr;
    WatermarkFontName* _watermarkFontNameModel = nullptr;
};

} // namespace Lumetra::Models
