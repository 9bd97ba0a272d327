#pragma once

#include <cctype>
#include <cstdint>
#include <string_view>

namespace Dorrow {

// A 32-bit decimal number at the start of a text as the C library reads it:
// leading white space and one sign allowed, reading stops at the first other
// character. `value` is clamped to the 32-bit range when `outOfRange`, and 0
// without digits.
struct LeadingDecimal
{
    bool hasDigits = false;
    bool outOfRange = false;
    int32_t value = 0;
};

inline LeadingDecimal ReadLeadingDecimal(std::string_view text)
{
    size_t position = 0;
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    LeadingDecimal result;
    constexpr int64_t Limit = int64_t{INT32_MAX} + 1; // the magnitude of INT32_MIN
    int64_t magnitude = 0;
    for (; position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])); ++position) {
        result.hasDigits = true;
        magnitude = magnitude * 10 + (text[position] - '0');
        if (magnitude > Limit) {
            magnitude = Limit + 1; // stays beyond the range, whatever digits follow
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    result.outOfRange = value > INT32_MAX || value < INT32_MIN;
    result.value = static_cast<int32_t>(value > INT32_MAX   ? INT32_MAX
                                        : value < INT32_MIN ? INT32_MIN
                                                            : value);
    return result;
}

} // namespace Dorrow
