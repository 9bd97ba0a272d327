#pragma once

#include <string>

#include "Platform/Text/OrderedMap.h"

namespace Tasks::Shared {

// For nine print features, the name under which the maker's product data
// sheets list each option, keyed by the option keyword without
// namespace prefix (exact, case-sensitive). Every call builds a new map, in
// the tables' row order, that belongs to the caller.
class PdcToSpecificationsDictionary
{
public:
    using Table = Platform::Text::OrderedMap<std::string, std::string>;

    static Table FinishingsDictionary();
    static Table OrientationDictionary();
    static Table DuplexDictionary();
    static Table QualityDictionary();
    static Table ColorDictionary();
    static Table OutputBinDictionary();
    static Table InputBinDictionary();
    static Table MediaTypeDictionary();
    static Table PaperSizeDictionary();
};

}  // namespace Tasks::Shared
