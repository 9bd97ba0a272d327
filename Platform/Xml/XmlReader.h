#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Xml {

// Node kinds of the pull reader, with the values of XmlLite's XmlNodeType.
enum class XmlReaderNodeType
{
    None = 0,
    Element = 1,
    Attribute = 2,
    Text = 3,
    CData = 4,
    ProcessingInstruction = 7,
    Comment = 8,
    DocumentType = 10,
    Whitespace = 13,
    EndElement = 15,
    XmlDeclaration = 17,
};

struct XmlReaderAttribute
{
    std::string prefix;
    std::string localName;
    std::string namespaceUri;
    std::string value;
};

// A forward-only pull reader (the stand-in for XmlLite's reader) over libxml2's
// xmlTextReader, under the safe policy of XmlSafety.h: no network, no DTD
// loading, no entity substitution, libxml2's depth limits. A DOCTYPE is refused:
// Read throws XmlException on meeting it, before any content that could use an
// entity is read (libxml2 has read the internal subset's declarations by then,
// without expanding or fetching anything; its own entity checks may refuse the
// subset first).
//
// Depth follows XmlLite: the document element is at depth 0, its children at 1,
// and an end element is reported one deeper than its start element (the end tag
// of the document element has depth 1). An empty element ("<a/>") has no end
// element node (IsEmptyElement is true). Unlike XmlLite, the XML declaration
// is not reported as a node (XmlDeclaration never occurs).
class XmlReader
{
public:
    // Reads text, which must outlive the reader.
    explicit XmlReader(std::string_view text);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Moves to the next node; false at the end of the input. A malformed text
    // or a DOCTYPE throws XmlException (with the parser's message).
    bool Read();

    XmlReaderNodeType NodeType() const;
    std::string LocalName() const;
    std::string Prefix() const;
    std::string QualifiedName() const;
    std::string NamespaceUri() const;
    // The text of a text, whitespace, CDATA, comment or processing instruction.
    std::string Value() const;
    int Depth() const;
    bool IsEmptyElement() const;
    // The attributes of the current element: its namespace declarations first
    // (prefix "xmlns", or local name "xmlns" for the default one), then its
    // other attributes in document order.
    std::vector<XmlReaderAttribute> Attributes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Platform::Xml
