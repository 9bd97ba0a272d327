// The profile entries' help texts and captions, and the title check of the
// add-and-edit dialog.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/ViewModels/PrintProfileItem.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"

namespace Lumetra::ViewModels {
namespace {

using Base::Model::ErrorType;

// The fixture puts its own string source in place of the real one, so every help text and caption
// a test compares comes from the texts map below. The tests build entries by hand with Make, or
// drive the static title check of the page view model, so no printer or page object is needed.
class PrintProfileItemTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The lookup runs on each call and reads the member map, so a test can change a text
        // midway. A key the map lacks comes back as "map/key", which makes it show up in the
        // compared message.
        Base::SetStringSource([this](std::string_view map, std::string_view key) {
            const auto found = texts.find(std::string(map) + "/" + std::string(key));
            return found != texts.end() ? found->second : std::string(map) + "/" + std::string(key);
        });
    }
    // The source captured this fixture, so it has to be taken out before the fixture goes away.
    void TearDown() override { Base::SetStringSource(nullptr); }

    // manual is passed on once as it is and twice negated, so an entry is either the manual one or
    // a profile. The empty second argument leaves the entry without a name key.
    PrintProfileItem Make(std::int32_t id, const std::string& name, bool manual = false)
    {
        return PrintProfileItem(id, "", name, false, manual, !manual, {}, std::nullopt, !manual);
    }

    // A value of one blank stands for a text this language lacks: the expected messages leave it
    // out, line break included.
    std::map<std::string, std::string> texts{{"Help/PrintProfile", "Profiles."},
                                             {"Help/PrintProfileItemDuplexAuto", "Both sides."},
                                             {"Help/PrintProfileItemDuplexManual", " "},
                                             {"Help/PrintProfileItemBooklet", "A booklet."},
                                             {"Help/PrintProfileItemBookletAuto", " "},
                                             {"PrintProfile/Edit", "Edit..."},
                                             {"TextBoxError/OutOfRange", "At most %d characters."},
                                             {"TextBoxError/EmptyInput", "Enter a name."}};
};

TEST_F(PrintProfileItemTest, HelpTextsFollowTheEntrysRowAndSkipTextsThisLanguageLacks)
{
    EXPECT_EQ(Make(105, "Two-sided").HelpMessage(), "Profiles.\n\n<b>Two-sided</b>\nBoth sides.");
    EXPECT_EQ(Make(106, "Booklet").HelpMessage(), "Profiles.\n\n<b>Booklet</b>\nA booklet.");
    texts["Help/PrintProfileItemDuplexManual"] = "Turn the paper.";
    // 207 gives the same row as 105. The second text follows on its own line now that it is no
    // longer blank.
    EXPECT_EQ(Make(207, "Two-sided").HelpMessage(), "Profiles.\n\n<b>Two-sided</b>\nBoth sides.\nTurn the paper.");
    // The map holds no text for this row, so the key itself ends up in the message.
    EXPECT_EQ(Make(101, "General").HelpMessage(), "Profiles.\n\n<b>General</b>\nHelp/PrintProfileItemGeneral");
    EXPECT_EQ(Make(400, "Mine").HelpMessage(), "Profiles.") << "a user profile";
    EXPECT_EQ(Make(200, "Manual", true).HelpMessage(), "Profiles.");
    EXPECT_EQ(Make(400, "Mine").DetailButtonEditText(), "Edit") << "the dots go";
}

TEST_F(PrintProfileItemTest, TheManualEntryGreysUnlessTicked)
{
    auto manual = Make(200, "Manual", true);
    EXPECT_FALSE(manual.IsNotGrayOutImage());
    // Only the tick changes between the two checks, so the grey state must be worked out from it.
    manual.ChangeCheckedProperty(true);
    EXPECT_TRUE(manual.IsNotGrayOutImage());
    auto profile = Make(400, "Mine");
    EXPECT_TRUE(profile.IsNotGrayOutImage());
    EXPECT_TRUE(profile.IsUser()) << "no name key: the user's own";
}

TEST_F(PrintProfileItemTest, TheTitleCheckKeepsTheLastValidTitle)
{
    struct Row
    {
        std::string Typed;
        ErrorType Type;
        bool Visible;
        std::string Message;
        std::string Kept;  // ProfileTitleText after the check
    };
    const std::string longest(49, 'x');
    // The limit counts the title without its outer blanks: two blanks on each side of 49
    // characters make 53 typed, and that passes. The kept title still has those blanks. One
    // character more, 50, is refused.
    const Row rows[] = {
        {"", ErrorType::EmptyInput, true, "Enter a name.", "start"},
        {"   ", ErrorType::EmptyInput, true, "Enter a name.", "start"},
        {longest, ErrorType::NotError, false, "", longest},
        {"  " + longest + "  ", ErrorType::NotError, false, "", "  " + longest + "  "},
        {longest + "y", ErrorType::OutOfRange, true, "At most 49 characters.", "start"},
        // 49 characters in 51 bytes.
        {"\xe5\x8d\xb0" + std::string(48, 'a'), ErrorType::NotError, false, "", "\xe5\x8d\xb0" + std::string(48, 'a')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Typed);
        // The title state is static and outlives a row. Putting "start" back lets a refused title
        // show that the kept one was not touched.
        PrintProfilesSettingPageViewModel::SetTitleTexts("start");
        PrintProfilesSettingPageViewModel::PrintProfilesTitleTextChanging(row.Typed);
        EXPECT_EQ(PrintProfilesSettingPageViewModel::ErrorTextType(), row.Type);
        EXPECT_EQ(PrintProfilesSettingPageViewModel::IsErrorTextVisible(), row.Visible);
        EXPECT_EQ(PrintProfilesSettingPageViewModel::OutOfRangeMessege(), row.Message);
        EXPECT_EQ(PrintProfilesSettingPageViewModel::ProfileTitleText(), row.Kept);
        // The typed text is held apart from the kept title and follows the input even when the
        // check refuses it.
        EXPECT_EQ(PrintProfilesSettingPageViewModel::TmpProfileTitleText(), row.Typed);
    }
    PrintProfilesSettingPageViewModel::PrintProfilesTitleTextChanging("  Spaced  ");
    EXPECT_EQ(PrintProfilesSettingPageViewModel::TrimmedTitle(), "Spaced");
}

} // namespace
} // namespace Lumetra::ViewModels
