// Apply in the settings window with settings that cannot go together: the real
// conflict dialog asks, and the way out the user picks reaches the session's
// ticket. The test printer cannot feed labels of its default paper from its
// first tray.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <any>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "Lumetra/App/Activation.h"
#include "Lumetra/App/App.h"
#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/QtDialogService.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/MediaType.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/SettingsSession.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Lumetra/ViewModels/ResolverMethodItem.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/WarningMessagesViewModel.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Platform/Hosts/SettingsSession.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/LocalizedPrintTicketOption.h"
#include "common/TestPrinter.h"

namespace Lumetra::App {
namespace {

using Testing::FindItem;
using Testing::WaitFor;

// Gives the name of the option selected for the feature in the print schema namespace, or an empty
// string when the ticket lacks the feature or has nothing selected. Two tickets that both lack a
// feature therefore compare equal. The ticket pointer itself must not be null.
std::string SessionOption(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket,
                          const std::string& feature)
{
    const auto found = ticket->GetFeature(feature, Tasks::PrintSchema::PRINT_TICKET_SCHEMA);
    return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string();
}

class SettingsConflictUiTest : public ::testing::Test
{
  protected:
    // Runs after the test's locals are gone, also when an ASSERT ended the test early, but while
    // the fixture's members still exist. The process-wide services hold pointers to those members
    // and to the test's own dialog service, so they are emptied before the next test can use them.
    void TearDown() override
    {
        ViewModels::SettingsWindowServices::Process() = {};
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices({});
        Models::PrintTicket::GetInstance().Reset();
    }

    // Declared first and so destroyed last: the data home outlasts the host, the scheduler and the
    // app. The scheduler and the app are built from the host, so they must stay below it.
    Testing::ScopedDataHome home;
    ShellHost host;
    QtScheduler scheduler{&host};
    App app{host, host, scheduler};
};

TEST_F(SettingsConflictUiTest, ApplyAsksThroughTheConflictDialogAndCommitsTheWayOutPicked)
{
    const std::string type = "Label";
    Testing::TestPrinter printer(Testing::TestPrinter::OwnProfile("letter-colour-laser"));
    const std::string name = "Conflict letter-colour-laser";
    std::ostringstream errors;
    // Runs the extension task in this process, under the same printer URI and name that the
    // session and the check at the end use.
    ASSERT_EQ(Platform::Hosts::RunExtensionCommand(
                  {"--printer", printer.Uri(), "--printer-name", name},
                  [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors),
              0)
        << errors.str();

    std::string error;
    ASSERT_TRUE(host.Load(error)) << error;
    QtDialogService dialogs(host.Engine(), host.Window());
    ViewModels::SettingsWindowServices::Process() = {&scheduler, &host, &dialogs, &host, nullptr, &host};
    const std::vector<const char*> argv = {"lumetra",      "settings",       "--printer",
                                           printer.Uri().c_str(), "--printer-name", name.c_str()};
    auto parsed = ParseCommandLine(argv);
    ASSERT_TRUE(std::holds_alternative<ActivationArgs>(parsed));
    const auto args = std::get<ActivationArgs>(parsed);
    // The old container goes before the program's registrations are set, and the session starts
    // before the activation that opens the window on it.
    Models::ServiceLocator::Reset();
    Models::ServiceLocator::SetConfigureServices(&Models::ConfigureServices);
    ASSERT_EQ(Models::StartSettingsSession(args.PrinterUri, args.PrinterName, args.TicketFile), std::nullopt);
    // Nothing waits on the activation itself; the wait below is what tells when the window is
    // ready.
    Base::Forget(app.OnActivated(args), "test");
    ASSERT_TRUE(WaitFor([&] {
        return host.SettingsRoot() != nullptr && host.Window()->isVisible() &&
               host.SettingsRoot()->PreloadDone();
    }, 30000));
    host.TryResizeView({900, 700});

    // Labels are chosen, the conflict recorded without asking yet.
    auto& locator = Models::ServiceLocator::Instance();
    auto* checker = locator.GetService<Models::Exclusive>();
    auto* types = locator.GetService<Models::MediaType>();
    ASSERT_TRUE(checker && types);
    auto labels = types->FindOption(type);
    ASSERT_TRUE(labels) << type;
    // The any must hold a std::string, as type is; a bare literal would be stored as a const char
    // pointer.
    types->SetOption(std::any(type));
    auto recorded = checker->ResolveInvalidCombinations("PageMediaType", *labels, true);
    // With no conflict recorded, Apply would have nothing to ask, and the test would fail later at
    // the wait for a dialog.
    ASSERT_FALSE(checker->CurrentInvalidCombinations.empty()) << "the printer's rule did not apply";

    // Apply shows the dialog; the user picks the second way out.
    host.SettingsRoot()->ViewModel().ApplyButtonClick();
    // Waits for full opacity as well as the opened state, so that the clicks and the screenshot
    // don't meet a dialog still fading in.
    ASSERT_TRUE(WaitFor([&] {
        return dialogs.OpenDialog() != nullptr && dialogs.OpenDialog()->property("opened").toBool() &&
               dialogs.OpenDialog()->property("opacity").toReal() == 1.0;
    }));
    auto* content = qobject_cast<QQuickItem*>(dialogs.OpenDialog()->property("contentItem").value<QObject*>());
    auto* footer = qobject_cast<QQuickItem*>(dialogs.OpenDialog()->property("footer").value<QObject*>());
    auto* page = qobject_cast<ViewModels::WarningMessagesViewModel*>(
        dialogs.OpenDialog()->property("vm").value<QObject*>());
    ASSERT_TRUE(page);
    ASSERT_GE(page->ResolverMethodItems().size(), 2U);
    const ViewModels::ResolverMethodItem* second = page->ResolverMethodItems()[1];
    // Both names are copied now, because they are compared after the dialog has closed and its
    // items may be gone.
    const std::string kept = second->FeatureName().toStdString();
    const std::string keptOption = second->OptionName().toStdString();
    // The number in the object name counts from zero: ResolveMethodRadioButton1 belongs to
    // ResolverMethodItems()[1], the second way out.
    QQuickItem* way = FindItem(content, "ResolveMethodRadioButton1");
    QQuickItem* ok = FindItem(footer, "PrimaryButton");
    ASSERT_TRUE(way && ok);
    ASSERT_TRUE(Testing::MouseClick(way, Testing::FromLeft(12)));
    // Checked before OK is pressed; after a missed click, OK would confirm the choice the dialog
    // started with.
    ASSERT_TRUE(way->property("checked").toBool());
    Testing::SaveShot(host.Window(), "SettingsWindowConflictDialog");
    ASSERT_TRUE(Testing::MouseClick(ok));

    // The way out picked is the window's choice now, and Apply committed the
    // window's ticket into the session.
    ASSERT_TRUE(WaitFor([&] { return dialogs.OpenDialog() == nullptr; }));
    // Reads the choice from the feature's model. No model, no selection or an option of another
    // type each give an empty string, because the pointer form of any_cast returns null instead of
    // throwing.
    const auto selected = [](const std::string& feature) {
        auto* model = Models::Exclusive::GetFeatureModel(feature);
        const std::any option = model != nullptr ? model->GetSelectedOption() : std::any();
        const auto* named = std::any_cast<Tasks::Shared::LocalizedPrintTicketOption>(&option);
        return named != nullptr ? named->Name() : std::string();
    };
    EXPECT_EQ(selected(kept), keptOption) << kept;
    auto device = std::make_shared<Platform::Ipp::IppPrintDevice>(printer.Uri(), name);
    const auto& window = Models::PrintTicket::GetInstance().Ticket();
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> committed;
    // Each poll opens a new session on the printer, since the commit may land after the dialog has
    // closed. Type and size must match in the same ticket, and committed keeps the last one read
    // for the checks below.
    EXPECT_TRUE(WaitFor([&] {
        committed = Platform::Printing::PrintSupportSettingsUISession::Open(device, std::nullopt)->SessionPrintTicket();
        return SessionOption(committed, "PageMediaType") == SessionOption(window, "PageMediaType") &&
               SessionOption(committed, "PageMediaSize") == SessionOption(window, "PageMediaSize");
    }));
    EXPECT_EQ(SessionOption(committed, "JobInputBin"), SessionOption(window, "JobInputBin"));
    // Two empty names would satisfy the comparisons above, so this proves that a media type is
    // really there.
    EXPECT_NE(SessionOption(committed, "PageMediaType"), "") << "nothing committed";

    // The window leaves its pages before the option view models they show go.
    QPointer<QObject> settingsPage = host.CurrentPage();
    ActivationArgs info;
    info.Kind = ActivationKind::Other;
    host.NavigateCurrentFrame("AppInfo", info, false);
    EXPECT_TRUE(WaitFor([&] { return settingsPage.isNull(); }));
}

}  // namespace
}  // namespace Lumetra::App
