#pragma once

// Where the user interface's work runs: the UI thread (the dispatcher of the
// window), the thread pool, and timers that fire on the UI thread. Models and view
// models touch their state only on the UI thread; only plain data work goes to the
// pool. The Qt implementation is QtScheduler; tests use a manual scheduler with a
// virtual clock. Qt-free.

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "Lumetra/Base/Task.h"

namespace Lumetra::Base {

class IScheduler
{
public:
    virtual ~IScheduler() = default;
    // Runs the work later on the UI thread, in the order posted.
    virtual void Post(std::function<void()> work) = 0;
    // Runs the work on a pool thread (inside a pool context, IsThreadPoolContext).
    virtual void RunOnPool(std::function<void()> work) = 0;
    // Runs the work on the UI thread once the time has passed.
    virtual void After(std::chrono::milliseconds delay, std::function<void()> work) = 0;
    virtual bool IsUiThread() const = 0;
};

// True on a pool thread of a scheduler, or on any thread inside a PoolContextScope.
// The work that the settings window does "on a pool thread" runs on the UI thread
// inside such a scope, and code that behaves differently there asks this.
bool IsThreadPoolContext();

class PoolContextScope
{
public:
    PoolContextScope();
    ~PoolContextScope();
    PoolContextScope(const PoolContextScope&) = delete;
    PoolContextScope& operator=(const PoolContextScope&) = delete;
};

namespace Detail {
struct SchedulerAwaiter
{
    IScheduler& scheduler;
    std::optional<std::chrono::milliseconds> delay;
    bool await_ready() const { return !delay && scheduler.IsUiThread(); }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        if (delay) {
            scheduler.After(*delay, [waiting] { waiting.resume(); });
        } else {
            scheduler.Post([waiting] { waiting.resume(); });
        }
    }
    void await_resume() const noexcept {}
};
}  // namespace Detail

// Goes on on the UI thread (at once when already there).
inline Detail::SchedulerAwaiter SwitchToUi(IScheduler& scheduler)
{
    return {scheduler, std::nullopt};
}

// Goes on on the UI thread once the time has passed.
inline Detail::SchedulerAwaiter Delay(IScheduler& scheduler, std::chrono::milliseconds delay)
{
    return {scheduler, delay};
}

// Runs `work` on the pool and goes on with its result (or its exception) on the
// UI thread.
template <class F>
Task<std::invoke_result_t<F>> RunOnPoolAsync(IScheduler& scheduler, F work)
{
    using R = std::invoke_result_t<F>;
    using Stored = std::conditional_t<std::is_void_v<R>, bool, R>;
    struct Awaiter
    {
        IScheduler& scheduler;
        F& work;
        std::optional<Stored> result;
        std::exception_ptr error;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting)
        {
            scheduler.RunOnPool([this, waiting] {
                try {
                    if constexpr (std::is_void_v<R>) {
                        work();
                        result.emplace(true);
                    } else {
                        result.emplace(work());
                    }
                } catch (...) {
                    error = std::current_exception();
                }
                scheduler.Post([waiting] { waiting.resume(); });
            });
        }
        R await_resume()
        {
            if (error) {
                std::rethrow_exception(error);
            }
            if constexpr (!std::is_void_v<R>) {
                return std::move(*result);
            }
        }
    };
    // A named awaiter: its result must live in this frame while the pool works.
    Awaiter awaiter{scheduler, work, std::nullopt, nullptr};
    if constexpr (std::is_void_v<R>) {
        co_await awaiter;
    } else {
        co_return co_await awaiter;
    }
}

}  // namespace Lumetra::Base
