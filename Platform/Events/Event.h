#pragma once

// A multicast event: Add returns a token, Remove takes it, Raise calls the
// handlers of a snapshot taken under the lock, so a handler may add or remove
// handlers (also itself) while the event is raised.

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform {

template <class... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler)
    {
        std::lock_guard lock(m_mutex);
        const Token token = ++m_lastToken;
        m_handlers.emplace_back(token, std::move(handler));
        return token;
    }

    void Remove(Token token)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_handlers, [token](const auto& entry) { return entry.first == token; });
    }

    bool HasHandlers() const
    {
        std::lock_guard lock(m_mutex);
        return !m_handlers.empty();
    }

    void Raise(Args... args) const
    {
        std::vector<std::pair<Token, Handler>> snapshot;
        {
            std::lock_guard lock(m_mutex);
            snapshot = m_handlers;
        }
        for (const auto& entry : snapshot) {
            entry.second(args...);
        }
    }

private:
    mutable std::mutex m_mutex;
    Token m_lastToken = 0;
    std::vector<std::pair<Token, Handler>> m_handlers;
};

}  // namespace Platform
