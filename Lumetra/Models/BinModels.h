#pragma once

// The paper source ("JobInputBin") and the output tray ("JobOutputBin") of the
// settings window: combo boxes over the ticket's trays. A change of output tray
// re-evaluates stapling, jog offset and mailbox-full avoidance, which need a
// particular tray. Qt-free; singletons of the service container.

#include <string>

#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class Staple;
class JogOffset;
class AvoidMailBoxFull;

class InputBin : public Base::Model::BaseComboBoxModel
{
  public:
    std::string Featurename = "JobInputBin";
    std::string XmlNamespace = PskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override {}
    // A printer with one tray besides "AutoSelect" offers no choice: unsupported.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
};

class OutputBin : public Base::Model::BaseComboBoxModel
{
  public:
    std::string Featurename = "JobOutputBin";
    std::string XmlNamespace = PskNamespace();
    // The finisher tray, the only one that staples and offsets jobs.
    const std::string SFOutput = "SFoutput";

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    // Writes the tray, then re-evaluates stapling, jog offset and mailbox-full
    // avoidance, in this order.
    void SetOption(const std::any& option) override;

    bool IsSupportSFOutputTray() const;
    bool IsSupportMailbox() const;
    bool IsMailbox() const;
    bool IsSFOutputTray() const;
    bool IsNullDependModels() const;

  private:
    void FetchDependModels();

    Staple* _stapleModel = nullptr;
    JogOffset* _jogOffsetModel = nullptr;
    AvoidMailBoxFull* _avoidMailBoxFullModel = nullptr;
};

} // namespace Lumetra::Models
