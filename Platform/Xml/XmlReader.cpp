/*
 * Wraps libxml2's xmlTextReader as a pull reader: the constructor sets up the parser over the
 * caller's text, Read advances it, and the accessors report on the node it stands on. They all
 * share one libxml2 cursor, so what they return changes with each Read. Parser errors arrive
 * through a callback that stores a message in the Impl, and Read turns that message into an
 * XmlException.
 */
#include "Platform/Xml/XmlReader.h"

#include <libxml/xmlreader.h>

#include "Platform/Xml/Detail/DocumentState.h"
#include "Platform/Xml/XmlException.h"
#include "Platform/Xml/XmlSafety.h"

namespace Platform::Xml {

using namespace Detail;

struct XmlReader::Impl
{
    xmlTextReaderPtr reader = nullptr;
    // First error reported by the parser; empty means none so far. It is not cleared, so once it
    // is set each later Read throws again.
    std::string error;
};

namespace {

void OnReaderError(void* arg, xmlErrorPtr error)
{
    auto* impl = static_cast<std::string*>(arg);
    // Keeps the first error, since later ones are often consequences of it, and ignores warnings.
    if (!impl->empty() || !error || error->level < XML_ERR_ERROR)
        return;
    std::string message = error->message ? error->message : "unknown error";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    *impl = message + " (line " + std::to_string(error->line) + ", column " + std::to_string(error->int2) + ")";
}

// Takes ownership of a string allocated by libxml2: copies it, then frees it.
std::string Owned(xmlChar* text)
{
    std::string result = ToString(text);
    xmlFree(text);
    return result;
}

}  // namespace

XmlReader::XmlReader(std::string_view text) : m_impl(std::make_unique<Impl>())
{
    EnsureLibraryInitialised();
    // Must come before the size is narrowed to int below.
    RequireTextWithinBounds(text);
    m_impl->reader =
        xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, SafeParseOptions());
    if (!m_impl->reader)
        throw XmlException("Cannot create the XML reader");
    // The callback keeps this address. It stays valid because the Impl is on the heap and lives
    // until after the destructor has freed the reader.
    xmlTextReaderSetStructuredErrorHandler(m_impl->reader, &OnReaderError, &m_impl->error);
}

XmlReader::~XmlReader()
{
    if (m_impl && m_impl->reader)
        xmlFreeTextReader(m_impl->reader);
}

bool XmlReader::Read()
{
    int result = xmlTextReaderRead(m_impl->reader);
    // A recorded error counts even when libxml2 still delivered a node.
    if (result < 0 || !m_impl->error.empty())
        throw XmlException(m_impl->error.empty() ? std::string("The XML text is not well-formed") : m_impl->error);
    if (result == 0)
        return false;
    switch (xmlTextReaderNodeType(m_impl->reader))
    {
    case XML_READER_TYPE_DOCUMENT_TYPE: throw XmlException("A document type declaration (DOCTYPE) is not accepted");
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        RequireTextNodeWithinBound(xmlTextReaderCurrentNode(m_impl->reader));
        break;
    default: break;
    }
    return true;
}

XmlReaderNodeType XmlReader::NodeType() const
{
    switch (xmlTextReaderNodeType(m_impl->reader))
    {
    case XML_READER_TYPE_ELEMENT: return XmlReaderNodeType::Element;
    case XML_READER_TYPE_ATTRIBUTE: return XmlReaderNodeType::Attribute;
    case XML_READER_TYPE_TEXT: return XmlReaderNodeType::Text;
    case XML_READER_TYPE_CDATA: return XmlReaderNodeType::CData;
    case XML_READER_TYPE_PROCESSING_INSTRUCTION: return XmlReaderNodeType::ProcessingInstruction;
    case XML_READER_TYPE_COMMENT: return XmlReaderNodeType::Comment;
    case XML_READER_TYPE_DOCUMENT_TYPE: return XmlReaderNodeType::DocumentType;
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: return XmlReaderNodeType::Whitespace;
    case XML_READER_TYPE_END_ELEMENT: return XmlReaderNodeType::EndElement;
    case XML_READER_TYPE_XML_DECLARATION: return XmlReaderNodeType::XmlDeclaration;
    default: return XmlReaderNodeType::None;
    }
}

std::string XmlReader::LocalName() const
{
    return ToString(xmlTextReaderConstLocalName(m_impl->reader));
}

std::string XmlReader::Prefix() const
{
    return ToString(xmlTextReaderConstPrefix(m_impl->reader));
}

std::string XmlReader::QualifiedName() const
{
    return ToString(xmlTextReaderConstName(m_impl->reader));
}

std::string XmlReader::NamespaceUri() const
{
    return ToString(xmlTextReaderConstNamespaceUri(m_impl->reader));
}

std::string XmlReader::Value() const
{
    return ToString(xmlTextReaderConstValue(m_impl->reader));
}

int XmlReader::Depth() const
{
    int depth = xmlTextReaderDepth(m_impl->reader);
    // libxml2 gives an end tag the depth of its start tag. In "<a><b>x</b></a>", </b> comes as 1
    // and is returned as 2.
    if (xmlTextReaderNodeType(m_impl->reader) == XML_READER_TYPE_END_ELEMENT)
        ++depth;
    return depth;
}

bool XmlReader::IsEmptyElement() const
{
    // libxml2 returns -1 on failure, which reads as false here.
    return xmlTextReaderIsEmptyElement(m_impl->reader) == 1;
}

std::vector<XmlReaderAttribute> XmlReader::Attributes() const
{
    std::vector<XmlReaderAttribute> attributes;
    xmlTextReaderPtr reader = m_impl->reader;
    if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT)
        return attributes;
    // Although const, this moves the shared cursor onto each attribute in turn.
    for (int more = xmlTextReaderMoveToFirstAttribute(reader); more == 1;
         more = xmlTextReaderMoveToNextAttribute(reader))
    {
        XmlReaderAttribute attribute;
        attribute.prefix = ToString(xmlTextReaderConstPrefix(reader));
        attribute.localName = ToString(xmlTextReaderConstLocalName(reader));
        attribute.namespaceUri = ToString(xmlTextReaderConstNamespaceUri(reader));
        attribute.value = Owned(xmlTextReaderValue(reader));
        attributes.push_back(std::move(attribute));
    }
    // Puts the cursor back on the element; otherwise NodeType, LocalName and Value would describe
    // the last attribute.
    xmlTextReaderMoveToElement(reader);
    return attributes;
}

}  // namespace Platform::Xml
