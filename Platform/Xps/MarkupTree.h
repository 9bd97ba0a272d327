#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsIo.h"

namespace Platform::Xps::Detail {

// An attribute with its namespace resolved. Namespace declarations are not
// attributes (they are kept apart, as the parser keeps them).
struct MarkupAttribute
{
    std::string_view ns;
    std::string_view name; // local name
    std::string_view value;
    bool hidden = false; // taken away by the reader (a dictionary entry's key)
};

struct MarkupNamespace
{
    std::string_view prefix; // empty for the default namespace
    std::string_view uri;
};

struct MarkupElement
{
    std::string_view ns;
    std::string_view name; // local name
    MarkupElement* parent = nullptr;
    MarkupElement* firstChild = nullptr;
    MarkupElement* next = nullptr;
    std::uint32_t firstAttribute = 0;
    std::uint32_t attributeCount = 0;
    std::uint32_t firstNamespace = 0;
    std::uint32_t namespaceCount = 0;
    // The line of the start tag, or the byte offset of its '<' in the text
    // when the tree counts lines only when asked (see MarkupTree::Line).
    std::size_t position = 0;
};

// The elements and attributes of one markup part, namespaces resolved, text
// and comments dropped: what the markup reader reads. Every string views
// memory the tree owns.
class MarkupTree
{
public:
    // Parses a markup part under the code base's safe XML policy with the
    // full parser (ParseXmlPart): the reference reading.
    static std::unique_ptr<MarkupTree> ParseWithDom(const Bytes& bytes, const PartUri& part);
    // The same tree, read by a fast parser when the text keeps to the plain
    // form every markup producer writes (UTF-8, no DOCTYPE, CDATA or processing
    // instruction, well-formed names and references, no repeated attribute);
    // any other text is read by ParseWithDom, so a text is accepted or refused,
    // with the same message, as the full parser does.
    static std::unique_ptr<MarkupTree> Parse(const Bytes& bytes, const PartUri& part);

    MarkupTree();
    ~MarkupTree();
    MarkupTree(const MarkupTree&) = delete;
    MarkupTree& operator=(const MarkupTree&) = delete;

    MarkupElement* Root() const { return m_root; }
    std::span<MarkupAttribute> Attributes(const MarkupElement& element)
    {
        return {m_attributes.data() + element.firstAttribute, element.attributeCount};
    }
    // The attribute without namespace of that name, or null.
    const MarkupAttribute* PlainAttribute(const MarkupElement& element, std::string_view name);
    // The namespace bound to prefix where element stands (the "xml" prefix
    // included), or null when none is.
    const std::string_view* LookupNamespace(const MarkupElement& element, std::string_view prefix) const;
    // Whether the fast parser read the text (false: the full parser did).
    bool ReadFast() const { return m_text.data() != nullptr; }
    // The line of the element's start tag, for messages.
    std::size_t Line(const MarkupElement& element) const;

    // The tree as indented text (names with their namespaces, attributes in
    // order), for comparing two readings.
    std::string Dump() const;

    struct DomBuilder;
    struct FastBuilder;

private:
    friend struct DomBuilder;
    friend struct FastBuilder;

    MarkupElement* m_root = nullptr;
    // Reserved before the tree is built: elements point at each other.
    std::vector<MarkupElement> m_elements;
    std::vector<MarkupAttribute> m_attributes;
    std::vector<MarkupNamespace> m_namespaces;
    // Text that the views above point into: the parser's document and values
    // that had to be assembled.
    std::shared_ptr<void> m_storage;
    std::deque<std::string> m_values;
    // Set when positions are byte offsets into this text.
    std::string_view m_text;
};

} // namespace Platform::Xps::Detail
