#pragma once

// The media type of the settings window ("PageMediaType"): a combo box over the
// ticket's media types, and the document-or-photo part of the information area's
// icon. Qt-free; a singleton of the service container.

#include <string>
#include <vector>

#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class MediaType : public Base::Model::BaseComboBoxModel
{
  public:
    static inline const std::string Featurename = "PageMediaType";
    // The media types an inkjet printer shows with the document icon.
    static const std::vector<std::string> s_notMediaPhotoType;

    std::string XmlNamespace = PskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override {}

    // "Document" or "Photo" for the media type of the settings; "" without one.
    static std::string GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings);
};

} // namespace Lumetra::Models
