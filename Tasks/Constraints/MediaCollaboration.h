#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The media rules between paper sizes, media types and trays.
class MediaCollaboration
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "media-supported", "media-size-supported", "media-col-database", "media-type-supported",
    // "media-source-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
