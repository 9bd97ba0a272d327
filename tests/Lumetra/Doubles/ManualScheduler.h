#pragma once

// A scheduler for tests: nothing runs until the test says so. Posted work and pool
// work wait in queues; timers wait for the virtual clock. Pool work runs on the
// test's thread inside a pool context.

#include <chrono>
#include <deque>
#include <functional>
#include <map>

#include "Lumetra/Base/IScheduler.h"

namespace Lumetra::Testing {

class ManualScheduler final : public Base::IScheduler
{
public:
    void Post(std::function<void()> work) override { m_ui.push_back(std::move(work)); }
    void RunOnPool(std::function<void()> work) override { m_pool.push_back(std::move(work)); }
    void After(std::chrono::milliseconds delay, std::function<void()> work) override;
    bool IsUiThread() const override { return !m_inPool; }

    // Runs queued pool and UI work (and the work it queues) until both are empty.
    // Returns how many items ran.
    int RunAll();
    // Moves the virtual clock on, running each timer that falls due in time order
    // (with RunAll after each).
    void Advance(std::chrono::milliseconds time);

    std::chrono::milliseconds Now() const { return m_now; }
    std::size_t PendingUi() const { return m_ui.size(); }
    std::size_t PendingPool() const { return m_pool.size(); }
    std::size_t PendingTimers() const { return m_timers.size(); }

private:
    std::deque<std::function<void()>> m_ui;
    std::deque<std::function<void()>> m_pool;
    std::multimap<std::chrono::milliseconds, std::function<void()>> m_timers;
    std::chrono::milliseconds m_now{0};
    bool m_inPool = false;
};

}  // namespace Lumetra::Testing
