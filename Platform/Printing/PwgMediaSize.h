#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform::Printing {

// The PWG self-describing media keyword ("na_index-4x6_4x6in") of the standard
// size whose width and length (hundredths of a millimetre) are exactly the
// given ones; none when no standard size has them.
std::optional<std::string> PwgMediaKeywordForSize(std::int32_t width, std::int32_t length);

} // namespace Platform::Printing
