#pragma once

// The detail pages of the Other tab: reduce smudge with its level, density
// adjustment with its level, quiet mode and print-output improvement. The smudge
// level is editable while reduce smudge is checked, the density level while
// density adjustment (the printer's own density) is not. Each keeps the value its
// page started with for Cancel. Qt-free; singletons of the service container.

#include <optional>
#include <string>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/BaseSliderModel.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class ReduceSmudgeLevel;
class DensityAdjustmentLevel;

// A check box of a detail page whose level slider follows it.
class LevelSwitchModel : public FeatureCheckBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    using FeatureCheckBoxModel::FeatureCheckBoxModel;

    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    // Writes the state, then lets the level follow it.
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override {}
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  protected:
    virtual Base::Model::BaseSliderModel* LevelModel() const = 0;
    virtual void FollowLevel() = 0;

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
    Base::Model::BaseSliderModel* LevelModel() const override;
    void FollowLevel() override;

  private:
    ReduceSmudgeLevel* _reduceSmudgeLevelModel = nullptr;
};

class DensityAdjustment : public LevelSwitchModel
{
  public:
    DensityAdjustment()
        : LevelSwitchModel("PageDensityAdjustment", QvpskNamespace(), "DensityAdjustment", "Off")
    {}
    void SetDependFunc() override;

  protected:
    Base::Model::BaseSliderModel* LevelModel() const override;
    void FollowLevel() override;

  private:
    DensityAdjustmentLevel* _densityAdjustmentLevelModel = nullptr;
};

class ReduceSmudgeLevel : public Base::Model::BaseSliderModel, public Base::Model::IDetailSettingModel
{
  public:
    std::string ParameterName = "PageReduceSmudgeLevel";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return ParameterName; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    // Without a range from the ticket: 1 to 9, default 5.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // Enabled while reduce smudge is checked.
    void SetPropertyByDependFeature() override;
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  private:
    std::int32_t _initValue = 0;
    ReduceSmudge* _reduceSmudgeModel = nullptr;
};

class DensityAdjustmentLevel : public Base::Model::BaseSliderModel, public Base::Model::IDetailSettingModel
{
  public:
    std::string ParameterName = "PageDensityAdjustmentLevel";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return ParameterName; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    // Created with the printer's default when the ticket has the density feature
    // but no level; without a range from the ticket: -6 to 6.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // Enabled while density adjustment is not checked.
    void SetPropertyByDependFeature() override;
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  private:
    std::int32_t _initValue = 0;
    DensityAdjustment* _densityAdjustmentModel = nullptr;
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
