#pragma once

// Up and Down in the lists of the user-defined size and colour pages: where the
// selection goes and whether the key is consumed. The size list steps over greyed
// sizes (those outside the printer's range); the colour list moves one entry.
// Qt-free.

#include <optional>
#include <vector>

namespace Lumetra::Views {

enum class ListKey
{
    Up,
    Down,
    Other,
};

struct ListKeyResult
{
    // The index the list selects; nothing when the selection stays.
    std::optional<int> NewIndex;
    // False hands the key on to the list itself.
    bool Handled = false;
};

// `choosable[i]` is false for a greyed size; `selected` is the list's index.
ListKeyResult SizeListKeyDown(ListKey key, int selected, const std::vector<bool>& choosable);
ListKeyResult ColorListKeyDown(ListKey key, int selected, int count);

} // namespace Lumetra::Views
