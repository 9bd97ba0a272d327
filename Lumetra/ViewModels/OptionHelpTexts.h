#pragma once

// The help texts of the option view models, by the view model's short class
// name: most are one text of map "Help", some are joined from several texts, and
// a dozen are composed from the control's current options and from other
// features' state. Texts carry "<b>" and "</b>" around bold runs. Composed anew
// on every call. Qt-free.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tasks/Shared/LocalizedPrintTicketOption.h"

namespace Lumetra::ViewModels {

// The help text of the view model named so over its control's options (the
// combo boxes' lists in display order); nothing for a view model without one.
std::optional<std::string> ComposeHelpMessage(std::string_view viewModelName,
                                              std::vector<Tasks::Shared::LocalizedPrintTicketOption> options);

// The help pop-up's title where it is not the control's header.
std::optional<std::string> HelpTitleOf(std::string_view viewModelName);

} // namespace Lumetra::ViewModels
