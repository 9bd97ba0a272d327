#pragma once

// The platform services that models and view models call, each behind a small
// Qt-free interface: the window, the app's lifetime, web addresses. The Qt
// implementations live in the shell; tests use doubles.

#include <string>

#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/Task.h"

namespace Lumetra::Base {

struct ViewSize
{
    double Width = 0;
    double Height = 0;
    friend bool operator==(const ViewSize&, const ViewSize&) = default;
};

class IWindowService
{
public:
    virtual ~IWindowService() = default;
    // The window's content size in device-independent pixels.
    virtual ViewSize VisibleBounds() const = 0;
    // Resizes the window; false when there is no window.
    virtual bool TryResizeView(ViewSize size) = 0;
    virtual void SetPreferredMinSize(ViewSize size) = 0;
    virtual void Activate() = 0;
    virtual void SetTitle(std::string title) = 0;
    Event<ViewSize> SizeChanged;
};

class IAppLifetime
{
public:
    virtual ~IAppLifetime() = default;
    // Ends the process with status 0 after the current event.
    virtual void Exit() = 0;
};

class IUriLauncher
{
public:
    virtual ~IUriLauncher() = default;
    virtual Task<bool> LaunchUriAsync(std::string uri) = 0;
};

}  // namespace Lumetra::Base
