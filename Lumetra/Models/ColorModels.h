#pragma once

// The graphics and toner choices of a job: colour mode, brightness, contrast,
// the grey and black enhancements and toner save. The enhancements work only for
// colour output in a colour mode other than "Auto"; they are enabled or disabled
// (never changed) from the output colour and the colour mode. Qt-free;
// singletons of the service container.

#include <optional>
#include <string>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseSliderModel.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class ImproveGrayColor;
class EnhanceBlackPrinting;
class OutputColor;

class ColorMode : public Base::Model::BaseComboBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    std::string Featurename = "JobColorMode";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // Writes the mode, then lets both enhancements follow it.
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override {}
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  private:
    std::optional<Base::Model::LocalizedPrintTicketOption> _initOption;
    ImproveGrayColor* _improveGrayColorModel = nullptr;
    EnhanceBlackPrinting* _enhanceBlackPrintingModel = nullptr;
};

// Brightness and contrast: a slider with a text box; a range of 0 to 0 from the
// ticket becomes -20 to 20.
class BrightnessContrastModel : public Base::Model::BaseSliderTextModel,
                                public Base::Model::IDetailSettingModel
{
  public:
    explicit BrightnessContrastModel(std::string parameterName) : ParameterName(std::move(parameterName)) {}

    std::string GetParamName() override { return ParameterName; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override {}
    void SetPropertyByDependFeature() override {}
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

    const std::string ParameterName;
    std::string XmlNamespace = QvpskNamespace();

  private:
    std::int32_t _initValue = 0;
};

class Brightness : public BrightnessContrastModel
{
  public:
    Brightness() : BrightnessContrastModel("JobBrightness") {}
};

class Contrast : public BrightnessContrastModel
{
  public:
    Contrast() : BrightnessContrastModel("JobContrast") {}
};

// The grey and black enhancements: enabled only for colour output outside the
// "Auto" colour mode.
class ColorEnhancementModel : public FeatureCheckBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    using FeatureCheckBoxModel::FeatureCheckBoxModel;

    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    void SetPropertyByDependFeature() override;
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  private:
    std::optional<Base::Model::LocalizedPrintTicketOption> _initOption;
    ColorMode* _colorModeModel = nullptr;
    OutputColor* _outputColorModel = nullptr;
};

class ImproveGrayColor : public ColorEnhancementModel
{
  public:
    ImproveGrayColor()
        : ColorEnhancementModel("JobImproveGrayColor", QvpskNamespace(), "ImproveGrayColor", "Off")
    {}
};

class EnhanceBlackPrinting : public ColorEnhancementModel
{
  public:
    EnhanceBlackPrinting()
        : ColorEnhancementModel("JobEnhanceBlackPrinting", QvpskNamespace(), "EnhanceBlackPrinting", "Off")
    {}
};

class TonerSaveMode : public FeatureCheckBoxModel
{
  public:
    static inline const std::string Featurename = "JobTonerSaveMode";

    TonerSaveMode() : FeatureCheckBoxModel(Featurename, QvpskNamespace(), "TonerSaveMode", "Off") {}

    // "eco" when the settings hold toner save as true on a printer without
    // borderless printing (a laser printer); "" otherwise.
    static std::string GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings);
};

} // namespace Lumetra::Models
