#pragma once

#include <string>

#include "Platform/Text/OrderedMap.h"

namespace Tasks::Shared {

// The language of texts chosen by the user's home region (the header and
// footer, the watermark samples and their fonts): region code as the
// resource context gives it (two upper-case letters) to language tag.
// Lookups are exact and case-sensitive; a caller uses "en-US" for a region
// the table does not hold.
class RegionToLanguage
{
  public:
    using Table = Platform::Text::OrderedMap<std::string, std::string>;

    RegionToLanguage() = default;

    // The one table of the process (34 rows in a fixed order), built on first use.
    const Table& GetRegionToLanguage() const;
};

} // namespace Tasks::Shared
