#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tasks {

// The print device capabilities of a printer, and the print-schema names that
// the whole task component shares: the prefix-to-namespace table and the
// conversions between the forms of an option name.
class DeviceCapabilities
{
public:
    // Prefix (with its colon) to namespace URI, in this fixed order: "psk:",
    // "psk11:", "psk12:", "ns0000:", "qvpsk:", "psf:", "psf2:", "xsi:", "xsd:".
    // Filled on first use; prefixes are resolved through it in this order.
    static const std::vector<std::pair<std::string, std::string>>& s_schemaDictionary();

    // The name without a leading "psk:", "qvpsk:" (any number of "qv"), "psf:" or
    // "ns0000:" to "ns0003:" prefix; "psk11:" and "psf2:" stay. An absent name
    // gives the empty text.
    static std::string GetCanonicalName(const std::optional<std::string>& name);

    // The capabilities' name of a ticket option: "JISB6" for "_128x182mm" and
    // "MPTray" for "ByPassTray" (behind any removable prefix, returned without
    // one); any other name unchanged, prefix included; none for none.
    static std::optional<std::string> GetPdcOptionName(const std::optional<std::string>& name);

    // The ticket's name of a capabilities option: "ns0001:_128x182mm" for "JISB6"
    // and "ns0001:ByPassTray" for "MPTray" (behind any removable prefix); any
    // other name unchanged; none for none.
    static std::optional<std::string> GetPrintTicketOptionName(const std::optional<std::string>& name);
};

}  // namespace Tasks
