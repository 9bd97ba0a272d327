/*
 * Keeps one handler list per message type and runs it on delivery; the mutex guards only the
 * lists, and the shared entries in a snapshot outlive their removal from a list.
 */
#include "Lumetra/Models/Messenger.h"

#include <algorithm>

namespace Lumetra::Models {

Messenger& Messenger::GetInstance()
{
    static Messenger instance;
    return instance;
}

void Messenger::Add(std::type_index messageType, std::shared_ptr<Entry> entry)
{
    std::lock_guard lock(m_mutex);
    auto& handlers = m_subscribers[messageType];
    // Destroyed subscribers are cleared out here too. The new entry goes to the end, so
    // registering a class again moves it to last place in the delivery order.
    std::erase_if(handlers, [&](const std::shared_ptr<Entry>& existing) {
        return existing->SubscriberClass == entry->SubscriberClass || IsGone(*existing);
    });
    handlers.push_back(std::move(entry));
}

void Messenger::Deliver(std::type_index messageType, const void* message)
{
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_subscribers.find(messageType);
        if (found == m_subscribers.end()) {
            return;
        }
        std::erase_if(found->second, [](const std::shared_ptr<Entry>& entry) { return IsGone(*entry); });
        snapshot = found->second;
    }
    for (const auto& entry : snapshot) {
        // A subscriber destroyed by an earlier handler of this delivery is skipped too.
        if (!IsGone(*entry)) {
            entry->Handler(message);
        }
    }
}

} // namespace Lumetra::Models
