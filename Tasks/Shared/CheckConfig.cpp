/*
 * Validates numbers held as text and falls back to a default given by the caller. The integer
 * checks build on each other: GetValidDictValue uses IsValidValue, which parses and then calls
 * IsValidIntValue. The length check converts to micrometres first and applies the limits to the
 * result, so its limits are micrometres too. Defaults are returned as they are, without a range
 * check.
 */
#include "Tasks/Shared/CheckConfig.h"

#include "Platform/Text/NumberFormat.h"

namespace Tasks::Shared {

// Both limits belong to the range; a minimum above the maximum accepts no value.
bool CheckConfig::IsValidIntValue(int32_t value, int32_t maximum, int32_t minimum)
{
    return minimum <= value && value <= maximum;
}

bool CheckConfig::IsValidValue(const std::string& text, int32_t maximum, int32_t minimum)
{
    const std::optional<int32_t> value = Platform::Text::ParseInt32(text);
    return value && IsValidIntValue(*value, maximum, minimum);
}

std::string CheckConfig::GetValidDictValue(const SettingsMap* settings, const std::string& key,
                                           int32_t maximum, int32_t minimum, const std::string& defaultValue)
{
    if (settings == nullptr) {
        return defaultValue;
    }
    auto found = settings->find(key);
    if (found == settings->end()) {
        return defaultValue;
    }
    // Returns the saved text and not the parsed number, so white space or a sign in it is kept.
    return IsValidValue(found->second, maximum, minimum) ? found->second : defaultValue;
}

std::string CheckConfig::GetValidDictUnitValue(const SettingsMap* settings, const std::string& valueKey,
                                               const std::string& unitKey, int32_t maximum, int32_t minimum,
                                               int32_t defaultValue)
{
    const std::string defaultText = std::to_string(defaultValue);
    if (settings == nullptr) {
        return defaultText;
    }
    auto value = settings->find(valueKey);
    if (value == settings->end()) {
        // The default is already in micrometres: reading it as a length in the
        // user's unit would multiply it by 1000 (or 25400).
        return defaultText;
    }
    auto unit = settings->find(unitKey);
    const std::string& text = value->second;
    const std::string unitName = unit != settings->end() ? unit->second : std::string();

    // Unreadable text becomes 0 and is then judged like any length: "0" is returned if the range
    // includes 0, else the default.
    double length = Platform::Text::ParseDouble(text).value_or(0.0);
    if (unitName == "UnitInch") {
        // Inches become millimetres, rounded to two places: 0.33 gives 8.382, then 8.38, and
        // finally 8380 micrometres. Millimetre input skips this rounding and is only truncated
        // below.
        length = Platform::Text::RoundHalfToEven((length * 2540) / 100, 2);
    }
    // A length whose micrometres do not fit 32 bits is out of range as well.
    const std::optional<int32_t> micro = Platform::Text::TruncateToInt32(length * 1000);
    if (!micro || !IsValidIntValue(*micro, maximum, minimum)) {
        return defaultText;
    }
    return std::to_string(*micro);
}

} // namespace Tasks::Shared
