#pragma once

// Internal to the XML layer: included only by its sources, never by a public
// header, so that libxml2 stays out of the code base's widely included headers.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Platform/Xml/XmlNode.h"

namespace Platform::Xml::Detail {

// One document and everything it ever owned. libxml2 frees a node as soon as it
// is removed from a tree only if the caller does; here nothing is freed while the
// document lives, so every node handle stays valid:
// - nodes detached from the tree (removed, or created and not yet inserted) are
//   kept in an "orphans" set and freed with the document;
// - namespace declarations dropped from an element (redundant after a move, or
//   removed by RemoveAttribute("xmlns:p")) and namespaces of detached attributes
//   are kept in a spare list, since nodes may still point at them;
// - the content replaced by a second LoadXml is kept as well.
// The document never calls the libxml2 functions that free or merge nodes behind
// the caller's back (xmlAddChild merges adjacent texts, xmlNodeSetContent on an
// element frees its children); it links nodes itself.
class DocumentState : public std::enable_shared_from_this<DocumentState>
{
public:
    DocumentState();
    explicit DocumentState(xmlDocPtr doc);
    ~DocumentState();
    DocumentState(const DocumentState&) = delete;
    DocumentState& operator=(const DocumentState&) = delete;

    xmlDocPtr Doc() const { return m_doc; }
    // Keeps the current content alive (for handles into it) and takes doc.
    void ReplaceContent(xmlDocPtr doc);

    // A detached node (parent null) now owned by the document until it is freed
    // or linked again.
    void Adopt(xmlNodePtr node);
    // The node is about to be linked into a tree.
    void Release(xmlNodePtr node);
    // A namespace that belongs to no element (for a detached attribute).
    xmlNsPtr FloatingNamespace(const xmlChar* href, const xmlChar* prefix);
    // A namespace declaration unlinked from its element (kept for pointers to it).
    void Retire(xmlNsPtr ns);

    XmlNode Handle(xmlNodePtr node);
    XmlNode Handle(xmlNodePtr element, xmlNsPtr declaration);

    // Makes the namespaces of the subtree at root consistent with its place:
    // declarations that repeat the same prefix and URI already in scope above
    // root are dropped (and their users point at the outer one); every element
    // and attribute namespace is bound in scope, declared where missing.
    void FixNamespaces(xmlNodePtr root, bool dropRedundant = true);
    // The same for one attribute of an element.
    void FixAttributeNamespace(xmlNodePtr element, xmlAttrPtr attribute);

private:
    xmlNsPtr Resolve(xmlNodePtr root, xmlNodePtr element, xmlNsPtr ns, bool forAttribute);
    xmlNsPtr ResolveByUri(xmlNodePtr element, const xmlChar* href);

    xmlDocPtr m_doc = nullptr;
    std::vector<xmlDocPtr> m_previousContents;
    std::unordered_set<xmlNodePtr> m_orphans;
    std::vector<xmlNsPtr> m_spareNamespaces;
};

// Library set-up, once per process.
void EnsureLibraryInitialised();

// Refuses, before any parsing, a text larger than MaxDocumentBytes or past the
// markup bounds (FindMarkupBoundViolation); throws XmlException.
void RequireTextWithinBounds(std::string_view text);
// Refuses a text, whitespace or CDATA node larger than MaxTextNodeBytes; throws
// XmlException.
void RequireTextNodeWithinBound(xmlNodePtr node);

// Parses text under the safe policy (XmlSafety.h); throws XmlException. The
// result has the XML declaration, when the text starts with one, as a first
// child processing instruction named "xml".
xmlDocPtr ParseDocument(std::string_view text, const char* url);

// Serialises a document or a node (UTF-8, no libxml2 XML declaration: the
// declaration is the "xml" processing instruction node).
std::string Serialise(xmlNodePtr node, bool indented);

// Text of a libxml2 string (empty for null).
inline std::string ToString(const xmlChar* s)
{
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}
inline const xmlChar* X(const char* s)
{
    return reinterpret_cast<const xmlChar*>(s);
}
inline bool XmlStringsEqual(const xmlChar* a, const xmlChar* b)
{
    return xmlStrEqual(a, b) != 0;
}

// A document node (xmlDoc shares the node header) or a node's document.
inline xmlDocPtr DocumentOf(xmlNodePtr node)
{
    if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
        return reinterpret_cast<xmlDocPtr>(node);
    return node->doc;
}

}  // namespace Platform::Xml::Detail
