/*
 * Helpers for reading the printer's IPP attributes and for editing the device capabilities XML.
 * The attribute side decides whether a reported value is usable and raises the error for a value
 * of the wrong kind. The XML side finds nodes by XPath and changes the document passed in
 * directly.
 */
#include "Tasks/Ipp/DevCapsUtil.h"

#include "Tasks/Ipp/PrintSchema.h"

namespace Tasks {

using Platform::Ipp::IppAttributeValueKind;
using Platform::Xml::XmlDocument;
using Platform::Xml::XmlNode;

namespace {

const std::string kNotSupportedMarker = "JobAttributesNotSupportFeatures";

// For callers that must append to the root: it throws where GetFeatureParentNode would return an
// empty node.
XmlNode DocumentElementOf(XmlDocument& pdc)
{
    XmlNode root = pdc.SelectSingleNode("/*");
    if (!root) {
        throw Platform::Xml::XmlException("the device capabilities document has no document element");
    }
    return root;
}

}  // namespace

bool DevCapsUtil::ContainsAttributes(const IppAttributeMap* attributes, std::string_view name)
{
    if (attributes == nullptr) {
        return false;
    }
    const Platform::Ipp::IppAttributeValue* value = attributes->find(name);
    if (value == nullptr) {
        return false;
    }
    // An attribute can be present and still carry no value. These three kinds count as absent, so
    // callers do not go on to read a value from them.
    switch (value->Kind()) {
    case IppAttributeValueKind::Unsupported:
    case IppAttributeValueKind::Unknown:
    case IppAttributeValueKind::NoValue: return false;
    default: return true;
    }
}

void DevCapsUtil::ThrowCast(std::string_view name, IppAttributeValueKind kind, std::string_view requested)
{
    throw AttributeCastError("Cannot read IPP attribute " + std::string(name) + " of kind " +
                             std::string(Platform::Ipp::ToString(kind)) + " as " + std::string(requested));
}

// Returns the parent of the first match, not the match, and empties that parent completely: the
// match and its siblings are all removed. An empty node means that nothing matched and nothing
// changed.
XmlNode DevCapsUtil::GetFeatureBaseNode(XmlDocument& pdc, std::string_view xpath, std::string_view namespaces)
{
    const XmlNode match = pdc.SelectSingleNodeNS(xpath, namespaces);
    if (!match) {
        return {};
    }
    XmlNode parent = match.ParentNode();
    // The last child is fetched again after each removal, so no list of children is walked while
    // it shrinks.
    for (XmlNode child = parent.LastChild(); child; child = parent.LastChild()) {
        parent.RemoveChild(child);
    }
    return parent;
}

XmlNode DevCapsUtil::GetFeatureParentNode(XmlDocument& pdc) { return pdc.SelectSingleNode("/*"); }

void DevCapsUtil::AddNotSupportedFeatureOption(XmlDocument& pdc, const std::string& featureKeyword)
{
    const std::string& uri = PrintSchema::QVPRINT_TICKET_SCHEMA;
    const std::string declarations = "xmlns:qvpsk='" + uri + "'";
    // The prefix is bound by the declarations for this query, so a marker that the document writes
    // with another prefix is found too.
    XmlNode marker = pdc.SelectSingleNodeNS("//qvpsk:" + kNotSupportedMarker, declarations);
    if (!marker) {
        XmlNode root = DocumentElementOf(pdc);
        marker = root.AppendChild(pdc.CreateElementNS(uri, "qvpsk:" + kNotSupportedMarker));
    }
    // Keeps each keyword once under the marker, so repeated calls for a feature leave the document
    // unchanged.
    for (const XmlNode& child : marker.ChildNodes()) {
        if (child.LocalName() == featureKeyword) {
            return;
        }
    }
    marker.AppendChild(pdc.CreateElementNS(uri, "qvpsk:" + featureKeyword));
}

void DevCapsUtil::DeleteDefaultPdcInvalidCombinationNode(XmlDocument& pdc)
{
    const std::string declarations = "xmlns:psf2='" + PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "'";
    const std::string xpath = "//psf2:InvalidCombination//*";

    XmlNode parent;
    // Each pass empties the first InvalidCombination that still has a child element and then
    // removes it, until the query finds no more. One without child elements does not match and
    // stays.
    for (XmlNode combination = GetFeatureBaseNode(pdc, xpath, declarations); combination;
         combination = GetFeatureBaseNode(pdc, xpath, declarations)) {
        parent = combination.ParentNode();
        parent.RemoveChild(combination);
    }
    if (!parent) {
        return;
    }

    // Of each run of blank-line text nodes only the first stays.
    bool inRun = false;
    // The children are read again on each pass, and the index stays put after a removal because
    // the next node moves into its place. With three such nodes in a row, index 0 stays and index
    // 1 is removed twice. Any other node ends the run. Only the parent of the last combination
    // removed is tidied.
    for (std::size_t index = 0;;) {
        const auto children = parent.ChildNodes();
        if (index >= children.size()) {
            break;
        }
        const XmlNode& node = children[index];
        if (node.NodeName() == "#text" && node.InnerText().find("\n\n") != std::string::npos) {
            if (inRun) {
                parent.RemoveChild(node);
                continue;
            }
            inRun = true;
        } else {
            inRun = false;
        }
        ++index;
    }
}

}  // namespace Tasks
