#pragma once

// The exchange of one IPP request with a printer over libcups' HTTP layer,
// shared by the printer-attribute requests and the printer job: connecting
// with a timeout, an overall deadline that cuts off a printer which answers
// too slowly, and an answer read up to a size bound. Only for sources of
// Platform/Ipp: it includes libcups.

#include <cups/cups.h>
#include <cups/http.h>
#include <cups/ipp.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace Platform::Ipp::Detail {

using Clock = std::chrono::steady_clock;

struct HttpCloser
{
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDeleter
{
    void operator()(ipp_t* message) const { ippDelete(message); }
};

using HttpPtr = std::unique_ptr<http_t, HttpCloser>;
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// libcups calls this when a read or write has waited the whole read timeout
// without progress; 0 means "give up". The flag tells the error apart.
int GiveUpOnTimeout(http_t*, void* timedOut);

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

// cupsLastErrorString(), or the fallback when libcups has none.
std::string LastCupsError(const char* fallback);
std::string Milliseconds(std::chrono::milliseconds duration);
// The IPP message in the octets; null when they are not one whole message.
IppPtr ParseIpp(const std::string& octets);

// The attributes in an answer's IPP octets (collection members counted),
// counted without reading them into a message; the count stops once it is
// past stopAfter.
std::size_t CountAttributes(const std::string& octets, std::size_t stopAfter);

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
    // The user information of the printer URI, offered to the printer only
    // when it asks for it (HTTP 401) on the connection to this target.
    std::string_view User = {};
    std::string_view Password = {};
};

// What one connection to the printer gave: the answer's IPP octets, or the
// printer's wish to talk over TLS on a new connection.
struct Exchange
{
    std::string Octets;
    bool UpgradeRequired = false;
    bool Unauthorized = false;  // HTTP 401: the printer asks for credentials
};

// Host, port, resource and encryption of a printer URI ("ipp", "ipps",
// "http", "https") with a host; throws IppRequestError naming the URI
// otherwise. The user information ("user:password@") is split off: the
// requests name the printer by RequestUri, which has none, and the user and
// password go only to the HTTP layer, when the printer asks.
struct Endpoint
{
    std::string Host;
    int Port = 0;
    std::string Resource;
    http_encryption_t Encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    std::string RequestUri;
    std::string User;
    std::string Password;
};
Endpoint ParsePrinterUri(const std::string& printerUri);

// The URI without its user information ("ipp://host/..." of "ipp://user:pass@host/...").
std::string WithoutUserInfo(std::string_view uri);

// For as long as it lives, libcups' password callback of this thread (a
// thread's own, as libcups keeps it) offers the target's password once, and
// only for the one connection given: not for another connection, and not when
// the printer asks for HTTP Basic (the password readable on the wire) over an
// unencrypted connection to another host than this one. libcups asks the user
// name of cupsUser(), set here to the URI's. Without a password nothing is
// offered, and never does libcups prompt on a terminal.
class PasswordOffer
{
public:
    PasswordOffer(http_t* connection, const RequestTarget& target);
    ~PasswordOffer();
    PasswordOffer(const PasswordOffer&) = delete;
    PasswordOffer& operator=(const PasswordOffer&) = delete;

    bool Offered() const { return m_offered; }
    // Why the password was held back, when it was.
    const std::string& Withheld() const { return m_withheld; }

private:
    static const char* Answer(const char* prompt, http_t* http, const char* method, const char* resource,
                              void* offer);

    http_t* m_connection;
    std::string m_password;
    bool m_offered = false;
    std::string m_withheld;
};

[[noreturn]] void Fail(const RequestTarget& target, const std::string& reason);
HttpPtr Connect(const RequestTarget& target);

// A connection to the printer with libcups' read timeout set. The deadline
// guard starts with StartDeadline: at once for a request, only for the answer
// when a document is streamed first.
class Connection
{
public:
    explicit Connection(const RequestTarget& target);
    http_t* Http() const { return m_http.get(); }
    const RequestTarget& Target() const { return m_target; }
    void StartDeadline(Clock::time_point deadline);
    // Fails with why the exchange broke off, when libcups only says that it did.
    [[noreturn]] void Broken(const std::string& what) const;
    bool DeadlinePassed() const { return m_guard && m_guard->Passed(); }
    bool ReadTimedOut() const { return m_readTimedOut; }

private:
    const RequestTarget& m_target;
    HttpPtr m_http;
    bool m_readTimedOut = false;
    std::unique_ptr<DeadlineGuard> m_guard;  // after m_http: goes before the connection closes
};

// Writes the request's IPP message as a POST of known length.
void PostRequest(Connection& connection, ipp_t* request);
// The HTTP answer after the request was sent, and its IPP octets read up to
// the target's size bound.
Exchange ReadAnswer(Connection& connection);
// One request on a connection of its own, within the target's deadline.
Exchange Send(const RequestTarget& target, ipp_t* request);

}  // namespace Platform::Ipp::Detail
