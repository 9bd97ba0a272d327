#pragma once

// The job window's one way out: the job preview completes the session's data
// deferral that it holds and then closes the window, which ends the process.

#include "Lumetra/Base/Services.h"

namespace Lumetra::App {

class JobActivatedMainPage
{
public:
    JobActivatedMainPage() = delete;

    // The lifetime of the running app (set by the program entry; tests set a double).
    static void SetAppLifetime(Base::IAppLifetime* lifetime);
    // Ends the application.
    static void CloseDialog();
};

}  // namespace Lumetra::App
