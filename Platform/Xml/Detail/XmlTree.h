#pragma once

// Internal to the XML layer: tree operations shared by XmlNode and XmlDocument.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>

#include "Platform/Xml/Detail/DocumentState.h"
#include "Platform/Xml/XmlNode.h"

namespace Platform::Xml::Detail {

struct NodeAccess
{
    static xmlNodePtr Node(const XmlNode& node) { return node.m_node; }
    static xmlNsPtr Declaration(const XmlNode& node) { return node.m_namespace; }
    static const std::shared_ptr<DocumentState>& State(const XmlNode& node) { return node.m_state; }
};

// The node of a handle; a null handle throws XmlException.
xmlNodePtr RequireNode(const XmlNode& node);
// An element (not a namespace declaration), else XmlException.
xmlNodePtr RequireElement(const XmlNode& node);
// A node that can hold children (element, document, fragment), else XmlException.
xmlNodePtr RequireTreeNode(const XmlNode& node);
// Any node but a namespace declaration (an XPath context), else XmlException.
xmlNodePtr RequireTreeNodeOrAttribute(const XmlNode& node);
// other's node, which must be of the same document as self, else XmlException.
xmlNodePtr RequireSameDocument(const XmlNode& self, const XmlNode& other);

struct QualifiedNameParts
{
    std::string prefix;
    std::string local;
};
// Splits "prefix:local"; a name that is not a valid qualified name throws.
QualifiedNameParts SplitQualifiedName(std::string_view qualifiedName);
// A valid name without prefix, else XmlException.
void RequireLocalName(std::string_view name);

// Text made fit for an XML document: a byte sequence that is not UTF-8 and a
// character XML 1.0 does not allow (controls other than tab, line feed and
// carriage return; U+FFFE, U+FFFF) become U+FFFD, so that what is written can
// always be read back. Text from outside (printer strings) may hold such bytes;
// each repair is logged through PlatformLog.
std::string XmlText(std::string_view text);

// Replaces an attribute's value (the text is taken as it is, no entity parsing).
void SetAttributeValue(xmlAttrPtr attribute, std::string_view value);

// Links a detached child before reference (or last when reference is null); no
// text merging, unlike xmlAddChild.
void LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr reference);
// Throws when child may not go into parent (replacing "replaced", if any).
void CheckInsertion(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr replaced);
// Unlinks child from where it is, or takes it out of the detached set.
void UnlinkForInsertion(DocumentState& state, xmlNodePtr child);
// Removes a child from its parent; it stays owned by the document, detached,
// with the namespace declarations it needs.
void DetachChild(DocumentState& state, xmlNodePtr child);
void DetachAttribute(DocumentState& state, xmlAttrPtr attribute);

// xmlns / xmlns:prefix on an element.
void DeclareNamespace(DocumentState& state, xmlNodePtr element, const std::string& prefix, std::string_view uri);
void RemoveNamespaceDeclaration(DocumentState& state, xmlNodePtr element, const std::string& prefix);

// A detached copy of node (of any document) in state's document.
XmlNode CopyNodeInto(DocumentState& state, xmlNodePtr node, bool deep);

// XPath evaluation from context; namespaces is a declaration string, or null
// for no prefixes.
XmlNodeList Select(DocumentState& state, xmlNodePtr context, std::string_view xpath, const std::string_view* namespaces);

}  // namespace Platform::Xml::Detail
