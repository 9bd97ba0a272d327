/*
 * Flattens the constants and tables of LocalizationKeys into one list of map/key pairs. A row
 * added to one of the two tables is picked up by itself, while a new single constant must also be
 * entered in the first loop. Pairs are not checked for duplicates.
 */
#include "Tasks/Shared/LocalizationKeys.h"

#include "Tasks/Ipp/FeatureName.h"

namespace Tasks::Shared {

std::vector<std::pair<std::string, std::string>> NamedStringResources()
{
    namespace K = LocalizationKeys;
    std::vector<std::pair<std::string, std::string>> ids;
    const auto add = [&](std::string_view map, const std::string& key) {
        ids.emplace_back(std::string(map), key);
    };
    for (const StringResourceId& id : {K::SettingsOk, K::SettingsCancel, K::SettingsSave, K::SettingsDefault, K::PrinterAppName,
                                        K::PrinterAppVersion, K::ApplicationLayoutDirection}) {
        add(id.Map, std::string(id.Key));
    }
    // Each row yields two keys: PageMediaType with Plain gives Plain/Ink and Plain/Laser, the same
    // form Localization reads for a model type.
    for (const K::TranslationSwitch& row : K::TranslationSwitches) {
        for (const std::string_view modelType : {K::InkModelType, K::LaserModelType}) {
            add(row.Feature, std::string(row.Option) + "/" + std::string(modelType));
        }
    }
    const std::string& nUp = FeatureName::JOBNUPALLDOCUMENTCONTIGUOUSLY;
    for (const std::string_view key : {std::string_view(nUp), K::NormalKey, K::NUpKey}) {
        add(nUp, std::string(key));
    }
    const std::string& poster = FeatureName::PAGEPOSTER;
    for (const std::string_view key : {std::string_view(poster), K::NormalKey, K::PosterKey}) {
        add(poster, std::string(key));
    }
    // A title's key equals its map name, as in DocumentCollate/DocumentCollate.
    for (const std::string_view feature : K::FeaturesWithoutOptionInWarning) {
        add(feature, std::string(feature));
    }
    return ids;
}

} // namespace Tasks::Shared
