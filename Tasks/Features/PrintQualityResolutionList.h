#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The print-quality and resolution features.
class PrintQualityResolutionList
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "print-quality-supported", "print-quality-default",
    // "pwg-raster-document-resolution-supported", "printer-resolution-supported",
    // "printer-resolution-default" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
