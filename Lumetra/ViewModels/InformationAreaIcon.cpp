/*
 * Turns the last known option of each relevant feature into the file names of stacked pictures.
 * Updates land in one dictionary, and names are worked out from it on demand, with nothing cached.
 * Each name is put together from parts that the feature models supply, so a name is right only if
 * it matches a picture in the asset folder. UpdateIcon does both steps in one call: it stores the
 * option, then lists the pictures to draw.
 */
#include "Lumetra/ViewModels/InformationAreaIcon.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/MediaType.h"
#include "Lumetra/Models/MultiplePageModels.h"

namespace Lumetra::ViewModels {

namespace {

using Settings = Models::InformationAreaSettings;

constexpr const char* kAssetFolder = "ms-appx:///Assets/InformationArea/";

// The document's kind: the document type's part, else the media type's.
std::string DocumentPart(const Settings& settings)
{
    std::string part = Models::DocumentType::GetPdcOptionToInformationAreaIcon(settings);
    if (part.empty()) {
        part = Models::MediaType::GetPdcOptionToInformationAreaIcon(settings);
    }
    return part;
}

// The toner-save flag is a check state, every other feature an option name; a
// value of the other kind is a fault of its sender.
void CheckValueKinds(const Settings& settings)
{
    for (const auto& [feature, value] : settings) {
        // A feature without a value is let through here, whatever its kind.
        if (!value.has_value()) {
            continue;
        }
        const bool isFlag = value.type() == typeid(bool);
        const bool isText = value.type() == typeid(std::string) || value.type() == typeid(const char*);
        // The condition picks the test for the feature: the toner-save flag must be a bool, the
        // rest text. A bool stored for PageOrientation therefore throws.
        if (feature == "JobTonerSaveMode" ? !isFlag : !isText) {
            throw std::invalid_argument("the information area's picture cannot use the value of " + feature);
        }
    }
}

std::string WithBinding(const std::string& binding)
{
    // The separator belongs to the binding, so without one the name gets no doubled underscore.
    return binding.empty() ? std::string() : binding + "_";
}

} // namespace

// The order here is the drawing order, bottom first. The keys must match those tested in
// GetIconFileName, since an unknown key yields an empty name and the layer would drop out
// silently.
InformationAreaIcon::InformationAreaIcon()
    : _layers{
          {"Document", {"JobDocumentType", "PageMediaType", "PageOrientation", "PageOutputColor"}},
          {"Frame",
           {"JobNUpAllDocumentsContiguously", "JobNUpPresentationDirection", "PagePoster", "JobDuplexBooklet",
            "JobDuplexBookletBindType"}},
          {"Eco", {"PageOutputQuality", "JobTonerSaveMode"}},
      }
{
}

std::vector<std::string> InformationAreaIcon::GetIconSourceFeatureList() const
{
    std::vector<std::string> features;
    for (const auto& layer : _layers) {
        for (const auto& feature : layer.Features) {
            // A feature shared by several layers would be listed once, at its first place. The
            // present layers share none, so the result has 4 + 5 + 2 = 11 names.
            if (std::find(features.begin(), features.end(), feature) == features.end()) {
                features.push_back(feature);
            }
        }
    }
    return features;
}

bool InformationAreaIcon::IsIconSourceFeature(const std::string& featureName) const
{
    return std::any_of(_layers.begin(), _layers.end(), [&](const Layer& layer) {
        return std::find(layer.Features.begin(), layer.Features.end(), featureName) != layer.Features.end();
    });
}

bool InformationAreaIcon::IsInFeatureOptionDictionary(const std::string& featureName) const
{
    return _featureOptionDictionary.contains(featureName);
}

void InformationAreaIcon::UpdateFeatureOption(const std::string& featureName, const std::any& option)
{
    // Entries are added only here, so the dictionary never holds a feature foreign to the layers;
    // the first test merely spares the search for one already stored.
    if (IsInFeatureOptionDictionary(featureName) || IsIconSourceFeature(featureName)) {
        _featureOptionDictionary[featureName] = option;
    }
}

std::string InformationAreaIcon::GetIconFileName(const std::string& layer) const
{
    const Settings& settings = _featureOptionDictionary;
    // The whole dictionary is checked before the layer is looked at, so one value of the wrong
    // kind makes the call throw for whichever layer was asked.
    CheckValueKinds(settings);
    const std::string orientation = Models::Orientation::GetPdcOptionToInformationAreaIcon(settings);
    if (layer == "Document") {
        const std::string binding = Models::DuplexBooklet::GetPdcOptionToInformationAreaIcon(settings);
        // The pattern is kind_orientation_colour_binding_pages, with the binding and its
        // underscore left out when there is none. The binding also goes into the choice of the
        // pages part.
        return DocumentPart(settings) + "_" + orientation + "_" +
               Models::OutputColor::GetPdcOptionToInformationAreaIcon(settings) + "_" + WithBinding(binding) +
               Models::MultiplePage::GetPdcOptionToDocumentInformationAreaIcon(binding, settings);
    }
    if (layer == "Frame") {
        const std::string binding = Models::DuplexBooklet::GetPdcOptionToInformationAreaIcon(settings);
        const std::string nUp = Models::MultiplePage::GetPdcOptionToFrameInformationAreaIcon(binding, settings);
        // One page per sheet without a binding needs no outline. With a binding the frame is drawn
        // even for "1in1", and the name then ends in the binding and "_1in1".
        if (nUp == "1in1" && binding.empty()) {
            return {};
        }
        return "Frame_" + orientation + "_" + WithBinding(binding) + nUp;
    }
    if (layer == "Eco") {
        // Either saving feature is enough for the mark; it is left out only when both give an
        // empty part.
        if (Models::OutputQuality::GetPdcOptionToInformationAreaIcon(settings).empty() &&
            Models::TonerSaveMode::GetPdcOptionToInformationAreaIcon(settings).empty()) {
            return {};
        }
        // The eco picture's name starts with "Frame_" too; only its ending tells it from the frame
        // layer's.
        return "Frame_" + orientation + "_eco";
    }
    return {};
}

std::vector<std::string> InformationAreaIcon::GetIconSources() const
{
    std::vector<std::string> sources;
    for (const auto& layer : _layers) {
        const std::string name = GetIconFileName(layer.Key);
        // Layers that are not drawn are skipped, so a position in the result does not identify a
        // layer.
        if (!name.empty()) {
            sources.push_back(IconSource(name));
        }
    }
    return sources;
}

std::vector<std::string> InformationAreaIcon::UpdateIcon(const std::string& featureName, const std::any& option)
{
    // The option is stored first so that the names below reflect it. For an ignored feature the
    // list still comes back in full, unchanged.
    UpdateFeatureOption(featureName, option);
    return GetIconSources();
}

std::string InformationAreaIcon::IconSource(const std::string& fileName)
{
    return kAssetFolder + fileName + ".svg";
}

} // namespace Lumetra::ViewModels
