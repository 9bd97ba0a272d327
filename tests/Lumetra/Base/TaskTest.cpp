/*
 * Drives task coroutines by hand through a ManualScheduler or a Completion, so the order of the
 * steps can be checked without real threads or waiting. Each coroutine writes into a vector or
 * flag that the test owns, and the test compares it before and after RunAll, Advance or SetResult.
 * The coroutines hold references to these objects while suspended, so the objects must outlive the
 * last resumption.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Lumetra/Base/Completion.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Doubles/ManualScheduler.h"

namespace Lumetra::Base {
namespace {

using Testing::ManualScheduler;

Task<> Steps(IScheduler& scheduler, std::vector<std::string>& trace)
{
    trace.push_back("before");
    co_await SwitchToUi(scheduler);  // already on the UI thread: no suspension
    trace.push_back("still in the call");
    const int value = co_await RunOnPoolAsync(scheduler, [&] {
        trace.push_back(IsThreadPoolContext() ? "pool" : "not pool");
        return 41;
    });
    // The awaited 41 becomes "back on ui 42", and only if the coroutine is resumed outside the
    // scheduler's pool phase.
    trace.push_back(scheduler.IsUiThread() ? "back on ui " + std::to_string(value + 1) : "wrong thread");
}

TEST(TaskTest, RunsUntilTheFirstRealSuspensionInsideTheCallAndTheRestOnTheScheduler)
{
    ManualScheduler scheduler;
    std::vector<std::string> trace;
    Task<> task = Steps(scheduler, trace);
    // The pool lambda is only queued here, so neither "pool" nor the line after it can be present
    // yet.
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "still in the call"}));
    EXPECT_FALSE(task.IsCompleted());
    scheduler.RunAll();
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "still in the call", "pool", "back on ui 42"}));
    EXPECT_TRUE(task.IsCompleted());
}

Task<int> Fails(IScheduler& scheduler)
{
    co_await RunOnPoolAsync(scheduler, [] { throw std::runtime_error("pool work failed"); });
    co_return 1;
}

Task<std::string> Catches(IScheduler& scheduler)
{
    try {
        co_await Fails(scheduler);
    } catch (const std::runtime_error& error) {
        // The message is copied into the task's string result, so it outlives the caught
        // exception.
        co_return error.what();
    }
    co_return "no exception";
}

TEST(TaskTest, AnExceptionOfPoolWorkReachesTheAwaiter)
{
    ManualScheduler scheduler;
    Task<std::string> task = Catches(scheduler);
    scheduler.RunAll();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Get(), "pool work failed");
}

Task<> WaitTwice(Completion<int>& completion, std::vector<int>& seen)
{
    seen.push_back(co_await completion.Get());
    seen.push_back(co_await completion.Get());  // already set: goes on at once
}

TEST(TaskTest, CompletionResumesEveryWaiterInOrderAndRefusesASecondResult)
{
    Completion<int> completion;
    std::vector<int> first;
    std::vector<int> second;
    Task<> a = WaitTwice(completion, first);
    Task<> b = WaitTwice(completion, second);
    EXPECT_TRUE(first.empty());
    // No scheduler is involved: both coroutines run to their end inside SetResult.
    completion.SetResult(7);
    EXPECT_EQ(first, (std::vector<int>{7, 7}));
    EXPECT_EQ(second, (std::vector<int>{7, 7}));
    EXPECT_THROW(completion.SetResult(8), std::logic_error);
}

Task<> DelayedSteps(IScheduler& scheduler, std::vector<int>& trace, int id, int ms)
{
    co_await Delay(scheduler, std::chrono::milliseconds(ms));
    trace.push_back(id);
}

TEST(TaskTest, DelaysEndInTimeOrderOnTheVirtualClock)
{
    ManualScheduler scheduler;
    std::vector<int> trace;
    Task<> slow = DelayedSteps(scheduler, trace, 1, 200);
    Task<> fast = DelayedSteps(scheduler, trace, 2, 1);
    // At 100 ms only the 1 ms delay is due. The second step lands exactly on 200 ms, which counts
    // as due.
    scheduler.Advance(std::chrono::milliseconds(100));
    EXPECT_EQ(trace, std::vector<int>{2});
    scheduler.Advance(std::chrono::milliseconds(100));
    EXPECT_EQ(trace, (std::vector<int>{2, 1}));
}

Task<> Detached(Completion<>& gate, bool& finished)
{
    co_await gate.Get();
    finished = true;
}

TEST(TaskTest, ADroppedTaskRunsOnAndFreesItself)
{
    Completion<> gate;
    bool finished = false;
    { Task<> dropped = Detached(gate, finished); }
    // The Task object is already destroyed, yet its coroutine is still waiting on the gate and
    // writes to finished when resumed.
    gate.SetResult();
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace Lumetra::Base
