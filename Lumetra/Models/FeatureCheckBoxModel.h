#pragma once

// A check-box feature model named by its keyword, namespace and the two options
// that mean checked and unchecked. Qt-free.

#include <string>

#include "Lumetra/Models/BaseCheckBoxModel.h"

namespace Lumetra::Models {

class FeatureCheckBoxModel : public Base::Model::BaseCheckBoxModel
{
  public:
    FeatureCheckBoxModel(std::string featureName, std::string xmlNamespace, std::string checkedOption,
                         std::string uncheckedOption)
        : Featurename(std::move(featureName)), XmlNamespace(std::move(xmlNamespace))
    {
        BoolToOptionName[true] = std::move(checkedOption);
        BoolToOptionName[false] = std::move(uncheckedOption);
    }

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override {}

    const std::string Featurename;
    const std::string XmlNamespace;
};

} // namespace Lumetra::Models
