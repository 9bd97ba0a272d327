#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Tasks {

// Appends each name, in the order given, that the list does not hold yet, and
// returns the same list. Each class that reads printer attributes lists its own
// through this, so that a validation asks the printer for each name once.
std::vector<std::string>& AppendUseIppAttributes(std::vector<std::string>& list,
                                                 std::initializer_list<std::string_view> names);

}  // namespace Tasks
