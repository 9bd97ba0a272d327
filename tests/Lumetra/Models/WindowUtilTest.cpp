/*
 * Checks the resizing tasks of WindowUtil against a fake window that records its resizes, with a
 * scheduler whose time moves only when the test advances it.
 */
#include <gtest/gtest.h>

#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Models/WindowUtil.h"

namespace Lumetra::Models {
namespace {

TEST(WindowUtilTest, TheSmallLayoutShrinksOnlyALargerWindowAndTheLargeOneAlwaysResizes)
{
    struct Row
    {
        Base::ViewSize Before;
        bool Large;
        std::vector<Base::ViewSize> Resizes;
    };
    // For the small layout a width of 500 is still left alone, while 1000 shrinks to 500 by 320.
    // The large layout resizes even a window that already is 900 by 700.
    const Row rows[] = {
        {{480, 800}, false, {}},
        {{1000, 800}, false, {{500, 320}}},
        {{500, 800}, false, {}},
        {{480, 300}, true, {{900, 700}}},
        {{900, 700}, true, {{900, 700}}},
    };
    for (const auto& row : rows) {
        Testing::ManualScheduler scheduler;
        Testing::FakeWindowService window;
        window.Bounds = row.Before;
        auto task = WindowUtil::ChangeWindowMinimumSize(window, scheduler, row.Large);
        scheduler.Advance(std::chrono::milliseconds(10));
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(window.Resizes, row.Resizes) << row.Before.Width << "x" << row.Before.Height;
    }
}

TEST(WindowUtilTest, ResizingStopsAfterFiveFailedAttempts)
{
    // With 4 failures the fifth attempt succeeds and one resize is recorded; with 5 the task gives
    // up with none. Either way it is still running after 4 ms and complete after 5.
    for (int failures : {4, 5}) {
        Testing::ManualScheduler scheduler;
        Testing::FakeWindowService window;
        window.FailuresBeforeResize = failures;
        auto task = WindowUtil::ChangeWindowSize(window, scheduler, 900, 700);
        scheduler.Advance(std::chrono::milliseconds(4));
        EXPECT_FALSE(task.IsCompleted());
        scheduler.Advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(window.Resizes.size(), failures < 5 ? 1u : 0u);
    }
}

}  // namespace
}  // namespace Lumetra::Models
