#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Xml/XmlException.h"
#include "Platform/Xml/XmlNode.h"
#include "Platform/Xml/XmlSafety.h"

namespace Platform::Xml {

// An XML document object model over libxml2, with the behaviour of the Windows
// DOM (XmlDocument) that the app relies on:
// - whitespace text is kept on load;
// - the XML declaration of a loaded text is a processing instruction node named
//   "xml", the document's first child (so the document element is the second
//   child of a text that starts with a declaration); saving writes it back as
//   the declaration, with the encoding given as UTF-8 since output is UTF-8
//   (a document without that node is saved without a declaration);
// - parsing follows the safe policy of XmlSafety.h: any DOCTYPE is refused, a
//   malformed text throws XmlException with the parser's message, line and
//   column;
// - what is written always reads back: text put into the tree (values, texts,
//   namespace URIs) that is not UTF-8 or holds characters XML cannot carry
//   (controls, NUL) has those bytes replaced by U+FFFD, with a PlatformLog
//   record; a comment with "--", a CDATA section with "]]>" or a processing
//   instruction with "?>" throws XmlException.
//
// XmlDocument is a reference to a document: copies share the same document (use
// Clone for an independent copy). A default-constructed XmlDocument is a new,
// empty document.
class XmlDocument
{
public:
    XmlDocument();

    // Replaces the content of this document (for every copy of it) by the
    // parsed text (UTF-8, or the encoding its declaration names). Throws
    // XmlException; on failure the document keeps its previous content. Node
    // handles taken before stay valid but hold the previous content, which is
    // no longer part of this document (ImportNode to use them here).
    void LoadXml(std::string_view text);
    // As LoadXml, from a file; a file that cannot be read throws XmlException.
    void Load(const std::filesystem::path& path);
    static XmlDocument Parse(std::string_view text);
    static XmlDocument FromFile(const std::filesystem::path& path);

    // The document as UTF-8 text.
    std::string GetXml(XmlSaveFormat format = XmlSaveFormat::AsIs) const;
    // Writes GetXml(format) to the file, creating or replacing it. Throws
    // XmlException when the file cannot be written.
    void Save(const std::filesystem::path& path, XmlSaveFormat format = XmlSaveFormat::AsIs) const;

    // The root element; null for an empty document.
    XmlNode DocumentElement() const;
    // The document node (NodeName "#document"), parent of the document element.
    XmlNode AsNode() const;
    XmlNodeList ChildNodes() const;
    XmlNode FirstChild() const;
    XmlNode LastChild() const;
    XmlNode AppendChild(const XmlNode& newChild);
    XmlNode InsertBefore(const XmlNode& newChild, const XmlNode& referenceChild);
    XmlNode RemoveChild(const XmlNode& oldChild);
    XmlNode ReplaceChild(const XmlNode& newChild, const XmlNode& oldChild);

    // New detached nodes of this document; an invalid name throws XmlException.
    // CreateElement and CreateAttribute take a name without prefix and create
    // the node in no namespace (a prefixed name throws: use the NS form). The NS
    // forms take "prefix:local" or "local": with an empty URI the node is in no
    // namespace (and must have no prefix); an element with a URI and no prefix
    // is in that default namespace.
    XmlNode CreateElement(std::string_view name);
    XmlNode CreateElementNS(std::string_view namespaceUri, std::string_view qualifiedName);
    XmlNode CreateAttribute(std::string_view name);
    XmlNode CreateAttributeNS(std::string_view namespaceUri, std::string_view qualifiedName);
    XmlNode CreateTextNode(std::string_view text);
    XmlNode CreateCDataSection(std::string_view text);
    XmlNode CreateComment(std::string_view text);
    XmlNode CreateProcessingInstruction(std::string_view target, std::string_view data);

    // A detached copy in this document of a node of any document (with its
    // attributes; with all descendants when deep).
    XmlNode ImportNode(const XmlNode& node, bool deep);
    // An independent deep copy of the whole document.
    XmlDocument Clone() const;

    // XPath from the document node; see XmlNode.
    XmlNode SelectSingleNode(std::string_view xpath) const;
    XmlNodeList SelectNodes(std::string_view xpath) const;
    XmlNode SelectSingleNodeNS(std::string_view xpath, std::string_view namespaces) const;
    XmlNodeList SelectNodesNS(std::string_view xpath, std::string_view namespaces) const;

    // True when both name the same document.
    friend bool operator==(const XmlDocument& a, const XmlDocument& b) { return a.m_state == b.m_state; }

private:
    friend class XmlNode;
    explicit XmlDocument(std::shared_ptr<Detail::DocumentState> state) : m_state(std::move(state)) {}

    std::shared_ptr<Detail::DocumentState> m_state;
};

}  // namespace Platform::Xml
