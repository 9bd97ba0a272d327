/*
 * Turns a planned tree of elements into two XML documents, and a text into an identifier in
 * braces. Both documents come from the same root items: WritePdc walks them into namespaced
 * elements with hand-made indentation, while WritePdr gathers only their display texts into a flat
 * list of keys and values. Display texts never reach the first document. Nothing is shared between
 * calls, so the functions can be called in any order.
 */
#include "Platform/Printing/BasePdcWriter.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/BasePdcNames.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Text/TextEncoding.h"

namespace Platform::Printing::BasePdcDetail {

namespace {

namespace Ns = PrintSchemaNamespaces;

// Line break plus two blanks per level: depth 2 gives a newline and four blanks, depth 0 the
// newline alone.
std::string Indentation(int depth)
{
    return "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ');
}

std::string_view UriOf(const QName& name)
{
    auto uri = Ns::UriOfPrefix(name.Prefix);
    // An unknown prefix stops the whole document here, before an element or attribute without a
    // namespace can be added.
    if (uri.empty()) {
        throw PdcGenError("no namespace for prefix \"" + name.Prefix + "\"");
    }
    return uri;
}

// Appends the element under parent; children go on lines of their own, two
// blanks deeper, and a leaf holds only its text.
void Write(Xml::XmlDocument& document, Xml::XmlNode& parent, const Element& element, int depth)
{
    auto node = document.CreateElementNS(UriOf(element.Name), element.Name.Text());
    parent.AppendChild(node);
    for (const auto& [name, value] : element.Attributes) {
        node.SetAttributeNS(UriOf(name), name.Text(), value);
    }
    if (!element.Children.empty()) {
        for (const auto& child : element.Children) {
            node.AppendChild(document.CreateTextNode(Indentation(depth + 1)));
            Write(document, node, child, depth + 1);
        }
        // Puts the end tag under its start tag: at depth 1 the children stand four blanks in and
        // the end tag two.
        node.AppendChild(document.CreateTextNode(Indentation(depth)));
    } else if (!element.Text.empty()) {
        node.AppendChild(document.CreateTextNode(element.Text));
    }
}

// The tag is left open, without "/>", so the caller must close it. It declares every canonical
// prefix once, on the root.
std::string RootStartTag()
{
    std::string tag = "<psf2:PrintDeviceCapabilities version=\"2\"";
    for (const auto& binding : Ns::CanonicalPrefixes) {
        tag += " xmlns:" + std::string(binding.Prefix) + "=\"" + std::string(binding.Uri) + "\"";
    }
    return tag;
}

// Visits an element before its children, which gives document order. Entries are a vector searched
// linearly, not a map, because a map would lose that order.
void CollectResources(const Element& element, std::vector<std::pair<std::string, std::string>>& entries)
{
    if (element.Display) {
        auto key = ResourceKey(element.Name);
        const bool known = std::any_of(entries.begin(), entries.end(),
                                       [&](const auto& entry) { return entry.first == key; });
        if (!known) {
            entries.emplace_back(std::move(key), *element.Display);
        }
    }
    for (const auto& child : element.Children) {
        CollectResources(child, entries);
    }
}

} // namespace

Xml::XmlDocument WritePdc(const std::vector<RootItem>& items)
{
    // The root is parsed from text so that its namespace declarations are in place before any item
    // is added.
    auto document =
        Xml::XmlDocument::Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + RootStartTag() + "/>");
    auto root = document.DocumentElement();
    for (const auto& item : items) {
        if (!item.Comment.empty()) {
            root.AppendChild(document.CreateTextNode(Indentation(1)));
            root.AppendChild(document.CreateComment(" " + item.Comment + " "));
        }
        root.AppendChild(document.CreateTextNode(Indentation(1)));
        Write(document, root, item.Node, 1);
    }
    root.AppendChild(document.CreateTextNode("\n"));
    return document;
}

Xml::XmlDocument WritePdr(const std::vector<RootItem>& items)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& item : items) {
        CollectResources(item.Node, entries);
    }
    auto document = Xml::XmlDocument::Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root/>");
    auto root = document.DocumentElement();
    for (const auto& [key, text] : entries) {
        root.AppendChild(document.CreateTextNode(Indentation(1)));
        auto data = root.AppendChild(document.CreateElement("data"));
        data.SetAttribute("name", key);
        auto value = data.AppendChild(document.CreateElement("value"));
        value.AppendChild(document.CreateTextNode(text));
    }
    root.AppendChild(document.CreateTextNode("\n"));
    return document;
}

std::string DigestIdentifier(const std::string& text)
{
    // The first 16 bytes of the SHA-256 digest, in upper case, grouped 4-2-2-2-6.
    const std::string hex = Text::Sha256Hex({text});
    std::string id = "{";
    // 32 hex digits are 16 bytes. A hyphen goes in before digits 8, 12, 16 and 20, making groups
    // of 8-4-4-4-12 digits.
    for (std::size_t i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            id.push_back('-');
        }
        id.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(hex[i]))));
    }
    id.push_back('}');
    return id;
}

} // namespace Platform::Printing::BasePdcDetail
