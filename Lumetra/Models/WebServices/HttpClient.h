#pragma once

// One client of the HTTP layer: sends one request over libcurl with the
// settings of its handler, follows redirects under one deadline and reads the
// answer up to the size bound. Used by HttpService; Qt-free.

#include <chrono>
#include <cstdint>
#include <string>

#include "Lumetra/Models/WebServices/HttpService.h"

namespace Lumetra {

struct HttpResponse
{
    int32_t StatusCode = 0;
    std::string Body;
    std::string ContentType; // as the final response declares it; empty when it declares none
};

class HttpClient
{
  public:
    HttpClient(HttpClientHandler handler, std::chrono::milliseconds timeout);

    const HttpClientHandler& Handler() const { return m_handler; }
    std::chrono::milliseconds Timeout() const { return m_timeout; }

    // The final response, whatever its status. Throws HttpRequestException (or
    // HttpTimeoutException when the time-out passed) when no response came.
    HttpResponse Send(const HttpRequestMessage& request) const;

  private:
    HttpClientHandler m_handler;
    std::chrono::milliseconds m_timeout;
};

// The body as text, decoded as .NET-style readers do: a byte-order mark decides
// first, then the declared character set (UTF-8, US-ASCII, ISO-8859-1, UTF-16),
// UTF-8 when none is declared. Ill-formed bytes become U+FFFD. Throws
// HttpRequestException for a character set it does not know.
std::string DecodeResponseText(const HttpResponse& response);

// The address without user information, for messages.
std::string RedactedUri(const std::string& uri);

} // namespace Lumetra
