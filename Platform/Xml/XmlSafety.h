#pragma once

#include <cstddef>

namespace Platform::Xml {

// The parsing policy of the whole code base. Every XML text the app reads comes
// from outside (a printer, a spool file, a file on disk), so a parse never loads a
// DTD, never substitutes or fetches an entity and never touches the network.
//
// The DOM (XmlDocument) goes further and refuses any document with a DOCTYPE at
// all: the formats the app reads (print schema documents, XPS parts, dumps) never
// carry one, so a DOCTYPE can only be an attack (external entities, entity
// expansion bombs, external DTDs). The parser stops on the DOCTYPE itself, before
// reading an internal subset, and nothing is fetched or expanded.
//
// Limits: a text larger than MaxDocumentBytes is refused before parsing; an
// element nested more than MaxNestingDepth levels below the document element, a
// single text node over 10 MB and a name over 50000 characters are refused by
// the parser (libxml2's limits without its "huge" option, which is never set).
inline constexpr std::size_t MaxDocumentBytes = 64u * 1024u * 1024u;
inline constexpr int MaxNestingDepth = 256;

// libxml2 parser options (xmlParserOption bits) that carry this policy, for code
// that drives libxml2 directly (a streaming xmlTextReader on a large part): no
// network, no entity substitution, no DTD loading or validation, no XInclude, no
// "huge" mode, whitespace kept. A reader built with them must still refuse a
// document whose node stream holds a DOCTYPE (XML_READER_TYPE_DOCUMENT_TYPE).
int SafeParseOptions();

}  // namespace Platform::Xml
