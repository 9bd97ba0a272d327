#pragma once

// The settings window as `lumetra settings --printer URI --printer-name NAME`
// opens it, in the test's process, over one of the fixture printers: the
// printer's capabilities built by the extension, the session started, the
// container of the program, then the activation. Used by the "ui" tests of the
// window and its pages.

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "Lumetra/App/Activation.h"
#include "Lumetra/App/App.h"
#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/SettingsSession.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestPrinter.h"

namespace Lumetra::App::Testing {

using Lumetra::Testing::FindItem;
using Lumetra::Testing::WaitFor;
using Lumetra::Testing::WaitForLayout;

// The fixture printers, one per printer kind.
inline const char* const kPrinterKinds[] = {"letter-colour-laser", "a4-mono-laser", "photo-inkjet-borderless"};

inline std::string SelectedOption(const std::string& feature,
                                  const std::string& ns = Tasks::PrintSchema::PRINT_TICKET_SCHEMA)
{
    auto found = Models::PrintTicket::GetInstance().GetFeature(feature, ns);
    return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string();
}

class SettingsWindowFixture
{
  public:
    SettingsWindowFixture()
    {
        std::string error;
        EXPECT_TRUE(host.Load(error)) << error;
        // The window's conflict questions are answered with the way out the
        // dialog starts with: the user's new choice is kept.
        ViewModels::SettingsWindowServices::Process() = {&scheduler, &host, &dialogs, &host, nullptr, &host};
    }
    ~SettingsWindowFixture()
    {
        // Whatever the window left running ends with it, before the container
        // goes: the settings page and its view models are gone, and what their
        // going posted has been delivered.
        const QPointer<QObject> settingsPage = host.CurrentPage();
        host.NavigateCurrentFrame("AppInfo", ActivationArgs{}, false);
        EXPECT_TRUE(WaitFor([&] { return settingsPage.isNull(); })) << "the settings page is still alive";
        WaitForLayout(host.Window());
        ViewModels::SettingsWindowServices::Process() = {};
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices({});
        Models::PrintTicket::GetInstance().Reset();
    }

    // Opens the settings window over the printer of that profile, sized
    // width × height (a size of 0 opens it as the program does);
    // false (with a failure) when it does not show its tab container.
    bool Open(const std::string& profile, int width = 900, int height = 700)
    {
        printer = std::make_unique<Lumetra::Testing::TestPrinter>(Lumetra::Testing::TestPrinter::OwnProfile(profile));
        printerName = "Settings " + profile;
        std::ostringstream errors;
        const int extension = Platform::Hosts::RunExtensionCommand(
            {"--printer", printer->Uri(), "--printer-name", printerName},
            [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors);
        EXPECT_EQ(extension, 0) << errors.str();
        if (extension != 0) {
            return false;
        }
        const std::string uri = printer->Uri();
        const std::vector<const char*> argv = {"lumetra",   "settings",       "--printer",
                                               uri.c_str(), "--printer-name", printerName.c_str()};
        auto parsed = ParseCommandLine(argv);
        if (!std::holds_alternative<ActivationArgs>(parsed)) {
            ADD_FAILURE() << "the command line was refused";
            return false;
        }
        auto args = std::get<ActivationArgs>(parsed);
        EXPECT_EQ(ResolvePrinterName(args), std::nullopt);
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices(&Models::ConfigureServices);
        EXPECT_EQ(Models::StartSettingsSession(args.PrinterUri, args.PrinterName, args.TicketFile), std::nullopt);
        if (width > 0 && height > 0) {
            host.TryResizeView({double(width), double(height)});
        } else {
            App::SizeUnhostedWindow(host, args.Kind);
        }
        Base::Forget(app.OnActivated(args), "test");
        const bool shown = WaitFor([&] {
            return Page() != nullptr && Page()->objectName() == "SettingsActivatedMainPage" &&
                   host.Window()->isVisible() && host.Window()->isExposed() && TabPage() != nullptr;
        });
        EXPECT_TRUE(shown) << "the settings window shows no tab page";
        // The tests point at the window's items: its layout has placed them.
        const bool laidOut = shown && WaitForLayout(host.Window());
        EXPECT_TRUE(shown == laidOut) << "the settings window is not laid out";
        return laidOut;
    }

    QQuickWindow* Window() const { return host.Window(); }
    QQuickItem* Page() const { return qobject_cast<QQuickItem*>(host.CurrentPage()); }
    // The page of the setting frame.
    QQuickItem* FramePage() const
    {
        QQuickItem* frame = FindItem(Page(), "PrintSettingFrame");
        return frame ? qobject_cast<QQuickItem*>(frame->property("currentItem").value<QObject*>()) : nullptr;
    }
    // The page of the tab container's frame.
    QQuickItem* TabPage() const
    {
        QQuickItem* frame = FindItem(FramePage(), "PrintingPreferenceFrame");
        return frame ? qobject_cast<QQuickItem*>(frame->property("currentItem").value<QObject*>()) : nullptr;
    }
    ViewModels::SettingActivatedMainPageViewModel& WindowViewModel() { return host.SettingsRoot()->ViewModel(); }

    // Moves the window to the page name, as a page's button does, and waits
    // until the setting frame shows a new page, laid out.
    bool Navigate(const std::string& pageName)
    {
        QQuickItem* before = FramePage();
        WindowViewModel().NavigateChange(pageName, std::nullopt);
        return WaitFor([&] { return FramePage() != nullptr && FramePage() != before; }) &&
               WaitForLayout(host.Window());
    }

    Lumetra::Testing::ScopedDataHome home;
    Lumetra::Testing::ScriptedDialogService dialogs;
    ShellHost host;
    QtScheduler scheduler{&host};
    App app{host, host, scheduler};
    std::unique_ptr<Lumetra::Testing::TestPrinter> printer;
    std::string printerName;
};

} // namespace Lumetra::App::Testing
