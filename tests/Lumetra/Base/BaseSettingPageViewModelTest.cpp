/*
 * Checks the logic shared by the setting pages, with fixture view models that record the calls
 * they receive. One group drives a page directly: validity reports switch its OK button, and OK,
 * Cancel and Back act on its controls and send page moves over the messenger. The other group
 * passes key and text events to the static functions of BaseControlUtil, together with the page
 * whose controls may be meant. A page holds its controls as plain pointers, so the tests keep them
 * alive beside it. The messenger and the breadcrumb list are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <stdexcept>

#include "Lumetra/Base/BaseControlUtil.h"
#include "Lumetra/Doubles/FixtureViewModels.h"
#include "Lumetra/Models/Messenger.h"

namespace Lumetra::Base::ViewModel {
namespace {

using Models::DisableOKApplyButton;
using Testing::FixtureControlViewModel;
using Testing::FixturePageViewModel;

TEST(BaseSettingPageViewModelTest, OkFollowsTheLatestInvalidReportOfEachVisibleControl)
{
    FixturePageViewModel page;
    QSignalSpy okChanged(&page, &BaseSettingPageViewModel::OKButtonIsEnabledChanged);
    struct Step
    {
        bool IsValid;
        bool IsEnableVisible;
        const char* Feature;
        bool OkAfter;
        std::size_t EntriesAfter;
    };
    // The rows are one sequence, each working on the list the previous one left. Row 3 adds a
    // hidden entry, but OK stays off because of the copies entry. Row 4 removes the copies entry,
    // and the hidden one left over does not block, so OK comes back with one entry still listed.
    const Step steps[] = {
        {false, true, "JobCopiesAllDocuments", false, 1},
        {false, true, "JobCopiesAllDocuments", false, 1},  // the same feature keeps one entry
        {false, false, "PageScalingScale", false, 2},      // hidden: does not block by itself
        {true, true, "JobCopiesAllDocuments", true, 1},
        {true, true, "PageScalingScale", true, 0},
    };
    for (const auto& step : steps) {
        page.ChangeOKButtonEnabled(DisableOKApplyButton(step.IsValid, step.IsEnableVisible, step.Feature, nullptr));
        EXPECT_EQ(page.OKButtonIsEnabled(), step.OkAfter) << step.Feature;
        EXPECT_EQ(page.NotValidValueFeatureList.size(), step.EntriesAfter) << step.Feature;
    }
    // Only real changes are signalled: on to off in row 1 and off to on in row 4. Rows 2, 3 and 5
    // leave the state as it was.
    EXPECT_EQ(okChanged.count(), 2);
}

TEST(BaseSettingPageViewModelTest, OkKeepsAndCancelRestoresTheDetailOptionsThenBothGoBack)
{
    auto& bus = Models::Messenger::GetInstance();
    FixturePageViewModel page;
    FixtureControlViewModel control("JobQuietMode", "Quiet mode");
    page.ControlInterfaces = {&control};
    std::vector<std::pair<std::string, bool>> moves;
    // Pages ask for navigation by a message, so listening on the messenger shows each move without
    // a window.
    bus.Register<Models::MovePageItem>(&page, std::function<void(const Models::MovePageItem&)>(
                                                  [&](const Models::MovePageItem& item) {
                                                      moves.emplace_back(item.PageName, item.IsBackPage);
                                                  }));

    page.OKButtonClick();
    page.CancelButtonClick();
    page.DefaultButtonClick();
    // One call per button, in click order: OK makes the current option the new starting point,
    // Cancel returns to the starting point, and Default changes the option.
    EXPECT_EQ(control.Calls, (std::vector<std::string>{"SetInitOptionToCurrentOption", "SetOptionToInitOption",
                                                       "ChangeToDefault"}));
    // Three clicks but two moves: Default leaves the user on the page.
    EXPECT_EQ(moves, (std::vector<std::pair<std::string, bool>>{{"AdvancedSettingPage", true},
                                                                 {"AdvancedSettingPage", true}}));

    // Back on another page does nothing; on this page it cancels.
    page.BackButtonClick(std::any(Models::BackButtonClickItem("BasicSettingPage")));
    EXPECT_EQ(moves.size(), 2u);
    // The message names the page it is meant for. Only this name is the fixture page's own, so the
    // count goes from 2 to 3.
    page.BackButtonClick(std::any(Models::BackButtonClickItem("QuietModeSettingPage")));
    EXPECT_EQ(moves.size(), 3u);
}

TEST(BaseSettingPageViewModelTest, BreadcrumbTextsOfMissingEntriesAreEmpty)
{
    // The list is static and shared by all pages, so it is filled without a page and cleared at
    // the end to keep it out of other tests.
    BaseSettingPageViewModel::BreadCrumbItems().Reset({{"Advanced", true}, {"Quiet mode", false}});
    FixturePageViewModel page;
    EXPECT_EQ(page.BreadCrumbItemsItem1Text(), "Advanced");
    EXPECT_EQ(page.BreadCrumbItemsItem2Text(), "Quiet mode");
    // Only two entries exist; asking for the third gives an empty text instead of reading past the
    // end.
    EXPECT_EQ(page.BreadCrumbItemsItem3Text(), "");
    BaseSettingPageViewModel::BreadCrumbItems().Clear();
}

TEST(BaseControlUtilTest, KeysReachTheControlOfTheirKindAndOnlyRoutedKeysAreHandled)
{
    FixturePageViewModel page;
    FixtureControlViewModel combo("PageOutputColor", "Color");
    FixtureControlViewModel check("DocumentCollate", "Collate");
    FixtureControlViewModel copies("JobCopiesAllDocuments", "Copies");
    page.ControlInterfaces = {&combo, &check, &copies};

    struct Row
    {
        ControlRef Control;
        VirtualKey Key;
        bool Handled;
    };
    // Combo boxes and check boxes are matched by their header text, here the second constructor
    // argument of the fixtures, while the text box carries its view model in the last field.
    // Handled tells whether the key is one for that kind of control, not whether a view model was
    // found.
    const Row rows[] = {
        {{ControlKind::ComboBox, "OutputColorComboBox", "Color", nullptr}, VirtualKey::Down, true},
        {{ControlKind::ComboBox, "OutputColorComboBox", "Color", nullptr}, VirtualKey::Space, false},
        {{ControlKind::CheckBox, "CollateCheckBox", "Collate", nullptr}, VirtualKey::Space, true},
        {{ControlKind::CheckBox, "CollateCheckBox", "Collate", nullptr}, VirtualKey::Enter, false},
        {{ControlKind::TextBox, "CopiesNumberBox", "", &copies}, VirtualKey::Up, true},
        {{ControlKind::TextBox, "OtherTextBox", "", nullptr}, VirtualKey::Up, false},  // no Tag
        // A header no view model answers to is still taken.
        {{ControlKind::ComboBox, "UnknownComboBox", "Nobody", nullptr}, VirtualKey::Up, true},
    };
    for (const auto& row : rows) {
        // A new event for each row, so that Handled cannot carry over from the row before.
        KeyEvent event{static_cast<int>(row.Key)};
        BaseControlUtil::Control_keyDownEvent(row.Control, event, &page);
        EXPECT_EQ(event.Handled, row.Handled) << row.Control.ObjectName << " key " << event.Key;
    }
    // Of the three combo box rows only Down with the header "Color" counts: Space is not routed,
    // and "Nobody" matches no control.
    EXPECT_EQ(combo.Steps, 1);
    EXPECT_TRUE(check.Checked);
    EXPECT_EQ(copies.Steps, 1);
}

TEST(BaseControlUtilTest, TextEditsReachTheViewModelOfTheControlsKeyword)
{
    FixturePageViewModel page;
    FixtureControlViewModel copies("JobCopiesAllDocuments", "Copies");
    FixtureControlViewModel other("PageScalingScale", "Scale");
    page.ControlInterfaces = {&copies, &other};
    const ControlRef box{ControlKind::TextBox, "CopiesNumberBox", "", &copies};

    BaseControlUtil::TextBoxTextChanging(box, "1", &page);
    BaseControlUtil::TextBoxTextChanging(box, "12", &page);
    BaseControlUtil::TextBoxValueChanged(box, "12", &page);
    // Each edit is reported as it is typed and the final value once more, in that order. The
    // second control shows that nothing is sent to the rest of the page.
    EXPECT_EQ(copies.Calls, (std::vector<std::string>{"Changing:1", "Changing:12", "Changed:12"}));
    EXPECT_TRUE(other.Calls.empty());

    // The size is pinned, so adding or removing a mapping means changing this number as well.
    EXPECT_EQ(BaseControlUtil::KeyNameToFeatureName().size(), 25u);
    // A text box that leads to no keyword throws, whereas an unknown header in the key test is
    // passed over quietly.
    EXPECT_THROW(BaseControlUtil::TextBoxTextChanging({ControlKind::TextBox, "NoSuchBox", "", nullptr}, "1", &page),
                 std::out_of_range);
    EXPECT_FALSE(BaseControlUtil::TextBoxBeforeValueChanging("a\tb"));
    EXPECT_FALSE(BaseControlUtil::TextBoxBeforeValueChanging("a\nb"));
    EXPECT_TRUE(BaseControlUtil::TextBoxBeforeValueChanging("Quarterly report"));
}

// Typed text is refused for a control character by code point: C0, DEL and
// C1 (U+0080 to U+009F); letters beyond ASCII, whose UTF-8 bytes lie in the
// same range as C1's, pass.
TEST(BaseControlUtilTest, ControlCharactersAreRefusedByCodePoint)
{
    const struct
    {
        const char* Text;
        bool Accepted;
    } rows[] = {
        {"Quarterly report", true},
        {"R\u00e9sum\u00e9 \u00fcber Stra\u00dfe", true},
        {"\u00a0no-break space", true},
        {"\u0100\u0160\u0152 \u00c0\u00c5", true}, // second bytes 0x80 to 0x9F
        {"\u65e5\u672c\u8a9e \u2018quoted\u2019 \U0001F600", true},
        {"", true},
        {"a\tb", false},
        {"a\nb", false},
        {"\x1f", false},
        {"a\x7f", false},
        {"a\u0080b", false},
        {"next line\u0085", false},
        {"\u009f", false},
    };
    // Working on bytes would go wrong here: U+0100 is C4 80 in UTF-8 and must pass, while U+0080
    // is C2 80 and must be refused. Only the decoded code point tells them apart.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(BaseControlUtil::TextBoxBeforeValueChanging(row.Text), row.Accepted);
        // The two functions answer opposite questions, accepted and invalid, so one must be the
        // negation of the other for every row.
        EXPECT_EQ(BaseSettingPageViewModel::CheckInvalidTextBeforeValueChanging(row.Text), !row.Accepted);
    }
}

}  // namespace
}  // namespace Lumetra::Base::ViewModel
