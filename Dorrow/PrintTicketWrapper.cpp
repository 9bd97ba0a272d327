/*
 * Reads a print ticket's XML once into a flat list of nodes and answers questions from that list.
 * The constructor looks for Feature and ParameterInit elements and hands each to ReadNode, which
 * consumes it through its end tag. The public readers then look a node up by its full name with
 * Find and test its text or integer. A missing entry is no error, since Find returns an empty node
 * whose values lead to the defaults.
 */
#include "Dorrow/PrintTicketWrapper.h"

#include <stdexcept>
#include <string>

#include "Dorrow/DecimalText.h"
#include "Platform/Xml/XmlReader.h"

namespace Dorrow {

namespace {

using Platform::Xml::XmlReader;
using Platform::Xml::XmlReaderNodeType;
using NodeKind = PrintTicketWrapper::NodeKind;

struct KindName
{
    const char* localName;
    NodeKind kind;
};

constexpr KindName KindNames[] = {
    {"Feature", NodeKind::Feature},
    {"Option", NodeKind::Option},
    {"ParameterDef", NodeKind::ParameterDef},
    {"ParameterInit", NodeKind::ParameterInit},
    {"ParameterRef", NodeKind::ParameterRef},
    {"Property", NodeKind::Property},
    {"ScoredProperty", NodeKind::ScoredProperty},
    {"Value", NodeKind::Value},
};

// The value of the element's first attribute named "name" (any prefix).
std::string NameAttribute(const XmlReader& reader)
{
    // The prefix test passes over a namespace declaration such as xmlns:name, whose local name is
    // also "name".
    for (const Platform::Xml::XmlReaderAttribute& attribute : reader.Attributes()) {
        if (attribute.localName == "name" && attribute.prefix != "xmlns") {
            return attribute.value;
        }
    }
    return {};
}

// The first attribute called "type" decides, whatever its prefix. Its value is compared as plain
// text, "xsd:" included, without resolving the namespace.
bool IsIntegerTyped(const XmlReader& reader)
{
    for (const Platform::Xml::XmlReaderAttribute& attribute : reader.Attributes()) {
        if (attribute.localName == "type") {
            return attribute.value == "xsd:integer";
        }
    }
    return false;
}

// The text of a Value typed "xsd:integer", read as the C++ library's stoi
// reads it, with its failures.
int32_t ReadInteger(const std::string& text)
{
    // The digits test comes first, so text without a number is an invalid argument and not a range
    // error. Guarded maps these two exception types to different HRESULTs.
    const LeadingDecimal number = ReadLeadingDecimal(text);
    if (!number.hasDigits) {
        throw std::invalid_argument("invalid stoi argument");
    }
    if (number.outOfRange) {
        throw std::out_of_range("stoi argument out of range");
    }
    return number.value;
}

// Reads the element the reader stands on, with what matters of its children.
PrintTicketWrapper::Node ReadNode(XmlReader& reader)
{
    PrintTicketWrapper::Node node;
    node.kind = PrintTicketWrapper::KindOf(reader.LocalName());
    node.name = NameAttribute(reader);
    // An empty element has no end tag to wait for: it is complete now.
    if (reader.IsEmptyElement()) {
        return node;
    }
    const int depth = reader.Depth();
    while (reader.Read()) {
        const XmlReaderNodeType type = reader.NodeType();
        if (type == XmlReaderNodeType::EndElement) {
            // The reader reports an end tag one level deeper than its start tag: an element that
            // starts at depth 1 ends at depth 2. End tags of nested elements have larger depths
            // and are passed over.
            if (reader.Depth() == depth + 1) {
                return node;
            }
            continue;
        }
        if (type != XmlReaderNodeType::Element) {
            continue;
        }
        const NodeKind kind = PrintTicketWrapper::KindOf(reader.LocalName());
        switch (kind) {
        case NodeKind::Option:
        case NodeKind::ParameterRef:
            // A later Option or ParameterRef overwrites an earlier one, so the last one met
            // counts.
            node.childKind = kind;
            node.childPrefix = reader.Prefix();
            node.valueText = NameAttribute(reader);
            break;
        case NodeKind::ScoredProperty:
            // The recursive call consumes the ScoredProperty through its end tag. A Value inside
            // it therefore lands in the sub-node and does not overwrite this node's valueText.
            node.subNodes.push_back(ReadNode(reader));
            break;
        case NodeKind::Value: {
            node.childKind = NodeKind::Value;
            const bool integer = IsIntegerTyped(reader);
            // The empty-element test must come before Read: a `Value` without content has no end
            // tag, so Read would already take the next node, perhaps the end tag this loop waits
            // for. Without text, valueText and integerValue keep what they had.
            if (!reader.IsEmptyElement() && reader.Read() && reader.NodeType() == XmlReaderNodeType::Text) {
                node.valueText = reader.Value();
                if (integer) {
                    node.integerValue = ReadInteger(node.valueText);
                }
            }
            break;
        }
        default:
            // Feature, ParameterDef, ParameterInit, Property: their children
            // are met by this same loop.
            break;
        }
    }
    return node;
}

} // namespace

// A name outside the table also gives Value, so ReadNode treats an unlisted element as it treats a
// Value.
PrintTicketWrapper::NodeKind PrintTicketWrapper::KindOf(std::string_view localName)
{
    for (const KindName& row : KindNames) {
        if (localName == row.localName) {
            return row.kind;
        }
    }
    return NodeKind::Value;
}

PrintTicketWrapper::PrintTicketWrapper(std::string_view ticketXml)
{
    XmlReader reader(ticketXml);
    while (reader.Read()) {
        const XmlReaderNodeType type = reader.NodeType();
        if (type == XmlReaderNodeType::Element) {
            const NodeKind kind = KindOf(reader.LocalName());
            // ReadNode moves the reader past the whole element, so a Feature nested in another
            // adds no entry of its own to m_nodes.
            if (kind == NodeKind::Feature || kind == NodeKind::ParameterInit) {
                m_nodes.push_back(ReadNode(reader));
            }
        } else if (type == XmlReaderNodeType::EndElement && reader.Depth() == 1) {
            break;
        }
    }
}

const PrintTicketWrapper::Node& PrintTicketWrapper::Find(std::string_view keyword) const
{
    // Static because a reference to it is returned and must outlive the call. If a name occurs
    // twice, the first node wins.
    static const Node empty;
    for (const Node& node : m_nodes) {
        if (node.name == keyword) {
            return node;
        }
    }
    return empty;
}

bool PrintTicketWrapper::IsCollated() const
{
    return Find("psk:DocumentCollate").valueText == "psk:Collated";
}

int32_t PrintTicketWrapper::Copies() const
{
    // integerValue is 0 when the parameter is missing, has no integer-typed text or says 0; all
    // three count as one copy.
    const int32_t copies = Find("psk:JobCopiesAllDocuments").integerValue;
    return copies == 0 ? 1 : copies;
}

bool PrintTicketWrapper::IsTwoSided() const
{
    // Any named option except psk:OneSided counts as two-sided, for example psk:TwoSidedLongEdge.
    // A ticket without the feature gives an empty text and so false.
    const std::string& duplex = Find("psk:JobDuplexAllDocumentsContiguously").valueText;
    return !duplex.empty() && duplex != "psk:OneSided";
}

bool PrintTicketWrapper::IsLandscape() const
{
    return Find("psk:PageOrientation").valueText == "psk:Landscape";
}

// Tells a ticket that names another orientation from one that names none; IsLandscape is false for
// both.
bool PrintTicketWrapper::NamesOrientation() const
{
    return !Find("psk:PageOrientation").valueText.empty();
}

} // namespace Dorrow
