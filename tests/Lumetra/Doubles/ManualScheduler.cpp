/*
 * Runs queued work on the calling thread, taking pool items before UI items, and moves a virtual
 * clock from timer to timer.
 */
#include "Lumetra/Doubles/ManualScheduler.h"

namespace Lumetra::Testing {

void ManualScheduler::After(std::chrono::milliseconds delay, std::function<void()> work)
{
    m_timers.emplace(m_now + delay, std::move(work));
}

int ManualScheduler::RunAll()
{
    int ran = 0;
    while (!m_pool.empty() || !m_ui.empty()) {
        if (!m_pool.empty()) {
            // Moved out and popped first, because the work may queue more.
            auto work = std::move(m_pool.front());
            m_pool.pop_front();
            Base::PoolContextScope pool;
            m_inPool = true;
            work();
            m_inPool = false;
        } else {
            auto work = std::move(m_ui.front());
            m_ui.pop_front();
            work();
        }
        ++ran;
    }
    return ran;
}

void ManualScheduler::Advance(std::chrono::milliseconds time)
{
    const auto end = m_now + time;
    RunAll();
    while (!m_timers.empty() && m_timers.begin()->first <= end) {
        auto node = m_timers.extract(m_timers.begin());
        // Set before the callback, so a delay started inside it counts from this timer's due time.
        m_now = node.key();
        node.mapped()();
        RunAll();
    }
    m_now = end;
}

}  // namespace Lumetra::Testing
