#pragma once

// Reading and writing helpers of the print-ticket engine over the XML layer.
// Internal to Platform/Printing.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Printing/PrintTicketTypes.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlNode.h"

namespace Platform::Printing::Detail {

// The element's namespace URI and local name.
QName ElementName(const Xml::XmlNode& element);

// The element children of a node, in document order.
std::vector<Xml::XmlNode> ChildElements(const Xml::XmlNode& node);

// The URI a prefix is bound to in the element's scope ("" = default
// namespace); empty when the prefix is not declared. "xml" is bound as XML says.
std::optional<std::string> LookupNamespace(const Xml::XmlNode& element, std::string_view prefix);

// A QName written as text ("psk:ISOA4", "ISOA4"), resolved through the
// element's in-scope declarations; surrounding white space is ignored. Empty
// when the text is not a name or its prefix is not declared.
std::optional<QName> ResolveQNameText(const Xml::XmlNode& element, std::string_view text);

// The value of the attribute (namespace, local name), empty when absent.
std::string AttributeValue(const Xml::XmlNode& element, std::string_view namespaceUri,
                           std::string_view localName);

// Writes names with the engine's prefixes on one document: every binding of the
// namespace table is declared on the root when the writer is made; a URI outside
// the table gets "nsx1", "nsx2", ... in order of first use, declared on the root
// at that moment. A writer made with declareTable false writes into a root that
// already declares the table.
class PrefixWriter
{
  public:
    PrefixWriter(Xml::XmlNode root, const NamespaceTable& namespaces, bool declareTable = true);

    std::string Prefix(const std::string& uri);
    // "prefix:local", or the local name alone for a name in no namespace.
    std::string Text(const QName& name);
    // A new element in the document of the root, named by its QName.
    Xml::XmlNode CreateElement(const QName& name);
    // Whether a URI outside the table was given a prefix of its own.
    bool DeclaredExtraPrefixes() const { return !m_extra.empty(); }

  private:
    Xml::XmlNode m_root;
    const NamespaceTable& m_namespaces;
    std::map<std::string, std::string> m_extra;
};

// Appends a psf:Value to the parent, typed by xsi:type when the type is given
// and holding the text when it is not empty.
void AppendTypedValue(PrefixWriter& writer, Xml::XmlNode parent, const QName& type, const std::string& text);

// Replaces the document's content by an XML declaration and an empty root
// element `psf:<localName> version="1"`, and returns the root.
Xml::XmlNode CreateEngineRoot(Xml::XmlDocument& document, std::string_view localName);

} // namespace Platform::Printing::Detail
