#include "Platform/Ipp/IppPrintDevice.h"

#include <cups/cups.h>
#include <cups/http.h>
#include <cups/ipp.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/Ipp/IppConversion.h"

namespace Platform::Ipp {

namespace {

using Clock = std::chrono::steady_clock;

struct HttpCloser
{
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDeleter
{
    void operator()(ipp_t* message) const { ippDelete(message); }
};

// libcups calls this when a read or write has waited the whole read timeout
// without progress; 0 means "give up". The flag tells the error apart.
int GiveUpOnTimeout(http_t*, void* timedOut)
{
    *static_cast<bool*>(timedOut) = true;
    return 0;
}

// Shuts the connection's socket down when the request's deadline passes, so that
// whatever libcups waits for at that moment (room to send, a header line, a part
// of the body) ends at once. libcups' own wait restarts with every byte, so a
// printer that sends one byte now and then would never run it out.
class DeadlineGuard
{
public:
    DeadlineGuard(int socket, Clock::time_point deadline)
        : m_thread([this, socket, deadline] {
            std::unique_lock lock(m_mutex);
            if (!m_finished.wait_until(lock, deadline, [this] { return m_done; })) {
                m_passed = true;
                ::shutdown(socket, SHUT_RDWR);
            }
        })
    {
    }
    // Must go before the connection closes: the socket is only shut down while
    // it is still this connection's.
    ~DeadlineGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_one();
        m_thread.join();
    }
    DeadlineGuard(const DeadlineGuard&) = delete;
    DeadlineGuard& operator=(const DeadlineGuard&) = delete;

    bool Passed() const { return m_passed; }

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::atomic<bool> m_passed{false};
    std::thread m_thread;  // last: it starts once the members it uses are there
};

std::string LastCupsError(const char* fallback)
{
    const char* message = cupsLastErrorString();
    if (message != nullptr && *message != '\0') {
        return message;
    }
    return fallback;
}

std::string Milliseconds(std::chrono::milliseconds duration) { return std::to_string(duration.count()) + " ms"; }

// The IPP message in the octets; null when they are not one whole message.
std::unique_ptr<ipp_t, IppDeleter> ParseIpp(const std::string& octets)
{
    struct Reader
    {
        const std::string& Octets;
        std::size_t Position = 0;
    } reader{octets};
    auto read = [](void* context, ipp_uchar_t* buffer, size_t length) -> ssize_t {
        auto* r = static_cast<Reader*>(context);
        const std::size_t n = std::min(length, r->Octets.size() - r->Position);
        std::memcpy(buffer, r->Octets.data() + r->Position, n);
        r->Position += n;
        return static_cast<ssize_t>(n);
    };
    std::unique_ptr<ipp_t, IppDeleter> message(ippNew());
    if (ippReadIO(&reader, read, 1, nullptr, message.get()) != IPP_STATE_DATA) {
        return nullptr;
    }
    return message;
}

// Where and how a request goes, and the bounds it keeps.
struct RequestTarget
{
    const std::string& PrinterUri;
    const char* Host;
    int Port;
    const char* Resource;
    http_encryption_t Encryption;
    std::chrono::milliseconds ReadTimeout;
    Clock::time_point Deadline;
    std::chrono::milliseconds DeadlineLength;
    std::size_t MaxResponseBytes;
};

// What one connection to the printer gave: the answer's IPP octets, or the
// printer's wish to talk over TLS on a new connection.
struct Exchange
{
    std::string Octets;
    bool UpgradeRequired = false;
};

[[noreturn]] void Fail(const RequestTarget& target, const std::string& reason)
{
    throw IppRequestError(target.PrinterUri, reason);
}

std::unique_ptr<http_t, HttpCloser> Connect(const RequestTarget& target)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(target.Deadline - Clock::now());
    const auto timeout = std::max(std::chrono::milliseconds(1), std::min(target.ReadTimeout, left));
    int cancel = 0;
    errno = 0;
    const auto start = Clock::now();
    std::unique_ptr<http_t, HttpCloser> http(httpConnect2(target.Host, target.Port, nullptr, AF_UNSPEC,
                                                          target.Encryption, 1, static_cast<int>(timeout.count()),
                                                          &cancel));
    if (!http) {
        const int error = errno;
        std::string reason = "cannot connect to " + std::string(target.Host) + ":" + std::to_string(target.Port);
        if (Clock::now() - start >= timeout) {
            reason += " (no connection within " + Milliseconds(timeout) + ")";
        } else if (error != 0) {
            reason += " (" + std::string(std::strerror(error)) + ")";
        } else {
            reason += " (" + LastCupsError("connection failed") + ")";
        }
        Fail(target, reason);
    }
    return http;
}

// One Get-Printer-Attributes exchange on a connection of its own. libcups'
// cupsDoRequest is not used: it asks again, without end, when a printer
// answers with a redirect, and it reads the answer a few octets at a time.
Exchange Send(const RequestTarget& target, ipp_t* request)
{
    const auto http = Connect(target);
    bool readTimedOut = false;
    httpSetTimeout(http.get(), static_cast<double>(target.ReadTimeout.count()) / 1000.0, GiveUpOnTimeout,
                   &readTimedOut);
    const DeadlineGuard guard(httpGetFd(http.get()), target.Deadline);
    // Why the exchange broke off, when libcups only says that it did.
    auto broken = [&](const std::string& what) {
        if (guard.Passed()) {
            Fail(target, "no complete answer within " + Milliseconds(target.DeadlineLength));
        }
        if (readTimedOut) {
            Fail(target, "no valid IPP response: the printer sent nothing for " + Milliseconds(target.ReadTimeout));
        }
        const int error = httpError(http.get());
        Fail(target, "no valid IPP response: " + what +
                         (error != 0 ? " (" + std::string(std::strerror(error)) + ")" : ""));
    };

    httpClearFields(http.get());
    httpSetField(http.get(), HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http.get(), ippLength(request));
    if (httpPost(http.get(), target.Resource) != 0) {
        broken("the request could not be sent");
    }
    ippSetState(request, IPP_STATE_IDLE);
    ipp_state_t state = IPP_STATE_IDLE;
    while ((state = ippWrite(http.get(), request)) != IPP_STATE_DATA) {
        if (state == IPP_STATE_ERROR) {
            broken("the request could not be sent");
        }
    }
    if (httpFlushWrite(http.get()) < 0) {
        broken("the request could not be sent");
    }

    http_status_t status = HTTP_STATUS_CONTINUE;
    do {
        status = httpUpdate(http.get());
    } while (status == HTTP_STATUS_CONTINUE);
    if (status == HTTP_STATUS_ERROR) {
        broken("no HTTP answer");
    }
    if (status == HTTP_STATUS_UPGRADE_REQUIRED && target.Encryption == HTTP_ENCRYPTION_IF_REQUESTED) {
        return {{}, true};
    }
    const std::string statusText = "HTTP " + std::to_string(static_cast<int>(status)) + " " + httpStatus(status);
    if (status >= HTTP_STATUS_MULTIPLE_CHOICES && status < HTTP_STATUS_BAD_REQUEST) {
        const char* location = httpGetField(http.get(), HTTP_FIELD_LOCATION);
        Fail(target, "no valid IPP response: redirected" +
                         (location != nullptr && *location != '\0' ? " to " + std::string(location) : "") + " (" +
                         statusText + "); redirects are not followed");
    }
    if (status != HTTP_STATUS_OK) {
        Fail(target, "no valid IPP response: " + statusText);
    }

    const std::string bound = "the answer is larger than " + std::to_string(target.MaxResponseBytes) + " bytes";
    const off_t announced = httpGetLength2(http.get());
    if (announced > 0 && static_cast<std::uint64_t>(announced) > target.MaxResponseBytes &&
        announced != std::numeric_limits<int>::max()) {
        Fail(target, bound + " (it announces " + std::to_string(announced) + ")");
    }
    // The body in pieces as large as the socket has them; one byte past the
    // bound is enough to know the answer is too large.
    constexpr std::size_t kPiece = 64 * 1024;
    Exchange exchange;
    for (;;) {
        const std::size_t had = exchange.Octets.size();
        const std::size_t room = target.MaxResponseBytes - had;
        const std::size_t piece = room < kPiece ? room + 1 : kPiece;
        exchange.Octets.resize(had + piece);
        const ssize_t n = httpRead2(http.get(), exchange.Octets.data() + had, piece);
        exchange.Octets.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0 || (n == 0 && (guard.Passed() || readTimedOut))) {
            broken("the answer broke off after " + std::to_string(had) + " bytes");
        }
        if (n == 0) {
            break;
        }
        if (exchange.Octets.size() > target.MaxResponseBytes) {
            Fail(target, bound);
        }
    }
    if (announced > 0 && announced != std::numeric_limits<int>::max() &&
        exchange.Octets.size() < static_cast<std::uint64_t>(announced)) {
        Fail(target, "no valid IPP response: the answer ended after " + std::to_string(exchange.Octets.size()) +
                         " of " + std::to_string(announced) + " bytes");
    }
    return exchange;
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
    const auto deadline = Clock::now() + m_requestDeadline;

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

    std::unique_ptr<ipp_t, IppDeleter> request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, m_printerUri.c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (!names.empty()) {
        std::vector<const char*> keywords;
        keywords.reserve(names.size());
        for (const auto& name : names) {
            keywords.push_back(name.c_str());
        }
        ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      static_cast<int>(keywords.size()), nullptr, keywords.data());
    }

    RequestTarget target{m_printerUri, host,     port,     resource[0] != '\0' ? resource : "/", encryption,
                         m_timeout,    deadline, m_requestDeadline, m_maxResponseBytes};
    Exchange exchange = Send(target, request.get());
    if (exchange.UpgradeRequired) {
        // The printer takes the request only over TLS: once more, on a new
        // connection that starts TLS first.
        target.Encryption = HTTP_ENCRYPTION_REQUIRED;
        exchange = Send(target, request.get());
    }

    const auto response = ParseIpp(exchange.Octets);
    if (!response) {
        throw IppRequestError(m_printerUri, "no valid IPP response: the answer is not a whole IPP message");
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
