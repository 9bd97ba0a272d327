#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Ipp/IppAttributeValue.h"

namespace Lumetra::Testing {

// What a LoopbackServer sends on each connection, in this order: Head at once;
// Trickled one byte per Interval (a printer that keeps a request alive with a
// byte now and then); Repeated again and again until RepeatedBytes of it went
// out or the client left (a printer whose answer does not end).
struct LoopbackReply
{
    std::string Head{};
    std::string Trickled{};
    std::chrono::milliseconds Interval{0};
    std::string Repeated{};
    std::size_t RepeatedBytes = 0;
};

// A one-purpose TCP server on a free loopback port for failure tests: every
// connection is read until the end of the HTTP request headers (and the body the
// request announces, as far as it comes within a second) and then answered
// with fixed bytes, or not at all. It stands in for a broken printer, never for
// a working one.
class LoopbackServer
{
public:
    // With answer empty and silent true, the server keeps each connection open
    // without a word (a printer that hangs).
    explicit LoopbackServer(std::string answer, bool silent = false);
    explicit LoopbackServer(LoopbackReply reply);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t Port() const { return m_port; }
    std::string Uri(const std::string& path = "/ipp/print") const;
    // The connections accepted so far.
    int Connections() const { return m_connections; }
    // The bytes read on the last connection answered (HTTP headers and body).
    std::string LastRequest() const;

    // An HTTP 200 answer carrying the body as application/ipp.
    static std::string HttpIppAnswer(const std::string& body, bool announceMoreThanSent = false);

private:
    void Serve();
    void Answer(int client);
    bool SendAll(int client, const char* data, std::size_t size);

    LoopbackReply m_reply;
    bool m_silent = false;
    std::atomic<int> m_connections{0};
    mutable std::mutex m_requestMutex;
    std::string m_lastRequest;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The octets of an IPP response with the status code and the printer attributes.
std::string IppResponseBytes(int statusCode, const Platform::Ipp::IppAttributeMap& printerAttributes = {});

}  // namespace Lumetra::Testing
