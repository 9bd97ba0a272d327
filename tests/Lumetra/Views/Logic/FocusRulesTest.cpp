// Tab in the settings window's root page: where each handled element sends
// the focus, which main button comes first, and which element of the setting
// frame's page is its first focusable one.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Lumetra/Views/Logic/FocusRules.h"

namespace Lumetra::Views {
namespace {

// The flag matters only for the cancel button here: ready sends the focus to AddProfileButton, not
// ready to the setting frame's first control. PrintPreviewCheckBox gives FirstMainButton with
// either value, and the remaining senders, tried with the flag set, go to the setting frame.
TEST(FocusRulesTest, TabGoesTheWayOfTheElementItLeaves)
{
    struct Row
    {
        const char* Sender;
        bool AddProfileReady;
        TabFocusTarget Target;
    };
    const Row rows[] = {
        {"SettingActivatedMainPageCancelButton", true, TabFocusTarget::AddProfileButton},
        {"SettingActivatedMainPageCancelButton", false, TabFocusTarget::SettingFrameFirstControl},
        {"PrintPreviewCheckBox", true, TabFocusTarget::FirstMainButton},
        {"PrintPreviewCheckBox", false, TabFocusTarget::FirstMainButton},
        {"SettingActivatedMainPageBackButton", true, TabFocusTarget::SettingFrameFirstControl},
        {"AddProfileButton", true, TabFocusTarget::SettingFrameFirstControl},
        {"", true, TabFocusTarget::SettingFrameFirstControl},
    };
    for (const auto& row : rows) {
        // Two senders appear twice, so the trace adds the flag to tell their rows apart.
        SCOPED_TRACE(std::string(row.Sender) + (row.AddProfileReady ? " ready" : " not ready"));
        EXPECT_EQ(TabFocusTargetFor(row.Sender, row.AddProfileReady), row.Target);
    }
    // The first argument outranks the second: true gives OK whatever the second is, (false, true)
    // gives Apply, and Cancel is left when both are false.
    EXPECT_EQ(FirstMainButton(true, true), MainButton::OK);
    EXPECT_EQ(FirstMainButton(true, false), MainButton::OK);
    EXPECT_EQ(FirstMainButton(false, true), MainButton::Apply);
    EXPECT_EQ(FirstMainButton(false, false), MainButton::Cancel);
}

// A small tree of elements by number: 1 holds 2 and 5, 2 holds 3 and 4.
TEST(FocusRulesTest, TheFirstFocusableElementIsTheFirstQualifyingOneDepthFirst)
{
    const std::map<int, std::vector<int>> children = {{1, {2, 5}}, {2, {3, 4}}};
    // Qualifies as it stands. The copies below differ from it in one flag, selectedItem in two, so
    // a failing row points at a single condition.
    const FocusCandidate control{true, true, true, true, false, false};
    struct Row
    {
        const char* Name;
        std::map<int, FocusCandidate> Elements;  // the others are plain panels
        int First;                               // 0 for none (the root is a panel)
    };
    FocusCandidate disabled = control;
    disabled.IsEnabled = false;
    FocusCandidate hidden = control;
    hidden.IsVisible = false;
    FocusCandidate noTabStop = control;
    noTabStop.IsTabStop = false;
    FocusCandidate unselectedItem = control;
    unselectedItem.IsListItem = true;
    // Copied after IsListItem was set, so the two items differ in IsSelected alone.
    FocusCandidate selectedItem = unselectedItem;
    selectedItem.IsSelected = true;
    FocusCandidate notControl = control;
    notControl.IsControl = false;
    // From root 1 the visiting order is 1, 2, 3, 4, 5. In the second row 3 is met inside 2 before
    // 5, the later child of 1, is reached.
    const Row rows[] = {
        {"the first in child order", {{4, control}, {5, control}}, 4},
        {"a nested one before a later sibling", {{3, control}, {5, control}}, 3},
        {"disabled, hidden and no tab stop are passed over",
         {{3, disabled}, {4, hidden}, {2, noTabStop}, {5, control}},
         5},
        {"an item that is not selected is passed over", {{3, unselectedItem}, {4, selectedItem}}, 4},
        {"not a control", {{3, notControl}, {4, notControl}}, 0},
        {"none", {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const auto childrenOf = [&](int node) {
            const auto found = children.find(node);
            return found != children.end() ? found->second : std::vector<int>{};
        };
        // An element the row does not list gets a default candidate, which must not qualify:
        // otherwise root 1, listed in no row, would be the answer everywhere.
        const auto describe = [&](int node) {
            const auto found = row.Elements.find(node);
            return found != row.Elements.end() ? found->second : FocusCandidate{};
        };
        // 0 can stand for no result because the tree has no element 0.
        EXPECT_EQ(FindFirstFocusableElement(1, childrenOf, describe), row.First);
    }
}

} // namespace
} // namespace Lumetra::Views
