#include "Platform/Printing/PwgMediaSize.h"

#include <cups/cups.h>

namespace Platform::Printing {

std::optional<std::string> PwgMediaKeywordForSize(std::int32_t width, std::int32_t length)
{
    // libcups answers with the nearest size within its tolerance, or with a
    // made-up custom name; only an exact standard size is taken.
    const pwg_media_t* media = pwgMediaForSize(width, length);
    if (media == nullptr || media->pwg == nullptr || media->width != width || media->length != length) {
        return std::nullopt;
    }
    const std::string keyword = media->pwg;
    if (keyword.rfind("custom_", 0) == 0) {
        return std::nullopt;
    }
    return keyword;
}

} // namespace Platform::Printing
