#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Doubles/QuietViewModel.h"
#include "Lumetra/Doubles/ScriptedServices.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Support/LogEveryCategory.h"
#include "Lumetra/ViewModels/InformationAreaViewModel.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"

namespace Lumetra::ViewModels {
namespace {

using Models::InformationAreaFeatureOptionUpdate;
using Models::InformationAreaProfileButton;
using Models::Messenger;
using Models::MovePageItem;

// A control of one feature with a heading, or one whose record fails.
class FeatureViewModel final : public Testing::QuietViewModel,
                               public Base::ViewModel::IInformationHeaderSourceViewModel
{
  public:
    FeatureViewModel(std::string feature, std::any option, bool visible, bool fails = false)
        : m_feature(std::move(feature)), m_option(std::move(option)), m_visible(visible), m_fails(fails)
    {
    }
    // Matches one exact feature name, which is how a control is paired with its line in a group.
    bool IsApplicableViewModel(const std::string& featureName) const override { return featureName == m_feature; }
    Base::ViewModel::InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool>) override
    {
        if (m_fails) {
            throw std::runtime_error("no record");
        }
        // The text is derived from the feature name, so a test can tell which control a line came
        // from; the option is passed on with its type unchanged.
        return {m_feature, m_option, m_feature + " text", m_visible};
    }
    std::string GetInformationHeader() override { return m_feature + " heading"; }

  private:
    std::string m_feature;
    std::any m_option;
    bool m_visible;
    bool m_fails;
};

class InformationAreaViewModelTest : public ::testing::Test
{
  protected:
    InformationAreaViewModelTest()
    {
        // Without a ticket the printer counts as a laser, so the picture does not depend on what
        // an earlier test left behind.
        Models::PrintTicket::GetInstance().Reset();
        // Media size pairs a visible line with a hidden one, to show that one visible line is
        // enough to show its group. The collate control throws when asked for its record, and the
        // toner-save option is a bool where the others are strings.
        controls.push_back(std::make_unique<FeatureViewModel>("PageMediaSize", std::string("ISOA4"), true));
        controls.push_back(std::make_unique<FeatureViewModel>("PageBorderless", std::string("None"), false));
        controls.push_back(std::make_unique<FeatureViewModel>("JobCopiesAllDocuments", std::string("1"), false));
        controls.push_back(std::make_unique<FeatureViewModel>("DocumentCollate", std::string(""), false, true));
        controls.push_back(std::make_unique<FeatureViewModel>("PageOrientation", std::string("Landscape"), true));
        controls.push_back(std::make_unique<FeatureViewModel>("JobTonerSaveMode", true, false));
        for (const auto& control : controls) {
            // These are borrowed pointers. Each control sits in its own allocation owned by the
            // controls vector, so the addresses hold even if that vector moves its elements.
            interfaces.push_back(control.get());
        }
    }

    // Throws for an unknown name, which fails the test by itself. The reference points at an item
    // held by the area, so a test can keep it and watch it change as messages arrive.
    const InformationAreaItem& Group(const std::string& name) const
    {
        for (const auto* item : area.InformationAreaItems()) {
            if (item->GroupName() == name) {
                return *item;
            }
        }
        throw std::out_of_range(name);
    }

    std::vector<std::unique_ptr<FeatureViewModel>> controls;
    std::vector<Base::ViewModel::IViewModel*> interfaces;
    // Declared last and therefore destroyed first, while the controls whose pointers it was given
    // still exist.
    InformationAreaViewModel area;
};

TEST_F(InformationAreaViewModelTest, FillingGivesEveryGroupItsLinesHeadingAndPicture)
{
    EXPECT_FALSE(area.AddProfileButtonIsVisible());
    EXPECT_FALSE(area.AddProfileButtonIsEnabled());
    area.NoticeOnNavigatedTo(interfaces);

    // The groups are there whether or not a control serves them; the empty "MediaType" below is
    // one of the 16.
    ASSERT_EQ(area.InformationAreaItems().size(), 16u);
    const auto& media = Group("MediaSize");
    EXPECT_EQ(media.HeaderName(), "PageMediaSize heading");
    // Fatal, because the next line indexes the second element.
    ASSERT_EQ(media.FeatureOptionItem().size(), 2u);
    EXPECT_EQ(media.FeatureOptionItem()[1]->FeatureNodeName(), "PageBorderless");
    EXPECT_TRUE(media.IsVisible());
    // A failing record leaves its line out and the next one follows.
    const auto& copies = Group("Copies");
    ASSERT_EQ(copies.FeatureOptionItem().size(), 1u);
    // Its one remaining line is hidden, which hides the group as well.
    EXPECT_FALSE(copies.IsVisible());
    // No view model for the group: no lines, no heading, not shown.
    EXPECT_TRUE(Group("MediaType").FeatureOptionItem().empty());
    EXPECT_EQ(Group("MediaType").HeaderName(), "");
    EXPECT_FALSE(Group("MediaType").IsVisible());
    EXPECT_FALSE(Group("OtherSetting").HeaderName().empty());
    // The bool arrives as a bool QVariant and not as text; the string options are expected as
    // QString in the next test.
    EXPECT_EQ(Group("OtherSetting").FeatureOptionItem().front()->OptionNodeNameValue(), QVariant(true));
    // The orientation, which no group lists, still shapes the picture.
    ASSERT_FALSE(area.InformationAreaIconImages().empty());
    EXPECT_EQ(area.InformationAreaIconImages().front()->Source(),
              "ms-appx:///Assets/InformationArea/_Landscape_Mono_1in1.svg");
    // The same layer under the image provider's address, with the folder and the file extension
    // left out.
    EXPECT_EQ(area.InformationAreaIconImages().front()->SourceText(), "image://infoarea/_Landscape_Mono_1in1");
    EXPECT_TRUE(area.AddProfileButtonIsVisible());
    EXPECT_TRUE(area.AddProfileButtonIsEnabled());
}

TEST_F(InformationAreaViewModelTest, BusMessagesKeepLinesAndPictureCurrent)
{
    area.NoticeOnNavigatedTo(interfaces);
    auto& bus = Messenger::GetInstance();

    // Replaces value, text and visibility of the existing line. The group was hidden after
    // filling, so its visibility has to be worked out again with each message, here to shown and
    // with the next one back to hidden.
    bus.Send(InformationAreaFeatureOptionUpdate{"JobCopiesAllDocuments", std::string("3"), "3 copies", true});
    const auto& copies = Group("Copies");
    EXPECT_EQ(copies.FeatureOptionItem()[0]->DisplayText(), "3 copies");
    EXPECT_EQ(copies.FeatureOptionItem()[0]->OptionNodeNameValue(), QVariant(QString("3")));
    EXPECT_TRUE(copies.IsVisible());
    bus.Send(InformationAreaFeatureOptionUpdate{"JobCopiesAllDocuments", std::string("1"), "1 copy", false});
    EXPECT_FALSE(copies.IsVisible());

    // The orientation changes no line but the picture.
    const auto* before = area.InformationAreaIconImages().front();
    bus.Send(InformationAreaFeatureOptionUpdate{"PageOrientation", std::string("Portrait"), "Portrait", true});
    EXPECT_NE(area.InformationAreaIconImages().front(), before);
    EXPECT_EQ(area.InformationAreaIconImages().front()->Source(),
              "ms-appx:///Assets/InformationArea/_Portrait_Mono_1in1.svg");
    // A feature in no group and not of the picture changes nothing.
    const auto* kept = area.InformationAreaIconImages().front();
    bus.Send(InformationAreaFeatureOptionUpdate{"JobSomethingElse", std::string("On"), "On", true});
    EXPECT_EQ(area.InformationAreaIconImages().front(), kept);
    // A value the picture cannot use leaves the picture and reaches no sender.
    EXPECT_NO_THROW(bus.Send(InformationAreaFeatureOptionUpdate{"JobTonerSaveMode", std::string("On"), "On", true}));
    EXPECT_EQ(area.InformationAreaIconImages().front(), kept);
    EXPECT_TRUE(Group("OtherSetting").FeatureOptionItem().front()->IsVisible());
}

TEST_F(InformationAreaViewModelTest, TheAddProfileButtonFollowsPagesAndInvalidInputs)
{
    area.NoticeOnNavigatedTo(interfaces);
    auto& bus = Messenger::GetInstance();
    // Three named pages hide the button, while an empty name and "FirstShowTab" show it.
    // "basicSettingPage" and "BasicSettingPage" differ only in their first letter and give
    // opposite results, so names are compared with case. The mixed order makes the button change
    // in both directions.
    const std::pair<const char*, bool> pages[] = {
        {"PrintProfilesSettingPage", true}, {"AppInformationPage", false}, {"OutputBinSettingPage", false},
        {"QuietModeSettingPage", false},    {"", true},                    {"FirstShowTab", true},
        {"basicSettingPage", false},        {"BasicSettingPage", true},
    };
    for (const auto& [page, visible] : pages) {
        SCOPED_TRACE(page);
        bus.Send(MovePageItem(page, false));
        EXPECT_EQ(area.AddProfileButtonIsVisible(), visible);
    }

    // Two invalid inputs: the button comes back only when both are valid again.
    bus.Send(InformationAreaProfileButton{"JobCopiesAllDocuments", false});
    bus.Send(InformationAreaProfileButton{"PageScalingScale", false});
    bus.Send(InformationAreaProfileButton{"PageScalingScale", false});
    EXPECT_FALSE(area.AddProfileButtonIsEnabled());
    bus.Send(InformationAreaProfileButton{"JobCopiesAllDocuments", true});
    EXPECT_FALSE(area.AddProfileButtonIsEnabled());
    // A page move to a page with the button keeps it disabled meanwhile.
    bus.Send(MovePageItem("LayoutSettingPage", false));
    EXPECT_FALSE(area.AddProfileButtonIsEnabled());
    bus.Send(InformationAreaProfileButton{"PageScalingScale", true});
    EXPECT_TRUE(area.AddProfileButtonIsEnabled());
}

// The add-profile button's work over a profile store with some user profiles and
// the window's dialogs answering as scripted.
class InformationAreaAddProfileTest : public ::testing::Test
{
  protected:
    // Every category logs while the test runs.
    Lumetra::Testing::LogEveryCategory logEveryCategory;

    void SetUp() override
    {
        // Log walks this folder, and the directory iterator throws if it does not exist, which
        // could be the case before the first entry is written.
        std::filesystem::create_directories(LogPath().parent_path());
        Models::PrintTicket::GetInstance().Reset();
        profiles = std::make_unique<Models::PrintProfiles>();
        Models::ServiceLocator::Reset();
        // The function captures the fixture, so it must not stay registered after the test;
        // TearDown replaces it with an empty one.
        Models::ServiceLocator::SetConfigureServices(
            [this](Models::ServiceCollection& services) {
                // Registers the fixture's own store, so a profile saved through the page can be
                // counted here afterwards. The page view model is transient: each request builds a
                // new one.
                services.AddSingletonInstance(*profiles);
                services.AddTransient<PrintProfilesSettingPageViewModel>();
            });
        // Only the dialog slot is filled; the other services are null during these tests.
        SettingsWindowServices::Process() = {nullptr, nullptr, &dialogs, nullptr, nullptr, nullptr};
    }
    // Runs before the members are destroyed, so the registries drop their pointers to the dialogs
    // and the store while both still exist.
    void TearDown() override
    {
        SettingsWindowServices::Process() = {};
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices({});
    }

    static std::filesystem::path LogPath()
    {
        using Tasks::Shared::DebugUtil;
        return DebugUtil::GetInstance().GetLogFilePath(Tasks::Shared::LogName::USERINTERFACE);
    }
    // Joins the text of all files under the log folder, so a check does not depend on which file
    // an entry went to.
    static std::string Log()
    {
        std::string text;
        for (const auto& file : std::filesystem::recursive_directory_iterator(LogPath().parent_path())) {
            if (file.is_regular_file()) {
                text += Testing::ReadFile(file.path());
            }
        }
        return text;
    }
    // Must match the logger's wording exactly, because the tests search for the result as plain
    // text.
    static std::string Point(const std::string& function, const std::string& reason)
    {
        return "Function Name = " + function + ", log Reason = " + reason;
    }

    // Fills the store with one built-in entry and the given number of user profiles: 19 gives 20
    // entries, the user ones with the ids 301 to 319. Reset replaces the whole list, so a profile
    // stored by the row before does not count towards the next.
    void UserProfiles(int count)
    {
        std::vector<Models::PrintProfiles::Entry> entries;
        entries.push_back(std::make_shared<Models::PrintProfileEntry>(0, "", "Manual", true, true, false,
                                                                       Models::PrintProfileYamlItem{},
                                                                       std::nullopt, false));
        for (int id = 1; id <= count; ++id) {
            Models::PrintProfileYamlItem info;
            info.Title = "Mine " + std::to_string(id);
            entries.push_back(std::make_shared<Models::PrintProfileEntry>(300 + id, "", *info.Title, false, false,
                                                                           true, info, std::nullopt, true));
        }
        profiles->PrintProfilesList.Reset(std::move(entries));
        // Also shows that the built-in "Manual" entry is not taken for a user profile; otherwise
        // the limit would be reached one profile early.
        ASSERT_EQ(profiles->GetUserProfileNum(), count);
    }

    Testing::ScopedDataHome home;
    std::unique_ptr<Models::PrintProfiles> profiles;
    Testing::ScriptedDialogService dialogs;
    InformationAreaViewModel area;
};

TEST_F(InformationAreaAddProfileTest, BelowTheLimitTheAddDialogOpensAtTheLimitTheWarning)
{
    struct Row
    {
        const char* Case;
        // 19 is the highest count at which adding is still allowed, and 20 is the limit itself.
        int Profiles;
        std::optional<Base::ContentDialogResult> Answer; // none: the dialog fails
        std::vector<std::string> Requests;
        // The reason in the operation's last log entry. The warning path stops at "warning" and
        // writes no "end", while a failing dialog still reaches "end".
        const char* LastReason;
    };
    const Row rows[] = {
        {"19 profiles, confirmed", 19, Base::ContentDialogResult::Primary, {"PrintProfileAdd:0"}, "end"},
        {"19 profiles, cancelled", 19, Base::ContentDialogResult::None, {"PrintProfileAdd:0"}, "end"},
        {"the dialog fails", 0, std::nullopt, {"PrintProfileAdd:0"}, "end"},
        {"20 profiles", 20, Base::ContentDialogResult::None, {"UserDefinedWarning:8:"}, "warning"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        UserProfiles(row.Profiles);
        // Both lists belong to the fixture and outlast a row: old requests would spoil the
        // comparison, and an unused answer would be given to the next row's dialog.
        dialogs.Requests.clear();
        dialogs.Answers.clear();
        if (row.Answer) {
            dialogs.Answers.push_back(*row.Answer);
        }
        // The log grows over all rows. Remembering its length lets the checks look at this row's
        // part alone, which relies on new entries coming after the old text.
        const std::size_t before = Log().size();
        // Nothing waits for the operation afterwards, so it has to be finished by the time this
        // call returns; the scripted dialogs make that possible.
        Base::Forget(area.AddProfileAsync(), "test");
        EXPECT_EQ(dialogs.Requests, row.Requests);
        const std::string log = Log().substr(before);
        const std::string point = "InformationAreaViewModel.AddProfileAsync";
        EXPECT_NE(log.find(Point(point, "start")), std::string::npos) << log;
        const auto last = log.find(Point(point, row.LastReason));
        EXPECT_NE(last, std::string::npos) << log;
        // After the warning nothing more is written for the operation.
        EXPECT_EQ(log.find(point, last + Point(point, row.LastReason).size()), std::string::npos) << log;
        // Tests both directions at once: the exception entry must be there when the dialog fails
        // and must be absent in every other row.
        EXPECT_EQ(log.find("Function Name = Show warningContentDialog exception:") != std::string::npos,
                  !row.Answer)
            << log;
        // A confirmed dialog stores the profile through the profile page.
        const bool stored = row.Answer == Base::ContentDialogResult::Primary;
        EXPECT_EQ(profiles->GetUserProfileNum(), row.Profiles + (stored ? 1 : 0));
    }
}

} // namespace
} // namespace Lumetra::ViewModels
