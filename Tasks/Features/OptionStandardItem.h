#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tasks {

// One option of a printer feature as a feature class keeps it between reading
// the printer's attributes and writing the device capabilities (PDC).
class OptionStandardItem
{
  public:
    OptionStandardItem(std::optional<std::string> pdcName, bool isVnd, bool isDefault,
                       std::optional<std::int32_t> pdcNameVersion)
        : PdcName(std::move(pdcName)), IsVnd(isVnd), IsDefault(isDefault), PdcNameVersion(pdcNameVersion)
    {}

    // The option name without prefix ("Off"); none when the translation table
    // has no row for the printer's value (no option is written for it).
    std::optional<std::string> PdcName;
    // The option is a keyword of the maker's namespace.
    bool IsVnd;
    // The printer reports this option as its default.
    bool IsDefault;
    // Which of the IPP keywords that share one option name the printer
    // reported; none for features whose options have one keyword each.
    std::optional<std::int32_t> PdcNameVersion;
};

// A feature's options keyed by the IPP value they stand for, in the printer's order.
template <class K> using OptionItemList = std::vector<std::pair<K, OptionStandardItem>>;

} // namespace Tasks
