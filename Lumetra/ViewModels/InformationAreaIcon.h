#pragma once

// The small picture of the printed result in the information area: up to three
// layers drawn one over the other, the document (kind of document, orientation,
// colour, two-sided binding, pages per sheet), the frame (sheet outline of N-up,
// poster, two-sided and booklet printing) and the eco mark (toner or ink saving).
// Keeps the last option of every feature that shapes the picture and names the
// pictures of the layers after it. Qt-free.

#include <any>
#include <map>
#include <string>
#include <vector>

namespace Lumetra::ViewModels {

class InformationAreaIcon
{
  public:
    InformationAreaIcon();

    // Every feature that shapes a layer, once each, bottom layer first.
    std::vector<std::string> GetIconSourceFeatureList() const;
    bool IsIconSourceFeature(const std::string& featureName) const;
    bool IsInFeatureOptionDictionary(const std::string& featureName) const;
    // Keeps the option of a feature of the layers; other features are ignored.
    void UpdateFeatureOption(const std::string& featureName, const std::any& option);

    // The picture name of the layer "Document", "Frame" or "Eco"; "" when the
    // layer is not drawn. Throws when an option has the wrong kind of value.
    std::string GetIconFileName(const std::string& layer) const;
    // The locations of the drawn layers' pictures, bottom first
    // ("ms-appx:///Assets/InformationArea/<name>.svg").
    std::vector<std::string> GetIconSources() const;
    std::vector<std::string> UpdateIcon(const std::string& featureName, const std::any& option);

    static std::string IconSource(const std::string& fileName);

  private:
    struct Layer
    {
        std::string Key;
        std::vector<std::string> Features;
    };

    std::vector<Layer> _layers;
    std::map<std::string, std::any> _featureOptionDictionary;
};

} // namespace Lumetra::ViewModels
