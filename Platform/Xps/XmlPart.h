#pragma once

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsIo.h"

namespace Platform::Xps::Detail {

struct XmlDocDeleter
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocHandle = std::unique_ptr<xmlDoc, XmlDocDeleter>;

// Parses a markup part under the code base's safe XML policy (no DTD, no
// entities, no network, bounded depth and size; attributes per element and per
// part bounded on the text before libxml2 sees it). XPS_E_INVALID_MARKUP naming
// the part with the parser's or the bound's message.
XmlDocHandle ParseXmlPart(const Bytes& bytes, const PartUri& part);

std::string_view NamespaceOf(const xmlNode* node);
std::string_view NameOf(const xmlNode* node);
// The attribute without namespace of that name, or nullopt.
std::optional<std::string> PlainAttribute(const xmlNode* node, const char* name);
// Element children, in order (text and comments skipped).
template <class Function>
void ForEachElement(const xmlNode* parent, Function&& function)
{
    for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            function(child);
        }
    }
}

}  // namespace Platform::Xps::Detail
