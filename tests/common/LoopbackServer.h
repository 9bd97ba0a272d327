#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "Platform/Ipp/IppAttributeValue.h"

namespace Lumetra::Testing {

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
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t Port() const { return m_port; }
    std::string Uri(const std::string& path = "/ipp/print") const;

    // An HTTP 200 answer carrying the body as application/ipp.
    static std::string HttpIppAnswer(const std::string& body, bool announceMoreThanSent = false);

private:
    void Serve();

    std::string m_answer;
    bool m_silent;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The octets of an IPP response with the status code and the printer attributes.
std::string IppResponseBytes(int statusCode, const Platform::Ipp::IppAttributeMap& printerAttributes = {});

}  // namespace Lumetra::Testing
