/*
 * Writes features, options, parameter definitions and their typed properties into the print device
 * capabilities document, and looks up saved settings for their defaults. A caller obtains a
 * feature element, either newly appended or an existing one emptied of its children, drafts the
 * options with one marked default, and hands the drafts to AppendOptions. The functions that
 * append a feature or parameter definition first remove the parent's children of the same name, so
 * a second run replaces the first. Those that append options or properties remove nothing and need
 * a fresh or emptied element. No state is kept between calls; the document holds the result.
 */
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

// The element belongs to the document but has no parent yet; the caller has to append it before it
// shows up in the capabilities.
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

// The psk prefix in this path resolves only when the query is also given StandardDeclarations or a
// longer string that contains it. The leading // finds the feature at any depth.
std::string StandardFeatureXPath(const std::string& keyword)
{
    return "//psk:" + keyword;
}

std::string StandardDeclarations()
{
    return "xmlns:psk='" + PrintSchema::PRINT_TICKET_SCHEMA + "'";
}

// Matches on local name and namespace, not on psf2:psftype, so a ParameterDef and a Feature with
// the same keyword replace each other. Only direct children of parent are looked at; the same name
// deeper in the tree stays.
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

// The new element is created by the parent's own document, so parent must already belong to one.
// It is appended last, which makes the order of calls the order of the properties in the output.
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
    // An existing feature keeps its place in the document and its attributes; only when none is
    // found is a new one built and put last under the document element.
    if (XmlNode feature = EmptiedElement(pdc, PrintSchemaKeywordsNamespace(), keyword)) {
        return feature;
    }
    XmlNode feature = pdc.CreateElementNS(PrintSchema::PRINT_TICKET_SCHEMA, SchemaPrefix::PSK + keyword);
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

bool OptionNamesDiffer(const XmlDocument& pdc, const std::string& keyword,
                       const std::vector<std::string>& expected)
{
    // Compares two sets of names. Each child element counts by its local name, whatever its
    // namespace. Cached A, B against expected B, A, A gives two distinct names on both sides and
    // no stranger, so the result is false.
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
    // Expected names can repeat, as when several printer values map to one option; without this
    // step the size comparison below would report a difference that is not there.
    std::vector<std::string> distinct;
    for (const std::string& name : expected) {
        if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) {
            distinct.push_back(name);
        }
    }
    // An empty feature differs even when nothing is expected. Once both sizes are equal and
    // neither list has duplicates, checking one direction is enough: if each cached name is
    // expected, no expected name can be left over.
    if (cached.empty() || cached.size() != distinct.size()) {
        return true;
    }
    return std::any_of(cached.begin(), cached.end(), [&](const std::string& name) {
        return std::find(distinct.begin(), distinct.end(), name) == distinct.end();
    });
}

// A setting saved as empty text and a missing one look the same to the caller. SavedOr keeps them
// apart.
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
    // Removal comes before the append; the other way round, the new element would match the
    // keyword too and be removed with the old one.
    RemoveMakerChild(parent, keyword);
    return parent.AppendChild(CreateMakerElement(parent.OwnerDocument(), keyword, "Feature"));
}

void AppendOptions(XmlNode feature, const std::vector<OptionDraft>& options)
{
    for (const OptionDraft& draft : options) {
        AppendOption(feature, draft);
    }
}

XmlNode AppendOption(XmlNode feature, const OptionDraft& draft)
{
    XmlNode option =
        feature.OwnerDocument().CreateElementNS(draft.Namespace.first, draft.Namespace.second + draft.Name);
    SetPsfType(option, "Option");
    option.SetAttributeNS(PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2, SchemaPrefix::PSF_V2 + "default",
                          draft.IsDefault ? "true" : "false");
    // Presence is tested, not the value: version 0 still writes a Version property with the text
    // 0, while the nullopt that FixedOptions passes writes none.
    if (draft.Version.has_value()) {
        AppendProperty(option, PrintSchema::QVPRINT_TICKET_SCHEMA, SchemaPrefix::QVPSK + "Version",
                       SchemaPrefix::XSD + "integer", std::to_string(*draft.Version));
    }
    for (const TypedChild& child : draft.Children) {
        AppendTypedChild(option, child);
    }
    return feature.AppendChild(option);
}

// std::clamp is undefined when the minimum exceeds the maximum, so such a range leaves the value
// as it is. With 0 to 10, 12 becomes 10; with 5 to 1, 12 stays 12.
std::int32_t ClampLevel(std::int32_t value, std::int32_t minimum, std::int32_t maximum)
{
    return minimum <= maximum ? std::clamp(value, minimum, maximum) : value;
}

std::string LevelDefault(const SavedSettings* defaultDictionary, const std::string& keyword,
                         std::int32_t minimum, std::int32_t maximum, std::int32_t fallback)
{
    // The helper takes the maximum before the minimum, the reverse of this function's own order.
    // The fallback is clamped before it is turned into text: 5 with a range of 1 to 3 is passed as
    // "3".
    return Shared::CheckConfig::GetValidDictValue(defaultDictionary, keyword, maximum, minimum,
                                                  std::to_string(ClampLevel(fallback, minimum, maximum)));
}

// DefaultValue is written exactly as given, with no check against MinValue and MaxValue;
// LevelDefault produces a text suited to the same range.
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

namespace {

// The prefix in space.second carries its colon, which is right for element names but not for a
// declaration, so the last character is cut: "psk:" becomes xmlns:psk. A prefix must therefore
// never be empty or lack the colon.
std::string Declaration(const OptionNamespace& space)
{
    return "xmlns:" + space.second.substr(0, space.second.size() - 1) + "='" + space.first +
           "' xmlns:psf2='" + PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "'";
}

void RemoveChildren(XmlNode parent, const OptionNamespace& space, const std::string& keyword)
{
    for (const XmlNode& child : parent.ChildNodes()) {
        if (child.NodeType() == Platform::Xml::XmlNodeType::Element && child.LocalName() == keyword &&
            child.NamespaceUri() == space.first) {
            parent.RemoveChild(child);
        }
    }
}

// The counterpart of AppendMakerFeature for a namespace of the caller's choice. It returns the
// attached element, so children added afterwards go straight into the document.
XmlNode AppendTyped(XmlNode parent, const OptionNamespace& space, const std::string& keyword,
                    const std::string& type)
{
    RemoveChildren(parent, space, keyword);
    XmlNode element = parent.OwnerDocument().CreateElementNS(space.first, space.second + keyword);
    SetPsfType(element, type);
    return parent.AppendChild(element);
}

} // namespace

// A setting that is present but empty is returned as empty text; the fallback stands in only for a
// missing dictionary or keyword.
std::string SavedOr(const SavedSettings* defaultDictionary, const std::string& keyword,
                    const std::string& fallback)
{
    if (defaultDictionary == nullptr) {
        return fallback;
    }
    const auto found = defaultDictionary->find(keyword);
    return found == defaultDictionary->end() ? fallback : found->second;
}

std::vector<OptionDraft> FixedOptions(const std::vector<std::string>& names, const OptionNamespace& space,
                                      const std::string& chosen, const std::vector<std::string>& neverDefault)
{
    std::vector<OptionDraft> drafts;
    for (const std::string& name : names) {
        // With names Off and On, chosen On and On listed in neverDefault, both options are written
        // and neither is the default; no other option is promoted in its place.
        const bool selectable =
            std::find(neverDefault.begin(), neverDefault.end(), name) == neverDefault.end();
        drafts.push_back({name, space, selectable && name == chosen, std::nullopt});
    }
    return drafts;
}

XmlNode AppendFeature(XmlNode parent, const OptionNamespace& space, const std::string& keyword)
{
    return AppendTyped(parent, space, keyword, "Feature");
}

void AppendProperties(XmlNode element, const std::vector<PropertyRow>& properties)
{
    for (const PropertyRow& row : properties) {
        AppendProperty(element, PrintSchema::PRINT_TICKET_FLAMEWORK, SchemaPrefix::PSF + row.Name,
                       row.XsiType, row.Text);
    }
}

XmlNode AppendParameterDefinition(XmlNode parent, const OptionNamespace& space, const std::string& keyword,
                                  const std::vector<PropertyRow>& properties)
{
    XmlNode definition = AppendTyped(parent, space, keyword, "ParameterDef");
    AppendProperties(definition, properties);
    return definition;
}

// The property name is put in the namespace passed in, whereas AppendProperties writes its names
// in the psf namespace.
void AppendScoredProperty(XmlNode option, const OptionNamespace& space, const std::string& name,
                          std::int64_t value)
{
    XmlNode property = option.OwnerDocument().CreateElementNS(space.first, space.second + name);
    SetPsfType(property, "ScoredProperty");
    property.SetAttributeNS(PrintSchema::XMLSCHEMA_INSTANCE, SchemaPrefix::XSI + "type",
                            SchemaPrefix::XSD + "integer");
    property.SetInnerText(std::to_string(value));
    option.AppendChild(property);
}

XmlNode EmptiedElement(XmlDocument& pdc, const OptionNamespace& space, const std::string& keyword)
{
    XmlNode element = pdc.SelectSingleNodeNS("//" + space.second + keyword, Declaration(space));
    if (element) {
        // The last child is read again after each removal, so the loop never steps on from a node
        // already taken out. Text nodes go as well as elements; attributes stay.
        for (XmlNode child = element.LastChild(); child; child = element.LastChild()) {
            element.RemoveChild(child);
        }
    }
    return element;
}

void RemoveElements(XmlDocument& pdc, const OptionNamespace& space, const std::string& keyword)
{
    // The search covers the whole document, so each match is detached through its own parent
    // rather than through one known parent.
    for (const XmlNode& element : pdc.SelectNodesNS("//" + space.second + keyword, Declaration(space))) {
        element.ParentNode().RemoveChild(element);
    }
}

} // namespace Tasks::FeatureElements
