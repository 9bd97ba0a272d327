/*
 * Builds the XML of the maker's features and parameters on top of FeatureElements and keeps no
 * state of its own. A feature goes in two steps: its node is appended to the root, then the
 * options are drafted, given their children and appended under it. The parameter functions pass a
 * fixed set of typed properties in one call.
 */
#include "Tasks/CustomFunctions/CustomElements.h"

#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"

namespace Tasks::CustomFunctions::CustomElements {

using Platform::Xml::XmlNode;

XmlNode AppendFeature(XmlNode root, const OptionNamespace& space, const std::string& keyword,
                      const std::vector<std::string>& options, const std::string& chosen,
                      const std::vector<FeatureElements::TypedChild>& children)
{
    XmlNode feature = FeatureElements::AppendFeature(root, space, keyword);
    std::vector<FeatureElements::OptionDraft> drafts =
        FeatureElements::FixedOptions(options, MakerKeywordsNamespace(), chosen);
    // Options and children pair up by index and the shorter list ends the loop, so the default
    // empty `children` leaves the options bare and surplus children are dropped.
    for (std::size_t i = 0; i < drafts.size() && i < children.size(); ++i) {
        drafts[i].Children.push_back(children[i]);
    }
    FeatureElements::AppendOptions(feature, drafts);
    return feature;
}

XmlNode AppendSavedFeature(XmlNode root, const std::string& keyword, const std::vector<std::string>& options,
                           const SavedSettings* defaults, const std::string& fallback,
                           const std::vector<FeatureElements::TypedChild>& children)
{
    // SavedOr's result is passed on as `chosen` without a check against `options`: a saved name
    // that is no longer offered leaves the feature with no default marked.
    return AppendFeature(root, MakerKeywordsNamespace(), keyword, options,
                         FeatureElements::SavedOr(defaults, keyword, fallback), children);
}

FeatureElements::TypedChild MakerScoredProperty(const std::string& name, const std::string& xsiType,
                                                const std::string& text)
{
    return {PrintSchema::QVPRINT_TICKET_SCHEMA, SchemaPrefix::QVPSK + name, "ScoredProperty", xsiType, text};
}

XmlNode AppendStringParameter(XmlNode root, const std::string& keyword, std::int32_t maxLength,
                              const std::string& defaultValue)
{
    // Numbers travel as decimal text beside their xsd type, since a property holds only strings.
    // MinLength 0 lets the empty default satisfy the definition.
    const std::string& xsd = SchemaPrefix::XSD;
    return FeatureElements::AppendParameterDefinition(
        root, MakerKeywordsNamespace(), keyword,
        {{"MaxLength", xsd + "integer", std::to_string(maxLength)},
         {"MinLength", xsd + "integer", "0"},
         {"DataType", xsd + "QName", xsd + "string"},
         {"DefaultValue", xsd + "string", defaultValue}});
}

XmlNode AppendIntegerParameter(XmlNode root, const std::string& keyword, std::int32_t minValue,
                               std::int32_t maxValue, const std::string& defaultValue)
{
    const std::string& xsd = SchemaPrefix::XSD;
    return FeatureElements::AppendParameterDefinition(
        root, MakerKeywordsNamespace(), keyword,
        {{"MaxValue", xsd + "integer", std::to_string(maxValue)},
         {"MinValue", xsd + "integer", std::to_string(minValue)},
         {"DataType", xsd + "QName", xsd + "integer"},
         {"DefaultValue", xsd + "integer", defaultValue}});
}

} // namespace Tasks::CustomFunctions::CustomElements
