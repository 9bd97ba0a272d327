/*
 * Checks the settings summary of the settings window at two levels: the drawing of its picture
 * layers on their own, and the filled area in a live window. The first test draws each sample
 * layer, requires visible pixels and collects the results on one sheet. The second prepares a test
 * printer, starts a settings session, activates the app, and then follows changes made in the
 * controls to the lines and the picture. That order matters, as the window shows what the session
 * was started with. Window services, service locator and print ticket are shared by the process,
 * so the fixture clears them after the test.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "Lumetra/App/Activation.h"
#include "Lumetra/App/App.h"
#include "Lumetra/App/PageLocations.h"
#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/InformationAreaImageProvider.h"
#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/SettingsSession.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/InformationAreaViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Hosts/ExtensionHost.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestPrinter.h"

namespace Lumetra::App {
namespace {

using Testing::FindItem;
using Testing::WaitFor;
using ViewModels::InformationAreaViewModel;

// Every layer name the information area's examples compose.
const char* const kExampleLayers[] = {
    "_Portrait_Mono_1in1",
    "Document_Portrait_Mono_1in1",
    "Photo_Landscape_Color_ShortEdgeL_4in1L",
    "Frame_Landscape_ShortEdgeL_4in1LR",
    "DocPhoto_Portrait_Mono_1in1",
    "_Portrait_Mono_2in1L",
    "Frame_Portrait_2in1LR",
    "_Landscape_Mono_2in1T",
    "Frame_Landscape_2in1TB",
    "_Portrait_Mono_2in1R",
    "Frame_Portrait_2in1RL",
    "_Portrait_Mono_4in1R",
    "Frame_Portrait_9in1RB",
    "Frame_Portrait_16in1LB",
    "_Portrait_Mono_LongEdgeL_1in1",
    "Frame_Portrait_LongEdgeL_1in1",
    "_Portrait_Mono_ShortEdgeL_2in1L",
    "Frame_Portrait_ShortEdgeL_2in1LR",
    "_Landscape_Mono_LongEdgeT_1in1",
    "Frame_Portrait_ShortEdgeB_1in1",
    "_Landscape_Mono_TopBinding_2in1",
    "Frame_Landscape_TopBinding_2in1",
    "_Portrait_Mono_LeftBinding_2in1",
    "Frame_Portrait_RightBinding_2in1",
    "Frame_Portrait_1in3x3",
    "Frame_Portrait_1in2x2",
    "Frame_Landscape_eco",
    "Frame_Portrait_eco",
    "_Portrait_Color_1in1",
};

// Pictures of whole settings: document, frame and eco layer (or none).
const char* const kStackedExamples[][3] = {
    {"Photo_Landscape_Color_ShortEdgeL_4in1L", "Frame_Landscape_ShortEdgeL_4in1LR", nullptr},
    {"_Portrait_Mono_ShortEdgeL_2in1L", "Frame_Portrait_ShortEdgeL_2in1LR", nullptr},
    {"_Landscape_Mono_TopBinding_2in1", "Frame_Landscape_TopBinding_2in1", nullptr},
    {"Document_Portrait_Mono_1in1", "Frame_Portrait_1in3x3", "Frame_Portrait_eco"},
    {"_Portrait_Mono_4in1R", "Frame_Portrait_9in1RB", nullptr},
    {"DocPhoto_Portrait_Color_LongEdgeL_1in1", "Frame_Portrait_LongEdgeL_1in1", "Frame_Portrait_eco"},
};

// Looks for a single pixel that is not fully transparent and stops at the first. Colour plays no
// part, so an opaque white picture is not blank.
bool IsBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    // An image without pixels also ends up here and counts as blank, which is why the tests check
    // the size separately.
    return true;
}

TEST(InformationAreaImageProviderUiTest, EveryComposedExampleIsDrawnAndStacksOnOneSquare)
{
    InformationAreaImageProvider provider;
    // Each picture is 120 wide and high and sits in a cell of 128, with 4 free on each side.
    constexpr int side = 120;
    constexpr int columns = 6;
    const int count = static_cast<int>(std::size(kExampleLayers));
    // Adding columns minus one before dividing rounds up to whole rows: 6 stacked examples give 11
    // / 6 = 1 row, while 7 would give 2.
    const int stackedRows = static_cast<int>((std::size(kStackedExamples) + columns - 1) / columns);
    // With 29 layers the upper part takes 34 / 6 = 5 rows, and one row of stacked pictures
    // follows. The sheet is thus 6 cells of 128 each way, 768 by 768.
    QImage sheet(columns * (side + 8), ((count + columns - 1) / columns + stackedRows) * (side + 8),
                 QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the layers are partly transparent, so the sheet has
    // to be filled before anything is painted on it.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int index = 0; index < count; ++index) {
        const QString name = QString::fromLatin1(kExampleLayers[index]);
        SCOPED_TRACE(kExampleLayers[index]);
        // The location the view model gives is the provider's.
        EXPECT_EQ(AssetUrl("ms-appx:///Assets/InformationArea/" + name.toStdString() + ".svg"),
                  "image://infoarea/" + name.toStdString());
        QSize size;
        const QImage image = provider.requestImage(name, &size, QSize(side, side));
        // The provider reports the size through the pointer as well as drawing the image, and Qt
        // Quick relies on that report.
        EXPECT_EQ(size, QSize(side, side));
        EXPECT_FALSE(IsBlank(image));
        // Layer 7, for example, falls in column 1 and row 1 and is drawn at 1 * 128 + 4 = 132 in
        // both directions.
        painter.drawImage((index % columns) * (side + 8) + 4, (index / columns) * (side + 8) + 4, image);
    }
    // Whole pictures, their layers stacked as the area shows them.
    const int top = ((count + columns - 1) / columns) * (side + 8);
    for (std::size_t index = 0; index < std::size(kStackedExamples); ++index) {
        for (const char* layer : kStackedExamples[index]) {
            // A null entry means that the picture has no third layer.
            if (layer != nullptr) {
                // The layers of one example are painted at the same place in list order, so the
                // document lies at the bottom and the frame and eco layers cover it.
                painter.drawImage(static_cast<int>(index % columns) * (side + 8) + 4,
                                  top + static_cast<int>(index / columns) * (side + 8) + 4,
                                  InformationAreaImageProvider::Draw(QString::fromLatin1(layer), side));
            }
        }
    }
    // Ends the painting before the sheet is saved, so that the file is written from a finished
    // image.
    painter.end();
    // A name the area never composes shows nothing, at the size asked for.
    const QImage unknown = provider.requestImage("Frame_Portrait_Sideways", nullptr, QSize(40, 40));
    // The size is checked along with the blankness, because an image of no size at all would pass
    // the second test.
    EXPECT_EQ(unknown.size(), QSize(40, 40));
    EXPECT_TRUE(IsBlank(unknown));
    // Saving an image does not create missing folders, so the folder is made first. It is no error
    // if it already exists.
    QDir().mkpath(LUMETRA_UI_SHOTS_DIR);
    EXPECT_TRUE(sheet.save(QString::fromStdString(
        (std::filesystem::path(LUMETRA_UI_SHOTS_DIR) / "InformationAreaLayers.png").string())));
}

// The settings window over a test printer, as SettingsWindowUiTest opens it.
class InformationAreaUiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host.Load(error)) << error;
        // The values go to the fields in their declared order. The host fills three of the roles,
        // the dialogs are the scripted ones, and one service is left out.
        ViewModels::SettingsWindowServices::Process() = {&scheduler, &host, &dialogs, &host, nullptr, &host};
    }
    void TearDown() override
    {
        // The services point at members of this fixture, which are destroyed after this function,
        // so they are taken out first.
        ViewModels::SettingsWindowServices::Process() = {};
        Models::ServiceLocator::Reset();
        // The empty function removes the registrations that the test installed, so a later test
        // does not build its services from them.
        Models::ServiceLocator::SetConfigureServices({});
        Models::PrintTicket::GetInstance().Reset();
    }

    static ActivationArgs SettingsArguments(const std::string& uri, const std::string& name)
    {
        // The arguments pass through the program's real command-line parser. The list merely
        // borrows the characters of the two strings, which is enough because parsing ends inside
        // this function.
        const std::vector<const char*> argv = {"lumetra",   "settings",       "--printer",
                                               uri.c_str(), "--printer-name", name.c_str()};
        auto parsed = ParseCommandLine(argv);
        EXPECT_TRUE(std::holds_alternative<ActivationArgs>(parsed));
        // If parsing gave something else than arguments, the check above records it and this
        // access then throws.
        auto args = std::get<ActivationArgs>(parsed);
        // An empty optional is the good result here: a value would mean that the name could not be
        // settled.
        EXPECT_EQ(ResolvePrinterName(args), std::nullopt);
        return args;
    }

    // Null while no page is shown, so callers that poll have to test it before using it.
    QQuickItem* Page() const { return qobject_cast<QQuickItem*>(host.CurrentPage()); }

    // Declared first, so the temporary data folder is in place before the other members are made
    // and remains until they are gone.
    Testing::ScopedDataHome home;
    Testing::ScriptedDialogService dialogs;
    ShellHost host;
    QtScheduler scheduler{&host};
    // Comes last because it is built from the host and the scheduler, and so it is also the first
    // to go.
    App app{host, host, scheduler};
};

std::string IconSources(const InformationAreaViewModel& area)
{
    std::string joined;
    for (const auto* image : area.InformationAreaIconImages()) {
        // Joins the sources of the layers into one string, so a test can search for a part of a
        // name without knowing which layer carries it.
        joined += image->Source() + " ";
    }
    return joined;
}

const ViewModels::InformationFeatureOptionItem* Line(const InformationAreaViewModel& area, const std::string& feature)
{
    for (const auto* group : area.InformationAreaItems()) {
        for (const auto* line : group->FeatureOptionItem()) {
            // The first line with this feature name is returned, whichever group it is in. The
            // area keeps the line; the caller gets a pointer to look through, or null when the
            // feature is not listed.
            if (line->FeatureNodeName() == feature) {
                return line;
            }
        }
    }
    return nullptr;
}

TEST_F(InformationAreaUiTest, TheAreaFillsItsGroupsAndFollowsTheWindowsChanges)
{
    // The three printers take turns in the same host and app, so each round has to replace the
    // services and the session of the one before.
    for (const char* profile : {"letter-colour-laser", "a4-mono-laser", "photo-inkjet-borderless"}) {
        SCOPED_TRACE(profile);
        Testing::TestPrinter printer(Testing::TestPrinter::OwnProfile(profile));
        const std::string name = std::string("Area ") + profile;
        std::ostringstream errors;
        // Runs the print support extension for the printer before a session is started on it. The
        // command answers 0 on success; otherwise its error text is shown.
        ASSERT_EQ(Platform::Hosts::RunExtensionCommand(
                      {"--printer", printer.Uri(), "--printer-name", name},
                      [] { return std::make_shared<Tasks::PrintSupportExtensionBackGroundTask>(); }, errors),
                  0)
            << errors.str();
        const ActivationArgs args = SettingsArguments(printer.Uri(), name);
        // Drops the service instances of the previous printer before the registrations are set
        // again, so this round gets view models of its own.
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices(&Models::ConfigureServices);
        // The session is started before the app is activated, so the page finds the printer's data
        // when it is made. An empty result means success.
        ASSERT_EQ(Models::StartSettingsSession(args.PrinterUri, args.PrinterName, args.TicketFile), std::nullopt);
        // The activation is not waited for as such. The loop below runs the event loop until the
        // settings page and the window are there.
        Base::Forget(app.OnActivated(args), "test");
        ASSERT_TRUE(WaitFor([&] {
            return Page() != nullptr && Page()->objectName() == "SettingsActivatedMainPage" &&
                   host.Window()->isVisible();
        }));
        QQuickWindow* window = host.Window();
        host.TryResizeView({900, 700});
        ASSERT_TRUE(WaitFor([&] { return window->isExposed(); }));

        // The window shows the area's page in its frame, filled once.
        QQuickItem* page = nullptr;
        // The search is repeated and its result stored until the page turns up, because the frame
        // loads its content after the main page.
        ASSERT_TRUE(WaitFor([&] { return (page = FindItem(Page(), "InformationArea")) != nullptr; }));
        auto* area = qobject_cast<InformationAreaViewModel*>(page->property("vm").value<QObject*>());
        ASSERT_TRUE(area);
        ASSERT_EQ(area->InformationAreaItems().size(), 16u);
        const auto& table = area->GroupTable();
        for (std::size_t index = 0; index < table.size(); ++index) {
            // The groups must come in the order of the table, not merely in the same number.
            EXPECT_EQ(area->InformationAreaItems()[index]->GroupName(), table[index].first);
        }
        const auto* mediaSize = area->InformationAreaItems().front();
        EXPECT_FALSE(mediaSize->HeaderName().empty());
        EXPECT_TRUE(WaitFor([&] { return mediaSize->IsVisible(); }));
        EXPECT_EQ(area->InformationAreaItems().back()->HeaderName(),
                  Tasks::Shared::Localization::GetInstance().LoadString("Title", "OtherSettingPage"));
        // Stops here if the line is missing, because the copies check further down uses it without
        // another test.
        ASSERT_NE(Line(*area, "JobCopiesAllDocuments"), nullptr);
        EXPECT_NE(IconSources(*area).find("ms-appx:///Assets/InformationArea/"), std::string::npos);
        QQuickItem* button = FindItem(page, "AddProfileButton");
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
        // Its help is the profile page's: what a profile keeps and the settings
        // it does not, each of those on a bold line.
        const std::string help = button->property("helpText").toString().toStdString();
        for (const auto& [map, key] : std::vector<std::pair<const char*, const char*>>{
                 {"Help", "AddProfile1"}, {"Help", "AddProfile2"}, {"Help", "AddProfile3"},
                 {"JobPasscode", "JobPasscode"}, {"PageOrientation", "PageOrientation"}}) {
            EXPECT_NE(help.find(Base::LoadString(map, key)), std::string::npos) << map << "/" << key;
        }
        // The settings that a profile leaves out are listed with a dash in bold, so the markup is
        // checked together with the text.
        EXPECT_NE(help.find("<b>- " + Base::LoadString("JobPasscode", "JobPasscode") + "</b>"), std::string::npos)
            << help;
        EXPECT_NE(help.find("<br"), std::string::npos) << "the lines are broken";
        // The watermark and the header and footer are listed under the texts of
        // their check boxes, shown once they are switched on.
        for (auto* check : std::vector<ViewModels::OptionCheckBoxViewModel*>{
                 Models::ServiceLocator::Instance().GetService<ViewModels::WatermarkViewModel>(),
                 Models::ServiceLocator::Instance().GetService<ViewModels::HeaderFooterViewModel>()}) {
            // Tested from left to right, so a missing view model or model ends the test before the
            // support flag is read.
            ASSERT_TRUE(check && check->Model() && check->Model()->SupportFeature);
            // Follows what a user's click does: the state changes first, and then the click
            // handler passes the change on.
            check->SetIsChecked(true);
            check->CheckBoxClicked();
        }
        for (const auto& [group, check] : std::vector<std::pair<const char*, ViewModels::OptionCheckBoxViewModel*>>{
                 {"Watermark", Models::ServiceLocator::Instance().GetService<ViewModels::WatermarkViewModel>()},
                 {"HeaderFooter",
                  Models::ServiceLocator::Instance().GetService<ViewModels::HeaderFooterViewModel>()}}) {
            SCOPED_TRACE(group);
            QQuickItem* heading = FindItem(page, (std::string("InformationAreaHeading_") + group).c_str());
            ASSERT_TRUE(heading);
            // Checked before the comparison, since two empty texts would be equal and prove
            // nothing.
            EXPECT_FALSE(check->Content().isEmpty());
            EXPECT_EQ(heading->property("text").toString(), check->Content());
            EXPECT_TRUE(WaitFor([&] { return heading->isVisible(); }));
        }
        ASSERT_TRUE(FindItem(page, "InformationAreaPreviewImage"));
        // Focus on the panel's scroll viewer itself stays there.
        QQuickItem* scrollViewer = button->parentItem();
        // Climbs from the button to the scroll view around it. The class is asked for by name
        // because Qt does not offer this type in its public headers.
        while (scrollViewer != nullptr && !scrollViewer->inherits("QQuickScrollView")) {
            scrollViewer = scrollViewer->parentItem();
        }
        ASSERT_TRUE(scrollViewer);
        scrollViewer->forceActiveFocus();
        EXPECT_EQ(window->activeFocusItem(), scrollViewer);

        // A changed option reaches the area over the bus: the orientation turns
        // the picture, the copies change their line.
        QQuickItem* frame = FindItem(Page(), "PrintSettingFrame");
        // The frame shows its page some time after the window is there, so the controls cannot be
        // taken from it right away.
        ASSERT_TRUE(WaitFor([&] { return frame->property("currentItem").value<QObject*>() != nullptr; }));
        auto* controls = qobject_cast<QQuickItem*>(frame->property("currentItem").value<QObject*>());
        ASSERT_TRUE(controls);
        QQuickItem* landscape = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (landscape = FindItem(controls, "LandscapeRadioButton")) != nullptr; }));
        // A button that is hidden or disabled would ignore the click, so the test waits for both
        // conditions.
        ASSERT_TRUE(WaitFor([&] { return landscape->isVisible() && landscape->isEnabled(); }));
        ASSERT_TRUE(Lumetra::Testing::MouseClick(landscape, Lumetra::Testing::FromLeft(10)));
        // The part searched for occurs in landscape layers such as _Landscape_Mono_2in1T and in no
        // portrait one.
        EXPECT_TRUE(WaitFor([&] { return IconSources(*area).find("_Landscape_") != std::string::npos; }))
            << IconSources(*area);

        const auto* copies = Line(*area, "JobCopiesAllDocuments");
        // Kept as a copy, because the line object itself is updated in place and would otherwise
        // be compared with itself.
        const std::string before = copies->DisplayText();
        QQuickItem* copiesBox = FindItem(controls, "CopiesNumberBox");
        ASSERT_TRUE(copiesBox);
        // Key events go to the item that has the focus, so the box is given it before the key is
        // sent. Up then raises the number of copies.
        copiesBox->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Up);
        EXPECT_TRUE(WaitFor([&] { return copies->DisplayText() != before; })) << before;
        EXPECT_TRUE(copies->IsVisible());

        // The picture's layers are drawn; the area is looked at.
        QQuickItem* preview = FindItem(page, "InformationAreaPreviewImage");
        // The test for an empty list is needed because all_of is true for no elements, and the
        // picture would count as loaded before it had any layers.
        EXPECT_TRUE(WaitFor([&] {
            const auto images = preview->childItems();
            return !images.isEmpty() && std::all_of(images.begin(), images.end(), [](QQuickItem* image) {
                return image->property("status").toInt() != 2; // Image.Loading
            });
        }));
        Testing::SaveShot(window, std::string("InformationArea-") + profile);

        // The area and its view model go with the settings window.
        QPointer<QObject> viewModel = area;
        ActivationArgs info;
        info.Kind = ActivationKind::Other;
        // Leaves the settings page for another one, which has to release the area.
        host.NavigateCurrentFrame("AppInfo", info, false);
        // The deletion may take a turn of the event loop, so it is awaited. It also has to be over
        // before the next round resets the services.
        EXPECT_TRUE(WaitFor([&] { return viewModel.isNull(); })) << "the area's view model is still alive";
    }
}

} // namespace
} // namespace Lumetra::App
