/*
 * Carries out the DOM operations of a node handle on the raw libxml2 tree. A handle joins the
 * shared document state to a node and, for a namespace declaration, also to the declaration
 * record; the node is then the element that bears it, which is why methods test m_namespace before
 * the node type. Operations first obtain the raw node through a Require call, then read the tree
 * or change it. Changes follow a fixed order: check, unlink, link, then repair namespaces, as the
 * repair depends on the new position. Nodes taken out of the tree pass to the state, so handles to
 * them can still be used.
 */
#include "Platform/Xml/XmlNode.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "Platform/Xml/Detail/DocumentState.h"
#include "Platform/Xml/Detail/XmlTree.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlException.h"

namespace Platform::Xml {

using namespace Detail;

namespace {

// The namespace that declarations are reported in and addressed by in the NS methods.
// XmlDocument::CreateAttributeNS compares with the same text, so the two must agree.
constexpr const char* XmlnsNamespaceUri = "http://www.w3.org/2000/xmlns/";

bool IsAttribute(xmlNodePtr node)
{
    return node->type == XML_ATTRIBUTE_NODE;
}

bool IsElement(xmlNodePtr node)
{
    return node->type == XML_ELEMENT_NODE;
}

bool IsDocument(xmlNodePtr node)
{
    return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

// Attributes are left out on purpose: libxml2 stores an attribute's value as child text nodes,
// which FirstChild and LastChild would otherwise expose as DOM children.
bool CanHaveChildren(xmlNodePtr node)
{
    return IsElement(node) || IsDocument(node) || node->type == XML_DOCUMENT_FRAG_NODE;
}

std::string QualifiedName(const xmlChar* prefix, const xmlChar* local)
{
    // Null and empty prefixes both count as none, so a name never starts with a stray colon.
    if (prefix && *prefix)
        return ToString(prefix) + ":" + ToString(local);
    return ToString(local);
}

std::string AttributeQualifiedName(xmlAttrPtr attribute)
{
    return QualifiedName(attribute->ns ? attribute->ns->prefix : nullptr, attribute->name);
}

std::string DeclarationName(xmlNsPtr ns)
{
    return ns->prefix ? "xmlns:" + ToString(ns->prefix) : std::string("xmlns");
}

// Compares names as written, prefix included. With "a" and "b" bound to the same URI, looking for
// "b:id" does not find "a:id"; FindAttributeNS is the lookup that ignores prefixes.
xmlAttrPtr FindAttribute(xmlNodePtr element, std::string_view qualifiedName)
{
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next)
        if (AttributeQualifiedName(attribute) == qualifiedName)
            return attribute;
    return nullptr;
}

xmlAttrPtr FindAttributeNS(xmlNodePtr element, std::string_view namespaceUri, std::string_view localName)
{
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next)
    {
        if (ToString(attribute->name) != localName)
            continue;
        // An attribute without a namespace counts as having an empty URI, so an empty namespaceUri
        // matches just those.
        std::string uri = attribute->ns ? ToString(attribute->ns->href) : std::string();
        if (uri == namespaceUri)
            return attribute;
    }
    return nullptr;
}

// The declaration prefix an xmlns attribute name stands for: "xmlns" -> default
// (null), "xmlns:p" -> "p". Not a declaration: false.
bool IsDeclarationName(std::string_view qualifiedName, std::string& prefix)
{
    if (qualifiedName == "xmlns")
    {
        prefix.clear();
        return true;
    }
    // substr clamps to the length of the name, so names shorter than six characters compare
    // unequal instead of throwing.
    if (qualifiedName.substr(0, 6) == "xmlns:")
    {
        prefix = std::string(qualifiedName.substr(6));
        return true;
    }
    return false;
}

// Looks only at declarations made on this element, not at those inherited from ancestors. An empty
// prefix stands for the default declaration, which libxml2 stores with a null prefix.
xmlNsPtr FindDeclarationOf(xmlNodePtr element, const std::string& prefix)
{
    for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next)
        if (prefix.empty() ? ns->prefix == nullptr : ToString(ns->prefix) == prefix)
            return ns;
    return nullptr;
}

// Takes ownership of a string allocated by libxml2: it is copied and then released with xmlFree.
// Never pass a pointer into the tree, such as a node name or an href.
std::string OwnedString(xmlChar* text)
{
    std::string result = ToString(text);
    xmlFree(text);
    return result;
}

// Works for values written between double quotes, so a single quote can stay as it is. Each source
// character is looked at once, so the "&" of an escape just written is not escaped again.
std::string EscapeAttributeValue(const std::string& value)
{
    std::string out;
    for (char c : value)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

// ------------------------------------------------------------- identification

XmlNodeType XmlNode::NodeType() const
{
    xmlNodePtr node = RequireNode(*this);
    // Must precede the switch: the node here is the bearing element, so the switch would report
    // Element.
    if (m_namespace)
        return XmlNodeType::Attribute;
    switch (node->type)
    {
    case XML_ELEMENT_NODE: return XmlNodeType::Element;
    case XML_ATTRIBUTE_NODE: return XmlNodeType::Attribute;
    case XML_TEXT_NODE: return XmlNodeType::Text;
    case XML_CDATA_SECTION_NODE: return XmlNodeType::CDataSection;
    case XML_ENTITY_REF_NODE: return XmlNodeType::EntityReference;
    case XML_ENTITY_NODE: return XmlNodeType::Entity;
    case XML_PI_NODE: return XmlNodeType::ProcessingInstruction;
    case XML_COMMENT_NODE: return XmlNodeType::Comment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return XmlNodeType::Document;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return XmlNodeType::DocumentType;
    case XML_DOCUMENT_FRAG_NODE: return XmlNodeType::DocumentFragment;
    case XML_NOTATION_NODE: return XmlNodeType::Notation;
    default: return XmlNodeType::Invalid;
    }
}

std::string XmlNode::NodeName() const
{
    xmlNodePtr node = RequireNode(*this);
    if (m_namespace)
        return DeclarationName(m_namespace);
    switch (node->type)
    {
    // The name is rebuilt from the bound prefix and the local name, because libxml2 keeps them
    // apart: prefix "p" and name "item" give "p:item".
    case XML_ELEMENT_NODE: return QualifiedName(node->ns ? node->ns->prefix : nullptr, node->name);
    case XML_ATTRIBUTE_NODE: return AttributeQualifiedName(reinterpret_cast<xmlAttrPtr>(node));
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return "#document";
    case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
    default: return ToString(node->name);
    }
}

std::string XmlNode::LocalName() const
{
    xmlNodePtr node = RequireNode(*this);
    // The declared prefix is the local name: "xmlns:p" gives "p", and the default declaration
    // gives "xmlns". GetAttributeNodeNS accepts the same convention.
    if (m_namespace)
        return m_namespace->prefix ? ToString(m_namespace->prefix) : std::string("xmlns");
    switch (node->type)
    {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_PI_NODE: return ToString(node->name);
    default: return std::string();
    }
}

std::string XmlNode::NamespaceUri() const
{
    xmlNodePtr node = RequireNode(*this);
    if (m_namespace)
        return XmlnsNamespaceUri;
    // The type is tested before ns is read, as only elements and attributes have that field at
    // this place; in a document the same memory holds other data.
    if ((IsElement(node) || IsAttribute(node)) && node->ns)
        return ToString(node->ns->href);
    return std::string();
}

std::string XmlNode::Prefix() const
{
    xmlNodePtr node = RequireNode(*this);
    // Matches DeclarationName: "xmlns:p" has the prefix "xmlns", while the default declaration
    // "xmlns" has none.
    if (m_namespace)
        return m_namespace->prefix ? std::string("xmlns") : std::string();
    if ((IsElement(node) || IsAttribute(node)) && node->ns)
        return ToString(node->ns->prefix);
    return std::string();
}

// --------------------------------------------------------------------- values

std::string XmlNode::NodeValue() const
{
    xmlNodePtr node = RequireNode(*this);
    if (m_namespace)
        return ToString(m_namespace->href);
    switch (node->type)
    {
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    // xmlNodeGetContent returns a new string that the caller must free, which OwnedString does.
    case XML_PI_NODE: return OwnedString(xmlNodeGetContent(node));
    // Elements and documents have no value of their own in the DOM; InnerText gives their text.
    default: return std::string();
    }
}

void XmlNode::SetNodeValue(std::string_view value)
{
    xmlNodePtr node = RequireNode(*this);
    // Elements and attributes point at the declaration record, so changing its URI in place would
    // move all of them to another namespace.
    if (m_namespace)
        throw XmlException("A namespace declaration cannot be changed through its value");
    switch (node->type)
    {
    // An attribute holds its value in child nodes rather than in a content field, so it needs a
    // helper of its own.
    case XML_ATTRIBUTE_NODE: SetAttributeValue(reinterpret_cast<xmlAttrPtr>(node), value); return;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    {
        std::string content = XmlText(value);
        // For these node types libxml2 stores the content as given, without reading entity
        // references in it.
        xmlNodeSetContentLen(node, X(content.c_str()), static_cast<int>(content.size()));
        return;
    }
    default: throw XmlException("The node \"" + NodeName() + "\" has no value to set");
    }
}

std::string XmlNode::InnerText() const
{
    xmlNodePtr node = RequireNode(*this);
    if (m_namespace)
        return ToString(m_namespace->href);
    // For an element this joins the text of all descendants in document order: "x" followed by a
    // child holding "y" gives "xy". Comments inside the element add nothing.
    return OwnedString(xmlNodeGetContent(node));
}

void XmlNode::SetInnerText(std::string_view text)
{
    xmlNodePtr node = RequireNode(*this);
    // Anything but an element goes to SetNodeValue, which also rejects the kinds that have no
    // value, such as the document node. Fragments are refused here with a message of their own.
    if (m_namespace || !IsElement(node))
    {
        if (!m_namespace && node->type == XML_DOCUMENT_FRAG_NODE)
            throw XmlException("A document fragment has no text to set");
        SetNodeValue(text);
        return;
    }
    // Each DetachChild moves the head of the child list on, which ends the loop. Children are
    // detached as in RemoveChild rather than freed, since handles to them may exist.
    while (node->children)
        DetachChild(*m_state, node->children);
    // Empty text leaves the element with no children at all, not with an empty text node.
    if (!text.empty())
    {
        std::string content = XmlText(text);
        xmlNodePtr textNode = xmlNewDocTextLen(node->doc, X(content.c_str()), static_cast<int>(content.size()));
        if (!textNode)
            throw std::bad_alloc();
        LinkChild(node, textNode, nullptr);
    }
}

// ----------------------------------------------------------------- navigation

XmlNode XmlNode::ParentNode() const
{
    xmlNodePtr node = RequireNode(*this);
    // libxml2 sets an attribute's parent to its element, but in the DOM an attribute has no
    // parent; OwnerElement gives the element instead.
    if (m_namespace || IsAttribute(node) || IsDocument(node))
        return XmlNode();
    return m_state->Handle(node->parent);
}

XmlNodeList XmlNode::ChildNodes() const
{
    XmlNodeList result;
    // Builds a snapshot: nodes added or removed later do not change a list already returned, so
    // callers can modify the tree while going through it.
    for (XmlNode child = FirstChild(); child; child = child.NextSibling())
        result.push_back(child);
    return result;
}

bool XmlNode::HasChildNodes() const
{
    return !FirstChild().IsNull();
}

XmlNode XmlNode::FirstChild() const
{
    xmlNodePtr node = RequireNode(*this);
    if (m_namespace || !CanHaveChildren(node))
        return XmlNode();
    return m_state->Handle(node->children);
}

XmlNode XmlNode::LastChild() const
{
    xmlNodePtr node = RequireNode(*this);
    if (m_namespace || !CanHaveChildren(node))
        return XmlNode();
    return m_state->Handle(node->last);
}

XmlNode XmlNode::NextSibling() const
{
    xmlNodePtr node = RequireNode(*this);
    // libxml2 chains the attributes of an element through the same next and prev fields, so
    // without this test a sibling walk would run through the attributes.
    if (m_namespace || IsAttribute(node) || IsDocument(node))
        return XmlNode();
    return m_state->Handle(node->next);
}

XmlNode XmlNode::PreviousSibling() const
{
    xmlNodePtr node = RequireNode(*this);
    if (m_namespace || IsAttribute(node) || IsDocument(node))
        return XmlNode();
    return m_state->Handle(node->prev);
}

XmlNode XmlNode::OwnerElement() const
{
    xmlNodePtr node = RequireNode(*this);
    // For a declaration, the node of the handle is already the element that bears it.
    if (m_namespace)
        return m_state->Handle(node);
    // A detached attribute has a null parent, which gives a null handle.
    if (IsAttribute(node))
        return m_state->Handle(node->parent);
    return XmlNode();
}

XmlDocument XmlNode::OwnerDocument() const
{
    // Called only for its check of the handle; the raw node is not needed.
    RequireNode(*this);
    return XmlDocument(m_state);
}

// ----------------------------------------------------------------- attributes

XmlNodeList XmlNode::Attributes() const
{
    xmlNodePtr node = RequireNode(*this);
    XmlNodeList result;
    if (m_namespace || !IsElement(node))
        return result;
    // Declarations come first, then the ordinary attributes, each in list order. An element with
    // one declaration and two attributes gives three entries, although libxml2 keeps them in two
    // lists.
    for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next)
        result.push_back(m_state->Handle(node, ns));
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
        result.push_back(m_state->Handle(reinterpret_cast<xmlNodePtr>(attribute)));
    return result;
}

XmlNode XmlNode::GetAttributeNode(std::string_view qualifiedName) const
{
    xmlNodePtr node = RequireNode(*this);
    if (m_namespace || !IsElement(node))
        return XmlNode();
    std::string prefix;
    if (IsDeclarationName(qualifiedName, prefix))
    {
        xmlNsPtr ns = FindDeclarationOf(node, prefix);
        // The handle keeps the element together with the record, because a libxml2 declaration has
        // no link back to its element.
        return ns ? m_state->Handle(node, ns) : XmlNode();
    }
    xmlAttrPtr attribute = FindAttribute(node, qualifiedName);
    return attribute ? m_state->Handle(reinterpret_cast<xmlNodePtr>(attribute)) : XmlNode();
}

std::string XmlNode::GetAttribute(std::string_view qualifiedName) const
{
    XmlNode attribute = GetAttributeNode(qualifiedName);
    // A missing attribute and an empty one both give an empty string; HasAttribute tells them
    // apart.
    return attribute ? attribute.NodeValue() : std::string();
}

bool XmlNode::HasAttribute(std::string_view qualifiedName) const
{
    return !GetAttributeNode(qualifiedName).IsNull();
}

void XmlNode::SetAttribute(std::string_view qualifiedName, std::string_view value)
{
    xmlNodePtr node = RequireElement(*this);
    std::string prefix;
    if (IsDeclarationName(qualifiedName, prefix))
    {
        DeclareNamespace(*m_state, node, prefix, value);
        return;
    }
    // Split before the lookup so that the name is examined on both paths, whether the attribute
    // exists or not.
    QualifiedNameParts name = SplitQualifiedName(qualifiedName);
    if (xmlAttrPtr existing = FindAttribute(node, qualifiedName))
    {
        SetAttributeValue(existing, value);
        return;
    }
    xmlNsPtr ns = nullptr;
    if (!name.prefix.empty())
    {
        // Searches the element and its ancestors. This form is given no URI, so it cannot declare
        // an unknown prefix and has to throw.
        ns = xmlSearchNs(node->doc, node, X(name.prefix.c_str()));
        if (!ns)
            throw XmlException("The prefix \"" + name.prefix + "\" of the attribute \"" + std::string(qualifiedName) +
                               "\" is not declared");
    }
    // The temporary string from XmlText lives until the end of the full expression, so its pointer
    // is valid throughout the call.
    if (!xmlNewNsProp(node, ns, X(name.local.c_str()), X(XmlText(value).c_str())))
        throw std::bad_alloc();
}

void XmlNode::RemoveAttribute(std::string_view qualifiedName)
{
    xmlNodePtr node = RequireElement(*this);
    std::string prefix;
    if (IsDeclarationName(qualifiedName, prefix))
    {
        RemoveNamespaceDeclaration(*m_state, node, prefix);
        return;
    }
    // An absent attribute is not an error; the call then changes nothing.
    if (xmlAttrPtr attribute = FindAttribute(node, qualifiedName))
        DetachAttribute(*m_state, attribute);
}

XmlNode XmlNode::GetAttributeNodeNS(std::string_view namespaceUri, std::string_view localName) const
{
    xmlNodePtr node = RequireNode(*this);
    if (m_namespace || !IsElement(node))
        return XmlNode();
    if (namespaceUri == XmlnsNamespaceUri)
    {
        // "xmlns" as local name asks for the default declaration, any other name for the prefix it
        // spells: "p" finds the declaration "xmlns:p".
        xmlNsPtr ns = FindDeclarationOf(node, localName == "xmlns" ? std::string() : std::string(localName));
        return ns ? m_state->Handle(node, ns) : XmlNode();
    }
    xmlAttrPtr attribute = FindAttributeNS(node, namespaceUri, localName);
    return attribute ? m_state->Handle(reinterpret_cast<xmlNodePtr>(attribute)) : XmlNode();
}

std::string XmlNode::GetAttributeNS(std::string_view namespaceUri, std::string_view localName) const
{
    XmlNode attribute = GetAttributeNodeNS(namespaceUri, localName);
    return attribute ? attribute.NodeValue() : std::string();
}

bool XmlNode::HasAttributeNS(std::string_view namespaceUri, std::string_view localName) const
{
    return !GetAttributeNodeNS(namespaceUri, localName).IsNull();
}

void XmlNode::SetAttributeNS(std::string_view namespaceUri, std::string_view qualifiedName, std::string_view value)
{
    xmlNodePtr node = RequireElement(*this);
    QualifiedNameParts name = SplitQualifiedName(qualifiedName);
    if (namespaceUri == XmlnsNamespaceUri || name.prefix == "xmlns" || qualifiedName == "xmlns")
    {
        // A declaration name and the declaration namespace have to come together; "xmlns:p" with
        // another URI is refused rather than stored as an ordinary attribute.
        if (namespaceUri != XmlnsNamespaceUri)
            throw XmlException("The name \"" + std::string(qualifiedName) + "\" is reserved for namespace declarations");
        DeclareNamespace(*m_state, node, qualifiedName == "xmlns" ? std::string() : name.local, value);
        return;
    }
    // Identity is the URI plus the local name, so the prefix of an existing attribute is kept.
    // Setting "b:id" where "a:id" has the same URI changes the value and leaves the name "a:id".
    if (xmlAttrPtr existing = FindAttributeNS(node, namespaceUri, name.local))
    {
        SetAttributeValue(existing, value);
        return;
    }
    std::string text = XmlText(value);
    if (namespaceUri.empty())
    {
        // Without a URI there is nothing to bind the prefix to.
        if (!name.prefix.empty())
            throw XmlException("The attribute \"" + std::string(qualifiedName) + "\" has a prefix but no namespace");
        if (!xmlNewNsProp(node, nullptr, X(name.local.c_str()), X(text.c_str())))
            throw std::bad_alloc();
        return;
    }
    std::string uri = XmlText(namespaceUri);
    // Reuse the binding in scope when the prefix is already bound to this URI.
    if (!name.prefix.empty())
    {
        // The URI is compared as well, because the prefix may be in scope for a different
        // namespace; that binding would put the attribute in the wrong one.
        xmlNsPtr inScope = xmlSearchNs(node->doc, node, X(name.prefix.c_str()));
        if (inScope && ToString(inScope->href) == uri)
        {
            if (!xmlNewNsProp(node, inScope, X(name.local.c_str()), X(text.c_str())))
                throw std::bad_alloc();
            return;
        }
    }
    // This record is requested without naming an element, so it does not yet stand for a
    // declaration on or above this one.
    xmlNsPtr floating =
        m_state->FloatingNamespace(X(uri.c_str()), name.prefix.empty() ? nullptr : X(name.prefix.c_str()));
    xmlAttrPtr attribute = xmlNewNsProp(node, floating, X(name.local.c_str()), X(text.c_str()));
    if (!attribute)
        throw std::bad_alloc();
    // Has to follow the creation, since the attribute must be on its element before its binding
    // can be matched to the declarations there.
    m_state->FixAttributeNamespace(node, attribute);
}

void XmlNode::RemoveAttributeNS(std::string_view namespaceUri, std::string_view localName)
{
    xmlNodePtr node = RequireElement(*this);
    if (namespaceUri == XmlnsNamespaceUri)
    {
        RemoveNamespaceDeclaration(*m_state, node, localName == "xmlns" ? std::string() : std::string(localName));
        return;
    }
    if (xmlAttrPtr attribute = FindAttributeNS(node, namespaceUri, localName))
        DetachAttribute(*m_state, attribute);
}

// Puts a detached attribute on this element and returns the one it displaces, or a null handle if
// there was none. Both attributes stay usable through their handles.
XmlNode XmlNode::SetAttributeNode(const XmlNode& attributeNode)
{
    xmlNodePtr node = RequireElement(*this);
    xmlNodePtr added = RequireSameDocument(*this, attributeNode);
    if (attributeNode.m_namespace || !IsAttribute(added))
        throw XmlException("SetAttributeNode takes an attribute node");
    auto* attribute = reinterpret_cast<xmlAttrPtr>(added);
    // Already on this element: nothing changes, and nothing was displaced.
    if (attribute->parent == node)
        return XmlNode();
    // An attribute can be in one element's list only; linking it into a second would corrupt the
    // first, so the caller has to remove it there first.
    if (attribute->parent)
        throw XmlException("The attribute \"" + attributeNode.NodeName() + "\" already belongs to another element");
    std::string uri = attribute->ns ? ToString(attribute->ns->href) : std::string();
    // Looked up before the new attribute is linked, or the search could return the new attribute
    // itself. The match ignores the prefix, so "b:id" displaces "a:id" when their URIs are equal.
    xmlAttrPtr replaced = FindAttributeNS(node, uri, ToString(attribute->name));

    // The counterpart of Adopt: from here the tree holds the attribute, and it must not stay
    // registered as detached as well.
    m_state->Release(added);
    attribute->parent = node;
    if (replaced)
    {
        // The new attribute takes over the exact place of the old one, so the order is kept: with
        // x, y, z and y replaced, x and z now point at the new attribute.
        attribute->prev = replaced->prev;
        attribute->next = replaced->next;
        // No predecessor means the old attribute headed the list, so the element's own pointer has
        // to change.
        if (replaced->prev)
            replaced->prev->next = attribute;
        else
            node->properties = attribute;
        if (replaced->next)
            replaced->next->prev = attribute;
        // Cleared so that nothing reached from the displaced attribute leads back into this
        // element's list; it is then adopted as a detached node.
        replaced->prev = replaced->next = nullptr;
        replaced->parent = nullptr;
        m_state->Adopt(reinterpret_cast<xmlNodePtr>(replaced));
    }
    else
    {
        attribute->next = nullptr;
        attribute->prev = nullptr;
        if (!node->properties)
        {
            node->properties = attribute;
        }
        else
        {
            // The list has no tail pointer, so the end is found by walking it.
            xmlAttrPtr last = node->properties;
            while (last->next)
                last = last->next;
            last->next = attribute;
            attribute->prev = last;
        }
    }
    // Needs the attribute linked, because the declarations that apply depend on the element it is
    // now on.
    m_state->FixAttributeNamespace(node, attribute);
    return replaced ? m_state->Handle(reinterpret_cast<xmlNodePtr>(replaced)) : XmlNode();
}

// --------------------------------------------------------------- tree changes

XmlNode XmlNode::AppendChild(const XmlNode& newChild)
{
    // A null reference means "at the end", so appending shares all the checks of InsertBefore.
    return InsertBefore(newChild, XmlNode());
}

XmlNode XmlNode::InsertBefore(const XmlNode& newChild, const XmlNode& referenceChild)
{
    xmlNodePtr parent = RequireTreeNode(*this);
    xmlNodePtr child = RequireSameDocument(*this, newChild);
    if (newChild.m_namespace)
        throw XmlException("A namespace declaration cannot be inserted as a child");
    xmlNodePtr reference = nullptr;
    if (referenceChild)
    {
        reference = RequireSameDocument(*this, referenceChild);
        // The attribute test is needed besides the parent test, since an attribute's parent in
        // libxml2 is its element and would pass as a child.
        if (referenceChild.m_namespace || reference->parent != parent || IsAttribute(reference))
            throw XmlException("The reference node is not a child of this node");
        // Inserting a node before itself leaves it where it is. Going on would unlink the very
        // node that marks the position.
        if (reference == child)
            return newChild;
    }
    // Checked before anything is unlinked, so a refused insertion leaves the child at its old
    // place.
    CheckInsertion(parent, child, nullptr);
    UnlinkForInsertion(*m_state, child);
    LinkChild(parent, child, reference);
    // Comes last, because the declarations in scope for the child depend on its new ancestors.
    m_state->FixNamespaces(child);
    return newChild;
}

XmlNode XmlNode::RemoveChild(const XmlNode& oldChild)
{
    xmlNodePtr parent = RequireTreeNode(*this);
    xmlNodePtr child = RequireSameDocument(*this, oldChild);
    if (oldChild.m_namespace || child->parent != parent || IsAttribute(child))
        throw XmlException("The node to remove is not a child of this node");
    // Detached, not freed: the returned handle can be given to an insertion method again.
    DetachChild(*m_state, child);
    return oldChild;
}

XmlNode XmlNode::ReplaceChild(const XmlNode& newChild, const XmlNode& oldChild)
{
    xmlNodePtr parent = RequireTreeNode(*this);
    xmlNodePtr replaced = RequireSameDocument(*this, oldChild);
    if (oldChild.m_namespace || replaced->parent != parent || IsAttribute(replaced))
        throw XmlException("The node to replace is not a child of this node");
    xmlNodePtr child = RequireSameDocument(*this, newChild);
    if (newChild.m_namespace)
        throw XmlException("A namespace declaration cannot be inserted as a child");
    // Replacing a node by itself changes nothing, and it must not be unlinked while it also marks
    // the position.
    if (child == replaced)
        return oldChild;
    // Unlike InsertBefore, this passes the node about to leave, so the check knows which child is
    // being replaced.
    CheckInsertion(parent, child, replaced);
    UnlinkForInsertion(*m_state, child);
    // The old node marks the position, so it is detached only after the new one is linked before
    // it. Replacing b by x in a, b, c gives a, x, b, c and then a, x, c.
    LinkChild(parent, child, replaced);
    m_state->FixNamespaces(child);
    DetachChild(*m_state, replaced);
    return oldChild;
}

XmlNode XmlNode::CloneNode(bool deep) const
{
    xmlNodePtr node = RequireNode(*this);
    if (m_namespace)
        throw XmlException("A namespace declaration cannot be cloned");
    // Uses the same helper as ImportNode, with this node's own document as the target.
    return CopyNodeInto(*m_state, node, deep);
}

// ---------------------------------------------------------------------- XPath

XmlNode XmlNode::SelectSingleNode(std::string_view xpath) const
{
    // Evaluates the whole expression and keeps the first result, so it saves no time over
    // SelectNodes; no match gives a null handle.
    XmlNodeList nodes = SelectNodes(xpath);
    return nodes.empty() ? XmlNode() : nodes.front();
}

XmlNodeList XmlNode::SelectNodes(std::string_view xpath) const
{
    xmlNodePtr context = RequireTreeNodeOrAttribute(*this);
    // Null says that the caller gave no namespace list, which differs from the empty list that
    // SelectNodesNS can pass.
    return Select(*m_state, context, xpath, nullptr);
}

XmlNode XmlNode::SelectSingleNodeNS(std::string_view xpath, std::string_view namespaces) const
{
    XmlNodeList nodes = SelectNodesNS(xpath, namespaces);
    return nodes.empty() ? XmlNode() : nodes.front();
}

XmlNodeList XmlNode::SelectNodesNS(std::string_view xpath, std::string_view namespaces) const
{
    xmlNodePtr context = RequireTreeNodeOrAttribute(*this);
    // The pointer refers to the parameter, so it is valid only during this call.
    return Select(*m_state, context, xpath, &namespaces);
}

// ------------------------------------------------------------------ serialise

std::string XmlNode::GetXml(XmlSaveFormat format) const
{
    xmlNodePtr node = RequireNode(*this);
    bool indented = format == XmlSaveFormat::Indented;
    // A declaration is not a node that can be serialised by itself, so its text is put together
    // here, with the URI escaped.
    if (m_namespace)
        return DeclarationName(m_namespace) + "=\"" + EscapeAttributeValue(ToString(m_namespace->href)) + "\"";
    if (IsAttribute(node))
    {
        std::string text = Serialise(node, false);
        // libxml2 writes an attribute with the space that separates it from the tag name; that one
        // space is dropped, so the result starts with the attribute's name.
        return text.empty() || text[0] != ' ' ? text : text.substr(1);
    }
    // Only an element inside another element can depend on declarations made above it. A root or
    // detached element has no such ancestor and is written directly.
    if (IsElement(node) && node->parent && IsElement(node->parent))
    {
        // The element written alone carries the declarations it needs from its
        // ancestors: write a self-contained copy.
        std::unique_ptr<xmlNode, decltype(&xmlFreeNode)> copy(xmlDocCopyNode(node, node->doc, 1), &xmlFreeNode);
        if (!copy)
            throw std::bad_alloc();
        // The copy is never adopted by the state; the unique_ptr frees it on return, and also if
        // Serialise throws.
        return Serialise(copy.get(), indented);
    }
    return Serialise(node, indented);
}

}  // namespace Platform::Xml
