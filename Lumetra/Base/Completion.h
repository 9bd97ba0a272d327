#pragma once

// The completion source of a Task: something that finishes later (a dialog's
// answer, the first render, a preload) is awaited through Get() and finished once
// by SetResult or SetException, from any thread. The waiters resume on the thread
// that finishes it, in the order they began to wait. Qt-free.

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "Lumetra/Base/Task.h"

namespace Lumetra::Base {

template <class T = void>
class Completion
{
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    struct State
    {
        std::mutex mutex;
        std::optional<Stored> value;
        std::exception_ptr exception;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    Completion() : m_state(std::make_shared<State>()) {}

    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U result)
    {
        Finish([&](State& s) { s.value.emplace(std::move(result)); });
    }
    template <class U = T>
        requires std::is_void_v<U>
    void SetResult()
    {
        Finish([](State& s) { s.value.emplace(true); });
    }
    void SetException(std::exception_ptr error)
    {
        Finish([&](State& s) { s.exception = std::move(error); });
    }

    bool IsSet() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->value.has_value() || m_state->exception != nullptr;
    }

    // Waits for the result; any number of waiters may wait.
    Task<T> Get() const
    {
        auto state = m_state;
        // A named awaiter: g++ 12 destroys a temporary of a co_await expression twice.
        Awaiter awaiter{state};
        co_await awaiter;
        if (state->exception) {
            std::rethrow_exception(state->exception);
        }
        if constexpr (!std::is_void_v<T>) {
            co_return *state->value;
        }
    }

private:
    struct Awaiter
    {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> waiting)
        {
            std::lock_guard lock(state->mutex);
            if (state->value || state->exception) {
                return false;
            }
            state->waiters.push_back(waiting);
            return true;
        }
        void await_resume() const noexcept {}
    };

    template <class F>
    void Finish(F&& store)
    {
        std::vector<std::coroutine_handle<>> waiters;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->value || m_state->exception) {
                throw std::logic_error("Completion: the result was already set");
            }
            store(*m_state);
            waiters.swap(m_state->waiters);
        }
        for (auto waiter : waiters) {
            waiter.resume();
        }
    }

    std::shared_ptr<State> m_state;
};

}  // namespace Lumetra::Base
