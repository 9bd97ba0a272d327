#pragma once

// One record in the user interface's log (category USERINTERFACE): the log point
// ("Class.Operation") and the reason. Nothing is written while the category is off.

#include <string_view>

namespace Lumetra::Base {

void LogUi(std::string_view function, std::string_view reason);

}  // namespace Lumetra::Base
