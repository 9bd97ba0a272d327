#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Dorrow/RuntimeObject.h"

namespace Dorrow {

// One event of a document. The handler list is immutable: adding or removing
// builds a new list and swaps it in under the lock, and raising calls the
// handlers of the list it found, without the lock, so a handler may add or
// remove handlers (or raise) without deadlock and never sees a half-changed
// list. A handler's failure never reaches the raiser; a handler that reports
// its party gone is dropped.
template <class Payload> class DocumentEvent
{
  public:
    using Handler = IDocumentEventHandler<Payload>;

    EventRegistrationToken Add(Handler* handler)
    {
        if (handler == nullptr) {
            throw std::invalid_argument("an event handler is required");
        }
        handler->AddRef();
        Ref<Handler> held(handler);
        std::lock_guard lock(m_mutex);
        auto list = m_handlers ? std::make_shared<List>(*m_handlers) : std::make_shared<List>();
        const EventRegistrationToken token = ++m_lastToken;
        list->emplace_back(token, std::move(held));
        m_handlers = std::move(list);
        return token;
    }

    void Remove(EventRegistrationToken token)
    {
        std::lock_guard lock(m_mutex);
        if (!m_handlers) {
            return;
        }
        auto list = std::make_shared<List>();
        for (const auto& entry : *m_handlers) {
            if (entry.first != token) {
                list->push_back(entry);
            }
        }
        if (list->size() != m_handlers->size()) {
            m_handlers = std::move(list);
        }
    }

    void Raise(IXpsSequentialDocument* sender, Payload payload)
    {
        std::shared_ptr<const List> handlers;
        {
            std::lock_guard lock(m_mutex);
            handlers = m_handlers;
        }
        if (!handlers) {
            return;
        }
        for (const auto& [token, handler] : *handlers) {
            const HRESULT result = handler->Invoke(sender, payload);
            if (result == RPC_E_DISCONNECTED || result == RPC_S_SERVER_UNAVAILABLE ||
                result == JSCRIPT_E_CANTEXECUTE) {
                Remove(token);
            }
        }
    }

    // Add and Remove as operations of the boundary.
    HRESULT AddHandler(Handler* handler, EventRegistrationToken* token) noexcept
    {
        if (token == nullptr) {
            return E_POINTER;
        }
        return Guarded([&] {
            *token = Add(handler);
            return S_OK;
        });
    }
    HRESULT RemoveHandler(EventRegistrationToken token) noexcept
    {
        return Guarded([&] {
            Remove(token);
            return S_OK;
        });
    }

  private:
    using List = std::vector<std::pair<EventRegistrationToken, Ref<Handler>>>;

    std::mutex m_mutex;
    std::shared_ptr<const List> m_handlers;
    EventRegistrationToken m_lastToken = 0;
};

} // namespace Dorrow
