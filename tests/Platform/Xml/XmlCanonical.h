/*
 * Turns an XML subtree into a string that two trees share when they agree in names, namespaces,
 * attributes and text, however their prefixes were chosen, and generates nested test markup.
 * Canonical recurses over the children in document order and writes each element as its qualified
 * name, attributes and content.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Xml/XmlDocument.h"

namespace Lumetra::Testing {

// Names and namespaces of a subtree, independent of prefixes and declarations.
inline std::string Canonical(const Platform::Xml::XmlNode& node)
{
    switch (node.NodeType())
    {
    case Platform::Xml::XmlNodeType::Text: return "'" + node.NodeValue() + "'";
    case Platform::Xml::XmlNodeType::Comment: return "#" + node.NodeValue();
    case Platform::Xml::XmlNodeType::Element: break;
    default: return "?";
    }
    std::string out = "{" + node.NamespaceUri() + "}" + node.LocalName() + "[";
    std::vector<std::string> attributes;
    // Namespace declarations are skipped because they differ between trees that mean the same.
    for (const Platform::Xml::XmlNode& attribute : node.Attributes())
        if (attribute.NamespaceUri() != "http://www.w3.org/2000/xmlns/")
            attributes.push_back("{" + attribute.NamespaceUri() + "}" + attribute.LocalName() + "=" +
                                 attribute.NodeValue());
    // Attribute order has no meaning in XML, so sorting keeps it from making equal trees differ.
    std::sort(attributes.begin(), attributes.end());
    for (const std::string& attribute : attributes)
        out += attribute + ";";
    out += "](";
    // Adjacent texts read back as one.
    std::string text;
    // A flag, not a test for empty text, so that a lone empty text node still leaves its quotes in
    // the result.
    bool inText = false;
    for (const Platform::Xml::XmlNode& child : node.ChildNodes())
    {
        if (child.NodeType() == Platform::Xml::XmlNodeType::Text)
        {
            text += child.NodeValue();
            inText = true;
            continue;
        }
        if (inText)
            out += "'" + text + "'";
        text.clear();
        inText = false;
        out += Canonical(child);
    }
    // Text at the end has no following sibling to flush it.
    if (inText)
        out += "'" + text + "'";
    return out + ")";
}


// levels elements "a", each inside the one before.
inline std::string NestedElements(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

}  // namespace Lumetra::Testing
