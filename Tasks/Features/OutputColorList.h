#pragma once

#include <string>
#include <vector>

namespace Tasks {

// The output-colour feature (psk:PageOutputColor).
class OutputColorList
{
public:
    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "print-color-mode-supported", "print-color-mode-default" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);
};

}  // namespace Tasks
