/*
 * Plays a fixed reply to TCP clients on the loopback interface from one background thread. The
 * constructor binds and listens before it starts Serve, so a client can connect as soon as the
 * object exists. Serve takes connections one after another: it reads a request, stores it under
 * the mutex for LastRequest, then has Answer send the reply through SendAll. The waits are short
 * and look at m_stop again, which lets the destructor join the thread soon. HttpIppAnswer and
 * IppResponseBytes build the bytes of such a reply.
 */
#include "common/LoopbackServer.h"

#include "Platform/Ipp/IppConversion.h"

#include <cups/ipp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Lumetra::Testing {

LoopbackServer::LoopbackServer(std::string answer, bool silent)
    : LoopbackServer(LoopbackReply{std::move(answer), {}, {}, {}, 0})
{
    m_silent = silent;
}

LoopbackServer::LoopbackServer(LoopbackReply reply) : m_reply(std::move(reply))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0) {
        throw std::runtime_error("socket failed");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below writes the chosen one back into
    // address.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        throw std::runtime_error("cannot listen on loopback");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer()
{
    // The order matters: Serve must have ended before the listener is closed, or it could poll a
    // descriptor number that is already in use for something else.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

std::string LoopbackServer::LastRequest() const
{
    std::lock_guard lock(m_requestMutex);
    return m_lastRequest;
}

std::string LoopbackServer::Uri(const std::string& path) const
{
    return "ipp://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackServer::Serve()
{
    // Clients stay in this list until the thread ends, so a silent connection sees neither data
    // nor an end of stream.
    std::vector<int> open;
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        open.push_back(client);
        // Counted before the request is read, so Connections() can be ahead of LastRequest().
        ++m_connections;
        // Read the request: headers, then whatever body arrives soon.
        std::string request;
        char buffer[4096];
        // The second covers the whole request, not a single read.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!m_stop && std::chrono::steady_clock::now() < deadline) {
            pollfd readable{client, POLLIN, 0};
            // A pause of 50 ms ends the request once the blank line after the headers has come.
            // Content-Length is not looked at.
            if (::poll(&readable, 1, 50) <= 0) {
                if (request.find("\r\n\r\n") != std::string::npos) {
                    break;
                }
                continue;
            }
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<std::size_t>(n));
        }
        {
            // The request is stored in one step, so another thread does not see half of it.
            std::lock_guard lock(m_requestMutex);
            m_lastRequest = request;
        }
        if (!m_silent) {
            Answer(client);
            ::shutdown(client, SHUT_RDWR);
        }
    }
    for (const int fd : open) {
        ::close(fd);
    }
}

void LoopbackServer::Answer(int client)
{
    if (!SendAll(client, m_reply.Head.data(), m_reply.Head.size())) {
        return;
    }
    for (const char byte : m_reply.Trickled) {
        // Sleep in short steps, so that a server being destroyed stops soon.
        const auto next = std::chrono::steady_clock::now() + m_reply.Interval;
        while (!m_stop && std::chrono::steady_clock::now() < next) {
            // An Interval of 25 ms is slept as about 10, 10 and 5 ms.
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                next - std::chrono::steady_clock::now(), std::chrono::milliseconds(10)));
        }
        if (!SendAll(client, &byte, 1)) {
            return;
        }
    }
    // Whole copies go out, so the total may pass RepeatedBytes: 4 bytes repeated for 10 send 12.
    // An empty Repeated would leave sent at 0 for good, hence the check.
    for (std::size_t sent = 0; !m_reply.Repeated.empty() && sent < m_reply.RepeatedBytes;
         sent += m_reply.Repeated.size()) {
        if (!SendAll(client, m_reply.Repeated.data(), m_reply.Repeated.size())) {
            return;
        }
    }
}

// False when the client has gone or the server stops.
bool LoopbackServer::SendAll(int client, const char* data, std::size_t size)
{
    while (size > 0) {
        if (m_stop) {
            return false;
        }
        pollfd writable{client, POLLOUT, 0};
        // A client that does not read keeps the loop here until it leaves or the server stops.
        if (::poll(&writable, 1, 50) <= 0) {
            continue;
        }
        // MSG_NOSIGNAL turns a closed connection into an error return; SIGPIPE would end the test
        // process. send may take fewer bytes than offered, so the loop goes on with the rest.
        const ssize_t n = ::send(client, data, size, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string LoopbackServer::HttpIppAnswer(const std::string& body, bool announceMoreThanSent)
{
    // A body of 200 bytes is then announced as 1200, and the client sees the answer break off
    // early.
    const std::size_t announced = announceMoreThanSent ? body.size() + 1000 : body.size();
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(announced) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string IppResponseBytes(int statusCode, const Platform::Ipp::IppAttributeMap& printerAttributes)
{
    ipp_t* response = ippNew();
    ippSetVersion(response, 2, 0);
    ippSetStatusCode(response, static_cast<ipp_status_t>(statusCode));
    ippSetRequestId(response, 1);
    // IPP wants the charset first and the natural language second in the operation group.
    ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr, "utf-8");
    ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_LANGUAGE, "attributes-natural-language", nullptr, "en");
    // IPP error codes start at 0x400.
    if (statusCode >= 0x400) {
        ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr, "printer says no");
    }
    Platform::Ipp::AddToIppMessage(response, IPP_TAG_PRINTER, printerAttributes);
    std::string bytes;
    auto write = [](void* context, ipp_uchar_t* data, size_t length) -> ssize_t {
        static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), length);
        return static_cast<ssize_t>(length);
    };
    // Writing starts with the message header from the idle state; the blocking flag of 1 makes one
    // call write the whole message.
    ippSetState(response, IPP_STATE_IDLE);
    ippWriteIO(&bytes, write, 1, nullptr, response);
    ippDelete(response);
    return bytes;
}

}  // namespace Lumetra::Testing
