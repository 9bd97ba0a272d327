/*
 * Writes fixed on/off style features and one integer parameter under a given capabilities node,
 * and reads two of the features back from a print ticket. The setters pass their names and default
 * to AppendSwitch, and the IsChecked methods ask Selects for the option that stands for "on". The
 * classes hold no state, so the two sides are tied only by feature keyword, namespace and option
 * name, which have to stay in step.
 */
#include "Tasks/Features/LayoutSwitches.h"

#include "Tasks/Features/FeatureTicket.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"

namespace Tasks {

using Platform::Xml::XmlNode;

namespace {

const std::string kPagePrintProfileSelectID = "PagePrintProfileSelectID";

// A feature of two or more fixed options in one namespace.
void AppendSwitch(XmlNode node, const OptionNamespace& space, const std::string& keyword,
                  const std::vector<std::string>& names, const std::string& chosen)
{
    // The feature node comes first because the options are attached to it. The chosen name should
    // be one of the given names, since it marks the default among them.
    const XmlNode feature = FeatureElements::AppendFeature(node, space, keyword);
    FeatureElements::AppendOptions(feature, FeatureElements::FixedOptions(names, space, chosen));
}

// The selected option's name of the feature equals the expected name.
bool Selects(Shared::IWorkflowPrintTicket& printTicket, const std::string& keyword, const std::string& uri,
             const std::string& expected)
{
    const auto feature = printTicket.GetFeature(keyword, uri);
    // A ticket without the feature counts as not selected. The null test has to come first, as the
    // feature is dereferenced right after it.
    return feature != nullptr && FeatureTicket::SelectedOptionName(*feature) == expected;
}

} // namespace

void MirrorPrint::SetMirrorPrint(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const
{
    // A saved setting takes precedence over the built-in default, so a saved "MirrorImageWidth"
    // makes mirroring the default instead of "None".
    AppendSwitch(targetFeatureNode, PrintSchemaKeywordsNamespace(), FeatureName::PAGEMIRRORIMAGE,
                 {"None", "MirrorImageWidth"},
                 FeatureElements::SavedOr(defaultDictionary, FeatureName::PAGEMIRRORIMAGE,
                                          GetMirrorPrintDefaultOption()));
}

bool MirrorPrint::IsChecked(Shared::IWorkflowPrintTicket& printTicket) const
{
    // Looks in the standard schema because the setter writes this feature in the standard keywords
    // namespace. The option name must be spelled exactly as it is there.
    return Selects(printTicket, FeatureName::PAGEMIRRORIMAGE, PrintSchema::PRINT_TICKET_SCHEMA,
                   "MirrorImageWidth");
}

void ReversePrint::SetReversePrint(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const
{
    AppendSwitch(targetFeatureNode, MakerKeywordsNamespace(), FeatureName::PAGEREVERSEIMAGE, {"Off", "On"},
                 FeatureElements::SavedOr(defaultDictionary, FeatureName::PAGEREVERSEIMAGE,
                                          GetReversePrintDefaultOption()));
}

bool ReversePrint::IsChecked(Shared::IWorkflowPrintTicket& printTicket) const
{
    // The setter uses the maker's namespace for this feature, so the lookup needs the maker's
    // schema. With the standard one the feature would not be matched.
    return Selects(printTicket, FeatureName::PAGEREVERSEIMAGE, PrintSchema::QVPRINT_TICKET_SCHEMA, "On");
}

void PrintPreview::SetPrintPreview(XmlNode targetFeatureNode, const SavedSettings* defaultDictionary) const
{
    AppendSwitch(targetFeatureNode, MakerKeywordsNamespace(), FeatureName::JOBPRINTPREVIEW, {"Off", "On"},
                 FeatureElements::SavedOr(defaultDictionary, FeatureName::JOBPRINTPREVIEW,
                                          GetPrintPreviewDefaultOption()));
}

void ImportSettings::SetPageImportSettings(XmlNode targetFeatureNode) const
{
    // Takes no saved settings, unlike the other switches, so an earlier "On" cannot become the
    // default.
    AppendSwitch(targetFeatureNode, MakerKeywordsNamespace(), FeatureName::PAGEIMPORTSETTINGS, {"Off", "On"},
                 GetPageImportSettingsDefaultOption());
}

void PagePrintProfileSelectID::SetPagePrintProfileSelectID(XmlNode targetFeatureNode) const
{
    const std::string xsd = SchemaPrefix::XSD;
    // This is a parameter with a range rather than a feature with options. All values are passed
    // as text, and the default has to stay within the limits given here. The data type is itself a
    // qualified name, hence its different value type.
    FeatureElements::AppendParameterDefinition(
        targetFeatureNode, MakerKeywordsNamespace(), kPagePrintProfileSelectID,
        {{"MaxValue", xsd + "integer", "999"},
         {"MinValue", xsd + "integer", "0"},
         {"DataType", xsd + "QName", xsd + "integer"},
         {"DefaultValue", xsd + "integer", GetPagePrintProfileSelectIDDefaultOption()}});
}

} // namespace Tasks
