#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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
// The largest text or CDATA node accepted, in bytes of UTF-8 (libxml2's own
// bound without its "huge" option).
inline constexpr std::size_t MaxTextNodeBytes = 10'000'000;

// libxml2 parser options (xmlParserOption bits) that carry this policy, for code
// that drives libxml2 directly (a streaming xmlTextReader on a large part): no
// network, no entity substitution, no DTD loading or validation, no XInclude, no
// "huge" mode, whitespace kept. A reader built with them must still refuse a
// document whose node stream holds a DOCTYPE (XML_READER_TYPE_DOCUMENT_TYPE).
int SafeParseOptions();

// libxml2 checks each attribute of a start tag against all the earlier ones, so
// one element with n attributes costs n*n/2 name comparisons, all inside one
// start tag and before any callback could stop it (300,000 attributes on one
// element, in a 700 KB text, cost minutes). The bound is therefore checked on
// the raw text before libxml2 sees it.
// No element of the formats the app reads comes near it (an XPS Glyphs element
// has at most 14 attributes, a print schema element 3, a root element with many
// namespace declarations a few dozen); at the bound one start tag costs about
// half a million comparisons, a few milliseconds.
inline constexpr std::size_t MaxAttributesPerElement = 1000;
// Every parsed attribute costs about 250 bytes of tree and some microseconds,
// and up to MaxAttributesPerElement/2 comparisons. Real XPS pages carry about 26
// attributes per KB, so a real page at MaxDocumentBytes stays below this bound,
// while a text made of nothing but attributes (13 million in 64 MB) is refused.
inline constexpr std::size_t MaxAttributesPerDocument = 2'000'000;

// Scans XML text in one linear pass (start tags, quoted values, comments, CDATA,
// processing instructions) and returns nullopt when it is within the bounds, else a
// clear reason naming the element and byte offset, e.g.
// "element 'Path' at byte 1234 has more than 1000 attributes".
// The text is read in the encoding libxml2 detects from its first bytes (UTF-8
// or another ASCII-based encoding, UTF-16 or UCS-4 in either byte order); the
// offset counts bytes from the start of the text.
std::optional<std::string> FindMarkupBoundViolation(std::string_view text);

}  // namespace Platform::Xml
