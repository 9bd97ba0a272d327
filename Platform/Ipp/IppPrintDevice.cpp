#include "Platform/Ipp/IppPrintDevice.h"

#include <cups/cups.h>
#include <cups/http.h>
#include <cups/ipp.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "Platform/Ipp/IppConversion.h"

namespace Platform::Ipp {

namespace {

struct HttpCloser
{
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDeleter
{
    void operator()(ipp_t* message) const { ippDelete(message); }
};

// A background request must never ask for a password on a terminal; a printer
// that wants authentication fails the request instead.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// Abort a read that has waited the whole timeout: libcups calls this when no
// data came within it, and 0 means "give up".
int GiveUpOnTimeout(http_t*, void*) { return 0; }

// libcups keeps the password callback per thread.
void DisablePasswordPrompt()
{
    thread_local bool disabled = false;
    if (!disabled) {
        cupsSetPasswordCB2(NoPassword, nullptr);
        disabled = true;
    }
}

std::string LastCupsError(const char* fallback)
{
    const char* message = cupsLastErrorString();
    if (message != nullptr && *message != '\0') {
        return message;
    }
    return fallback;
}

}  // namespace

IppRequestError::IppRequestError(const std::string& printerUri, const std::string& reason)
    : std::runtime_error("IPP request to " + printerUri + " failed: " + reason)
    , m_printerUri(printerUri)
    , m_reason(reason)
{
}

IppPrintDevice::IppPrintDevice(std::string printerUri, std::string printerName, std::chrono::milliseconds timeout)
    : m_printerUri(std::move(printerUri))
    , m_printerName(std::move(printerName))
    , m_timeout(timeout)
{
    if (m_printerName.empty()) {
        std::string path = m_printerUri;
        while (!path.empty() && path.back() == '/') {
            path.pop_back();
        }
        const auto slash = path.find_last_of('/');
        m_printerName = slash == std::string::npos ? path : path.substr(slash + 1);
    }
}

std::shared_ptr<IppAttributeMap> IppPrintDevice::GetPrinterAttributes(const std::vector<std::string>& names) const
{
    DisablePasswordPrompt();

    char scheme[32] = {};
    char userpass[256] = {};
    char host[256] = {};
    char resource[1024] = {};
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, m_printerUri.c_str(), scheme, sizeof(scheme), userpass, sizeof(userpass),
                        host, sizeof(host), &port, resource, sizeof(resource)) < HTTP_URI_STATUS_OK) {
        throw IppRequestError(m_printerUri, "not a valid printer URI");
    }
    const std::string schemeText = scheme;
    if (schemeText != "ipp" && schemeText != "ipps" && schemeText != "http" && schemeText != "https") {
        throw IppRequestError(m_printerUri, "unsupported URI scheme \"" + schemeText + "\"");
    }
    const http_encryption_t encryption =
        (schemeText == "ipps" || schemeText == "https") ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;

    const int timeoutMs = static_cast<int>(m_timeout.count());
    int cancel = 0;
    errno = 0;
    const auto connectStart = std::chrono::steady_clock::now();
    std::unique_ptr<http_t, HttpCloser> http(
        httpConnect2(host, port, nullptr, AF_UNSPEC, encryption, 1, timeoutMs, &cancel));
    if (!http) {
        const int error = errno;
        std::string reason = "cannot connect to " + std::string(host) + ":" + std::to_string(port);
        if (std::chrono::steady_clock::now() - connectStart >= m_timeout) {
            reason += " (no connection within " + std::to_string(timeoutMs) + " ms)";
        } else if (error != 0) {
            reason += " (" + std::string(std::strerror(error)) + ")";
        } else {
            reason += " (" + LastCupsError("connection failed") + ")";
        }
        throw IppRequestError(m_printerUri, reason);
    }
    httpSetTimeout(http.get(), static_cast<double>(timeoutMs) / 1000.0, GiveUpOnTimeout, nullptr);

    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, m_printerUri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (!names.empty()) {
        std::vector<const char*> keywords;
        keywords.reserve(names.size());
        for (const auto& name : names) {
            keywords.push_back(name.c_str());
        }
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      static_cast<int>(keywords.size()), nullptr, keywords.data());
    }

    // cupsDoRequest takes the request and frees it.
    std::unique_ptr<ipp_t, IppDeleter> response(cupsDoRequest(http.get(), request, resource[0] ? resource : "/"));
    if (!response) {
        throw IppRequestError(m_printerUri, "no valid IPP response: " + LastCupsError("unknown error"));
    }
    const ipp_status_t status = ippGetStatusCode(response.get());
    // Status codes below 0x0400 are successful, informational or redirection
    // answers that still carry the attributes; 0x0400 and above are errors.
    if (status >= IPP_STATUS_ERROR_BAD_REQUEST) {
        std::string reason = std::string("Get-Printer-Attributes answered ") + ippErrorString(status);
        if (ipp_attribute_t* message = ippFindAttribute(response.get(), "status-message", IPP_TAG_TEXT)) {
            if (const char* text = ippGetString(message, 0, nullptr)) {
                reason += ": " + std::string(text);
            }
        }
        throw IppRequestError(m_printerUri, reason);
    }

    return std::make_shared<IppAttributeMap>(FromIppMessage(response.get(), IPP_TAG_PRINTER));
}

}  // namespace Platform::Ipp
