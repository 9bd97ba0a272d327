#pragma once

// The user interface's process-wide publish and subscribe hub. Qt-free.
//
// Handlers are keyed by the message's static type. For one message type, one
// registration per subscriber class stays in force: a newer object of a class
// replaces the older one. Send delivers to a snapshot of the handlers, after the
// lock is released, in registration order, on the sender's thread; a handler may
// register or send without deadlock. A handler that throws stops the delivery and
// the exception reaches the sender.
//
// C++ has no collector that keeps a left page's view model alive, so a
// registration also holds a weak token of the subscriber's lifetime (view models
// have one, BaseViewModel::LivenessToken): the handler of a destroyed subscriber
// is skipped and dropped instead of being called on freed memory.

#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Lumetra::Models {

class Messenger
{
  public:
    Messenger() = default;
    Messenger(const Messenger&) = delete;
    Messenger& operator=(const Messenger&) = delete;

    static Messenger& GetInstance();

    // Subscribes `handler` to messages of type T on behalf of `subscriber`.
    template <class T, class S> void Register(S* subscriber, std::function<void(const T&)> handler)
    {
        auto entry =
            std::make_shared<Entry>(Entry{std::type_index(typeid(*subscriber)), LivenessOf(subscriber),
                                          [handler = std::move(handler)](const void* message) {
                                              handler(*static_cast<const T*>(message));
                                          }});
        Add(std::type_index(typeid(T)), std::move(entry));
    }

    // Delivers the message to every live handler registered for exactly T.
    template <class T> void Send(const T& message) { Deliver(std::type_index(typeid(T)), &message); }

  private:
    struct Entry
    {
        std::type_index SubscriberClass;
        std::shared_ptr<std::weak_ptr<void>> Liveness; // null: the subscriber has no token
        std::function<void(const void*)> Handler;
    };

    template <class S> static std::shared_ptr<std::weak_ptr<void>> LivenessOf(S* subscriber)
    {
        if constexpr (requires { subscriber->LivenessToken(); }) {
            return std::make_shared<std::weak_ptr<void>>(subscriber->LivenessToken());
        } else {
            return nullptr;
        }
    }
    static bool IsGone(const Entry& entry) { return entry.Liveness && entry.Liveness->expired(); }

    void Add(std::type_index messageType, std::shared_ptr<Entry> entry);
    void Deliver(std::type_index messageType, const void* message);

    std::mutex m_mutex;
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Entry>>> m_subscribers;
};

} // namespace Lumetra::Models
