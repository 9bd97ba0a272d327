#pragma once

// Bidirectional printing and uneven-line reduction for three paper-size groups.
// While reduction is on for the group of the paper that is printed on (the fit
// size under "FitToPaper", else the paper size), bidirectional printing is
// forced to unidirectional and disabled; when it goes off, the earlier choice
// comes back. Qt-free; singletons of the service container.

#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/MediaSize.h"

namespace Lumetra::Models {

class Scaling;
class FitToPaperSzieScale;
class BiDirectional;

// Bidirectional printing's view model as the forcing rule drives it: while the
// rule changes the option itself, the change is not the user's and must not
// move the print profile away.
class IBiDirectionalViewModel
{
  public:
    virtual ~IBiDirectionalViewModel() = default;
    virtual void SetIsSkipProfileNotice(bool isSkip) = 0;
};

// What the three uneven-line models and bidirectional printing share: the
// option of the detail page's Cancel.
class UnevenLinesCheckBoxModel : public FeatureCheckBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    using FeatureCheckBoxModel::FeatureCheckBoxModel;
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;
    void SetInitOptionToCurrentOption(const std::optional<Base::Model::LocalizedPrintTicketOption>& option)
    {
        _initOption = option;
    }

  protected:
    std::optional<Base::Model::LocalizedPrintTicketOption> _initOption;
};

class ReduceUnevenLinesModel : public UnevenLinesCheckBoxModel
{
  public:
    explicit ReduceUnevenLinesModel(std::string featureName)
        : UnevenLinesCheckBoxModel(std::move(featureName), QvpskNamespace(), "ReduceUnevenLines", "Off")
    {}
    // The check-box initialisation; the label comes from the group's texts.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // Writes the state, then bidirectional printing follows it.
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override {}

  protected:
    BiDirectional* _biDirectionalModel = nullptr;
};

class ReduceUnevenLinesStandard : public ReduceUnevenLinesModel
{
  public:
    ReduceUnevenLinesStandard() : ReduceUnevenLinesModel("PageReduceUnevenLinesStandardSize") {}
    static const std::vector<std::string> s_targetMediaSize;
    static bool IsTargetMediaSizeOption(const std::string& sizeName);
    // The heading of the three boxes.
    std::string GetFeatureGroupContent() const;
};

class ReduceUnevenLinesLarge : public ReduceUnevenLinesModel
{
  public:
    ReduceUnevenLinesLarge() : ReduceUnevenLinesModel("PageReduceUnevenLinesLargeSize") {}
    static const std::vector<std::string> s_targetMediaSize;
    static bool IsTargetMediaSizeOption(const std::string& sizeName);
};

class ReduceUnevenLinesOther : public ReduceUnevenLinesModel
{
  public:
    ReduceUnevenLinesOther() : ReduceUnevenLinesModel("PageReduceUnevenLinesOtherSize") {}
    static bool IsTargetMediaSizeOption(const std::string& sizeName);
};

class BiDirectional : public UnevenLinesCheckBoxModel, public IFeatureDependantModel
{
  public:
    BiDirectional()
        : UnevenLinesCheckBoxModel("JobBiDirectional", QvpskNamespace(), "BiDirectional", "UniDirectional")
    {}
    void SetDependFunc() override;
    // The forcing rule after the feature `changed` changed.
    void SetPropertyByDependFeature(const std::string& changed) override;
    void SetPropertyByDependFeature() override { SetPropertyByDependFeature("JobBiDirectional"); }
    // "UniDirectional" while the governing group's box is checked, else the
    // printer's default.
    void SetDefaultOption() override;
    bool IsNullDependModels() const;

  private:
    struct EffectiveSize
    {
        std::string SizeFeature;
        std::string IgnoredFeature;
        std::optional<std::string> SizeName;
    };
    EffectiveSize GetEffectiveSize() const;
    ReduceUnevenLinesModel* GroupBoxOf(const std::string& sizeName) const;

    Base::Model::BaseSelectionModel* _mediaSizeModel = nullptr;
    FitToPaperSzieScale* _fitToPaperSizeScaleModel = nullptr;
    Scaling* _scalingModel = nullptr;
    ReduceUnevenLinesStandard* _reduceUnevenLinesStandardModel = nullptr;
    ReduceUnevenLinesLarge* _reduceUnevenLinesLargeModel = nullptr;
    ReduceUnevenLinesOther* _reduceUnevenLinesOtherModel = nullptr;
    std::optional<Base::Model::LocalizedPrintTicketOption> _selectedOptionBeforeGrayout;
    bool isInit = true;
};

} // namespace Lumetra::Models
