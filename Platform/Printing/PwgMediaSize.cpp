#include "Platform/Printing/PwgMediaSize.h"

#include <cups/cups.h>

namespace Platform::Printing {

std::optional<std::string> PwgMediaKeywordForSize(std::int32_t width, std::int32_t length)
{
    // libcups answers with the standard size within its tolerance, or else
    // with a made-up custom name, which is no standard size.
    const pwg_media_t* media = pwgMediaForSize(width, length);
    if (media == nullptr || media->pwg == nullptr) {
        return std::nullopt;
    }
    const std::string keyword = media->pwg;
    if (keyword.rfind("custom_", 0) == 0) {
        return std::nullopt;
    }
    return keyword;
}

} // namespace Platform::Printing
