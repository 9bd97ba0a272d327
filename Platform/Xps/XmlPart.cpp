/*
 * Turns the bytes of a markup part into an owned libxml2 document and reads names, namespaces and
 * plain attributes from its nodes.
 */
#include "Platform/Xps/XmlPart.h"

#include "Platform/Xml/Detail/DocumentState.h"
#include "Platform/Xps/XpsError.h"

namespace Platform::Xps::Detail {

XmlDocHandle ParseXmlPart(const Bytes& bytes, const PartUri& part)
{
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    try {
        return XmlDocHandle(Platform::Xml::Detail::ParseDocument(text, part.Str().c_str()));
    } catch (const std::bad_alloc&) {
        // Passed on unchanged so that a memory shortage is not reported as invalid markup.
        throw;
    } catch (const std::exception& error) {
        Fail(Codes::XPS_E_INVALID_MARKUP, "part " + part.Str() + ": " + error.what());
    }
}

// The view points into the document, so it must not outlive it; a node without a namespace gives
// an empty view.
std::string_view NamespaceOf(const xmlNode* node)
{
    if (node->ns == nullptr || node->ns->href == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(node->ns->href);
}

std::string_view NameOf(const xmlNode* node)
{
    return node->name ? reinterpret_cast<const char*>(node->name) : "";
}

std::optional<std::string> PlainAttribute(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) {
        return std::nullopt;
    }
    // libxml2 returns an allocated string that the caller must free, hence the copy.
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

}  // namespace Platform::Xps::Detail
