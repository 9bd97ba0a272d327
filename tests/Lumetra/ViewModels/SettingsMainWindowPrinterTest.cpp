// The settings window's view models over the sessions of real printers, without
// a window: the root page's start-up with the profile preload, the commit paths
// with the conflict dialog, the forms deletion and the app's end, and the tab
// container's tab list and links.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Lumetra/App/SettingsActivatedMainPage.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/QuietViewModel.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/MediaType.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/PrintPreviewViewModel.h"
#include "Lumetra/ViewModels/PrintSettingsViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Capabilities/DeviceFiles.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;
using Base::ViewModel::IViewModel;
using Strings = std::vector<std::string>;
using Testing::TestPrinter;

const std::string& Psk()
{
    return Tasks::PrintSchema::PRINT_TICKET_SCHEMA;
}

std::string TicketOption(const std::string& feature, const std::string& ns = Psk())
{
    // Reads the current ticket of the process-wide instance on each call, so a choice made just
    // before is seen. A missing feature or a feature without a selection gives an empty string.
    const auto found = Models::PrintTicket::GetInstance().Ticket()->GetFeature(feature, ns);
    return found && found->GetSelectedOption() ? found->GetSelectedOption()->Name() : std::string();
}

// A control that still shows an invalid value: Apply asks it to go back.
class InvalidEntryViewModel final : public Testing::QuietViewModel,
                                    public Base::ViewModel::IRegistedValueRestorable
{
  public:
    // Counts the requests to go back, so a test can tell one restore from several.
    int Restored = 0;
    void ChangeRegistedValue() override { ++Restored; }
};

class RecordingRootView final : public App::ISettingsRootView
{
  public:
    Strings Navigations;
    // Starts at -1 so that an information area that was not shown differs from one shown with no
    // controls.
    int InformationAreaControls = -1;
    void NavigateSettingFrame(const std::string& pageClass, const std::string& pageName,
                              std::optional<bool> isBackPage) override
    {
        // One string holds the whole move: class, colon, page name, then < for back, > for forward
        // or nothing when no direction is given. A forward move to GraphicsSettingPage is recorded
        // as GraphicsSettingPage:GraphicsSettingPage>.
        Navigations.push_back(pageClass + ":" + pageName + (isBackPage ? (*isBackPage ? "<" : ">") : ""));
    }
    void ShowInformationArea(const std::vector<IViewModel*>& controls) override
    {
        InformationAreaControls = static_cast<int>(controls.size());
    }
    // Fixed widths stand in for the measuring a real window would do.
    double MeasurePrintQueueName() override { return 120; }
    double MeasureCenterIcon() override { return 16; }
};

// The window's view model over the session of one printer, its option view
// models those of the feature harness (in the window's ranks), the print-preview
// box first and a control with an invalid value.
class HarnessWindow
{
  public:
    // Builds from the bottom up: the session and the printer's identity first, then the option
    // models and the preview, and last the main view model that gets pointers to them. Without a
    // URI the device receives a loopback address, for tests that start no printer.
    HarnessWindow(const fs::path& profile, SettingsWindowServices services, const std::string& uri = {})
        : Name(Testing::PrinterName(profile))
    {
        Session = Testing::OpenSettingsSession(Testing::CapabilitiesOf(profile), Name);
        Models::PrintTicket::GetInstance().IsSettingsLaunched = true;
        Models::PrinterInfo::GetInstance().SetInstance(std::make_shared<Platform::Ipp::IppPrintDevice>(
            uri.empty() ? std::string("ipp://127.0.0.1:9/ipp/print") : uri, Name));
        Harness = std::make_unique<Testing::FeatureHarness>();
        Preview = std::make_unique<PrintPreviewViewModel>();
        PrioritizedViewModels members{{Preview.get(), 0}, {&Invalid, 20}};
        // The rank carries over from one keyword to the next, so it depends on the order of the
        // harness's keywords: 10 at first, 30 from PageSelectedUserDefinedSize on, and 40 from
        // PageReduceSmudgeLevel on. The invalid control sits between them with 20.
        int priority = 10;
        for (const auto& keyword : Harness->Keywords()) {
            // The preview box is already in the list with rank 0 and would otherwise appear twice.
            if (keyword == "JobPrintPreview") {
                continue;
            }
            if (keyword == "PageSelectedUserDefinedSize") {
                priority = 30;
            } else if (keyword == "PageReduceSmudgeLevel") {
                priority = 40;
            }
            members.emplace_back(Harness->ViewModel(keyword), priority);
        }
        // The count is kept here because a test may move the view model out of this object and
        // still has to compare the number of controls shown.
        Members = members.size();
        ViewModel = std::make_unique<SettingActivatedMainPageViewModel>(members, services);
        ViewModel->PrinterName = Name;
        SettingActivatedMainPageState::SetSavePrinterName(Name);
    }
    // Takes things down in the reverse order of building: the main view model holds raw pointers
    // to the preview and the harness's view models, so it goes first. The process-wide ticket,
    // printer and saved name are cleared last, so the next window starts without this printer. If
    // the view model was moved out, resetting the empty pointer does nothing.
    ~HarnessWindow()
    {
        ViewModel.reset();
        Preview.reset();
        Harness.reset();
        Models::PrintTicket::GetInstance().Reset();
        Models::PrinterInfo::GetInstance().Reset();
        SettingActivatedMainPageState::SetSavePrinterName({});
    }

    std::string Name;
    std::shared_ptr<Testing::PrinterSettingsSession> Session;
    std::unique_ptr<Testing::FeatureHarness> Harness;
    std::unique_ptr<PrintPreviewViewModel> Preview;
    // Held by value, and its address goes into the member list, so this object must stay where it
    // was built while the view model lives.
    InvalidEntryViewModel Invalid;
    std::size_t Members = 0;
    std::unique_ptr<SettingActivatedMainPageViewModel> ViewModel;
};

class SettingsMainWindowPrinterTest : public ::testing::TestWithParam<fs::path>
{
  protected:
    void SetUp() override
    {
        // The string source answers with map and key instead of a translation, so expectations can
        // name the resource, as in Title/BasicSettingPage.
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            return std::string(map) + "/" + std::string(key);
        });
        // Points at the doubles of this fixture, which outlive the windows made in the test
        // bodies. No file picker is given, as these tests open none.
        services = {&scheduler, &window, &dialogs, &lifetime, &launcher, &uris};
        window.Bounds = {1280, 800};
    }
    void TearDown() override
    {
        // The string source and the merge flag are process-wide and would otherwise reach the next
        // test.
        Base::SetStringSource(nullptr);
        SettingActivatedMainPageState::SetIsExecuteMergePrintTicket(false);
    }

    Testing::ManualScheduler scheduler;
    Testing::FakeWindowService window;
    Testing::ScriptedDialogService dialogs;
    Testing::RecordingAppLifetime lifetime;
    Testing::RecordingLauncher launcher;
    Testing::RecordingUriLauncher uris;
    SettingsWindowServices services;
};

TEST_P(SettingsMainWindowPrinterTest, TheRootPageStartsTheWindowAndShowsTheFirstTabAfterTheProfilePreload)
{
    HarnessWindow harness(GetParam(), services);
    RecordingRootView view;
    // The page takes the view model over, and harness.ViewModel is null from here on. The page is
    // declared after the harness and so is destroyed first, while the option view models it points
    // to still exist.
    App::SettingsActivatedMainPage page(view, services, std::move(harness.ViewModel));
    auto& viewModel = page.ViewModel();

    auto navigated = page.OnNavigatedToAsync(true);
    EXPECT_TRUE(navigated.IsCompleted()) << "the display half runs in one go";
    EXPECT_TRUE(viewModel.HandlersRegistered());
    // The expected number is the preview, the invalid control and the harness's keywords without
    // JobPrintPreview.
    EXPECT_EQ(view.InformationAreaControls, static_cast<int>(harness.Members));
    auto* checker = Models::ServiceLocator::Instance().GetService<Models::Exclusive>();
    ASSERT_TRUE(checker);
    EXPECT_TRUE(checker->InvalidCombinations.has_value()) << "the constraint checker is set up";
    ASSERT_EQ(viewModel.GetPrintPreviewViewModel(), harness.Preview.get());
    // A printer without the feature has no ticket option to compare the box with.
    if (harness.Preview->Model()->SupportFeature) {
        EXPECT_EQ(harness.Preview->IsChecked(),
                  TicketOption("JobPrintPreview", Models::QvpskNamespace()) == "On");
    }
    EXPECT_TRUE(viewModel.PrintQueueNameText().startsWith(QString::fromStdString(harness.Name)));
    EXPECT_EQ(SettingActivatedMainPageState::SavePrinterName(), harness.Name);
    // The first tab waits for the print-profile store, made on the pool.
    EXPECT_TRUE(view.Navigations.empty());
    EXPECT_FALSE(page.PreloadDone());
    EXPECT_EQ(viewModel.CurrentFramePage(), "PrintSettings");

    // Up to here the background half was merely queued. Running the queue finishes the preload,
    // and the first tab is shown exactly once.
    scheduler.RunAll();
    EXPECT_TRUE(page.PreloadDone());
    EXPECT_EQ(view.Navigations, Strings{"PrintSettings:FirstShowTab"});
    // Every option the printer offers has its choice after the background half.
    for (const auto& keyword : harness.Harness->Keywords()) {
        // A keyword whose model is no selection model gives a null pointer here and is passed
        // over, as are features the printer lacks and those with an empty option list.
        auto* model = dynamic_cast<Base::Model::BaseSelectionModel*>(
            Models::ServiceLocator::GetControlInterfaceService(keyword));
        if (model != nullptr && model->SupportFeature && !model->Options().empty()) {
            EXPECT_TRUE(model->SelectedOption) << keyword;
        }
    }

    // Page moves over the bus reach the frame at once now, with their direction.
    Models::Messenger::GetInstance().Send(Models::MovePageItem("GraphicsSettingPage", false));
    Models::Messenger::GetInstance().Send(Models::MovePageItem("AdvancedSettingPage", true));
    // The list still holds the first navigation. GraphicsSettingPage is a frame page of its own,
    // while AdvancedSettingPage is a tab inside PrintSettings, so the class before the colon
    // differs.
    EXPECT_EQ(view.Navigations,
              (Strings{"PrintSettings:FirstShowTab", "GraphicsSettingPage:GraphicsSettingPage>",
                       "PrintSettings:AdvancedSettingPage<"}));
    // The two widths share the 1280 set in SetUp without a gap: 880 + 400 = 1280.
    EXPECT_DOUBLE_EQ(viewModel.SettingFrameWidth(), 880);
    EXPECT_DOUBLE_EQ(viewModel.InformationAreaWidth(), 400);
}

// The option the printer's rules leave free, other than the one the ticket shows.
std::string OtherOption(Base::Model::BaseSelectionModel& model, const std::string& shown, bool needSource)
{
    // Takes the first name in the model's order that differs from the shown one. With needSource
    // set, options without a source option are passed over as well. An empty result tells the
    // caller there is no alternative.
    for (const auto& name : model.GetOptionNames()) {
        if (name != shown && (!needSource || model.FindOption(name)->SrcOption())) {
            return name;
        }
    }
    return {};
}

// The option as the capabilities name it, with the prefix the ticket declares.
std::string Prefixed(Base::Model::BaseSelectionModel& model, const std::string& option)
{
    const auto entry = model.FindOption(option);
    // The lookup expects the option's namespace to be in the ticket's list. The result has the
    // form psk:Name, which is the form the rule in the device file needs.
    return Models::PrintTicket::GetInstance().NamespaceList().at(entry->XmlNamespace()) + ":" + option;
}

void AddRuleToDeviceFile(const std::string& printerName, const std::string& paper, const std::string& type)
{
    // The rule goes into the device file mapped to this printer, which has to exist already; the
    // probe window's session comes before this call.
    const fs::path path = Tasks::Shared::MappedFileUtil::GetMappedFileName(
        printerName, Tasks::Shared::MappedFileNameReturnType::FullPath);
    auto text = Models::PrintTicket::ReadDeviceFileText(path);
    // A fatal assertion leaves this helper alone, not the test that called it. The test notices a
    // missing rule later, when no conflict is recorded.
    ASSERT_TRUE(text) << path;
    const std::string rule =
        "<psf2:InvalidCombination><psf2:InvalidCombinationEntry psf2:feature=\"psk:PageMediaSize\" "
        "psf2:option=\"" +
        paper +
        "\"/><psf2:InvalidCombinationEntry "
        "psf2:feature=\"psk:PageMediaType\" psf2:option=\"" +
        type + "\"/></psf2:InvalidCombination>";
    // An existing rule list gets the new rule as its last entry. Without a list, one is made just
    // before the closing root tag; that tag must be present, since inserting at npos throws
    // out_of_range.
    const auto end = text->find("</psf2:InvalidCombinations>");
    if (end != std::string::npos) {
        text->insert(end, rule);
    } else {
        text->insert(text->rfind("</psf2:PrintDeviceCapabilities>"),
                     "<psf2:InvalidCombinations>" + rule + "</psf2:InvalidCombinations>");
    }
    // The text was edited in readable form, so it is encoded again before it replaces the file.
    Tasks::WriteDeviceFile(path, Tasks::EncodeCapabilitiesFile(*text));
}

TEST_P(SettingsMainWindowPrinterTest, ApplyRestoresInvalidInputsResolvesTheConflictSavesAndCommits)
{
    // A paper and a media type that may not go together, by a rule added to the
    // printer's own.
    std::string paper;
    std::string type;
    {
        // A first window serves only to find two options that the ticket does not show and to name
        // them with their prefixes. It is gone before the second window opens, which then starts
        // with the rule in the device file.
        HarnessWindow probe(GetParam(), services);
        probe.Harness->Start();
        auto* papers = Testing::FeatureHarness::Model<Models::MediaSize>();
        auto* types = Testing::FeatureHarness::Model<Models::MediaType>();
        paper = OtherOption(*papers, TicketOption("PageMediaSize"), true);
        type = OtherOption(*types, TicketOption("PageMediaType"), false);
        if (paper.empty() || type.empty()) {
            // The skip ends the test before any rule is written, as a conflict needs an
            // alternative on both sides.
            GTEST_SKIP() << "the printer offers one paper or one media type";
        }
        AddRuleToDeviceFile(probe.Name, Prefixed(*papers, paper), Prefixed(*types, type));
    }
    HarnessWindow harness(GetParam(), services);
    auto& viewModel = *harness.ViewModel;
    // There is no root page in this test, so the display half and the move to the first tab are
    // called by hand.
    auto display = viewModel.NoticeOnNavigatedToInitializeForDisplay();
    viewModel.NavigateChange("FirstShowTab", std::nullopt);
    auto* checker = Models::ServiceLocator::Instance().GetService<Models::Exclusive>();

    // The media type is chosen, then the paper without asking yet.
    auto* types = Testing::FeatureHarness::Model<Models::MediaType>();
    // The media type alone breaks nothing in the added rule, because the ticket still shows a
    // paper other than the one named there. The ticket check that follows proves the type was
    // accepted before the conflict is set up.
    types->SetOption(std::any(type));
    ASSERT_EQ(TicketOption("PageMediaType"), type);
    auto paperOption = Testing::FeatureHarness::Model<Models::MediaSize>()->FindOption(paper);
    ASSERT_TRUE(paperOption);
    auto recorded = checker->ResolveInvalidCombinations("PageMediaSize", *paperOption, true);
    ASSERT_FALSE(checker->CurrentInvalidCombinations.empty()) << "the conflict is recorded";
    // Reports the invalid control together with its address, which lets Apply find it and ask it
    // to restore its value.
    Models::Messenger::GetInstance().Send(
        Models::DisableOKApplyButton(false, true, "JobCopiesAllDocuments", &harness.Invalid));
    EXPECT_FALSE(viewModel.ApplyButtonIsEnabled());

    // The user keeps the media type: the second way out.
    dialogs.ConflictAnswers.push_back(1);
    auto apply = viewModel.ApplyButtonClickAsync();
    scheduler.RunAll();
    ASSERT_TRUE(apply.IsCompleted());
    apply.Get();
    EXPECT_EQ(harness.Invalid.Restored, 1);
    // The way out may break another rule of the printer, which is asked about
    // in turn; the first question is Apply's.
    ASSERT_GE(dialogs.ConflictRequests.size(), 1U);
    const auto& methods = dialogs.ConflictRequests[0].Methods;
    ASSERT_GE(methods.size(), 2U);
    EXPECT_EQ(methods[1].FeatureName, "PageMediaType");
    EXPECT_EQ(methods[1].OptionName, type);
    EXPECT_EQ(TicketOption("PageMediaType"), type);
    // The resulting paper is not named, since a further rule may move it on; what counts is that
    // the conflicting one is gone.
    EXPECT_NE(TicketOption("PageMediaSize"), paper);
    EXPECT_TRUE(checker->CurrentInvalidCombinations.empty());

    // The window-only files of the printer, and the ticket in the session.
    for (const char* key : {"JobDuplexBooklet", "OnlyUISettings"}) {
        const fs::path file = Models::YamlFileUiUtil::GetYamlPath(key);
        EXPECT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(file.filename().string(), Platform::Storage::FileNameSafe(harness.Name) +
                                                *Models::YamlFileUiUtil::FileNameOfKey(key));
    }
    // Committed is empty until a ticket is committed, so it has to be asserted before it is
    // dereferenced.
    ASSERT_TRUE(harness.Session->Committed);
    const auto committed = harness.Session->Committed->GetFeature("PageMediaType", Psk());
    ASSERT_TRUE(committed && committed->GetSelectedOption());
    EXPECT_EQ(committed->GetSelectedOption()->Name(), type);
    EXPECT_EQ(lifetime.Exits, 0) << "Apply leaves the window open";
    EXPECT_TRUE(launcher.CommandLines.empty());
}

// The recorded user-defined sizes: one removed, one edited whose name holds a
// quote, one unchanged.
void RecordSizes()
{
    // Both lists are process-wide and this helper appends to the first, so it expects them to be
    // empty at each call. The ids tie them together: 901 is missing from the saved sizes and
    // counts as removed, 902 is marked as changed, and 903 is saved without a change mark.
    auto& recorded = Models::SelectedUserDefinedSize::RecordUserDefinedPaper();
    auto& saved = Models::SelectedUserDefinedSize::SaveUserDefinedPaper();
    int id = 901;
    for (const char* title : {"Removed size", "Edited \"quoted\" size", "Kept size"}) {
        Tasks::Shared::LocalizedPrintTicketOption option(title, false);
        option.ID = id++;
        recorded.push_back(option);
    }
    Tasks::Shared::UserDefinedPaperYamlItem edited;
    edited.Title = "Edited \"quoted\" size";
    edited.IsChange = 1;
    saved[902] = edited;
    Tasks::Shared::UserDefinedPaperYamlItem kept;
    kept.Title = "Kept size";
    saved[903] = kept;
}

TEST_P(SettingsMainWindowPrinterTest, OKDeletesTheChangedFormsCommitsAndEndsCancelCommitsNothing)
{
    {
        HarnessWindow harness(GetParam(), services);
        auto& viewModel = *harness.ViewModel;
        auto display = viewModel.NoticeOnNavigatedToInitializeForDisplay();
        viewModel.NavigateChange("FirstShowTab", std::nullopt);
        RecordSizes();
        auto ok = viewModel.OKButtonClickAsync();
        scheduler.RunAll();
        ASSERT_TRUE(ok.IsCompleted());
        ok.Get();
        ASSERT_EQ(launcher.CommandLines.size(), 1U);
        // Splitting the command line again shows that the quoting holds: the forms argument
        // contains spaces, a comma and quotes and must still come back as one of three arguments.
        const auto arguments = Platform::Process::SplitCommandLine(launcher.CommandLines[0]);
        ASSERT_EQ(arguments.size(), 3U) << launcher.CommandLines[0];
        EXPECT_EQ(arguments[0], "DeleteForms");
        EXPECT_EQ(arguments[1], "/PrinterName=" + Platform::Storage::FileNameSafe(harness.Name));
        // The removed and the edited size are listed by title, in recorded order and separated by
        // a comma. The kept size is left out.
        EXPECT_EQ(arguments[2], "/Forms=Removed size,Edited \"quoted\" size");
        EXPECT_EQ(lifetime.Exits, 1);
        EXPECT_TRUE(harness.Session->Committed);
        EXPECT_TRUE(fs::exists(Models::YamlFileUiUtil::GetYamlPath("OnlyUISettings")));
    }
    // The recorders belong to the fixture and not to the window, so the results of the OK half are
    // cleared before Cancel is tried.
    launcher.CommandLines.clear();
    lifetime.Exits = 0;
    {
        HarnessWindow harness(GetParam(), services);
        // A file from an earlier commit would hide the result, as the last check expects Cancel to
        // leave none. Removing a file that does not exist is no error here.
        fs::remove(Models::YamlFileUiUtil::GetYamlPath("JobDuplexBooklet"));
        auto& viewModel = *harness.ViewModel;
        auto display = viewModel.NoticeOnNavigatedToInitializeForDisplay();
        viewModel.NavigateChange("FirstShowTab", std::nullopt);
        RecordSizes();
        auto cancel = viewModel.CancelButtonClickAsync();
        scheduler.RunAll();
        ASSERT_TRUE(cancel.IsCompleted());
        ASSERT_EQ(launcher.CommandLines.size(), 1U);
        // Cancel still deletes the changed forms and ends the app; what it leaves out is the
        // commit of the ticket.
        EXPECT_EQ(Platform::Process::SplitCommandLine(launcher.CommandLines[0])[2],
                  "/Forms=Removed size,Edited \"quoted\" size");
        EXPECT_EQ(lifetime.Exits, 1);
        EXPECT_FALSE(harness.Session->Committed) << "Cancel commits nothing";
        EXPECT_FALSE(fs::exists(Models::YamlFileUiUtil::GetYamlPath("JobDuplexBooklet")));
    }
}

INSTANTIATE_TEST_SUITE_P(OwnPrinters, SettingsMainWindowPrinterTest,
                         ::testing::Values(TestPrinter::OwnProfile("a4-mono-laser"),
                                           TestPrinter::OwnProfile("letter-colour-laser"),
                                           TestPrinter::OwnProfile("photo-inkjet-borderless")),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so
                             // a4-mono-laser becomes a4_mono_laser.
                             std::string name = info.param.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---- the tab container ----

// An attribute file of a fixture printer with other bins and another model name.
fs::path VariantProfile(const fs::path& folder, const std::string& name, const std::string& sources,
                        const std::string& bins, const std::string& makeAndModel)
{
    std::ifstream base(TestPrinter::OwnProfile("letter-colour-laser"));
    std::ostringstream profile;
    // Copies the profile line by line and rewrites four attributes. The blank at the end of each
    // prefix makes the whole attribute name match, not just its beginning. An attribute the base
    // profile lacks is not added.
    for (std::string line; std::getline(base, line);) {
        if (line.starts_with("ATTR keyword media-source-supported ")) {
            line = "ATTR keyword media-source-supported " + sources;
        } else if (line.starts_with("ATTR keyword output-bin-supported ")) {
            line = "ATTR keyword output-bin-supported " + bins;
        } else if (line.starts_with("ATTR keyword output-bin-default ")) {
            // The default has to be one of the new bins, so the first is taken: a list of
            // mailbox-1 and mailbox-2 gives mailbox-1. With a single bin there is no comma, find
            // returns npos and substr keeps the whole text.
            line = "ATTR keyword output-bin-default " + bins.substr(0, bins.find(','));
        } else if (line.starts_with("ATTR text printer-make-and-model ")) {
            line = "ATTR text printer-make-and-model \"" + makeAndModel + "\"";
        }
        profile << line << "\n";
    }
    const fs::path path = folder / (name + ".conf");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before a printer is started from it.
    std::ofstream(path) << profile.str();
    return path;
}

class SettingsTabContainerPrinterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            return std::string(map) + "/" + std::string(key);
        });
        // The recorders behind these services live as long as the fixture, so a test with several
        // rows has to clear what it has compared.
        services = {&scheduler, &window, &dialogs, &lifetime, &launcher, &uris};
        // The harness registers no Other page, so nothing answers for its tab.
        PrintSettingsViewModel::SetOtherSettingsSupport({});
    }
    void TearDown() override { Base::SetStringSource(nullptr); }

    Testing::ManualScheduler scheduler;
    Testing::FakeWindowService window;
    Testing::ScriptedDialogService dialogs;
    Testing::RecordingAppLifetime lifetime;
    Testing::RecordingLauncher launcher;
    Testing::RecordingUriLauncher uris;
    SettingsWindowServices services;
};

TEST_F(SettingsTabContainerPrinterTest, TheBinTabFollowsThePrintersBinsAndTheLinksCarryTheEncodedModel)
{
    Testing::TemporaryFolder folder("lumetra-tab-variants");
    struct Row
    {
        const char* Name;
        const char* Sources;
        const char* Bins;
        const char* BinTitle; // nothing: no bin tab
    };
    // The automatic source does not count as a choice: one tray and one bin give no tab, a second
    // tray gives the input title, a second bin the output title, and both together the combined
    // one.
    const Row rows[] = {
        {"tabs-none", "\"auto\",\"tray-1\"", "\"face-down\"", nullptr},
        {"tabs-in", "\"auto\",\"tray-1\",\"tray-2\"", "\"face-down\"", "Title/InputBinSettingPage"},
        {"tabs-out", "\"auto\",\"tray-1\"", "\"mailbox-1\",\"mailbox-2\"", "Title/OutputBinSettingPage"},
        {"tabs-both", "\"auto\",\"tray-1\",\"tray-2\"", "\"mailbox-1\",\"mailbox-2\"",
         "Title/InputOutputBinSettingPage"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const fs::path profile =
            VariantProfile(folder.Path(), row.Name, row.Sources, row.Bins, "Lumetra Laser&Co 5 #2");
        TestPrinter printer(profile);
        // The harness is declared after the printer and so ends before it, which keeps the
        // device's address valid for the window's whole life.
        HarnessWindow harness(profile, services, printer.Uri());
        PrintSettingsViewModel tabs(services);
        Strings shown;
        window.Bounds = {1600, 900};
        tabs.NoticeOnNavigatedTo([&](const std::string& page) { shown.push_back(page); },
                                 "AdvancedSettingPage");

        Strings expected = {"BasicSettingPage", "LayoutSettingPage"};
        // The bin tab has the same name in the three rows that show it, and its place is between
        // layout and advanced; the title alone tells which bins it covers.
        if (row.BinTitle != nullptr) {
            expected.push_back("InputOutputBinSettingPage");
        }
        expected.insert(expected.end(),
                        {"AdvancedSettingPage", "PrintProfilesSettingPage", "AppInformationPage"});
        Strings names;
        Strings titles;
        for (const auto& item : tabs.TabItems()) {
            names.push_back(item->Tab);
            titles.push_back(item->DisplayName);
        }
        EXPECT_EQ(names, expected);
        // The position is used only in rows that expect the tab, as it is the end iterator in the
        // row without one.
        const auto bin = std::find(names.begin(), names.end(), "InputOutputBinSettingPage");
        if (row.BinTitle != nullptr) {
            EXPECT_EQ(titles[bin - names.begin()], row.BinTitle);
        }
        EXPECT_EQ(titles.front(), "Title/BasicSettingPage");
        // The profile tab is second to last, before the app information. Its title key differs
        // from its tab name, PrintProfilesSettingPage.
        EXPECT_EQ(titles[names.size() - 2], "Title/PrintProfilesPage");

        // The named tab is selected, alone; the widths of a 1600 window.
        ASSERT_TRUE(tabs.NavViewSelectedItem());
        EXPECT_EQ(tabs.NavViewSelectedItem()->Tab, "AdvancedSettingPage");
        EXPECT_EQ(std::count_if(tabs.TabItems().begin(), tabs.TabItems().end(),
                                [](const auto& item) { return item->IsSelected; }),
                  1);
        // At 1600 the list and the page take 400 + 700 = 1100 and leave 500. That is the same 5/16
        // of the window as the information area's 400 of 1280 in the root page test.
        EXPECT_DOUBLE_EQ(tabs.ListBoxWidth(), 400);
        EXPECT_DOUBLE_EQ(tabs.SettingPageWidth(), 700);

        // The links, with the model name percent-encoded.
        for (const char* link : {"SupportWebsite", "Idealoom", "Other"}) {
            auto open = tabs.WebSiteOpen(link);
            EXPECT_TRUE(open.IsCompleted());
        }
        // Three links are opened but two addresses are expected, so Other launches nothing. The
        // model loses its first word and is put in lower case, then & becomes %26, a blank %20 and
        // # %23: Laser&Co 5 #2 turns into laser%26co%205%20%232.
        EXPECT_EQ(uris.Uris,
                  (Strings{"WebLink/SupportWebSite&device=laser%26co%205%20%232&alias=cs3p2",
                           "WebLink/Idealoom&serial=&prod=laser%26co%205%20%232&bid=0&app=lumetra"}));
        uris.Uris.clear();
    }
}

TEST_F(SettingsTabContainerPrinterTest, ATabChangeShowsItsPageSizesTheListAndTellsTheInformationArea)
{
    const fs::path profile = TestPrinter::OwnProfile("a4-mono-laser");
    HarnessWindow harness(profile, services);
    // Prepares the main view model for the visibility checks below. The tab container is not
    // handed this object, yet its tab changes must show there.
    auto display = harness.ViewModel->NoticeOnNavigatedToInitializeForDisplay();
    PrintSettingsViewModel tabs(services);
    Strings shown;
    struct Row
    {
        double Width;
        const char* Tab;
        double List;
        double Page;
        bool AreaShown;
    };
    // On the app information page the list and page fill the window: 320 + 1280 = 1600 and 250 +
    // 750 = 1000. On other tabs they leave 5/16 of the width free: 1600 - 320 - 780 = 500, and
    // 1000 - 250 - 437.5 = 312.5.
    const Row rows[] = {
        {1600, "AppInformationPage", 320, 1280, false},
        {1600, "LayoutSettingPage", 320, 780, true},
        {1000, "AppInformationPage", 250, 750, false},
        {1000, "BasicSettingPage", 250, 437.5, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Tab) + " at " + std::to_string(row.Width));
        window.Bounds = {row.Width, 800};
        // An empty page name selects the basic tab, so each row starts from the same selection at
        // its own width. The last row then chooses the tab that is already selected.
        tabs.NoticeOnNavigatedTo([&](const std::string& page) { shown.push_back(page); }, "");
        EXPECT_EQ(tabs.NavViewSelectedItem()->Tab, "BasicSettingPage");
        // The result is dereferenced at once, so a row may name only tabs that are present for
        // this printer.
        const auto item = *std::find_if(tabs.TabItems().begin(), tabs.TabItems().end(),
                                        [&](const auto& tab) { return tab->Tab == row.Tab; });
        auto changed = tabs.TabPageChanged(item);
        scheduler.RunAll();
        EXPECT_TRUE(changed.IsCompleted());
        // The pages pile up over the rows and include those shown by the navigation itself, so
        // only the last one belongs to this change.
        EXPECT_EQ(shown.back(), row.Tab);
        EXPECT_DOUBLE_EQ(tabs.ListBoxWidth(), row.List);
        EXPECT_DOUBLE_EQ(tabs.SettingPageWidth(), row.Page);
        EXPECT_EQ(harness.ViewModel->InformationAreaIsVisible(), row.AreaShown);
        EXPECT_EQ(tabs.NavViewSelectedItem(), item);
        EXPECT_EQ(std::count_if(tabs.TabItems().begin(), tabs.TabItems().end(),
                                [](const auto& tab) { return tab->IsSelected; }),
                  1);
    }

    // The first show selects the profile tab when the profile list asks for it.
    Models::ServiceLocator::Instance()
        .GetService<Models::PrintProfiles>()
        ->ChangeAlwaysShowPrintProfileTabFirstCheck(true);
    Models::YamlFileUiUtil::SaveDataToYaml("OnlyUISettings");
    tabs.NoticeOnNavigatedTo([&](const std::string& page) { shown.push_back(page); }, "FirstShowTab");
    EXPECT_EQ(tabs.NavViewSelectedItem()->Tab, "PrintProfilesSettingPage");
    // A name that matches no tab falls back to the basic tab, even though the profile tab was
    // selected before.
    tabs.NoticeOnNavigatedTo([&](const std::string& page) { shown.push_back(page); }, "NoSuchTab");
    EXPECT_EQ(tabs.NavViewSelectedItem()->Tab, "BasicSettingPage");

    // The companion-app banner: not for a printer on "localhost" (counted as
    // USB); closed, it stays closed until the next navigation.
    for (const auto& [uri, visible] : std::vector<std::pair<std::string, bool>>{
             {"ipp://localhost/ipp/print", false}, {"ipp://192.0.2.7/ipp/print", true}}) {
        // The device is replaced in the process-wide printer information, and the navigation that
        // follows decides anew whether the banner is shown.
        Models::PrinterInfo::GetInstance().SetInstance(
            std::make_shared<Platform::Ipp::IppPrintDevice>(uri, "P"));
        tabs.NoticeOnNavigatedTo([](const std::string&) {}, "");
        EXPECT_EQ(tabs.PLRAdVisible(), visible) << uri;
    }
    // The network printer came last in the loop, so the banner is visible here and closing it
    // makes a real difference.
    tabs.ClosePLRAd();
    EXPECT_FALSE(tabs.PLRAdVisible());
    // The banner's button is off while the install dialog is open, and on again
    // after it, also when the dialog could not be shown.
    dialogs.HoldNext = true;
    auto open = tabs.OpenPLRAd();
    EXPECT_FALSE(tabs.CanExecutePLRButton());
    EXPECT_FALSE(tabs.OpenPLRAdCommand()->CanExecute());
    // Releasing the answer resumes the call on the spot, so it is complete without running the
    // scheduler.
    dialogs.Release(Base::ContentDialogResult::None);
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_TRUE(tabs.CanExecutePLRButton());
    auto failed = tabs.OpenPLRAd(); // no answer: the dialog fails
    EXPECT_TRUE(failed.IsCompleted());
    EXPECT_TRUE(tabs.CanExecutePLRButton());
    EXPECT_EQ(dialogs.Requests.size(), 2U) << "the install dialog was asked for each time";
}

} // namespace
} // namespace Lumetra::ViewModels
