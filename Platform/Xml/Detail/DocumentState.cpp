#include "Platform/Xml/Detail/DocumentState.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Xml/XmlException.h"
#include "Platform/Xml/XmlSafety.h"

namespace Platform::Xml {

int SafeParseOptions()
{
    // Deliberately absent: XML_PARSE_NOENT (entity substitution), XML_PARSE_DTDLOAD,
    // XML_PARSE_DTDATTR, XML_PARSE_DTDVALID, XML_PARSE_XINCLUDE, XML_PARSE_HUGE
    // (lifts the depth and size limits), XML_PARSE_NOBLANKS (whitespace is kept)
    // and XML_PARSE_RECOVER (a malformed text is an error).
    return XML_PARSE_NONET;
}

}  // namespace Platform::Xml

namespace Platform::Xml::Detail {

namespace {

// libxml2 reports what belongs to no parser (failed encoding conversions, I/O
// errors, some messages of the push parser) through its global handlers, which
// print to standard error. They go to the platform log instead.
void OnLibraryError(void*, xmlErrorPtr error)
{
    if (!error || !error->message)
        return;
    std::string message = error->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    if (error->line > 0)
        message += " (line " + std::to_string(error->line) + ")";
    PlatformLog("Xml.libxml2", message);
}

// Generic messages are printf-style and may come in pieces: a line is logged
// once it is complete.
void OnLibraryMessage(void*, const char* format, ...)
{
    thread_local std::string pending;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0)
    {
        std::string piece(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(piece.data(), piece.size(), format, args);
        piece.resize(static_cast<std::size_t>(length));
        pending += piece;
    }
    va_end(args);
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;)
    {
        if (end > 0)
            PlatformLog("Xml.libxml2", pending.substr(0, end));
        pending.erase(0, end + 1);
    }
}

}  // namespace

void EnsureLibraryInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] {
        LIBXML_TEST_VERSION
        xmlInitParser();
        xmlThrDefSetGenericErrorFunc(nullptr, &OnLibraryMessage);
        xmlThrDefSetStructuredErrorFunc(nullptr, &OnLibraryError);
    });
    // libxml2 keeps the handlers per thread and sets them from the defaults
    // above when a thread first uses it: a thread that did so before this call
    // still has the ones that print.
    thread_local bool routed = false;
    if (!routed)
    {
        xmlSetGenericErrorFunc(nullptr, &OnLibraryMessage);
        xmlSetStructuredErrorFunc(nullptr, &OnLibraryError);
        routed = true;
    }
}

// ---------------------------------------------------------------- DocumentState

DocumentState::DocumentState()
{
    EnsureLibraryInitialised();
    m_doc = xmlNewDoc(X("1.0"));
    if (!m_doc)
        throw std::bad_alloc();
}

DocumentState::DocumentState(xmlDocPtr doc) : m_doc(doc) {}

DocumentState::~DocumentState()
{
    // Detached nodes first: freeing a node consults its document's dictionary.
    for (xmlNodePtr node : m_orphans)
        xmlFreeNode(node);  // frees an attribute as an attribute
    for (xmlDocPtr doc : m_previousContents)
        xmlFreeDoc(doc);
    xmlFreeDoc(m_doc);
    for (xmlNsPtr ns : m_spareNamespaces)
        xmlFreeNs(ns);
}

void DocumentState::ReplaceContent(xmlDocPtr doc)
{
    m_previousContents.push_back(m_doc);
    m_doc = doc;
}

void DocumentState::Adopt(xmlNodePtr node)
{
    m_orphans.insert(node);
}

void DocumentState::Release(xmlNodePtr node)
{
    m_orphans.erase(node);
}

xmlNsPtr DocumentState::FloatingNamespace(const xmlChar* href, const xmlChar* prefix)
{
    xmlNsPtr ns = xmlNewNs(nullptr, href, prefix);
    if (!ns)
        throw XmlException("Cannot create the namespace \"" + ToString(href) + "\" with prefix \"" +
                           ToString(prefix) + "\"");
    m_spareNamespaces.push_back(ns);
    return ns;
}

void DocumentState::Retire(xmlNsPtr ns)
{
    ns->next = nullptr;
    m_spareNamespaces.push_back(ns);
}

XmlNode DocumentState::Handle(xmlNodePtr node)
{
    if (!node)
        return XmlNode();
    return XmlNode(shared_from_this(), node);
}

XmlNode DocumentState::Handle(xmlNodePtr element, xmlNsPtr declaration)
{
    return XmlNode(shared_from_this(), element, declaration);
}

namespace {

bool IsEmpty(const xmlChar* s)
{
    return !s || !*s;
}

xmlNsPtr FindDeclaration(xmlNodePtr element, const xmlChar* prefix)
{
    for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next)
        if (XmlStringsEqual(ns->prefix, prefix))
            return ns;
    return nullptr;
}

bool IsXmlPrefix(const xmlChar* prefix)
{
    return prefix && XmlStringsEqual(prefix, X("xml"));
}

// A binding of prefix in scope at element, or null. The empty default
// declaration (xmlns="") counts as no binding.
xmlNsPtr InScope(xmlNodePtr element, const xmlChar* prefix)
{
    if (!element || element->type != XML_ELEMENT_NODE)
        return nullptr;
    xmlNsPtr ns = xmlSearchNs(element->doc, element, prefix);
    if (ns && !prefix && IsEmpty(ns->href))
        return nullptr;
    return ns;
}

}  // namespace

xmlNsPtr DocumentState::Resolve(xmlNodePtr root, xmlNodePtr element, xmlNsPtr ns, bool forAttribute)
{
    if (IsXmlPrefix(ns->prefix))
        return xmlSearchNs(element->doc, element, X("xml"));
    if (forAttribute && !ns->prefix)
        return ResolveByUri(element, ns->href);
    xmlNsPtr found = InScope(element, ns->prefix);
    if (found == ns)
        return ns;
    if (found && XmlStringsEqual(found->href, ns->href))
        return found;
    if (!found && ns->prefix)
    {
        // Prefixed namespaces are declared as high as the subtree allows: on
        // root, unless root already binds the prefix.
        xmlNodePtr host = FindDeclaration(root, ns->prefix) ? element : root;
        if (xmlNsPtr declared = xmlNewNs(host, ns->href, ns->prefix))
            return declared;
    }
    if (!found && !ns->prefix && !forAttribute && !FindDeclaration(element, nullptr))
    {
        if (xmlNsPtr declared = xmlNewNs(element, ns->href, nullptr))
            return declared;
    }
    return ResolveByUri(element, ns->href);
}

// The prefix is taken by another URI here (or an attribute needs a prefix):
// reuse a prefix bound to this URI, or declare a new one.
xmlNsPtr DocumentState::ResolveByUri(xmlNodePtr element, const xmlChar* href)
{
    if (xmlNsPtr byHref = xmlSearchNsByHref(element->doc, element, href); byHref && byHref->prefix)
        return byHref;
    for (int i = 0;; ++i)
    {
        std::string prefix = "ns" + std::to_string(i);
        if (!InScope(element, X(prefix.c_str())) && !FindDeclaration(element, X(prefix.c_str())))
        {
            if (xmlNsPtr declared = xmlNewNs(element, href, X(prefix.c_str())))
                return declared;
        }
    }
}

void DocumentState::FixNamespaces(xmlNodePtr root, bool dropRedundant)
{
    if (!root || root->type != XML_ELEMENT_NODE)
        return;
    std::vector<std::pair<xmlNsPtr, xmlNsPtr>> remap;  // dropped declaration -> outer one
    auto mapped = [&](xmlNsPtr ns) {
        for (auto& [from, to] : remap)
            if (from == ns)
                return to;
        return ns;
    };

    xmlNodePtr element = root;
    while (element)
    {
        // 1. Declarations that repeat what is in scope above.
        xmlNodePtr parent = element->parent;
        for (xmlNsPtr* link = &element->nsDef; *link;)
        {
            xmlNsPtr declaration = *link;
            xmlNsPtr outer = dropRedundant ? InScope(parent, declaration->prefix) : nullptr;
            if (outer && XmlStringsEqual(outer->href, declaration->href))
            {
                *link = declaration->next;
                Retire(declaration);
                remap.emplace_back(declaration, outer);
            }
            else
            {
                link = &declaration->next;
            }
        }
        // 2. The element's and its attributes' namespaces bound in scope.
        if (element->ns)
        {
            element->ns = Resolve(root, element, mapped(element->ns), false);
        }
        else
        {
            // An element in no namespace under a default namespace needs xmlns="".
            if (InScope(element, nullptr) && !FindDeclaration(element, nullptr))
                xmlNewNs(element, X(""), nullptr);
        }
        for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next)
            if (attribute->ns)
                attribute->ns = Resolve(root, element, mapped(attribute->ns), true);

        // Next element in document order within root.
        xmlNodePtr next = nullptr;
        for (xmlNodePtr child = element->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
            {
                next = child;
                break;
            }
        for (xmlNodePtr at = element; !next && at != root; at = at->parent)
        {
            for (xmlNodePtr sibling = at->next; sibling; sibling = sibling->next)
                if (sibling->type == XML_ELEMENT_NODE)
                {
                    next = sibling;
                    break;
                }
        }
        element = next;
    }
}

void DocumentState::FixAttributeNamespace(xmlNodePtr element, xmlAttrPtr attribute)
{
    if (attribute->ns)
        attribute->ns = Resolve(element, element, attribute->ns, true);
}

// ---------------------------------------------------------------------- parsing

namespace {

struct ParseOutcome
{
    bool doctype = false;
    bool failed = false;
    std::string message;
};

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

void OnStructuredError(void* userData, xmlErrorPtr error)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    auto* outcome = static_cast<ParseOutcome*>(ctxt->_private);
    if (!outcome || !error || error->level < XML_ERR_ERROR || outcome->failed)
        return;
    outcome->failed = true;
    outcome->message = Trimmed(ToString(X(error->message ? error->message : "unknown error"))) +
                       " (line " + std::to_string(error->line) + ", column " + std::to_string(error->int2) + ")";
}

// Called at "<!DOCTYPE name ...", before any internal subset is read: the parser
// is stopped there, so no entity is declared, fetched or expanded.
void OnDoctype(void* userData, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    if (auto* outcome = static_cast<ParseOutcome*>(ctxt->_private))
    {
        outcome->doctype = true;
        outcome->message = "A document type declaration (DOCTYPE) is not accepted (line " +
                           std::to_string(ctxt->input ? ctxt->input->line : 0) + ")";
    }
    xmlStopParser(ctxt);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool StartsWithDeclaration(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text.size() > 5 && text.substr(0, 5) == "<?xml" && IsSpace(text[5]);
}

void AddDeclarationNode(xmlDocPtr doc)
{
    std::string data = "version=\"" + (doc->version ? ToString(doc->version) : std::string("1.0")) + "\"";
    if (doc->encoding)
        data += " encoding=\"UTF-8\"";
    if (doc->standalone == 1)
        data += " standalone=\"yes\"";
    else if (doc->standalone == 0)
        data += " standalone=\"no\"";
    xmlNodePtr pi = xmlNewDocPI(doc, X("xml"), X(data.c_str()));
    if (!pi)
        throw std::bad_alloc();
    pi->parent = reinterpret_cast<xmlNodePtr>(doc);
    pi->next = doc->children;
    if (doc->children)
        doc->children->prev = pi;
    else
        doc->last = pi;
    doc->children = pi;
}

// libxml2 checks its text bound only where it appends to a text node it has
// grown before: one run of plain characters becomes a single node of any size.
// So every text node of the tree is measured after the parse.
void RequireTextNodesWithinBound(xmlNodePtr node)
{
    while (node)
    {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
            RequireTextNodeWithinBound(node);
        if (node->type == XML_ELEMENT_NODE && node->children)
        {
            node = node->children;
            continue;
        }
        while (!node->next && node->parent && node->parent->type == XML_ELEMENT_NODE)
            node = node->parent;
        node = node->next;
    }
}

}  // namespace

void RequireTextWithinBounds(std::string_view text)
{
    if (text.size() > MaxDocumentBytes || text.size() > static_cast<std::size_t>(INT_MAX))
        throw XmlException("The XML text is too large (" + std::to_string(text.size()) + " bytes, at most " +
                           std::to_string(MaxDocumentBytes) + ")");
    if (std::optional<std::string> violation = FindMarkupBoundViolation(text))
        throw XmlException("The XML text is refused: " + *violation);
}

void RequireTextNodeWithinBound(xmlNodePtr node)
{
    if (node->content && xmlStrlen(node->content) > static_cast<int>(MaxTextNodeBytes))
        throw XmlException("The XML text has a text node of more than " + std::to_string(MaxTextNodeBytes) +
                           " bytes (line " + std::to_string(xmlGetLineNo(node)) + ")");
}

xmlDocPtr ParseDocument(std::string_view text, const char* url)
{
    EnsureLibraryInitialised();
    RequireTextWithinBounds(text);
    if (text.empty())
        throw XmlException("The XML text is empty");

    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(), &xmlFreeParserCtxt);
    if (!ctxt || !ctxt->sax)
        throw std::bad_alloc();
    ParseOutcome outcome;
    ctxt->sax->internalSubset = &OnDoctype;
    ctxt->sax->externalSubset = nullptr;
    ctxt->sax->resolveEntity = nullptr;
    ctxt->sax->serror = &OnStructuredError;
    ctxt->_private = &outcome;

    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()), url, nullptr,
                                      Platform::Xml::SafeParseOptions());
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> guard(doc, &xmlFreeDoc);
    if (outcome.doctype)
        throw XmlException(outcome.message);
    if (!doc || outcome.failed || !ctxt->wellFormed || !ctxt->nsWellFormed)
    {
        if (outcome.message.empty())
        {
            const xmlError* last = xmlCtxtGetLastError(ctxt.get());
            outcome.message = last && last->message ? Trimmed(last->message) : "The XML text is not well-formed";
        }
        throw XmlException(outcome.message);
    }
    if (doc->intSubset || doc->extSubset)
        throw XmlException("A document type declaration (DOCTYPE) is not accepted");
    if (!xmlDocGetRootElement(doc))
        throw XmlException("The XML text has no document element");
    RequireTextNodesWithinBound(doc->children);
    if (StartsWithDeclaration(text))
        AddDeclarationNode(doc);
    return guard.release();
}

// ---------------------------------------------------------------- serialising

std::string Serialise(xmlNodePtr node, bool indented)
{
    EnsureLibraryInitialised();
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    if (!buffer)
        throw std::bad_alloc();
    int options = XML_SAVE_NO_DECL | XML_SAVE_AS_XML;
    if (indented)
        options |= XML_SAVE_FORMAT;
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), "UTF-8", options);
    if (!save)
        throw XmlException("Cannot create the XML writer");
    long written = (node->type == XML_DOCUMENT_NODE) ? xmlSaveDoc(save, reinterpret_cast<xmlDocPtr>(node))
                                                     : xmlSaveTree(save, node);
    int closed = xmlSaveClose(save);
    if (written < 0 || closed < 0)
        throw XmlException("Cannot write the XML text");
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace Platform::Xml::Detail
