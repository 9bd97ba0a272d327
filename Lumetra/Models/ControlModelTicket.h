#pragma once

// What the control models read of the session's ticket and the printer's
// capabilities beyond the option and parameter access of PrintTicket: the
// printer's default option of a feature, a parameter's default and definition
// range, the localized title of a feature, and the inkjet flag. Qt-free.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Lumetra::Base::Model {

// The printer's default option of the feature (from the capabilities text of its
// device file, else from its attributes); nothing when it gives none.
std::optional<std::string> DefaultOptionOf(const std::string& featureName);
// The printer's default value of a parameter; nothing when none is known.
std::optional<std::int32_t> DefaultParamOf(const std::string& paramName);
// The printer's default of a text parameter (an integer default as its text);
// nothing when none is known.
std::optional<std::string> DefaultParamTextOf(const std::string& paramName);
// (RangeMin, RangeMax) of the parameter's definition in the capabilities;
// nothing when the capabilities have no definition.
std::optional<std::pair<std::int32_t, std::int32_t>> ParamDefinitionRangeOf(const std::string& paramName,
                                                                            const std::string& xmlNamespace);
// The (MinValue, MaxValue) texts of a definition node of the capabilities
// document, for a parameter the capabilities object does not define; (0, 0)
// when there is no node.
std::pair<std::int32_t, std::int32_t> ParamNodeRangeOf(const std::string& paramName, const std::string& xmlNamespace);
// The localized title of a feature or parameter (map and key its name).
std::string LocalizedTitleOf(const std::string& name, bool isInk);
bool TicketIsInkModel();

}  // namespace Lumetra::Base::Model
