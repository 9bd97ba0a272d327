#pragma once

// Conversion between the IPP value layer and libcups messages. The libcups types
// are only declared here, so that including this header does not pull in
// <cups/ipp.h>; sources that call these functions include it themselves.

#include <string>

#include "Platform/Ipp/IppAttributeValue.h"

typedef struct _ipp_s ipp_t;
typedef struct _ipp_attribute_s ipp_attribute_t;

namespace Platform::Ipp {

// The value of one libcups attribute, with the kind its value tag stands for:
// the out-of-band tags "unsupported", "unknown" and "no-value" give those kinds;
// the other out-of-band and unrecognised tags give Unknown. Collections keep
// their members' order.
IppAttributeValue FromIppAttribute(const ipp_attribute_t* attribute);

// The attributes of a message in their order. With groupTag >= 0 only the
// attributes of that group (for example IPP_TAG_PRINTER) are taken; with -1,
// every attribute (the members of a collection). A name that comes twice keeps
// its first value; the repeat is reported through PlatformLog.
IppAttributeMap FromIppMessage(ipp_t* message, int groupTag = -1);

// Adds the value to the message under the name in the given group. A value of a
// kind with values but an empty array goes out as "no-value".
void AddToIppMessage(ipp_t* message, int groupTag, const std::string& name, const IppAttributeValue& value);

// Adds every entry of the map, in the map's order.
void AddToIppMessage(ipp_t* message, int groupTag, const IppAttributeMap& attributes);

}  // namespace Platform::Ipp
