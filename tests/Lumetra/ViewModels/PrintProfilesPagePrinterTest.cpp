// The Print Profiles tab's view models over the sessions of the project's
// printers: the entries listed and ticked, a preset applied to the option view
// models, the fall-back to the manual entry, and user profiles added, edited
// and deleted through the page and the entries' commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/HeaderFooterOptionViewModels.h"
#include "Lumetra/ViewModels/PrintProfileItem.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/SettingPagesSupport.h"
#include "Lumetra/ViewModels/UserDefinedColorViewModels.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::ViewModels {
namespace {

namespace fs = std::filesystem;
using Testing::TestPrinter;

// The tests keep their YAML files in a "yaml" folder below this one and delete that folder before
// and after use.
fs::path Local()
{
    return Platform::Storage::AppData::LocalFolder();
}

// Gives null when the entry is not the tab's own item type, so callers assert on it. The pointer
// does not own the entry; it is good only while something else, such as the page's list, holds it.
PrintProfileItem* Item(const Models::PrintProfiles::Entry& entry)
{
    return dynamic_cast<PrintProfileItem*>(entry.get());
}

// Each test runs once per printer profile, on a page built over that printer's started option view
// models and a fresh copy of the packaged profile files. Actions on the page or its entries leave
// work with the manual scheduler, and the tests call RunAll before they look at the outcome. Since
// printers differ in presets and features, the tests compare against counts and values read at run
// time rather than fixed ones.
class PrintProfilesPagePrinterTest : public ::testing::TestWithParam<fs::path>
{
  protected:
    void SetUp() override
    {
        // Starting from an empty folder keeps profiles that an earlier test added out of this
        // one's list.
        fs::remove_all(Local() / "yaml");
        fs::create_directories(Local() / "yaml");
        for (const char* name : {"InkjetPrintProfiles.yml", "ColorLaserPrintProfiles.yml", "MonoLaserPrintProfiles.yml"}) {
            fs::copy_file(Platform::Storage::AppData::PackageFolder() / "Assets" / "Yaml" / name,
                          Local() / "yaml" / name);
        }
        // The profile files must be in place by now, and the page comes last because it is built
        // over the view models in Started.
        settings = std::make_unique<Testing::StartedSettings>(GetParam());
        // The process-wide services point at members of this fixture, in the order the struct
        // lists them. TearDown empties the struct again, so no pointer outlives the test.
        SettingsWindowServices::Process() = {&scheduler, &window, &dialogs, &lifetime, &launcher, &uris, &pickers};
        page = std::make_unique<PrintProfilesSettingPageViewModel>(settings->Started);
        ASSERT_TRUE(page->Model);
    }
    void TearDown() override
    {
        // The page goes first because it was built over the view models of settings, which
        // therefore have to outlive it.
        page.reset();
        SettingsWindowServices::Process() = {};
        settings.reset();
        fs::remove_all(Local() / "yaml");
    }

    // Returns the first ticked entry, or null when none is. It would not notice a second tick; the
    // preset test counts the ticks for that.
    PrintProfileItem* Ticked() const
    {
        for (const auto& entry : page->PrintProfiles()) {
            if (entry->IsChecked()) {
                return Item(entry);
            }
        }
        return nullptr;
    }
    // Null means the list has no entry of that ID, which is how the delete test sees that a
    // profile is gone.
    PrintProfileItem* ById(std::int32_t id) const
    {
        for (const auto& entry : page->PrintProfiles()) {
            if (entry->ID == id) {
                return Item(entry);
            }
        }
        return nullptr;
    }
    // Reads the profile ID out of the ticket itself, so the tests can hold it against the model's
    // SettingID. A missing parameter or one without a value gives -1.
    std::int32_t TicketProfileId() const
    {
        const auto initializer = Models::PrintTicket::GetInstance().GetParamInitializer(
            "PagePrintProfileSelectID", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA);
        return initializer && initializer->Value() ? initializer->Value()->GetValueAsInteger() : -1;
    }

    std::unique_ptr<Testing::StartedSettings> settings;
    std::unique_ptr<PrintProfilesSettingPageViewModel> page;
    // Posted work waits here until a test calls RunAll, so a test decides when an action is
    // carried through.
    Testing::ManualScheduler scheduler;
    Testing::FakeWindowService window;
    Testing::ScriptedDialogService dialogs;
    Testing::RecordingAppLifetime lifetime;
    Testing::RecordingLauncher launcher;
    Testing::RecordingUriLauncher uris;
    Testing::FakePickerService pickers;
};

TEST_P(PrintProfilesPagePrinterTest, APresetTickedIsAppliedAndChangingNUpTicksTheManualEntry)
{
    const auto& entries = page->PrintProfiles();
    ASSERT_GE(entries.size(), 2U) << "the manual entry and the printer's presets";
    EXPECT_TRUE(entries.front()->IsManualSetting());
    // Exactly one tick must exist before anything is selected; the later checks through Ticked
    // rely on there being no second one.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e->IsChecked(); }), 1);
    for (const auto& entry : entries) {
        ASSERT_TRUE(Item(entry)) << "every entry is the tab's item view model";
    }
    // The list handed out as objects must have one element for each entry; the cast only brings
    // the two size types together.
    EXPECT_EQ(page->PrintProfileObjects().size(), static_cast<qsizetype>(entries.size()));

    // The first preset that keeps a pages-per-sheet value.
    PrintProfileItem* preset = nullptr;
    // IsProfile leaves out the manual entry and IsUser the user's own profiles. The
    // pages-per-sheet key is required because the second half of the test moves that very setting
    // away from the preset.
    for (const auto& entry : entries) {
        if (entry->IsProfile() && !Item(entry)->IsUser() &&
            entry->PrintProfileInfo.SettingInfos.find("JobNUpAllDocumentsContiguously") !=
                entry->PrintProfileInfo.SettingInfos.end()) {
            preset = Item(entry);
            break;
        }
    }
    ASSERT_TRUE(preset) << "the presets keep their pages per sheet";
    preset->ItemSelected();
    scheduler.RunAll();

    EXPECT_EQ(Ticked(), preset);
    EXPECT_FALSE(Item(entries.front())->IsNotGrayOutImage()) << "the manual entry greys while another is ticked";
    // The tick, the list model and the ticket each hold the selection, and all of them must name
    // the same profile.
    EXPECT_EQ(page->Model->SettingID, preset->ID);
    EXPECT_EQ(TicketProfileId(), preset->ID);
    // The preset's choices that the printer offers are in force.
    for (const char* keyword : {"PageOutputQuality", "PageMediaType"}) {
        const auto stored = preset->PrintProfileInfo.SettingInfos.find(keyword);
        // A preset need not store both keywords, so one it lacks is passed over.
        if (stored == preset->PrintProfileInfo.SettingInfos.end()) {
            continue;
        }
        // Only a selection view model that answers to the keyword, whose feature is supported and
        // whose printer offers the stored option, is compared. The others are skipped, because a
        // preset may name a choice this printer does not have.
        for (auto* viewModel : settings->Started) {
            auto* selection = dynamic_cast<Base::ViewModel::BaseSelectionViewModel*>(viewModel);
            if (selection == nullptr || !viewModel->IsApplicableViewModel(keyword) ||
                !selection->SelectionModel()->SupportFeature ||
                !selection->SelectionModel()->FindOption(stored->second)) {
                continue;
            }
            ASSERT_TRUE(selection->SelectionModel()->SelectedOption);
            EXPECT_EQ(selection->SelectionModel()->SelectedOption->Name(), stored->second) << keyword;
        }
    }

    // Ticking it again applies nothing: the profile is in force already.
    preset->ItemSelected();
    scheduler.RunAll();
    EXPECT_EQ(Ticked(), preset);

    auto* multiple = Testing::Shared<Models::MultiplePage>();
    ASSERT_TRUE(multiple);
    // The preset checks above have already run for such a printer; only the fall-back to the
    // manual entry is skipped.
    if (!multiple->SupportFeature) {
        GTEST_SKIP() << "no pages per sheet on this printer";
    }
    const auto stored = preset->PrintProfileInfo.SettingInfos.find("JobNUpAllDocumentsContiguously")->second;
    // The stored value is turned into an option name to compare with. When the part before the
    // comma is "1", the name is "Normal"; a value that begins with 4 gives "4in1".
    const std::string kept = stored.substr(0, stored.find(',')) == "1" ? "Normal" : stored.substr(0, 1) + "in1";
    std::optional<Base::Model::LocalizedPrintTicketOption> other;
    // Any option under another name will do, since the test only needs a real change away from the
    // preset.
    for (const auto& option : multiple->Options()) {
        if (option.Name() != kept) {
            other = option;
            break;
        }
    }
    ASSERT_TRUE(other);
    // The change is made on the model and not through the page, so the page has to learn of it by
    // itself and move the tick once the scheduler has run.
    multiple->SetOption(std::any(*other));
    scheduler.RunAll();
    EXPECT_TRUE(Ticked() && Ticked()->IsManualSetting()) << "N-up moved away from the preset";
    EXPECT_TRUE(Item(entries.front())->IsNotGrayOutImage());
}

TEST_P(PrintProfilesPagePrinterTest, UserProfilesAreAddedEditedAndDeletedThroughThePageAndTheirCommands)
{
    // The number of presets differs between printers, so the later sizes are measured against this
    // one.
    const std::size_t before = page->PrintProfiles().size();
    const int usersBefore = page->GetUserProfileNum();
    auto added = page->AddPrintProfileYaml("Mine", PrintProfilesSettingPageViewModel::DefaultProfileIcon);
    scheduler.RunAll();
    // The add finishes only through the scheduler, so completion is asserted before Get is called.
    ASSERT_TRUE(added.IsCompleted());
    added.Get();
    ASSERT_EQ(page->PrintProfiles().size(), before + 1);
    // A new profile is placed right behind the manual entry, which keeps index 0.
    auto* mine = Item(page->PrintProfiles()[1]);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->DisplayName(), "Mine");
    EXPECT_TRUE(mine->IsChecked());
    EXPECT_TRUE(mine->IsUser());
    EXPECT_TRUE(mine->IsDropDownButtonVisible());
    EXPECT_EQ(page->GetUserProfileNum(), usersBefore + 1);
    EXPECT_EQ(page->Model->SettingID, mine->ID);
    EXPECT_EQ(TicketProfileId(), mine->ID);
    // The ID is copied because it is still needed after the delete, when the entry behind mine has
    // left the page's list and must not be read.
    const std::int32_t id = mine->ID;

    // Edit: the dialog fills the process-wide title state, Save stores it trimmed.
    page->OpenTitleDialog("Edit", id);
    EXPECT_EQ(PrintProfilesSettingPageViewModel::ProfileTitleText(), "Mine");
    PrintProfilesSettingPageViewModel::PrintProfilesTitleTextChanging("  Renamed  ");
    // The answer is queued before the button is pressed, so it is waiting when the dialog asks.
    dialogs.Answers.push_back(Base::ContentDialogResult::Primary);
    auto edited = mine->EditButtonClicked();
    scheduler.RunAll();
    ASSERT_TRUE(edited.IsCompleted());
    EXPECT_EQ(mine->DisplayName(), "Renamed");
    // The entry's caption and the stored profile are separate, so both must have taken the new
    // title.
    EXPECT_EQ(page->Model->GetPrintProfileYaml(id).Title, "Renamed");

    // A cancelled delete changes nothing; a confirmed one removes the profile.
    dialogs.Answers.push_back(Base::ContentDialogResult::None);
    mine->DeleteButtonClicked();
    scheduler.RunAll();
    EXPECT_TRUE(ById(id));
    dialogs.Answers.push_back(Base::ContentDialogResult::Primary);
    mine->DeleteButtonClicked();
    scheduler.RunAll();
    EXPECT_FALSE(ById(id)) << "the page follows the list model";
    EXPECT_EQ(page->PrintProfiles().size(), before);
    // Deleting the ticked profile must not leave the page without a tick; the manual entry at the
    // front takes over.
    EXPECT_EQ(Ticked(), Item(page->PrintProfiles().front())) << "the first entry is ticked again";
    // The request carries the warning kind and the profile's title. "Renamed" in it shows that the
    // dialog uses the edited title, and the count of 2 stands for the cancelled and the confirmed
    // delete.
    const std::string deleteRequest = "UserDefinedWarning:" + std::to_string(UserDefinedProfileDelete) + ":Renamed";
    EXPECT_EQ(std::count(dialogs.Requests.begin(), dialogs.Requests.end(), deleteRequest), 2);
    // The profile file no longer holds it.
    Models::PrintProfiles reloaded;
    EXPECT_FALSE(std::any_of(reloaded.PrintProfilesList.begin(), reloaded.PrintProfilesList.end(),
                             [&](const auto& entry) { return entry->ID == id; }));
}

TEST_P(PrintProfilesPagePrinterTest, TheCheckBoxTheWidthsAndLeavingTheTab)
{
    // The starting state is read and not assumed. The first press must turn it over and the second
    // must bring it back, in the model as well as in the check box.
    const bool first = page->SelectStandardTabToPrintProfileTabCheckBoxIsChecked();
    page->NoticeCheckBoxkeyDown(Base::ViewModel::VirtualKey::Space, "");
    EXPECT_EQ(page->Model->AlwaysShowPrintProfileTabFirst, !first);
    page->NoticeCheckBoxkeyDown(Base::ViewModel::VirtualKey::Space, "");
    EXPECT_EQ(page->SelectStandardTabToPrintProfileTabCheckBoxIsChecked(), first);
    EXPECT_EQ(page->Model->AlwaysShowPrintProfileTabFirst, first);

    window.Bounds = {1504, 800};
    page->ChangeWindowWidth();
    auto* entry = Item(page->PrintProfiles().front());
    // The page passes the window's width on to its entries. At 1504 the button is 514 wide and its
    // text 449; at 752, half of that, the button is 257 and the text 192. The text stays 65
    // narrower than the button both times.
    EXPECT_DOUBLE_EQ(entry->ToggleButtonWidth(), 514);
    EXPECT_DOUBLE_EQ(entry->ToggleButtonTextWidth(), 449);
    entry->ChangeToggleButtonWidthFor(752);
    EXPECT_DOUBLE_EQ(entry->ToggleButtonWidth(), 257);
    EXPECT_DOUBLE_EQ(entry->ToggleButtonTextWidth(), 192);

    // Once the tab is left, its entries no longer reach it.
    Testing::PageMoveRecorder moves;
    page->MoveDetailSettingPage("BasicSettingPage");
    auto* preset = Item(page->PrintProfiles().back());
    // The selection is read after the tab was left and before the entry is pressed, so a
    // difference later can only come from the press.
    const auto tickedBefore = page->Model->GetSelectedItemID();
    preset->ItemSelected();
    // Running the scheduler gives a late reaction its chance to show; without it the check below
    // could pass too early.
    scheduler.RunAll();
    EXPECT_EQ(page->Model->GetSelectedItemID(), tickedBefore);
}

// A settings map applied to a colour laser's window whose colour file is given:
// what the background colour and the identification's own name become.
class AppliedSettingsMap
{
  public:
    explicit AppliedSettingsMap(const std::vector<Tasks::Shared::CustomDefinedColorYamlItem>& colours)
    {
        // The colour file has to be written before the session starts, so that the window comes up
        // with these colours and not with those of an earlier case.
        fs::remove_all(Local() / "yaml");
        fs::create_directories(Local() / "yaml");
        Tasks::Shared::UserDefinedColorYamlFile file;
        file.Colors = colours;
        Models::YamlFileUiUtil::SaveYamlContentFromPath(
            Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedColorYamlFile.yml"), file);
        settings = std::make_unique<Testing::StartedSettings>(TestPrinter::OwnProfile("letter-colour-laser"));
        // The header and footer page's members, started as the window starts
        // its members.
        const std::vector<Base::ViewModel::IViewModel*> headerFooter = {
            Testing::Shared<UserDefinedColorViewModel>(), Testing::Shared<HeaderFooterBackgroudColorViewModel>(),
            Testing::Shared<IDPrintViewModel>(), Testing::Shared<IDPrintCustomNameViewModel>()};
        // The notices go out in two rounds: every member has been navigated to before the first
        // one hears that all feature models are set.
        for (auto* member : headerFooter) {
            member->NoticeOnNavigatedTo();
        }
        for (auto* member : headerFooter) {
            member->NoticeAllFeatureModelSet();
        }
        // Works on a copy, so Started stays as the session made it. The added members let the page
        // reach the header and footer settings that the tests apply.
        auto members = settings->Started;
        members.insert(members.end(), headerFooter.begin(), headerFooter.end());
        page = std::make_unique<PrintProfilesSettingPageViewModel>(members);
    }
    // Takes things down in the reverse order of the constructor: the page before the session whose
    // view models it was given, and the files last.
    ~AppliedSettingsMap()
    {
        page.reset();
        settings.reset();
        fs::remove_all(Local() / "yaml");
    }

    std::unique_ptr<Testing::StartedSettings> settings;
    std::unique_ptr<PrintProfilesSettingPageViewModel> page;
};

// A colour without a language key gets DeleteFlag 1, one with a key gets 0. Colour("Blue", 255) is
// therefore flagged, while Colour("White", 0xFFFFFF, "White") is not.
Tasks::Shared::CustomDefinedColorYamlItem Colour(const std::string& name, std::int32_t value,
                                                 const std::string& langKey = {})
{
    Tasks::Shared::CustomDefinedColorYamlItem item;
    item.ColorName = name;
    item.ColorInt = value;
    item.DeleteFlag = langKey.empty() ? 1 : 0;
    item.LangKey = langKey;
    return item;
}

// A background colour the list lacks falls back to the white sample, or, with
// no white, to the last colour; the fall-back rule compares with the same one.
TEST(PrintProfilesApplyPrinterTest, UnknownBackgroundColourFallsBackToWhiteElseTheLast)
{
    struct Row
    {
        const char* Case;
        std::vector<Tasks::Shared::CustomDefinedColorYamlItem> Colours;
        const char* Expected;
    };
    // The first case puts white in the middle, so a rule that simply took the first or the last
    // colour would fail it.
    const std::vector<Row> rows = {
        {"with white", {Colour("Black", 0, "Black"), Colour("White", 0xFFFFFF, "White"), Colour("Blue", 255)},
         "White"},
        {"without white", {Colour("Black", 0, "Black"), Colour("Blue", 255), Colour("Red", 0xFF0000)}, "Red"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        // Each case gets a window of its own, whose destructor clears the folder before the next
        // one writes its colours.
        AppliedSettingsMap window(row.Colours);
        auto* background = Testing::Shared<Models::HeaderFooterBackgroudColor>();
        ASSERT_TRUE(background && background->SupportFeature);
        // As many options as colours in the file shows that the list comes from this row's file,
        // so the last option really is the row's last colour.
        ASSERT_EQ(background->Options().size(), row.Colours.size());
        window.page->SetPrintTicketOption({{"PageBackgroudColor", "NoSuchColour"}});
        ASSERT_TRUE(background->SelectedOption);
        EXPECT_EQ(background->SelectedOption->Name(), row.Expected);
        // Asked directly, the rule must give the same colour that the applied map has just
        // selected.
        const auto fallback = PrintProfilesSettingPageViewModel::GetColorOrLastOption(*background);
        ASSERT_TRUE(fallback);
        EXPECT_EQ(fallback->Name(), row.Expected);
    }
}

// An imported settings map (it carries the copies) hands the identification's
// own name over as an import: a name longer than the box takes is cut to its
// length; a profile's name is taken as it is.
TEST(PrintProfilesApplyPrinterTest, ImportedCustomNameIsCutToTheBoxLength)
{
    AppliedSettingsMap window({Colour("White", 0xFFFFFF, "White")});
    auto* name = Testing::Shared<Models::IDPrintCustomName>();
    ASSERT_TRUE(name && name->SupportFeature);
    // The limit is asserted first, so that the 300 characters below are known to be too long.
    ASSERT_EQ(name->MaxLength, 256);
    const std::string longName(300, 'n');
    window.page->SetPrintTicketOption(
        {{"JobCopiesAllDocuments", "1"}, {"PageIDPrint", "Custom"}, {"PageIDPrintCustomName", longName}});
    EXPECT_EQ(name->GetValue(), std::string(256, 'n'));
    // The model's value and the ticket are checked apart, because the ticket holds the name in
    // encoded form. It must be the encoding of the cut name.
    const auto written = Models::PrintTicket::GetInstance().GetParamInitializer(
        "PageIDPrintCustomName", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA);
    ASSERT_TRUE(written && written->Value());
    EXPECT_EQ(written->Value()->GetValueAsString(), Models::PrintTicket::EncodeText(std::string(256, 'n')));

    // This map differs from the one above only by the missing copies, so that key alone decides
    // about the cut: all 300 characters come back.
    window.page->SetPrintTicketOption({{"PageIDPrint", "Custom"}, {"PageIDPrintCustomName", longName}});
    EXPECT_EQ(name->GetValue(), longName) << "a profile is not an import";
}

INSTANTIATE_TEST_SUITE_P(Printers, PrintProfilesPagePrinterTest, ::testing::ValuesIn(TestPrinter::OwnProfiles()),
                         [](const auto& info) {
                             // GoogleTest does not accept hyphens in the name of a parameter, so
                             // "letter-colour-laser" becomes "letter_colour_laser".
                             std::string name = info.param.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace Lumetra::ViewModels
