/*
 * Copies libxml2's document into the flat vectors of a MarkupTree and answers queries on the
 * finished tree. ParseWithDom first hands the document to the tree, then sizes the element vector,
 * then lets DomBuilder fill it. An element reaches its relatives by pointer, and its attributes
 * and namespaces by a start index and a count. The queries use just these vectors and links, so
 * they serve a tree from either parser; only Line has to tell the two apart.
 */
#include "Platform/Xps/MarkupTree.h"

#include <algorithm>

#include "Platform/Xps/XmlPart.h"
#include "Platform/Xps/XpsNames.h"

namespace Platform::Xps::Detail {

namespace {

std::string_view View(const xmlChar* text)
{
    // libxml2 leaves absent strings null, such as the prefix of a default namespace, and a
    // string_view must not be built from a null pointer.
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

} // namespace

// Fills a tree from the full parser's document.
struct MarkupTree::DomBuilder
{
    static std::size_t CountElements(const xmlNode* node)
    {
        // Starts at one for the node itself: a root with two leaf children gives 3. The sum must
        // match the elements FromDom adds, since it sizes their vector.
        std::size_t count = 1;
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) {
                count += CountElements(child);
            }
        }
        return count;
    }

    static MarkupElement* FromDom(MarkupTree& tree, xmlNode* node, MarkupElement* parent)
    {
        // This reference and the links between elements stay valid only while the vector does not
        // reallocate, which the reserve in ParseWithDom ensures.
        MarkupElement& element = tree.m_elements.emplace_back();
        element.parent = parent;
        element.ns = node->ns ? View(node->ns->href) : std::string_view();
        element.name = View(node->name);
        element.position = static_cast<std::size_t>(xmlGetLineNo(node));
        element.firstNamespace = static_cast<std::uint32_t>(tree.m_namespaces.size());
        for (xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next) {
            tree.m_namespaces.push_back({View(ns->prefix), View(ns->href)});
        }
        element.namespaceCount =
            static_cast<std::uint32_t>(tree.m_namespaces.size()) - element.firstNamespace;
        // The element's namespaces and attributes are all appended before its children are
        // visited, so each index range stays contiguous.
        element.firstAttribute = static_cast<std::uint32_t>(tree.m_attributes.size());
        for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
            MarkupAttribute attribute;
            attribute.ns = attr->ns ? View(attr->ns->href) : std::string_view();
            attribute.name = View(attr->name);
            const xmlNode* text = attr->children;
            if (text == nullptr) {
                // an empty value
            } else if (text->next == nullptr && text->type == XML_TEXT_NODE && text->content != nullptr) {
                attribute.value = View(text->content); // the usual single text child, read in place
            } else {
                // A value held in several nodes, for instance around an entity reference, is
                // joined into a new buffer. The copy goes into a deque because growing at its end
                // leaves earlier strings in place, so views of them stay valid.
                xmlChar* raw = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attr));
                attribute.value = tree.m_values.emplace_back(raw ? reinterpret_cast<const char*>(raw) : "");
                xmlFree(raw);
            }
            tree.m_attributes.push_back(attribute);
        }
        element.attributeCount =
            static_cast<std::uint32_t>(tree.m_attributes.size()) - element.firstAttribute;
        // The slot to fill next: firstChild at first, then the next field of the child just added,
        // which chains siblings in document order.
        MarkupElement** link = &element.firstChild;
        for (xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) {
                *link = FromDom(tree, child, &element);
                link = &(*link)->next;
            }
        }
        return &element;
    }
};

MarkupTree::MarkupTree() = default;
MarkupTree::~MarkupTree() = default;

std::unique_ptr<MarkupTree> MarkupTree::ParseWithDom(const Bytes& bytes, const PartUri& part)
{
    auto tree = std::make_unique<MarkupTree>();
    XmlDocHandle doc = ParseXmlPart(bytes, part);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    // The tree takes over the document before any view into it is made. The type-erased pointer
    // keeps its deleter, so the document is still freed properly.
    tree->m_storage = std::shared_ptr<xmlDoc>(doc.release(), XmlDocDeleter());
    // The parser refuses nesting past its depth bound, so these recursions are bounded.
    tree->m_elements.reserve(DomBuilder::CountElements(root));
    tree->m_root = DomBuilder::FromDom(*tree, root, nullptr);
    return tree;
}

const MarkupAttribute* MarkupTree::PlainAttribute(const MarkupElement& element, std::string_view name)
{
    for (const MarkupAttribute& attribute : Attributes(element)) {
        // A hidden attribute counts as absent, although it keeps its place in the element's range.
        if (attribute.ns.empty() && attribute.name == name && !attribute.hidden) {
            return &attribute;
        }
    }
    return nullptr;
}

const std::string_view* MarkupTree::LookupNamespace(const MarkupElement& element,
                                                    std::string_view prefix) const
{
    static constexpr std::string_view xmlNamespace = Names::kXmlNamespace;
    if (prefix == "xml") {
        return &xmlNamespace;
    }
    // Searches from the element outwards, so the nearest declaration of a prefix wins over one on
    // an ancestor.
    for (const MarkupElement* at = &element; at != nullptr; at = at->parent) {
        for (std::uint32_t k = 0; k < at->namespaceCount; ++k) {
            const MarkupNamespace& ns = m_namespaces[at->firstNamespace + k];
            if (ns.prefix == prefix) {
                return &ns.uri;
            }
        }
    }
    return nullptr;
}

std::size_t MarkupTree::Line(const MarkupElement& element) const
{
    if (m_text.data() == nullptr) {
        return element.position;
    }
    // The line where the start tag ends, as the full parser counts it: it
    // notes the line once it has read the attributes.
    std::size_t end = element.position;
    // A '>' or '/' inside quotes does not end the tag, and a value closes only at the quote that
    // opened it. For a tag with b="x>y" on its second line and the closing '>' on its third, the
    // scan passes two line feeds and the result is 3.
    char quote = 0;
    for (; end < m_text.size(); ++end) {
        const char c = m_text[end];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>' || c == '/') {
            break;
        }
    }
    std::string_view before = m_text.substr(0, end);
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

std::string MarkupTree::Dump() const
{
    std::string out;
    const MarkupElement* element = m_root;
    int depth = 0;
    while (element != nullptr) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += '{';
        out += element->ns;
        out += '}';
        out += element->name;
        for (std::uint32_t k = 0; k < element->namespaceCount; ++k) {
            const MarkupNamespace& ns = m_namespaces[element->firstNamespace + k];
            out += " xmlns:";
            out += ns.prefix;
            out += "=\"";
            out += ns.uri;
            out += '"';
        }
        for (std::uint32_t k = 0; k < element->attributeCount; ++k) {
            const MarkupAttribute& attribute = m_attributes[element->firstAttribute + k];
            out += " {";
            out += attribute.ns;
            out += '}';
            out += attribute.name;
            out += "=\"";
            out += attribute.value;
            out += '"';
        }
        out += " @" + std::to_string(Line(*element)) + '\n';
        if (element->firstChild != nullptr) {
            element = element->firstChild;
            ++depth;
            continue;
        }
        // Climbs past finished elements to the nearest one with a following sibling. From the last
        // element this passes the root to null, which ends the outer loop.
        while (element != nullptr && element->next == nullptr) {
            element = element->parent;
            --depth;
        }
        if (element != nullptr) {
            element = element->next;
        }
    }
    return out;
}

} // namespace Platform::Xps::Detail
