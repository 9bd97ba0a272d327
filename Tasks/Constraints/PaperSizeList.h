#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The printer's paper sizes.
class PaperSizeList
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "media-supported", "media-size-supported", "media-col-database", "media-default",
    // "media-top-margin-supported", "media-bottom-margin-supported", "media-left-margin-supported",
    // "media-right-margin-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
