/*
 * Checks and edits libxml2 trees on behalf of node handles, and runs XPath queries over them. The
 * Require functions turn a handle into a raw node or throw, so the editing functions take raw
 * pointers and do not check their kind again. An insertion goes through CheckInsertion, then
 * UnlinkForInsertion, then LinkChild; a removal unlinks the node and hands it to DocumentState,
 * which keeps it alive. A node must therefore be either linked in a tree or adopted as an orphan,
 * not both. Text and names are repaired or validated before libxml2 stores them.
 */
#include "Platform/Xml/Detail/XmlTree.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <utility>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Xml/XmlException.h"

namespace Platform::Xml::Detail {

namespace {

bool IsDocumentNode(xmlNodePtr node)
{
    return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

}  // namespace

// ------------------------------------------------------------------- handles

xmlNodePtr RequireNode(const XmlNode& node)
{
    xmlNodePtr raw = NodeAccess::Node(node);
    if (!raw)
        throw XmlException("The XML node is null");
    return raw;
}

xmlNodePtr RequireElement(const XmlNode& node)
{
    // A namespace declaration's handle also carries a node, so the node type alone does not prove
    // that the handle means an element; the declaration pointer has to be tested as well.
    xmlNodePtr raw = RequireNode(node);
    if (NodeAccess::Declaration(node) || raw->type != XML_ELEMENT_NODE)
        throw XmlException("The XML node is not an element");
    return raw;
}

// Attributes are refused here although libxml2 stores their value as child text nodes, so that
// text cannot be edited as ordinary children.
xmlNodePtr RequireTreeNode(const XmlNode& node)
{
    xmlNodePtr raw = RequireNode(node);
    if (NodeAccess::Declaration(node) ||
        (raw->type != XML_ELEMENT_NODE && !IsDocumentNode(raw) && raw->type != XML_DOCUMENT_FRAG_NODE))
        throw XmlException("The XML node cannot have child nodes");
    return raw;
}

// Accepts text, comments and other kinds too, since the only test beyond a non-null node is that
// the handle is not a declaration.
xmlNodePtr RequireTreeNodeOrAttribute(const XmlNode& node)
{
    xmlNodePtr raw = RequireNode(node);
    if (NodeAccess::Declaration(node))
        throw XmlException("A namespace declaration cannot be used here");
    return raw;
}

xmlNodePtr RequireSameDocument(const XmlNode& self, const XmlNode& other)
{
    xmlNodePtr a = RequireNode(self);
    xmlNodePtr b = RequireNode(other);
    // The state alone is not enough: after ReplaceContent one state holds both the old and the new
    // xmlDoc, and a node of the old content must not be mixed with the new tree.
    if (NodeAccess::State(self) != NodeAccess::State(other) || DocumentOf(a) != DocumentOf(b))
        throw XmlException("The XML node belongs to another document (import it first)");
    return b;
}

// --------------------------------------------------------------------- names

QualifiedNameParts SplitQualifiedName(std::string_view qualifiedName)
{
    std::string name(qualifiedName);
    // The libxml2 check stops at the first NUL, so "a\0b" would pass as "a"; embedded NULs are
    // refused separately. The 0 argument disallows blanks around the name.
    if (name.empty() || name.find('\0') != std::string::npos || xmlValidateQName(X(name.c_str()), 0) != 0)
        throw XmlException("\"" + name + "\" is not a valid XML name");
    // A valid qualified name holds at most one colon, with text on both sides, so the first one
    // found is the separator: "p:a" gives {"p", "a"} and "a" gives {"", "a"}.
    auto colon = name.find(':');
    if (colon == std::string::npos)
        return {std::string(), name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

void RequireLocalName(std::string_view name)
{
    // The copy supplies the terminating NUL that libxml2 needs and a string_view does not promise.
    // An NCName excludes colons, so "p:a" throws here.
    std::string text(name);
    if (text.empty() || text.find('\0') != std::string::npos || xmlValidateNCName(X(text.c_str()), 0) != 0)
        throw XmlException("\"" + text + "\" is not a valid XML name without prefix");
}

// ---------------------------------------------------------------------- text

namespace {

// The gap between 0xD7FF and 0xE000 leaves out the surrogates, so a surrogate encoded as three
// bytes is rejected even though its bit pattern is well formed.
bool IsAllowedCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string XmlText(std::string_view text)
{
    // Bytes that pass this test are copied without further checks, so the range must stay within
    // what IsAllowedCharacter accepts. Tab, line feed and carriage return fail it and take the
    // slower path, which keeps them.
    auto plain = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80;
    };
    // Most texts (names, keywords, numbers) are plain printable ASCII: copied
    // whole, and runs of such bytes at once in the others.
    std::size_t i = 0;
    while (i < text.size() && plain(text[i]))
        ++i;
    if (i == text.size())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    out.append(text.substr(0, i));
    std::size_t replaced = 0;
    while (i < text.size())
    {
        auto byte = static_cast<unsigned char>(text[i]);
        if (plain(text[i]))
        {
            std::size_t end = i + 1;
            while (end < text.size() && plain(text[end]))
                ++end;
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as a
        // stray continuation byte 0x80 or 0xFF.
        std::size_t length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3
                                             : (byte & 0xF8) == 0xF0 ? 4 : 0;
        // Only the payload bits of the lead byte are kept, and each continuation byte then adds
        // six. For E2 82 AC, c goes from 0x2 to 0x82 to 0x20AC.
        char32_t c = length == 1 ? byte : length == 2 ? (byte & 0x1F) : length == 3 ? (byte & 0x0F) : (byte & 0x07);
        // The size test comes before the loop, so a sequence cut off at the end of the text is
        // never read past its last byte.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
        {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms are not UTF-8.
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Smallest is indexed by sequence length. C0 80 decodes to 0 with length 2, which is below
        // 0x80, so it is refused. Testing valid first also keeps c out of the decision when
        // decoding failed.
        if (valid && (c < Smallest[length] || !IsAllowedCharacter(c)))
            valid = false;
        if (valid)
        {
            out.append(text.substr(i, length));
            i += length;
        }
        else
        {
            out += "\xEF\xBF\xBD";
            ++replaced;
            // Advancing one byte, not length, keeps a good character that follows a truncated
            // sequence: E2 82 41 becomes one U+FFFD and then "A". Stray continuation bytes have
            // length 0, so each of them gets its own U+FFFD.
            i += 1;
            // Skip the continuation bytes of a broken sequence as one.
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 && length > 1)
                ++i;
        }
    }
    if (replaced)
        PlatformLog("Xml.XmlText", "replaced " + std::to_string(replaced) +
                                       " byte sequence(s) that XML cannot hold with U+FFFD");
    return out;
}

// ---------------------------------------------------------------- attributes

void SetAttributeValue(xmlAttrPtr attribute, std::string_view value)
{
    // The text is copied and the new node allocated before the old children are freed, so value
    // may point into the old text, and a failed allocation leaves the attribute unchanged.
    std::string content = XmlText(value);
    xmlNodePtr text = xmlNewDocTextLen(attribute->doc, X(content.c_str()), static_cast<int>(content.size()));
    if (!text)
        throw std::bad_alloc();
    // The attribute's text children are never handed out, so they can go.
    if (attribute->children)
        xmlFreeNodeList(attribute->children);
    text->parent = reinterpret_cast<xmlNodePtr>(attribute);
    // The new text is the only child, so both ends of the child list point at it. An empty value
    // still gets a text node, of length zero.
    attribute->children = attribute->last = text;
}

void DetachAttribute(DocumentState& state, xmlAttrPtr attribute)
{
    // Its namespace pointer stays valid: declarations are never freed while the
    // document lives, and SetAttributeNode binds it again in its new place.
    xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(attribute));
    state.Adopt(reinterpret_cast<xmlNodePtr>(attribute));
}

void DeclareNamespace(DocumentState& state, xmlNodePtr element, const std::string& prefix, std::string_view uri)
{
    if (prefix == "xml" || prefix == "xmlns")
        throw XmlException("The prefix \"" + prefix + "\" cannot be declared");
    if (!prefix.empty())
        RequireLocalName(prefix);
    std::string href = XmlText(uri);
    // Namespaces in XML 1.0 allows an empty URI only for the default declaration, xmlns="", which
    // takes the default namespace out of scope.
    if (!prefix.empty() && href.empty())
        throw XmlException("The prefix \"" + prefix + "\" cannot be declared with an empty namespace");
    // The element's own name must keep its namespace.
    bool namesElement = prefix.empty() ? (!element->ns || !element->ns->prefix)
                                       : (element->ns && ToString(element->ns->prefix) == prefix);
    // An unprefixed element without a namespace counts as bound to "", so adding xmlns="u" to a
    // plain <a> throws, while adding it to <p:a> passes this test.
    if (namesElement && (element->ns ? ToString(element->ns->href) : std::string()) != href)
        throw XmlException("Declaring \"" + href + "\" for the prefix \"" + prefix +
                           "\" conflicts with the namespace of the element \"" + ToString(element->name) + "\"");
    const xmlChar* prefixText = prefix.empty() ? nullptr : X(prefix.c_str());
    for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next)
    {
        if (XmlStringsEqual(ns->prefix, prefixText))
        {
            // Repeating an identical declaration does nothing; the same prefix with another URI
            // throws rather than rebinding it, since existing nodes may refer to the first one.
            if (ToString(ns->href) == href)
                return;
            throw XmlException("The prefix \"" + prefix + "\" is already declared on this element for \"" +
                               ToString(ns->href) + "\"");
        }
    }
    if (!xmlNewNs(element, X(href.c_str()), prefixText))
        throw XmlException("Cannot declare the prefix \"" + prefix + "\"");
    // A new binding may shadow an outer one that the subtree relies on.
    state.FixNamespaces(element, false);
}

void RemoveNamespaceDeclaration(DocumentState& state, xmlNodePtr element, const std::string& prefix)
{
    // link points at the pointer that leads to the current declaration, so the first entry and
    // later ones are unlinked by the same assignment. If no declaration matches, the function
    // returns without a change.
    for (xmlNsPtr* link = &element->nsDef; *link; link = &(*link)->next)
    {
        xmlNsPtr ns = *link;
        if (prefix.empty() ? ns->prefix == nullptr : ToString(ns->prefix) == prefix)
        {
            *link = ns->next;
            // The declaration must be out of nsDef before FixNamespaces runs, or it would still be
            // found in scope. Retiring it keeps the namespace pointers of nodes that use it valid
            // meanwhile.
            state.Retire(ns);
            // Nodes of the subtree that still use the namespace get it declared
            // again where needed.
            state.FixNamespaces(element, false);
            return;
        }
    }
}

// ---------------------------------------------------------------------- tree

void LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr reference)
{
    child->parent = parent;
    if (reference)
    {
        // Inserting before reference never changes parent->last, but it does change
        // parent->children when reference was the first child.
        child->next = reference;
        child->prev = reference->prev;
        if (reference->prev)
            reference->prev->next = child;
        else
            parent->children = child;
        reference->prev = child;
    }
    else
    {
        child->next = nullptr;
        child->prev = parent->last;
        if (parent->last)
            parent->last->next = child;
        else
            parent->children = child;
        parent->last = child;
    }
}

// Changes nothing, so it can run before child is unlinked and a refusal leaves both trees as they
// were. Attributes and fragments fall to the default case and are refused.
void CheckInsertion(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr replaced)
{
    switch (child->type)
    {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE: break;
    default: throw XmlException("This kind of node cannot be inserted as a child");
    }
    if (IsDocumentNode(parent))
    {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE ||
            child->type == XML_ENTITY_REF_NODE)
            throw XmlException("Text cannot be a child of the document");
        if (child->type == XML_ELEMENT_NODE)
        {
            for (xmlNodePtr other = parent->children; other; other = other->next)
                if (other->type == XML_ELEMENT_NODE && other != child && other != replaced)
                    throw XmlException("The document already has a document element");
        }
    }
    // The walk starts at parent itself, so inserting a node into itself is caught as well as
    // inserting it below one of its descendants. A cycle would make tree walks endless.
    for (xmlNodePtr ancestor = parent; ancestor; ancestor = ancestor->parent)
        if (ancestor == child)
            throw XmlException("A node cannot be inserted into itself or its own subtree");
}

// Afterwards neither a tree nor the orphan set owns child, so it has to be linked or adopted next.
// Releasing an orphan matters because the document would otherwise hold it twice, in the set and
// in the tree.
void UnlinkForInsertion(DocumentState& state, xmlNodePtr child)
{
    if (child->parent)
        xmlUnlinkNode(child);
    else
        state.Release(child);
}

void DetachChild(DocumentState& state, xmlNodePtr child)
{
    xmlUnlinkNode(child);
    state.Adopt(child);
    // This must follow the unlinking: only then are the former ancestors' declarations out of
    // scope, so that the ones the subtree needs are declared inside it.
    state.FixNamespaces(child);
}

// ------------------------------------------------------------------- copying

XmlNode CopyNodeInto(DocumentState& state, xmlNodePtr node, bool deep)
{
    xmlDocPtr doc = state.Doc();
    if (IsDocumentNode(node))
        throw XmlException("A document node cannot be copied as a node");
    if (node->type == XML_ATTRIBUTE_NODE)
    {
        auto* source = reinterpret_cast<xmlAttrPtr>(node);
        xmlAttrPtr copy = xmlNewDocProp(doc, source->name, nullptr);
        if (!copy)
            throw std::bad_alloc();
        // Adopted before its value is filled in, so the state already owns the copy if a later
        // step throws.
        state.Adopt(reinterpret_cast<xmlNodePtr>(copy));
        // Returns the value as one newly allocated string with entity references expanded; it must
        // be released with xmlFree.
        xmlChar* value = xmlNodeGetContent(node);
        std::string text = ToString(value);
        xmlFree(value);
        SetAttributeValue(copy, text);
        if (source->ns)
            copy->ns = state.FloatingNamespace(source->ns->href, source->ns->prefix);
        return state.Handle(reinterpret_cast<xmlNodePtr>(copy));
    }
    if (node->type == XML_DTD_NODE || node->type == XML_ENTITY_DECL || node->type == XML_NAMESPACE_DECL)
        throw XmlException("This kind of node cannot be copied");
    // In libxml2, 1 copies the whole subtree, and 2 copies an element with its attributes and
    // namespaces but without its children. A shallow copy therefore still carries its attributes.
    xmlNodePtr copy = xmlDocCopyNode(node, doc, deep ? 1 : 2);
    if (!copy)
        throw std::bad_alloc();
    state.Adopt(copy);
    state.FixNamespaces(copy);
    return state.Handle(copy);
}

// --------------------------------------------------------------------- XPath

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "xmlns:psk='uri' xmlns:psf2=\"uri\"" -> (prefix, uri) pairs. A default
// declaration (xmlns='uri') is accepted and ignored: XPath 1.0 has no default
// namespace.
std::vector<std::pair<std::string, std::string>> ParseDeclarations(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> result;
    // Throws on every call, and the parser relies on that: the code after each fail() reads
    // text[i] or uses end without testing again.
    auto fail = [&]() -> void {
        throw XmlException("Invalid namespace declarations \"" + std::string(text) + "\"");
    };
    std::size_t i = 0;
    while (true)
    {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i >= text.size())
            break;
        // No blank is required between declarations, as the loop simply continues after the
        // closing quote.
        if (text.substr(i, 5) != "xmlns")
            fail();
        i += 5;
        std::string prefix;
        if (i < text.size() && text[i] == ':')
        {
            ++i;
            while (i < text.size() && text[i] != '=' && !IsBlank(text[i]))
                prefix += text[i++];
            if (prefix.empty())
                fail();
        }
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i >= text.size() || text[i] != '=')
            fail();
        ++i;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i >= text.size() || (text[i] != '\'' && text[i] != '"'))
            fail();
        // The URI runs to the next quote of the same kind, so the other kind may appear inside it.
        // It is taken literally, with no entity decoding.
        char quote = text[i++];
        std::size_t end = text.find(quote, i);
        if (end == std::string_view::npos)
            fail();
        std::string uri(text.substr(i, end - i));
        i = end + 1;
        if (!prefix.empty())
            result.emplace_back(std::move(prefix), std::move(uri));
    }
    return result;
}

struct XPathErrors
{
    std::string message;
};

void OnXPathError(void* userData, xmlErrorPtr error)
{
    auto* errors = static_cast<XPathErrors*>(userData);
    // Only the first message is kept, as later ones may merely follow from it. Trailing line ends
    // are trimmed so that the text fits inside an exception message.
    if (errors && errors->message.empty() && error && error->message)
    {
        errors->message = error->message;
        while (!errors->message.empty() && (errors->message.back() == '\n' || errors->message.back() == ' '))
            errors->message.pop_back();
    }
}

}  // namespace

XmlNodeList Select(DocumentState& state, xmlNodePtr context, std::string_view xpath, const std::string_view* namespaces)
{
    std::vector<std::pair<std::string, std::string>> declarations;
    if (namespaces)
        declarations = ParseDeclarations(*namespaces);

    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> ctxt(xmlXPathNewContext(DocumentOf(context)),
                                                                         &xmlXPathFreeContext);
    if (!ctxt)
        throw std::bad_alloc();
    XPathErrors errors;
    // The handler is set before evaluation, so that syntax errors and unknown prefixes end up in
    // errors and can be added to the exception.
    ctxt->error = &OnXPathError;
    ctxt->userData = &errors;
    ctxt->node = context;
    for (auto& [prefix, uri] : declarations)
        if (xmlXPathRegisterNs(ctxt.get(), X(prefix.c_str()), X(uri.c_str())) != 0)
            throw XmlException("Cannot register the namespace prefix \"" + prefix + "\"");

    std::string expression(xpath);
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathEvalExpression(X(expression.c_str()), ctxt.get()), &xmlXPathFreeObject);
    if (!result)
        throw XmlException("Invalid XPath \"" + expression + "\"" +
                           (errors.message.empty() ? std::string() : ": " + errors.message));
    // An expression such as count(//a) evaluates correctly but yields a number, so it is refused
    // here. A path that matches nothing is still a node set and gives an empty list.
    if (result->type != XPATH_NODESET)
        throw XmlException("The XPath \"" + expression + "\" does not select nodes");

    XmlNodeList nodes;
    // The set pointer can be null for an empty result. Freeing the result object frees the set but
    // not the tree nodes, so the handles outlive it.
    if (xmlNodeSetPtr set = result->nodesetval)
    {
        nodes.reserve(static_cast<std::size_t>(set->nodeNr));
        for (int i = 0; i < set->nodeNr; ++i)
        {
            xmlNodePtr node = set->nodeTab[i];
            // Namespace nodes in an XPath result are copies that belong to the result, not nodes
            // of the tree, so a handle to one would dangle after the return.
            if (node && node->type != XML_NAMESPACE_DECL)
                nodes.push_back(state.Handle(node));
        }
    }
    return nodes;
}

}  // namespace Platform::Xml::Detail
