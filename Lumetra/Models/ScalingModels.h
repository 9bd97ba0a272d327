#pragma once

// How pages are scaled: the scaling mode, the percentage of "CustomSquare" and
// the paper size that "FitToPaper" fits to. Qt-free; singletons of the service
// container.

#include <any>
#include <optional>
#include <string>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseNumberTextBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class ScalingScale;
class FitToPaperSzieScale;
class BiDirectional;

class Scaling : public Base::Model::BaseComboBoxModel
{
  public:
    std::string Featurename = "PageScaling";
    std::string XmlNamespace = PskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    // Writes the mode, then the percentage box, the fit-to-paper size, the paper
    // size and bidirectional printing follow it.
    void SetOption(const std::any& option) override;
    std::string GetLocalizedOptionName(const std::string& optionName) const;
    bool IsNullDependModels() const;
    bool IsFitToPaper() const { return SelectedOption && SelectedOption->Name() == "FitToPaper"; }

  private:
    ScalingScale* _scalingScale = nullptr;
    Base::Model::BaseSelectionModel* _mediaSize = nullptr;
    FitToPaperSzieScale* _fitToPaperSzieScale = nullptr;
    BiDirectional* _biDirectional = nullptr;
};

class ScalingScale : public Base::Model::BaseNumberTextBoxModel
{
  public:
    std::string ParameterName = "PageScalingScale";
    std::string XmlNamespace = PskNamespace();

    std::string GetParamName() override { return ParameterName; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // Shown only while the scaling mode is "CustomSquare".
    void SetPropertyByDependFeature();

  private:
    Scaling* _scaling = nullptr;
};

class FitToPaperSzieScale : public Base::Model::BaseComboBoxModel
{
  public:
    std::string Featurename = "PageFitMediaSize";
    std::string XmlNamespace = QvpskNamespace();
    std::string customPaperYamlFile;
    // The window's scheduler, on which the ticket is validated after a size the
    // printer does not name; without one the ticket is not validated here.
    Base::IScheduler* MergeScheduler = nullptr;

    FitToPaperSzieScale();
    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    // The fit sizes that are also paper sizes, then the user-defined sizes.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    std::optional<Base::Model::LocalizedPrintTicketOption> CreateSelectedOption() override;
    // A list option or its name; a user-defined size selects "CustomMediaSize".
    void SetOption(const std::any& option) override;
    // The same write during a ticket merge (the view model is not told).
    void SetOptionForMergePrintTicket(const std::any& option, bool flag);
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    // Shown only while the scaling mode is "FitToPaper".
    void SetPropertyByDependFeature() override;

  private:
    Scaling* _scaling = nullptr;
    BiDirectional* _biDirectionalModel = nullptr;
    bool _inMergePrintTicket = false;
};

} // namespace Lumetra::Models
