#pragma once

// The detail pages of the Other tab: reduce smudge with its level, density
// adjustment with its level, quiet mode and print-output improvement. The smudge
// level is editable while reduce smudge is checked, the density level while
// density adjustment (the printer's own density) is not. Each keeps the value its
// page started with for Cancel. Qt-free; singletons of the service container.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/BaseSliderModel.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class SwitchedLevelModel;

// A check box of a detail page whose level slider follows it.
class LevelSwitchModel : public FeatureCheckBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    using FeatureCheckBoxModel::FeatureCheckBoxModel;

    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    // Finds the level model.
    void SetDependFunc() override;
    // Writes the state, then lets the level follow it.
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override {}
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  protected:
    virtual SwitchedLevelModel* FindLevelModel() const = 0;

    SwitchedLevelModel* _levelModel = nullptr;

  private:
    std::optional<Base::Model::LocalizedPrintTicketOption> _initOption;
};

class ReduceSmudge : public LevelSwitchModel
{
  public:
    ReduceSmudge() : LevelSwitchModel("PageReduceSmudge", QvpskNamespace(), "ReduceSmudge", "Off") {}
    // Reduce smudge is offered only together with its level.
    void SetDependFunc() override;

  protected:
    SwitchedLevelModel* FindLevelModel() const override;
};

class DensityAdjustment : public LevelSwitchModel
{
  public:
    DensityAdjustment()
        : LevelSwitchModel("PageDensityAdjustment", QvpskNamespace(), "DensityAdjustment", "Off")
    {}

  protected:
    SwitchedLevelModel* FindLevelModel() const override;
};

// The level slider of a detail page, editable while its check box is checked
// (or, for a level that stands in for the printer's own setting, while it is not);
// it keeps the value its page started with for Cancel.
class SwitchedLevelModel : public Base::Model::BaseSliderModel, public Base::Model::IDetailSettingModel
{
  public:
    std::string ParameterName;
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return ParameterName; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    // Finds the check box and follows it.
    void SetDependFunc() override;
    // Enables or disables the level from the check box.
    void SetPropertyByDependFeature() override;
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  protected:
    SwitchedLevelModel(std::string parameterName, bool isEnabledWhileChecked)
        : ParameterName(std::move(parameterName)), _isEnabledWhileChecked(isEnabledWhileChecked)
    {}
    virtual LevelSwitchModel* FindSwitchModel() const = 0;

    std::int32_t _initValue = 0;

  private:
    LevelSwitchModel* _switchModel = nullptr;
    const bool _isEnabledWhileChecked;
};

// Enabled while reduce smudge is checked.
class ReduceSmudgeLevel : public SwitchedLevelModel
{
  public:
    ReduceSmudgeLevel() : SwitchedLevelModel("PageReduceSmudgeLevel", true) {}
    // Without a range from the ticket: 1 to 9, default 5.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;

  protected:
    LevelSwitchModel* FindSwitchModel() const override;
};

// Enabled while density adjustment (the printer's own density) is not checked.
class DensityAdjustmentLevel : public SwitchedLevelModel
{
  public:
    DensityAdjustmentLevel() : SwitchedLevelModel("PageDensityAdjustmentLevel", false) {}
    // Created with the printer's default when the ticket has the density feature
    // but no level; without a range from the ticket: -6 to 6.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;

  protected:
    LevelSwitchModel* FindSwitchModel() const override;
};

// A radio group of a detail page ("Auto" uses the printer's own setting).
class DetailRadioButtonModel : public Base::Model::BaseRadioButtonModel,
                               public Base::Model::IDetailSettingModel
{
  public:
    DetailRadioButtonModel(std::string featureName, std::string xmlNamespace)
        : Featurename(std::move(featureName)), XmlNamespace(std::move(xmlNamespace))
    {}

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override {}
    void SetPropertyByDependFeature() override {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

    const std::string Featurename;
    const std::string XmlNamespace;

  private:
    std::optional<Base::Model::LocalizedPrintTicketOption> _initOption;
};

class JobQuietMode : public DetailRadioButtonModel
{
  public:
    JobQuietMode() : DetailRadioButtonModel("JobQuietMode", QvpskNamespace()) {}
};

class ImprovePrintOutputModel : public DetailRadioButtonModel
{
  public:
    ImprovePrintOutputModel() : DetailRadioButtonModel("JobImprovePrintOutput", QvpskNamespace()) {}
};

} // namespace Lumetra::Models
