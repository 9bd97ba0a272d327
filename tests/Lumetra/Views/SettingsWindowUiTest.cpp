#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <memory>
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
#include "Platform/Hosts/SettingsSession.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestPrinter.h"

namespace Lumetra::App {
namespace {

using Testing::FindItem;
using Testing::WaitFor;

const std::string& Psk()
{
    return Tasks::PrintSchema::PRINT_TICKET_SCHEMA;
}

std::string Selected(const std::string& feature, const std::string& ns)
{
    auto found = Models::PrintTicket::GetInstance().GetFeature(feature, ns);
    return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string();
}

int Copies(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket)
{
    return ticket->GetParameterInitializer("JobCopiesAllDocuments", Psk())->Value()->GetValueAsInteger();
}

// The settings window as `lumetra settings --printer URI --printer-name NAME`
// opens it, in this process: the printer's capabilities built by the extension,
// the session started, the container of the program, then the activation.
class SettingsWindowUiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host.Load(error)) << error;
        // The window's conflict questions are answered with the way out the
        // dialog starts with: the user's new choice is kept.
        ViewModels::SettingsWindowServices::Process() = {&scheduler, &host, &dialogs, &host, nullptr, &host};
    }
    void TearDown() override
    {
        ViewModels::SettingsWindowServices::Process() = {};
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices({});
        Models::PrintTicket::GetInstance().Reset();
    }

    // The command line's arguments, checked and completed as the program does.
    static ActivationArgs SettingsArguments(const std::string& uri, const std::string& name)
    {
        const std::vector<const char*> argv = {"lumetra",   "settings",       "--printer",
                                               uri.c_str(), "--printer-name", name.c_str()};
        auto parsed = ParseCommandLine(argv);
        EXPECT_TRUE(std::holds_alternative<ActivationArgs>(parsed));
        auto args = std::get<ActivationArgs>(parsed);
        EXPECT_EQ(ResolvePrinterName(args), std::nullopt);
        return args;
    }

    QQuickItem* Page() const { return qobject_cast<QQuickItem*>(host.CurrentPage()); }

    Testing::ScopedDataHome home;
    Testing::ScriptedDialogService dialogs;
    ShellHost host;
    QtScheduler scheduler{&host};
    App app{host, host, scheduler};
};

// What each printer offers of the page's features.
struct PrinterRow
{
    const char* Profile;
    bool OutputColor;
    bool Collate;
    bool Orientation;
    bool Copies;
    bool Brightness;
    bool PINPrint;
};

const PrinterRow kPrinters[] = {
    {"letter-colour-laser", true, true, true, true, true, true},
    {"a4-mono-laser", false, true, true, true, false, false},
    {"photo-inkjet-borderless", true, true, true, true, true, false},
};

TEST_F(SettingsWindowUiTest, TheSettingFrameShowsEachControlKindOverTheSessionsFeatureModels)
{
    for (const auto& row : kPrinters) {
        SCOPED_TRACE(row.Profile);
        Testing::TestPrinter printer(Testing::TestPrinter::OwnProfile(row.Profile));
        const std::string name = std::string("Settings ") + row.Profile;
        std::ostringstream errors;
        ASSERT_EQ(Platform::Hosts::RunExtensionCommand(
                      {"--printer", printer.Uri(), "--printer-name", name},
                      [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors),
                  0)
            << errors.str();

        const ActivationArgs args = SettingsArguments(printer.Uri(), name);
        ASSERT_EQ(args.Kind, ActivationKind::PrintSupportSettingsUI);
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices(&Models::ConfigureServices);
        ASSERT_EQ(Models::StartSettingsSession(args.PrinterUri, args.PrinterName, args.TicketFile),
                  std::nullopt);
        Base::Forget(app.OnActivated(args), "test");
        ASSERT_TRUE(WaitFor([&] {
            return Page() != nullptr && Page()->objectName() == "SettingsActivatedMainPage" &&
                   host.Window()->isVisible();
        }));
        QQuickItem* frame = FindItem(Page(), "PrintSettingFrame");
        ASSERT_TRUE(frame);
        // The window's view model is the root page's; the frame shows its first
        // page once the print-profile store is made.
        ASSERT_TRUE(Page()->property("vm").value<QObject*>());
        ASSERT_TRUE(host.SettingsRoot());
        ASSERT_TRUE(WaitFor([&] { return frame->property("currentItem").value<QObject*>() != nullptr; }));
        auto* controls = qobject_cast<QQuickItem*>(frame->property("currentItem").value<QObject*>());
        ASSERT_TRUE(controls) << "the setting frame shows no page";
        EXPECT_EQ(controls->objectName(), "SettingControlsPage");
        host.TryResizeView({520, 640});
        QQuickWindow* window = host.Window();
        ASSERT_TRUE(WaitFor([&] { return window->isExposed(); }));

        // Each control is there, shown when the printer offers its feature.
        const std::pair<const char*, bool> shown[] = {
            {"OutputColorComboBox", row.OutputColor}, {"CollateCheckBox", row.Collate},
            {"Orientation", row.Orientation},         {"CopiesNumberBox", row.Copies},
            {"Brightness", row.Brightness},           {"PINPrintCheckBox", row.PINPrint},
            {"PINPrintPasswordBox", row.PINPrint},
        };
        // The later bands of the window's start-up (the slider, the PIN box)
        // are read from the ticket after the first frame.
        for (const auto& [element, visible] : shown) {
            QQuickItem* item = FindItem(controls, element);
            ASSERT_TRUE(item) << element;
            EXPECT_TRUE(WaitFor([&, visible = visible] { return item->isVisible() == visible; })) << element;
        }

        // The radio buttons show the ticket's orientation.
        QQuickItem* portrait = FindItem(controls, "Orientation_Portrait");
        QQuickItem* landscape = FindItem(controls, "Orientation_Landscape");
        ASSERT_TRUE(portrait && landscape);
        EXPECT_EQ(portrait->property("checked").toBool(), Selected("PageOrientation", Psk()) == "Portrait");

        // Up in the copies box steps the copies of the window's ticket; clicks on
        // the collate box and a radio button write their options.
        const auto& ticket = Models::PrintTicket::GetInstance().Ticket();
        ASSERT_EQ(Copies(ticket), 1);
        QQuickItem* copies = FindItem(controls, "CopiesNumberBox");
        copies->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Up);
        EXPECT_EQ(copies->property("text").toString(), "2");
        EXPECT_EQ(Copies(ticket), 2);

        QQuickItem* collate = FindItem(controls, "CollateCheckBox");
        const std::string collated = Selected("DocumentCollate", Psk());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          collate->mapToScene(QPointF(10, collate->height() / 2)).toPoint());
        EXPECT_NE(Selected("DocumentCollate", Psk()), collated);
        EXPECT_EQ(collate->property("checked").toBool(), Selected("DocumentCollate", Psk()) == "Collated");

        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          landscape->mapToScene(QPointF(10, landscape->height() / 2)).toPoint());
        EXPECT_EQ(Selected("PageOrientation", Psk()), "Landscape");
        EXPECT_TRUE(landscape->property("checked").toBool());

        // The PIN box takes a PIN only while secure print is on.
        QQuickItem* secure = FindItem(controls, "PINPrintCheckBox");
        QQuickItem* pin = FindItem(controls, "PINPrintPasswordBox");
        if (row.PINPrint) {
            EXPECT_FALSE(secure->property("checked").toBool());
            EXPECT_FALSE(pin->isEnabled());
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                              secure->mapToScene(QPointF(10, secure->height() / 2)).toPoint());
            EXPECT_EQ(Selected("JobPasscode", Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1), "On");
            EXPECT_TRUE(pin->isEnabled());
        }
        Testing::SaveShot(window, std::string("SettingsWindowControls-") + row.Profile);

        // Committed, the printer's next session reads the copies back.
        Models::PrintTicket::GetInstance().ApplyOptionToSession();
        auto device = std::make_shared<Platform::Ipp::IppPrintDevice>(printer.Uri(), name);
        EXPECT_EQ(Copies(Platform::Printing::PrintSupportSettingsUISession::Open(device, std::nullopt)
                             ->SessionPrintTicket()),
                  2);

        // The page's view model goes when the window leaves the page.
        QPointer<QObject> viewModel = controls->property("vm").value<QObject*>();
        ASSERT_TRUE(viewModel);
        ActivationArgs info;
        info.Kind = ActivationKind::Other;
        host.NavigateCurrentFrame("AppInfo", info, false);
        EXPECT_TRUE(WaitFor([&] { return viewModel.isNull(); }))
            << "the left page's view model is still alive";
    }
}

} // namespace
} // namespace Lumetra::App
