/*
 * Takes the process from its command line to its exit code. It first hands the activation to a
 * running instance or becomes that instance, then sets up services and strings, opens the window
 * and runs the event loop. The order matters: the services stand before any view model is made,
 * and the window is loaded before the activation shows a page in it. A bad command line gives 2, a
 * failed start 1, a successful hand-over 0, and otherwise the event loop's status is returned. The
 * objects live on the stack, so they go in reverse order of their declaration.
 */
#include "Lumetra/App/Shell/UiProgram.h"

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>

#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <variant>

#include "Lumetra/App/App.h"
#include "Lumetra/App/FullTrustProcessLauncher.h"
#include "Lumetra/App/JobActivatedMainPage.h"
#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/AppInstance.h"
#include "Lumetra/App/Shell/QtDialogService.h"
#include "Lumetra/App/Shell/QtPickerService.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/App/Usage.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/PLRInvoker.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/SettingsSession.h"
#include "Lumetra/ViewModels/PrintSettingsViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::App {

namespace {

// Processes find each other by this key, so a changed key would no longer meet an instance started
// with the old one.
constexpr std::string_view kInstanceKey = "OpenPrinterApp";
constexpr int kMaxHandOvers = 3;

std::string KindText(ActivationKind kind)
{
    return std::to_string(static_cast<int>(kind));
}

// Takes the arguments by value, so they live in the coroutine while it is suspended; app is a
// reference and must outlive the task. The kind is read before either branch moves the arguments
// away.
Base::Task<> Activate(App& app, ActivationArgs args)
{
    auto activation = args.Kind == ActivationKind::Launch ? app.OnLaunched(std::move(args))
                                                          : app.OnActivated(std::move(args));
    co_await std::move(activation);
}

} // namespace

int RunUserInterface(int argc, char** argv)
{
    const auto parsed = ParseCommandLine(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "lumetra: " << *error << "\n" << ProgramSynopsis();
        return 2;
    }
    ActivationArgs args = std::get<ActivationArgs>(parsed);
    if (const auto error = ResolvePrinterName(args)) {
        std::cerr << "lumetra: " << *error << "\n";
        return 2;
    }

    try {
        // Declared out here so that it lives past the event loop; it stays null for kinds that do
        // not use a single instance.
        std::unique_ptr<AppInstance> instance;
        if (UsesSingleInstance(args.Kind)) {
            instance = std::make_unique<AppInstance>(kInstanceKey);
            // When the instance vanishes between our connect and our hand-over, this
            // process becomes the instance itself. An instance that keeps accepting
            // without answering is given up on after a few hand-overs.
            int handOvers = 0;
            // Leaves the loop when this process is to be the instance itself. Otherwise a
            // successful hand-over ends the process with 0; the first and second failures look
            // again, and the third gives up with 1. All this happens before any Qt application or
            // window is made.
            while (!instance->FindInstance()) {
                if (instance->RedirectActivationTo(args)) {
                    return 0;
                }
                if (++handOvers == kMaxHandOvers) {
                    std::cerr << "lumetra: the running instance does not take the activation\n";
                    return 1;
                }
            }
        }

        // The app's scheduler: its work runs on this thread, the window's, once the
        // event loop runs.
        QObject uiThread;
        // Declared before host and app, which work with it, so it is destroyed after them.
        QtScheduler scheduler(&uiThread);
        const bool isSettingsSession = args.Kind == ActivationKind::PrintSupportSettingsUI;
        // The settings window's models wait on the scheduler for the ticket's validation.
        Models::ServiceLocator::SetConfigureServices(
            isSettingsSession ? Models::SettingsSessionServices(scheduler)
                              : Models::ServiceLocator::Configure(&Models::ConfigureServices));
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
        });
        // The settings window edits the session's ticket from its first page on.
        if (isSettingsSession) {
            // A session that cannot start ends the process here, before a window has been made.
            if (const auto error =
                    Models::StartSettingsSession(args.PrinterUri, args.PrinterName, args.TicketFile)) {
                std::cerr << "lumetra: " << *error << "\n";
                return 1;
            }
        }
        ShellHost::PrepareQuick();
        // Qt keeps a reference to argc, so it must be a variable that lives as long as the
        // application. The host comes later and so its window goes first.
        QGuiApplication application(argc, argv);
        QGuiApplication::setApplicationName("lumetra");
        ShellHost host;
        App app(host, host, scheduler);
        JobActivatedMainPage::SetAppLifetime(&host);

        if (instance) {
            std::string error;
            if (!instance->Register(error)) {
                std::cerr << "lumetra: " << error << "\n";
                return 1;
            }
            // The handler uses app by reference, which holds because app outlives the event loop.
            // A later activation takes the same path as the first one.
            QObject::connect(
                instance.get(), &AppInstance::Activated, &host, [&app](const ActivationArgs& redirected) {
                    Base::LogUi("App.RedirectedActivation",
                                "kind:" + KindText(redirected.Kind) + " arguments:" + redirected.Arguments);
                    Base::Forget(Activate(app, redirected), "App.RedirectedActivation");
                });
        }

        std::string error;
        if (!host.Load(error)) {
            std::cerr << "lumetra: " << error << "\n";
            return 1;
        }
        // What the settings window's view models call of the platform.
        QtDialogService dialogs(host.Engine(), host.Window());
        QtPickerService pickers(host.Engine(), host.Window());
        FullTrustProcessLauncher launcher;
        // The values follow the order of the structure's fields; host appears three times because
        // it serves through several of its interfaces.
        ViewModels::SettingsWindowServices::Process() = {&scheduler, &host,     &dialogs, &host,
                                                         &launcher,  &host,     &pickers};
        // The settings window's banner asks whether the companion app is installed.
        ViewModels::PrintSettingsViewModel::SetCompanionAppInstalled(&Models::PLRInvoker::IsPLRInstalled);
        // Declared after the dialogs, pickers and launcher, so its destructor runs before theirs,
        // on an exception too. The process-wide pointers are thus cleared while the objects they
        // name still exist.
        struct ServicesEnd
        {
            ~ServicesEnd() { ViewModels::SettingsWindowServices::Process() = {}; }
        } servicesEnd;
        QObject::connect(&host, &ShellHost::FirstFrameShown, &host,
                         [] { Base::LogUi("ShellHost.FirstFrame", "shown"); });
        Base::LogUi("App.Activation", "kind:" + KindText(args.Kind));
        // The size is set before the activation shows the window.
        App::SizeUnhostedWindow(host, args.Kind);
        // The task starts before the event loop; whatever it hands to the scheduler waits until
        // exec runs.
        Base::Forget(Activate(app, args), "App.Activation");
        const int status = application.exec();
        // The host ends with this block, so the pointer to it is withdrawn first.
        JobActivatedMainPage::SetAppLifetime(nullptr);
        return status;
    } catch (const std::exception& error) {
        std::cerr << "lumetra: " << error.what() << "\n";
        return 1;
    }
}

} // namespace Lumetra::App
