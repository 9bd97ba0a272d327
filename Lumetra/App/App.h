#pragma once

// The application object: what each activation shows, and the copy of the sample
// settings files into the local folder. Qt-free; the shell gives it the window's
// frames (INavigationHost), the window and the scheduler.

#include <string>
#include <vector>

#include "Lumetra/App/Activation.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Services.h"
#include "Lumetra/Base/Task.h"

namespace Lumetra::App {

// The window's root frames, as the application object drives them.
class INavigationHost
{
public:
    virtual ~INavigationHost() = default;
    // True when the window has a frame and that frame shows a page.
    virtual bool FrameShowsPage() const = 0;
    // Shows the page (by class name) in the window's frame, creating the frame
    // with the reading direction when there is none.
    virtual void NavigateCurrentFrame(const std::string& page, const ActivationArgs& parameter,
                                      bool rightToLeft) = 0;
    // Replaces the window's frame by a new one that shows the page.
    virtual void ShowInNewFrame(const std::string& page, const ActivationArgs& parameter, bool rightToLeft) = 0;
    virtual void ActivateWindow() = 0;
};

class App
{
public:
    App(INavigationHost& navigation, Base::IWindowService& window, Base::IScheduler& scheduler);

    // A launch: the first shows the companion-app page in the small window; a later
    // one (redirected) only brings the window up. Then the samples are copied.
    Base::Task<> OnLaunched(ActivationArgs args, bool prelaunch = false);
    // Every other activation: samples first, then a new frame with the page of the
    // activation kind.
    Base::Task<> OnActivated(ActivationArgs args);

    // Copies each sample settings file that the local "yaml" folder lacks from the
    // package, one after another on the pool. A file already there is never touched.
    Base::Task<> CopySampleYamlFileToLocalFolder();

    // The page an activation of another kind than launch shows.
    static std::string PageForActivation(ActivationKind kind, bool hasPreviewFile);

    // No print dialog hosts the window on this platform to give it its size: a
    // settings activation opens it at the size its layout needs, the large
    // layout's. The launch and the job UI ask for their own sizes.
    static void SizeUnhostedWindow(Base::IWindowService& window, ActivationKind kind);

    const std::vector<std::string>& SampleYamlList() const { return sampleYamlList; }

private:
    INavigationHost& m_navigation;
    Base::IWindowService& m_window;
    Base::IScheduler& m_scheduler;
    const std::vector<std::string> sampleYamlList;
};

}  // namespace Lumetra::App
