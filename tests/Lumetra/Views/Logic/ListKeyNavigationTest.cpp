// Up and Down in the size and colour lists: the size list steps over greyed
// sizes and hands the key on when only greyed sizes lie ahead; both lists
// swallow the key at their ends.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Lumetra/Views/Logic/ListKeyNavigation.h"

namespace Lumetra::Views {
namespace {

TEST(ListKeyNavigationTest, SizeListStepsOverGreyedSizes)
{
    // Sizes 0 to 4; false marks a greyed size.
    const std::vector<bool> twoGreyed{true, true, false, false, true};
    const std::vector<bool> tailGreyed{true, true, false, false, false};
    struct Row
    {
        const char* Name;
        const std::vector<bool>& Choosable;
        ListKey Key;
        int Selected;
        std::optional<int> NewIndex;
        bool Handled;
    };
    const Row rows[] = {
        {"down over 2 and 3", twoGreyed, ListKey::Down, 1, 4, true},
        {"up over 3 and 2", twoGreyed, ListKey::Up, 4, 1, true},
        {"down onto the next", twoGreyed, ListKey::Down, 0, 1, true},
        {"only greyed ahead: passed on", tailGreyed, ListKey::Down, 1, std::nullopt, false},
        {"down on the last", twoGreyed, ListKey::Down, 4, std::nullopt, true},
        {"up on the first", twoGreyed, ListKey::Up, 0, std::nullopt, true},
        {"another key", twoGreyed, ListKey::Other, 1, std::nullopt, false},
        {"nothing selected", twoGreyed, ListKey::Down, -1, std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const auto result = SizeListKeyDown(row.Key, row.Selected, row.Choosable);
        EXPECT_EQ(result.NewIndex, row.NewIndex);
        EXPECT_EQ(result.Handled, row.Handled);
    }
}

TEST(ListKeyNavigationTest, ColourListMovesOneEntryAndSwallowsTheKeyAtItsEnds)
{
    struct Row
    {
        ListKey Key;
        int Selected;
        std::optional<int> NewIndex;
        bool Handled;
    };
    const Row rows[] = {
        {ListKey::Down, 0, 1, true},   {ListKey::Up, 2, 1, true},
        {ListKey::Down, 2, std::nullopt, true}, {ListKey::Up, 0, std::nullopt, true},
        {ListKey::Other, 1, std::nullopt, false},
    };
    for (const auto& row : rows) {
        const auto result = ColorListKeyDown(row.Key, row.Selected, 3);
        EXPECT_EQ(result.NewIndex, row.NewIndex) << row.Selected;
        EXPECT_EQ(result.Handled, row.Handled) << row.Selected;
    }
}

} // namespace
} // namespace Lumetra::Views
