/*
 * Searches the whole list before each append, so a name repeated within one call is also added
 * once and earlier entries keep their places.
 */
#include "Tasks/Ipp/UseIppAttributes.h"

#include <algorithm>

namespace Tasks {

std::vector<std::string>& AppendUseIppAttributes(std::vector<std::string>& list,
                                                 std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names) {
        if (std::find(list.begin(), list.end(), name) == list.end()) {
            list.emplace_back(name);
        }
    }
    return list;
}

}  // namespace Tasks
