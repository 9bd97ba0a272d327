#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tasks {

// The IPP attributes that the given features need, for a job whose printer
// capabilities file cannot be read: for each keyword (without prefix; compared
// exactly) of a feature class, or "MediaCollaboration" / "ConstraintResolvers"
// for the two constraint classes, the class's own attribute names are added
// once each, in order. Unknown keywords and absent entries add nothing.
std::vector<std::string> IppAttributesListForValidation(const std::vector<std::optional<std::string>>& featureNames);

}  // namespace Tasks
