/*
 * Carries one IPP request to a printer over libcups' HTTP layer and returns the raw octets of the
 * answer. ParsePrinterUri takes the printer URI apart into an Endpoint; Send then works from a
 * RequestTarget. For each attempt it builds a Connection, starts the deadline on it, posts the
 * request and reads the answer within size and attribute limits. A 401 leads through Authorize and
 * PasswordOffer to one more attempt on a new connection. Failures leave as IppRequestError, while
 * a demand for TLS comes back in the Exchange. ParseIpp turns octets into a message as a separate
 * step.
 */
#include "Platform/Ipp/IppExchange.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cctype>
#include <cstring>
#include <limits>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Ipp/IppPrintDevice.h"

namespace Platform::Ipp::Detail {

// Called by libcups when a read or write has waited the full timeout. The flag it sets is the
// Connection's m_readTimedOut, by which a silent printer is later told from a closed connection.
int GiveUpOnTimeout(http_t*, void* timedOut)
{
    *static_cast<bool*>(timedOut) = true;
    // Zero tells libcups to stop waiting; any other value would start another wait of the same
    // length.
    return 0;
}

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
    // Plays the part of a socket for ippReadIO. Position never passes the end of Octets, so the
    // subtraction cannot wrap; once all is consumed it returns 0, which libcups takes as the end
    // of input.
    auto read = [](void* context, ipp_uchar_t* buffer, size_t length) -> ssize_t {
        auto* r = static_cast<Reader*>(context);
        const std::size_t n = std::min(length, r->Octets.size() - r->Position);
        std::memcpy(buffer, r->Octets.data() + r->Position, n);
        r->Position += n;
        return static_cast<ssize_t>(n);
    };
    std::unique_ptr<ipp_t, IppDeleter> message(ippNew());
    // Only IPP_STATE_DATA means that the end-of-attributes tag was reached. Octets that stop
    // earlier leave another state, and the partly filled message is freed on return.
    if (ippReadIO(&reader, read, 1, nullptr, message.get()) != IPP_STATE_DATA) {
        return nullptr;
    }
    return message;
}

// Walks the encoded octets without building a message. Counting ends once stopAfter is exceeded,
// so the result is at most stopAfter + 1: with 10, a message of 5000 attributes gives 11.
// Truncated octets are no error here; the walk just ends with what it has counted.
std::size_t CountAttributes(const std::string& octets, std::size_t stopAfter)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(octets.data());
    const std::size_t size = octets.size();
    // Two octets, high one first: 0x01 0x04 gives 260. The caller must have checked that at + 2
    // does not pass the end.
    const auto length = [&](std::size_t at) { return static_cast<std::size_t>(bytes[at] << 8 | bytes[at + 1]); };
    std::size_t count = 0;
    // Version, operation or status, request id; then the groups.
    std::size_t at = 8;
    while (at < size && count <= stopAfter) {
        const unsigned char tag = bytes[at++];
        if (tag == IPP_TAG_END) {
            break;
        }
        // Tags below 0x10 are delimiters, which have no name or value after them, so the next
        // octet is a tag again.
        if (tag < 0x10) {
            continue;  // a group starts
        }
        // The extension tag is followed by the real tag in four octets, which have to be skipped
        // before the name length.
        if (tag == IPP_TAG_EXTENSION) {
            at += 4;
        }
        if (at + 2 > size) {
            break;
        }
        const std::size_t nameLength = length(at);
        // The lengths come from the printer and may point past the end; each later access is
        // therefore preceded by a check. A text value with the name "name" and the value "abc"
        // takes 1 + 2 + 4 + 2 + 3 = 12 octets. Further values of the same attribute have name
        // length 0 and are not counted.
        at += 2 + nameLength;
        if (at + 2 > size) {
            break;
        }
        at += 2 + length(at);
        // A name starts an attribute; in a collection the member's name is a
        // value of its own.
        if (nameLength > 0 || tag == IPP_TAG_MEMBERNAME) {
            ++count;
        }
    }
    return count;
}

Endpoint ParsePrinterUri(const std::string& printerUri)
{
    char scheme[32] = {};
    char userpass[256] = {};
    char host[256] = {};
    char resource[1024] = {};
    int port = 0;
    // Negative statuses are errors, positive ones mere warnings such as an unknown scheme.
    // Warnings pass here, which is why the scheme and host are checked separately below. The parts
    // arrive with their percent escapes decoded.
    if (httpSeparateURI(HTTP_URI_CODING_ALL, printerUri.c_str(), scheme, sizeof(scheme), userpass, sizeof(userpass),
                        host, sizeof(host), &port, resource, sizeof(resource)) < HTTP_URI_STATUS_OK) {
        throw IppRequestError(printerUri, "not a valid printer URI");
    }
    const std::string schemeText = scheme;
    if (schemeText != "ipp" && schemeText != "ipps" && schemeText != "http" && schemeText != "https") {
        throw IppRequestError(printerUri, "unsupported URI scheme \"" + schemeText + "\"");
    }
    if (host[0] == '\0') {
        throw IppRequestError(printerUri, "the printer URI names no host");
    }
    Endpoint endpoint;
    endpoint.RequestUri = WithoutUserInfo(printerUri);
    // The first colon divides user from password, so "ann:a:b" gives "ann" and "a:b". Without a
    // colon the whole text is the user and the password stays empty.
    const std::string_view userInfo = userpass;
    const std::size_t colon = userInfo.find(':');
    endpoint.User = std::string(userInfo.substr(0, colon));
    endpoint.Password = colon == std::string_view::npos ? std::string() : std::string(userInfo.substr(colon + 1));
    endpoint.Host = host;
    endpoint.Port = port;
    endpoint.Resource = resource[0] != '\0' ? resource : "/";
    // The secure schemes insist on TLS from the start. The others begin in the clear, and only for
    // them does ReadAnswer hand a 426 answer back instead of failing.
    endpoint.Encryption =
        (schemeText == "ipps" || schemeText == "https") ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
    return endpoint;
}

std::string WithoutUserInfo(std::string_view uri)
{
    const auto userInfo = FindUriUserInfo(uri);
    if (!userInfo) {
        return std::string(uri);
    }
    return std::string(uri.substr(0, userInfo->authority)) + std::string(uri.substr(userInfo->at + 1));
}

namespace {

// What libcups asks when nothing is offered: no password, never a prompt.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

// Looks for the word "basic" in the printer's challenge, in any case, because scheme names are
// case-insensitive. It must stand between spaces, commas or the ends of the header: "Digest,
// Basic" matches, realm="basic" does not, owing to the quotes.
bool OffersBasic(http_t* http)
{
    std::string header = httpGetField(http, HTTP_FIELD_WWW_AUTHENTICATE);
    for (char& c : header) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (std::size_t at = header.find("basic"); at != std::string::npos; at = header.find("basic", at + 5)) {
        const bool starts = at == 0 || header[at - 1] == ' ' || header[at - 1] == ',';
        const bool ends = at + 5 == header.size() || header[at + 5] == ' ' || header[at + 5] == ',';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

} // namespace

// Puts the user and the password callback into libcups' settings for the current thread. The
// callback holds a pointer to this object, so the object must stay in place, and on the same
// thread, until its destructor has run.
PasswordOffer::PasswordOffer(http_t* connection, const RequestTarget& target)
    : m_connection(connection), m_password(target.Password)
{
    cupsSetUser(target.User.empty() ? nullptr : std::string(target.User).c_str());
    cupsSetPasswordCB2(&PasswordOffer::Answer, this);
}

PasswordOffer::~PasswordOffer()
{
    // A null callback would bring back libcups' default, which prompts on the console; NoPassword
    // keeps later requests on this thread silent.
    cupsSetPasswordCB2(&NoPassword, nullptr);
    cupsSetUser(nullptr);
}

// Gives the password at most once, and only for the connection the offer was made for. The single
// offer matters because libcups may ask again after a refusal. The returned pointer is into
// m_password and is good only while the offer lives.
const char* PasswordOffer::Answer(const char*, http_t* http, const char*, const char*, void* context)
{
    auto* offer = static_cast<PasswordOffer*>(context);
    if (offer == nullptr || http == nullptr || http != offer->m_connection || offer->m_offered ||
        offer->m_password.empty()) {
        return nullptr;
    }
    http_addr_t* peer = httpGetAddress(http);
    // Basic sends the password in readable form, so it needs TLS or a peer on this machine. A
    // remote printer asking for Digest alone gets it without TLS, since Digest sends a hash. The
    // reason is kept for Authorize's error message.
    if (!httpIsEncrypted(http) && !(peer != nullptr && httpAddrLocalhost(peer)) && OffersBasic(http)) {
        offer->m_withheld = "the printer asks for the password in the clear (HTTP Basic without TLS); "
                            "an ipps:// URI sends it encrypted";
        return nullptr;
    }
    offer->m_offered = true;
    return offer->m_password.c_str();
}

[[noreturn]] void Fail(const RequestTarget& target, const std::string& reason)
{
    throw IppRequestError(target.PrinterUri, reason);
}

// Why no connection to the host's addresses could be made: libcups reports
// every failed connect as "Host is down" (after its own wait), so the reason
// is asked of the system once more, on a socket of this function's own.
// Empty when a connection could be made after all.
std::string ConnectFailure(const char* host, int port, std::chrono::milliseconds timeout)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (const int error = ::getaddrinfo(host, std::to_string(port).c_str(), &hints, &addresses); error != 0) {
        return gai_strerror(error);
    }
    std::string reason = "connection failed";
    for (const addrinfo* address = addresses; address != nullptr; address = address->ai_next) {
        // Non-blocking, so that the wait is bounded by poll below and not by the system's own
        // connect timeout. The timeout applies to each address, not to the whole list.
        const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                address->ai_protocol);
        if (fd < 0) {
            continue;
        }
        int error = 0;
        if (::connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                pollfd wait{fd, POLLOUT, 0};
                if (::poll(&wait, 1, static_cast<int>(timeout.count())) == 1) {
                    // A writable socket only means that the attempt has ended; SO_ERROR tells how,
                    // with 0 for success.
                    socklen_t length = sizeof(error);
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                } else {
                    error = ETIMEDOUT;
                }
            }
        }
        ::close(fd);
        if (error == 0) {
            reason.clear();
            break;
        }
        reason = error == ECONNREFUSED ? "connection refused" : std::strerror(error);
        // A refusal shows that the host is up, so it is kept as the reason and not overwritten by
        // a later address.
        if (error == ECONNREFUSED) {
            break;
        }
    }
    ::freeaddrinfo(addresses);
    return reason;
}

std::unique_ptr<http_t, HttpCloser> Connect(const RequestTarget& target)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(target.Deadline - Clock::now());
    // The shorter of the read timeout and the time left, but at least 1 ms: with 5000 ms and 1200
    // ms left it is 1200; with the deadline already past, left is negative and 1 is used.
    const auto timeout = std::max(std::chrono::milliseconds(1), std::min(target.ReadTimeout, left));
    const std::string address = std::string(target.Host) + ":" + std::to_string(target.Port);
    // The connection object first, the connection after: httpConnect2 closes
    // what failed to connect, and with it the reason (errno then tells of the
    // close, "Bad file descriptor").
    std::unique_ptr<http_t, HttpCloser> http(
        httpConnect2(target.Host, target.Port, nullptr, AF_UNSPEC, target.Encryption, 1, 0, nullptr));
    if (!http) {
        Fail(target, "cannot connect to " + address + " (" + LastCupsError("the host name is not known") + ")");
    }
    int cancel = 0;
    errno = 0;
    const auto start = Clock::now();
    if (httpReconnect2(http.get(), static_cast<int>(timeout.count()), &cancel) != 0) {
        const int error = httpError(http.get());
        std::string reason = "cannot connect to " + address;
        // The elapsed time is looked at before the error code, because after a full wait the code
        // libcups leaves need not say "timed out".
        if (Clock::now() - start >= timeout || error == ETIMEDOUT) {
            reason += " (no connection within " + Milliseconds(timeout) + ")";
        } else if (error == EHOSTDOWN) {
            const std::string why = ConnectFailure(target.Host, target.Port, timeout);
            reason += " (" + (why.empty() ? std::string(std::strerror(error)) : why) + ")";
        } else if (error != 0) {
            reason += " (" + (error == ECONNREFUSED ? std::string("connection refused") : std::strerror(error)) + ")";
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

Connection::Connection(const RequestTarget& target) : m_target(target), m_http(Connect(target))
{
    // libcups wants seconds: 2500 ms becomes 2.5. It keeps the address of m_readTimedOut, so the
    // flag must outlive the HTTP connection's use.
    httpSetTimeout(m_http.get(), static_cast<double>(target.ReadTimeout.count()) / 1000.0, GiveUpOnTimeout,
                   &m_readTimedOut);
}

void Connection::StartDeadline(Clock::time_point deadline)
{
    m_guard = std::make_unique<DeadlineGuard>(httpGetFd(m_http.get()), deadline);
}

// Never returns: each path ends in Fail, and callers rely on that. The deadline and the read
// timeout are tested first, as the socket error they leave behind would name the wrong cause.
void Connection::Broken(const std::string& what) const
{
    if (DeadlinePassed()) {
        Fail(m_target, "no complete answer within " + Milliseconds(m_target.DeadlineLength));
    }
    if (m_readTimedOut) {
        Fail(m_target, "no valid IPP response: the printer sent nothing for " + Milliseconds(m_target.ReadTimeout));
    }
    const int error = httpError(m_http.get());
    Fail(m_target, "no valid IPP response: " + what + (error != 0 ? " (" + std::string(std::strerror(error)) + ")" : ""));
}

void PostRequest(Connection& connection, ipp_t* request)
{
    http_t* http = connection.Http();
    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    // The credentials the printer asked for on an earlier try, if any.
    if (const char* authorization = httpGetAuthString(http); authorization != nullptr && *authorization != '\0') {
        httpSetField(http, HTTP_FIELD_AUTHORIZATION, authorization);
    }
    // The header announces exactly the octets ippWrite will produce, so the request must not
    // change between here and the end of the loop.
    httpSetLength(http, ippLength(request));
    if (httpPost(http, connection.Target().Resource) != 0) {
        connection.Broken("the request could not be sent");
    }
    // A request that was sent before is left in the DATA state, and ippWrite would then send
    // nothing. Starting from IDLE lets Send use the same message for its second attempt.
    ippSetState(request, IPP_STATE_IDLE);
    ipp_state_t state = IPP_STATE_IDLE;
    while ((state = ippWrite(http, request)) != IPP_STATE_DATA) {
        if (state == IPP_STATE_ERROR) {
            connection.Broken("the request could not be sent");
        }
    }
    // The last part of the request may still sit in libcups' buffer; without the flush the printer
    // could wait for it while ReadAnswer waits for the printer.
    if (httpFlushWrite(http) < 0) {
        connection.Broken("the request could not be sent");
    }
}

Exchange ReadAnswer(Connection& connection)
{
    const RequestTarget& target = connection.Target();
    http_t* const http = connection.Http();
    http_status_t status = HTTP_STATUS_CONTINUE;
    do {
        status = httpUpdate(http);
    } while (status == HTTP_STATUS_CONTINUE);
    if (status == HTTP_STATUS_ERROR) {
        connection.Broken("no HTTP answer");
    }
    // Send passes this result on to its own caller, who has to decide about trying with TLS. If
    // TLS was required already, the same status ends as a failure further down.
    if (status == HTTP_STATUS_UPGRADE_REQUIRED && target.Encryption == HTTP_ENCRYPTION_IF_REQUESTED) {
        return {{}, true};
    }
    if (status == HTTP_STATUS_UNAUTHORIZED) {
        return {{}, false, true};
    }
    const std::string statusText = "HTTP " + std::to_string(static_cast<int>(status)) + " " + httpStatus(status);
    if (status >= HTTP_STATUS_MULTIPLE_CHOICES && status < HTTP_STATUS_BAD_REQUEST) {
        const char* location = httpGetField(http, HTTP_FIELD_LOCATION);
        Fail(target, "no valid IPP response: redirected" +
                         (location != nullptr && *location != '\0' ? " to " + std::string(location) : "") + " (" +
                         statusText + "); redirects are not followed");
    }
    if (status != HTTP_STATUS_OK) {
        Fail(target, "no valid IPP response: " + statusText);
    }

    const std::string bound = "the answer is larger than " + std::to_string(target.MaxResponseBytes) + " bytes";
    const off_t announced = httpGetLength2(http);
    // libcups reports the largest int when a successful answer states no length, so that value is
    // not taken as an announcement. In that case, and for chunked answers, only the count in the
    // loop enforces the bound.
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
        // The check at the loop's end keeps had within the bound, so room cannot wrap. With a
        // bound of 100000 and full reads, the pieces are 65536 and then 34465, which makes 100001
        // and is refused. With room 0, one byte is still asked for, to tell the end from an
        // excess.
        const std::size_t piece = room < kPiece ? room + 1 : kPiece;
        exchange.Octets.resize(had + piece);
        const ssize_t n = httpRead2(http, exchange.Octets.data() + had, piece);
        exchange.Octets.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        // A read of 0 bytes is the normal end only if neither the deadline nor the read timeout
        // has struck; otherwise a cut-off answer would pass as complete.
        if (n < 0 || (n == 0 && (connection.DeadlinePassed() || connection.ReadTimedOut()))) {
            connection.Broken("the answer broke off after " + std::to_string(had) + " bytes");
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
    // Counted on the raw octets, before any message object is built from them.
    if (CountAttributes(exchange.Octets, IppPrintDevice::MaxAnswerAttributes) > IppPrintDevice::MaxAnswerAttributes) {
        Fail(target, "the answer has more than " + std::to_string(IppPrintDevice::MaxAnswerAttributes) +
                         " attributes; it is refused unread");
    }
    return exchange;
}

// The authorization libcups makes for the printer's 401 on the connection.
static std::string Authorize(const Connection& connection)
{
    const RequestTarget& target = connection.Target();
    if (target.User.empty() && target.Password.empty()) {
        Fail(target, "the printer asks for a user name and password (HTTP 401 Unauthorized), and the printer URI "
                     "gives none");
    }
    // Lives until this function returns, so the callback is in place just for the authentication
    // call below.
    PasswordOffer offer(connection.Http(), target);
    // Success from libcups is not enough: unless the password was really handed over, the attempt
    // counts as failed. A reason noted by PasswordOffer takes precedence over libcups' own error
    // text.
    if (cupsDoAuthentication(connection.Http(), "POST", target.Resource) != 0 || !offer.Offered()) {
        Fail(target, "the printer asks for a user name and password (HTTP 401 Unauthorized), and they were not "
                     "offered: " +
                         (offer.Withheld().empty() ? LastCupsError("no way of authenticating it asks for")
                                                   : offer.Withheld()));
    }
    const char* authorization = httpGetAuthString(connection.Http());
    // Returned as a string of its own, because libcups' text belongs to a connection that Send
    // destroys before the next attempt.
    return authorization != nullptr ? authorization : "";
}

// Makes at most two attempts, both under the same deadline. The first goes out without
// credentials; a 401 makes Authorize prepare them for the second, and a 401 to that one is final.
Exchange Send(const RequestTarget& target, ipp_t* request)
{
    std::string authorization;
    for (int attempt = 0;; ++attempt) {
        Connection connection(target);
        connection.StartDeadline(target.Deadline);
        if (!authorization.empty()) {
            // "Scheme data", as libcups made it for the earlier connection.
            const std::size_t space = authorization.find(' ');
            // "Basic abc" is divided at position 5 into the scheme "Basic" and the data "abc";
            // without a space the data is null. PostRequest reads the result back and sends it as
            // the Authorization field.
            httpSetAuthString(connection.Http(), authorization.substr(0, space).c_str(),
                              space == std::string::npos ? nullptr : authorization.c_str() + space + 1);
        }
        PostRequest(connection, request);
        Exchange exchange = ReadAnswer(connection);
        if (!exchange.Unauthorized) {
            return exchange;
        }
        if (attempt > 0) {
            Fail(target, "the printer refused the user name and password of the printer URI (HTTP 401 "
                         "Unauthorized)");
        }
        authorization = Authorize(connection);
    }
}

}  // namespace Platform::Ipp::Detail
