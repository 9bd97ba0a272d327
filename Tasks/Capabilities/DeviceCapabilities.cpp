#include "Tasks/Capabilities/DeviceCapabilities.h"

#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"

#include <string_view>

namespace Tasks {

namespace {

// The option names that a ticket and the capabilities spell differently.
struct OptionNamePair
{
    const char* TicketName;  // bare, written with the prefix "ns0001:"
    const char* PdcName;
};

constexpr OptionNamePair kOptionNamePairs[] = {
    {"_128x182mm", "JISB6"},
    {"ByPassTray", "MPTray"},
};

}  // namespace

const std::vector<std::pair<std::string, std::string>>& DeviceCapabilities::s_schemaDictionary()
{
    static const std::vector<std::pair<std::string, std::string>> dictionary = {
        {SchemaPrefix::PSK, PrintSchema::PRINT_TICKET_SCHEMA},
        {SchemaPrefix::PSK_V1, PrintSchema::PRINT_TICKET_SCHEMA_V1},
        {SchemaPrefix::PSK_V2, PrintSchema::PRINT_TICKET_SCHEMA_V2},
        {SchemaPrefix::IPP_NS0000, PrintSchema::PRINT_TICKET_SCHEMA_IPP},
        {SchemaPrefix::QVPSK, PrintSchema::QVPRINT_TICKET_SCHEMA},
        {SchemaPrefix::PSF, PrintSchema::PRINT_TICKET_FLAMEWORK},
        {SchemaPrefix::PSF_V2, PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2},
        {SchemaPrefix::XSI, PrintSchema::XMLSCHEMA_INSTANCE},
        {SchemaPrefix::XSD, PrintSchema::XMLSCHEMA},
    };
    return dictionary;
}

std::string DeviceCapabilities::GetCanonicalName(const std::optional<std::string>& name)
{
    if (!name.has_value()) {
        return {};
    }
    // The prefix is "psk", "psf" or "ns0000" to "ns0003", or "psk" after any
    // number of "qv", with its colon. Looked at by hand: a job asks for the
    // names of every option of every rule, many times over.
    const std::string_view text = *name;
    std::size_t qv = 0;
    while (text.compare(qv, 2, "qv") == 0) {
        qv += 2;
    }
    if (text.compare(qv, 4, "psk:") == 0) {
        return std::string(text.substr(qv + 4));
    }
    if (text.compare(0, 4, "psf:") == 0) {
        return std::string(text.substr(4));
    }
    if (text.size() >= 7 && text.compare(0, 5, "ns000") == 0 && text[5] >= '0' && text[5] <= '3' &&
        text[6] == ':') {
        return std::string(text.substr(7));
    }
    return *name;
}

std::optional<std::string> DeviceCapabilities::GetPdcOptionName(const std::optional<std::string>& name)
{
    if (!name.has_value()) {
        return std::nullopt;
    }
    const std::string canonical = GetCanonicalName(name);
    for (const OptionNamePair& pair : kOptionNamePairs) {
        if (canonical == pair.TicketName) {
            return std::string(pair.PdcName);
        }
    }
    return name;
}

std::optional<std::string> DeviceCapabilities::GetPrintTicketOptionName(const std::optional<std::string>& name)
{
    if (!name.has_value()) {
        return std::nullopt;
    }
    const std::string canonical = GetCanonicalName(name);
    for (const OptionNamePair& pair : kOptionNamePairs) {
        if (canonical == pair.PdcName) {
            return SchemaPrefix::IPP_NS0001 + pair.TicketName;
        }
    }
    return name;
}

}  // namespace Tasks
