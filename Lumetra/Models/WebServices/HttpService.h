#pragma once

// The small HTTP layer beneath the maker's support-server client. Each
// HttpService object makes a new client for every request over one of a few
// handlers that the whole process shares: one for requests through a proxy
// (the first proxy given in the process stays on it), one for direct requests,
// and one per distinct network credential. No request throws to its caller:
// a non-success status comes back without a value, and a request that got no
// response comes back with status 503 and the exception that ended it.
//
// The transfers run on the scheduler's pool and go on on the UI thread.
// Every transfer verifies the server's TLS certificate and host name, speaks
// TLS 1.2 or later, takes only http and https addresses, ends at the service
// object's time-out and refuses answers larger than MaxResponseBytes. Redirects
// are followed; credentials and an Authorization header are sent only while the
// request stays with the scheme, host and port it started at, and a redirect
// from https to http is not followed. Qt-free.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Models/WebServices/HttpResult.h"

namespace Lumetra {

class HttpClient;

// An account that answers a server's authentication challenge.
struct NetworkCredential
{
    std::string UserName;
    std::string Password;
    std::string Domain;
};

// A web proxy: an address ("http://proxy:3128"), or the system's proxy, which on
// this platform is the one the environment names (https_proxy, http_proxy,
// all_proxy, with no_proxy). With UseDefaultCredentials the proxy's Negotiate
// challenge is answered with the signed-in user's own login.
struct WebProxy
{
    std::string Address;
    bool UseDefaultCredentials = false;

    static WebProxy GetSystemWebProxy() { return WebProxy{}; }
};

// A prepared request. Header names must be HTTP tokens and values may not hold
// a line break or a NUL; a request that breaks this is not sent.
struct HttpRequestMessage
{
    std::string Method = "GET";
    std::string RequestUri;
    std::vector<std::pair<std::string, std::string>> Headers{};
    std::optional<std::string> Content{};
};

// The settings that a client takes from its handler.
struct HttpClientHandler
{
    std::optional<WebProxy> Proxy;                // set: requests go through this proxy
    std::optional<NetworkCredential> Credentials; // set: challenges are answered with this account
};

class HttpService
{
  public:
    static constexpr std::size_t MaxResponseBytes = 16u * 1024u * 1024u;
    // The time-out of a client whose service object gives none.
    static constexpr double DefaultTimeout = 100000.0;

    // Stores the settings; nothing is sent. A time-out (milliseconds) of 0 or
    // less keeps the default.
    HttpService(Base::IScheduler& scheduler, double timeout, std::optional<WebProxy> proxy,
                std::optional<NetworkCredential> credential);

    // GET; the whole body is read before the task completes and belongs to the caller.
    Base::Task<HttpResult<std::vector<std::uint8_t>>> GetStream(std::string url);
    // GET with HTTP Basic authentication when both the user name and the password
    // are non-empty; the body decoded by the response's character set.
    Base::Task<HttpResult<std::string>> GetResponseContent(std::string url, std::string userName,
                                                           std::string password);
    // Sends the prepared request; the body decoded as above.
    Base::Task<HttpResult<std::string>> GetResponseContent(HttpRequestMessage request);

    // A new client for this object's settings, over the shared handler they select.
    HttpClient CreateHttpClient();

    // The Basic authentication parameter: Base64 of the ASCII bytes of
    // "user:password" (a character outside ASCII becomes "?").
    static std::string BasicParameter(const std::string& userName, const std::string& password);

    // Forgets the shared handlers, so that the next request starts as the
    // process's first (tests).
    static void ResetSharedHandlers();

  private:
    Base::IScheduler& m_scheduler;
    double timeout;
    std::optional<WebProxy> proxy;
    std::optional<NetworkCredential> credential;
};

} // namespace Lumetra
