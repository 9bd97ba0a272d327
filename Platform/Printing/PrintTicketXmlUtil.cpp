/*
 * Maps namespace URIs to a table of prefixes and uses them to read and write names in ticket XML.
 * For reading, ResolveQNameText turns text such as "psk:ISOA4" into a URI and a local name through
 * LookupNamespace, which walks up from the element. For writing, a PrefixWriter does the reverse
 * for one root element: it takes a prefix from the table first and adds a declaration to the root
 * for other URIs. CreateEngineRoot replaces the whole document, so it must run before a
 * PrefixWriter is built on the root.
 */
#include "Platform/Printing/PrintTicketXmlUtil.h"

#include "Platform/Printing/MakerKeywordNamespace.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"

namespace Platform::Printing {

NamespaceTable::NamespaceTable() : NamespaceTable(MakerKeywordNamespace()) {}

NamespaceTable::NamespaceTable(std::string makerNamespace) : m_makerNamespace(std::move(makerNamespace))
{
    namespace ns = PrintSchemaNamespaces;
    m_bindings = {
        {"psf", std::string(ns::PsfUri)},     {"psf2", std::string(ns::Psf2Uri)},
        {"psk", std::string(ns::PskUri)},     {"psk11", std::string(ns::Psk11Uri)},
        {"psk12", std::string(ns::Psk12Uri)}, {"ns0000", std::string(ns::IppKeywordsUri)},
        {"qvpsk", m_makerNamespace},          {"xsi", std::string(ns::XsiUri)},
        {"xsd", std::string(ns::XsdUri)},
    };
}

std::string_view NamespaceTable::PrefixOf(std::string_view uri) const
{
    // The first match wins, so a maker namespace equal to an earlier URI of the table is written
    // with that earlier prefix. The result points into the table and lasts only as long as its
    // bindings.
    for (const Binding& binding : m_bindings) {
        if (binding.Uri == uri) {
            return binding.Prefix;
        }
    }
    return {};
}

namespace Detail {

namespace {

constexpr std::string_view XmlNamespaceUri = "http://www.w3.org/XML/1998/namespace";

bool IsNameStartChar(unsigned char c)
{
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are accepted without decoding.
    // A colon is not accepted, which is what makes "a:b:c" fail in ResolveQNameText: its local
    // part would be "b:c".
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool IsNameChar(unsigned char c)
{
    return IsNameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsNcName(std::string_view text)
{
    if (text.empty() || !IsNameStartChar(static_cast<unsigned char>(text.front()))) {
        return false;
    }
    for (char c : text) {
        if (!IsNameChar(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

QName ElementName(const Xml::XmlNode& element)
{
    return QName{element.NamespaceUri(), element.LocalName()};
}

std::vector<Xml::XmlNode> ChildElements(const Xml::XmlNode& node)
{
    std::vector<Xml::XmlNode> elements;
    for (Xml::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
        if (child.NodeType() == Xml::XmlNodeType::Element) {
            elements.push_back(child);
        }
    }
    return elements;
}

std::optional<std::string> LookupNamespace(const Xml::XmlNode& element, std::string_view prefix)
{
    if (prefix == "xml") {
        return std::string(XmlNamespaceUri);
    }
    const std::string attribute = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    // The walk starts at the element itself, so the nearest declaration wins. An xmlns="" on the
    // way ends it with an empty URI, which means no namespace, unlike the nullopt of an undeclared
    // prefix.
    for (Xml::XmlNode node = element; node && node.NodeType() == Xml::XmlNodeType::Element;
         node = node.ParentNode()) {
        if (node.HasAttribute(attribute)) {
            return node.GetAttribute(attribute);
        }
        // The element's own name carries its namespace even where the
        // declaration is not visible as an attribute (a node made by the DOM).
        if (node.Prefix() == prefix && !node.NamespaceUri().empty()) {
            return node.NamespaceUri();
        }
    }
    if (prefix.empty()) {
        return std::string();
    }
    return std::nullopt;
}

std::optional<QName> ResolveQNameText(const Xml::XmlNode& element, std::string_view text)
{
    text = Trim(text);
    const size_t colon = text.find(':');
    std::string_view prefix;
    std::string_view local = text;
    if (colon != std::string_view::npos) {
        prefix = text.substr(0, colon);
        local = text.substr(colon + 1);
        // An empty prefix is refused here, so ":ISOA4" does not pass for an unprefixed name.
        if (!IsNcName(prefix)) {
            return std::nullopt;
        }
    }
    if (!IsNcName(local)) {
        return std::nullopt;
    }
    // Text without a colon has an empty prefix and so takes the default namespace in scope.
    std::optional<std::string> uri = LookupNamespace(element, prefix);
    if (!uri) {
        return std::nullopt;
    }
    return QName{std::move(*uri), std::string(local)};
}

std::string AttributeValue(const Xml::XmlNode& element, std::string_view namespaceUri,
                           std::string_view localName)
{
    return element.GetAttributeNS(namespaceUri, localName);
}

PrefixWriter::PrefixWriter(Xml::XmlNode root, const NamespaceTable& namespaces, bool declareTable)
    : m_root(std::move(root)), m_namespaces(namespaces)
{
    // A writer that declares nothing also starts with an empty m_extra, so its numbering would
    // begin at nsx1 again. It suits only names whose prefixes are in the table.
    if (!declareTable) {
        return;
    }
    for (const NamespaceTable::Binding& binding : m_namespaces.Bindings()) {
        m_root.SetAttribute("xmlns:" + binding.Prefix, binding.Uri);
    }
}

std::string PrefixWriter::Prefix(const std::string& uri)
{
    const std::string_view known = m_namespaces.PrefixOf(uri);
    if (!known.empty()) {
        return std::string(known);
    }
    auto found = m_extra.find(uri);
    if (found != m_extra.end()) {
        return found->second;
    }
    // The number comes from the entries so far, so the first extra URI gets nsx1 and the second
    // nsx2. The entry must be stored, or the next URI would get the same prefix.
    std::string prefix = "nsx" + std::to_string(m_extra.size() + 1);
    m_root.SetAttribute("xmlns:" + prefix, uri);
    m_extra.emplace(uri, prefix);
    return prefix;
}

std::string PrefixWriter::Text(const QName& name)
{
    if (name.Namespace.empty()) {
        return name.LocalName;
    }
    return Prefix(name.Namespace) + ":" + name.LocalName;
}

Xml::XmlNode PrefixWriter::CreateElement(const QName& name)
{
    return m_root.OwnerDocument().CreateElementNS(name.Namespace, Text(name));
}

void AppendTypedValue(PrefixWriter& writer, Xml::XmlNode parent, const QName& type, const std::string& text)
{
    Xml::XmlNode value = writer.CreateElement(QName{std::string(PrintSchemaNamespaces::PsfUri), "Value"});
    parent.AppendChild(value);
    if (!type.Empty()) {
        // The xsi prefix is written literally, so the root must declare it, as the namespace table
        // does.
        value.SetAttributeNS(PrintSchemaNamespaces::XsiUri, "xsi:type", writer.Text(type));
    }
    if (!text.empty()) {
        value.AppendChild(value.OwnerDocument().CreateTextNode(text));
    }
}

// The name goes into the markup as it stands, so it must be a plain XML name.
Xml::XmlNode CreateEngineRoot(Xml::XmlDocument& document, std::string_view localName)
{
    // Loading the skeleton gives the document its XML declaration node, which the
    // DOM writes back on save.
    document.LoadXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?><psf:" + std::string(localName) +
                     " xmlns:psf=\"" + std::string(PrintSchemaNamespaces::PsfUri) + "\" version=\"1\"/>");
    return document.DocumentElement();
}

} // namespace Detail
} // namespace Platform::Printing
