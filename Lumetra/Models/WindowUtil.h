#pragma once

// Window sizes of the app's pages: the small companion-app window and the large
// job preview. Qt-free, over the window service.

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Services.h"
#include "Lumetra/Base/Task.h"

namespace Lumetra::Models {

class WindowUtil
{
  public:
    static constexpr double MinWidth = 500.0;
    static constexpr double MinHeight = 320.0;
    static constexpr double LargeWidth = 900.0;
    static constexpr double LargeHeight = 700.0;

    // Up to five attempts, each after a 1 ms wait, until the window takes the size.
    static Base::Task<> ChangeWindowSize(Base::IWindowService& window, Base::IScheduler& scheduler,
                                         double width, double height);
    // Large: always 900 x 700. Small: 500 x 320, only when the window is wider than
    // 500 and higher than 320.
    static Base::Task<> ChangeWindowMinimumSize(Base::IWindowService& window, Base::IScheduler& scheduler,
                                                bool large);
};

} // namespace Lumetra::Models
