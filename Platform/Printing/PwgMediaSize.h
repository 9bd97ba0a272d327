#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform::Printing {

// The PWG self-describing media keyword ("na_index-4x6_4x6in") of the standard
// size of this width and length (hundredths of a millimetre), within the
// tolerance of libcups that covers printers which round (104.8 x 241.3 mm for
// a #10 envelope); none when no standard size is that close.
std::optional<std::string> PwgMediaKeywordForSize(std::int32_t width, std::int32_t length);

} // namespace Platform::Printing
