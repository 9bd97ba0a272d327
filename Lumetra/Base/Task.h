#pragma once

// The one asynchronous type of the user interface's models and view models: an
// eagerly started C++20 coroutine. The code before the first real suspension runs
// inside the call; an awaiting coroutine resumes where the awaited work completes;
// an exception travels to the awaiter. A task whose object is dropped before it
// completes runs on and frees itself when it ends (fire and forget; use Forget()
// so that a failure is logged).
//
// Qt-free, so that the models built on the task library can use it.

#include <atomic>
#include <coroutine>
#include <exception>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Lumetra::Base {

template <class T = void>
class Task;

namespace Detail {

enum class TaskState : int
{
    Running = 0,   // the body has not finished; nobody waits
    Awaited = 1,   // the body has not finished; `continuation` waits for it
    Done = 2,      // the body has finished; the task object keeps the frame
    Detached = 3,  // the task object is gone; the frame frees itself at the end
};

struct TaskPromiseBase
{
    std::atomic<TaskState> state{TaskState::Running};
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept
        {
            TaskPromiseBase& promise = self.promise();
            switch (promise.state.exchange(TaskState::Done)) {
            case TaskState::Awaited:
                return promise.continuation;
            case TaskState::Detached:
                self.destroy();
                break;
            default:
                break;
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase
{
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& result)
    {
        value.emplace(std::forward<U>(result));
    }
    T TakeResult()
    {
        if (exception) {
            std::rethrow_exception(exception);
        }
        return std::move(*value);
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase
{
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void TakeResult()
    {
        if (exception) {
            std::rethrow_exception(exception);
        }
    }
};

}  // namespace Detail

template <class T>
class [[nodiscard]] Task
{
public:
    using promise_type = Detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) noexcept : m_handle(handle) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    // True once the body has finished (with a value or an exception).
    bool IsCompleted() const
    {
        return !m_handle || m_handle.promise().state.load() == Detail::TaskState::Done;
    }

    // The result of a completed task; rethrows its exception. Only for tasks that
    // are known to be complete (tests, synchronous paths).
    T Get()
    {
        return m_handle.promise().TakeResult();
    }

    struct Awaiter
    {
        Handle handle;
        bool await_ready() const noexcept { return handle.promise().state.load() == Detail::TaskState::Done; }
        bool await_suspend(std::coroutine_handle<> waiting) noexcept
        {
            auto& promise = handle.promise();
            promise.continuation = waiting;
            auto expected = Detail::TaskState::Running;
            // false: the body finished meanwhile, so the waiter goes on at once.
            return promise.state.compare_exchange_strong(expected, Detail::TaskState::Awaited);
        }
        T await_resume() { return handle.promise().TakeResult(); }
    };
    // Await a named task (co_await std::move(task)): g++ 12 destroys a temporary
    // of a co_await expression twice.
    Awaiter operator co_await() && noexcept { return Awaiter{m_handle}; }

private:
    void Release() noexcept
    {
        if (!m_handle) {
            return;
        }
        auto expected = Detail::TaskState::Running;
        if (!m_handle.promise().state.compare_exchange_strong(expected, Detail::TaskState::Detached)) {
            m_handle.destroy();
        }
        m_handle = {};
    }

    Handle m_handle;
};

namespace Detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept
{
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept
{
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace Detail

// An already completed task.
inline Task<> CompletedTask()
{
    co_return;
}

// Runs the task on without waiting for it; a failure is logged in the user
// interface's log under `logPoint` instead of being lost.
void Forget(Task<> task, std::string_view logPoint);

}  // namespace Lumetra::Base
