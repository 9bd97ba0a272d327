/*
 * Works out the reaction to a key from the current index alone, without touching a list. The
 * caller applies NewIndex and passes the key on when Handled is false.
 */
#include "Lumetra/Views/Logic/ListKeyNavigation.h"

namespace Lumetra::Views {

ListKeyResult SizeListKeyDown(ListKey key, int selected, const std::vector<bool>& choosable)
{
    const int count = static_cast<int>(choosable.size());
    if (key == ListKey::Other || selected < 0 || selected >= count) {
        return {std::nullopt, false};
    }
    int target = -1;
    if (key == ListKey::Down && selected != count - 1) {
        // The neighbour stands in until the loop finds a choosable entry. With entries 1 and 2
        // greyed, Down from 0 gives 3; if all entries ahead are greyed, the neighbour remains and
        // the check below hands the key on.
        target = selected + 1;
        for (int i = selected + 1; i < count; ++i) {
            if (choosable[static_cast<std::size_t>(i)]) {
                target = i;
                break;
            }
        }
    } else if (key == ListKey::Up && selected != 0) {
        target = selected - 1;
        for (int i = selected - 1; i >= 0; --i) {
            if (choosable[static_cast<std::size_t>(i)]) {
                target = i;
                break;
            }
        }
    } else {
        // At the end of the list: the key is swallowed and the selection stays.
        return {std::nullopt, true};
    }
    if (!choosable[static_cast<std::size_t>(target)]) {
        return {std::nullopt, false};
    }
    return {target, true};
}

ListKeyResult ColorListKeyDown(ListKey key, int selected, int count)
{
    if (key == ListKey::Other) {
        return {std::nullopt, false};
    }
    if (key == ListKey::Down && selected >= 0 && selected < count - 1) {
        return {selected + 1, true};
    }
    if (key == ListKey::Up && selected > 0 && selected < count) {
        return {selected - 1, true};
    }
    // At either end, or with an index out of range, the key is swallowed.
    return {std::nullopt, true};
}

} // namespace Lumetra::Views
