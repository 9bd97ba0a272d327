/*
 * Converts printer information between record and YAML text. Two methods hand the work to the
 * shared YAML serializer, while the dictionary form joins the lines itself.
 */
#include "Tasks/Shared/CacheInformation.h"

#include "Tasks/Shared/YamlSerialization.h"

namespace Tasks::Shared {

std::optional<Informations> CacheInformation::ParseInformationString(const std::string& text)
{
    return DeserializeYaml<Informations>(text);
}

std::string CacheInformation::CreateInformationString(const Informations& information)
{
    return SerializeYaml(information);
}

std::string CacheInformation::CreateInformationStringFromDictionary(
    const Platform::Text::OrderedMap<std::string, std::string>& values)
{
    std::string text;
    for (const auto& [key, value] : values) {
        // An entry "A" with the value "b" gives the line "A: b"; an empty map gives an empty text.
        text += key + ": " + value + "\n";
    }
    return text;
}

}  // namespace Tasks::Shared
