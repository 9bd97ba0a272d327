/*
 * Runs dropped tasks to their end, logging failures, and tracks per thread whether code is in a
 * pool context.
 */
#include "Lumetra/Base/Task.h"

#include <exception>
#include <string>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/UiLog.h"

namespace Lumetra::Base {

namespace {

// Takes both arguments by value, since the coroutine frame must own them after Forget has
// returned.
Task<> RunAndLog(Task<> task, std::string logPoint)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        Base::LogUi(logPoint,
                                                              std::string("exception:") + error.what());
    } catch (...) {
        Base::LogUi(logPoint,
                                                              "exception: unknown");
    }
}

// A depth, not a flag: leaving the inner of two nested scopes goes from 2 to 1, still a pool
// context.
thread_local int t_poolContextDepth = 0;

}  // namespace

void Forget(Task<> task, std::string_view logPoint)
{
    // The wrapper's task object is dropped here: it runs on and frees itself.
    (void)RunAndLog(std::move(task), std::string(logPoint));
}

bool IsThreadPoolContext()
{
    return t_poolContextDepth > 0;
}

PoolContextScope::PoolContextScope()
{
    ++t_poolContextDepth;
}

PoolContextScope::~PoolContextScope()
{
    --t_poolContextDepth;
}

}  // namespace Lumetra::Base
