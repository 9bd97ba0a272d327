#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Opaque libxml2 types: the public headers of the XML layer do not include
// libxml2.
struct _xmlNode;
struct _xmlNs;

namespace Platform::Xml {

namespace Detail {
class DocumentState;
struct NodeAccess;
}

class XmlDocument;
class XmlNode;

// A snapshot of nodes in document order (child nodes, attributes, XPath results).
// Changing the tree afterwards does not change a list already taken.
using XmlNodeList = std::vector<XmlNode>;

// Kinds of node, with the values of the Windows DOM's NodeType.
enum class XmlNodeType
{
    Invalid = 0,
    Element = 1,
    Attribute = 2,
    Text = 3,
    CDataSection = 4,
    EntityReference = 5,
    Entity = 6,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    DocumentType = 10,
    DocumentFragment = 11,
    Notation = 12,
};

// How a document or node is written out.
enum class XmlSaveFormat
{
    AsIs,      // exactly the nodes of the tree, whitespace as it is
    Indented,  // elements without text content indented, one per line
};

// A handle to one node of an XmlDocument: an element, an attribute, a text, a
// comment, a processing instruction or the document node itself. A default
// constructed handle is null (operator bool is false); the lookups below return a
// null handle for "no such node".
//
// Handles are cheap to copy and safe to keep. A handle keeps its document alive
// (as a reference to a runtime object would), and a node removed from the tree
// (RemoveChild, ReplaceChild, SetInnerText, RemoveAttribute, ...) stays valid and
// can be inserted again: the document owns it until the document itself goes.
// Two handles are equal when they name the same node.
//
// Namespace declarations appear among an element's Attributes as attribute nodes
// named "xmlns" or "xmlns:prefix" (namespace URI "http://www.w3.org/2000/xmlns/",
// value the declared URI), as in the Windows DOM; GetAttribute("xmlns:p") reads
// one and SetAttribute("xmlns:p", uri) adds one.
//
// Namespaces on insertion: a node created in a namespace whose prefix an ancestor
// already declares for the same URI reuses that declaration (it is not declared
// again on save); a namespace not yet in scope is declared on the node itself.
//
// One document must not be changed by two threads at once; distinct documents
// are independent.
class XmlNode
{
public:
    XmlNode() = default;

    explicit operator bool() const { return m_node != nullptr; }
    bool IsNull() const { return m_node == nullptr; }
    friend bool operator==(const XmlNode& a, const XmlNode& b)
    {
        return a.m_node == b.m_node && a.m_namespace == b.m_namespace;
    }

    XmlNodeType NodeType() const;

    // Qualified name ("psk:PageMediaSize") for elements and attributes, the
    // target for a processing instruction, else "#text", "#cdata-section",
    // "#comment", "#document", "#document-fragment".
    std::string NodeName() const;
    // The name without prefix for elements and attributes, the target for a
    // processing instruction, empty for every other kind.
    std::string LocalName() const;
    // The namespace URI of an element or attribute, empty when it has none.
    std::string NamespaceUri() const;
    // The prefix of an element or attribute, empty when it has none.
    std::string Prefix() const;

    // The value of an attribute, text, CDATA section, comment or processing
    // instruction; empty for elements and the document. Setting it on an element
    // or the document throws XmlException.
    std::string NodeValue() const;
    void SetNodeValue(std::string_view value);

    // The text of all text and CDATA descendants in document order, whitespace
    // included (for an attribute: its value). Setting it on an element replaces
    // all its children by one text node (the old children stay valid, detached).
    std::string InnerText() const;
    void SetInnerText(std::string_view text);

    // The parent (the document node for the document element); null for the
    // document, a detached node and an attribute.
    XmlNode ParentNode() const;
    XmlNodeList ChildNodes() const;
    bool HasChildNodes() const;
    XmlNode FirstChild() const;
    XmlNode LastChild() const;
    XmlNode NextSibling() const;
    XmlNode PreviousSibling() const;
    // The element an attribute belongs to; null for other kinds or a detached
    // attribute.
    XmlNode OwnerElement() const;
    XmlDocument OwnerDocument() const;

    // Attributes of an element: its namespace declarations first, then its
    // attributes in document order. Empty for other kinds.
    XmlNodeList Attributes() const;
    // By qualified name as written ("psf2:psftype", "name", "xmlns:psk"). An
    // absent attribute reads as the empty text.
    std::string GetAttribute(std::string_view qualifiedName) const;
    XmlNode GetAttributeNode(std::string_view qualifiedName) const;
    bool HasAttribute(std::string_view qualifiedName) const;
    // Sets or adds an attribute. A prefixed name takes the namespace its prefix
    // is bound to in scope (XmlException when the prefix is not declared);
    // "xmlns" and "xmlns:p" declare a namespace on the element.
    void SetAttribute(std::string_view qualifiedName, std::string_view value);
    void RemoveAttribute(std::string_view qualifiedName);

    // By namespace URI and local name ("" for no namespace).
    std::string GetAttributeNS(std::string_view namespaceUri, std::string_view localName) const;
    XmlNode GetAttributeNodeNS(std::string_view namespaceUri, std::string_view localName) const;
    bool HasAttributeNS(std::string_view namespaceUri, std::string_view localName) const;
    // Sets or adds the attribute (namespaceUri, local part of qualifiedName); a
    // new one takes the prefix of qualifiedName, declared on this element when
    // no ancestor declares it for that URI.
    void SetAttributeNS(std::string_view namespaceUri, std::string_view qualifiedName,
                        std::string_view value);
    void RemoveAttributeNS(std::string_view namespaceUri, std::string_view localName);
    // Attaches an attribute node (from CreateAttribute/CreateAttributeNS, or one
    // detached earlier); returns the attribute it replaced (same namespace and
    // local name), detached, or null.
    XmlNode SetAttributeNode(const XmlNode& attribute);

    // Tree changes, as in the DOM. The new child may be a fresh node or a node
    // elsewhere in the same document (it is moved). A node of another document
    // must be imported first (XmlDocument::ImportNode). Each throws XmlException
    // for a change the DOM does not allow (a node into its own subtree, a child
    // of a text node, a second document element, a reference node that is not a
    // child). AppendChild and InsertBefore return the new child, RemoveChild and
    // ReplaceChild the removed child, which stays valid, detached.
    XmlNode AppendChild(const XmlNode& newChild);
    XmlNode InsertBefore(const XmlNode& newChild, const XmlNode& referenceChild);
    XmlNode RemoveChild(const XmlNode& oldChild);
    XmlNode ReplaceChild(const XmlNode& newChild, const XmlNode& oldChild);

    // A detached copy in the same document (with attributes; with all
    // descendants when deep). Cloning the document node throws; use
    // XmlDocument::Clone.
    XmlNode CloneNode(bool deep) const;

    // XPath 1.0 from this node. The NS forms resolve prefixes through a
    // declaration string such as
    //   "xmlns:psk='http://...keywords' xmlns:psf2=\"http://...framework2\""
    // (single or double quotes, separated by whitespace); the plain forms know no
    // prefixes. Results are in document order; a namespace node in a result is
    // skipped. An XPath that does not compile, or uses an undeclared prefix,
    // throws XmlException. SelectSingleNode gives the first match or null.
    XmlNode SelectSingleNode(std::string_view xpath) const;
    XmlNodeList SelectNodes(std::string_view xpath) const;
    XmlNode SelectSingleNodeNS(std::string_view xpath, std::string_view namespaces) const;
    XmlNodeList SelectNodesNS(std::string_view xpath, std::string_view namespaces) const;

    // The markup of this node and its subtree (for the document node: the whole
    // document, as XmlDocument::GetXml).
    std::string GetXml(XmlSaveFormat format = XmlSaveFormat::AsIs) const;

private:
    friend class XmlDocument;
    friend class Detail::DocumentState;
    friend struct Detail::NodeAccess;

    XmlNode(std::shared_ptr<Detail::DocumentState> state, _xmlNode* node, _xmlNs* ns = nullptr)
        : m_state(std::move(state)), m_node(node), m_namespace(ns)
    {
    }

    std::shared_ptr<Detail::DocumentState> m_state;
    // The node; for a namespace declaration, the element that declares it.
    _xmlNode* m_node = nullptr;
    // Set only for a namespace declaration seen as an attribute.
    _xmlNs* m_namespace = nullptr;
};

// Readability aliases: one handle type serves every kind of node.
using XmlElement = XmlNode;
using XmlAttribute = XmlNode;

}  // namespace Platform::Xml
