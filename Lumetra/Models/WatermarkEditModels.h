#pragma once

// The models behind the controls of the watermark edit page: text or picture,
// the text and its font, size, colour and darkness, the angle, the position and
// automatic centring, the picture file, its scaling and lightness. Each binds
// one control to one watermark keyword of the session's ticket and to one field
// of the record being edited (the working record of the selected list entry,
// SelectedWatermark). Qt-free; singletons of the service container.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseNumberTextBoxModel.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/WatermarkSupport.h"

namespace Platform::Fonts {
class Catalog;
}

namespace Lumetra::Models {

using Base::Model::LocalizedPrintTicketOption;

class OutputColor;
class SelectedWatermark;
class WatermarkPreviewText;
class WatermarkStyle;
class AutomaticallyCentered;
class WatermarkAngle;
class WatermarkText;
class WatermarkFontName;
class WatermarkFontStyle;
class WatermarkFontSize;
class WatermarkDarkness;
class WatermarkFontColor;
class WatermarkFileName;
class WatermarkScaling;
class BmpLightness;
class WatermarkPostionX;
class WatermarkPostionY;

// The view model of a model as the watermark pages' view models see it (null
// when it implements nothing of it).
IWatermarkViewModel* WatermarkViewModelOf(Base::ViewModel::IViewModel* viewModel);
// The ticket's output colour feature offers exactly one option (a printer that
// prints in one colour: the text's darkness replaces its colour).
bool HasSingleOutputColor();
// Shows the control while the style is text (forText) or a picture (else); a
// shown control is enabled when the selected record may be edited.
void ShowForWatermarkStyle(Base::ViewModel::IViewModel* viewModel, const WatermarkStyle& style,
                           SelectedWatermark& selected, bool forText);
// Selects the option a record names on a radio model of the edit page (in the
// ticket, the model and its view model); logged under the point when the model
// offers none of that name.
void SelectRecordOption(Base::Model::BaseRadioButtonModel& model, const std::string& name,
                        const char* logPoint);
// Writes a text field of the selected record into the working copy and the
// saved settings; nothing without a list or while the selected record is not
// one of the working copy.
void WriteSelectedRecordField(SelectedWatermark* list, WartermarkSetting field, const std::string& value);
// Selects the option at the index (nothing outside the list) and writes it
// (SetOption).
void SelectAndSetOption(Base::Model::BaseComboBoxModel& model, int index);

// A control of the edit page that shows a field of the selected record. It
// depends on the selected record, the preview it refreshes and the style that
// shows or hides it, and looks them up once its feature is supported.
template <class Control> class WatermarkRecordModel : public Control
{
  public:
    void SetDependFunc() override;
    virtual bool IsNullDependModels() const;
    // What the control shows of the selected record and the style.
    virtual void SetPropertyByDependFeature() = 0;

  protected:
    SelectedWatermark* _selectedWatermarkModel = nullptr;
    WatermarkPreviewText* _watermarkPreviewTextModel = nullptr;
    WatermarkStyle* _watermarkStyleModel = nullptr;
};

extern template class WatermarkRecordModel<Base::Model::BaseTextBoxModel>;
extern template class WatermarkRecordModel<Base::Model::BaseComboBoxModel>;
extern template class WatermarkRecordModel<Base::Model::BaseNumberTextBoxModel>;

class WatermarkStyle : public Base::Model::BaseRadioButtonModel
{
  public:
    static inline const std::string Featurename = "PageWatermarkStyle";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    bool IsNullDependModels() const;
    void SetPropertyByDependFeature() override;
    void SetOption(const std::any& option) override;
    bool IsUseImageFileSelected() const;
    static bool IsUseImageFileSelected(const std::string& optionName);
    // The selected option's name is "UseText".
    bool IsUseTextSelected() const;

  protected:
    const char* LogClassName() const override { return "WatermarkStyle"; }

  private:
    SelectedWatermark* _selectedWatermarkModel = nullptr;
    WatermarkPreviewText* _watermarkPreviewTextModel = nullptr;
    WatermarkAngle* _watermarkAngleModel = nullptr;
    WatermarkText* _watermarkTextModel = nullptr;
    WatermarkFontName* _watermarkFontNameModel = nullptr;
    WatermarkFontStyle* _watermarkFontStyleModel = nullptr;
    WatermarkFontSize* _watermarkFontSizeModel = nullptr;
    WatermarkDarkness* _watermarkDarknessModel = nullptr;
    WatermarkFontColor* _watermarkFontColorModel = nullptr;
    WatermarkFileName* _watermarkFileNameModel = nullptr;
    WatermarkScaling* _watermarkScalingModel = nullptr;
    BmpLightness* _watermarkLightnessModel = nullptr;
};

class WatermarkText : public WatermarkRecordModel<Base::Model::BaseTextBoxModel>
{
  public:
    std::string Paramname = "PageWatermarkText";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return Paramname; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    bool IsInvalidInput(const std::string& text) override;
    std::vector<std::string> GetNotSaveTexts() override { return {}; }
    void CheckValue();
    void ChangeText(const std::string& text) override;
    void ChangingText(const std::string& text) override;
    void SetOption(const std::any& value) override;
    void SetPropertyByDependFeature() override;
};

class WatermarkFontName : public WatermarkRecordModel<Base::Model::BaseComboBoxModel>
{
  public:
    static inline const std::string Featurename = "PageWatermarkFontName";
    std::string XmlNamespace = QvpskNamespace();
    // "FontNameYamlFile.yml" of the YAML folder.
    const std::string fontNameYamlFile;

    WatermarkFontName();
    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    // Options from the font list file, made again when missing, damaged or made
    // for another home region.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override;

    // The list of a font list file: one option per entry (name the family's
    // key, shown by its name in the file), ascending by the shown name; and the
    // default: the key of the first entry showing the home region's default
    // family, else "Arial".
    struct FontList
    {
        std::vector<LocalizedPrintTicketOption> Options;
        std::string DefaultOption;
    };
    static FontList MakeFontList(const Tasks::Shared::FontNameYamlFile& file, std::string_view region,
                                 bool isInk);

    // The catalogue the font list file is made from when it must be made (the
    // system's when none is set; tests set a folder's).
    static void SetFontCatalogForTesting(std::shared_ptr<const Platform::Fonts::Catalog> catalog);

  protected:
    const char* LogClassName() const override { return "WatermarkFontName"; }
};

class WatermarkFontStyle : public WatermarkRecordModel<Base::Model::BaseComboBoxModel>
{
  public:
    static inline const std::string Featurename = "PageWatermarkFontStyle";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override;

  protected:
    const char* LogClassName() const override { return "WatermarkFontStyle"; }
};

// The number boxes of the edit page: an integer parameter created with the
// printer's default when only the gate feature exists, the range of the
// parameter's definition (else the fallback range), and two fields of the
// record: the last valid number and the text as typed.
class WatermarkNumberModel : public WatermarkRecordModel<Base::Model::BaseNumberTextBoxModel>
{
  public:
    WatermarkNumberModel(std::string paramName, std::string gateFeature, std::string gateNamespace,
                         std::int32_t fallbackMin, std::int32_t fallbackMax, WartermarkSetting numberField,
                         WartermarkSetting textField);

    std::string Paramname;
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return Paramname; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    bool IsInValidInput(const std::string& text) override;
    void ChangeText(const std::string& text) override;
    void SetOption(const std::any& value) override;
    void NoticeSpinButtonClicked(bool isUp) override;
    void RegistValueToSelectedWatermarkModel();

  protected:
    // The record's number and text as a model shows them: the number into the
    // view model, a text that is not valid replaced by Value.
    void ShowSelectedRecord();
    void RefreshPreview();
    // Between the working-copy write and the preview refresh of SetOption.
    virtual void AfterRecordWritten() {}

  private:
    std::string m_gateFeature;
    std::string m_gateNamespace;
    std::int32_t m_fallbackMin;
    std::int32_t m_fallbackMax;
    WartermarkSetting m_numberField;
    WartermarkSetting m_textField;
};

class WatermarkFontSize : public WatermarkNumberModel
{
  public:
    WatermarkFontSize();
    void SetPropertyByDependFeature() override;
};

class WatermarkAngle : public WatermarkNumberModel
{
  public:
    WatermarkAngle();
    void SetPropertyByDependFeature() override;
};

class WatermarkDarkness : public WatermarkNumberModel
{
  public:
    WatermarkDarkness();
    // Every text is valid on a colour printer, where the darkness is not used.
    bool IsInValidInput(const std::string& text) override;
    void SetDependFunc() override;
    bool IsNullDependModels() const override;
    void SetPropertyByDependFeature() override;

  private:
    OutputColor* _outputColorModel = nullptr;
};

class WatermarkPostionXY : public WatermarkNumberModel
{
  public:
    using WatermarkNumberModel::WatermarkNumberModel;
    void SetDependFunc() override;
    bool IsNullDependModels() const override;
    void SetPropertyByDependFeature() override;

  private:
    AutomaticallyCentered* _automaticallyCenteredModel = nullptr;
};

class WatermarkPostionX : public WatermarkPostionXY
{
  public:
    WatermarkPostionX();
};

class WatermarkPostionY : public WatermarkPostionXY
{
  public:
    WatermarkPostionY();
};

class WatermarkScaling : public WatermarkNumberModel
{
  public:
    WatermarkScaling();
    void SetPropertyByDependFeature() override;
    // The preview size of the chosen picture (fitted to the paper), which the
    // scaling box shows divided by 400.
    void SetPicturePreviewSize(double width, double height);

  protected:
    void AfterRecordWritten() override;

  private:
    double m_previewWidth = 0;
    double m_previewHeight = 0;
};

class BmpLightness : public WatermarkNumberModel
{
  public:
    BmpLightness();
    void SetPropertyByDependFeature() override;
};

class AutomaticallyCentered : public Base::Model::BaseRadioButtonModel
{
  public:
    static inline const std::string Featurename = "PageAutomaticallyCentered";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    bool IsNullDependModels() const;
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override;
    static bool IsAutoCenteredSelected(const std::string& optionName) { return optionName == "On"; }

  protected:
    const char* LogClassName() const override { return "AutomaticallyCentered"; }

  private:
    SelectedWatermark* _selectedWatermarkModel = nullptr;
    WatermarkPostionX* _watermarkPostionXModel = nullptr;
    WatermarkPostionY* _watermarkPostionYModel = nullptr;
};

class WatermarkFontColor : public WatermarkRecordModel<Base::Model::BaseComboBoxModel>
{
  public:
    static inline const std::string Featurename = "PageWatermarkFontColor";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    std::optional<LocalizedPrintTicketOption> CreateSelectedOption() override;
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    void SetOption(const std::any& option) override;
    // Also the output colour.
    void SetDependFunc() override;
    bool IsNullDependModels() const override;
    void SetPropertyByDependFeature() override;

  protected:
    const char* LogClassName() const override { return "WatermarkFontColor"; }

  private:
    // ChooseColor and, for a record the user made, ChooseColorName.
    void WriteColorToRecord(const LocalizedPrintTicketOption& option);

    OutputColor* _outputColorModel = nullptr;
};

class WatermarkFileName : public WatermarkRecordModel<Base::Model::BaseTextBoxModel>
{
  public:
    std::string Paramname = "PageWatermarkFileName";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return Paramname; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void ChangeText(const std::string& text) override { SetOption(text); }
    void ChangingText(const std::string& text) override;
    bool IsInvalidInput(const std::string& text) override;
    bool IsSupportFilePath(const std::string& path);
    std::vector<std::string> GetNotSaveTexts() override { return {}; }
    // Also the scaling.
    void SetDependFunc() override;
    bool IsNullDependModels() const override;
    void SetPropertyByDependFeature() override;

  private:
    WatermarkScaling* _watermarkScalingModel = nullptr;
};

} // namespace Lumetra::Models
