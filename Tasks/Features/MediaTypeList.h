#pragma once

#include "Tasks/Features/OptionNamespace.h"

#include <string>
#include <vector>

namespace Tasks {

// The media-type feature (psk:PageMediaType).
class MediaTypeList
{
public:
    // The namespace of the option for a "media-type" keyword: the IPP keywords
    // namespace for the four stationery types that the Print Schema keywords lack
    // ("stationery-lightweight", "stationery-heavyweight", "stationery-colored",
    // "stationery-letterhead"), the maker's for the media-type table's maker rows,
    // else the Print Schema keywords namespace (also for unknown keywords).
    static OptionNamespace GetMediaTypeNamespace(const std::string& keyword);

    // Adds "media-type-supported" and "media-col-default" where missing.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
