#pragma once

// Internal to the base PDC generator: writing the planned documents through the
// XML layer.

#include <string>
#include <vector>

#include "Platform/Printing/BasePdcElements.h"
#include "Platform/Xml/XmlDocument.h"

namespace Platform::Printing::BasePdcDetail {

// The base PDC: the root with every item, each after its comment. Throws
// PdcGenError for a prefix without a namespace; the XML layer's errors pass.
Xml::XmlDocument WritePdc(const std::vector<RootItem>& items);

// The base PDR: one entry per named feature, option and parameter, in document
// order, the first text of a key winning.
Xml::XmlDocument WritePdr(const std::vector<RootItem>& items);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" from the first 16 bytes of the
// SHA-256 digest of the text.
std::string DigestIdentifier(const std::string& text);

} // namespace Platform::Printing::BasePdcDetail
