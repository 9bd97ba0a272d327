#include "Tasks/Features/FeatureElements.h"

#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"

#include <algorithm>
#include <stdexcept>

namespace Tasks::FeatureElements {

using Platform::Xml::XmlDocument;
using Platform::Xml::XmlNode;

namespace {

void SetPsfType(XmlNode element, const std::string& type)
{
    element.SetAttributeNS(PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, SchemaPrefix::PSF_V2 + "psftype", type);
}

XmlNode CreateMakerElement(XmlDocument document, const std::string& localName, const std::string& type)
{
    XmlNode element =
        document.CreateElementNS(PrintSchema::QVPRINT_TICKET_SCHEMA, SchemaPrefix::QVPSK + localName);
    SetPsfType(element, type);
    return element;
}

// A property child (psf2:psftype "Property") with its xsi:type and text.
void AppendProperty(XmlNode parent, const std::string& uri, const std::string& qualifiedName,
                    const std::string& xsiType, const std::string& text)
{
    AppendTypedChild(parent, {uri, qualifiedName, "Property", xsiType, text});
}

std::string StandardFeatureXPath(const std::string& keyword)
{
    return "//psk:" + keyword;
}

std::string StandardDeclarations()
{
    return "xmlns:psk='" + PrintSchema::PRINT_TICKET_SCHEMA + "'";
}

void RemoveMakerChild(XmlNode parent, const std::string& keyword)
{
    for (const XmlNode& child : parent.ChildNodes()) {
        if (child.NodeType() == Platform::Xml::XmlNodeType::Element && child.LocalName() == keyword &&
            child.NamespaceUri() == PrintSchema::QVPRINT_TICKET_SCHEMA) {
            parent.RemoveChild(child);
        }
    }
}

} // namespace

void AppendTypedChild(XmlNode parent, const TypedChild& child)
{
    XmlDocument document = parent.OwnerDocument();
    XmlNode element = document.CreateElementNS(child.NamespaceUri, child.QualifiedName);
    SetPsfType(element, child.PsfType);
    element.SetAttributeNS(PrintSchema::XMLSCHEMA_INSTANCE, SchemaPrefix::XSI + "type", child.XsiType);
    element.SetInnerText(child.Text);
    parent.AppendChild(element);
}

XmlNode ReplaceStandardFeature(XmlDocument& pdc, const std::string& keyword)
{
    XmlNode feature = pdc.SelectSingleNodeNS(StandardFeatureXPath(keyword), StandardDeclarations());
    if (feature) {
        for (const XmlNode& child : feature.ChildNodes()) {
            feature.RemoveChild(child);
        }
        return feature;
    }
    feature = pdc.CreateElementNS(PrintSchema::PRINT_TICKET_SCHEMA, SchemaPrefix::PSK + keyword);
    SetPsfType(feature, "Feature");
    return pdc.DocumentElement().AppendChild(feature);
}

XmlNode RefillSystemFeature(XmlDocument& pdc, const std::string& keyword, const std::string& caller)
{
    const std::string declarations =
        StandardDeclarations() + " xmlns:psf2='" + PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "'";
    const XmlNode feature =
        DevCapsUtil::GetFeatureBaseNode(pdc, StandardFeatureXPath(keyword) + "//*", declarations);
    if (!feature) {
        throw std::runtime_error(caller + ": the device capabilities have no psk:" + keyword +
                                 " with children to refill");
    }
    return feature;
}

void RemoveStandardFeature(XmlDocument& pdc, const std::string& keyword)
{
    for (XmlNode feature : pdc.SelectNodesNS(StandardFeatureXPath(keyword), StandardDeclarations())) {
        feature.ParentNode().RemoveChild(feature);
    }
}

bool OptionNamesDiffer(const XmlDocument& pdc, const std::string& keyword,
                       const std::vector<std::string>& expected)
{
    const XmlNode feature = pdc.SelectSingleNodeNS(StandardFeatureXPath(keyword), StandardDeclarations());
    if (!feature) {
        return true;
    }
    std::vector<std::string> cached;
    for (const XmlNode& child : feature.ChildNodes()) {
        if (child.NodeType() == Platform::Xml::XmlNodeType::Element &&
            std::find(cached.begin(), cached.end(), child.LocalName()) == cached.end()) {
            cached.push_back(child.LocalName());
        }
    }
    std::vector<std::string> distinct;
    for (const std::string& name : expected) {
        if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) {
            distinct.push_back(name);
        }
    }
    if (cached.empty() || cached.size() != distinct.size()) {
        return true;
    }
    return std::any_of(cached.begin(), cached.end(), [&](const std::string& name) {
        return std::find(distinct.begin(), distinct.end(), name) == distinct.end();
    });
}

std::string SavedSetting(const SavedSettings* defaultDictionary, const std::string& keyword)
{
    if (defaultDictionary == nullptr) {
        return {};
    }
    const auto found = defaultDictionary->find(keyword);
    return found == defaultDictionary->end() ? std::string() : found->second;
}

XmlNode AppendMakerFeature(XmlNode parent, const std::string& keyword)
{
    RemoveMakerChild(parent, keyword);
    return parent.AppendChild(CreateMakerElement(parent.OwnerDocument(), keyword, "Feature"));
}

void AppendOptions(XmlNode feature, const std::vector<OptionDraft>& options)
{
    XmlDocument document = feature.OwnerDocument();
    for (const OptionDraft& draft : options) {
        XmlNode option = document.CreateElementNS(draft.Namespace.first, draft.Namespace.second + draft.Name);
        SetPsfType(option, "Option");
        option.SetAttributeNS(PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, SchemaPrefix::PSF_V2 + "default",
                              draft.IsDefault ? "true" : "false");
        if (draft.Version.has_value()) {
            AppendProperty(option, PrintSchema::QVPRINT_TICKET_SCHEMA, SchemaPrefix::QVPSK + "Version",
                           SchemaPrefix::XSD + "integer", std::to_string(*draft.Version));
        }
        for (const TypedChild& child : draft.Children) {
            AppendTypedChild(option, child);
        }
        feature.AppendChild(option);
    }
}

std::int32_t ClampLevel(std::int32_t value, std::int32_t minimum, std::int32_t maximum)
{
    return minimum <= maximum ? std::clamp(value, minimum, maximum) : value;
}

std::string LevelDefault(const SavedSettings* defaultDictionary, const std::string& keyword,
                         std::int32_t minimum, std::int32_t maximum, std::int32_t fallback)
{
    return Shared::CheckConfig::GetValidDictValue(defaultDictionary, keyword, maximum, minimum,
                                                  std::to_string(ClampLevel(fallback, minimum, maximum)));
}

void AppendParameterDef(XmlNode parent, const LevelParameter& parameter)
{
    RemoveMakerChild(parent, parameter.Keyword);
    XmlNode definition =
        parent.AppendChild(CreateMakerElement(parent.OwnerDocument(), parameter.Keyword, "ParameterDef"));
    const std::string& psf = PrintSchema::PRINT_TICKET_FLAMEWORK;
    const std::string qname = SchemaPrefix::XSD + "QName";
    const std::string integer = SchemaPrefix::XSD + "integer";
    AppendProperty(definition, psf, SchemaPrefix::PSF + "DataType", qname, integer);
    AppendProperty(definition, psf, SchemaPrefix::PSF + "DefaultValue", integer, parameter.DefaultValue);
    AppendProperty(definition, psf, SchemaPrefix::PSF + "Mandatory", qname,
                   SchemaPrefix::PSK + "Unconditional");
    AppendProperty(definition, psf, SchemaPrefix::PSF + "MinValue", integer,
                   std::to_string(parameter.MinValue));
    AppendProperty(definition, psf, SchemaPrefix::PSF + "MaxValue", integer,
                   std::to_string(parameter.MaxValue));
    AppendProperty(definition, psf, SchemaPrefix::PSF + "Multiple", integer, "1");
}

} // namespace Tasks::FeatureElements
