#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"

namespace Tasks {

// Writes a set of IPP attributes as an indented XML dump for the support staff
// (the "PrintAttribute" dumps). Nobody reads the file back.
class IppAttributeSerializer
{
public:
    // Writes the dump of the map to the path (UTF-8 with a byte-order mark),
    // replacing an earlier file. Errors (a value that cannot be converted, a
    // file that cannot be written) are thrown to the caller.
    static void XmlSerialize(const std::string& path, const Platform::Ipp::IppAttributeMap& attributes);

    // The dump text of the map, as XmlSerialize writes it (without the byte-order mark).
    static std::string Serialize(const Platform::Ipp::IppAttributeMap& attributes);

    // The texts of one value, one per element of its array; absent for the
    // kinds Unsupported, Unknown and NoValue.
    static std::optional<std::vector<std::string>> ValueTexts(const Platform::Ipp::IppAttributeValue& value);
};

}  // namespace Tasks
