#pragma once

// The number of copies and collation. Collation only means something from two
// copies on, and is forced on while secure print or stapling holds the copies
// together. Qt-free; singletons of the service container.

#include <string>

#include "Lumetra/Models/BaseNumberTextBoxModel.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class Collate;
class PINPrint;
class Staple;

class Copies : public Base::Model::BaseNumberTextBoxModel
{
  public:
    std::string ParameterName = "JobCopiesAllDocuments";
    std::string XmlNamespace = PskNamespace();

    std::string GetParamName() override { return ParameterName; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    // Writes the count, then lets collation follow it.
    void SetOption(const std::any& value) override;

  private:
    Collate* _collateModel = nullptr;
};

class Collate : public FeatureCheckBoxModel
{
  public:
    Collate() : FeatureCheckBoxModel("DocumentCollate", PskNamespace(), "Collated", "Uncollated") {}
    void SetDependFunc() override;
    // Enables collation from two copies on, or forces it on (in the model and the
    // check box only, not in the ticket) while secure print or stapling is checked.
    void SetPropertyByDependFeature() override;

  private:
    bool IsNullDependModels() const { return !_copiesModel || !_pinPrintModel || !_stapleModel; }
    void ForceCollated();

    Copies* _copiesModel = nullptr;
    PINPrint* _pinPrintModel = nullptr;
    Staple* _stapleModel = nullptr;
};

} // namespace Lumetra::Models
