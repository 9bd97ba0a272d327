#pragma once

// A small HTTP/1.1 server on a free loopback port for the web-service tests:
// each connection carries one request, which the test's handler answers (or
// leaves unanswered), and the connection closes. Every request is recorded.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Lumetra::Testing {

struct SeenRequest
{
    std::string Method;
    std::string Target; // as the request line gives it ("/path?query", or absolute through a proxy)
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    // The first header of the name (case-insensitive); empty when missing.
    std::string Header(const std::string& name) const
    {
        for (const auto& [key, value] : Headers) {
            if (key.size() == name.size() &&
                std::equal(key.begin(), key.end(), name.begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
                return value;
            }
        }
        return {};
    }
    bool HasHeader(const std::string& name) const
    {
        return std::any_of(Headers.begin(), Headers.end(), [&](const auto& header) {
            return header.first.size() == name.size() &&
                   std::equal(header.first.begin(), header.first.end(), name.begin(),
                              [](char a, char b) { return std::tolower(a) == std::tolower(b); });
        });
    }
};

struct Reply
{
    int Status = 200;
    std::vector<std::pair<std::string, std::string>> Headers{};
    std::string Body{};
    // Waits this long before answering (time-limit tests).
    std::chrono::milliseconds Delay{0};
    // Sends the body without a length, ending it by closing the connection.
    bool NoContentLength = false;
    // Sends the head and then one byte of body per Delay, without end.
    bool Trickle = false;
};

class LoopbackHttpServer
{
  public:
    using Handler = std::function<Reply(const SeenRequest&)>;

    explicit LoopbackHttpServer(Handler handler) : m_handler(std::move(handler))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_listener, 16) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on the loopback interface");
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return m_port; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string Url(const std::string& path) const { return Base() + path; }

    std::vector<SeenRequest> Requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

  private:
    void Serve()
    {
        while (!m_stop) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            SeenRequest request;
            if (Read(client, request)) {
                {
                    std::lock_guard lock(m_mutex);
                    m_requests.push_back(request);
                }
                Answer(client, m_handler(request));
            }
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }

    // Reads the head and the body its Content-Length announces.
    bool Read(int client, SeenRequest& request)
    {
        std::string data;
        std::size_t headEnd = std::string::npos;
        std::size_t bodyLength = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_stop && std::chrono::steady_clock::now() < deadline) {
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) {
                break;
            }
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                return false;
            }
            data.append(buffer, static_cast<std::size_t>(n));
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                ParseHead(data.substr(0, headEnd), request);
                const std::string length = request.Header("Content-Length");
                bodyLength = length.empty() ? 0 : std::stoul(length);
            }
        }
        if (headEnd == std::string::npos) {
            return false;
        }
        request.Body = data.substr(headEnd + 4, bodyLength);
        return true;
    }

    static void ParseHead(const std::string& head, SeenRequest& request)
    {
        std::size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const std::size_t space = first.find(' ');
        request.Method = first.substr(0, space);
        request.Target = first.substr(space + 1, first.rfind(' ') - space - 1);
        while (lineEnd != std::string::npos) {
            const std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            request.Headers.emplace_back(line.substr(0, colon), value);
        }
    }

    void Wait(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    bool Send(int client, const std::string& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size() && !m_stop) {
            const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return sent == bytes.size();
    }

    void Answer(int client, const Reply& reply)
    {
        if (reply.Delay.count() > 0 && !reply.Trickle) {
            Wait(reply.Delay);
        }
        std::string head = "HTTP/1.1 " + std::to_string(reply.Status) + " Reply\r\nConnection: close\r\n";
        for (const auto& [name, value] : reply.Headers) {
            head += name + ": " + value + "\r\n";
        }
        if (!reply.NoContentLength && !reply.Trickle) {
            head += "Content-Length: " + std::to_string(reply.Body.size()) + "\r\n";
        }
        head += "\r\n";
        if (!Send(client, head)) {
            return;
        }
        if (reply.Trickle) {
            while (!m_stop && Send(client, "x")) {
                Wait(reply.Delay);
            }
            return;
        }
        Send(client, reply.Body);
    }

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<SeenRequest> m_requests;
    std::thread m_thread;
};

} // namespace Lumetra::Testing
