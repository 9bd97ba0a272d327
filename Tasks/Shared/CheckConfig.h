#pragma once

// Checks of numbers that come as text from the printer's saved print settings
// or from a text box: a value that is missing, unreadable or out of range
// gives the default. Arguments take the maximum before the minimum.

#include <cstdint>
#include <string>

#include "Platform/Text/OrderedMap.h"

namespace Tasks::Shared {

class CheckConfig
{
  public:
    // Saved settings: feature or parameter keyword → saved text.
    using SettingsMap = Platform::Text::OrderedMap<std::string, std::string>;

    static bool IsValidIntValue(int32_t value, int32_t maximum, int32_t minimum);
    // The text is a 32-bit integer (white space around it and one sign
    // allowed) within [minimum, maximum].
    static bool IsValidValue(const std::string& text, int32_t maximum, int32_t minimum);
    // The saved text itself when it is such an integer in range, else the default.
    static std::string GetValidDictValue(const SettingsMap* settings, const std::string& key, int32_t maximum,
                                         int32_t minimum, const std::string& defaultValue);
    // A saved length in the user's unit (millimetres, or inches when the unit
    // key says "UnitInch") as micrometres in decimal text; the default when it
    // is out of range or the value key is missing. A text that does not parse
    // counts as 0.
    static std::string GetValidDictUnitValue(const SettingsMap* settings, const std::string& valueKey,
                                             const std::string& unitKey, int32_t maximum, int32_t minimum,
                                             int32_t defaultValue);
};

} // namespace Tasks::Shared
