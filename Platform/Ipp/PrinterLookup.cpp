/*
 * Turns a queue name into a print device by trying two sources in order. The URI recorded with the
 * stored capabilities comes first, and CUPS is asked only when that source gives no usable URI.
 * Whichever URI is found must pass CheckUri before a device is built, so a bad one gives null, not
 * an exception.
 */
#include "Platform/Ipp/PrinterLookup.h"

#include <cups/cups.h>

#include <exception>
#include <optional>
#include <string>

#include "Platform/Printing/CapabilitiesStore.h"

namespace Platform::Ipp {

namespace {

// True when the URI's user information holds a password (stored URIs hold it masked).
bool HasPassword(std::string_view uri)
{
    const auto scheme = uri.find("://");
    if (scheme == std::string_view::npos) {
        return false;
    }
    const auto authority = uri.substr(scheme + 3);
    const auto end = authority.find_first_of("/?#");
    const auto host = authority.substr(0, end);
    const auto at = host.rfind('@');
    return at != std::string_view::npos && host.substr(0, at).find(':') != std::string_view::npos;
}

std::optional<std::string> RecordedUri(std::string_view name)
{
    try {
        auto uri = Printing::CapabilitiesStore::StoredPrinterUri(name);
        if (uri && !uri->empty() && !HasPassword(*uri)) {
            return uri;
        }
    } catch (const std::exception&) {
        // A name that makes no folder name has nothing stored.
    }
    return std::nullopt;
}

std::optional<std::string> CupsDestinationUri(const std::string& name)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (dest == nullptr) {
        return std::nullopt;
    }
    // The option's text belongs to dest, so it is copied into a string before cupsFreeDests
    // releases it.
    std::optional<std::string> uri;
    if (const char* value = cupsGetOption("printer-uri-supported", dest->num_options, dest->options)) {
        uri = value;
    }
    cupsFreeDests(1, dest);
    return uri;
}

} // namespace

std::shared_ptr<IppPrintDevice> FindPrinterByName(std::string_view name)
{
    if (name.empty()) {
        return nullptr;
    }
    auto uri = RecordedUri(name);
    if (!uri) {
        uri = CupsDestinationUri(std::string(name));
    }
    if (!uri) {
        return nullptr;
    }
    try {
        IppPrintDevice::CheckUri(*uri);
    } catch (const std::exception&) {
        return nullptr;
    }
    return std::make_shared<IppPrintDevice>(*uri, std::string(name));
}

} // namespace Platform::Ipp
