#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The duplex and booklet features.
class DuplexBooklet
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "sides-supported", "sides-default", "pwg-raster-document-sheet-back",
    // "job-pages-per-set-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
