#pragma once

// Small reads the layout models share: the name of a model's selection, the
// ticket's selection of a feature, and the option a SetOption argument names.
// Qt-free.

#include <any>
#include <optional>
#include <string>

#include "Lumetra/Models/BaseSelectionModel.h"

namespace Lumetra::Models {

// The selected option's name; "" without one.
std::string SelectedName(const std::optional<Base::Model::LocalizedPrintTicketOption>& option);
// The name of the selection of a supported model; "" for a missing or
// unsupported model or one without a selection.
std::string SelectedNameOf(const Base::Model::BaseSelectionModel* model);
// The name (or the display name) of the option the ticket selects in the
// feature; "" when the feature is missing or selects nothing.
std::string TicketSelectedName(const std::string& featureName, const std::string& ns);
std::string TicketSelectedDisplayName(const std::string& featureName, const std::string& ns);

// What a SetOption argument names: a list option, an option name, or a profile
// value ("<name>_profile", any text containing "profile"), whose name is the
// part before the first '_'. Nothing for another value.
struct OptionArgument
{
    std::optional<Base::Model::LocalizedPrintTicketOption> Option;
    std::optional<std::string> Name;
    bool IsProfile = false;
};
OptionArgument ReadOptionArgument(const std::any& option);

} // namespace Lumetra::Models
