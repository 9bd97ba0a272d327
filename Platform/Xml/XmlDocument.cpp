/*
 * Gives a document object its loading, saving, node creation and tree access, on top of libxml2.
 * The content sits in a DocumentState shared by copies of the XmlDocument, so a change through one
 * copy is seen through the others. Loading reads bytes, parses them into a new tree and only then
 * swaps that tree into the state. The creation methods check and clean their input, build a raw
 * libxml2 node, have the state adopt it and return a handle; the node stays outside the tree until
 * an insertion call links it. Child access and XPath calls are forwarded to the handle of the
 * document node, so their rules live in XmlNode.
 */
#include "Platform/Xml/XmlDocument.h"

#include <libxml/tree.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "Platform/Xml/Detail/DocumentState.h"
#include "Platform/Xml/Detail/XmlTree.h"

namespace Platform::Xml {

using namespace Detail;

namespace {

// Bounds the size twice: by the size the file system reports, before memory is reserved, and by
// the bytes really read, since the file can change between the two steps.
std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error)
        throw XmlException("Cannot read the XML file \"" + path.string() + "\": " + error.message());
    // Must come before the reserve below, which would otherwise ask for whatever size the file
    // system reports.
    if (size > MaxDocumentBytes)
        throw XmlException("The XML file \"" + path.string() + "\" is too large (" + std::to_string(size) +
                           " bytes, at most " + std::to_string(MaxDocumentBytes) + ")");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw XmlException("Cannot open the XML file \"" + path.string() + "\"");
    std::string content;
    content.reserve(static_cast<std::size_t>(size));
    // Read at most the bound even if the file grew meanwhile.
    std::istreambuf_iterator<char> it(in), end;
    // Stops one byte past the bound, which is enough to tell "exactly full" from "too large". With
    // a bound of 10, a file of 10 bytes ends with size 10 and passes, while a longer one stops at
    // 11 and is refused below.
    for (; it != end && content.size() <= MaxDocumentBytes; ++it)
        content.push_back(*it);
    if (in.bad())
        throw XmlException("Cannot read the XML file \"" + path.string() + "\"");
    if (content.size() > MaxDocumentBytes)
        throw XmlException("The XML file \"" + path.string() + "\" is too large");
    return content;
}

// libxml2 lays out a document with the same leading fields as a node (type, children, parent,
// siblings), so the cast works for code that looks at the type first. Fields past that common part
// must not be read through the result.
xmlNodePtr DocumentNode(const std::shared_ptr<DocumentState>& state)
{
    return reinterpret_cast<xmlNodePtr>(state->Doc());
}

}  // namespace

XmlDocument::XmlDocument() : m_state(std::make_shared<DocumentState>()) {}

void XmlDocument::LoadXml(std::string_view text)
{
    // The argument is evaluated first: if ParseDocument throws, ReplaceContent is not reached and
    // the old tree stays in place.
    m_state->ReplaceContent(ParseDocument(text, nullptr));
}

void XmlDocument::Load(const std::filesystem::path& path)
{
    // Kept outside the try block because the messages of ReadWholeFile already name the path;
    // inside, the path would appear twice.
    std::string content = ReadWholeFile(path);
    std::string url = path.string();
    try
    {
        m_state->ReplaceContent(ParseDocument(content, url.c_str()));
    }
    catch (const XmlException& error)
    {
        // Parser messages do not have to name the file, so the path is put in front and the type
        // stays XmlException for callers.
        throw XmlException(url + ": " + error.what());
    }
}

XmlDocument XmlDocument::Parse(std::string_view text)
{
    XmlDocument document;
    document.LoadXml(text);
    return document;
}

XmlDocument XmlDocument::FromFile(const std::filesystem::path& path)
{
    XmlDocument document;
    document.Load(path);
    return document;
}

std::string XmlDocument::GetXml(XmlSaveFormat format) const
{
    // Starting from the document node rather than the root element also writes the top-level
    // comments and processing instructions, including the "xml" declaration node.
    return Serialise(DocumentNode(m_state), format == XmlSaveFormat::Indented);
}

void XmlDocument::Save(const std::filesystem::path& path, XmlSaveFormat format) const
{
    // The text is built before the file is opened, because opening truncates it: a failure to
    // serialise leaves an existing file untouched.
    std::string text = GetXml(format);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw XmlException("Cannot create the XML file \"" + path.string() + "\"");
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffered bytes, so the check must follow it; a full disk may show up
    // only here.
    out.close();
    if (!out)
        throw XmlException("Cannot write the XML file \"" + path.string() + "\"");
}

XmlNode XmlDocument::DocumentElement() const
{
    // xmlDocGetRootElement passes over comments and processing instructions, so a leading
    // declaration node is not mistaken for the root.
    return m_state->Handle(xmlDocGetRootElement(m_state->Doc()));
}

XmlNode XmlDocument::AsNode() const
{
    return m_state->Handle(DocumentNode(m_state));
}

XmlNodeList XmlDocument::ChildNodes() const
{
    return AsNode().ChildNodes();
}

XmlNode XmlDocument::FirstChild() const
{
    return AsNode().FirstChild();
}

XmlNode XmlDocument::LastChild() const
{
    return AsNode().LastChild();
}

XmlNode XmlDocument::AppendChild(const XmlNode& newChild)
{
    return AsNode().AppendChild(newChild);
}

XmlNode XmlDocument::InsertBefore(const XmlNode& newChild, const XmlNode& referenceChild)
{
    return AsNode().InsertBefore(newChild, referenceChild);
}

XmlNode XmlDocument::RemoveChild(const XmlNode& oldChild)
{
    return AsNode().RemoveChild(oldChild);
}

XmlNode XmlDocument::ReplaceChild(const XmlNode& newChild, const XmlNode& oldChild)
{
    return AsNode().ReplaceChild(newChild, oldChild);
}

XmlNode XmlDocument::CreateElement(std::string_view name)
{
    RequireLocalName(name);
    // A string_view need not end in NUL, while libxml2 expects a terminated name, hence the copy.
    std::string local(name);
    xmlNodePtr element = xmlNewDocNode(m_state->Doc(), nullptr, X(local.c_str()), nullptr);
    if (!element)
        throw std::bad_alloc();
    // The new node has no parent, so freeing the tree would not reach it; the state has to know
    // about it from here on.
    m_state->Adopt(element);
    return m_state->Handle(element);
}

// For example, "urn:a" with "p:item" gives an element that declares p itself, an empty URI with
// "item" gives one in no namespace, and an empty URI with "p:item" throws.
XmlNode XmlDocument::CreateElementNS(std::string_view namespaceUri, std::string_view qualifiedName)
{
    QualifiedNameParts name = SplitQualifiedName(qualifiedName);
    std::string uri = XmlText(namespaceUri);
    if (uri.empty() && !name.prefix.empty())
        throw XmlException("The element \"" + std::string(qualifiedName) + "\" has a prefix but no namespace");
    if (name.prefix == "xmlns")
        throw XmlException("The prefix \"xmlns\" is reserved");
    xmlNodePtr element = xmlNewDocNode(m_state->Doc(), nullptr, X(name.local.c_str()), nullptr);
    if (!element)
        throw std::bad_alloc();
    // Adopted before the namespace steps because those can still throw, and the node must already
    // be tracked by then.
    m_state->Adopt(element);
    if (!uri.empty())
    {
        if (name.prefix == "xml")
        {
            // libxml2 predefines the "xml" prefix, so the search finds it without a declaration.
            // Another URI for this prefix is refused.
            element->ns = xmlSearchNs(m_state->Doc(), element, X("xml"));
            if (!element->ns || ToString(element->ns->href) != uri)
                throw XmlException("The prefix \"xml\" is bound to its own namespace only");
        }
        else
        {
            // Declared on the element itself; dropped on insertion where an
            // ancestor already declares the same prefix for the same URI.
            element->ns = xmlNewNs(element, X(uri.c_str()), name.prefix.empty() ? nullptr : X(name.prefix.c_str()));
            if (!element->ns)
                throw std::bad_alloc();
        }
    }
    return m_state->Handle(element);
}

XmlNode XmlDocument::CreateAttribute(std::string_view name)
{
    RequireLocalName(name);
    // libxml2 keeps declarations in a list of their own on the element, not among the attributes,
    // so a plain attribute named "xmlns" would declare nothing.
    if (name == "xmlns")
        throw XmlException("Namespace declarations are made with SetAttribute(\"xmlns...\")");
    std::string local(name);
    xmlAttrPtr attribute = xmlNewDocProp(m_state->Doc(), X(local.c_str()), nullptr);
    if (!attribute)
        throw std::bad_alloc();
    m_state->Adopt(reinterpret_cast<xmlNodePtr>(attribute));
    return m_state->Handle(reinterpret_cast<xmlNodePtr>(attribute));
}

XmlNode XmlDocument::CreateAttributeNS(std::string_view namespaceUri, std::string_view qualifiedName)
{
    QualifiedNameParts name = SplitQualifiedName(qualifiedName);
    std::string uri = XmlText(namespaceUri);
    if (uri.empty() && !name.prefix.empty())
        throw XmlException("The attribute \"" + std::string(qualifiedName) + "\" has a prefix but no namespace");
    // Catches the prefixed form, the bare name and other names placed in the declaration
    // namespace.
    if (name.prefix == "xmlns" || qualifiedName == "xmlns" || uri == "http://www.w3.org/2000/xmlns/")
        throw XmlException("Namespace declarations are made with SetAttribute(\"xmlns...\")");
    xmlAttrPtr attribute = xmlNewDocProp(m_state->Doc(), X(name.local.c_str()), nullptr);
    if (!attribute)
        throw std::bad_alloc();
    m_state->Adopt(reinterpret_cast<xmlNodePtr>(attribute));
    // A detached attribute has no element to carry a declaration, so the state supplies the
    // namespace record. SetAttributeNode settles the binding once the attribute is on an element.
    if (!uri.empty())
        attribute->ns =
            m_state->FloatingNamespace(X(uri.c_str()), name.prefix.empty() ? nullptr : X(name.prefix.c_str()));
    return m_state->Handle(reinterpret_cast<xmlNodePtr>(attribute));
}

XmlNode XmlDocument::CreateTextNode(std::string_view text)
{
    std::string content = XmlText(text);
    // The text is stored raw: "&" and "<" are kept as characters here and escaped on output, so
    // callers must not escape them first.
    xmlNodePtr node = xmlNewDocTextLen(m_state->Doc(), X(content.c_str()), static_cast<int>(content.size()));
    if (!node)
        throw std::bad_alloc();
    m_state->Adopt(node);
    return m_state->Handle(node);
}

XmlNode XmlDocument::CreateCDataSection(std::string_view text)
{
    std::string content = XmlText(text);
    // Tested on the cleaned text, since that is what gets stored. The sequence would close the
    // section early.
    if (content.find("]]>") != std::string::npos)
        throw XmlException("A CDATA section cannot hold \"]]>\"");
    xmlNodePtr node = xmlNewCDataBlock(m_state->Doc(), X(content.c_str()), static_cast<int>(content.size()));
    if (!node)
        throw std::bad_alloc();
    m_state->Adopt(node);
    return m_state->Handle(node);
}

XmlNode XmlDocument::CreateComment(std::string_view text)
{
    std::string content = XmlText(text);
    // A final "-" would run into the closing mark and form a double dash there, so "a-" is refused
    // just like "a--b".
    if (content.find("--") != std::string::npos || (!content.empty() && content.back() == '-'))
        throw XmlException("A comment cannot hold \"--\" or end with \"-\"");
    xmlNodePtr node = xmlNewDocComment(m_state->Doc(), X(content.c_str()));
    if (!node)
        throw std::bad_alloc();
    m_state->Adopt(node);
    return m_state->Handle(node);
}

XmlNode XmlDocument::CreateProcessingInstruction(std::string_view target, std::string_view data)
{
    RequireLocalName(target);
    std::string name(target);
    std::string content = XmlText(data);
    if (content.find("?>") != std::string::npos)
        throw XmlException("A processing instruction cannot hold \"?>\"");
    // Empty data is passed as null, giving an instruction that has a target only.
    xmlNodePtr node = xmlNewDocPI(m_state->Doc(), X(name.c_str()), content.empty() ? nullptr : X(content.c_str()));
    if (!node)
        throw std::bad_alloc();
    m_state->Adopt(node);
    return m_state->Handle(node);
}

XmlNode XmlDocument::ImportNode(const XmlNode& node, bool deep)
{
    // No same-document check here, unlike the insertion methods: the source may belong to another
    // document, and it is only copied.
    xmlNodePtr source = RequireTreeNodeOrAttribute(node);
    return CopyNodeInto(*m_state, source, deep);
}

XmlDocument XmlDocument::Clone() const
{
    // The 1 asks for a recursive copy. Only what is linked in the tree is copied; detached nodes
    // stay with the original.
    xmlDocPtr copy = xmlCopyDoc(m_state->Doc(), 1);
    if (!copy)
        throw std::bad_alloc();
    return XmlDocument(std::make_shared<DocumentState>(copy));
}

XmlNode XmlDocument::SelectSingleNode(std::string_view xpath) const
{
    // The context is the document node, so a relative path starts above the root: "root/item"
    // finds the items inside a root element named "root".
    return AsNode().SelectSingleNode(xpath);
}

XmlNodeList XmlDocument::SelectNodes(std::string_view xpath) const
{
    return AsNode().SelectNodes(xpath);
}

XmlNode XmlDocument::SelectSingleNodeNS(std::string_view xpath, std::string_view namespaces) const
{
    return AsNode().SelectSingleNodeNS(xpath, namespaces);
}

XmlNodeList XmlDocument::SelectNodesNS(std::string_view xpath, std::string_view namespaces) const
{
    return AsNode().SelectNodesNS(xpath, namespaces);
}

}  // namespace Platform::Xml
