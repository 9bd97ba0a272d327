/*
 * Stands in for the window, the navigation frames and the process launcher, so app start-up and
 * navigation can be tested without a real window or process. Calls are appended to public vectors
 * or counted, and the test reads these afterwards. The window double also keeps state: an accepted
 * resize changes the bounds it reports next.
 */
#pragma once

// Doubles of the window and of the window's frames: they record what the app asks.

#include <string>
#include <vector>

#include "Lumetra/App/App.h"
#include "Lumetra/App/FullTrustProcessLauncher.h"
#include "Lumetra/Base/Services.h"

namespace Lumetra::Testing {

class FakeWindowService final : public Base::IWindowService
{
public:
    Base::ViewSize Bounds{1000, 800};
    int FailuresBeforeResize = 0;  // TryResizeView fails this many times first
    std::vector<Base::ViewSize> Resizes;
    std::vector<Base::ViewSize> PreferredMinSizes;
    int Activations = 0;

    Base::ViewSize VisibleBounds() const override { return Bounds; }
    // With FailuresBeforeResize at 2, two calls return false and leave no record; the third is
    // stored in Resizes and becomes the new Bounds.
    bool TryResizeView(Base::ViewSize size) override
    {
        if (FailuresBeforeResize > 0) {
            --FailuresBeforeResize;
            return false;
        }
        Resizes.push_back(size);
        Bounds = size;
        return true;
    }
    void SetPreferredMinSize(Base::ViewSize size) override { PreferredMinSizes.push_back(size); }
    void Activate() override { ++Activations; }
    void SetTitle(std::string) override {}
};

// One navigation call; NewFrame tells ShowInNewFrame from NavigateCurrentFrame, which otherwise
// record the same data.
struct NavigationRequest
{
    std::string Page;
    App::ActivationArgs Parameter;
    bool RightToLeft = false;
    bool NewFrame = false;
};

class RecordingNavigationHost final : public App::INavigationHost
{
public:
    std::vector<NavigationRequest> Requests;
    int WindowActivations = 0;

    // Turns true with the first recorded request of either kind.
    bool FrameShowsPage() const override { return !Requests.empty(); }
    void NavigateCurrentFrame(const std::string& page, const App::ActivationArgs& parameter, bool rtl) override
    {
        Requests.push_back({page, parameter, rtl, false});
    }
    void ShowInNewFrame(const std::string& page, const App::ActivationArgs& parameter, bool rtl) override
    {
        Requests.push_back({page, parameter, rtl, true});
    }
    void ActivateWindow() override { ++WindowActivations; }
};

// Records each command line the app hands to the Launcher instead of starting it.
class RecordingLauncher final : public App::IFullTrustProcessLauncher
{
public:
    std::vector<std::string> CommandLines;
    App::FullTrustLaunchResult LaunchWithArguments(std::string_view commandLine) override
    {
        // Stores its own string, because the view is only sure to be valid during the call.
        CommandLines.emplace_back(commandLine);
        return App::FullTrustLaunchResult::Success;
    }
};

}  // namespace Lumetra::Testing
