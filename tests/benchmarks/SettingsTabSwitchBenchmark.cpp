// Switching tabs in the settings window takes at most 50 ms.
//
// The window runs in this process offscreen (software scene graph), as
// `lumetra settings --printer URI` opens it, over the colour laser test printer,
// whose capabilities are made once by the extension. Each iteration selects the
// next tab of the tab list, as a click does, and measures the time until the
// tab's new page is in the frame and the window has drawn a frame with it
// (the ticket merge that some tabs start runs on after that, as for the user).
#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "Lumetra/App/Activation.h"
#include "Lumetra/App/App.h"
#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/SettingFrame.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/SettingsSession.h"
#include "Lumetra/ViewModels/PrintSettingsViewModel.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Shared/Localization.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

using namespace Lumetra;

// Searches depth first through the visual children, starting with the root itself, and returns the
// first item with that name. A null root and a missing name both give null, so calls can be nested
// without checks in between.
QQuickItem* Find(QQuickItem* root, const QString& name)
{
    if (root == nullptr || root->objectName() == name) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = Find(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Gives null for a null frame, a missing property or a value that is no QQuickItem.
QQuickItem* CurrentItem(QQuickItem* frame)
{
    return frame ? qobject_cast<QQuickItem*>(frame->property("currentItem").value<QObject*>()) : nullptr;
}

// Drives this thread's events until the condition holds or the time is over. The condition is
// tested before the clock, so one that already holds returns true at once; one that is never true
// turns the call into a wait that keeps events going.
template <class Condition> bool RunUntil(Condition condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // processEvents does not deliver deleteLater requests made outside a running event loop,
        // and exec() is never called here, so replaced pages would stay alive without this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void BM_SettingsTabSwitch(benchmark::State& state)
{
    Testing::TemporaryFolder data("lumetra-tab-switch");
    ::setenv("LUMETRA_DATA_HOME", data.Path().c_str(), 1);
    Testing::TestPrinter printer(Testing::TestPrinter::OwnProfile("letter-colour-laser"));
    const std::string name = "Tab switch";
    std::ostringstream errors;
    if (Platform::Hosts::RunExtensionCommand(
            {"--printer", printer.Uri(), "--printer-name", name},
            [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors) != 0) {
        state.SkipWithError("the extension failed for the test printer");
        return;
    }
    const std::string uri = printer.Uri();
    const std::vector<const char*> argv = {"lumetra", "settings", "--printer", uri.c_str(), "--printer-name",
                                           name.c_str()};
    auto parsed = App::ParseCommandLine(argv);
    if (!std::holds_alternative<App::ActivationArgs>(parsed)) {
        state.SkipWithError("the command line was refused");
        return;
    }
    auto args = std::get<App::ActivationArgs>(parsed);
    App::ResolvePrinterName(args);

    App::ShellHost host;
    std::string error;
    if (!host.Load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    App::QtScheduler scheduler(&host);
    Testing::ScriptedDialogService dialogs;
    ViewModels::SettingsWindowServices::Process() = {&scheduler, &host, &dialogs, &host, nullptr, &host};
    App::App app(host, host, scheduler);
    Models::ServiceLocator::Reset();
    Models::ServiceLocator::SetConfigureServices(&Models::ConfigureServices);
    if (const auto failed = Models::StartSettingsSession(args.PrinterUri, args.PrinterName, args.TicketFile)) {
        state.SkipWithError(failed->c_str());
        return;
    }
    host.TryResizeView({900, 700});
    // Nothing waits for this task; the RunUntil below runs the events that carry it to the first
    // tab.
    Base::Forget(app.OnActivated(args), "benchmark");

    // Two frames are nested: PrintSettingFrame holds the container, and the container's
    // PrintingPreferenceFrame holds the tab page. Both are looked up anew on each call, because
    // navigation can replace the items.
    const auto container = [&] {
        return CurrentItem(Find(qobject_cast<QQuickItem*>(host.CurrentPage()), "PrintSettingFrame"));
    };
    const auto tabPage = [&] { return CurrentItem(Find(container(), "PrintingPreferenceFrame")); };
    // The window must be exposed too, since an unexposed one draws no frames and the measurement
    // waits for one.
    if (!RunUntil([&] { return tabPage() != nullptr && host.Window()->isExposed(); })) {
        state.SkipWithError("the settings window shows no tab");
        return;
    }
    auto* tabs = qobject_cast<ViewModels::PrintSettingsViewModel*>(container()->property("vm").value<QObject*>());
    // The tabs whose pages this build has.
    std::vector<std::shared_ptr<ViewModels::TabListItem>> built;
    for (const auto& item : tabs->TabItems()) {
        if (App::SettingFrame::PageIsBuilt(item->Page)) {
            built.push_back(item);
        }
    }
    // With a single tab, built[1] would be out of range and no switch could bring a different
    // page.
    if (built.size() < 2) {
        state.SkipWithError("fewer than two tabs to switch between");
        return;
    }
    int frames = 0;
    QObject::connect(host.Window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    App::PageBridge bridge;

    // Starts at the second tab, as the first is taken to be on screen already; selecting the shown
    // tab would not satisfy the wait for a different page. With three tabs the order is 1, 2, 0,
    // 1.
    std::size_t next = 1;
    for (auto _ : state) {
        const auto& item = built[next];
        next = (next + 1) % built.size();
        QQuickItem* before = tabPage();
        const int framesBefore = frames;
        const auto start = std::chrono::steady_clock::now();
        bridge.tabSelected(tabs, item.get());
        // A different item, the expected name and a frame swapped since the selection must all
        // hold at the same check.
        const bool shown = RunUntil([&] {
            QQuickItem* page = tabPage();
            return page != nullptr && page != before &&
                   page->objectName().toStdString() == item->Page && frames > framesBefore;
        });
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (!shown) {
            state.SkipWithError(("the tab " + item->Tab + " was not shown").c_str());
            break;
        }
        // Only this time is reported, in seconds, so the pause after it does not count.
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        // The merge some tabs start ends before the next switch.
        RunUntil([] { return false; }, 20);
    }
    // Leaves the tab pages while the services and models still exist, and gives the events 50 ms
    // to delete old items. Only then are the services cleared, whose pointers lead to locals of
    // this function.
    host.NavigateCurrentFrame("AppInfo", App::ActivationArgs{}, false);
    RunUntil([] { return false; }, 50);
    ViewModels::SettingsWindowServices::Process() = {};
    Models::ServiceLocator::Reset();
    Models::PrintTicket::GetInstance().Reset();
}
BENCHMARK(BM_SettingsTabSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

// Written out instead of BENCHMARK_MAIN because the environment and the GUI application must be in
// place before a benchmark runs. A last argument of 0 to setenv keeps a value the caller has set,
// so the platform and the package folder can be chosen from outside, while the language is fixed.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("LUMETRA_LANGUAGE", "en-US", 1);
    ::setenv("LUMETRA_PACKAGE_DIR", LUMETRA_SOURCE_TREE_PACKAGE_DIR, 0);
    Testing::TemporaryFolder runtime("lumetra-runtime");
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    App::ShellHost::PrepareQuick();
    QGuiApplication application(argc, argv);
    // A fixed font and size keep the text layout from following the system's default.
    QGuiApplication::setFont(QFont("DejaVu Sans", 10));
    Base::SetStringSource([](std::string_view map, std::string_view key) {
        return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
