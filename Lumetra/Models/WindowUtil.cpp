/*
 * Asks the window service for a page's size, waiting on the scheduler between tries; both
 * coroutines keep references, so the window and the scheduler must outlive the task.
 */
#include "Lumetra/Models/WindowUtil.h"

#include <chrono>

namespace Lumetra::Models {

Base::Task<> WindowUtil::ChangeWindowSize(Base::IWindowService& window, Base::IScheduler& scheduler,
                                          double width, double height)
{
    // After five refusals the task ends normally, so the caller does not learn that the size was
    // not taken.
    for (int attempt = 0; attempt < 5; ++attempt) {
        co_await Base::Delay(scheduler, std::chrono::milliseconds(1));
        if (window.TryResizeView({width, height})) {
            co_return;
        }
    }
}

Base::Task<> WindowUtil::ChangeWindowMinimumSize(Base::IWindowService& window, Base::IScheduler& scheduler,
                                                 bool large)
{
    if (large) {
        auto resize = ChangeWindowSize(window, scheduler, LargeWidth, LargeHeight);
        co_await std::move(resize);
        co_return;
    }
    const auto bounds = window.VisibleBounds();
    // Both sides must exceed the minimum: 600 x 300 is left alone.
    if (bounds.Width > MinWidth && bounds.Height > MinHeight) {
        auto resize = ChangeWindowSize(window, scheduler, MinWidth, MinHeight);
        co_await std::move(resize);
    }
}

} // namespace Lumetra::Models
