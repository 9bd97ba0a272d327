#pragma once

// Stapling ("JobStapleAllDocuments"): offered only by printers whose output trays
// include the finisher tray, and usable only while that tray is chosen. Checking
// it makes collation re-evaluate. Qt-free; a singleton of the service container.

#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class OutputBin;
class Collate;

class Staple : public FeatureCheckBoxModel
{
  public:
    Staple() : FeatureCheckBoxModel("JobStapleAllDocuments", PskNamespace(), "Staple", "None") {}
    void SetDependFunc() override;
    // Hides the check box without the finisher tray and enables it only while that
    // tray is the output tray; the check state is never changed.
    void SetPropertyByDependFeature() override;
    void SetOption(const std::any& option) override;

  private:
    OutputBin* _outputBinModel = nullptr;
    Collate* _collateModel = nullptr;
};

} // namespace Lumetra::Models
